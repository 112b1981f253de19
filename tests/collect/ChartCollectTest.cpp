// tests/collect/ChartCollectTest.cpp
// Ancestry and descendancy charts collected in the started program: row
// order and pages checked against orders worked out by hand on small
// families (pedigree collapse, an own ancestor, a cousin marriage, a
// remarriage, an adoption), the generation limit, the wall chart's rows,
// the legend, Cancel in the progress dialog, and the sample family's
// pages kept as artefacts.
#include <gtest/gtest.h>

#include "afx/ByteOrder.h"
#include "collect/ChartCollect.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/CollectFamily.h"

#include <fstream>
#include <map>

using collecttest::CollectFamily;

namespace {

// Placement record {page, second} of a RIN in the collection's file.
std::pair<int32_t, int32_t> Placement(CCollection& coll, int32_t rin)
{
    uint8_t rec[8] = {};
    if (!coll.tempFile.ReadRecord(rin, rec, 8))
        return {-1, -1};
    return {(int32_t)GetU32LE(rec), (int32_t)GetU32LE(rec + 4)};
}

std::vector<int32_t> PathOf(const CCollection& coll, int page)
{
    const ChartPageEntry* e = FindChartPageEntry(coll, page);
    return e ? e->path : std::vector<int32_t>{-1};
}

void SetChildRelationship(int32_t child, char father, char mother)
{
    std::vector<int32_t> links;
    ASSERT_GT(K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), child, 0), 0);
    CFamilyLink link;
    ASSERT_EQ(1, K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact));
    link.SetFatherRelationship(father);
    link.SetMotherRelationship(mother);
    ASSERT_EQ(1, K5_UpdateRecord(links[0], kKindFamilyLink, &link, 1));
}

TEST(AncestryChart, RowsRunFathersLinePersonMothersLineOverPagesOfTheirSize)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG ff = f.Person(L"Frans /Berg/", 'M'), fm = f.Person(L"Frida /Lund/", 'F');
    const LONG mf = f.Person(L"Mats /Ek/", 'M'), mm = f.Person(L"Maja /Ros/", 'F');
    const LONG fa = f.Person(L"Fredrik /Berg/", 'M'), mo = f.Person(L"Marta /Ek/", 'F');
    const LONG p = f.Person(L"Per /Berg/", 'M');
    f.Couple(ff, fm, {fa});
    f.Couple(mf, mm, {mo});
    f.Couple(fa, mo, {p});
    SetChildRelationship(mo, 'a', 'a');   // the mother was adopted

    // Rows by hand: Frans, Fredrik, Frida | Per, Mats | Marta, Maja.
    int gens = 10, repeat = -1;
    EXPECT_EQ(3, CollectAncestryChart(coll, gens, repeat, p, 3, 2));
    EXPECT_EQ(3, gens);
    EXPECT_EQ(0, repeat);
    EXPECT_EQ((std::vector<int32_t>{p, fa, ff}), PathOf(coll, 1));
    EXPECT_EQ((std::vector<int32_t>{p}), PathOf(coll, 2));
    EXPECT_EQ((std::vector<int32_t>{p, mo}), PathOf(coll, 3));
    EXPECT_EQ(nullptr, FindChartPageEntry(coll, 4));
    const std::map<LONG, std::pair<int32_t, int32_t>> placed = {
        {ff, {1, fa}}, {fa, {1, p}}, {fm, {1, fa}}, {p, {2, p}}, {mf, {2, mo}}, {mo, {3, p}}, {mm, {3, mo}}};
    for (const auto& e : placed)
        EXPECT_EQ(e.second, Placement(coll, e.first)) << "RIN " << e.first;
    EXPECT_TRUE(GetChartLegendFlags(coll) & kLegendAdopted) << "the mother's own mark has its legend line";

    // The generation limit: parents drawn, not expanded.
    gens = 2;
    EXPECT_EQ(1, CollectAncestryChart(coll, gens, repeat, p, 3, 2));
    EXPECT_EQ(2, gens);
    EXPECT_EQ((std::vector<int32_t>{p, fa}), PathOf(coll, 1));
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), Placement(coll, ff));

    // A person without parents: one row, one page.
    gens = 10;
    EXPECT_EQ(1, CollectAncestryChart(coll, gens, repeat, ff, 3, 2));
    EXPECT_EQ(1, gens);
    EXPECT_EQ(0, repeat);
    FreeChartCollection(coll);
    EXPECT_TRUE(coll.pageIndex.empty());
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

TEST(AncestryChart, CollapseAndOwnAncestorEndTheWalk)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Half-siblings marry: Gustav is the father of both parents.
    const LONG g1 = f.Person(L"Gunnar /Holm/", 'M'), g2 = f.Person(L"Greta /Holm/", 'F');
    const LONG g = f.Person(L"Gustav /Holm/", 'M');
    const LONG w1 = f.Person(L"Vera /Sten/", 'F'), w2 = f.Person(L"Vilma /Sund/", 'F');
    const LONG fa = f.Person(L"Filip /Holm/", 'M'), mo = f.Person(L"Maria /Holm/", 'F');
    const LONG p = f.Person(L"Pia /Holm/", 'F');
    f.Couple(g1, g2, {g});
    f.Couple(g, w1, {fa});
    f.Couple(g, w2, {mo});
    f.Couple(fa, mo, {p});

    // By hand: Gunnar, Gustav, Greta, Filip, Vera, Pia, Gustav again (cut
    // off: generation 3), Maria, Vilma.
    int gens = 10, repeat = 0;
    EXPECT_EQ(1, CollectAncestryChart(coll, gens, repeat, p, 20, 20));
    EXPECT_EQ(4, gens);
    EXPECT_EQ(3, repeat) << "the ancestor met again in generation 3";
    EXPECT_EQ((std::pair<int32_t, int32_t>{1, fa}), Placement(coll, g)) << "the first place is kept";
    EXPECT_EQ(9, coll.lineCounter) << "nine rows";

    // An own ancestor: Arne is the father of Bo, who is Arne's father.
    const LONG a = f.Person(L"Arne /Loop/", 'M'), b = f.Person(L"Bo /Loop/", 'M');
    f.Couple(b, 0, {a});
    f.Couple(a, 0, {b});
    gens = 50;
    EXPECT_EQ(1, CollectAncestryChart(coll, gens, repeat, a, 20, 20));
    EXPECT_EQ(3, coll.lineCounter) << "Arne (cut off), Bo, Arne";
    EXPECT_EQ(3, repeat);
    FreeChartCollection(coll);
}

TEST(DescendancyChart, RowsComeInPreOrderWithPathsPerPage)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Paul /Nord/", 'M'), s1 = f.Person(L"Siri /Ek/", 'F'), s2 = f.Person(L"Stina /Ask/", 'F');
    const LONG c1 = f.Person(L"Carl /Nord/", 'M'), c2 = f.Person(L"Cecilia /Nord/", 'F'), c3 = f.Person(L"Clas /Nord/", 'M');
    const LONG d = f.Person(L"Dora /Vik/", 'F'), g1 = f.Person(L"Gert /Nord/", 'M');
    const LONG m1 = f.Couple(p, s1, {c1, c2});
    const LONG m2 = f.Couple(c1, d, {g1});
    const LONG m3 = f.Couple(p, s2, {c3});
    SetChildRelationship(c3, 'g', 'g');   // the file keeps one letter per link

    // Rows by hand: Paul, m1, Carl | m2, Gert | Cecilia, m3 | Clas.
    int gens = 10, repeat = -1;
    EXPECT_EQ(4, CollectDescendancyChart(coll, gens, repeat, p, 3, 2, 0));
    EXPECT_EQ(3, gens);
    EXPECT_EQ(0, repeat);
    EXPECT_EQ((std::vector<int32_t>{p}), PathOf(coll, 1));
    EXPECT_EQ((std::vector<int32_t>{p, m1, c1, m2}), PathOf(coll, 2));
    EXPECT_EQ((std::vector<int32_t>{p, m1, c2}), PathOf(coll, 3));
    EXPECT_EQ((std::vector<int32_t>{p, m3, c3}), PathOf(coll, 4));
    EXPECT_EQ((std::vector<uint16_t>{'I', 'M', 'I', 'M'}), FindChartPageEntry(coll, 2)->states);
    EXPECT_EQ((std::pair<int32_t, int32_t>{2, 2}), Placement(coll, g1));
    EXPECT_EQ((std::pair<int32_t, int32_t>{4, 1}), Placement(coll, c3));
    EXPECT_TRUE(GetChartLegendFlags(coll) & kLegendGuardian);
    EXPECT_FALSE(GetChartLegendFlags(coll) & kLegendAdopted);

    // The wall chart gives back the rows of marriages with children:
    // Paul, Carl, Gert | Cecilia, Clas.
    gens = 10;
    EXPECT_EQ(2, CollectDescendancyChart(coll, gens, repeat, p, 3, 2, 1));
    EXPECT_EQ((std::vector<int32_t>{p, m1, c2}), PathOf(coll, 2));

    // Generation limit 2: the last generation shows its marriages, no children.
    gens = 2;
    EXPECT_EQ(3, CollectDescendancyChart(coll, gens, repeat, p, 3, 2, 0));
    EXPECT_EQ(2, gens);
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), Placement(coll, g1));
    EXPECT_EQ((std::vector<int32_t>{p, m1, c1, m2}), PathOf(coll, 2));
    FreeChartCollection(coll);
}

TEST(DescendancyChart, ADescendantReachedTwiceIsWalkedOnce)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Olof /Dal/", 'M'), w = f.Person(L"Olga /Dal/", 'F');
    const LONG a = f.Person(L"Anders /Dal/", 'M'), b = f.Person(L"Britt /Dal/", 'F');
    const LONG aw = f.Person(L"Ada /Ny/", 'F'), bh = f.Person(L"Bengt /Ny/", 'M');
    const LONG x = f.Person(L"Xerxes /Dal/", 'M'), y = f.Person(L"Ylva /Ny/", 'F');
    const LONG z = f.Person(L"Zara /Dal/", 'F'), zz = f.Person(L"Zenia /Dal/", 'F');
    f.Couple(p, w, {a, b});
    f.Couple(a, aw, {x});
    f.Couple(bh, b, {y});
    const LONG cousins = f.Couple(x, y, {z});
    f.Couple(0, z, {zz});
    // Olof, m, Anders, m, Xerxes, m(cousins), Zara, m, Zenia, Britt, m,
    // Ylva, m(cousins), Zara again (not walked): 14 rows.
    int gens = 10, repeat = 0;
    EXPECT_EQ(1, CollectDescendancyChart(coll, gens, repeat, p, 20, 20, 0));
    EXPECT_EQ(14, coll.lineCounter);
    EXPECT_EQ((std::pair<int32_t, int32_t>{1, 7}), Placement(coll, z)) << "the first place is kept";
    EXPECT_EQ((std::pair<int32_t, int32_t>{1, 9}), Placement(coll, zz));
    (void)cousins;
    FreeChartCollection(coll);
}

TEST(ChartCollection, CancelInTheProgressDialogLeavesNothing)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // A line of 400 fathers: long enough to be cancelled on the way.
    LONG child = f.Person(L"Ivar /Lang/", 'M');
    const LONG first = child;
    for (int i = 0; i < 400; ++i) {
        const LONG father = f.Person(L"Ivar /Lang/", 'M');
        f.Couple(father, 0, {child});
        child = father;
    }
    const std::wstring temp = collecttest::TempFolder();
    const size_t before = CollectFamily::FilesLike(temp, L"~JXDUPPD").size();
    for (bool descendancy : {false, true}) {
        SCOPED_TRACE(descendancy ? "descendancy" : "ancestry");
        collecttest::CancelPress run(3, descendancy ? nullptr : L"collect-progress.png");
        run.collection = &coll;
        int gens = 1000, repeat = 0;
        const int pages = descendancy ? CollectDescendancyChart(coll, gens, repeat, child, 5, 5, 0)
                                      : CollectAncestryChart(coll, gens, repeat, first, 5, 5);
        EXPECT_TRUE(run.pressed);
        EXPECT_GT(run.pagesWhenPressed, 0) << "the press came during the walk";
        EXPECT_EQ(0, pages);
        EXPECT_TRUE(coll.pageIndex.empty());
        EXPECT_FALSE(coll.tempFile.IsOpen());
        EXPECT_EQ(before, CollectFamily::FilesLike(temp, L"~JXDUPPD").size()) << "no temp file is left";
        if (!descendancy) {
            EXPECT_TRUE(run.shot);
        }
    }
    // Not cancelled, the same walk completes: 401 rows on 81 pages.
    int gens = 1000, repeat = 0;
    EXPECT_EQ(81, CollectAncestryChart(coll, gens, repeat, first, 5, 5));
    EXPECT_EQ(401, gens);
    FreeChartCollection(coll);
}

TEST(ChartCollection, SampleFamilyPagesAreKept)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    LONG top = root;
    for (ParentFamily pf = GetParentFamily(top); pf.father; pf = GetParentFamily(top))
        top = pf.father;
    ASSERT_NE(top, root);

    int gens = 10, repeat = 0;
    const int ancestry = CollectAncestryChart(coll, gens, repeat, root, 6, 8);
    ASSERT_GT(ancestry, 0);
    EXPECT_GE(gens, 4);
    collecttest::DumpChartPages(coll, L"collect-ancestry.txt", ancestry, gens, repeat);

    // From the top of the fourteen-generation line down to the youngest.
    gens = 20;
    const int descendancy = CollectDescendancyChart(coll, gens, repeat, top, 6, 8, 0);
    ASSERT_GT(descendancy, 1);
    EXPECT_GE(gens, 14);
    EXPECT_TRUE(GetChartLegendFlags(coll) & kLegendAdopted) << "the adopted tenth child";
    collecttest::DumpChartPages(coll, L"collect-descendancy.txt", descendancy, gens, repeat);
    // The descendancy chart's placement: the root stands on a page.
    int32_t rec[2];
    uint8_t raw[8];
    ASSERT_TRUE(coll.tempFile.ReadRecord(root, raw, 8));
    rec[0] = (int32_t)GetU32LE(raw);
    rec[1] = (int32_t)GetU32LE(raw + 4);
    EXPECT_GE(rec[0], 1);
    EXPECT_GE(rec[1], 1);
    FreeChartCollection(coll);
}

} // namespace
