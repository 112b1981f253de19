// tests/search/RelationshipSearchTest.cpp
// The relationship search on families built through K5_: siblings,
// half-siblings, an ancestor, the same person twice, double cousins, a
// family with a wife only, pedigree collapse, a person who is his own
// ancestor, and the limit of 100 results.
#include "search/RelationshipSearch.h"
#include "tests/search/SearchTestFamily.h"

#include <gtest/gtest.h>

namespace {

std::vector<int32_t> Trail(const CRelationshipSearch& s, int index)
{
    return s.GetTrail(index);
}

} // namespace

TEST(RelationshipSearch, SiblingsHalfSiblingsAncestorAndSelf)
{
    SearchTestFamily f;
    const LONG grandfather = f.Person(L"Heinrich /Vogel/", 'M'), grandmother = f.Person(L"Ilse /Brandt/", 'F');
    const LONG father = f.Person(L"Jürgen /Vogel/", 'M');
    const LONG mother1 = f.Person(L"Anna /Kühn/", 'F'), mother2 = f.Person(L"Eleni /Papadopoulou/", 'F');
    const LONG a = f.Person(L"Lukas /Vogel/", 'M'), b = f.Person(L"Sophie /Vogel/", 'F');
    const LONG half = f.Person(L"Nikos /Vogel/", 'M');
    f.Couple(grandfather, grandmother, {father});
    const LONG parents = f.Couple(father, mother1, {a, b});
    f.Couple(father, mother2, {half});

    CRelationshipSearch s;
    // Siblings: father and mother are found once each; one couple result,
    // through the father.
    s.Find(a, b);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetResult(0).ancestor, parents);
    EXPECT_EQ(s.GetResult(0).couple, 1);
    EXPECT_EQ(s.GetResult(0).generations1, 1);
    EXPECT_EQ(s.GetResult(0).generations2, 1);
    EXPECT_TRUE(Trail(s, s.GetResult(0).trail1).empty());
    EXPECT_EQ(s.GetCommonAncestors(), (std::vector<int32_t>{father, mother1}));

    // Half-siblings: one person.
    s.Find(a, half);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetResult(0).ancestor, father);
    EXPECT_EQ(s.GetResult(0).couple, 0);

    // The second person is an ancestor of the first.
    s.Find(b, grandfather);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetResult(0).ancestor, grandfather);
    EXPECT_EQ(s.GetResult(0).couple, 0);
    EXPECT_EQ(Trail(s, s.GetResult(0).trail1), (std::vector<int32_t>{father}));
    EXPECT_TRUE(Trail(s, s.GetResult(0).trail2).empty());
    EXPECT_EQ(s.GetResult(0).generations1, 2);
    EXPECT_EQ(s.GetResult(0).generations2, 0);

    // The same person twice: the person himself, both counts 0.
    s.Find(a, a);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetResult(0).ancestor, a);
    EXPECT_EQ(s.GetResult(0).generations1, 0);
    EXPECT_EQ(s.GetResult(0).generations2, 0);

    // Unrelated: the mothers.
    s.Find(mother1, mother2);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
}

TEST(RelationshipSearch, DoubleCousinsAndAWifeOnlyFamily)
{
    SearchTestFamily f;
    const LONG pa = f.Person(L"Taro /Yamada/", 'M'), pm = f.Person(L"Hanako /Yamada/", 'F');
    const LONG qa = f.Person(L"Ichiro /Suzuki/", 'M'), qm = f.Person(L"Yoko /Suzuki/", 'F');
    const LONG b1 = f.Person(L"Kenji /Yamada/", 'M'), b2 = f.Person(L"Hiroshi /Yamada/", 'M');
    const LONG s1 = f.Person(L"Yuki /Suzuki/", 'F'), s2 = f.Person(L"Aiko /Suzuki/", 'F');
    const LONG c1 = f.Person(L"Sora /Yamada/", 'M'), c2 = f.Person(L"Hina /Yamada/", 'F');
    const LONG p1 = f.Couple(pa, pm, {b1, b2});
    const LONG p2 = f.Couple(qa, qm, {s1, s2});
    f.Couple(b1, s1, {c1});
    f.Couple(b2, s2, {c2});

    CRelationshipSearch s;
    s.Find(c1, c2);
    ASSERT_EQ(s.GetCount(), 2) << "one couple result per shared couple";
    EXPECT_EQ(s.GetResult(0).ancestor, p1);
    EXPECT_EQ(s.GetResult(1).ancestor, p2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.GetResult(i).couple, 1);
        EXPECT_EQ(s.GetResult(i).generations1, 2);
        EXPECT_EQ(s.GetResult(i).generations2, 2);
    }

    // A family with a wife and no husband: a couple result through the wife.
    const LONG widow = f.Person(L"Мария /Иванова/", 'F');
    const LONG x = f.Person(L"Пётр /Иванов/", 'M'), y = f.Person(L"Ольга /Иванова/", 'F');
    const LONG wifeOnly = f.Couple(0, widow, {x, y});
    s.Find(x, y);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetResult(0).ancestor, wifeOnly);
    EXPECT_EQ(s.GetResult(0).couple, 1);
}

TEST(RelationshipSearch, PedigreeCollapseListsOnlyDisjointPairings)
{
    SearchTestFamily f;
    const LONG x = f.Person(L"Jean /Martin/", 'M'), y = f.Person(L"Hélène /Dubois/", 'F');
    const LONG c1 = f.Person(L"Paul /Martin/", 'M'), c2 = f.Person(L"Marie /Martin/", 'F');
    const LONG c3 = f.Person(L"Luc /Martin/", 'M');
    const LONG w1 = f.Person(L"Claire /Roux/", 'F'), h2 = f.Person(L"Émile /Faure/", 'M');
    const LONG d1 = f.Person(L"Louis /Martin/", 'M'), d2 = f.Person(L"Élise /Faure/", 'F');
    const LONG e = f.Person(L"René /Martin/", 'M'), z = f.Person(L"Zoé /Martin/", 'F');
    const LONG xy = f.Couple(x, y, {c1, c2, c3});
    f.Couple(c1, w1, {d1});
    f.Couple(h2, c2, {d2});
    f.Couple(d1, d2, {e});   // first cousins marry: e descends from x twice
    f.Couple(c3, 0, {z});

    CRelationshipSearch s;
    s.Find(e, z);
    ASSERT_EQ(s.GetCount(), 2) << "each line of e pairs with z's line";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.GetResult(i).ancestor, xy);
        EXPECT_EQ(s.GetResult(i).generations1, 3);
        EXPECT_EQ(s.GetResult(i).generations2, 2);
        EXPECT_EQ(Trail(s, s.GetResult(i).trail2), (std::vector<int32_t>{c3}));
    }
    EXPECT_NE(Trail(s, s.GetResult(0).trail1), Trail(s, s.GetResult(1).trail1));

    // e and his own father d1: d1 is the nearest common ancestor on one
    // side; of the two lines from x, the one through d1 shares c1 with d1's
    // own line and is left out.
    s.Find(e, d1);
    ASSERT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.GetResult(0).ancestor, d1);
    EXPECT_EQ(s.GetResult(0).generations1, 1);
    EXPECT_EQ(s.GetResult(0).generations2, 0);
    EXPECT_EQ(s.GetResult(1).ancestor, xy);
    EXPECT_EQ(Trail(s, s.GetResult(1).trail1), (std::vector<int32_t>{d2, c2}));
    EXPECT_EQ(Trail(s, s.GetResult(1).trail2), (std::vector<int32_t>{c1}));
}

TEST(RelationshipSearch, OwnAncestorEndsWithoutResultOrMessage)
{
    SearchTestFamily f;
    const LONG a = f.Person(L"Ada /Loop/", 'F'), b = f.Person(L"Bert /Loop/", 'M');
    f.Couple(b, 0, {a});
    f.Couple(0, a, {b});   // faulty data: each is the other's parent
    CRelationshipSearch s;
    s.Find(a, b);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
}

TEST(RelationshipSearch, ExactlyTheFirstHundredPairings)
{
    SearchTestFamily f;
    LONG xy = 0;
    const auto [p1, p2] = f.ManyPairings(&xy);

    CRelationshipSearch s;
    s.Find(p1, p2);
    ASSERT_EQ(s.GetCount(), CRelationshipSearch::kMaxResults);
    const RelationshipResult& first = s.GetResult(0);
    for (int i = 0; i < s.GetCount(); ++i) {
        const RelationshipResult& r = s.GetResult(i);
        EXPECT_EQ(r.ancestor, xy);
        EXPECT_EQ(r.couple, 1);
        EXPECT_EQ(r.generations1, 5);
        EXPECT_EQ(r.trail1, first.trail1 + i / 16) << "first-side trails in order";
        EXPECT_EQ(r.trail2, first.trail2 + i % 16) << "each paired with every second-side trail";
    }
}
