// render/CollectedReport.h
// CCollectedReport: the base of the reports whose pages are drawn from a
// collection made before the first page (the pedigree chart, the family
// group record, the ancestry and descendancy charts, the individual summary
// and the scrapbook). The subclass collects, makes its fonts and
// geometry, draws pages and frees its collection; the base gives the title
// from its string and the margins from their settings; the start and end
// of the run are those of every collecting report (CollectingReport.h).
// The report base does not end the output when a preview closes for a
// print started in it, so that print draws from the same collection.
// CPersonOrListReport adds the choice between the start person and the
// search list. The report fonts these reports share come with ReportFonts.h.
#ifndef KYV_RENDER_COLLECTEDREPORT_H
#define KYV_RENDER_COLLECTEDREPORT_H

#include "render/CollectingReport.h"
#include "render/ReportFonts.h"

#include <functional>

class CBitArray;
class CCollection;

class CCollectedReport : public CCollectingReport {
public:
    // titleId: the title's string; margins: the fields of the page
    // margins of the report's settings section.
    CCollectedReport(UINT titleId, const PageMarginFields& margins);

    CString GetTitle() override;
    void LoadMargins() override;

    // The report protocol each report gives.
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override = 0;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override = 0;
    void FreeData() override = 0;

protected:
    // The page count of a collection just made, 0 or more: one that gave no
    // page is freed at once, so nothing is left behind after a refusal or
    // a cancel.
    int PagesCollected(int pages);
    // Draws page pInfo->m_nCurPage through draw(page) in the frame the
    // collected pages share: the RTF page taken from the printer, the title
    // font selected and text aligned by its top left while the page draws,
    // the previous font back and the RTF page ended (unless last) after.
    void RenderFramedPage(CDC* pDC, CPrintInfo* pInfo, HFONT titleFont, const std::function<void(int page)>& draw);

    UINT m_titleId;
    PageMarginFields m_marginFields;
};

// The collected reports that run for the start person or, with their
// ListOpt setting, for the search list (the individual summary, the
// scrapbook): a run for the list without one is refused with a message
// before anything is collected.
class CPersonOrListReport : public CCollectedReport {
public:
    // listOption: the field of the report's ListOpt setting.
    CPersonOrListReport(UINT titleId, const PageMarginFields& margins, int ReportSettingsSnapshot::*listOption);

    int ShouldCancel() final;
    // The individuals a run for the list covers: the active document's
    // selection, null without one or when it is empty.
    virtual const CBitArray* ChosenIndividuals() const;

protected:
    // Whether the run is for the list (the report's ListOpt setting).
    bool ForList() const { return Settings().*m_listOption != 0; }
    // Whom the run covers: the start person (selection null) or, for the
    // list, the chosen individuals (rin 0); false when there is nobody.
    bool Subjects(int32_t& rin, const CBitArray*& selection) const;

private:
    int ReportSettingsSnapshot::*m_listOption;
};

#endif
