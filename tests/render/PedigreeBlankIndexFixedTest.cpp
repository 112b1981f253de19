// tests/render/PedigreeBlankIndexFixedTest.cpp
// The pedigree chart's other pages in the started program: the name index
// after the charts and alone, with each kind of identifier and without
// one, every row once on pages cut by one count with and without the
// indicator legend; the blank form on Letter, A4 and A5 (moved left and
// closed up on the small page); the fixed-form page with fifteen ancestors
// at their origins. Each kind is also printed through the Reports sheet's
// own buttons (artefacts report-pedigree-index.png, -blank.png, -fixed.png;
// render_check.py finds the fixed form's names at their places in the PDF).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "lang/ids/charts.h"
#include "lang/ids/prefs.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>
#include <cstdio>
#include <set>

using collecttest::CollectFamily;
using collecttest::Day;
using collecttest::EntryFamily;
using namespace rendertest;

namespace {

using CRecordingPedigree = CRecording<CPedigreeChartReport>;

std::wstring Text(UINT id) { return LoadStringText(id); }

const DrawnText* Find(const Page& page, const std::wstring& text)
{
    for (const DrawnText& t : page)
        if (t.text == text)
            return &t;
    return nullptr;
}

// The index pages of a run: the names in the name column, in page order.
struct IndexRun {
    int pages = 0, indexPages = 0;
    int nameX = 0;
    std::vector<std::wstring> names;
    std::vector<std::wstring> rins;   // the identifier column (AppendVal 1)
    std::vector<std::wstring> identifierHeadings;
    int rowSpan = 0;                  // the chart's top to bottom edge
};

IndexRun RunIndex(int32_t root)
{
    IndexRun run;
    TextLog log;
    CRecordingPedigree report(&log, PedigreeParamsFromSettings(ReportSettingsSnapshot::Read(), root, 0));
    run.pages = DrawPages(report, log);
    const PedigreeLayout& L = report.Layout();
    const std::wstring nameHeading = Text(IDS_COLORS_NAME_SAMPLE);
    for (const Page& p : log.pages) {
        const DrawnText* heading = Find(p, nameHeading);
        if (!Find(p, Text(IDS_PIX_SUBTITLE)) || !heading)
            continue;
        ++run.indexPages;
        run.nameX = heading->x;
        for (const DrawnText& t : p) {
            if (t.x == heading->x && t.y <= L.topY - 1000)
                run.names.push_back(t.text);
            if (t.x < heading->x && t.y <= L.topY - 1000 && !t.text.empty() &&
                t.text.find_first_not_of(L"0123456789") == std::wstring::npos)
                run.rins.push_back(t.text);
            if (t.x == L.leftX + 220 && t.y == heading->y)
                run.identifierHeadings.push_back(t.text);
        }
    }
    run.rowSpan = L.topY - L.bottomY;
    return run;
}

CView* ActiveView(CFrameWnd*& frameOut)
{
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    frameOut = frame;
    return frame && frame->MDIGetActive() ? frame->MDIGetActive()->GetActiveView() : nullptr;
}

// Printed through the sheet's pedigree tab; the saved page count.
int PrintFromSheet(CView* view, CFrameWnd* frame)
{
    EXPECT_TRUE(RunFromSheet(view, frame, 1, SheetButton::kPrint, nullptr));
    return GetSavedPageCount();
}

} // namespace

TEST(PedigreeBlankIndexFixed, IndexPagesIdentifiersAndOneRowCount)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    WriteReportInt(L"PedRpt", L"ChartType", 1);   // with continuation charts
    WriteReportInt(L"PedRpt", L"GensPerPage", 4);
    WriteReportInt(L"PedRpt", L"TotGens", 99);
    WriteReportInt(L"PedRpt", L"IndexType", 1);
    COptions& options = GetOptions();
    const int appendWas = options.m_nAppendVal;

    // Identifier column by AppendVal; none with 0 or with SuppressRIN.
    struct Case {
        int appendVal, suppress;
        UINT heading;   // 0: no identifier column
    };
    const Case cases[] = {{1, 0, IDS_RECNUM_RIN}, {2, 0, IDS_CHART_ID_LABEL}, {3, 0, IDS_PIX_HEAD_CVN},
                          {0, 0, 0},              {1, 1, 0}};
    IndexRun plain;
    for (const Case& c : cases) {
        options.m_nAppendVal = c.appendVal;
        WriteReportInt(L"PedRpt", L"SuppressRIN", c.suppress);
        const IndexRun run = RunIndex(root);
        ASSERT_GE(run.indexPages, 1) << c.appendVal;
        EXPECT_GT(run.pages, run.indexPages) << "the charts come first";
        if (c.heading) {
            ASSERT_FALSE(run.identifierHeadings.empty());
            EXPECT_EQ(run.identifierHeadings[0], Text(c.heading));
        } else {
            EXPECT_TRUE(run.identifierHeadings.empty());
        }
        const std::set<std::wstring> unique(run.names.begin(), run.names.end());
        EXPECT_EQ(unique.size(), run.names.size()) << "each person once";
        if (c.appendVal == 1 && !c.suppress)
            plain = run;
    }
    options.m_nAppendVal = 1;
    WriteReportInt(L"PedRpt", L"SuppressRIN", 0);

    // A large name font cuts the index into several pages. With the
    // indicators on, the foot keeps 166 more for their legend: a name size
    // for which that changes the rows a page holds shows that the pages are
    // cut by the count they are drawn with (every row once, none lost).
    WriteReportInt(L"PedRpt", L"RelInd", 1);
    WriteReportInt(L"PedRpt", L"ParInd", 1);
    const CString nameFontWas = options.m_fonts[kFontPedName];
    const int span = RunIndex(root).rowSpan;   // with the legend's room
    int points = 80;   // rows few enough for the sample family to fill two pages
    while (points < 140 && PedigreeIndexRowsPerPage(span, points) == PedigreeIndexRowsPerPage(span + 166, points))
        ++points;
    options.m_fonts[kFontPedName] = (L"Arial;Bold;" + std::to_wstring(points)).c_str();
    const IndexRun legend = RunIndex(root);
    WriteReportInt(L"PedRpt", L"RelInd", 0);
    WriteReportInt(L"PedRpt", L"ParInd", 0);
    options.m_fonts[kFontPedName] = nameFontWas;
    ASSERT_LT(points, 140);
    EXPECT_GE(legend.indexPages, 2) << points << " points";
    for (const std::wstring& rin : plain.rins)
        EXPECT_EQ(std::count(legend.rins.begin(), legend.rins.end(), rin), 1) << "row of RIN " << U8(rin) << " once";
    EXPECT_EQ(std::set<std::wstring>(plain.rins.begin(), plain.rins.end()).size(), plain.names.size());

    // The index alone, printed through the sheet.
    WriteReportInt(L"PedRpt", L"IndexType", 2);
    const IndexRun alone = RunIndex(root);
    EXPECT_EQ(alone.pages, alone.indexPages) << "index pages only";
    EXPECT_EQ(alone.names, plain.names);
    CFrameWnd* frame = nullptr;
    CView* view = ActiveView(frame);
    ASSERT_NE(view, nullptr);
    view->SendMessage(kMsgShowFamily, 0, (LPARAM)root);
    uitest::Pump(50);
    const int pages = PrintFromSheet(view, frame);
    EXPECT_EQ(pages, alone.pages);
    WriteReportInt(L"PedRpt", L"IndexType", 0);
    options.m_nAppendVal = appendWas;

    ExpectedTexts expect;
    expect.key = L"pedigree-index";
    expect.job = Text(IDS_PEDIGREE_CHART);
    expect.artefact = L"report-pedigree-index";
    expect.older = -1;   // other pedigree charts print in the same run
    expect.pages = pages;
    expect.pdfTexts = {Text(IDS_PIX_SUBTITLE), plain.names.front(), plain.names.back()};
    WriteExpectedTexts(expect);
}

TEST(PedigreeBlankIndexFixed, BlankFormOnLetterA4AndA5)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    WriteReportInt(L"PedRpt", L"ChartType", 2);
    struct Paper {
        short code;
        const char* name;
    };
    for (const Paper& paper : {Paper{DMPAPER_LETTER, "Letter"}, Paper{DMPAPER_A4, "A4"}, Paper{DMPAPER_A5, "A5"}}) {
        const HDC dc = PrinterWithPaper(paper.code, DMORIENT_PORTRAIT);
        ASSERT_NE(dc, nullptr);
        const int across = ::GetDeviceCaps(dc, HORZSIZE) * 394 / 10, down = ::GetDeviceCaps(dc, VERTSIZE) * 394 / 10;
        TextLog log;
        {
            CRecordingPedigree report(&log, PedigreeParamsFromSettings(ReportSettingsSnapshot::Read(), 0, 0));
            ASSERT_EQ(DrawPages(report, log, {}, dc), 1) << paper.name;
        }
        ::DeleteDC(dc);
        const Page& page = log.pages[0];
        const int dx = across < 8000 ? -std::min(8000 - across, 450) : 0;
        const DrawnText* title = Find(page, Text(IDS_PEDIGREE_CHART));
        ASSERT_TRUE(title) << paper.name;
        EXPECT_EQ(title->x, 450 + dx) << paper.name << ": moved left on narrow paper only";
        EXPECT_EQ(title->y, 0) << "the title keeps its place";
        // The last great-grandmother's number, on the scaled grid.
        const int y = -9490;
        const int scaled = down < 10400 ? (int)((long long)y * (down - 350) / 10050) : y;
        const DrawnText* fifteen = Find(page, L"15");
        ASSERT_TRUE(fifteen) << paper.name;
        EXPECT_EQ(fifteen->x, 1050 + 4440 + dx) << paper.name;
        EXPECT_EQ(fifteen->y, scaled + 140) << paper.name;
        EXPECT_EQ(CountExact(log, Text(IDS_PBF_BORN) + L":"), 15) << paper.name;
        EXPECT_EQ(CountExact(log, Text(IDS_PBF_CONT_1)), 8) << paper.name;
        EXPECT_EQ(paper.code == DMPAPER_A5, down < 10400) << "only A5 is shorter than 10.4 inches";
    }
    CFrameWnd* frame = nullptr;
    CView* view = ActiveView(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PrintFromSheet(view, frame), 1);
    WriteReportInt(L"PedRpt", L"ChartType", 0);

    ExpectedTexts expect;
    expect.key = L"pedigree-blank";
    expect.job = Text(IDS_PEDIGREE_CHART);
    expect.artefact = L"report-pedigree-blank";
    expect.older = -1;
    expect.pages = 1;
    expect.pdfTexts = {Text(IDS_PBF_SUBTITLE), Text(IDS_PBF_CONT_1), Text(IDS_PED_SUBMITTER)};
    WriteExpectedTexts(expect);
    // Texts drawn whole in the PDF (each word's last letter inked to its
    // right side): the legend's ends, the form's foot note and the
    // ordinance column heads of a mother, whose letters run together.
    auto lastWord = [](const std::wstring& text) { return text.substr(text.find_last_of(L' ') + 1); };
    FILE* out = _wfopen((CheckFolder() + L"\\pedigree-blank.txt").c_str(), L"ab");
    ASSERT_NE(out, nullptr);
    for (const std::wstring& word :
         {lastWord(Text(IDS_PBF_ORD_COMPLETE_TEXT)), lastWord(Text(IDS_PED_ORD_SEAL_PAR_TEXT)),
          lastWord(Text(IDS_PED_ORD_SEAL_SP_TEXT)), lastWord(Text(IDS_REPORT_FORM_NOTE)),
          Text(IDS_FAM_ORD_SEALING_PARENTS) + Text(IDS_FAM_ORD_SEALING_SPOUSE)})
        std::fprintf(out, "whole: %s\n", U8(word).c_str());
    std::fclose(out);
}

TEST(PedigreeBlankIndexFixed, FixedFormNamesAtTheirOrigins)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    // Fifteen ancestors, one given name each that no other text holds.
    // Short names in the last column, which on A4 is drawn narrower.
    static const wchar_t* const kGiven[16] = {L"",      L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo",
                                              L"Foxtrot", L"Golf", L"Hal",  L"Ivy",     L"Jo",    L"Kai",
                                              L"Lu",    L"Max",   L"Ned",   L"Oz"};
    LONG rins[16] = {};
    for (int p = 1; p < 16; ++p) {
        rins[p] = f.Person((std::wstring(kGiven[p]) + L" /Form/").c_str(), p == 1 || p % 2 == 0 ? 'M' : 'F');
        f.Edit(rins[p], [p](CIndividual& i) { i.GetBirth().SetDate(Day(2000 - 25 * (p < 2 ? 0 : p < 4 ? 1 : p < 8 ? 2 : 3), 3, p)); });
    }
    for (int p = 1; p < 8; ++p)
        f.Couple(rins[2 * p], rins[2 * p + 1], {rins[p]});
    WriteReportInt(L"PedRpt", L"ChartType", 0);
    WriteReportInt(L"PedRpt", L"IndexType", 1);   // ignored by the fixed form
    WriteReportInt(L"PedRpt", L"VIP", 1);
    static const POINT kOrigins[16] = {{0, 0},        {975, -7600},  {3225, -5725},  {3225, -9476},
                                       {5600, -4788}, {5600, -6601}, {5600, -8538},  {5600, -10413},
                                       {7850, -4288}, {7850, -5225}, {7850, -6163},  {7850, -7100},
                                       {7850, -8038}, {7850, -9038}, {7850, -9913},  {7850, -10851}};
    // The form's texts end 9.525 inches in: on narrower paper (A4 here) its
    // origins move left in proportion, so that the last column is whole.
    CPrintDialog defaults(FALSE);
    HDC printer = AfxGetApp()->GetPrinterDeviceDefaults(&defaults.m_pd) ? defaults.CreatePrinterDC() : nullptr;
    ASSERT_NE(printer, nullptr);
    const double offsetX = (double)::GetDeviceCaps(printer, PHYSICALOFFSETX) / ::GetDeviceCaps(printer, LOGPIXELSX);
    const double offsetY = (double)::GetDeviceCaps(printer, PHYSICALOFFSETY) / ::GetDeviceCaps(printer, LOGPIXELSY);
    const double printable = 1000.0 * ::GetDeviceCaps(printer, HORZRES) / ::GetDeviceCaps(printer, LOGPIXELSX);
    ::DeleteDC(printer);
    const double narrow = std::min(1.0, printable / (7850 + 1675 + 20));
    TextLog log;
    {
        CRecordingPedigree report(&log, PedigreeParamsFromSettings(ReportSettingsSnapshot::Read(), rins[1], 0));
        ASSERT_EQ(DrawPages(report, log), 1);
    }
    // At the origins (drawn within half a per cent of them, the mapping's
    // correction; the PDF below is the exact check), each name whole.
    for (int p = 1; p < 16; ++p) {
        const std::wstring name = std::wstring(kGiven[p]) + L" Form";
        const DrawnText* t = Find(log.pages[0], name);
        ASSERT_TRUE(t) << U8(name) << "\n" << U8(Joined(log.pages[0]));
        const int x = (int)(kOrigins[p].x * narrow);
        EXPECT_LE(std::abs(t->x - x), x / 200 + 1) << U8(name);
        EXPECT_LE(std::abs(t->y - kOrigins[p].y), std::abs(kOrigins[p].y) / 200 + 1) << U8(name);
    }
    EXPECT_FALSE(PageHas(log.pages[0], Text(IDS_PIX_SUBTITLE))) << "no index";

    CFrameWnd* frame = nullptr;
    CView* view = ActiveView(frame);
    ASSERT_NE(view, nullptr);
    view->SendMessage(kMsgShowFamily, 0, (LPARAM)rins[1]);
    uitest::Pump(50);
    EXPECT_EQ(PrintFromSheet(view, frame), 1);
    WriteReportInt(L"PedRpt", L"VIP", 0);
    WriteReportInt(L"PedRpt", L"IndexType", 0);

    ExpectedTexts expect;
    expect.key = L"pedigree-fixed";
    expect.job = Text(IDS_PEDIGREE_CHART);
    expect.artefact = L"report-pedigree-fixed";
    expect.older = -1;
    expect.pages = 1;
    for (int p = 1; p < 16; ++p)
        expect.pdfTexts.push_back(kGiven[p]);
    WriteExpectedTexts(expect);
    // Where the PDF must show each given name: the origin on the paper (the
    // printable area's corner is the printer's physical offset).
    FILE* out = _wfopen((CheckFolder() + L"\\pedigree-fixed.txt").c_str(), L"ab");
    ASSERT_NE(out, nullptr);
    for (int p = 1; p < 16; ++p)
        std::fprintf(out, "bbox: %s %.4f %.4f\n", U8(kGiven[p]).c_str(), offsetX + (int)(kOrigins[p].x * narrow) / 1000.0,
                     offsetY - kOrigins[p].y / 1000.0);
    std::fclose(out);
}
