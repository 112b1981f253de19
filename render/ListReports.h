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
// CListPageReport is the frame the lists share with the custom report:
// the list margins and fonts, the shading brush, the title, the rules and
// the footer.
//
// Files: ListReport.cpp (the frame, the base, the skeleton, the person cells),
// PersonLists.cpp (duplicates, unlinked, sorted, possible problems),
// MarriageLists.cpp (marriages, incomplete ordinances and sealings); the
// entry lists (places, notes, sources, citations) in EntryListReports.h.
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
//      collection;
//  (6) the columns of a page are measured from the texts the page holds,
//      each in the font it is drawn in (ListColumns.h): a page whose texts
//      fit the designed columns is laid out as designed, otherwise the
//      columns with room to spare give it to those without, and a text is
//      cut (a name shortened by its form, a date with "…") only where
//      the page cannot hold every column's text;
//  (7) the headings of the lists of the Lists tab are drawn in a font that
//      follows the rows' font, each inside its planned column (wrapped
//      onto the first heading line or cut with "…" where the column is
//      narrower), and never widen a column a value needs (ColumnPlan.h);
//  (8) the heading block and the footer are as deep as their fonts: the
//      rows begin under the headings, the footer's text stays inside the
//      printable area, and the page's last row ends above the footer rule.
// Calls: the report base, the list collectors, the record model, the
// report settings, the text fitting of ui/.
#ifndef KYV_RENDER_LISTREPORTS_H
#define KYV_RENDER_LISTREPORTS_H

#include "base/ScopedHandles.h"
#include "collect/PossibleProblems.h"
#include "base/ColumnPlan.h"
#include "render/ReportFonts.h"
#include "render/CollectingReport.h"
#include "ui/PageMetrics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CIndividual;
class CKyvEvent;
class ICollectProgress;
class ITextWidth;
class CPageTextWidths;
class CMarriage;

// A person row of the duplicates and sorted lists as its page was planned:
// its texts whole and their widths in the row font, measured once, so that
// drawing the row measures again only a text its column cuts.
struct ListPersonCells {
    int32_t rin = 0;
    bool loaded = false;       // the individual could be read (else its number alone)
    CString number;            // column 0: the record number, or the CVN
    int numberWidth = 0;
    CString birth;             // the birth (else christening) date text
    bool hasYear = false;      // that date has a year and no status word
    int birthWidth = 0;
    CString name;              // the whole name in the row's form
    int nameWhole = 0;         // the least width that shows it whole
    CString death;             // the death (else burial) date text
    int deathWidth = 0;
    UINT relLabel = 0;         // the related person: label (0: none), family, person
    int32_t relFamily = 0, relPerson = 0;
    CString related;           // the related person's whole display name
    int relatedWhole = 0;
};

// The page geometry of a list page (0.001 inch).
struct ListPageGeometry {
    int L = 0, R = 0;          // left and right edge of the printable area
    int T = 0;                 // top edge
    int Y0 = 0;                // top of the first row
    int head1 = 0, head2 = 0;  // tops of the two heading lines
    int B = 0;                 // footer rule
    int X1 = 0;                // left edge of the name column
    int N = 1;                 // lines per page
    int line = 162;            // line height
    bool cvn = false;          // AppendVal 2: column 0 shows the CVN
    bool shade = false;        // bands are drawn on this page, keeps (3)
    // The list's columns on this page, measured from the texts the page
    // holds (a list that plans none draws at its designed edges).
    CListColumnPlan cols;
    // The person rows of the page as planned (duplicates and sorted lists),
    // one per record from the page's first, in order.
    std::vector<ListPersonCells> people;
};

// The list margins of section LstRpt (left, top, right, bottom), which
// the lists and the custom report share.
void LoadListMargins(int margins[4], const ReportSettingsSnapshot& settings);

// Lines per page for a printable height and a line height, when the title
// and headings and the footer take frameDepth of it; 0 when not one line
// fits (keeps (5)).
int ListLinesPerPage(int printableHeight, int lineHeight, int frameDepth = 950);

// The depths of a list page's frame (0.001 inch), keeps (8). At the
// default fonts: headings at 0.3 and 0.46 inch below the page's top, rows
// from 0.7 inch, the footer rule 0.25 inch above the printable area's end.
struct ListFrameDepths {
    int head1 = 300;           // top of heading line 1 below the page's top
    int headLine = 160;        // heading line 2 this far below line 1
    int rows = 700;            // top of the first row below the page's top
    int foot = 250;            // footer rule above the printable area's end
    int Total() const { return rows + foot; }
};
// The frame for the line heights of the title's, the headings' and the
// footer's fonts: each of the heading lines (two, or none for a list
// without column headings) as deep as its font, the footer's text (0.05
// inch under its rule) inside the printable area.
ListFrameDepths ListFrameFor(int titleHeight, int headingHeight, int footerHeight, int headingLines = 2);

// One column heading of a list: its text on the first and on the second
// heading line (either may be empty), in the planned column, keeps (7).
struct ListHeading {
    int column = 0;            // the plan's column, and the RTF column
    wchar_t align = L'l';      // 'l' from the column's left edge, 'r' to its right edge
    CString first, second;     // the texts of heading lines 1 and 2
    // The column holds its heading as it holds a value (a record number
    // column, whose heading names what its short values are).
    bool firm = false;
};
// The heading's lines in a column `room` wide, widths measured by width():
// each whole where it fits; a lone second-line text wider than the room
// wrapped at a blank onto the first line; what is still too wide cut with
// "…" by cut(text, room), and left out where the cut keeps no letter.
std::pair<CString, CString> FitListHeading(const ListHeading& heading, int room,
                                           const std::function<int(const CString&)>& width,
                                           const std::function<CString(const CString&, int)>& cut);

// The records a page of a list with a page index draws: from its first
// record up to the next page's first (or the end), keeps (1).
struct ListPageRange {
    int32_t first = 0, end = 0;
};
// The range of a page of the list collected into c; empty when its index
// has no such page.
ListPageRange ListPageRecords(CCollection& c, int page);

// The RTF run of a list footer's page text: a tab, then the page format's
// words (a string with %1 for the number) around a page-number field
// (raw RTF between two ESC characters), so the file's footer reads as the
// printed one; a format without %1 is followed by the field.
CString PageFieldRun(const CString& pageFormat);

// The individual or marriage of a record number; false when there is none.
bool LoadListIndividual(int32_t rin, CIndividual& out);
bool LoadListMarriage(int32_t mrin, CMarriage& out);

// The frame of the pages of the Lists tab and of the custom report.
class CListPageReport : public CCollectingReport {
public:
    // The fonts are made in the family given (besides their face).
    explicit CListPageReport(BYTE fontFamily);

    void LoadMargins() override;

protected:
    // The page area is read again for every run.
    void BeginRun(CDC* pDC, CPrintInfo* pInfo) override;
    // Makes the title, heading and body fonts, the report's own
    // (CreateFonts) and the shading brush, once per report.
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;
    // A font of a description of section Font, in the report's family.
    HFONT ListFont(const std::wstring& description) const;
    HFONT ListFont(const ReportFontSpec& font) const;
    virtual void CreateFonts() {}
    // The printable area inside the list margins; the RTF page is set from
    // the printer.
    void PageArea(CDC* pDC, PrintableAreaRecord& area);
    // Whether a page is shaded: the run's option, unless the preview hides
    // shading. Decided per page, so a print started from such a preview is
    // shaded.
    bool Shaded(const CPrintInfo* pInfo) const;
    // The title centred between left and right, its top at y (title font
    // selected).
    void DrawTitle(CDC* pDC, int left, int right, int y, const CString& title);
    // The two rules under the headings: at y and 30 below it.
    void DrawHeadingRules(CDC* pDC, int left, int right, int y);
    // The footer in the selected font: its rule at y, the date centred and
    // the page number at the right 50 below, on paper the form note clear
    // of both, then the RTF header and footer.
    void DrawFooter(CDC* pDC, CPrintInfo* pInfo, int left, int right, int y, int page);
    // In an RTF file, the footer's page text with its number a page-number
    // field, in the words of the printed footer.
    void OutputPageField(CDC* pDC);
    // In an RTF file, the page break after every page but the last printed.
    void EndPage(CPrintInfo* pInfo, int page);

    scoped::Font m_titleFont, m_headFont, m_bodyFont;
    scoped::Brush m_shadeBrush;

private:
    BYTE m_fontFamily;
    // The printable area inside the margins, read from the printer once a
    // run (the printer and the margins do not change while it runs).
    bool m_bAreaKnown = false;
    PrintableAreaRecord m_area{};
};

// The lists' base: the skeleton of a list page around the list's headings
// and rows.
class CListReport : public CListPageReport {
public:
    // The title is string titleId unless the list gives its own.
    // fontFrame: the headings follow the rows' font and the frame is as
    // deep as its fonts, keeps (7) and (8); else the headings are drawn in
    // the heading font under HeadingDepth() and the footer is 0.25 inch deep.
    explicit CListReport(UINT titleId = 0, bool fontFrame = false);
    ~CListReport() override;

    CString GetTitle() override;
    void FreeData() override;
    // Measures the line on the printer and collects (Collect), then, for a
    // list that plans its columns over the whole list, measures its rows
    // (MeasureWholeList); 0, with nothing held, when not one line fits,
    // nothing was collected or the run was cancelled.
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    // The height of the report's title in the footer font; 0 without a context.
    virtual int GetLineHeight(CDC* pDC);

    int LinesPerPage() const { return m_linesPerPage; }

protected:
    // ---- Slots of the lists ----
    // The pages collected with m_linesPerPage lines a page; 0 when nothing.
    virtual int Collect() = 0;
    // Whether the page has an entry in the collector's page index (no
    // entry: nothing drawn).
    virtual bool HasPage(int page);
    virtual CString PageTitle(CDC* pDC, const ListPageGeometry& g) { return GetTitle(); }
    // Plans the page's columns in g.cols from the texts of its headings
    // and rows (each measured in the font it is drawn in); nothing by
    // default. Called before the headings are drawn.
    virtual void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) {}
    // Draws the headings (the heading font selected): by default the
    // list's Headings in their planned columns.
    virtual void DrawHeadings(CDC* pDC, const ListPageGeometry& g);
    // The list's column headings; none by default.
    virtual std::vector<ListHeading> Headings(const ListPageGeometry& g) const { return {}; }
    virtual void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) = 0;
    // How far below the page's top edge the rows begin (0.001 inch): room
    // for the title and two heading rows. With fontFrame the rows begin at
    // least this far down.
    virtual int HeadingDepth() const { return 700; }
    // The heading lines the frame keeps room for: two, or none for a list
    // without column headings.
    virtual int HeadingLines() const { return 2; }
    // The description (section Font) of the font the rows are drawn in,
    // which the headings follow: the index font unless the list's rows are
    // drawn in another.
    virtual std::wstring RowFontDescription() const;
    // The headings' font: with fontFrame the heading description's face and
    // weight at a size that follows the rows' font, keeps (7).
    ReportFontSpec HeadingFontSpec() const;
    // Frees the collection the list holds.
    virtual void FreeCollection();
    void CreateFonts() override;
    // The depths of the page's frame in the run's fonts (see ListFrameFor),
    // measured on the context's attribute context; without fontFrame the
    // fixed frame with the rows HeadingDepth() below the top.
    ListFrameDepths Frame(CDC* pDC);

    // ---- Headings ----
    // The plan's columns want room for their headings (never at a value's
    // cost, ColumnPlan.h).
    void HoldHeadings(CDC* pDC, ListPageGeometry& g, const std::vector<ListHeading>& headings);
    // Draws the headings in their planned columns (the heading font
    // selected): the first line's texts, then the second's, each line one
    // RTF heading row whose tab set is the columns' edges, keeps (7).
    void DrawColumnHeadings(CDC* pDC, const ListPageGeometry& g, const std::vector<ListHeading>& headings);
    // The heading of column 0 of a person list: the CVN's or the record
    // number's, aligned as the column and held by it.
    ListHeading NumberColumnHeading(const ListPageGeometry& g) const;
    // The headings of a person list's name and life-date columns 1-3:
    // "Name", "Born" over "/Chr.", "Died" over "/Bur.", right-aligned over
    // the dates.
    static std::vector<ListHeading> LifeDateHeadingList(int nameColumn);

    // ---- Cells ----
    void HeadingText(CDC* pDC, int column, wchar_t align, int left, int right, int x, int y, const CString& text);
    void Cell(CDC* pDC, int column, int x, int y, const CString& text);
    void RightCell(CDC* pDC, int column, int right, int y, const CString& text);
    // A text's width in the selected font, measured once a page (the
    // page's plan measured most of the texts its rows draw).
    int CellWidth(CDC* pDC, const CString& text);
    // The text as a cell of that width shows it: whole when it fits, else
    // cut with "…" (FitTextWithEllipsis).
    CString FitCell(CDC* pDC, const CString& text, int width);
    // Closes a row: one RTF line of tab-separated cells.
    void EndRow(CDC* pDC) { OutputRtfColumnRow(pDC, 0); }
    // Column 0 of a person row: the CVN at L, or the record number
    // right-aligned at X1 - 120. Without the person (deleted since the
    // collection) the record number alone.
    void NumberCell(CDC* pDC, const ListPageGeometry& g, int32_t rin, const CIndividual* person, int y);
    // The same from a planned row's number.
    void NumberCell(CDC* pDC, const ListPageGeometry& g, const ListPersonCells& cells, int y);
    // Row r of the page shaded in bands of three after three plain lines.
    void ShadeRow(CDC* pDC, const ListPageGeometry& g, int r, int y);
    void Fill(CDC* pDC, int left, int top, int right, int bottom);

    // ---- Measuring ----
    // The widths of texts in a font on a context, each text measured once a
    // page (a page's rows share surnames, given names and dates).
    const ITextWidth* PageWidths(HDC dc, HFONT font);
    // Forgets every width PageWidths measured (its context or fonts go).
    void ForgetPageWidths();
    // The width of a text in a font on the context (the selected font put back).
    int TextWidthIn(CDC* pDC, HFONT font, const CString& text);
    // The least width at which a name form shows the individual's whole
    // name in a font (measured as the rows fit it); numberOption as the
    // display name takes it, -1 the surname-first form. 0 without a name.
    // whole: the form's unmeasured text when the caller has made it already.
    int NameWidthIn(CDC* pDC, HFONT font, const CIndividual& person, int numberOption, const CString* whole = nullptr);
    // The least width at which a fitting form (a measure and a width in,
    // the text fitted to it out) shows its whole text in a font; whole as
    // for NameWidthIn.
    int WholeWidthIn(CDC* pDC, HFONT font, const std::function<CString(const ITextWidth*, int)>& fitted,
                     const CString* whole = nullptr);
    // Calls person(individual) for each individual of the collection that
    // loads, without drawing; false once the run is cancelled (progress
    // null: nobody to ask).
    bool ForEveryPerson(ICollectProgress* progress, const std::function<void(const CIndividual& person)>& person);
    // The columns planned over the whole list on the page's context, when
    // they were (true, g.cols set): every page then draws its rows in the
    // same columns. KeepListColumns keeps g.cols for the pages after.
    bool ReuseListColumns(CDC* pDC, ListPageGeometry& g) const;
    void KeepListColumns(CDC* pDC, const ListPageGeometry& g);
    // The plan's number column (column 0) from L to X1 - 120; its index.
    int PlanNumberColumn(ListPageGeometry& g);
    // Column 0 holds the record number, or the CVN when the list shows CVNs.
    void HoldNumber(CDC* pDC, HFONT font, CListColumnWants& wants, int32_t rin, const CIndividual* person);
    // Whether column 0 shows the individuals' CVNs (else record numbers).
    bool ShowsCvn() const;

    // ---- The whole list's columns ----
    // A list whose columns stand in the same places on every page measures
    // every row of the whole list once, as the last step of its collection
    // (under the run's host, with its progress and Cancel, on the
    // printer's context in the pages' mapping), and each page lays its
    // columns out from what was measured.
    // The caption of the list's collection when it plans its columns over
    // the whole list; 0 for a list that plans each page alone.
    virtual UINT WholeListCaption() const { return 0; }
    // Measures the texts of every row of the whole list into wants, each in
    // the row font on the context as the rows draw it; false once the run
    // is cancelled (progress null: nobody to ask).
    virtual bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress)
    {
        return true;
    }
    // Ends the plan of a list's columns over the whole list: the headings
    // held, then what the whole list's rows want (as measured at the
    // collection when the page's context measures as the collection's did,
    // the same printer, else measured again on the page's context), the
    // plan fitted and kept for the pages after (KeepListColumns).
    void FitWholeList(CDC* pDC, ListPageGeometry& g, const std::vector<ListHeading>& headings);
    // Services the progress now and then; false once the run is cancelled.
    bool KeepGoing(ICollectProgress* progress);

    // ---- Person texts ----
    // The first of the two events whose date has a value; null when neither.
    static const CKyvEvent* DatedOf(const CKyvEvent& first, const CKyvEvent& second);
    // The event's date as text; empty without an event or a date.
    static CString DateText(const CKyvEvent* event);
    // The birth (else christening) date text, the death (else burial) text.
    static CString BirthText(const CIndividual& person, bool* hasYear = nullptr);
    static CString DeathText(const CIndividual& person);
    // The surname-first or display name fitted to a width on the context in
    // the selected font: whole where it fits, else cut with "…" (never
    // to initials, render/TextFitRule.h).
    CString SurnameFirst(CDC* pDC, const CIndividual& person, int width);
    CString DisplayName(CDC* pDC, int32_t rin, int width);
    // A date cell right-aligned at right with room for it: whole when it
    // fits; on the page, wider than its room, drawn whole in the row font
    // stepped down (a date is never shortened); in an RTF file, whose cell
    // is its tab column, cut with "…" to the room.
    void DateCell(CDC* pDC, int column, int right, int room, int y, const CString& date);
    const ITextWidth* NameWidths(CDC* pDC);
    // A person row of the duplicates and sorted lists: its number, then
    // name, birth, death and the related person (columns 1 to 6) from the
    // planned cells; an individual that could not be read shows its number
    // alone. nameForm 0 surname first, 1 display name.
    void PersonRow(CDC* pDC, const ListPageGeometry& g, const ListPersonCells& cells, int y, int nameForm);
    // The row of record number rin as its page plans it (g.people at
    // index), or measured now when the plan does not hold it.
    ListPersonCells PlannedPerson(CDC* pDC, const ListPageGeometry& g, size_t index, int32_t rin, int nameForm);
    // The cells of a person row measured in the row font. relatedWholes,
    // when given, keeps the related persons' widths by record number: a
    // related person it holds is not read again, and the row gets the
    // width alone (relatedWhole, without the related text).
    ListPersonCells MeasurePerson(CDC* pDC, HFONT row, int32_t rin, int nameForm, bool cvn,
                                  std::unordered_map<int32_t, int>* relatedWholes = nullptr);
    // Plans the columns of the duplicates and sorted lists in g.cols from
    // the individuals of the whole list (FitWholeList), so that every page
    // has its columns in the same places; keeps the rows of the range in
    // g.people.
    void PlanPersonColumns(CDC* pDC, ListPageRange range, int nameForm, UINT relatedId, ListPageGeometry& g);
    // Measures the person rows of the whole list (the duplicates and sorted
    // lists) into wants, as MeasureWholeList.
    bool MeasurePersonList(CDC* pDC, HFONT row, int nameForm, CListColumnWants& wants, ICollectProgress* progress);
    // The seven column headings of the duplicates and sorted lists.
    std::vector<ListHeading> PersonHeadings(const ListPageGeometry& g, UINT relatedId) const;

    // ---- Rows ----
    // One line per record of the range (at most N): its band, then
    // row(record number, y), then the end of its RTF line. Stops at a
    // record that cannot be read.
    void RecordRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range,
                    const std::function<void(int32_t number, int y)>& row);
    // The same for records of individuals: one that cannot be loaded
    // (deleted since the collection) shows its number alone.
    void PersonRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range,
                    const std::function<void(const CIndividual& person, int y)>& row);
    // The same for records of marriages: the number right-aligned at
    // numberRight, then, when the marriage loads, row(marriage, y).
    void MarriageRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range, int numberRight,
                      const std::function<void(int32_t mrin, const CMarriage& marriage, int y)>& row);

    // ---- The run's range ----
    // The last name of the sheet's name range as the collectors look it
    // up: with the prefix flag every name that begins with it is inside.
    std::wstring LastName() const;
    // A record-number range whose first number lies after its last: told
    // to the run's host, and true (nothing is to be collected).
    bool RangeReversed(int32_t first, int32_t last);

    int m_lineHeight = 162;
    int m_linesPerPage = 1;
    scoped::Font m_rowFont;
    // The list's columns as planned over the whole list, and the
    // context they were measured on (null: not planned since the collection).
    CListColumnPlan m_listColumns;
    HDC m_listColumnsDC = nullptr;
    // The widths measured on the page being drawn, by context and font;
    // forgotten when the next page begins (its context may be another).
    std::map<std::pair<HDC, HFONT>, std::unique_ptr<CPageTextWidths>> m_pageWidths;

private:
    // The line height and N measured on the printer; false (told) when not
    // one line fits, keeps (5).
    bool PrepareCollection(CDC* pDC, int printableHeight);
    ListPageGeometry Geometry(CDC* pDC, CPrintInfo* pInfo);
    // The whole list measured on the collection's context (a list that
    // plans over it) under the run's host; false when it was cancelled.
    bool MeasureAtCollection(CDC* pDC, int pages);
    // What a context's measures are known by: its resolution and the
    // widths of a few texts in the row font on it (and on its attribute
    // context). Two contexts of one printer give the same.
    std::vector<int> MeasureProbe(CDC* pDC, HFONT row);

    // The whole list's wants as the collection measured them, and the
    // probe of its context (m_bWholeMeasured false: not measured).
    CListColumnWants m_wholeWants;
    std::vector<int> m_wholeProbe;
    bool m_bWholeMeasured = false;
    DWORD m_lastService = 0;   // tick of the last look at the progress

    UINT m_titleId;
    bool m_fontFrame;
};

// Lists tab kind 1.
class CDuplicatesListReport : public CListReport {
public:
    CDuplicatesListReport();

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// Lists tab kind 0.
class CUnlinkedIndividualsListReport : public CListReport {
public:
    CUnlinkedIndividualsListReport();

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};

// Lists tab kinds 2, 3 and 6: mode 102 by record number, 103 by name, 106
// end of line. Pages of a fixed number of records, without a page index.
class CSortedListReport : public CListReport {
public:
    explicit CSortedListReport(int mode) : CListReport(0, true), m_mode(mode) {}
    CString GetTitle() override;
    int Mode() const { return m_mode; }

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    bool HasPage(int) override { return true; }
    CString PageTitle(CDC* pDC, const ListPageGeometry& g) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
    void FreeCollection() override;
    // Keeps the count of records collected; the pages they fill.
    int PagesOf(int32_t records);
    // The records of a page: N a page, in order.
    ListPageRange PageRecords(int page, const ListPageGeometry& g) const;

    int m_mode;
    int32_t m_subject = 0;     // the end-of-line subject
    int32_t m_records = 0;     // collected records
};

// Lists tab kind 5.
class CPossibleProblemsListReport : public CListReport {
public:
    CPossibleProblemsListReport();

protected:
    int Collect() override;
    bool HasPage(int page) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;

    ProblemSettings m_settings;
};

// Lists tab kind 4.
class CMarriageListReport : public CSortedListReport {
public:
    CMarriageListReport() : CSortedListReport(0) {}
    CString GetTitle() override;

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    CString PageTitle(CDC* pDC, const ListPageGeometry& g) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;

    int m_sort = 1;
};

// Lists tab kind 12.
class CIncompleteORVOrdinancesListReport : public CListReport {
public:
    CIncompleteORVOrdinancesListReport();

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;

private:
    // The right edge of the birth-year column: 3.85 inches left of the
    // page's right edge, or further left where a year or the heading of the
    // death-year column in the report's fonts would not fit between the two.
    int BornRight(CDC* pDC, const ListPageGeometry& g);
};

// Lists tab kind 13.
class CIncompleteORVSealingsListReport : public CListReport {
public:
    CIncompleteORVSealingsListReport();

protected:
    int Collect() override;
    UINT WholeListCaption() const override;
    bool MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress) override;
    void PlanColumns(CDC* pDC, int page, ListPageGeometry& g) override;
    std::vector<ListHeading> Headings(const ListPageGeometry& g) const override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
};


#endif
