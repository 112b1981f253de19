// render/ChartReports.h
// CAncestryChartReport and CDescendancyChartReport, on the base they share
// (CChartReport): a person's ancestors or descendants on paper, in the
// print preview and as an RTF file, in two forms each: the standard chart
// (an indented list, one line per person, with connecting lines) and the
// wall chart (one column per generation, GensPg columns per page, entries
// in boxes or on single lines, tiled over pages in page columns and page
// rows with crop marks and page labels, so that the sheets join into one
// large chart).
//
// Units: 0.001 inch (MM_HIENGLISH) or, when the printable area reaches
// beyond 32 inches, 0.01 inch (MM_LOENGLISH); y upward, page positions
// negative. Every length constant has both values (K(high)).
// Invariants:
//  (1) a page is drawn only from its collector record (the walk's path at
//      the page's first row) and the placement file, or, on a boxed wall
//      chart, from the layout made after the collection, so any page may
//      be drawn alone, in any order, as often as the preview asks;
//  (2) a person is drawn in full once, where the collector placed him or
//      her; every other appearance carries only the cross-reference and
//      the walk does not go on from it;
//  (3) the wall chart's sheet n is page row (n - 1) mod R of page column
//      (n - 1) / R, R the rows of pages the collector (or the boxed
//      chart's layout) counted; all page columns of a page row show the
//      same rows; printed page n is sheet n unless the user left the
//      sheets that hold nothing out (m_sheetOfPage);
//  (4) no setting divides by zero: generations per page, line pitches and
//      rows per page are at least 1, and a chart whose box or line does
//      not fit the page is refused with a message before anything prints;
//  (5) every text, line, box and picture goes through the report
//      primitives and the picture slot, so an RTF file has what the paper has.
// Calls: the report base and its primitives, the chart collector, the
// chart boxes and their contents, the record model, the report settings.
#ifndef KYV_RENDER_CHARTREPORTS_H
#define KYV_RENDER_CHARTREPORTS_H

#include "base/ScopedHandles.h"
#include "db/model/UserEvent.h"
#include "render/ChartBox.h"
#include "render/CollectedReport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CIndividual;
struct ChartPageEntry;
class CMarriage;

// What the Reports sheet hands the two charts.
struct ChartReportParams {
    int32_t rin = 0;            // the chart's first person
    int generations = 999;      // generations to include
    int title = 1;              // the heading's Title choice of the sheet
};
// The parameters of a run the Reports sheet dispatched.
ChartReportParams ChartParamsOfRun(const ReportRunParams& run);

// What the two charts share: the settings, fonts, page frames, headings,
// entry texts, wall chart tiling and boxes; each chart gives its page
// opening's style and draws its own rows.
class CChartReport : public CCollectedReport {
public:
    ~CChartReport() override;

    void LoadMargins() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FreeData() override;

    // For the tests: the form and the tiling the collection gave.
    bool IsWall() const { return m_wall; }
    bool IsLowRes() const { return m_lowRes != 0; }
    int PageColumns() const { return m_pageColumns; }
    int PageRows() const { return m_pageRows; }
    int GenerationsPerSheet() const { return m_gensPg; }
    // The sheets printed, each as page of (3) - 1 (all of them, or those
    // that hold part of the chart when the user chose so).
    const std::vector<int>& PrintedSheets() const { return m_sheetOfPage; }
    const ChartBoxLayout& BoxLayout() const { return m_box; }

protected:
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;
    // One level of the ancestry walk (the collector's item, rebuilt).
    struct Entry {
        int32_t person = 0;
        int32_t child = 0;       // through whom the person is reached (root: itself)
        int32_t parents = 0;     // MRIN of the person's parents, 0 = not walked
        int32_t mother = 0;      // still to be visited
        int32_t marriage = 0;    // with the child's other parent
        int generation = 1;
        int state = 3;           // 3 new, 2 parents looked up, 1 drawn, 0 finished
        char sex = 'U';
    };

    CChartReport(const ChartReportParams& params, bool descendancy);
    int K(int high) const { return m_lowRes ? high / 10 : high; }
    // A key of the chart's section in the run's settings.
    int Setting(const wchar_t* key, int fallback = 0) const;
    std::wstring TextSetting(const wchar_t* key) const;
    int NumberOption() const;
    void ReadForm();
    int FontPoints(int font) const;

    // Page frame and heading.
    void DrawWallFrame(CDC* pDC, int column, int row, int rows);
    // The heading; the y of the first row under it.
    int DrawStandardHeading(CDC* pDC, int page, int firstRowOffset, int dateLine, int rule2);
    int DrawWallHeading(CDC* pDC, int column, int genLineDrop, int rule1);
    CString TitleText();

    // Entry texts. spouseOf: on a spouse line, the marriage whose date the
    // parenthesis shows (0 elsewhere); otherMarriage: the marriage part of
    // an ancestry line.
    CString YearsText(CDC* pDC, const CIndividual& ind, int32_t marriage, bool wall, bool withMarriage, int room);
    CString EntryText(CDC* pDC, CIndividual& ind, int32_t marriage, bool wall, bool withMarriage,
                      const CString& prefix, const CString& after, int width, int32_t parents);
    CString CrossReference(int32_t person, bool wall) const;
    int StandardIndent(CDC* pDC, int deepest, int deepestRepeat, const CString& extraSample);

    // A name line of a boxed wall entry: the person, the marriage its
    // parenthesis of years shows, and whether it is a spouse's box (the
    // descendancy chart's narrower box with the spouse label).
    struct NameSample {
        int32_t person = 0;
        int32_t marriage = 0;
        bool spouse = false;
        int generation = 1;      // the column's generation, root 1
        int32_t placedBy = 0;    // whose placement gives its page row (0: the person's)
    };
    // The wall chart's boxed entries, as far as the chart reaches (each
    // person once); the ancestry chart's in ChartReports.cpp, the
    // descendancy chart's in DescendancyChartReport.cpp.
    void AncestryNameSamples(std::vector<NameSample>& out);
    void DescendancyNameSamples(std::vector<NameSample>& out);
    // The name-font lines (1 to 3) the widest name line of the boxes wraps
    // into, measured before the boxes are sized (the context in the chart's
    // mapping, printableWidth in its units), so that every box keeps room
    // for its whole name line in the chart's one name font; sets the
    // chart's name size (m_namePercent), smaller only where a name line
    // would need more than three lines.
    int NameLinesNeeded(CDC* pDC, int printableWidth, const std::vector<NameSample>& samples);
    // A box the chart prints: its generation and page row.
    struct SheetBox {
        int generation = 1;
        int pageRow = 0;
    };
    // The wall chart's boxes: from the layout of a boxed chart, else from
    // the walk's persons and the collector's placements.
    std::vector<SheetBox> ChartedBoxes();
    // The boxes each sheet holds (index: page - 1, page n as in (3)), and
    // the sheets among them that are mostly empty: whose boxes take less
    // than a tenth of the places for boxes they have.
    std::vector<int> EntriesPerSheet(const std::vector<SheetBox>& boxes) const;
    int MostlyEmptySheets(const std::vector<int>& entries) const;
    // Whether sheet (column, page row) shows part of the chart: a box, or
    // a line between boxes that passes over it.
    bool SheetHoldsChart(const std::vector<SheetBox>& boxes, int column, int pageRow) const;
    // Before a wall chart of several sheets, some of them mostly empty, is
    // printed: says how many sheets it needs and asks whether to print it
    // anyway, and, when some sheets would hold nothing of the chart,
    // whether to print only the others (m_sheetOfPage); false when the
    // user declines (Cancel).
    bool ConfirmSheets();
    // A font of the chart's option slot (0 title, 1 heading, 2 name, 3
    // other text) in the chart's units; owned by the caller.
    HFONT ChartFont(int slot) const;

    // ---- Boxed wall charts, laid out whole (WallChartLayout.cpp) ----
    // A boxed wall chart is laid out once, after the collection: the walk
    // of (6) (ancestry) or of the descendancy chart, in its order, but each
    // box takes the first free row of its generation's column at or below
    // where its links put it (a father above his child, a mother below;
    // a spouse below the person, a marriage's first child on the spouse's
    // row), so boxes of different generations share rows and the chart is
    // as short as its widest generation allows. Rows: half slots
    // (ancestry) or slots (descendancy) from the chart's top; page row 0
    // holds m_rowsFirst of them, every other page row m_rowsLater.
    struct WallEntry {
        int32_t person = 0;      // the individual in the box (0: a spouse not recorded)
        int32_t marriage = 0;    // the marriage its years show (ancestry: with the child's other parent)
        int32_t indicator = 0;   // the parents' marriage its relationship indicator reads (0 none)
        int generation = 1;
        int row = 0;
        int link = -1;           // ancestry: the child; descendancy: the person above a spouse, the spouse above a child
        int above = -1;          // the box its connector starts from: previous spouse or sibling (descendancy)
        bool spouse = false;     // a descendancy spouse's box
        bool repeat = false;     // drawn again: the cross-reference only
        bool children = false;   // a spouse's box whose marriage's children are charted
        bool firstParent = false; // ancestry: the first of its child's parents charted
    };
    // A connecting line in chart units: x from the first column's left
    // edge; y as a row and an offset from that row's top (negative, down).
    struct WallLine {
        int x1 = 0, x2 = 0;
        int row1 = 0, dy1 = 0, row2 = 0, dy2 = 0;
    };
    std::vector<WallEntry> m_wallEntries;
    std::vector<WallLine> m_wallLines;
    bool m_packed = false;       // a boxed wall chart laid out whole
    // The rows a packed chart of one sheet row fills (its last box's rows
    // included), spread over the whole sheet's height when fewer than the
    // sheet holds; 0 for a chart of several sheet rows.
    int m_spreadRows = 0;
    int m_gensPg = 1;            // generations on a sheet (GensPg, more on wide paper)
    int m_columnWidth = 1;       // a generation's column, chart units
    std::vector<int> m_sheetOfPage;   // printed page n - 1 -> sheet (page of (3)) - 1
    // The generations a sheet holds: GensPg, or, on paper wider than 32
    // inches (the charts' hundredths) where GensPg columns would each be
    // wider than five inches, as many as fit at 2.25 inches each, spread
    // evenly over the page columns the chart needs.
    int WallGenerationsPerSheet(int printableWidth, int deepest) const;
    void LayoutAncestryWall();
    void LayoutDescendancyWall();
    // The boxes' connecting lines of the laid-out chart.
    void WallChartLines();
    // The page row of a chart row and the row's place on that page.
    int PageRowOfRow(int row, int& local) const;

    // A boxed wall entry in the column; the box's bottom.
    void DrawWallBox(CDC* pDC, CPrintInfo* pInfo, int32_t person, int32_t marriage, int left, int right, int top,
                     const CString& crossRef, int32_t parents, const CString& prefix);
    RECT PlacePicture(CDC* pDC, CPrintInfo* pInfo, int32_t person, RECT& text);
    void Bar(CDC* pDC, int left, int right, int top, int bottom);
    void Line(CDC* pDC, int x1, int y1, int x2, int y2);
    void NoDataPage(CDC* pDC);
    void EndPage(CDC* pDC, CPrintInfo* pInfo);

    ChartReportParams m_params;
    bool m_desc = false;
    bool m_wall = false;
    int m_lowRes = 0;
    int m_relInd = 0, m_parInd = 0, m_showOrv = 0, m_shading = 0;
    int m_deepest = 1, m_repeatDepth = 0;
    int m_pageColumns = 1, m_pageRows = 1;
    int m_rowsFirst = 1, m_rowsLater = 1;
    int m_pitch = 1;             // row pitch (standard, one-line wall; boxed: slot pitch)
    ChartBoxLayout m_box;
    int m_nameLines = 1;         // name-font lines a box keeps for its name line
    int m_namePercent = 100;     // the wall chart's name size, per cent of its font's (60..100)
    ChartBoxSettings m_settings;
    RECT m_page{};               // printable rectangle (left, top, right, bottom), y upward
    int m_eventTypeCount = 0;
    CEventType m_eventTypes[2];
    int32_t m_eventTypeNumbers[2] = {0, 0};
    DWORD m_legendFlags = 0;
    int m_sampleWidth = 0;       // the picture sample of the page
    scoped::Font m_fTitle, m_fHeading, m_fOther, m_fName, m_fLabel;
    scoped::Brush m_shadeBrush, m_wallShade, m_white, m_wallShadow;
    scoped::Pen m_boxPen, m_thinPen;
    bool m_refused = false;      // keeps (4)

    // Where page n sits in the tiling and what it shows: its page column
    // and row, the collector's entry of its page row (null: no data), the
    // generations g0..g1 of its columns, and whether it has the heading.
    struct PageFrame {
        int column = 0, row = 0;
        const ChartPageEntry* entry = nullptr;
        bool data = false;       // the page has rows to draw (a collector entry, or a laid-out chart)
        int gensPg = 1, g0 = 1, g1 = 1;
        bool boxed = false, first = false, heading = false;
    };
    PageFrame FrameOfPage(int page) const;

    // What sets the two charts' page openings apart (all in the chart's
    // units): the standard indent's extra sample and whether it counts the
    // deepest repeat, the two headings' offsets, the row step of boxed
    // rows (the ancestry chart's half slots) and the picture sample.
    struct FrameStyle {
        const wchar_t* indentSample = L"";  // text before the indent's sample entry
        bool indentRepeats = true;          // the indent keeps room for the deepest repeat
        int wallGenLineDrop = 0;            // generation-number line moved down by
        int wallRule1 = 0;                  // wall heading's first rule above the first row
        int standardFirstRow = 0;           // standard heading: its top to the first entry line
        int standardDateLine = 0;           // the date line above the first entry line
        int standardRule2 = 0;              // the second rule above the first entry line
        bool halfSlots = false;             // boxed rows step half a slot pitch
        const wchar_t* pictureYears = L""; // years after the picture sample's name
    };
    virtual FrameStyle ChartFrameStyle() const = 0;

    // A chart page opened by OpenChartPage: its frame, the column width
    // (wall) or indent (standard), the first row's top, the rows it takes
    // and their step, the other-text height, and the page's columns.
    struct ChartPage {
        PageFrame f;
        int X = 1, y0 = 0, rows = 1, step = 1, textH = 0;
        int left = 0;
        int ColumnLeft(int g) const { return left + (g - f.g0) * X; }
        bool OnPage(int g) const { return g >= f.g0 && g <= f.g1; }
    };
    // Opens page n as both charts do: the no-data page when the collector
    // has no entry (false, nothing more to draw), else the wall frame and
    // heading or the standard heading, and the row geometry under it.
    bool OpenChartPage(CDC* pDC, int page, ChartPage& out);
    // The rows of a laid-out wall chart's page: its boxes and lines.
    void DrawWallPage(CDC* pDC, CPrintInfo* pInfo, const ChartPage& pg);

    // Draws page n of the chart: opens it (OpenChartPage), then its rows.
    void RenderChart(CDC* pDC, CPrintInfo* pInfo, int page);
    // The rows of an opened page: the chart's walk from the page's path.
    virtual void DrawChartRows(CDC* pDC, CPrintInfo* pInfo, int page, const ChartPage& pg) = 0;
};

class CAncestryChartReport : public CChartReport {
public:
    explicit CAncestryChartReport(const ChartReportParams& params);

protected:
    FrameStyle ChartFrameStyle() const override;
    void DrawChartRows(CDC* pDC, CPrintInfo* pInfo, int page, const ChartPage& pg) override;
};

class CDescendancyChartReport : public CChartReport {
public:
    explicit CDescendancyChartReport(const ChartReportParams& params);

protected:
    FrameStyle ChartFrameStyle() const override;
    void DrawChartRows(CDC* pDC, CPrintInfo* pInfo, int page, const ChartPage& pg) override;
};

CReport* CreateAncestryChartReport(const ChartReportParams& params);
CReport* CreateDescendancyChartReport(const ChartReportParams& params);

#endif
