// tests/reports/ReportDispatchTest.cpp
// The Reports sheet's dispatch as a table: every tab and every list kind
// gives its report class and writes its run parameters and no others; name ranges
// end by prefix, never by an appended "z"; a name that matches no one
// gives a message and no report; the factory table makes what is
// registered and nothing else. Also the window-free rules of the tabs.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "reports/framework/CollectRun.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportTabRules.h"
#include "views/PrintObject.h"

#include <climits>

namespace {

// Parameters filled with a marker, so that a field a case must not write shows.
ReportRunParams Marked()
{
    ReportRunParams g;
    g.startRIN = g.endRIN = g.marriage = -7;
    g.fromName = g.toName = L"old";
    g.toNameIsPrefix = -7;
    g.mode = g.limit = -7;
    g.pedigree.makeIndex = g.pedigree.indexOnly = -7;
    g.pedigree.chartNumber = g.pedigree.prevChart = g.pedigree.prevPosition = g.pedigree.nextChart = -7;
    g.pedigree.gensPerPage = -7;
    g.chart.title = -7;
    g.familyGroup.asChild = g.familyGroup.sourceNotes = g.familyGroup.otherMarriages = -7;
    g.familyGroup.recordList = L"old";
    return g;
}

int32_t FakeLookup(const wchar_t* name, bool last)
{
    if (!wcscmp(name, L"Nobody"))
        return 0;
    return last ? 900 : 100;
}

ReportTabValues Sample(int tab, int kind = 0)
{
    ReportTabValues v;
    v.tab = tab;
    v.listKind = kind;
    v.startRIN = 42;
    v.pedChartType = 1;
    v.pedIndexType = 2;
    v.pedTotalGens = 30;
    v.pedGensPerPage = 4;
    v.pedNumbers[0] = 5, v.pedNumbers[1] = 1, v.pedNumbers[2] = 11, v.pedNumbers[3] = 34;
    v.pedMarriage = 8;
    v.fgrType = 1, v.fgrTotalGens = 12, v.fgrStartIndividual = 17, v.fgrFamily = 9;
    v.fgrAsChild = 1, v.fgrSourceNotes = 3, v.fgrOtherMarr = 1;
    v.fgrRecordList = L"3, 5";
    v.chartTitle = 1, v.chartGens = 6;
    v.rangeFirst = 10, v.rangeLast = 20;
    v.nameFirst = L"Иванов", v.nameLast = L"山";
    v.byName = 1, v.marriageSort = 2, v.endOfLineType = 1, v.yearFirst = 1900, v.yearLast = 1950;
    return v;
}

TEST(ReportDispatch, EveryTabAndListKindNamesItsClassAndWritesOnlyItsParameters)
{
    const ReportRunParams before = Marked();
    struct Case {
        int tab, kind;
        ReportClassKey key;
        int objectMode;
        bool goAhead;
        // Expected parameters (only the ones the case writes differ from
        // Marked()): the pedigree's index choices, the charts' title.
        int32_t startRIN, endRIN, marriage, mode, limit, makeIndex, indexOnly, title;
        const wchar_t* from;
        const wchar_t* to;
        int32_t prefix;
    };
    const Case cases[] = {
        // tab 1: type 1 gives mode 2, total generations, index type 2 gives A 1 B 1
        {1, 0, kReportPedigreeChart, 0, true, 42, -7, 8, 2, 30, 1, 1, -7, L"old", L"old", -7},
        // tab 2: type 1 writes the generations; start individual and family
        {2, 0, kReportFamilyGroup, 0, true, 17, -7, 9, 1, 12, -7, -7, -7, L"old", L"old", -7},
        {3, 0, kReportAncestryChart, 0, true, 42, -7, -7, -7, 6, -7, -7, 1, L"old", L"old", -7},
        {4, 0, kReportDescendancyChart, 0, true, 42, -7, -7, -7, 6, -7, -7, 1, L"old", L"old", -7},
        {5, 0, kReportAhnentafelBook, 0, true, 42, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {6, 0, kReportIndividualSummary, 0, true, 42, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {7, 0, kReportScrapbook, 0, true, 42, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {8, 0, kReportCustom, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {10, 0, kReportCalendar, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 0, kReportUnlinkedList, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 1, kReportDuplicatesList, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 2, kReportSortedList, 102, true, 10, 20, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        // kind 3: the upper name is a prefix, no "z" appended
        {9, 3, kReportSortedList, 103, true, -7, -7, -7, -7, -7, -7, -7, -7, L"Иванов", L"山", 1},
        {9, 4, kReportMarriageList, 0, true, -7, -7, -7, 2, -7, -7, -7, -7, L"Иванов", L"山", 1},
        // kind 5 by name: the first name's number and the last one beginning with the upper name
        {9, 5, kReportPossibleProblems, 0, true, 100, 900, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 6, kReportSortedList, 106, true, 42, -7, -7, 1, -7, -7, -7, -7, L"old", L"old", -7},
        // kind 7 is the contact-list export: no report, nothing posted
        {9, 7, kReportNone, 0, false, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 8, kReportTabbedEntryList, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 9, kReportIndivNotes, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 10, kReportSourceList, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        {9, 11, kReportCitationList, 0, true, -7, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
        // kinds 12 and 13: years in mode and limit; 12 a name range with nothing appended
        {9, 12, kReportIncompleteOrdinances, 0, true, -7, -7, -7, 1900, 1950, -7, -7, -7, L"Иванов", L"山", 0},
        {9, 13, kReportIncompleteSealings, 0, true, 10, 20, -7, 1900, 1950, -7, -7, -7, L"old", L"old", -7},
        {9, 14, kReportFamilyOrdinanceSummary, 0, true, 42, -7, -7, -7, -7, -7, -7, -7, L"old", L"old", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " kind " << c.kind);
        ReportRunParams g = before;
        const DispatchPlan p = PlanReportDispatch(Sample(c.tab, c.kind), g, FakeLookup);
        EXPECT_EQ(p.key, c.key);
        EXPECT_EQ(p.objectMode, c.objectMode);
        EXPECT_EQ(p.goAhead, c.goAhead);
        EXPECT_EQ(p.messageId, 0u);
        EXPECT_EQ(p.chooseSource, c.kind == 11 && c.tab == 9);
        EXPECT_EQ(g.startRIN, c.startRIN);
        EXPECT_EQ(g.endRIN, c.endRIN);
        EXPECT_EQ(g.marriage, c.marriage);
        EXPECT_EQ(g.mode, c.mode);
        EXPECT_EQ(g.limit, c.limit);
        EXPECT_EQ(g.pedigree.makeIndex, c.makeIndex);
        EXPECT_EQ(g.pedigree.indexOnly, c.indexOnly);
        EXPECT_EQ(g.chart.title, c.title);
        EXPECT_EQ(g.fromName, c.from);
        EXPECT_EQ(g.toName, c.to);
        EXPECT_EQ(g.toNameIsPrefix, c.prefix);
        if (c.tab == 1) {
            EXPECT_EQ(g.pedigree.chartNumber, 5);
            EXPECT_EQ(g.pedigree.prevChart, 1);
            EXPECT_EQ(g.pedigree.prevPosition, 11);
            EXPECT_EQ(g.pedigree.nextChart, 34);
            EXPECT_EQ(g.pedigree.gensPerPage, 4);
        } else {
            EXPECT_EQ(g.pedigree.chartNumber, -7);
            EXPECT_EQ(g.pedigree.gensPerPage, -7);
        }
        if (c.tab == 2) {
            EXPECT_EQ(g.familyGroup.asChild, 1);
            EXPECT_EQ(g.familyGroup.sourceNotes, 3);
            EXPECT_EQ(g.familyGroup.otherMarriages, 1);
            EXPECT_EQ(g.familyGroup.recordList, L"3, 5");
        } else {
            EXPECT_EQ(g.familyGroup.asChild, -7);
            EXPECT_EQ(g.familyGroup.recordList, L"old");
        }
    }
}

TEST(ReportDispatch, PedigreeAndFamilyGroupVariants)
{
    struct Case {
        int chartType, indexType;
        int32_t marriage;   // handed in
        int32_t mode, limit, mrin, makeIndex, indexOnly;
    };
    // Single chart reads generations per page (4 here); blank chart and the
    // hidden type use no marriage.
    const Case cases[] = {
        {0, 0, 8, 1, 4, 8, 0, 0},
        {1, 1, 8, 2, 30, 8, 1, 0},
        {2, 0, 8, 0, 30, 0, 0, 0},
        {3, 2, 8, 3, 30, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chartType);
        ReportTabValues v = Sample(1);
        v.pedChartType = c.chartType;
        v.pedIndexType = c.indexType;
        v.pedMarriage = c.marriage;
        ReportRunParams g = Marked();
        PlanReportDispatch(v, g, FakeLookup);
        EXPECT_EQ(g.mode, c.mode);
        EXPECT_EQ(g.limit, c.limit);
        EXPECT_EQ(g.marriage, c.mrin);
        EXPECT_EQ(g.pedigree.makeIndex, c.makeIndex);
        EXPECT_EQ(g.pedigree.indexOnly, c.indexOnly);
    }
    // Family group: a list of families starts from nothing; type 0 leaves
    // the generations alone; books type picks the register.
    ReportTabValues v = Sample(2);
    v.fgrListOpt = 1;
    v.fgrType = 0;
    ReportRunParams g = Marked();
    PlanReportDispatch(v, g, FakeLookup);
    EXPECT_EQ(g.startRIN, 0);
    EXPECT_EQ(g.marriage, 0);
    EXPECT_EQ(g.limit, -7);
    v = Sample(5);
    v.booksType = 1;
    EXPECT_EQ(PlanReportDispatch(v, g, FakeLookup).key, kReportModifiedRegisterBook);
}

TEST(ReportDispatch, NameRangesAndTheContactListExport)
{
    // A first name that matches no one: a message, no report, nothing posted.
    ReportTabValues v = Sample(9, 5);
    v.nameFirst = L"Nobody";
    ReportRunParams g = Marked();
    const DispatchPlan none = PlanReportDispatch(v, g, FakeLookup);
    EXPECT_EQ(none.key, kReportNone);
    EXPECT_FALSE(none.goAhead);
    EXPECT_EQ(none.messageId, (UINT)IDS_RPT_NO_NAME_MATCH);
    // By number: the range as typed.
    v = Sample(9, 5);
    v.byName = 0;
    g = Marked();
    PlanReportDispatch(v, g, FakeLookup);
    EXPECT_EQ(g.startRIN, 10);
    EXPECT_EQ(g.endRIN, 20);
    // The marriage list sorted by number takes the number range.
    v = Sample(9, 4);
    v.marriageSort = 0;
    g = Marked();
    PlanReportDispatch(v, g, FakeLookup);
    EXPECT_EQ(g.startRIN, 10);
    EXPECT_EQ(g.toName, L"old");
    // The end-of-line list without a type starts nowhere.
    v = Sample(9, 6);
    v.endOfLineType = 0;
    PlanReportDispatch(v, g, FakeLookup);
    EXPECT_EQ(g.startRIN, 0);
    // The contact-list export is known by the kind alone.
    EXPECT_TRUE(IsTextExportChoice(9, 7));
    EXPECT_FALSE(IsTextExportChoice(9, 6));
    EXPECT_FALSE(IsTextExportChoice(1, 7));
}

// A fake report that records the mode it was made with.
struct FakeReport : CPrintObject {
    static int made;
    static int lastMode;
    BOOL OnPreparePrinting(CPrintInfo*) override { return FALSE; }
};
int FakeReport::made = 0;
int FakeReport::lastMode = 0;

// The run's host the factory is handed; this test runs nothing with it.
struct UnusedHost : ICollectHost {
    bool Run(ICollectWorker&, UINT, int, bool) override { return false; }
    int Message(const std::wstring&, UINT, UINT) override { return IDCANCEL; }
};

TEST(ReportDispatch, FactoryTableMakesOnlyWhatIsRegistered)
{
    DispatchPlan plan;
    plan.key = kReportSortedList;
    plan.objectMode = 103;
    const ReportFactory previous = RegisterReportFactory(kReportSortedList, [](const ReportRunParams&, int mode) -> CPrintObject* {
        ++FakeReport::made;
        FakeReport::lastMode = mode;
        return new FakeReport;
    });
    const ReportRunParams run;
    UnusedHost host;
    std::unique_ptr<CPrintObject> made(CreateReportObject(plan, run, host));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(FakeReport::lastMode, 103);
    EXPECT_TRUE(HasReportFactory(kReportSortedList));
    // A key without a class makes nothing (the sheet says "not built yet").
    plan.key = kReportCalendar;
    const ReportFactory calendar = RegisterReportFactory(kReportCalendar, nullptr);
    EXPECT_EQ(CreateReportObject(plan, run, host), nullptr);
    EXPECT_STRNE(ReportClassName(kReportCalendar), ReportClassName(kReportNone));
    // Keys outside the table are refused.
    EXPECT_EQ(RegisterReportFactory(kReportClassCount, [](const ReportRunParams&, int) -> CPrintObject* { return nullptr; }), nullptr);
    EXPECT_FALSE(HasReportFactory(kReportClassCount));
    RegisterReportFactory(kReportSortedList, previous);
    RegisterReportFactory(kReportCalendar, calendar);
    EXPECT_EQ(FakeReport::made, 1);
}

// ---- Rules of the tabs ---------------------------------------------------------------

TEST(ReportTabRules, PedigreeNumbering)
{
    struct Case {
        int64_t chart;
        int gens;
        PedigreeNumbers want;
    };
    const int32_t max4 = MaxPedigreeChartNumber(4);
    const Case cases[] = {
        {5, 4, {5, 11, 1, 34}},
        {1, 4, {1, 1, 1, 2}},
        {1, 6, {1, 1, 1, 2}},
        {2, 5, {2, 16, 1, 18}},
        {17, 4, {17, 15, 2, 130}},
        // 0 and negatives mean chart 1
        {0, 4, {1, 1, 1, 2}},
        {-3, 5, {1, 1, 1, 2}},
        // A chart whose continuations would pass 32 bits is brought down to the last that fits.
        {(int64_t)INT_MAX, 4, DerivePedigreeNumbers(max4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chart << "/" << c.gens);
        const PedigreeNumbers n = DerivePedigreeNumbers(c.chart, c.gens);
        EXPECT_EQ(n.chart, c.want.chart);
        EXPECT_EQ(n.prevPosition, c.want.prevPosition);
        EXPECT_EQ(n.prevChart, c.want.prevChart);
        EXPECT_EQ(n.nextChart, c.want.nextChart);
        EXPECT_GT(n.nextChart, 0);
    }
    EXPECT_EQ((int64_t)8 * (max4 - 1) + 2, (int64_t)DerivePedigreeNumbers(max4, 4).nextChart);
    EXPECT_GT((int64_t)8 * max4 + 2, (int64_t)INT_MAX);   // one chart more would not fit
    EXPECT_EQ(ClampPedigreeNumber(0), 1);
    EXPECT_EQ(ClampPedigreeNumber(-5), 1);
    EXPECT_EQ(ClampPedigreeNumber((int64_t)1 << 40), INT_MAX);
}

TEST(ReportTabRules, GenerationCapsAndSwitches)
{
    EXPECT_EQ(PedigreeGenerationCap(1, 0, L"4"), 34);
    EXPECT_EQ(PedigreeGenerationCap(1, 0, L"5"), 37);
    EXPECT_EQ(PedigreeGenerationCap(1, 0, L"6"), 36);
    EXPECT_EQ(PedigreeGenerationCap(1, 1, L"4"), 999);   // typed numbering
    EXPECT_EQ(PedigreeGenerationCap(0, 0, L"4"), 999);   // single chart
    EXPECT_EQ(PedigreeLoadCap(L"4"), 34);
    EXPECT_EQ(PedigreeLoadCap(L"x"), 37);
    const struct { int type; bool a, b, c; } sw[] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {2, 0, 0, 0}, {3, 0, 0, 1}};
    for (const auto& s : sw) {
        const PedigreeSwitches got = GetPedigreeSwitches(s.type);
        EXPECT_EQ(got.a, s.a) << s.type;
        EXPECT_EQ(got.b, s.b) << s.type;
        EXPECT_EQ(got.c, s.c) << s.type;
    }
}

TEST(ReportTabRules, PageSizesUnitsIndentAndTitles)
{
    EXPECT_EQ(GetMinimumReportSizeOf(3, false).width, 4000);
    EXPECT_EQ(GetMinimumReportSizeOf(3, true).width, 2500);
    EXPECT_EQ(GetMinimumReportSizeOf(1, false).height, 6500);
    // A large area (hundredths of an inch) is compared at a tenth.
    EXPECT_TRUE(ReportFitsArea(400, 300, {4000, 3000}, true));
    EXPECT_FALSE(ReportFitsArea(399, 300, {4000, 3000}, true));
    EXPECT_FALSE(ReportFitsArea(3999, 3000, {4000, 3000}, false));
    EXPECT_TRUE(ReportFitsArea(4000, 3000, {4000, 3000}, false));
    // Half an inch is 12.70 mm, and 12.70 mm comes back as 500.
    EXPECT_EQ(MarginToPageSetup(500, true), 1270);
    EXPECT_EQ(MarginFromPageSetup(1270, true), 500);
    EXPECT_EQ(MarginToPageSetup(504, false), 500);
    EXPECT_EQ(MarginToPageSetup(505, false), 510);
    // The indent: 0.1 inch survives 0.0999, 0.09 does not.
    EXPECT_EQ(AcceptChartIndent(0.0999), 99);
    EXPECT_EQ(AcceptChartIndent(0.25), 250);
    EXPECT_EQ(AcceptChartIndent(1.0), 1000);
    EXPECT_EQ(AcceptChartIndent(0.09), -1);
    EXPECT_EQ(AcceptChartIndent(1.5), -1);
    EXPECT_EQ(AcceptChartIndent(-1), -1);
    const struct { const wchar_t *p, *n, *s, *want; } titles[] = {
        {L"A", L"", L"B", L"A B"},
        {L"Ancestors of ", L"Ann", L"", L"Ancestors of Ann"},
        {L"Ancestors of", L"Ann", L"(1900)", L"Ancestors of Ann (1900)"},
        {L"", L"Ann", L"", L"Ann"},
        {L"P", L"", L"", L"P"},
        {L"", L"", L"", L""},
    };
    for (const auto& t : titles)
        EXPECT_EQ(ComposeTitle(t.p, t.n, t.s), t.want) << t.want;
}

TEST(ReportTabRules, WallChartBoxWidth)
{
    // Nothing but the name: its width plus 260 (ancestry) or, after
    // "  sp: ", plus 310 (descendancy).
    WallChartBoxInputs in;
    in.text1Width = 1500;
    EXPECT_EQ(EstimateWallChartBoxWidth(in), 1760);
    in.descendancy = 1;
    EXPECT_EQ(EstimateWallChartBoxWidth(in), 1810);
    EXPECT_EQ(WallChartNameSample(1, L"Ann", 0, 0, 0, 0, 0), L"  sp: Ann");
    EXPECT_EQ(WallChartNameSample(0, L"Ann", 1, 0, 1, 0, 1), L"Ann-520(b.1999 d.1999)");
    EXPECT_EQ(WallChartNameSample(0, L"Ann", 2, 0, 0, 1, 0), L"Ann-AE512I(m.1999)");
    EXPECT_EQ(WallChartNameSample(0, L"Ann", 2, 1, 0, 0, 0), L"Ann");
    // A picture beside the text widens the box; one above sets a least width.
    in = WallChartBoxInputs();
    in.text1Width = 1000;
    in.photoOpt = 1;
    in.photoPlace = 0;
    in.photoX = 800;
    EXPECT_EQ(EstimateWallChartBoxWidth(in), 850 + 1000 + 260);
    in.photoPlace = 3;
    in.photoX = 1200;
    EXPECT_EQ(EstimateWallChartBoxWidth(in), 1200 + 260);
    // A square box with a line and a shadow.
    in = WallChartBoxInputs();
    in.text1Width = 1000;
    in.box = 1;
    in.boxLine = 1;
    in.boxShadow = 1;
    EXPECT_EQ(EstimateWallChartBoxWidth(in), 1000 + 160 + 80 + 200);
    const int events[7] = {0, 0, 0, 0, 0, 0, 1};
    const int none[7] = {};
    EXPECT_TRUE(WallChartHasFactLine(events, 1, 0));
    EXPECT_FALSE(WallChartHasFactLine(events, 0, 0));
    EXPECT_FALSE(WallChartHasFactLine(none, 1, 1));
}

} // namespace
