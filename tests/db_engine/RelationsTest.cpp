// tests/db_engine/RelationsTest.cpp
// Families through the K5_ relation functions: marriages, children linked
// and reordered, further families taken as adoptions, one-parent families,
// parentless children joining a family, and the bad-code messages.
#include "db/engine/K5.h"
#include "tests/db_engine/RecordLayerKit.h"

namespace {

// Constructing a Family makes its in-memory file the engine behind the K5_ functions, which take
// no file argument; destroying it clears the engine. Two live at once would interfere: the second
// takes over the calls, and its end leaves the first without an engine.
struct Family : rlkit::MemFamilyFile {
    Family() { K5_SetEngine(&file); }
    ~Family() { K5_SetEngine(nullptr); }
    int32_t Person(char sex) { return AddIndividuals(1, sex)[0]; }
    // The buffer and the limit passed along are both eight, so keep test families within that. A
    // negative or zero result gives an empty vector.
    std::vector<int32_t> Children(int32_t m)
    {
        int32_t out[8] = {};
        int n = K5_GetRelation(m, kRelChildren, 8, out);
        return std::vector<int32_t>(out, out + (n > 0 ? n : 0));
    }
    // Ignores the returned count and keeps the non-zero slots of four, so chain order is preserved
    // and a person without marriages gives an empty vector.
    std::vector<int32_t> Marriages(int32_t ind)
    {
        int32_t out[4] = {};
        K5_GetRelation(ind, kRelMarriages, 4, out);
        std::vector<int32_t> v;
        for (int32_t m : out)
            if (m) v.push_back(m);
        return v;
    }
    // Returns byte 37 of the link record, which the tests compare with 'b' and 'a', or -1 when the
    // record can't be read.
    int LinkLetter(int32_t link)
    {
        uint8_t rec[kMaxRecordSize];
        return file.ReadRecord(kTypeFamilyLink, link, rec) ? rec[37] : -1;
    }
};

TEST(Relations, MarriageChildrenAndOrder)
{
    Family f;
    int32_t father = f.Person('M'), mother = f.Person('F');
    int32_t c1 = f.Person('F'), c2 = f.Person('M'), c3 = f.Person('M');
    // The last argument 0 means no existing marriage, so one is made and its number returned.
    int32_t m = K5_SetRelation(father, mother, kRelHusband, 0);
    ASSERT_GT(m, 0);
    int32_t spouses[2] = {};
    // The result is 1 although two slots are filled: husband in slot 0, wife in slot 1.
    EXPECT_EQ(K5_GetRelation(m, kRelSpouses, 0, spouses), 1);
    EXPECT_EQ(spouses[0], father);
    EXPECT_EQ(spouses[1], mother);
    EXPECT_EQ(f.Marriages(mother), std::vector<int32_t>{m});

    // A child can be added from either side: child first with kRelFather, or a parent first with
    // kRelChildren. Both forms return the marriage number and append the child last.
    EXPECT_EQ(K5_SetRelation(c1, 0, kRelFather, m), m);
    EXPECT_EQ(K5_SetRelation(father, c2, kRelChildren, m), m);
    EXPECT_EQ(K5_SetRelation(mother, c3, kRelChildren, m), m);
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c1, c2, c3}));
    // Taken before the repeated call, so that a superfluous link record would show as a higher
    // number.
    int32_t links = f.file.GetHighestRecordNumber(CodeOf(kKindFamilyLink));
    EXPECT_EQ(K5_SetRelation(c2, 0, kRelFather, m), m) << "already in the family";
    EXPECT_EQ(f.file.GetHighestRecordNumber(CodeOf(kKindFamilyLink)), links) << "no new link";
    // The last argument says what the number is: 0 for a marriage, 1 for a person.
    EXPECT_EQ(K5_GetRelationCount(m, kRelChildren, 0), 3);
    EXPECT_EQ(K5_GetRelationCount(father, kRelChildren, 1), 3);

    int32_t parents[3] = {};
    // A parent family fills three slots: marriage, husband, wife.
    EXPECT_EQ(K5_GetRelation(c3, kRelParents, 0, parents), 1);
    EXPECT_EQ(parents[0], m);
    EXPECT_EQ(parents[1], father);
    EXPECT_EQ(parents[2], mother);
    int32_t prev[3] = {};
    EXPECT_EQ(K5_GetRelation(c2, kRelPreviousSibling, 0, prev), 1);
    EXPECT_EQ(prev[0], c1);
    EXPECT_EQ(K5_GetRelation(c1, kRelPreviousSibling, 0, prev), 0);

    const int32_t reversed[] = {c3, c2, c1};
    EXPECT_EQ(K5_SetOrder(m, reversed, kRelChildren, 3), 1);
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c3, c2, c1}));
    // The single entry names one child of three, yet the call returns 1. The next order has the
    // right length but holds the father in place of c2, and that gives 0.
    EXPECT_EQ(K5_SetOrder(m, reversed, kRelChildren, 1), 1);
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c3, c2, c1})) << "a count of 1 changes nothing";
    const int32_t stranger[] = {c3, father, c1};
    EXPECT_EQ(K5_SetOrder(m, stranger, kRelChildren, 3), 0) << "an order that does not name every child is refused";
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c3, c2, c1}));

    int32_t second = f.Person('F');
    int32_t m2 = K5_SetRelation(father, second, kRelHusband, 0);
    EXPECT_EQ(f.Marriages(father), (std::vector<int32_t>{m, m2}));
    const int32_t order[] = {m2, m};
    EXPECT_EQ(K5_SetOrder(father, order, kRelMarriages, 2), 1);
    EXPECT_EQ(f.Marriages(father), (std::vector<int32_t>{m2, m}));

    // Success is 0 here, unlike the 1 of K5_SetOrder, and -1 means nothing was removed. Taking out
    // the middle child must join its neighbours: c3, c2, c1 becomes c3, c1.
    EXPECT_EQ(K5_UnSetRelation(c2, m, kRelChildren), 0);
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c3, c1}));
    EXPECT_EQ(K5_UnSetRelation(c2, m, kRelChildren), -1) << "no longer a child there: nothing was undone";
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{c3, c1}));
    // The refused order and the failed removal above show in their return values alone, without a
    // message.
    EXPECT_TRUE(f.messages.Take().empty());
}

TEST(Relations, ParentFamiliesTakeTheOrderGivenTheFirstAsThePrimaryParents)
{
    Family f;
    const int32_t child = f.Person('F'), birth = f.Person('M'), foster = f.Person('M');
    // A spouse of 0 makes a family with just a husband, so each candidate father has a marriage of
    // his own.
    const int32_t m1 = K5_SetRelation(birth, 0, kRelHusband, 0), m2 = K5_SetRelation(foster, 0, kRelHusband, 0);
    ASSERT_EQ(K5_SetRelation(child, 0, kRelFather, m1), m1);
    ASSERT_EQ(K5_SetRelation(child, 0, kRelFather, m2), m2);
    // Asks the engine again on each call, so the checks compare the stored order and not an
    // earlier copy.
    auto parentFamilies = [&] {
        std::vector<int32_t> list;
        K5_GetRelationList(list, kRelParents, 0, child, 0);
        return list;
    };
    ASSERT_EQ(parentFamilies(), (std::vector<int32_t>{m1, m2}));
    const int32_t order[] = {m2, m1};
    EXPECT_EQ(K5_SetParentOrder(child, order, 2), 1);
    EXPECT_EQ(parentFamilies(), (std::vector<int32_t>{m2, m1}));
    int32_t parents[3] = {};
    ASSERT_EQ(K5_GetRelation(child, kRelParents, 0, parents), 1);
    EXPECT_EQ(parents[1], foster) << "the first family gives the primary parents";
    EXPECT_EQ(f.Children(m1), std::vector<int32_t>{child}) << "the families keep the child";
    EXPECT_EQ(f.Children(m2), std::vector<int32_t>{child});

    // The stored order is m2, m1 and each refused list starts with m1, so an order applied in part
    // before the refusal would show in the check after it.
    const struct { std::vector<int32_t> order; const char* why; } kRefused[] = {
        {{m1}, "a family left out"},
        {{m1, m1}, "a family named twice"},
        {{m1, m2 + 7}, "a family the child is not in"},
    };
    for (const auto& r : kRefused) {
        EXPECT_EQ(K5_SetParentOrder(child, r.order.data(), (int)r.order.size()), 0) << r.why;
        EXPECT_EQ(parentFamilies(), (std::vector<int32_t>{m2, m1})) << r.why << ": nothing changed";
    }
    EXPECT_TRUE(f.messages.Take().empty());
}

TEST(Relations, FurtherFamiliesAndOneParentFamilies)
{
    Family f;
    int32_t child = f.Person('M');
    // With kRelParents the result is the child's link number, while kRelFather with a given
    // marriage returns the marriage. That is why it can go straight to LinkLetter.
    int32_t first = K5_SetRelation(child, 0, kRelParents, 0);
    ASSERT_GT(first, 0) << "a new empty family, its link returned";
    EXPECT_EQ(f.LinkLetter(first), 'b');
    int32_t second = K5_SetRelation(child, 0, kRelParents, 0);
    EXPECT_EQ(f.LinkLetter(second), 'a') << "a further family counts as an adoption";
    // Counts parent families, not fathers: both families are empty of parents and the result is
    // still 2.
    EXPECT_EQ(K5_GetRelationCount(child, kRelFather, 1), 2);

    // The parent's sex picks the slot, not the relation code: a woman passed as kRelFather is
    // still stored as wife, slot 1, and a man passed as kRelMother as husband, slot 0. 'U' goes to
    // the husband's slot too.
    struct Case {
        char parentSex;
        Relation code;
        bool asWife;
    } cases[] = {{'F', kRelFather, true}, {'M', kRelMother, false}, {'U', kRelMother, false}};
    for (const Case& c : cases) {
        int32_t parent = f.Person(c.parentSex);
        int32_t kid = f.Person('F');
        int32_t m = K5_SetRelation(kid, parent, c.code, 0);
        ASSERT_GT(m, 0);
        int32_t spouses[2] = {};
        K5_GetRelation(m, kRelSpouses, 0, spouses);
        EXPECT_EQ(spouses[c.asWife ? 1 : 0], parent) << c.parentSex;
        EXPECT_EQ(spouses[c.asWife ? 0 : 1], 0) << c.parentSex;
        EXPECT_EQ(f.Marriages(parent), std::vector<int32_t>{m});
        EXPECT_EQ(f.Children(m), std::vector<int32_t>{kid});
    }
}

TEST(Relations, ParentlessChildJoinsAFamily)
{
    Family f;
    int32_t h = f.Person('M'), w = f.Person('F'), older = f.Person('M'), orphan = f.Person('F');
    int32_t m = K5_SetRelation(h, w, kRelHusband, 0);
    K5_SetRelation(older, 0, kRelFather, m);
    // The family -1 gives the child a link that belongs to no marriage.
    int32_t own = f.file.LinkChild(orphan, -1, 1);
    ASSERT_GT(own, 0) << "linked without a family";
    int32_t links = f.file.GetHighestRecordNumber(CodeOf(kKindFamilyLink));
    // Returns the existing link, and the highest link number stays as it was, so the record is
    // filled in and not replaced. The orphan is then placed after the older child.
    EXPECT_EQ(K5_SetRelation(orphan, 0, kRelParents, m), own) << "the family takes over the link";
    EXPECT_EQ(f.file.GetHighestRecordNumber(CodeOf(kKindFamilyLink)), links);
    EXPECT_EQ(f.Children(m), (std::vector<int32_t>{older, orphan}));
    int32_t parents[3] = {};
    K5_GetRelation(orphan, kRelParents, 0, parents);
    EXPECT_EQ(parents[0], m);
    EXPECT_EQ(K5_FindChildWithChildren(h, 0), orphan) << "no child has children: the last child";
}

TEST(Relations, BadCodesAreReported)
{
    Family f;
    int32_t a = f.Person('M');
    // The six bad calls run in the order of the messages checked below, so a new call must be
    // added at the matching place. The null buffer requires the code to be refused before any
    // output is written.
    EXPECT_EQ(K5_GetRelation(a, static_cast<Relation>('x'), 0, nullptr), 0);
    EXPECT_EQ(K5_GetRelationCount(a, kRelParents, 0), 0);
    EXPECT_EQ(K5_SetRelation(a, a, static_cast<Relation>(109), 0), -1);
    EXPECT_EQ(K5_UnSetRelation(a, 1, kRelParents), -1);
    EXPECT_EQ(K5_SetOrder(a, nullptr, kRelParents, 0), 0);
    // Starts with an entry so that the clearing of the list on failure can be seen.
    std::vector<int32_t> list = {7};
    EXPECT_EQ(K5_GetRinList(list, kKindIndividual, a, 'I'), 0);
    EXPECT_TRUE(list.empty());
    std::vector<std::wstring> shown = f.messages.Take();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], L"GetRelation|Bad Relation");
    EXPECT_EQ(shown[1], L"Yo|MRin can't have that relationship");
    EXPECT_EQ(shown[2], L"Error|Bad relation in SetRelation");
    EXPECT_EQ(shown[3], L"K5_UnSetRelation|Bad Relation Type");
    EXPECT_EQ(shown[4], L"Yo|Bad Relation Type in K5_SetOrder");
    EXPECT_NE(shown[5].find(L"Unknown case in GetRinList"), std::wstring::npos);
}

TEST(Relations, MarriageChainThatLoopsIsCountedOnceAndReported)
{
    Family f;
    const int32_t husband = f.Person('M');
    const int32_t m1 = K5_SetRelation(husband, f.Person('F'), kRelHusband, 0);
    const int32_t m2 = K5_SetRelation(husband, f.Person('F'), kRelHusband, 0);
    EXPECT_EQ(K5_GetRelationCount(husband, kRelMarriages, 1), 2);
    // Take also empties the message list, so the single message counted later can come from the
    // loop alone.
    EXPECT_TRUE(f.messages.Take().empty());
    // The second marriage's husband chain comes back to the first.
    ASSERT_EQ(f.file.SetRecordWord(kTypeMarriage, m2, 16, m1), 1);
    // The walk goes m1, m2 and back to m1, where it must stop: two spouses, not an endless count.
    EXPECT_EQ(K5_GetRelationCount(husband, kRelSpouses, 1), 2);
    EXPECT_EQ(f.messages.Take().size(), 1u) << "the loop is reported";
    // A number that belongs to no person counts as 0.
    EXPECT_EQ(K5_GetRelationCount(999, kRelMarriages, 1), 0);
}

} // namespace
