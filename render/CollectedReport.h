// render/CollectedReport.h
// CCollectedReport: the base of the reports whose pages are drawn from a
// collection made before the first page (the pedigree chart, the family
// group record, the ancestry and descendancy charts). The subclass
// collects, draws pages and frees its collection; the base gives the title
// from its string and ends the output once: the collection is freed and
// an RTF file, when one was asked for, written and opened. The report base
// does not end the output when a preview closes for a print started in it,
// so that print draws from the same collection.
//
// Also the font helpers these reports share: a font description parsed
// into face, size, weight and slant, and fonts made in report units
// (thousandths of an inch, the height given as the character height).
#ifndef KYV_RENDER_COLLECTEDREPORT_H
#define KYV_RENDER_COLLECTEDREPORT_H

#include "reports/framework/Report.h"

class CCollectedReport : public CReport {
public:
    explicit CCollectedReport(UINT titleId) : m_titleId(titleId) {}

    CString GetTitle() override;
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) final;

    // The report protocol each report gives.
    void LoadMargins() override = 0;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override = 0;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override = 0;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override = 0;
    void FreeData() override = 0;

protected:
    UINT m_titleId;
};

// A report font of the options (face; points; weight; italic).
struct ReportFontSpec {
    CString face;
    int points = 10;
    int weight = 400;
    BYTE italic = 0;
};
ReportFontSpec ParseReportFont(const CString& description);

// A font of a character height in the context's units (0: the face's default size).
HFONT MakeReportFont(int height, int weight, bool italic, BYTE family, const wchar_t* face);

// Points as thousandths of an inch.
inline int PointsToHeight(int points) { return points * 1000 / 72; }

// The context measures are taken on: the attribute context when there is one.
inline HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

#endif
