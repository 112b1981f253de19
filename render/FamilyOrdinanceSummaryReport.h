// render/FamilyOrdinanceSummaryReport.h
// CFamilyOrdinanceSummaryReport: the ordinance dates of the chosen
// individual's family and of the families of his or her ancestors,
// generation by generation, one table row per person (name, sex, birth or
// christening date, birth place on wide pages, death date, baptism,
// endowment, sealing to parents) and one per marriage (sealing to spouse).
//
// The collection walks the ancestors and writes every row as one line of a
// content file (UTF-16, fields separated by U+0001, lines ended by U+000A),
// breaking pages with the same layout cursor the drawing uses, and records
// where each page starts (32-bit offsets, one per page) in an offset file.
// A page is drawn by reading its lines back from its offset, so any page
// can be drawn alone.
// Invariants:
//  (1) both files are temp files of unique names, made anew by each
//      collection and deleted when the collection is freed, the run ends or
//      the report goes (also after a cancel);
//  (2) a field never holds a control character (made blanks), so a line
//      is always one row and the offsets stay true;
//  (3) collection and drawing move the cursor by the same moves, so each
//      page holds exactly the lines the collection gave it;
//  (4) a couple is written once: from the husband's side, or from the
//      wife's when the family has no husband.
// Units: 0.001 inch, y upward (moving down makes y smaller).
// Calls: the report base and primitives, the record model, the spouse
// choice dialog, the simple progress dialog, the report settings.
#ifndef KYV_RENDER_FAMILYORDINANCESUMMARYREPORT_H
#define KYV_RENDER_FAMILYORDINANCESUMMARYREPORT_H

#include "base/ScopedHandles.h"
#include "reports/framework/Report.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CSimpleProgressDlg;

// The cursor that walks down a page area.
class CFosLayoutCursor {
public:
    CFosLayoutCursor(CDC* pDC, const RECT& area, int step);
    virtual ~CFosLayoutCursor() = default;
    void Advance(int n = 0) { y += n ? n : step; }
    bool IsFull() const { return y + step < bottom; }
    bool IsWide() const { return right - left > 9000; }
    void PageHeaderMove();
    void HeadingMove() { Advance(step / 3), Advance(), Advance(step / 3); }
    void CoupleHeadingMove() { Advance(step / 3), Advance(), Advance(), Advance(step / 3); }

    CDC* dc;
    int left, top, right, bottom;
    int step;
    int startY, y;
    int pageCount = 0, pageNumber = 0;
    bool cancel = false;
};

struct CFosColumn {
    UINT title = 0;   // 0: none
    int left = 0, right = 0;
    int alignment = 0;   // 0 left, 2 right
};
// The nine columns of a page area (the birth place has no width unless the
// area is over 9 inches wide).
std::vector<CFosColumn> MakeFosColumns(const CFosLayoutCursor& cursor);

// A field as written: control characters become blanks, keeps (2).
std::wstring CleanFosField(const wchar_t* text);

class CFamilyOrdinanceSummaryReport : public CReport {
public:
    explicit CFamilyOrdinanceSummaryReport(int32_t rin);
    ~CFamilyOrdinanceSummaryReport() override;

    // The print job's name (the collection's caption).
    CString GetTitle() override;
    void FreeData() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override;

    // A column text in its rectangle (alignment 0 left, 2 right); every
    // table and heading text of a page is drawn through it.
    virtual int OutputCell(CDC* pDC, const CString& text, const RECT& rect, int alignment)
    {
        return OutputAlignedTextInRect(pDC, text, rect, alignment);
    }
    // The temp files of the collection held (empty when none).
    const std::wstring& ContentPath() const { return m_contentPath; }
    const std::wstring& OffsetPath() const { return m_offsetPath; }

private:
    RECT PageArea(CDC* pDC);
    // Collection.
    void Walk(int32_t child, int32_t person, bool write, int depth);
    void WriteFamily(int32_t child, int32_t person, int depth);
    bool WritePersonLine(wchar_t type, int32_t rin);
    void WriteLine(const std::vector<std::wstring>& fields, int move);
    CString Fitted(const CString& text, int width);
    // Drawing.
    void DrawPageHeader(CFosLayoutCursor& c);
    bool DrawNextLine(CFosLayoutCursor& c);
    void DrawThinRule(CFosLayoutCursor& c);
    void DrawThickRule(CFosLayoutCursor& c);
    void DrawBand(CFosLayoutCursor& c, int height);
    std::vector<std::wstring> ReadLine();
    CString Title(CDC* pDC, int width);

    int32_t m_rin = 0;
    int m_nameOption = 0;
    int m_step = -170;
    int m_generations = 4;
    scoped::Font m_fTitle, m_fHead, m_fBody;
    scoped::Pen m_thin, m_thick;
    scoped::Brush m_shade;
    std::wstring m_contentPath, m_offsetPath;
    FILE* m_content = nullptr;
    FILE* m_offsets = nullptr;
    CSimpleProgressDlg* m_progress = nullptr;
    CFosLayoutCursor* m_cursor = nullptr;   // the collection's, while it runs
    std::vector<CFosColumn> m_columns;
};

#endif
