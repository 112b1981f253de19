// tests/collect/PedigreeCollectTest.cpp
// The pedigree chart collected in the started program: positions and
// continuation chart numbers against an ahnentafel worked out by hand
// (numbers by formula with their gaps, sequential numbers), the queue's
// order, pedigree collapse, the name index (keys, collation, pages, index
// only), the first chart's spouse, refused options, Cancel, and the sample
// family's pages kept as an artefact.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/PedigreeCollect.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/CollectFamily.h"

#include <map>

using collecttest::CollectFamily;

namespace {

// A pedigree by ahnentafel number: person k has father 2k and mother
// 2k + 1, for every k present whose parents are present.
std::map<int, LONG> BuildAhnentafel(CollectFamily& f, int last, const std::vector<int>& missing)
{
    std::map<int, LONG> rin;
    for (int k = 1; k <= last; ++k) {
        if (std::find(missing.begin(), missing.end(), k) != missing.end())
            continue;
        const std::wstring name = L"P" + std::to_wstring(k) + L" /Ahnen/";
        rin[k] = f.Person(name.c_str(), k % 2 ? 'F' : 'M');
    }
    for (const auto& e : rin) {
        const int k = e.first;
        if (rin.count(2 * k) && rin.count(2 * k + 1))
            f.Couple(rin[2 * k], rin[2 * k + 1], {e.second});
    }
    return rin;
}

PedigreeOptions Options(LONG rin, int mode, int total, int perChart)
{
    PedigreeOptions o;
    o.mode = mode;
    o.rin = rin;
    o.totalGenerations = total;
    o.generationsPerChart = perChart;
    o.firstChart = 1;
    o.nextChart = 2;
    o.indexRowsPerPage = 5;
    return o;
}

std::vector<int> ChartNumbers(CCollection& coll)
{
    std::vector<int> out;
    for (int p = 1;; ++p) {
        const PedigreePageEntry* e = SortPedigreeIndex(coll, p);
        if (!e)
            return out;
        out.push_back(e->kind == 0 ? e->chart->chart : -e->firstRow - 1);
    }
}

PedigreePlacement Placed(CCollection& coll, LONG rin)
{
    PedigreePlacement p;
    FindPedigreeChartEntry(coll, rin, p);
    return p;
}

TEST(PedigreeChart, ContinuationChartsAreNumberedByFormulaOrInSequence)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Seven generations; number 10 has no parents, so its chart (4) is missing.
    auto a = BuildAhnentafel(f, 127, {20, 21, 40, 41, 42, 43, 80, 81, 82, 83, 84, 85, 86, 87});
    PedigreeOptions o = Options(a[1], 2, 7, 4);
    EXPECT_EQ(8, CollectPedigreeChart(coll, o));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}), ChartNumbers(coll)) << "positions 8-15 continue on 2-9";
    const struct {
        int ahnen, chart, position;
    } placed[] = {{1, 1, 1}, {8, 1, 8}, {15, 1, 15}, {16, 2, 2}, {17, 2, 3}, {64, 2, 8}, {127, 9, 15},
                  {96, 6, 8}, {10, 1, 10}};
    for (const auto& p : placed) {
        EXPECT_EQ(p.chart, Placed(coll, a[p.ahnen]).chart) << "ahnentafel " << p.ahnen;
        EXPECT_EQ(p.position, Placed(coll, a[p.ahnen]).position) << "ahnentafel " << p.ahnen;
    }
    const PedigreePageEntry* second = SortPedigreeIndex(coll, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(a[8], second->chart->rin);
    EXPECT_EQ(a[9], second->chart->spouse) << "the other parent";
    EXPECT_EQ(1, second->chart->previousChart);
    EXPECT_EQ(8, second->chart->previousPosition);
    EXPECT_EQ(4, second->chart->generation);
    EXPECT_EQ(9, second->chart->firstContinuation) << "the next number when its walk began";

    o.numbering = 1;
    EXPECT_EQ(8, CollectPedigreeChart(coll, o));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), ChartNumbers(coll)) << "dense, in the order of the walk";
    EXPECT_EQ(8, Placed(coll, a[127]).chart) << "15 was the seventh to continue";

    // A single chart without index: one page, no walk.
    o.mode = 1;
    EXPECT_EQ(1, CollectPedigreeChart(coll, o));
    EXPECT_EQ(0, Placed(coll, a[2]).chart);
    // Mode 0: a blank chart, nothing collected.
    o.mode = 0;
    EXPECT_EQ(1, CollectPedigreeChart(coll, o));
    EXPECT_TRUE(coll.pageIndex.empty());
    EXPECT_FALSE(coll.tempFile.IsOpen());
    FreePedigreeCollection(coll);
}

TEST(PedigreeChart, CollapseKeepsTheFirstPlaceAndTheQueueIsFirstInFirstOut)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Two generations per chart: every generation continues on a new chart.
    // The same couple are the parents of both grandfathers (4 and 6).
    auto a = BuildAhnentafel(f, 7, {});
    const LONG gf = f.Person(L"Great /Grand/", 'M'), gm = f.Person(L"Great /Granny/", 'F');
    f.Couple(gf, gm, {a[4], a[6]});
    PedigreeOptions o = Options(a[1], 2, 10, 2);
    o.numbering = 1;
    // Charts: 1 (1, 2, 3); 2 from 2 (4, 5); 3 from 3 (6, 7); 4 from 4 and
    // 5 from 6, both for the great-grandparents: walked first in, first
    // out, chart 4 places them and chart 5 finds them placed.
    EXPECT_EQ(5, CollectPedigreeChart(coll, o));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), ChartNumbers(coll));
    EXPECT_EQ(4, Placed(coll, gf).chart) << "placed on the chart walked first";
    EXPECT_EQ(2, Placed(coll, gf).position);
    const PedigreePageEntry* fourth = SortPedigreeIndex(coll, 4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(a[4], fourth->chart->rin);
    FreePedigreeCollection(coll);
}

TEST(PedigreeChart, NameIndexSortsByCollationAndPagesByRows)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Per /Mark/", 'U');
    const LONG fa = f.Person(L"Ola /\x0141o\x015B/", 'M'), mo = f.Person(L"Anna Maria /van  der Berg/", 'F');
    const LONG ff = f.Person(L"Bo /Berg/", 'M'), fm = f.Person(L"Eva //", 'F');
    const LONG mf = f.Person(L"Lars /Laan/", 'M'), mm = f.Person(L"\x0396\x03C9\x03AE /\x0391\x03BB\x03B5\x03BE\x03AF\x03BF\x03C5/", 'F');
    const LONG spouse = f.Person(L"Kim /Zorn/", 'M');
    f.Couple(fa, mo, {p});
    f.Couple(ff, fm, {fa});
    f.Couple(mf, mm, {mo});
    const LONG m = f.Couple(spouse, p);   // the chosen person, of unknown sex, in the wife's place

    EXPECT_EQ(std::wstring(L"VAN DER BERG ANNA MA") + std::wstring(36, L' '),
              MakePedigreeIndexKey(L"van  der Berg", L"Anna", L"Maria"));
    EXPECT_EQ(std::wstring(L" EVA") + std::wstring(52, L' '), MakePedigreeIndexKey(L"", L"Eva", L""));

    PedigreeOptions o = Options(p, 1, 4, 4);
    o.indexWanted = 1;
    o.marriage = m;
    o.indexRowsPerPage = 3;
    // One chart, then 8 rows (7 people and the spouse) on pages of 3.
    EXPECT_EQ(4, CollectPedigreeChart(coll, o));
    EXPECT_EQ((std::vector<int>{1, -1, -4, -7}), ChartNumbers(coll));
    EXPECT_EQ(8, PedigreeIndexRowCount(coll));
    const PedigreePageEntry* first = SortPedigreeIndex(coll, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(spouse, first->chart->spouse) << "the partner with the other RIN";
    // Sorted: no surname first, then by collation: Łoś after Laan, before Mark;
    // Greek after Latin.
    const std::vector<LONG> expected{fm, ff, mf, fa, p, mo, spouse, mm};
    std::vector<LONG> got;
    int32_t row[3];
    for (int32_t i = 0; ReadPedigreeRecord(coll, i, row); ++i)
        got.push_back(row[0]);
    EXPECT_EQ(expected, got);
    EXPECT_FALSE(ReadPedigreeRecord(coll, 8, row));
    ASSERT_TRUE(ReadPedigreeRecord(coll, 7, row));
    EXPECT_EQ(1, row[1]);
    EXPECT_EQ(7, row[2]) << "the mother's mother at position 7";
    ASSERT_TRUE(ReadPedigreeRecord(coll, 6, row));
    EXPECT_EQ(0, row[2]) << "the spouse row has position 0";

    // Index only: the index pages alone.
    o.indexOnly = 1;
    EXPECT_EQ(3, CollectPedigreeChart(coll, o));
    EXPECT_EQ((std::vector<int>{-1, -4, -7}), ChartNumbers(coll));
    FreePedigreeCollection(coll);
}

TEST(PedigreeChart, OptionsThatCannotPaginateAreRefused)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Per /Ek/", 'M');
    PedigreeOptions o = Options(p, 2, 4, 1);
    EXPECT_EQ(0, CollectPedigreeChart(coll, o));
    o.generationsPerChart = 4;
    o.indexWanted = 1;
    o.indexRowsPerPage = 0;
    EXPECT_EQ(0, CollectPedigreeChart(coll, o));
    ASSERT_EQ(2u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_PEDIGREE_GENS_PER_CHART), f.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_PEDIGREE_INDEX_ROWS), f.boxes.Boxes()[1].text);
    EXPECT_TRUE(coll.pageIndex.empty());
    // A person without parents: one page, and no dialog without an index.
    o.indexWanted = 0;
    EXPECT_EQ(1, CollectPedigreeChart(coll, o));
    FreePedigreeCollection(coll);
}

TEST(PedigreeChart, CancelLeavesNothingAndTheSampleFamilyIsKept)
{
    {
        CollectFamily f(false);
        ASSERT_TRUE(f.Started());
        CCollection coll;
        LONG child = f.Person(L"Ivar /Lang/", 'M');
        const LONG first = child;
        for (int i = 0; i < 300; ++i) {
            const LONG father = f.Person(L"Ivar /Lang/", 'M');
            f.Couple(father, 0, {child});
            child = father;
        }
        const std::wstring temp = collecttest::TempFolder();
        const size_t before = CollectFamily::FilesLike(temp, L"~JXDUPPD").size() +
                              CollectFamily::FilesLike(temp, L"pedindex").size();
        PedigreeOptions o = Options(first, 2, 400, 2);
        o.indexWanted = 1;
        collecttest::CancelPress press(20, nullptr);
        press.collection = &coll;
        EXPECT_EQ(0, CollectPedigreeChart(coll, o));
        EXPECT_TRUE(press.pressed);
        EXPECT_GT(press.pagesWhenPressed, 0);
        EXPECT_TRUE(coll.pageIndex.empty());
        EXPECT_EQ(before, CollectFamily::FilesLike(temp, L"~JXDUPPD").size() +
                              CollectFamily::FilesLike(temp, L"pedindex").size());
    }
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG root = K5_GetHeaderDword730();
    PedigreeOptions o = Options(root, 2, 8, 3);
    o.indexWanted = 1;
    o.indexRowsPerPage = 12;
    const int pages = CollectPedigreeChart(coll, o);
    ASSERT_GT(pages, 2);
    std::vector<std::wstring> lines{L"pages " + std::to_wstring(pages)};
    for (int p = 1; p <= pages; ++p) {
        const PedigreePageEntry* e = SortPedigreeIndex(coll, p);
        ASSERT_NE(e, nullptr);
        if (e->kind == 0) {
            const PedigreeChartRecord& c = *e->chart;
            lines.push_back(L"page " + std::to_wstring(p) + L": chart " + std::to_wstring(c.chart) + L" of " +
                            collecttest::NameOf(c.rin) + L", spouse " +
                            (c.spouse ? collecttest::NameOf(c.spouse) : L"-") + L", from chart " +
                            std::to_wstring(c.previousChart) + L" position " + std::to_wstring(c.previousPosition) +
                            L", generation " + std::to_wstring(c.generation));
            continue;
        }
        lines.push_back(L"page " + std::to_wstring(p) + L": name index from row " + std::to_wstring(e->firstRow));
        int32_t row[3];
        for (int32_t i = e->firstRow; i < e->firstRow + o.indexRowsPerPage && ReadPedigreeRecord(coll, i, row); ++i)
            lines.push_back(L"    " + collecttest::NameOf(row[0]) + L"  chart " + std::to_wstring(row[1]) +
                            L" position " + std::to_wstring(row[2]));
    }
    collecttest::WriteArtefact(L"collect-pedigree.txt", lines);
    FreePedigreeCollection(coll);
}

} // namespace
