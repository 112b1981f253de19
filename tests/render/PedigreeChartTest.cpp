// tests/render/PedigreeChartTest.cpp
// The pedigree chart in the started program: its geometry on the PDF
// printer's pages (Letter, A4, A5 landscape) for every choice of
// generations per page, split last column, ordinance letters and pictures;
// a deep line with a pedigree collapse and continuation charts in both
// numberings, read back from the texts each page draws (any page alone, in
// any order); the refusals and the bad input; and the sample family
// printed, previewed (artefact preview-pedigree.png) and written as RTF.
// The PDF and RTF files are read back by render_check.py after the run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "afx/Preview.h"
#include "base/CoreServices.h"
#include "collect/PedigreeCollect.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/FamilyLink.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/ProfileSettings.h"
#include "views/ViewPrinting.h"

#include <cwctype>
#include <map>
#include <set>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

using CRecordingPedigree = CRecording<CPedigreeChartReport>;

std::wstring Format2(UINT id, long long a, long long b)
{
    const std::wstring x = std::to_wstring(a), y = std::to_wstring(b);
    const wchar_t* v[2] = {x.c_str(), y.c_str()};
    CString out;
    AfxFormatStrings(out, LoadStringText(id).c_str(), v, 2);
    return out.GetString();
}

// The layout the report computes on a printer context.
PedigreeLayout LayoutOn(HDC printer, int generations)
{
    PedigreeReportParams p;
    p.chartMode = 1;
    p.generationsPerPage = generations;
    p.totalGenerations = generations;
    CPedigreeChartReport report(p);
    CPrintInfo info;
    CDC dc;
    dc.Attach(printer);
    report.OnBeginPrinting(&dc, &info);
    dc.Detach();
    return report.Layout();
}

TEST(PedigreeChart, GeometryOnPrinterPages)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    struct Paper {
        short code, orientation;
        const char* name;
    } papers[] = {{DMPAPER_LETTER, DMORIENT_PORTRAIT, "Letter"},
                  {DMPAPER_A4, DMORIENT_PORTRAIT, "A4"},
                  {DMPAPER_A5, DMORIENT_LANDSCAPE, "A5 landscape"}};
    struct Photo {
        int on, place;
        const char* name;
    } photos[] = {{0, 3, "no pictures"}, {1, 0, "pictures left"}, {1, 3, "pictures above"}};
    std::map<int, int> types;
    for (const Paper& paper : papers) {
        const HDC printer = PrinterWithPaper(paper.code, paper.orientation);
        ASSERT_NE(printer, nullptr);
        for (int G = 4; G <= 6; ++G)
            for (int split = 0; split <= 1; ++split)
                for (int orv = 0; orv <= 1; ++orv)
                    for (const Photo& photo : photos) {
                        WriteReportInt(L"PedRpt", L"Split", split);
                        WriteReportInt(L"PedRpt", L"PhotoOpt", photo.on);
                        WriteReportInt(L"PedRpt", L"PhotoPlace", photo.place);
                        GetOptions().m_nShowOrvRpt = orv;
                        const PedigreeLayout L = LayoutOn(printer, G);
                        const std::string what = std::string(paper.name) + ", " + std::to_string(G) +
                                                 " generations, split " + std::to_string(split) + ", orv " +
                                                 std::to_string(orv) + ", " + photo.name;
                        ++types[L.layoutType];
                        EXPECT_TRUE(L.layoutType >= 0 && L.layoutType <= 4) << what;
                        if (!split) {
                            EXPECT_TRUE(L.layoutType != 1 && L.layoutType != 2 && !L.splitLastColumn) << what;
                        }
                        EXPECT_GT(L.columnWidth, 0) << what;
                        const int columns = L.splitLastColumn ? G : G - 1;
                        EXPECT_LE(L.firstColumnX + columns * L.columnWidth, L.rightX + columns) << what;
                        // The spouse's line at least 350 above the mother's; the
                        // grandfather below the title.
                        EXPECT_GE(L.motherLineY[0] - L.motherLineY[1], 350) << what;
                        EXPECT_LE(L.fatherLineY[2], L.treeTop - 150 - L.titleHeight - L.nameHeight) << what;
                        for (int g = 0; g < G; ++g) {
                            const int n = L.dataLineCount[g];
                            EXPECT_TRUE(n == 0 || n == 1 || n == 2 || n == 3 || n == 6) << what << " column " << g;
                            EXPECT_TRUE(L.photoHeight[g] == 0 || (L.photoHeight[g] >= 160 && L.photoWidth[g] >= 120))
                                << what << " column " << g;
                            if (!photo.on) {
                                EXPECT_EQ(L.photoHeight[g], 0) << what;
                            }
                        }
                        // Every couple's lines lie on the page, fathers above mothers.
                        for (int g = 1; g < G; ++g) {
                            const int couples = g == 1 ? 1 : 1 << (g - 1);
                            for (int j = 0; j < couples; ++j) {
                                const int yF = L.fatherLineY[g] + j * L.pairStep[g];
                                const int yM = L.motherLineY[g] + j * L.pairStep[g];
                                EXPECT_GT(yF, yM) << what << " column " << g << " couple " << j;
                                EXPECT_LE(yF, L.topY) << what << " column " << g;
                                EXPECT_GE(yM, L.bottomY) << what << " column " << g << " couple " << j;
                            }
                        }
                        // The root's line lies between its parents' lines.
                        EXPECT_TRUE(L.fatherLineY[0] < L.fatherLineY[1] && L.fatherLineY[0] > L.motherLineY[1]) << what;
                    }
        ::DeleteDC(printer);
    }
    GetOptions().m_nShowOrvRpt = 0;
    // The cases reach the wide and the narrow layouts.
    EXPECT_TRUE(types.count(0)) << "a layout with room for every box";
    EXPECT_TRUE(types.count(1) || types.count(2)) << "a split last column";
    EXPECT_TRUE(types.count(3) || types.count(4)) << "narrow columns";
    for (const auto& t : types)
        std::printf("layout type %d: %d cases\n", t.first, t.second);
}

// A deep paternal line: L1 (the root) to L<depth>, each Lk (k > 1) married
// to Wk, the parents of L(k-1). W3 is a daughter of L5 and W5 (a pedigree
// collapse). L2 has a dated baptism (letter in upper
// case) and a submitted endowment (lower case).
struct DeepLine {
    std::vector<LONG> line, wives;   // index k: Lk, Wk (0 and 1 unused for wives)
};
DeepLine BuildDeepLine(CollectFamily& f, int depth)
{
    DeepLine d;
    d.line.assign((size_t)depth + 2, 0);
    d.wives.assign((size_t)depth + 2, 0);
    for (int k = 1; k <= depth; ++k) {
        d.line[(size_t)k] = f.Person((L"Lucien" + std::to_wstring(k) + L" /Deverell/").c_str(), 'M');
        if (k > 1)
            d.wives[(size_t)k] = f.Person((L"Wanda" + std::to_wstring(k) + L" /Orme/").c_str(), 'F');
    }
    std::vector<LONG> marriages((size_t)depth + 1, 0);
    for (int k = 2; k <= depth; ++k)
        marriages[(size_t)k] = f.Couple(d.line[(size_t)k], d.wives[(size_t)k], {d.line[(size_t)k - 1]});
    // The collapse: W3 is a child of L5 and W5 as well.
    f.Child(marriages[5], d.wives[3]);
    return d;
}

struct ChartOfPage {
    int chart = 0;
    std::vector<std::pair<int, int>> continuations;   // position, chart
};

TEST(PedigreeChart, DeepLineWithContinuationChartsInBothNumberings)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    DeepLine d = BuildDeepLine(f, 14);
    // W2 is a child of two families: she gets the "{+}" marker.
    for (const wchar_t* father : {L"Otto /Orme/", L"Oskar /Orme/"}) {
        const LONG parents = f.Couple(f.Person(father, 'M'), 0);
        ASSERT_GT(K5_SetRelation(d.wives[2], 0, kRelParents, parents), 0);
    }
    // Ordinances of L2: a dated baptism and a submitted endowment.
    CIndividual l2;
    ASSERT_EQ(K5_GetRecord(d.line[2], kKindIndividual, &l2, 0, kNavExact), 1);
    l2.GetBaptism().GetDate().SetText(L"12 MAR 1901");
    l2.GetEndowment().GetDate().SetText(L"SUBMITTED");
    ASSERT_EQ(l2.GetBaptism().GetOrdinanceState(), 2);
    ASSERT_EQ(l2.GetEndowment().GetOrdinanceState(), 3);
    ASSERT_EQ(K5_UpdateRecord(d.line[2], kKindIndividual, &l2, 0), 1);
    // The submitter, the ordinance letters and the indicator legend. The
    // submitter is the family file's own, not the new-file default of the
    // preferences.
    Profile().WriteString(L"Submitter", GetSubmitterKey(0), L"Nobody Fromthedefaults");
    SubmitterData submitter;
    submitter.texts[0] = L"Margarethe Sørensen";
    ASSERT_EQ(K5_UpdateRecord(1, kKindSubmitter, RecordRef(&submitter)), 1);
    GetOptions().m_nShowOrvRpt = 1;
    WriteReportInt(L"PedRpt", L"RelInd", 1);
    WriteReportInt(L"PedRpt", L"ParInd", 1);

    for (int numbering = 0; numbering <= 1; ++numbering) {
        SCOPED_TRACE(numbering ? "sequential numbers" : "numbers by formula");
        WriteReportInt(L"PedRpt", L"ChartNumType", numbering);
        PedigreeReportParams p;
        p.chartMode = 2;
        p.generationsPerPage = 4;
        p.totalGenerations = 999;
        p.rin = d.line[1];
        TextLog log;
        CRecordingPedigree report(&log, p);
        const int pages = DrawPages(report, log);
        // Charts: L1's; L4, L5 (reached first through W3) on chart 1; then
        // L7, L8 ... on their own charts.
        ASSERT_GE(pages, 5);
        const PedigreeLayout& L = report.Layout();
        std::map<int, int> pageOfChart;
        std::set<std::wstring> fullEntries;
        int references = 0;
        for (int pg = 1; pg <= pages; ++pg) {
            const Page& page = log.pages[(size_t)pg - 1];
            // The chart number at the top right, and its continuation note.
            int chart = 0;
            for (const DrawnText& t : page)
                for (int c = 1; c < 100000 && !chart; ++c)
                    if (t.text == Format2(IDS_PED_CHART_NUMBER, c, 0)) {
                        chart = c;
                        break;
                    }
            ASSERT_NE(chart, 0) << "page " << pg << ":\n" << U8(Joined(page));
            pageOfChart[chart] = pg;
            const bool first = pg == 1;
            EXPECT_EQ(!first, PageHas(page, L"on this chart is the same")) << "continued-from note, page " << pg;
            EXPECT_TRUE(PageHas(page, L"Margarethe Sørensen")) << "submitter block, page " << pg;
            EXPECT_FALSE(PageHas(page, L"Fromthedefaults")) << "submitter block, page " << pg;
            EXPECT_TRUE(PageHas(page, LoadStringText(IDS_PED_ORD_LEGEND))) << "ordinance legend, page " << pg;
            // Names drawn in full and as references (a name followed by "Same as no.").
            for (size_t i = 0; i < page.size(); ++i) {
                const std::wstring& t = page[i].text;
                if (t.find(L"/") != std::wstring::npos || t.find(L"Deverell") == std::wstring::npos)
                    continue;
                // A continuation chart's first person stands in full on the
                // chart before it too.
                if (pg > 1 && page[i].x == L.leftX + 100)
                    continue;
                const bool reference = i + 1 < page.size() && page[i + 1].text.rfind(L"Same as no.", 0) == 0;
                if (reference) {
                    ++references;
                    continue;
                }
                EXPECT_TRUE(fullEntries.insert(t).second) << "drawn in full twice: " << U8(t);
            }
        }
        EXPECT_EQ(references, 1) << "L5 stands on chart 1 under W3 and again as L4's father";
        for (int k = 1; k <= 14; ++k) {
            bool found = false;
            for (const std::wstring& n : fullEntries)
                found = found || n.rfind(L"Lucien" + std::to_wstring(k) + L" Deverell", 0) == 0;
            EXPECT_TRUE(found) << "L" << k << " drawn in full";
        }
        // Each continuation chart says where it continues from, and that
        // chart's page draws its number in the last column.
        std::vector<int> charts;
        for (const auto& c : pageOfChart)
            charts.push_back(c.first);
        int expectedNext = 2;
        for (int pg = 2; pg <= pages; ++pg) {
            const Page& page = log.pages[(size_t)pg - 1];
            int chart = 0, from = 0, position = 0;
            for (const auto& c : pageOfChart)
                if (c.second == pg)
                    chart = c.first;
            for (int c : charts)
                for (int pos = 8; pos <= 15; ++pos)
                    if (PageHas(page, Format2(IDS_PED_CONTINUED_FROM, pos, c))) {
                        from = c;
                        position = pos;
                    }
            ASSERT_NE(from, 0) << "page " << pg << ":\n" << U8(Joined(page));
            if (numbering == 0)
                EXPECT_EQ(chart, 8 * (from - 2) + position + 2) << "page " << pg;
            else
                EXPECT_EQ(chart, expectedNext++) << "page " << pg;
            bool drawn = false;
            for (const DrawnText& t : log.pages[(size_t)pageOfChart[from] - 1])
                drawn = drawn || (t.text == std::to_wstring(chart) && t.x > L.firstColumnX + 2 * L.columnWidth);
            EXPECT_TRUE(drawn) << "continuation number " << chart << " on chart " << from;
        }
        // The marker of a person with two sets of parents.
        EXPECT_TRUE(PageHas(log.pages[0], L"Wanda2 Orme{+}")) << U8(Joined(log.pages[0]));
        // Ordinance letters: a submitted endowment in lower case.
        const std::wstring endowment = LoadStringText(IDS_FAM_ORD_ENDOWMENT);
        std::wstring lowerEndowment = endowment;
        for (wchar_t& c : lowerEndowment)
            c = (wchar_t)towlower(c);
        EXPECT_EQ(CountExact(log, lowerEndowment), 1) << U8(Joined(log.pages[0]));
        // Drawn in reverse order, each page says the same (any page alone).
        std::vector<int> reverse;
        for (int pg = pages; pg >= 1; --pg)
            reverse.push_back(pg);
        TextLog again;
        CRecordingPedigree second(&again, p);
        ASSERT_EQ(DrawPages(second, again, reverse), pages);
        for (int pg = 1; pg <= pages; ++pg)
            EXPECT_EQ(Joined(log.pages[(size_t)pg - 1]), Joined(again.pages[(size_t)pg - 1])) << "page " << pg;
        TextLog twice;
        CRecordingPedigree third(&twice, p);
        ASSERT_EQ(DrawPages(third, twice, {2, 3, 2, 3}), pages);
        for (int pg = 2; pg <= 3; ++pg)
            EXPECT_EQ(Joined(log.pages[(size_t)pg - 1]), Joined(twice.pages[(size_t)pg - 1])) << "page " << pg;
    }
    GetOptions().m_nShowOrvRpt = 0;
    for (const auto& box : f.boxes.Boxes())
        if (box.text != LoadStringText(IDS_PED_NARROW_BOXES))
            ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(PedigreeChart, RefusalsAndBadInput)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // A person recorded as his own grandfather: the walk ends.
    const LONG a = f.Person(L"Adam /Kreis/", 'M'), b = f.Person(L"Bert /Kreis/", 'M');
    f.Couple(a, 0, {b});
    f.Couple(b, 0, {a});
    struct Case {
        int perPage;
        int chartMode;
        int tallMargins;
        int index;
        int pages;      // expected page count; 0 refused
        UINT message;   // expected message, 0 none
        const char* why;
    } cases[] = {
        {1, 2, 0, 0, 1, 0, "one generation per page is taken as four (no division by zero)"},
        {9, 2, 0, 0, 1, 0, "nine generations per page are taken as six (six-entry tables)"},
        {4, 2, 1, 1, 0, IDS_PEDIGREE_INDEX_ROWS, "no index row fits the page: refused with a message"},
        {4, 0, 0, 0, 1, 0, "the blank form: one page, nothing collected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const size_t before = f.boxes.Boxes().size();
        WriteReportInt(L"PedRpt", L"PageTM", c.tallMargins ? 5500 : 300);
        WriteReportInt(L"PedRpt", L"PageBM", c.tallMargins ? 5000 : 300);
        PedigreeReportParams p;
        p.chartMode = c.chartMode;
        p.generationsPerPage = c.perPage;
        p.totalGenerations = 999;
        p.makeIndex = c.index;
        p.rin = a;
        TextLog log;
        CRecordingPedigree report(&log, p);
        EXPECT_EQ(DrawPages(report, log), c.pages);
        WriteReportInt(L"PedRpt", L"PageTM", 300);
        WriteReportInt(L"PedRpt", L"PageBM", 300);
        const auto& boxes = f.boxes.Boxes();
        if (c.message) {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_EQ(boxes.back().text, LoadStringText(c.message));
        } else {
            for (size_t i = before; i < boxes.size(); ++i)
                if (boxes[i].text != LoadStringText(IDS_PED_NARROW_BOXES))
                    ADD_FAILURE() << "message: " << U8(boxes[i].text);
        }
        if (c.pages > 0) {
            // The blank form has a number field to fill in, a chart its number.
            EXPECT_TRUE(c.chartMode == 0 ? PageHas(log.pages[0], LoadStringText(IDS_PBF_CHART_NO))
                                         : PageHas(log.pages[0], Format2(IDS_PED_CHART_NUMBER, 1, 0)));
        }
    }
    // A person deleted after the collection: the page is drawn without him.
    {
        PedigreeReportParams p;
        p.chartMode = 2;
        p.generationsPerPage = 4;
        p.rin = a;
        TextLog log;
        CRecordingPedigree report(&log, p);
        CPrintInfo info;
        ASSERT_TRUE(WithSheetHost(report).OnPreparePrinting(&info));
        ASSERT_EQ(K5_DeleteRecord(b, kKindIndividual), 1);
        wchar_t name[256] = L"";
        DWORD size = 256;
        ::GetDefaultPrinterW(name, &size);
        const HDC printer = ::CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
        CDC dc;
        dc.Attach(printer);
        report.OnBeginPrinting(&dc, &info);
        report.OnPrint(&dc, &info);
        report.OnEndPrinting(&dc, &info);
        dc.Detach();
        ::DeleteDC(printer);
        EXPECT_TRUE(PageHas(log.pages[0], L"Adam Kreis"));
        EXPECT_FALSE(PageHas(log.pages[0], L"Bert Kreis"));
    }
}

TEST(PedigreeChart, FormulaNumbersBeyondThirtyTwoBitsAreSequential)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // A line of 40 fathers: by formula the eleventh chart level passes 2^31.
    std::vector<LONG> line;
    for (int k = 1; k <= 40; ++k)
        line.push_back(f.Person((L"Piet" + std::to_wstring(k) + L" /Haan/").c_str(), 'M'));
    for (size_t k = 1; k < line.size(); ++k)
        f.Couple(line[k], 0, {line[k - 1]});
    WriteReportInt(L"PedRpt", L"ChartNumType", 0);
    PedigreeReportParams p;
    p.chartMode = 2;
    p.generationsPerPage = 4;
    p.totalGenerations = 999;
    p.rin = line[0];
    TextLog log;
    CRecordingPedigree report(&log, p);
    const int pages = DrawPages(report, log);
    EXPECT_EQ(pages, 13) << "charts of generations 1, 4, 7 ... 37";
    ASSERT_EQ(f.boxes.Boxes().size(), 1u);
    EXPECT_EQ(f.boxes.Boxes()[0].text, LoadStringText(IDS_PEDIGREE_FORMULA_OVERFLOW));
    for (int pg = 1; pg <= pages; ++pg) {
        EXPECT_TRUE(PageHas(log.pages[(size_t)pg - 1], Format2(IDS_PED_CHART_NUMBER, pg, 0))) << "page " << pg;
        if (pg < pages) {
            EXPECT_GE(CountExact(log, std::to_wstring(pg + 1)), 1) << "continuation number " << pg + 1;
        }
    }
    EXPECT_EQ(PedigreeFormulaChartNumber(4, 2, 8), 10);
    EXPECT_GT(PedigreeFormulaChartNumber(4, INT32_MAX, 15), (int64_t)INT32_MAX) << "64 bits, no wrap";
}

// A place that fits its line is printed whole, and one place reads the
// same on every line of every box (birth, marriage, death), also with
// the ordinance letters shown beside the birth date.
TEST(PedigreeChart, APlaceThatFitsIsPrintedWholeOnEveryLine)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG child = f.Person(L"Karin /Holm/", 'F');
    const LONG father = f.Person(L"Anders /Holm/", 'M'), mother = f.Person(L"Britta /Ek/", 'F');
    const LONG m = f.Couple(father, mother, {child});
    const std::wstring place = L"Lyon, Rh\u00F4ne, France";
    for (LONG rin : {child, father, mother}) {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(L"12 MAR 1801");
        ind.GetBirth().GetPlace().SetText(place.c_str());
        ind.GetBaptism().GetDate().SetText(L"1 JAN 1900");
        ind.GetDeath().GetDate().SetText(L"ABT 1870");
        ind.GetDeath().GetPlace().SetText(place.c_str());
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    CMarriage marriage;
    ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &marriage, 0, kNavExact), 1);
    marriage.GetMarriageEvent().GetDate().SetText(L"1799");
    marriage.GetMarriageEvent().GetPlace().SetText(place.c_str());
    ASSERT_EQ(K5_UpdateRecord(m, kKindMarriage, &marriage, 0), 1);
    for (int orv : {0, 1}) {
        SCOPED_TRACE(orv ? "ordinances shown" : "no ordinances");
        GetOptions().m_nShowOrvRpt = orv;
        PedigreeReportParams p;
        p.rin = child;
        TextLog log;
        CRecordingPedigree report(&log, p);
        ASSERT_GE(DrawPages(report, log), 1);
        std::wstring places;
        int whole = 0, all = 0;
        for (const DrawnText& t : log.pages[0])
            if (t.text.find(L"France") != std::wstring::npos) {
                places += t.text + L"\n";
                whole += t.text == place;
                ++all;
            }
        EXPECT_EQ(all, 7) << "birth and death of three, their marriage\n" << U8(places);
        EXPECT_EQ(whole, all) << U8(places);
    }
    GetOptions().m_nShowOrvRpt = 0;
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

// The ordinance legend at the top left ends clear of the number of box 4,
// the grandfather whose name stands level with its last lines, in every
// language's wording (English's last line reached into the "4").
TEST(PedigreeChart, TheOrdinanceLegendEndsClearOfTheGrandfathersNumber)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG child = f.Person(L"Karin /Holm/", 'F');
    GetOptions().m_nShowOrvRpt = 1;
    PedigreeReportParams p;
    p.rin = child;
    TextLog log;
    CRecordingPedigree report(&log, p);
    ASSERT_GE(DrawPages(report, log), 1);
    GetOptions().m_nShowOrvRpt = 0;
    const Page& page = log.pages[0];
    const DrawnText* four = nullptr;
    for (const DrawnText& t : page)
        if (t.text == L"4" && (!four || t.y > four->y))
            four = &t;   // the number of box 4, the top one of its column
    ASSERT_NE(four, nullptr) << U8(Joined(page));
    int level = 0;
    for (UINT id : {IDS_PED_ORD_BAPTISM_TEXT, IDS_PED_ORD_ENDOWMENT_TEXT, IDS_PED_ORD_SEAL_PAR_TEXT,
                    IDS_PED_ORD_SEAL_SP_TEXT, IDS_PED_ORD_CHILDREN_TEXT})
        for (const DrawnText& t : page)
            if (t.text == LoadStringText(id) && std::abs(t.y - four->y) < 140) {
                ++level;
                EXPECT_LE(t.x + t.cx + 40, four->x) << U8(t.text) << " runs into box 4's number";
            }
    EXPECT_GT(level, 0) << "a line of the legend stands level with box 4's number";
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(PedigreeChart, SampleFamilyPrintedPreviewedAndWrittenAsRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    const ProgramView pv = ActiveProgramView();
    CMDIFrameWnd* frame = pv.frame;
    CView* view = pv.view;
    ASSERT_NE(view, nullptr);
    WriteReportInt(L"PedRpt", L"GensPerPage", 5);
    PedigreeReportParams p = PedigreeParamsFromSettings(ReportSettingsSnapshot::Read(), root, 0);
    EXPECT_EQ(p.chartMode, 1);
    EXPECT_EQ(p.generationsPerPage, 5);

    TextLog printed;
    PrintThroughView(view, frame, new CRecordingPedigree(&printed, p));
    ASSERT_EQ(printed.pages.size(), 1u);
    const std::wstring page = Joined(printed.pages[0]);
    for (const wchar_t* name : {L"Jean-Baptiste Lef\u00E8vre", L"Marchand",
                                L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 Lef\u00E8vre",
                                L"\u5C71\u7530 \u82B1\u5B50", L"\u4FCA Lef\u00E8vre"})
        EXPECT_NE(page.find(name), std::wstring::npos) << U8(name) << " in\n" << U8(page);

    TextLog previewed;
    PreviewThroughView(view, frame, new CRecordingPedigree(&previewed, p), L"preview-pedigree.png");
    ASSERT_GE(previewed.pages.size(), 1u);
    EXPECT_EQ(Joined(previewed.pages[0]), page) << "the preview draws what the printer drew";

    // Print pressed in the preview: the print draws the preview's collection.
    TextLog reused;
    PreviewThenPrintThroughView(view, frame, new CRecordingPedigree(&reused, p));
    EXPECT_EQ(reused.collections, 1) << "collected for the preview only";
    ASSERT_EQ(reused.pages.size(), 1u);
    EXPECT_EQ(Joined(reused.pages[0]), page);

    RtfOpens opens;
    TextLog written;
    auto* rtf = new CRecordingPedigree(&written, p);
    rtf->m_rtfPath = CheckFolder() + L"\\pedigree.rtf";
    ::DeleteFileW(rtf->m_rtfPath.c_str());
    WriteRtfThroughView(view, frame, rtf);
    ASSERT_EQ(opens.Count(), 1u) << "the RTF file is opened in its program";
    const std::string bytes = testpaths::ReadFileBytes(CheckFolder() + L"\\pedigree.rtf");
    EXPECT_NE(bytes.find("\\u23665\\'3f\\u30000\\'3f"), std::string::npos) << "\u5C71\u7530 written as \\u";
    // A name the page draws a little smaller to fit its box is written at
    // that smaller size, not rounded up to the size of the names that fit.
    const auto sizeOfRun = [&](const std::string& run) {
        const size_t at = bytes.find(run);
        const size_t fs = at == std::string::npos ? at : bytes.rfind("\\fs", at);
        return fs == std::string::npos ? -1 : std::atoi(bytes.c_str() + fs + 3);
    };
    const int whole = sizeOfRun("\\u925\\'3f\\u953");               // box 4's name fits
    const int fitted = sizeOfRun("Fr\\'e9d\\'e9ric Am\\'e9d\\'e9e");   // box 8's does not
    EXPECT_GT(whole, 0);
    EXPECT_GT(fitted, 0);
    EXPECT_LT(fitted, whole) << "the name of box 8 is written at the size its box holds";
    // Narrow columns are told once per run; nothing else.
    for (const auto& box : f.boxes.Boxes())
        if (box.text != LoadStringText(IDS_PED_NARROW_BOXES))
            ADD_FAILURE() << "message: " << U8(box.text);

    ExpectedTexts expect;
    expect.key = L"pedigree";
    expect.older = -1;   // other pedigree chart pages print in the same run
    expect.job = LoadStringText(IDS_PEDIGREE_CHART);
    expect.artefact = L"report-pedigree";
    expect.pdfTexts = {L"Jean-Baptiste Lef\u00E8vre", L"Marchand", L"Chart no. 1",
                     LoadStringText(IDS_PEDIGREE_CHART), LoadStringText(IDS_PED_SUBMITTER)};
    // Greek and CJK names print in a face that has them, on paper as in RTF.
    for (const wchar_t* t : {L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2",
                             L"\u03A0\u03B1\u03C0\u03B1\u03B4\u03BF\u03C0\u03BF\u03CD\u03BB\u03BF\u03C5",
                             L"\u82B1\u5B50", L"\u79C0\u82F1"})
        expect.pdfTexts.push_back(t);
    expect.rtfTexts = expect.pdfTexts;
    WriteExpectedTexts(expect);
}

}   // namespace
