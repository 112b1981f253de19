// render/ChartReports.cpp
// What the ancestry and descendancy charts share (settings, fonts, page
// frame, headings, entry texts, boxes and pictures) and the ancestry
// chart's pages. See ChartReports.h; keeps its invariants (1)-(5).
#include "render/ChartReports.h"

#include "base/CoreServices.h"
#include "collect/ChartCollect.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "render/ChartBoxContents.h"
#include "render/ReportFonts.h"
#include "render/TextFitRule.h"
#include "reports/framework/ReportRun.h"
#include "text/LineBreak.h"
#include "text/NameUtils.h"
#include "text/NumberWords.h"
#include "text/TextHelpers.h"
#include "text/Unicode.h"
#include "ui/DcTextWidth.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "ui/Profile.h"

#include <algorithm>
#include <set>

namespace {

using texthelp::Str;


int TextWidth(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

// The lower bound matters for scaled-down fonts: 1 point in hundredths is 100 / 72 = 1, and 60
// percent of that truncates to 0.
HFONT MakeFont(int height, int weight, bool italic, const wchar_t* face)
{
    return MakeReportFont(std::max(1, height), weight, italic, FF_SWISS, face);
}

// The report's hundredths on the page's context: on a printer the mapping
// mode; on the preview's metafile, whose mapping imitates the printer's
// thousandths, a window ten times smaller.
void UseHundredths(HDC dc)
{
    if (!dc)
        return;
    const int mode = ::GetMapMode(dc);
    if (mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC) {
        // The viewport stays as it is, so a window of 850 instead of 8500 units makes one unit
        // cover ten times the distance. Every call shrinks the window again, so a context must
        // pass here once per page. In the fixed mapping modes GDI ignores window extents, which is
        // why those switch the mode instead.
        SIZE w;
        ::GetWindowExtEx(dc, &w);
        ::SetWindowExtEx(dc, std::max(1L, w.cx / 10), std::max(1L, w.cy / 10), nullptr);
    } else {
        ::SetMapMode(dc, MM_LOENGLISH);
    }
}

// Indexed by chart, then form, then font slot (0 title, 1 heading, 2 name, 3 other). The -1 of the
// standard forms marks a slot without an option. FontPoints tests for it, ChartFont does not, so
// slot 1 may be asked of ChartFont only for a wall chart.
const int kOtherFonts[2][2][4] = {
    // ancestry: standard (title, -, name, other), wall (title, generation, name, other)
    {{kFontAncStdMain, -1, kFontAncStdPrim, kFontAncStdOther}, {kFontAncMain, kFontAncGen, kFontAncPrim, kFontAncOther}},
    {{kFontDescStdMain, -1, kFontDescStdPrim, kFontDescStdOther},
     {kFontDescMain, kFontDescGen, kFontDescPrim, kFontDescOther}},
};

// A place after a date, fitted to the room by the page's fitting rule.
CString PlaceFitted(CDC* pDC, const CKyvEvent& event, int room)
{
    if (room <= 0 || event.GetPlace().IsEmpty())
        return CString();
    return fitrule::FitPlace(pDC, event, room);
}

} // namespace

// ---- Parameters and creation ------------------------------------------------------------

ChartReportParams ChartParamsOfRun(const ReportRunParams& run)
{
    ChartReportParams p;
    p.rin = run.startRIN;
    // A limit of zero or less means no limit and becomes 999, the upper bound the constructor
    // allows.
    p.generations = run.limit > 0 ? run.limit : 999;
    p.title = run.chart.title;
    return p;
}

CReport* CreateAncestryChartReport(const ChartReportParams& params) { return new CAncestryChartReport(params); }
CReport* CreateDescendancyChartReport(const ChartReportParams& params)
{
    return new CDescendancyChartReport(params);
}

CAncestryChartReport::CAncestryChartReport(const ChartReportParams& params) : CChartReport(params, false) {}

CChartReport::CChartReport(const ChartReportParams& params, bool descendancy)
    : CCollectedReport(descendancy ? IDS_DESCENDANCY_CHART : IDS_ANCESTRY_CHART,
                       {&ReportSettingsSnapshot::AncRptStdPageLM, &ReportSettingsSnapshot::AncRptStdPageTM,
                        &ReportSettingsSnapshot::AncRptStdPageRM, &ReportSettingsSnapshot::AncRptStdPageBM}),
      m_params(params),
      m_desc(descendancy)
{
    // Callers that fill the parameters themselves get the same range, 1 to 999, so the generation
    // loops start with at least the root person and have an end.
    m_params.generations = std::max(1, std::min(999, m_params.generations));
}

CChartReport::~CChartReport() = default;

int CChartReport::Setting(const wchar_t* key, int fallback) const
{
    return Settings().Int(m_desc ? L"DescRpt" : L"AncRpt", key, fallback);
}

std::wstring CChartReport::TextSetting(const wchar_t* key) const
{
    return Settings().Text(m_desc ? L"DescRpt" : L"AncRpt", key);
}

int CChartReport::NumberOption() const
{
    return Setting(L"SuppressRIN") ? 0 : Settings().Options.m_nAppendVal;
}

void CChartReport::ReadForm()
{
    // This flag picks margins, fonts and page order, so ReadForm has to run before LoadMargins
    // chooses a set and before FontPoints or ChartFont look up a slot.
    m_wall = Setting(L"Type") == 1;
    m_settings = ReadChartBoxSettings(Settings(), m_desc);
}

int CChartReport::FontPoints(int font) const
{
    const int key = kOtherFonts[m_desc ? 1 : 0][m_wall ? 1 : 0][font];
    // Both branches turn the fixed font's height back into points, so that callers can treat it
    // like the others: 10 x 72 / 100 and 105 x 72 / 1000 both truncate to 7.
    if (key < 0)
        return m_lowRes ? 10 * 72 / 100 : 105 * 72 / 1000;   // the fixed heading font
    CString face;
    int points = 10;
    ParseFontDescription(Settings().Options.m_fonts[key], face, &points);
    return std::max(1, points);   // keeps (4)
}

void CChartReport::LoadMargins()
{
    // The form is read here as well, because the choice of margins depends on it and this method
    // may be called before anything else has set it.
    ReadForm();
    if (m_wall)
        LoadPageMargins(m_margins, Settings(), {&ReportSettingsSnapshot::DescRptWCPageLM, &ReportSettingsSnapshot::DescRptWCPageTM,
                                                &ReportSettingsSnapshot::DescRptWCPageRM, &ReportSettingsSnapshot::DescRptWCPageBM});
    else
        CCollectedReport::LoadMargins();
}

// ---- Collection -------------------------------------------------------------------------

int CChartReport::CollectData(CPrintInfo*, int, int, CDC* pPrinterDC, int)
{
    // Results of an earlier collection are dropped first, so that a return with 0 leaves no old
    // sheets or boxes behind. The order after that is fixed: form and margins, unit, row counts,
    // the collected walk, the page grid, and last the user's consent to the sheets. The result is
    // the number of pages to print.
    m_refused = false;
    m_packed = false;
    m_spreadRows = 0;
    m_wallEntries.clear();
    m_wallLines.clear();
    m_sheetOfPage.clear();
    m_gensPg = 1;
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    ReadForm();
    LoadMargins();
    const HDC dc = pPrinterDC->m_hDC;
    // The box layout routines leave the context in the chart's own mapping mode. The mode is put
    // back only after the name lines have been measured, which needs that mode.
    const int savedMode = ::GetMapMode(dc);
    PrintableAreaRecord area{};
    m_lowRes = GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 1) ? 1 : 0;
    // Units to the inch. Font heights follow as points x U / 72: 12 points are 166 in thousandths
    // and 16 in hundredths.
    const int U = m_lowRes ? 100 : 1000;
    const int P = area.height - (m_wall ? K(10) : 0);
    const int shading = Settings().Options.m_nShading;
    const int title = FontPoints(0), gen = FontPoints(1), other = FontPoints(3);
    int first = 0, later = 0;
    m_box = ChartBoxLayout();
    if (m_wall) {
        // The generations a sheet holds follow from the paper's width and
        // the chart's depth (the walk's deepest generation).
        std::vector<NameSample> samples;
        if (m_desc)
            DescendancyNameSamples(samples);
        else
            AncestryNameSamples(samples);
        int deepest = 1;
        for (const NameSample& sample : samples)
            deepest = std::max(deepest, sample.generation);
        // The width taken off here is what CreateResources takes off the page: K(4) on both sides
        // and K(10) at the right of a wall sheet. The two must agree, or the columns planned here
        // would not be the columns drawn.
        m_gensPg = WallGenerationsPerSheet(area.width - K(8) - K(10), deepest);
        const int sheetGens = m_gensPg == m_settings.gensPg ? 0 : m_gensPg;
        m_box = m_desc ? LayoutDescendancyChartBoxes(Settings(), pPrinterDC, 1, sheetGens)
                       : LayoutAncestryChartBoxes(Settings(), pPrinterDC, 1, sheetGens);
        // Boxes keep room for the widest name line wrapped in the name font.
        m_namePercent = 100;
        // Two passes are needed. The first layout, with one name line, gives the box height and
        // radius from which NameLinesNeeded derives the text width. If names need more lines, the
        // second layout makes the boxes taller. With one-line entries (height 1) names are not
        // wrapped and nothing is measured.
        m_nameLines = m_box.height > 1 ? NameLinesNeeded(pPrinterDC, area.width, samples) : 1;
        if (m_nameLines > 1)
            m_box = m_desc ? LayoutDescendancyChartBoxes(Settings(), pPrinterDC, m_nameLines, sheetGens)
                           : LayoutAncestryChartBoxes(Settings(), pPrinterDC, m_nameLines, sheetGens);
        ::SetMapMode(dc, savedMode);
        if (m_box.height > 1) {
            // Whole boxes on every sheet: a page's last box ends above its bottom.
            m_pitch = m_box.pitch;
            first = m_box.usableSlots - 1;
            // An ancestry box spans two rows of half a pitch, so one row fewer can start a box: of
            // 20 half slots, 19 are usable, the last box taking the 19th and 20th.
            later = m_box.slotsPerPage - (m_desc ? 0 : 1);
            // Zero rows lead into the refusal below, the same way out as for a heading that leaves
            // no room.
            if (!m_box.fits)
                first = later = 0;
        } else {
            // The heading height must equal the drop DrawWallHeading uses for its first row.
            // Entries are then packed at a fraction of a line: on the ancestry chart with shading,
            // 10 points in thousandths are 138, times 14 / 10 is 193, times 3 / 5 is 115.
            const int heading = (title * U / 72 + gen * U / 72) * 15 / 10;
            m_pitch = m_desc ? other * U / 72 * (shading ? 18 : 14) / 10
                             : other * U / 72 * (shading ? 14 : 12) / 10 * 3 / 5;
            m_pitch = std::max(1, m_pitch);
            first = (P - heading) / m_pitch;
            later = P / m_pitch;
        }
    } else {
        // In thousandths this matches the drop that OpenChartPage hands to DrawStandardHeading.
        // For an ancestry title of 14 points it is (194 + 95 + 10) x 15 / 10 = 448.
        const int heading = m_desc ? (title * U / 72 + (m_lowRes ? 10 : 105)) * 15 / 10
                                   : ((m_lowRes ? title * 100 / 72 : title * 1000 / 72 + 95) + 10) * 15 / 10;
        m_pitch = std::max(1, other * U / 72 * (shading ? 18 : 14) / 10);
        first = (P - heading) / m_pitch;
        // With the title option the heading is drawn on every page of the standard chart, so later
        // pages hold no more rows than the first.
        later = m_params.title ? first : P / m_pitch;
    }
    if (first < 1 || later < 1) {
        // keeps (4): nothing is printed, and the user is told why.
        m_refused = true;
        HostMessage(IDS_CHART_BOX_TOO_TALL, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    m_rowsFirst = first;
    m_rowsLater = later;
    // Both variables are handed to the collection and read back after it: generations goes in as
    // the limit and is then stored as the deepest generation, repeat as the depth of the deepest
    // repeated entry, which StandardIndent can take into account.
    int generations = m_params.generations, repeat = 0;
    const int pages = m_desc ? CollectDescendancyChart(Collected(), generations, repeat, m_params.rin, first, later, m_wall ? 1 : 0,
                                                       CollectHost())
                             : CollectAncestryChart(Collected(), generations, repeat, m_params.rin, first, later, CollectHost());
    if (pages <= 0) {
        FreeChartCollection(Collected());
        return 0;
    }
    m_deepest = std::max(1, generations);
    m_repeatDepth = repeat;
    if (!m_wall) {
        // The standard chart has one column of pages, each printed page being its own sheet, so
        // the list maps every page to itself and nobody is asked about empty sheets.
        m_pageRows = pages;
        m_pageColumns = 1;
        for (int n = 0; n < pages; ++n)
            m_sheetOfPage.push_back(n);
        return pages;
    }
    m_pageRows = pages;
    // Rounded up by integer division: with 3 generations to a sheet, a depth of 6 gives 5 / 3 + 1
    // = 2 columns and a depth of 7 gives 3.
    m_pageColumns = (m_deepest - 1) / std::max(1, m_gensPg) + 1;
    m_columnWidth = std::max(1, (area.width - K(8) - K(10)) / std::max(1, m_gensPg));
    // From here on this flag decides where a page's content comes from: the laid-out boxes and
    // lines, or the collected walk. FrameOfPage and RenderChart both follow it.
    m_packed = m_box.height > 1;
    if (m_packed) {
        // Boxed sheets are laid out whole; their rows are the layout's.
        if (m_desc)
            LayoutDescendancyWall();
        else
            LayoutAncestryWall();
        WallChartLines();
        int last = 0;
        for (const WallEntry& e : m_wallEntries)
            last = std::max(last, e.row);
        int local = 0;
        m_pageRows = PageRowOfRow(last, local) + 1;
        // Rows count from 0, so the chart uses last + 1 rows, or last + 2 on the ancestry chart,
        // where the last box covers a second half row. OpenChartPage uses the number to spread a
        // short chart over its sheet. With more than one page row it stays 0 and nothing is
        // spread.
        m_spreadRows = m_pageRows == 1 ? last + (m_desc ? 1 : 2) : 0;
    }
    if (!ConfirmSheets()) {
        FreeChartCollection(Collected());
        m_refused = true;
        return 0;
    }
    // The list may be shorter than rows times columns if the user left empty sheets out, so the
    // page count comes from it and not from the grid.
    return (int)m_sheetOfPage.size();
}

std::vector<CChartReport::SheetBox> CChartReport::ChartedBoxes()
{
    // Page rows are cut to the last one of the grid, because EntriesPerSheet uses them as an index
    // without a further check. Boxed charts take the rows from the layout, the others from the
    // page on which the collection placed the person.
    std::vector<SheetBox> boxes;
    const int R = std::max(1, m_pageRows);
    if (m_packed) {
        for (const WallEntry& e : m_wallEntries) {
            int local = 0;
            boxes.push_back(SheetBox{e.generation, std::min(R - 1, PageRowOfRow(e.row, local))});
        }
        return boxes;
    }
    std::vector<NameSample> samples;
    if (m_desc)
        DescendancyNameSamples(samples);
    else
        AncestryNameSamples(samples);
    for (const NameSample& s : samples) {
        int32_t page = 0, second = 0;
        // A sample that names another person as its placer is looked up under that person's
        // number. Pages are counted from 1 and rows from 0. Samples without a placement are left
        // out, as they stand on no sheet.
        if (ReadChartPlacement(Collected(), s.placedBy ? s.placedBy : s.person, page, second) && page >= 1)
            boxes.push_back(SheetBox{std::max(1, s.generation), std::min(R - 1, page - 1)});
    }
    return boxes;
}

std::vector<int> CChartReport::EntriesPerSheet(const std::vector<SheetBox>& boxes) const
{
    const int R = std::max(1, m_pageRows), C = std::max(1, m_pageColumns), G = std::max(1, m_gensPg);
    std::vector<int> entries((size_t)R * C, 0);
    // Sheets are numbered down a column first, as in FrameOfPage. Generation 5 with 3 to a sheet
    // lies in column (5 - 1) / 3 = 1; on page row 1 of 2 that is index 1 x 2 + 1 = 3.
    for (const SheetBox& b : boxes)
        ++entries[(size_t)std::min(C - 1, (b.generation - 1) / G) * R + b.pageRow];
    return entries;
}

int CChartReport::MostlyEmptySheets(const std::vector<int>& entries) const
{
    const int R = std::max(1, m_pageRows), G = std::max(1, m_gensPg);
    const bool boxed = m_box.height > 1;
    int mostlyEmpty = 0;
    for (size_t n = 0; n < entries.size(); ++n) {
        const int column = (int)n / R, row = (int)n % R;
        // The last column may hold fewer generations than a full sheet. Only those the chart
        // reaches count as places, so a narrow last column is not called empty for its unused
        // part.
        const int g0 = column * G + 1, g1 = std::min((column + 1) * G, m_deepest);
        // Entries a column of this sheet has places for: its rows, or, on
        // the ancestry chart's boxed sheets, its half-slot rows by twos.
        const int rows = row == 0 ? m_rowsFirst : m_rowsLater;
        const int perColumn = std::max(1, boxed && !m_desc ? rows / 2 : rows);
        const int places = perColumn * std::max(1, g1 - g0 + 1);
        // A sheet counts when less than a tenth of its places are taken. With 20 places a column
        // and 3 generations there are 60: 5 entries count (50 < 60), 6 do not.
        if (entries[n] * 10 < places)
            ++mostlyEmpty;
    }
    return mostlyEmpty;
}

bool CChartReport::SheetHoldsChart(const std::vector<SheetBox>& boxes, int column, int pageRow) const
{
    // A sheet shows part of the chart when a box of its generations stands
    // on it, or when the lines between the boxes of its generations and
    // their neighbours' (a generation each side) pass over it: such boxes
    // stand on this page row or on page rows both above and below it.
    const int G = std::max(1, m_gensPg);
    const int g0 = column * G + 1, g1 = (column + 1) * G;
    if (m_packed) {
        // The layout knows every box and line.
        const int from = column * G * m_columnWidth, to = from + G * m_columnWidth;
        for (const WallEntry& e : m_wallEntries) {
            int local = 0;
            if (e.generation >= g0 && e.generation <= g1 && PageRowOfRow(e.row, local) == pageRow)
                return true;
        }
        for (const WallLine& l : m_wallLines) {
            int local = 0;
            if (pageRow < PageRowOfRow(l.row1, local) || pageRow > PageRowOfRow(l.row2, local))
                continue;
            // A horizontal line must share some length with the sheet; touching its edge is not
            // enough. The tests rely on row1 not exceeding row2 and x1 not exceeding x2 in the
            // stored lines.
            if (l.x1 == l.x2 ? l.x1 >= from && l.x1 < to : std::max(l.x1, from) < std::min(l.x2, to))
                return true;
        }
        return false;
    }
    bool above = false, below = false;
    for (const SheetBox& b : boxes) {
        if (b.generation < g0 - 1 || b.generation > g1 + 1)
            continue;
        if (b.pageRow == pageRow && b.generation >= g0 && b.generation <= g1)
            return true;
        // A neighbour generation's box on this same page row sets both flags at once, so the sheet
        // is kept: the line to that box reaches into it.
        above = above || b.pageRow <= pageRow;
        below = below || b.pageRow >= pageRow;
    }
    return above && below;
}

bool CChartReport::ConfirmSheets()
{
    const int R = std::max(1, m_pageRows), C = std::max(1, m_pageColumns);
    // The full list is built before any question, so each return with true leaves a usable list.
    // Entries are sheet indexes counted from 0, down the columns.
    m_sheetOfPage.clear();
    for (int n = 0; n < R * C; ++n)
        m_sheetOfPage.push_back(n);
    if (!m_wall || R * C < 2)
        return true;   // one sheet: nothing to join, nothing to leave out
    const std::vector<SheetBox> boxes = ChartedBoxes();
    const int mostlyEmpty = MostlyEmptySheets(EntriesPerSheet(boxes));
    // The question is asked only when at least one sheet is under a tenth full; a well-filled wall
    // of many sheets goes through without one.
    if (mostlyEmpty == 0)
        return true;
    std::vector<int> holding;
    for (int n = 0; n < R * C; ++n)
        if (SheetHoldsChart(boxes, n / R, n % R))
            holding.push_back(n);
    const int empty = R * C - (int)holding.size();
    const std::wstring all = std::to_wstring(R * C), across = std::to_wstring(C), down = std::to_wstring(R),
                       mostly = std::to_wstring(mostlyEmpty), none = std::to_wstring(empty);
    const wchar_t* values[5] = {all.c_str(), across.c_str(), down.c_str(), mostly.c_str(), none.c_str()};
    CString text;
    // Without empty sheets the choice is just to print or to stop. With some, Yes prints the full
    // grid, No drops the empty ones and Cancel stops. The second text takes the empty count as a
    // fifth insert.
    if (empty == 0) {
        AfxFormatStrings(text, Str(IDS_CHART_WALL_SHEETS), values, 4);
        return HostMessage(text, MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
    }
    // Some sheets would carry nothing but their crop marks: the user may
    // leave them out. The sheets printed keep their page labels.
    AfxFormatStrings(text, Str(IDS_CHART_WALL_EMPTY_SHEETS), values, 5);
    const int answer = HostMessage(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    // Pages then no longer equal sheets. If the third of six sheets is dropped, the list is {0, 1,
    // 3, 4, 5}, and RenderChart turns printed page 3 into sheet 4 with its own heading, marks and
    // label.
    if (answer == IDNO)
        m_sheetOfPage = holding;
    return true;
}

void CChartReport::FreeData() { FreeChartCollection(Collected()); }

// ---- Fonts and geometry -----------------------------------------------------------------

void CChartReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    m_relInd = Setting(L"RelInd");
    m_parInd = Setting(L"ParInd");
    ReadForm();
    LoadMargins();
    SetRtfPageFromPrinter(pDC);
    m_eventTypeCount = 0;
    if (m_wall)
        for (const wchar_t* key : {L"WCEvent1", L"WCEvent2"}) {
            const std::wstring title = TextSetting(key);
            if (title.empty())
                continue;
            // Each title is looked up into the next free element, and the count moves on only when
            // a type was found. A title that names no type is thus overwritten by the next one,
            // and the first m_eventTypeCount elements are always valid.
            const LONG n = K5_FindEventTypeByTitle(title.c_str(), &m_eventTypes[m_eventTypeCount]);
            if (n > 0)
                m_eventTypeNumbers[m_eventTypeCount++] = n;
        }
    const HDC dc = AttribDC(pDC);
    PrintableAreaRecord area{};
    // The unit is determined again on this context before the fonts are made, since ChartFont
    // scales by it.
    m_lowRes = GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 1) ? 1 : 0;
    m_page.left = area.x + K(4);
    m_page.right = area.x + area.width - K(4);
    // The area is measured downward from the paper's edge while the chart's y grows upward, hence
    // the minus signs. Top is the larger number, and rows are placed by subtracting from it.
    m_page.top = -area.y - K(4);
    m_page.bottom = -(area.y + area.height) + K(4);
    if (m_wall) {
        // Right and bottom give up the same strip that CollectData took off width and height, so
        // the rows and columns counted there fit into this frame.
        m_page.right -= K(10);
        m_page.bottom += K(10);
    }
    const COptions& o = Settings().Options;
    auto fontOf = [this](int slot) { return ChartFont(slot); };
    const wchar_t* face = o.m_strPrimaryFace.IsEmpty() ? o.m_strAltFaceSans.GetString() : o.m_strPrimaryFace.GetString();
    m_fTitle.Reset(fontOf(0));
    // The standard form has no option for this slot, so a fixed font is made instead of asking
    // ChartFont, which would use the -1 as an index.
    m_fHeading.Reset(m_wall ? fontOf(1) : MakeFont(K(105), 500, false, face));
    m_fOther.Reset(fontOf(3));
    m_fName.Reset(fontOf(2));
    if (m_wall)
        m_fLabel.Reset(MakeFont(K(85), 500, false, face));
    m_shading = o.m_nShading;
    m_showOrv = o.m_nShowOrvRpt;
    m_shadeBrush.Reset(::CreateSolidBrush(m_shading ? Settings().ReportsShadeColor : RGB(255, 255, 255)));
    m_wallShade.Reset(::CreateSolidBrush(Settings().ReportsWallShadeColor));
    m_white.Reset(::CreateSolidBrush(RGB(255, 255, 255)));
    m_wallShadow.Reset(::CreateSolidBrush(Settings().ReportsWallShadowColor));
    m_boxPen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    m_thinPen.Reset(::CreatePen(PS_SOLID, K(7), RGB(0, 0, 0)));
}

HFONT CChartReport::ChartFont(int slot) const
{
    // Works on the current m_namePercent: NameLinesNeeded calls it while trying sizes and leaves
    // the chosen one behind, so collection has to come before the final fonts. A 10 point name at
    // 90 percent in thousandths is 138 x 90 / 100 = 124. The caller owns the returned font.
    const int key = kOtherFonts[m_desc ? 1 : 0][m_wall ? 1 : 0][slot];
    CString face;
    int points = 10, weight = 400;
    BYTE italic = 0;
    ParseFontDescription(Settings().Options.m_fonts[key], face, &points, &weight, &italic);
    const int percent = slot == 2 && m_wall ? m_namePercent : 100;
    return MakeFont(std::max(1, points) * (m_lowRes ? 100 : 1000) / 72 * percent / 100, weight, italic != 0, face);
}

// ---- Name lines of the boxes ----------------------------------------------------------

namespace {

// Whether a line may break between the two characters of a name line: as
// in any text without blanks (beside an ideograph, kana or Hangul
// syllable), and besides after a blank or a hyphen, but never before a
// blank or closing punctuation.
bool MayBreakBetween(wchar_t before, wchar_t after)
{
    // These tests come first and so overrule a break after a blank or hyphen. As no break falls
    // before a blank, blanks stay with the text in front of them, where WrapChartLine can trim
    // them. The last range is the second half of a surrogate pair, which must not be parted from
    // its first.
    if (after == L' ' || after == L')' || after == L';' || after == L',' || after == L'.' || after == 0x3001 ||
        after == 0x3002 || (after >= 0xDC00 && after <= 0xDFFF))
        return false;
    return before == L' ' || before == L'-' || MayBreakUnspaced(before, after);
}

// The lines of a name line wrapped to the width in the context's font,
// each measured as the text path prints it (per script run, so that a
// CJK run is as wide on the page as in the measure): breaks fall where
// MayBreakBetween allows, a word wider than the line breaks between
// characters, and blanks at a break are dropped.
std::vector<CString> WrapChartLine(CDC* pDC, const CString& text, int width)
{
    std::vector<CString> lines;
    // A text that fits comes back untouched, with its blanks, and so does an empty text as one
    // empty line.
    if (text.IsEmpty() || TextWidth(pDC, text) <= width) {
        lines.push_back(text);
        return lines;
    }
    const wchar_t* s = text.GetString();
    const int n = text.GetLength();
    int start = 0;
    // At most 99 lines are returned, which bounds the work for a very narrow width; text beyond
    // them is not part of the result.
    while (start < n && lines.size() < 99) {
        while (start < n && s[start] == L' ')
            ++start;
        if (start >= n)
            break;
        // Trailing blanks are taken off before measuring, so a blank at a break never pushes a
        // word to the next line. The function refers to start itself, so it must be used before
        // start moves on.
        auto piece = [&](int end) {
            int e = end;
            while (e > start && s[e - 1] == L' ')
                --e;
            return CString(s + start, e - start);
        };
        int fitBreak = -1, fitChar = -1;
        // The whole piece is measured anew for every end rather than adding up characters. In a
        // fixed-width font with room for 12 characters, "John Henry Smith" reaches character 12
        // but last allows a break after 11, so the line is "John Henry" and the next starts at
        // "Smith".
        for (int end = start + 1; end <= n; ++end) {
            if (end < n && s[end] >= 0xDC00 && s[end] <= 0xDFFF)
                continue;   // never inside a surrogate pair
            const bool atBreak = end == n || MayBreakBetween(s[end - 1], s[end]);
            if (TextWidth(pDC, piece(end)) > width)
                break;
            fitChar = end;
            if (atBreak)
                fitBreak = end;
        }
        // The break is preferred, then the last character that fits, then a single character even
        // if it is too wide. The last choice ensures that start moves forward in each round.
        const int end = fitBreak > start ? fitBreak : fitChar > start ? fitChar : std::min(n, start + 1);
        lines.push_back(piece(end));
        start = end;
    }
    return lines;
}

int WrappedLines(CDC* pDC, const CString& text, int width) { return (int)WrapChartLine(pDC, text, width).size(); }

} // namespace

void CChartReport::AncestryNameSamples(std::vector<NameSample>& out)
{
    // Generation by generation: the parents of the last generation's
    // persons, each marriage the one their child's line shows.
    std::set<int32_t> seen{m_params.rin};
    std::vector<int32_t> generation{m_params.rin};
    out.push_back(NameSample{m_params.rin, 0, false, 1});
    // The set of persons seen keeps an ancestor reached by two lines from being sampled twice, and
    // it also ends the walk if the parent links form a loop. The bound of 5000 is tested between
    // generations, so the last one is completed even when it goes over.
    for (int g = 1; g < m_params.generations && !generation.empty() && out.size() < 5000; ++g) {
        std::vector<int32_t> parents;
        for (int32_t child : generation) {
            const ParentFamily family = GetParentFamily(child);
            for (int32_t parent : {family.father, family.mother})
                if (parent > 0 && seen.insert(parent).second) {
                    out.push_back(NameSample{parent, family.marriage, false, g + 1});
                    parents.push_back(parent);
                }
        }
        generation.swap(parents);
    }
}

int CChartReport::NameLinesNeeded(CDC* pDC, int printableWidth, const std::vector<NameSample>& samples)
{
    // The text rectangles of the boxes as DrawWallBox has them.
    const int X = (printableWidth - K(8) - K(10)) / std::max(1, m_gensPg);
    auto room = [&](int left, int right) {
        RECT text{left + K(40), 0, right - K(20), -m_box.height};
        // With the draw argument 0 the routine only fills in the text rectangle, so pen and
        // brushes may be null here. Without boxes the plain inset set above is kept.
        if (m_settings.box)
            DrawChartBoxShape(this, pDC, left, 0, right, -m_box.height, m_settings.boxLine, m_settings.boxCorner,
                              m_settings.boxShadow, 0, m_box.radius, nullptr, &text, 0, nullptr, nullptr, m_lowRes,
                              0);
        return std::max(1, (int)(text.right - text.left));
    };
    const int personRoom = m_desc ? room(K(75), X - K(175)) : room(K(200), X);
    const int spouseRoom = room(K(225), X - K(175));
    const CString label = Str(IDS_CHART_SPOUSE) + L": ";
    std::vector<std::pair<CString, int>> lines;   // the name line and its box's room
    for (const NameSample& s : samples) {
        CIndividual ind;
        if (K5_GetRecord(s.person, kKindIndividual, &ind, 0, kNavExact) != 1)
            continue;
        // The line is put together with the same name format and years arguments as in
        // DrawWallBox, so the width measured is that of the text printed. Places never show on a
        // wall chart, so the room given is 0.
        lines.emplace_back((s.spouse ? label : CString()) + ind.FormatDisplayName(NumberOption(), 100, 0, nullptr) +
                               YearsText(pDC, ind, s.marriage, true, s.marriage > 0 || m_desc, 0),
                           s.spouse ? spouseRoom : personRoom);
    }
    // The chart's one name size: the font's own, or, when some name line
    // would need more than three lines, the largest of nine to six tenths
    // of it with which every name line takes three at most.
    int most = 1;
    for (m_namePercent = 100; m_namePercent >= 60; m_namePercent -= 10) {
        // The font goes into both handles when they differ, as measuring may use either. Both old
        // fonts are selected back before the round ends, because the trial font is deleted there
        // and must not be selected then.
        scoped::Font font(ChartFont(2));
        const HGDIOBJ old = ::SelectObject(pDC->m_hDC, font.Get());
        const HGDIOBJ oldAttrib = pDC->m_hAttribDC && pDC->m_hAttribDC != pDC->m_hDC
                                      ? ::SelectObject(pDC->m_hAttribDC, font.Get()) : nullptr;
        most = 1;
        for (const auto& [line, width] : lines) {
            most = std::max(most, WrappedLines(pDC, line, width));
            // One line over three rules this size out, so the remaining names need not be
            // measured.
            if (most > 3)
                break;
        }
        ::SelectObject(pDC->m_hDC, old);
        if (oldAttrib)
            ::SelectObject(pDC->m_hAttribDC, oldAttrib);
        if (most <= 3)
            break;
    }
    // If even 60 percent failed, the loop has stepped on to 50; this brings back the size last
    // measured. The box then keeps three lines, although some name would need more, and
    // DrawWallBox shortens that one.
    m_namePercent = std::max(m_namePercent, 60);
    return std::min(most, 3);
}

// ---- Shared drawing ---------------------------------------------------------------------

void CChartReport::Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    MoveTo(pDC, x1, y1);
    LineTo(pDC, x2, y2);
}

void CChartReport::Bar(CDC* pDC, int left, int right, int top, int bottom)
{
    // Bars depend on the shading option and, in the preview, also on the user's wish to hide them
    // there; printing ignores the latter.
    if (!m_shading || (m_bPreview && Settings().HideShade))
        return;
    FillRect(pDC, RECT{left, top, right, bottom}, m_shadeBrush.Get());
}

void CChartReport::NoDataPage(CDC* pDC)
{
    ::SelectObject(pDC->m_hDC, m_fOther.Get());
    OutputText(pDC, 0, 0, Str(IDS_CHART_NO_DATA) + L": " + Str(IDS_CHART_NO_DATA_PAGE));
}

void CChartReport::EndPage(CDC*, CPrintInfo* pInfo)
{
    EndRtfPageUnlessLast(pInfo, pInfo->m_nCurPage);
}

CString CChartReport::TitleText()
{
    std::wstring prefix = m_desc ? Settings().DescRptTitlePrefix : Settings().AncRptTitlePrefix;
    std::wstring suffix = m_desc ? Settings().DescRptTitleSuffix : Settings().AncRptTitleSuffix;
    const bool useName = Setting(L"UseName", 1) != 0;
    // The prefix gets a blank only if something follows it. "Ancestors of", a name and "copy" give
    // "Ancestors of Ann Lee copy". Without the name, the suffix gets no blank of its own, so
    // "Ancestors of copy" still has just one.
    if ((useName || !suffix.empty()) && !prefix.empty() && prefix.back() != L' ')
        prefix += L' ';
    CString name;
    if (useName) {
        CIndividual root;
        if (K5_GetRecord(m_params.rin, kKindIndividual, &root, 0, kNavExact) == 1)
            name = root.FormatDisplayName(NumberOption(), 100, 0, nullptr);
        if (!suffix.empty() && suffix.front() != L' ')
            suffix.insert(suffix.begin(), L' ');
    }
    return CString(prefix.c_str()) + name + suffix.c_str();
}

// The crop marks and the page label of wall-chart page (column, row).
void CChartReport::DrawWallFrame(CDC* pDC, int column, int row, int rows)
{
    const HDC dc = pDC->m_hDC;
    ::SelectObject(dc, m_fLabel.Get());
    ::SelectObject(dc, m_thinPen.Get());
    const RECT& p = m_page;
    const int gap = K(10), out = K(50), len = K(200);
    const bool lastColumn = column == m_pageColumns - 1, lastRow = row == rows - 1;
    // Marks appear only on sides where another sheet is joined, so a chart of a single sheet has
    // none. They run outward from the frame, beginning at out and ending at out + len beyond the
    // corner, clear of the chart itself.
    if (column > 0) {
        Line(pDC, p.left - gap, p.top + out, p.left - gap, p.top + out + len);
        Line(pDC, p.left - gap, p.bottom - out, p.left - gap, p.bottom - out - len);
    }
    if (!lastColumn) {
        Line(pDC, p.right + gap, p.top + out, p.right + gap, p.top + out + len);
        Line(pDC, p.right + gap, p.bottom - out, p.right + gap, p.bottom - out - len);
    }
    if (row > 0) {
        Line(pDC, p.left - out, p.top + gap, p.left - out - len, p.top + gap);
        Line(pDC, p.right + out, p.top + gap, p.right + out + len, p.top + gap);
    }
    if (!lastRow) {
        Line(pDC, p.left - out, p.bottom - gap, p.left - out - len, p.bottom - gap);
        Line(pDC, p.right + out, p.bottom - gap, p.right + out + len, p.bottom - gap);
    }
    const std::wstring c = std::to_wstring(column + 1), r = std::to_wstring(row + 1);
    const wchar_t* values[2] = {c.c_str(), r.c_str()};
    CString label;
    AfxFormatStrings(label, Str(IDS_CHART_PAGE_LABEL), values, 2);
    // The first page row carries the heading at its top, so its label goes below the frame; the
    // other rows have it above. A chart with a single page row gets no label.
    if (row > 0)
        OutputText(pDC, p.left + K(100), p.top + K(45) + K(100), label);
    else if (!lastRow)
        OutputText(pDC, p.left + K(100), p.bottom - K(20), label);
}

// The standard chart's heading on page n; the first entry line's y.
int CChartReport::DrawStandardHeading(CDC* pDC, int page, int firstRowOffset, int dateLine, int rule2)
{
    const HDC dc = pDC->m_hDC;
    const RECT& p = m_page;
    ::SelectObject(dc, m_fTitle.Get());
    const CString title = TitleText();
    OutputText(pDC, (p.left + p.right - TextWidth(pDC, title)) / 2, p.top, title);
    // Apart from the title, everything is placed from this y. Positive offsets lie above it, so
    // date, legend and rules stand over the line, and the first entry goes below it.
    const int firstRow = p.top - firstRowOffset;
    ::SelectObject(dc, m_fHeading.Get());
    const CString today = GetTodayText();
    OutputText(pDC, p.left, firstRow + dateLine, today);
    if (m_params.title) {
        const CString pageText = reportfonts::Inserts(IDS_CHART_PAGE, page);
        OutputText(pDC, p.right - TextWidth(pDC, pageText), firstRow + dateLine, pageText);
    }
    if (m_relInd || m_parInd)
        DrawRelationshipLegend(pDC, p.left + TextWidth(pDC, today) + K(140), firstRow + K(190), m_fHeading.Get(),
                               m_fHeading.Get(), GetChartLegendFlags(Collected()), p.right, 0, m_relInd, m_parInd);
    ::SelectObject(dc, m_thinPen.Get());
    Line(pDC, p.left, firstRow + K(45), p.right, firstRow + K(45));
    Line(pDC, p.left, firstRow + rule2, p.right, firstRow + rule2);
    return firstRow;
}

// The wall chart's heading on the first page of page column `column`; the
// first row's y.
int CChartReport::DrawWallHeading(CDC* pDC, int column, int genLineDrop, int rule1)
{
    const HDC dc = pDC->m_hDC;
    const RECT& p = m_page;
    const int U = m_lowRes ? 100 : 1000;
    const int titleH = FontPoints(0) * U / 72, genH = FontPoints(1) * U / 72;
    // The same sum as the heading height in CollectData. Title 18 and heading 12 points in
    // thousandths give (250 + 166) x 15 / 10 = 624.
    const int firstRow = p.top - (titleH + genH) * 15 / 10;
    ::SelectObject(dc, m_fTitle.Get());
    const int W = p.right - p.left;
    CString title = TitleText();
    if (m_pageColumns == 1) {
        // The name fitted to the width less the prefix's and suffix's.
        if (TextWidth(pDC, title) > W)
            title = FitTextToWidth(pDC, RECT{p.left, p.top, p.right, p.top}, title);
        OutputText(pDC, (p.left + p.right - TextWidth(pDC, title)) / 2, p.top, title);
    } else {
        CString first, second;
        SplitTextInTwoLines(title, first, second);
        // A title that cannot be split has only one part. It is treated as the second half, so
        // that it begins at the left edge of the middle column.
        if (second.IsEmpty()) {
            second = first;
            first.Empty();
        }
        // With 4 page columns m is 3: the first half ends at the right edge of column 2 and the
        // second starts at the left edge of column 3, so the title meets across the joint.
        const int m = m_pageColumns / 2 + 1;   // 1-based: the second half starts here
        const int c = column + 1;
        // The first half ends at the right edge of page column m - 1; a half
        // wider than its page goes on over the next page outward.
        const int w1 = TextWidth(pDC, first);
        // The position is worked out for each sheet as if the wall were one strip, and the text is
        // drawn where it overlaps the sheet. A first half 500 wider than a page starts 500 left of
        // the frame on column 2, and on column 1 at 500 before the right edge.
        const int start1 = p.right - w1 + (m - 1 - c) * W;
        if (!first.IsEmpty() && start1 < p.right && start1 + w1 > p.left)
            OutputText(pDC, start1, p.top, first);
        const int start2 = p.left + (m - c) * W;
        if (!second.IsEmpty() && start2 < p.right && start2 + TextWidth(pDC, second) > p.left)
            OutputText(pDC, start2, p.top, second);
    }
    // Generation ordinals over the page's columns. Their line is raised
    // where the heading font's cell would reach the two rules below it: the
    // ordinals stand above the rules, never struck through.
    const bool legend = (m_relInd || m_parInd) && GetChartLegendFlags(Collected());
    int genLine = firstRow + genH * 12 / 10 - (legend ? K(100) : 0) - genLineDrop;
    ::SelectObject(dc, m_fHeading.Get());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    // A text's y is its top, so the cell height is added to the higher rule and a small distance.
    // The larger y wins, which can only raise the line.
    genLine = std::max(genLine, firstRow + std::max(K(45), rule1) + K(15) + (int)std::abs(tm.tmHeight));
    if (legend) {
        DrawRelationshipLegend(pDC, p.left, genLine + genLineDrop + K(100) + K(20), m_fHeading.Get(),
                               m_fHeading.Get(), GetChartLegendFlags(Collected()), p.right, 0, m_relInd, m_parInd);
        ::SelectObject(dc, m_fHeading.Get());
    }
    const int gensPg = std::max(1, m_gensPg);
    const int X = W / gensPg;
    for (int i = 0; i < gensPg; ++i) {
        // Generations go on counting from column to column: with 3 to a sheet the second column
        // begins at 4. After the deepest generation the remaining columns stay without an ordinal.
        const int g = column * gensPg + i + 1;
        if (g > m_deepest)
            break;
        CString ordinal;
        FormatOrdinalNumber(ordinal, g);
        OutputText(pDC, p.left + i * X + (X - TextWidth(pDC, ordinal)) / 2, genLine, ordinal);
    }
    ::SelectObject(dc, m_thinPen.Get());
    Line(pDC, p.left, firstRow + K(45), p.right, firstRow + K(45));
    Line(pDC, p.left, firstRow + rule1, p.right, firstRow + rule1);
    return firstRow;
}

// ---- Entry texts ------------------------------------------------------------------------

CString CChartReport::CrossReference(int32_t person, bool wall) const
{
    // The page number serves the standard chart, where the collection's pages are the printed
    // pages. A wall repeat carries a fixed text instead.
    int32_t page = 0, second = 0;
    ReadChartPlacement(Collected(), person, page, second);
    if (wall)
        return L" " + Str(IDS_CHART_WALL_REPEAT);
    return L" " + reportfonts::Inserts(IDS_CHART_SEE_PAGE, page);
}

// The parenthesis of years (or dates) and places after a name; empty when
// nothing shows. room: what is left for places on the line.
CString CChartReport::YearsText(CDC* pDC, const CIndividual& ind, int32_t marriage, bool wall,
                                        bool withMarriage, int room)
{
    // A wall chart shows years only and no places, whatever the standard chart's options say. On
    // the standard chart a date type of 0 hides the dates, but a part can still appear for its
    // place.
    const int dateType = wall ? 1 : Setting(L"DateType", 1);
    const bool birthPlace = !wall && Setting(L"StdBirthPl"), deathPlace = !wall && Setting(L"StdDeathPl");
    const bool showBirth = wall ? Setting(L"WCNameB", 1) != 0 : (dateType != 0 || birthPlace);
    const bool showDeath = wall ? Setting(L"WCNameD", 1) != 0 : (dateType != 0 || deathPlace);
    const bool showMarriage = withMarriage && (wall ? Setting(L"WCNameM", m_desc ? 1 : 0) != 0 : true);
    auto dateOf = [&](const CDate& date) -> CString {
        if (!date.HasValue() || dateType == 0)
            return CString();
        CDate copy = date;
        return dateType == 1 ? copy.FormatYears() : copy.GetDisplayString();
    };
    auto firstLetter = [](UINT id) {
        CString s = Str(id).Left(1);
        UniCStringLower(s);
        return s;
    };
    // Places: up to 1200 kept back for the death place when both show and
    // more than 2000 remain; the death place only with more than 600 left.
    int birthRoom = room, deathRoom = room;
    // A room of 2500 leaves 1300 for the birth part, so at least 1200 stays for the death part.
    // With 2000 or less nothing is held back, and the birth place is served first.
    if (birthPlace && deathPlace && room > K(2000))
        birthRoom = room - K(1200);
    // A life event's part: the first event, or the second when only that
    // has a date, as its letter, its date and (withPlace) its place fitted
    // to placeRoom; empty when neither date nor place shows.
    auto eventPart = [&](const CKyvEvent& first, UINT firstId, const CKyvEvent& second, UINT secondId,
                         bool withPlace, int placeRoom) {
        // The second event steps in only if it has a date and the first has none: no birth date
        // but a christening in 1820 gives the christening's letter and 1820. An undated first
        // event with a place is kept when the second has no date either.
        const bool useSecond = !first.GetDate().HasValue() && second.GetDate().HasValue();
        const CKyvEvent& e = useSecond ? second : first;
        const CString date = dateOf(e.GetDate());
        CString part = firstLetter(useSecond ? secondId : firstId) + L"." + date;
        // The place's room is what the date, the dash and the brackets leave.
        const int partRoom = placeRoom - TextWidth(pDC, L" (" + part + L"-;)");
        const CString place = withPlace ? PlaceFitted(pDC, e, partRoom) : CString();
        if (date.IsEmpty() && place.IsEmpty())
            return CString();
        if (!place.IsEmpty())
            part += L"-" + place;
        return part;
    };
    std::vector<CString> parts;
    if (showBirth) {
        const CString part = eventPart(ind.GetBirth(), IDS_ABBREV_BIRTH, ind.GetChristening(),
                                       IDS_ABBREV_CHRISTENING, birthPlace, birthRoom);
        if (!part.IsEmpty()) {
            parts.push_back(part);
            room -= TextWidth(pDC, part);
        }
    }
    if (showMarriage && marriage > 0) {
        CMarriage m;
        if (K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact) == 1) {
            const CString date = dateOf(m.GetMarriageEvent().GetDate());
            CString status;
            if (m.m_cStatus == 'D')
                status = L" " + Str(IDS_MARLIST_DIVORCED);
            else if (m.m_cStatus == 'N')
                status = L" " + Str(IDS_MARLIST_NOT_MARRIED);
            // The status alone is enough for a marriage part, so a divorce without a known
            // marriage date still shows, as the letter, a full stop and the status word.
            if (!date.IsEmpty() || !status.IsEmpty()) {
                CString word = Str(IDS_ABBREV_MARRIAGE);
                UniCStringLower(word);
                parts.push_back(word + L"." + date + status);
            }
        }
    }
    if (showDeath) {
        // The smaller value wins, so the death place never counts on width the birth part has
        // used.
        deathRoom = std::min(deathRoom, room);
        const CString part = eventPart(ind.GetDeath(), IDS_ABBREV_DEATH, ind.GetBurial(), IDS_ABBREV_BURIAL,
                                       deathPlace && deathRoom > K(600), deathRoom);
        if (!part.IsEmpty())
            parts.push_back(part);
    }
    if (parts.empty())
        return CString();
    // The blank before the bracket belongs to the result, so the callers join it straight to the
    // name. Returning nothing for no parts avoids empty brackets.
    CString out = L" (";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? L"; " : L"") + parts[i];
    return out + L")";
}

// The whole entry: prefix, the name fitted to what the other parts leave
// of the width, the indicators, the years and the text after them.
CString CChartReport::EntryText(CDC* pDC, CIndividual& ind, int32_t marriage, bool wall, bool withMarriage,
                                        const CString& prefix, const CString& after, int width, int32_t parents)
{
    CString indicator;
    if (m_relInd || m_parInd)
        GetRelationshipIndicator(indicator, m_legendFlags, ind.GetRecordNumber(), m_relInd, m_parInd, parents);
    // These parts are never shortened. What they leave of the width is shared between the name and
    // the years, and the function passed below is asked for the years with the room found for
    // them.
    const int fixed = TextWidth(pDC, prefix) + TextWidth(pDC, indicator) + TextWidth(pDC, after);
    // The name stays whole; the places after it give room first.
    const fitrule::NameLine line =
        fitrule::FitNameLine(pDC, fitrule::WholeName(ind, NumberOption()), fixed, width, [&](int room) {
            return YearsText(pDC, ind, marriage, wall, withMarriage, room);
        });
    // The caller's record object takes the fitted name as its display name, which is why it is not
    // passed as const. The database is not touched here.
    ind.SetDisplayName(line.name);
    return prefix + line.name + indicator + line.details + after;
}

// The indent per generation of a standard chart: the setting, cut so that
// the sample entry fits at the deepest generation (with the cross
// reference at the deepest repeated one), never below the least indent.
int CChartReport::StandardIndent(CDC* pDC, int deepest, int deepestRepeat, const CString& extraSample)
{
    ::SelectObject(pDC->m_hDC, m_fOther.Get());
    const int dateType = Setting(L"DateType", 1);
    CString sample = extraSample + Str(IDS_RPT_SAMPLE_NAME) + L" (Mr.)";
    const int appendVal = Settings().Options.m_nAppendVal;
    if (appendVal && !Setting(L"SuppressRIN"))
        sample += appendVal == 1 ? L"-520" : L"-AE512I";
    if (dateType != 0) {
        const wchar_t* day = dateType == 2 ? L"May 25 " : L"";
        sample += CString(L" (b.") + day + L"1999;" + (m_desc ? CString(L"m.") + day + L"1999;" : CString()) + L"d." +
                  day + L"1999)";
    }
    const int least = K(m_desc ? 24 : 15);
    const int room = m_page.right - m_page.left;
    // The setting is in thousandths and is divided by ten for hundredths: 250 becomes 25. The
    // least indent applies to the setting as well as to the two bounds below.
    int indent = std::max(least, Setting(L"Indent", 250) * (m_lowRes ? 1 : 1) / (m_lowRes ? 10 : 1));
    // With a room of 7500, a sample 3000 wide and a depth of 20, the indent may be 4500 / 20 =
    // 225, so a setting of 250 is cut to 225.
    const int K1 = std::max(least, (room - TextWidth(pDC, sample)) / std::max(1, deepest));
    indent = std::min(indent, K1);
    // Repeated entries are longer by their cross reference but may stand less deep, so they get a
    // bound of their own and the smaller one counts. A depth of 0 means there is none to allow
    // for.
    if (deepestRepeat > 0) {
        const int K2 = std::max(least, (room - TextWidth(pDC, sample + L" " + Str(IDS_CHART_REPEAT_SAMPLE))) /
                                           std::max(1, deepestRepeat));
        indent = std::min(indent, K2);
    }
    return indent;
}

// ---- Boxes and pictures -----------------------------------------------------------------

RECT CChartReport::PlacePicture(CDC* pDC, CPrintInfo* pInfo, int32_t person, RECT& text)
{
    RECT none{0, 0, 0, 0};
    if (!m_settings.photoOpt)
        return none;
    SIZE size{};
    const bool has = GetPrimaryPictureSize(person, kKindIndividual, &size) == 1;
    // With PhotoRsrv, on by default, a person without a picture keeps the space and gets an empty
    // frame, so that texts line up from box to box. Otherwise the text rectangle stays as it was.
    if (!has && !Setting(L"PhotoRsrv", 1))
        return none;
    int place = m_settings.photoPlace;
    if (place == 1)
        place = 0;   // sized as beside the text: drawn at the left
    const int photoX = std::max(1, m_lowRes ? m_settings.photoX / 10 : m_settings.photoX);
    const int photoY = std::max(1, m_lowRes ? m_settings.photoY / 10 : m_settings.photoY);
    const int textW = text.right - text.left, textH = text.top - text.bottom;
    const int gap = K(50);
    int pw = photoX, ph = photoY;
    RECT r{};
    if (place < 3) {
        // Beside the text, the picture gives way to the sample name width that OpenChartPage has
        // measured. A text width of 2000, a gap of 50, a sample of 1800 and a picture of 1000 give
        // 1000 x 1950 / 2800 = 696. Only the width is scaled; the height is merely limited to the
        // box.
        if (textW - gap < m_sampleWidth + pw)
            pw = std::max(1, (int)((long long)pw * std::max(0, textW - gap) / std::max(1, m_sampleWidth + pw)));
        ph = std::min(ph, textH);
        const int mid = (text.top + text.bottom) / 2;
        // Each branch also moves the matching edge of text inward. The caller reads the rectangle
        // back, so the name and event lines start clear of the picture.
        if (place == 0) {
            r = RECT{text.left, mid + ph / 2, text.left + pw, mid - ph / 2};
            text.left += pw + gap;
        } else {
            r = RECT{text.right - pw, mid + ph / 2, text.right, mid - ph / 2};
            text.right -= pw + gap;
        }
    } else {
        // Above or below the text, a picture too wide for the box is reduced in both directions:
        // 1000 by 1500 in a width of 800 becomes 800 by 1200.
        if (textW < photoX) {
            pw = std::max(1, textW);
            ph = (int)((long long)photoY * pw / photoX);
        }
        const int cx = (text.left + text.right) / 2;
        if (place == 3) {
            r = RECT{cx - pw / 2, text.top, cx + pw / 2, text.top - ph};
            text.top -= ph + gap;
        } else {
            r = RECT{cx - pw / 2, text.bottom + ph, cx + pw / 2, text.bottom};
            text.bottom += ph + gap;
        }
    }
    // Through the picture slot: an RTF file gets the picture too.
    const int result = OutputPictureAt(person, pDC, r, pInfo && pInfo->m_bPreview ? 1 : 0, place == 2 ? 2 : 0, nullptr,
                                       kKindIndividual);
    // The hollow brush leaves the inside of the frame alone, so the box's shading still shows
    // through.
    if (result == kNoPrimaryPicture) {
        ::SelectObject(pDC->m_hDC, m_thinPen.Get());
        ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
        RectangleXY(pDC, r.left, r.top, r.right, r.bottom);
    }
    return r;
}

void CChartReport::DrawWallBox(CDC* pDC, CPrintInfo* pInfo, int32_t person, int32_t marriage, int left,
                                       int right, int top, const CString& crossRef, int32_t parents,
                                       const CString& prefix)
{
    const HDC dc = pDC->m_hDC;
    const int bottom = top - m_box.height;
    // These insets hold only for a chart without boxes; with boxes the shape routine replaces the
    // rectangle. The order matters: shape and shading first, then the picture, which narrows the
    // rectangle, then the text into what is left.
    RECT text{left + K(40), top, right - K(20), bottom};
    if (m_settings.box) {
        ::SelectObject(dc, m_thinPen.Get());
        DrawChartBoxShape(this, pDC, left, top, right, bottom, m_settings.boxLine, m_settings.boxCorner,
                          m_settings.boxShadow, Setting(L"BoxShade"), m_box.radius, m_boxPen.Get(), &text, 1,
                          m_wallShade.Get(), m_wallShadow.Get(), m_lowRes, 0);
    }
    CIndividual ind;
    // The box has already been drawn, so a record that cannot be read leaves an empty one and the
    // lines leading to it still end somewhere.
    if (K5_GetRecord(person, kKindIndividual, &ind, 0, kNavExact) != 1)
        return;
    PlacePicture(pDC, pInfo, person, text);
    const int U = m_lowRes ? 100 : 1000;
    const int nameStep = std::max(1, FontPoints(2) * U / 72 * 13 / 10);
    const int otherStep = FontPoints(3) * U / 72 * 13 / 10;
    ::SelectObject(dc, m_fName.Get());
    // The name line is wrapped into the box: the name keeps its full form.
    CString indicator;
    if (m_relInd || m_parInd)
        GetRelationshipIndicator(indicator, m_legendFlags, person, m_relInd, m_parInd, parents);
    const CString nameLine = prefix + ind.FormatDisplayName(NumberOption(), 100, 0, nullptr) + indicator +
                             YearsText(pDC, ind, marriage, true, marriage > 0 || m_desc, 0) + crossRef;
    // The name line wraps into the box in the chart's one name font: the
    // box keeps the lines the chart's widest name line needs
    // (NameLinesNeeded); a repeat, which shows nothing below its name, may
    // use the whole box. A line that needs more still (beside a picture)
    // ends with an ellipsis on the box's last name line.
    const int room = std::max(1, (int)(text.right - text.left));
    // In a rectangle 900 high with a name step of 200, a repeat may use 4 lines even if the chart
    // keeps 2 for names. Ordinary entries stay within the common number, since the event lines
    // below count on it.
    const int most = crossRef.IsEmpty() ? m_nameLines : std::max(m_nameLines, (int)(text.top - text.bottom) / nameStep);
    std::vector<CString> lines = WrapChartLine(pDC, nameLine, room);
    if ((int)lines.size() > most) {
        CString rest = lines[most - 1];
        for (size_t i = most; i < lines.size(); ++i)
            rest += L" " + lines[i];
        lines.resize(most);
        lines.back() = FitTextToWidth(pDC, RECT{text.left, text.top, text.right, text.top}, rest);
    }
    int y = text.top;
    for (const CString& line : lines) {
        OutputText(pDC, text.left, y, line);
        y -= nameStep;
    }
    if (!crossRef.IsEmpty())
        return;   // keeps (2): a repeat carries its name and the reference only
    ::SelectObject(dc, m_fOther.Get());
    CMarriage m;
    // A marriage that is missing or cannot be read gives null. The marriage event is then skipped,
    // and the ordinance letters are limited to the person's own.
    const CMarriage* pm = marriage > 0 && K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact) == 1 ? &m : nullptr;
    // The letters are owed at most once. The first suitable date line takes them, else the line
    // drawn under wcCVN, else they get a line to themselves. Each place clears this variable,
    // which the context reaches through a pointer, so the context must not outlive this call.
    bool orvPending = m_showOrv && m_settings.wcORV;
    const ChartBoxLineContext c{this, pDC, m_desc, text, otherStep, m_lowRes, &orvPending,
                                [this](const wchar_t* key) { return Setting(key); }};
    const ChartBoxSettings& s = m_settings;
    // The order of the table is the order of the lines in the box. An entry is on when its setting
    // is not 0; the marriage also needs a record.
    const struct {
        int on;
        const wchar_t* letters;
    } events[7] = {{s.wcBirth, L"B"}, {s.wcChr, L"C"}, {s.wcBorC, L"BC"}, {s.wcMar && pm, L"M"},
                   {s.wcDeath, L"D"}, {s.wcBurial, L"U"}, {s.wcDorBu, L"DU"}};
    for (const auto& e : events)
        if (e.on)
            DrawChartBoxEventLines(c, y, e.letters, ind, pm);
    for (int t = 0; t < m_eventTypeCount; ++t) {
        CUserEvent* found = nullptr;
        // The first matching event whose flag letter is not 'Y' is shown. If there is none the
        // null pointer is passed on, and the box still carries the label of the chosen type.
        for (CUserEvent* e = ind.FirstUserEvent(1); e; e = ind.NextUserEvent())
            if (e->GetEventTypeId() == m_eventTypeNumbers[t] && e->GetFlagLetter() != 'Y') {
                found = e;
                break;
            }
        DrawChartBoxUserEventLines(c, y, m_eventTypes[t], found, ind, pm);
    }
    // This draws at y without moving it, and the callers step down themselves. That lets the
    // ordinance letters still be put on the same line as the value under wcCVN.
    auto labelled = [&](UINT label, const CString& value) {
        OutputText(pDC, text.left, y, c.report->FitTextToWidth(pDC, RECT{text.left, y, text.right, y},
                                                               Str(label) + L": " + value));
    };
    if (s.wcID) {
        labelled(IDS_CHART_ID_LABEL, ind.GetIdNumber());
        y -= otherStep;
    }
    if (s.wcCVN) {
        labelled(IDS_NAME_CVN, ind.GetCvn());
        if (orvPending) {
            DrawChartBoxOrdinanceLetters(c, y, 1, ind, pm);
            orvPending = false;
        }
        y -= otherStep;
    }
    if (s.wcDthCs) {
        labelled(IDS_NAME_CAUSE_OF_DEATH, ind.GetCauseOfDeath());
        y -= otherStep;
    }
    if (orvPending) {
        DrawChartBoxOrdinanceLetters(c, y, 0, ind, pm);
        y -= otherStep;
    }
    for (const wchar_t* key : {L"WCNote1", L"WCNote2"}) {
        // Notes come last, because the number of lines they use varies with their text. A person
        // without the section uses no line for it, and the second note moves up.
        const std::wstring tag = TextSetting(key);
        if (!tag.empty())
            DrawChartBoxNoteLines(c, y, tag.c_str(), ind);
    }
}

// ---- The ancestry chart's pages ---------------------------------------------------------

void CChartReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || !pDC->m_hDC)
        return;
    if (IsRtfMode())
        SetRtfPageFromPrinter(pDC);
    if (m_lowRes) {
        UseHundredths(pDC->m_hDC);
        // The second handle is changed only when it really is another one: on a single handle the
        // preview's window would be divided by ten twice.
        if (pDC->m_hAttribDC && pDC->m_hAttribDC != pDC->m_hDC)
            UseHundredths(pDC->m_hAttribDC);
    }
    ::SetTextAlign(pDC->m_hDC, TA_TOP | TA_LEFT);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    // The chart code selects many fonts and pens of its own. The caller's are kept here and put
    // back after the page, so no object of the report stays selected in the context.
    const HGDIOBJ font = ::SelectObject(pDC->m_hDC, m_fOther.Get());
    const HGDIOBJ pen = ::SelectObject(pDC->m_hDC, m_thinPen.Get());
    RenderChart(pDC, pInfo, (int)pInfo->m_nCurPage);
    ::SelectObject(pDC->m_hDC, pen);
    ::SelectObject(pDC->m_hDC, font);
    EndPage(pDC, pInfo);
}

CChartReport::PageFrame CChartReport::FrameOfPage(int page) const
{
    PageFrame f;
    const int R = std::max(1, m_pageRows);
    // Pages run down a column before going on to the next. With 2 page rows, page 3 is column 1,
    // row 0.
    f.column = m_wall ? (page - 1) / R : 0;
    f.row = m_wall ? (page - 1) % R : page - 1;
    // Sheets side by side share one collected entry, the one of their page row: they repeat the
    // same walk and differ in the generations they draw. A packed chart has no use for an entry
    // and reads its layout.
    f.entry = m_packed ? nullptr : FindChartPageEntry(Collected(), m_wall ? f.row + 1 : page);
    if (f.entry && f.entry->path.empty())
        f.entry = nullptr;
    f.data = m_packed ? !m_wallEntries.empty() : f.entry != nullptr;
    f.gensPg = std::max(1, m_gensPg);
    f.g0 = m_wall ? f.column * f.gensPg + 1 : 1;
    f.g1 = m_wall ? std::min((f.column + 1) * f.gensPg, m_deepest) : m_deepest;
    f.boxed = m_wall && m_box.height > 1;
    f.first = m_wall ? f.row == 0 : page == 1;
    // A wall chart has its heading at the top of every page column. The standard chart has it on
    // page 1, and on all pages with the title option.
    f.heading = m_wall ? f.first : (f.first || m_params.title);
    return f;
}

CChartReport::FrameStyle CAncestryChartReport::ChartFrameStyle() const
{
    FrameStyle s;
    s.wallRule1 = K(65);
    s.standardFirstRow = m_lowRes ? 1 : 105;
    s.standardDateLine = K(170);
    s.standardRule2 = K(25);
    // Ancestry boxes stand on rows half a pitch apart, so a parent's box can sit halfway between
    // others. OpenChartPage halves the step for this, and CollectData counts rows to match.
    s.halfSlots = true;
    s.pictureYears = L" (b.1999; d.1999)";
    return s;
}

bool CChartReport::OpenChartPage(CDC* pDC, int page, ChartPage& out)
{
    const RECT& P = m_page;
    const FrameStyle style = ChartFrameStyle();
    out.f = FrameOfPage(page);
    const PageFrame& f = out.f;
    if (!f.data) {
        NoDataPage(pDC);
        return false;
    }
    out.left = P.left;
    out.X = m_wall ? (P.right - P.left) / f.gensPg
                   : StandardIndent(pDC, m_deepest, style.indentRepeats ? m_repeatDepth : 0,
                                    CString(style.indentSample));
    out.y0 = P.top;
    // Starts each page with no flags; GetRelationshipIndicator is handed this variable as the
    // entries are drawn.
    m_legendFlags = 0;
    const int U = m_lowRes ? 100 : 1000;
    if (m_wall) {
        DrawWallFrame(pDC, f.column, f.row, std::max(1, m_pageRows));
        if (f.heading)
            out.y0 = DrawWallHeading(pDC, f.column, style.wallGenLineDrop, style.wallRule1);
    } else if (f.heading) {
        out.y0 = DrawStandardHeading(pDC, page, (FontPoints(0) * U / 72 + style.standardFirstRow) * 15 / 10,
                                     style.standardDateLine, style.standardRule2);
    }
    out.rows = f.first ? m_rowsFirst : m_rowsLater;
    // A pitch of 1000 gives a step of 500 on a boxed ancestry chart. If that chart needs 10 of its
    // sheet's 20 rows, the step grows below to 500 x 20 / 10 = 1000 and the sheet is filled.
    out.step = f.boxed && style.halfSlots ? m_pitch / 2 : m_pitch;
    // A boxed chart shorter than its one sheet uses the sheet: its rows
    // stand farther apart, the last box still ending above the sheet's
    // bottom (a box fits in its rows).
    if (m_packed && m_spreadRows > 0 && m_spreadRows < out.rows)
        out.step = (int)((long long)out.step * out.rows / m_spreadRows);
    out.textH = FontPoints(3) * U / 72;
    // The picture sample: the widest name line a box is sized for.
    if (m_wall && m_settings.photoOpt) {
        ::SelectObject(pDC->m_hDC, m_fName.Get());
        // PlacePicture compares this width with the box, so it has to be measured in the name font
        // before the first box is drawn.
        m_sampleWidth = TextWidth(pDC, CString(style.indentSample) + Str(IDS_RPT_SAMPLE_NAME) + style.pictureYears);
    }
    return true;
}

void CChartReport::RenderChart(CDC* pDC, CPrintInfo* pInfo, int page)
{
    // The printed page's sheet: the same, unless empty sheets are left out.
    const int sheet = page >= 1 && page <= (int)m_sheetOfPage.size() ? m_sheetOfPage[(size_t)page - 1] + 1 : page;
    ChartPage pg;
    if (!OpenChartPage(pDC, sheet, pg))
        return;
    // Both ways use the geometry opened above. Packed pages are drawn from the stored boxes and
    // lines, while the rest walk through the tree again from the point where the page begins.
    if (m_packed)
        DrawWallPage(pDC, pInfo, pg);
    else
        DrawChartRows(pDC, pInfo, sheet, pg);
}

void CAncestryChartReport::DrawChartRows(CDC* pDC, CPrintInfo* pInfo, int page, const ChartPage& pg)
{
    // The chart lists a person between the father's line above and the mother's line below, using
    // a stack instead of recursion. State 3 looks up the parents and goes to the father, 2 draws
    // the person, 1 goes to the mother, 0 is finished and removed. The stack always holds the path
    // from the root to the current person.
    const HDC dc = pDC->m_hDC;
    const RECT& P = m_page;
    const int railOff = K(100);

    // Rebuild the walk from the page's path.
    std::vector<Entry> stack;
    for (size_t i = 0; i < pg.f.entry->path.size(); ++i) {
        Entry e;
        e.person = pg.f.entry->path[i];
        // A path entry without a stored state starts at 2: its father's side counts as done and
        // the person is the next to be drawn.
        e.state = i < pg.f.entry->states.size() ? pg.f.entry->states[i] : 2;
        e.generation = (int)i + 1;
        e.child = i == 0 ? e.person : pg.f.entry->path[i - 1];
        // The marriage shown with a person is the one through which the child descends, so it is
        // taken from the entry before. That entry must be complete already, hence the order from
        // the root outward.
        e.marriage = i == 0 ? 0 : stack[i - 1].parents;
        e.sex = (char)K5_GetSex(e.person);
        int32_t placedPage = 0, through = 0;
        ReadChartPlacement(Collected(), e.person, placedPage, through);
        // An ancestor placed through another child is a repeat here: the parents are left out,
        // since that line is shown at the other place. The root is never cut.
        const bool cut = through != 0 && through != e.child && !(i == 0);
        if (e.generation < m_params.generations && !cut) {
            e.parents = GetParentFamily(e.person).marriage;
            int32_t h = 0, w = 0;
            if (e.parents > 0 && GetSpouses(e.parents, h, w))
                e.mother = w;
        }
        stack.push_back(e);
    }
    // Puts a parent reached through the child on the walk, when the record exists.
    auto pushParent = [&stack](const Entry& child, int32_t parent) {
        if (parent <= 0 || K5_GetRIN(parent, kRinIndividual, kNavExact) != parent)
            return false;
        Entry e;
        e.person = parent;
        e.child = child.person;
        e.marriage = child.parents;
        e.generation = child.generation + 1;
        e.sex = (char)K5_GetSex(parent);
        // Adding an entry may move the stack's storage, so child and the caller's reference to the
        // top are not to be used after this. The fields are copied first, and the callers return
        // to the loop at once on success.
        stack.push_back(e);
        return true;
    };
    int drawn = 0;
    while (!stack.empty() && drawn < pg.rows) {
        Entry& top = stack.back();
        // State and mother are stored before the father is put on the stack, both because the
        // reference may become invalid and because the walk comes back to this entry later in
        // state 2. If there is no father, the person is simply drawn next.
        if (top.state == 3) {
            top.state = 2;
            int32_t placedPage = 0, through = 0;
            ReadChartPlacement(Collected(), top.person, placedPage, through);
            const bool cut = through != 0 && through != top.child && top.generation > 1;
            top.parents = 0;
            top.mother = 0;
            if (top.generation < m_params.generations && !cut)
                top.parents = GetParentFamily(top.person).marriage;
            int32_t husband = 0, wife = 0;
            if (top.parents > 0 && GetSpouses(top.parents, husband, wife)) {
                top.mother = wife;
                pushParent(top, husband);
            }
            continue;
        }
        if (top.state == 2) {
            const Entry e = top;
            top.state = 1;
            const int rowTop = pg.y0 - drawn * pg.step;
            // On a wall sheet the last row reaches down to the frame, and the first row of a sheet
            // without heading starts at its top. The rails therefore run to the joint and go on
            // there on the next sheet.
            const int rowBottom = drawn == pg.rows - 1 ? (m_wall ? P.bottom : rowTop - pg.step) : rowTop - pg.step;
            const int rowTopLine = drawn == 0 && !pg.f.heading ? P.top : rowTop;
            const int height = pg.f.boxed ? m_box.height : pg.step;
            const int mid = rowTop - (pg.f.boxed ? height / 2 : pg.step / 2);
            ::SelectObject(dc, m_thinPen.Get());
            // Rails that cross this row: a person and the next on the path of
            // other sex stand on both sides of it.
            for (size_t i = 1; i + 1 < stack.size(); ++i) {
                const Entry& p = stack[i];
                // A father stands above his child, and his mother's line lies below him. A row
                // within her line is thus between him and his child, and his rail has to cross it.
                // In his own father's line the row lies above him and there is nothing to cross.
                if ((p.sex == 'M') == (stack[i + 1].sex == 'M'))
                    continue;
                if (m_wall) {
                    const int x = pg.ColumnLeft(p.generation) + railOff;
                    if (pg.OnPage(p.generation))
                        Line(pDC, x, rowTopLine, x, rowBottom - K(10));
                } else {
                    // The rail stands a third of an indent into the child's column. The person's
                    // own connector below uses the same expression; the two must stay equal for
                    // the pieces to join.
                    const int x = P.left + (p.generation - 2) * pg.X + pg.X / 3;
                    Line(pDC, x, rowTopLine, x, rowBottom);
                }
            }
            int32_t placedPage = 0, through = 0;
            ReadChartPlacement(Collected(), e.person, placedPage, through);
            // A person is a repeat when the collection placed them through a different child. The
            // first generation has no child and is excluded.
            const bool repeat = e.generation > 1 && through != e.child;
            const CString crossRef = repeat ? CrossReference(e.person, m_wall) : CString();
            const bool male = e.sex == 'M';
            if (!m_wall) {
                const int x = P.left + (e.generation - 1) * pg.X;
                if (e.generation > 1) {
                    const int rail = P.left + (e.generation - 2) * pg.X + pg.X / 3;
                    Line(pDC, x - pg.X / 4, mid, rail, mid);
                    // The rail leads toward the child: down from a man, who stands above it, and
                    // up from a woman, who stands below.
                    Line(pDC, rail, mid, rail, male ? rowBottom : rowTopLine);
                }
                CIndividual ind;
                if (K5_GetRecord(e.person, kKindIndividual, &ind, 0, kNavExact) == 1) {
                    ::SelectObject(dc, m_fOther.Get());
                    const CString prefix = Setting(L"PrintGens") ? CString(std::to_wstring(e.generation).c_str()) + L". "
                                                                 : CString();
                    // The entry before the last is the child. Its parental marriage tells the
                    // indicator which parents are meant, and it exists only from generation 2 on.
                    const CString text = EntryText(pDC, ind, e.marriage, false, true, prefix, crossRef,
                                                   P.right - x, e.generation > 1 ? stack[stack.size() - 2].parents : 0);
                    const int ty = rowTop - (pg.step - pg.textH) / 2;
                    Bar(pDC, x - pg.X / 4, std::min<int>(P.right, x + TextWidth(pDC, text) + pg.X / 2), ty + K(30),
                        ty - pg.textH - K(30));
                    OutputText(pDC, x, ty, text);
                }
            } else if (pg.OnPage(e.generation)) {
                const int left = pg.ColumnLeft(e.generation) + K(200), right = pg.ColumnLeft(e.generation) + pg.X;
                if (e.generation > 1) {
                    const int rail = pg.ColumnLeft(e.generation) + railOff;
                    Line(pDC, left, mid, rail, mid);
                    Line(pDC, rail, mid, rail, male ? rowBottom - K(10) : rowTopLine + K(10));
                }
                if (pg.f.boxed) {
                    DrawWallBox(pDC, pInfo, e.person, e.marriage, left, right, rowTop, crossRef,
                                e.generation > 1 ? stack[stack.size() - 2].parents : 0, CString());
                } else {
                    CIndividual ind;
                    if (K5_GetRecord(e.person, kKindIndividual, &ind, 0, kNavExact) == 1) {
                        ::SelectObject(dc, m_fOther.Get());
                        const CString text = EntryText(pDC, ind, e.marriage, true, true, CString(), crossRef,
                                                       pg.X - K(250) - K(40), 0);
                        const int ty = rowTop - (pg.step - pg.textH) / 2;
                        const int end = left + K(40) + TextWidth(pDC, text);
                        Bar(pDC, left, end + K(80), ty + K(20), ty - pg.textH - K(20));
                        OutputText(pDC, left + K(40), ty, text);
                        // The line from the text's end goes to the next column, so it is drawn
                        // only if that column is on this sheet and the person has parents to show.
                        if (e.parents > 0 && pg.OnPage(e.generation + 1))
                            Line(pDC, end + K(80), mid, right, mid);
                    }
                }
            }
            // The stub toward the parents' column, on the page that holds it.
            if (m_wall && e.parents > 0 && !repeat && e.generation < m_params.generations &&
                pg.OnPage(e.generation + 1)) {
                // The stub is drawn in the parents' column, not the person's. With 3 generations
                // to a sheet, a person of generation 3 gets the stub on the next sheet, where
                // generation 4 begins. It turns up for a husband and down for a wife.
                int32_t husband = 0, wife = 0;
                GetSpouses(e.parents, husband, wife);
                const int rail = pg.ColumnLeft(e.generation + 1) + railOff;
                const int from = pg.ColumnLeft(e.generation + 1);
                Line(pDC, from, mid, rail, mid);
                if (husband > 0)
                    Line(pDC, rail, mid, rail, rowTopLine + K(10));
                if (wife > 0)
                    Line(pDC, rail, mid, rail, pg.f.boxed ? rowTop - height : rowBottom);
            }
            // A row is counted even when the person's column lies on another sheet. Sheets side by
            // side then count alike, and their rows and lines meet at the joint.
            ++drawn;
            continue;
        }
        if (top.state == 1) {
            top.state = 0;
            // Success leaves the mother on top and goes on with her line. If she is missing, this
            // entry is finished and falls to the clean-up below.
            if (pushParent(top, top.mother))
                continue;
        }
        // Several finished entries may lie on top of each other, and all of them go at once. The
        // next one is a child in state 2, still to be drawn after the father's line, or in state
        // 1, waiting for the mother's; an empty stack ends the chart.
        while (!stack.empty() && stack.back().state == 0)
            stack.pop_back();
    }
}
