// render/ListReports.h
// The printed lists of the Lists tab: CListReport, the page skeleton every
// list shares (title, two heading rows, rules, rows, footer with the date
// and the page text), and its members: the duplicates list, the unlinked
// individuals, the sorted list (by record number, by name, end of line),
// possible problems, marriages, incomplete ordinances and incomplete
// sealings. Each draws one page per call on the printer's or the preview's
// context, or, printed to a file, as RTF rows of tab-separated cells under
// the tab set of the list's column layout.
//
// Files: ListReport.cpp (the base, the skeleton, the person cells),
// PersonLists.cpp (duplicates, unlinked, sorted, possible problems),
// MarriageLists.cpp (marriages, incomplete ordinances and sealings).
// Units: 0.001 inch, y upward (positions down the page are negative).
// Invariants:
//  (1) a page draws exactly the records its collector gave it: the page
//      index names each page's first record (and, for possible problems,
//      its first line), and a page ends where the next page begins, so
//      every collected record is drawn once over all pages;
//  (2) a page is drawn only from its page entry and the run's settings:
//      any page may be drawn alone, in any order;
//  (3) shading is decided per page from the preview flag of that page, so
//      a print started from a preview that hides shading is shaded;
//  (4) every column lies between the page's left and right edges, so every
//      RTF tab stop lies on the paper;
//  (5) a page with room for no line is refused with a message before any
//      collection.
// Calls: the report base, the list collectors, the record model, the
// report settings, the text fitting of ui/.
#ifndef KYV_RENDER_LISTREPORTS_H
#define KYV_RENDER_LISTREPORTS_H

#include "base/ScopedHandles.h"
#include "collect/PossibleProblems.h"
#include "reports/framework/Report.h"

#include <cstdint>
#include <string>

class CIndividual;

// The page geometry of a list page (0.001 inch).
struct ListPageGeometry {
    int L = 0, R = 0;          // left and right edge of the printable area
    int T = 0;                 // top edge
    int Y0 = 0;                // top of the first row
    int B = 0;                 // footer rule
    int X1 = 0;                // left edge of the name column
    int N = 1;                 // lines per page
    int line = 162;            // line height
    bool cvn = false;          // AppendVal 2: column 0 shows the CVN
    bool shade = false;        // bands are drawn on this page, keeps (3)
};

// The list margins of section LstRpt (left, top, right, bottom), which
// the lists and the custom report share.
void LoadListMargins(int margins[4]);

// Lines per page for a printable height and a line height; 0 when not one
// line fits (keeps (5)).
int ListLinesPerPage(int printableHeight, int lineHeight);

class CListReport : public CReport {
public:
    CListReport();
    ~CListReport() override;

    void LoadMargins() override;
    void FreeData() override;
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    // The height of the report's title in the footer font; 0 without a context.
    virtual int GetLineHeight(CDC* pDC);

    int LinesPerPage() const { return m_linesPerPage; }

protected:
    // ---- Slots of the lists ----
    // Whether the page has an entry in its collection (no entry: nothing drawn).
    virtual bool HasPage(int page) { return true; }
    virtual CString PageTitle(CDC* pDC, const ListPageGeometry& g) { return GetTitle(); }
    virtual void DrawHeadings(CDC* pDC, const ListPageGeometry& g) = 0;
    virtual void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) = 0;
    // Frees the collection the list holds.
    virtual void FreeCollection();

    // The line height and N measured on the printer; false (told) when not
    // one line fits, keeps (5).
    bool PrepareCollection(CDC* pDC, int printableHeight);

    // ---- Cells ----
    void Heading(CDC* pDC, int column, wchar_t align, int left, int right, int x, int y, UINT id,
                 const wchar_t* prefix = L"");
    void HeadingText(CDC* pDC, int column, wchar_t align, int left, int right, int x, int y, const CString& text);
    void Cell(CDC* pDC, int column, int x, int y, const CString& text);
    void RightCell(CDC* pDC, int column, int right, int y, const CString& text);
    // Closes a row: one RTF line of tab-separated cells.
    void EndRow(CDC* pDC) { OutputRtfColumnRow(pDC, 0); }
    // Column 0 of a person row: the CVN at L, or the record number
    // right-aligned at X1 - 120. Without the person (deleted since the
    // collection) the record number alone.
    void NumberCell(CDC* pDC, const ListPageGeometry& g, int32_t rin, const CIndividual* person, int y);
    // Row r of the page shaded in bands of three after three plain lines.
    void ShadeRow(CDC* pDC, const ListPageGeometry& g, int r, int y);
    void Fill(CDC* pDC, int left, int top, int right, int bottom);
    // The column-0 headings of a person list.
    void NumberHeading(CDC* pDC, const ListPageGeometry& g, bool edgesFromText);

    // ---- Person texts ----
    // The birth (else christening) date text, the death (else burial) text.
    static CString BirthText(const CIndividual& person, bool* hasYear = nullptr);
    static CString DeathText(const CIndividual& person);
    // The surname-first or display name fitted to a width on the context.
    CString SurnameFirst(CDC* pDC, const CIndividual& person, int width);
    CString DisplayName(CDC* pDC, int32_t rin, int width);
    // The cells of a person row of the duplicates and sorted lists: name,
    // birth, death and the related person (columns 1 to 6). nameForm 0
    // surname first, 1 display name.
    void PersonRow(CDC* pDC, const ListPageGeometry& g, const CIndividual& person, int y, int nameForm);
    // The seven column headings of the duplicates and sorted lists.
    void PersonHeadings(CDC* pDC, const ListPageGeometry& g, UINT relatedId);

    int m_lineHeight = 162;
    int m_linesPerPage = 1;
    scoped::Font m_titleFont, m_headFont, m_rowFont, m_footerFont;
    scoped::Brush m_shadeBrush;

private:
    ListPageGeometry Geometry(CDC* pDC, CPrintInfo* pInfo);
};

// Lists tab kind 1.
class CDuplicatesListReport : public CListReport {
public:
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    bool HasPage(int page) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override { PersonHeadings(pDC, g, 0); }
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// Lists tab kind 0.
class CUnlinkedIndividualsListReport : public CListReport {
public:
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    bool HasPage(int page) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// Lists tab kinds 2, 3 and 6: mode 102 by record number, 103 by name, 106
// end of line.
class CSortedListReport : public CListReport {
public:
    explicit CSortedListReport(int mode) : m_mode(mode) {}
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    int Mode() const { return m_mode; }

protected:
    CString PageTitle(CDC* pDC, const ListPageGeometry& g) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
    void FreeCollection() override;

    int m_mode;
    int32_t m_subject = 0;     // the end-of-line subject
    int32_t m_records = 0;     // collected records
};

// Lists tab kind 5.
class CPossibleProblemsListReport : public CListReport {
public:
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    bool HasPage(int page) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;

    ProblemSettings m_settings;
};

// Lists tab kind 4.
class CMarriageListReport : public CSortedListReport {
public:
    CMarriageListReport() : CSortedListReport(0) {}
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    CString PageTitle(CDC* pDC, const ListPageGeometry& g) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;

    int m_sort = 1;
};

// Lists tab kind 12.
class CIncompleteORVOrdinancesListReport : public CListReport {
public:
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    bool HasPage(int page) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// Lists tab kind 13.
class CIncompleteORVSealingsListReport : public CListReport {
public:
    CString GetTitle() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

protected:
    bool HasPage(int page) override;
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// The records a page of a list with a page index draws: from its first
// record up to the next page's first (or the end), keeps (1).
struct ListPageRange {
    int32_t first = 0, end = 0;
};
bool ListPageRecords(int page, ListPageRange& range);

#endif
