// tests/db_engine/RelationListsTest.cpp
// Relations as arrays by relation code and detail, a family's children and
// an owner's events made to follow an array, and the parent links of a
// duplicate merged into the kept individual.
#include "tests/db_engine/RecordLayerKit.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"

#include <cstring>

namespace {

using V = std::vector<int32_t>;

// A father with two wives: children c1, c2 of the first family, c3 of the
// second; p is linked as a child without a family.
struct Families : rlkit::K5FamilyFile {
    int32_t father = Person('M'), mother = Person('F'), wife2 = Person('F');
    int32_t c1 = Person(), c2 = Person('F'), c3 = Person(), p = Person();
    int32_t m = K5_SetRelation(father, mother, kRelHusband, 0);
    int32_t m2 = K5_SetRelation(father, wife2, kRelHusband, 0);
    int32_t l1 = K5_SetRelation(c1, 0, kRelParents, m);
    int32_t l2 = K5_SetRelation(c2, 0, kRelParents, m);
    int32_t l3 = K5_SetRelation(c3, 0, kRelParents, m2);
    int32_t lp = K5_SetRelation(p, 0, kRelParents, -1);

    V List(Relation relation, int detail, int32_t n, int32_t filter = 0)
    {
        V out = {-7};
        int count = K5_GetRelationList(out, relation, detail, n, filter);
        EXPECT_EQ(count, count < 0 ? -1 : (int)out.size());
        return count < 0 ? V{-1} : out;
    }
    V Children(int32_t marriage) { return List(kRelChildren, 0, marriage); }
    uint8_t Byte(int type, int32_t n, int at)
    {
        uint8_t rec[kMaxRecordSize] = {};
        file.ReadRecord(type, n, rec);
        return rec[at];
    }
    int32_t Word(int type, int32_t n, int at)
    {
        uint8_t rec[kMaxRecordSize] = {};
        file.ReadRecord(type, n, rec);
        int32_t v;
        std::memcpy(&v, rec + at, 4);
        return v;
    }
};

TEST(RelationLists, ByRelationAndDetail)
{
    Families f;
    ASSERT_GT(f.lp, 0);
    const int32_t first = f.Word(kTypeMarriage, f.m, words::kMarFirstChild);
    const int32_t first2 = f.Word(kTypeMarriage, f.m2, words::kMarFirstChild);
    struct Case {
        Relation relation;
        int detail;
        int32_t n, filter;
        V expected;
        const char* why;
    } cases[] = {
        {kRelSpouses, 0, f.father, 0, {f.m, f.m2}, "marriages"},
        {kRelSpouses, 1, f.father, 0, {f.m, f.father, f.mother, f.m2, f.father, f.wife2}, "with both spouses"},
        {kRelSpouses, 2, f.father, 0, {f.m, f.father, f.mother, first, f.m2, f.father, f.wife2, first2}, "and first child links"},
        {kRelSpouses, 3, f.father, 0, {f.mother, f.wife2}, "the spouses only"},
        {kRelSpouses, 3, f.mother, 0, {f.father}, "the other partner"},
        {kRelSpouses, 4, f.father, 0, {f.m, f.mother, f.m2, f.wife2}, "marriage and spouse"},
        {kRelSpouses, 0, f.c1, 0, {}, "no marriage"},
        {kRelParents, 0, f.c1, 0, {f.m}, "parents' marriage"},
        {kRelParents, 1, f.c2, 0, {f.m, f.father, f.mother}, "with the parents"},
        {kRelParents, 2, f.c2, 0, {f.m, f.father, f.mother, first}, "and the family's first child link"},
        {kRelParents, 3, f.c2, 0, {f.m, f.father, f.mother, f.l2}, "and the link itself"},
        {kRelParents, 5, f.c3, 0, {f.m2, f.l3}, "marriage and link"},
        {kRelParents, 0, f.p, 0, {}, "a link without a family is left out..."},
        {kRelParents, 5, f.p, 0, {0, f.lp}, "...except with detail 5"},
        {kRelChildren, 0, f.m, 0, {f.c1, f.c2}, "children of a marriage"},
        {kRelChildren, 1, first, 0, {f.c1, f.c2}, "children of a ring of links"},
        {kRelFamilyLinks, CodeOf(kRelParents), f.c1, 0, {f.l1}, "a child's links"},
        {kRelFamilyLinks, CodeOf(kRelParents), f.c1, f.m2, {}, "only the link to the filter's family"},
        {kRelFamilyLinks, CodeOf(kRelChildren), f.m, 0, {f.l1, f.l2}, "a marriage's links"},
        {kRelFamilyLinks, CodeOf(kRelChildren), f.m, f.c2, {f.l2}, "only the filter child's link"},
        {kRelFamilyLinks, 7, f.m, 0, {-1}, "an unknown detail"},
        {static_cast<Relation>(109), 0, f.m, 0, {-1}, "an unknown relation"},
        {kRelSpouses, 0, 999, 0, {-1}, "an individual that is not there"},
        {kRelChildren, 0, 999, 0, {-1}, "a marriage that is not there"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.List(c.relation, c.detail, c.n, c.filter), c.expected) << c.why;
    EXPECT_TRUE(f.messages.Take().empty());

    // All parents' marriages through K5_GetRelation: never more than the array holds.
    K5_SetRelation(f.c1, 0, kRelParents, f.m2);
    int32_t room[3] = {-7, -7, -7};
    EXPECT_EQ(K5_GetRelation(f.c1, kRelParents, -1, room), 2);
    EXPECT_EQ(room[0], f.m);
    EXPECT_EQ(room[1], -7) << "one number asked for, one written";
    EXPECT_EQ(K5_GetRelation(f.c1, kRelParents, -3, room), 2);
    EXPECT_EQ(room[1], f.m2);
    EXPECT_EQ(room[2], -7);
}

TEST(RelationLists, ChildrenFollowAnArray)
{
    Families f;
    V none;
    EXPECT_EQ(K5_GetLinkedList(none, kRelChildren, f.m, 0), 1) << "an empty array changes nothing";
    EXPECT_EQ(f.Children(f.m), (V{f.c1, f.c2}));

    // c3 (of the second family) is listed first and gets a link of its own;
    // c1, left out, keeps its link after the listed children.
    V order = {f.c3, f.c2};
    ASSERT_EQ(K5_GetLinkedList(order, kRelChildren, f.m, 0), 1);
    EXPECT_EQ(f.Children(f.m), (V{f.c3, f.c2, f.c1}));
    V c3Links = f.List(kRelFamilyLinks, CodeOf(kRelParents), f.c3);
    ASSERT_EQ(c3Links.size(), 2u);
    EXPECT_EQ(f.Byte(kTypeFamilyLink, c3Links[1], words::kLinkMark), 'b') << "not taken as an adoption";
    EXPECT_EQ(f.List(kRelParents, 0, f.c3), (V{f.m2, f.m}));
    EXPECT_EQ(f.Children(f.m2), V{f.c3}) << "the other family keeps its link";

    // Repeated entries and entries that are not live people are struck.
    V messy = {f.c1, 999, f.c1, -3};
    ASSERT_EQ(K5_GetLinkedList(messy, kRelChildren, f.m, 0), 1);
    EXPECT_EQ(messy, V{f.c1});
    EXPECT_EQ(f.Children(f.m), (V{f.c1, f.c3, f.c2}));
    EXPECT_EQ(f.List(kRelFamilyLinks, CodeOf(kRelChildren), f.m).size(), 3u) << "no second link for c1";

    // A childless family given only entries that are struck keeps no child
    // and its first-child word stays 0.
    const int32_t childless = K5_SetRelation(f.mother, f.wife2, kRelHusband, 0);
    ASSERT_GT(childless, 0);
    V nobody = {999, -3};
    EXPECT_EQ(K5_GetLinkedList(nobody, kRelChildren, childless, 0), 1);
    EXPECT_TRUE(nobody.empty());
    EXPECT_EQ(f.Word(kTypeMarriage, childless, words::kMarFirstChild), 0);
    EXPECT_EQ(f.Children(childless), V{});

    EXPECT_EQ(K5_GetLinkedList(order, static_cast<Relation>(999), f.m, 0), 0) << "an unknown kind";
    EXPECT_EQ(K5_GetLinkedList(order, kRelChildren, 999, 0), 0) << "a marriage that is not there";
}

TEST(RelationLists, EventsFollowAnArray)
{
    Families f;
    V events;
    for (int i = 0; i < 3; ++i) {
        events.push_back(f.file.AddRecord(CodeOf(kKindEvent), 0, nullptr));
        ASSERT_GT(events.back(), 0);
        f.file.AppendEvent(events.back(), f.c1, 'I');
    }
    V chain;
    K5_GetRinList(chain, kKindEvent, f.c1, 'I');
    ASSERT_EQ(chain, events);

    V order = {events[2], events[0], 999};
    ASSERT_EQ(K5_GetLinkedList(order, kKindEvent, f.c1, 'I'), 1);
    K5_GetRinList(chain, kKindEvent, f.c1, 'I');
    EXPECT_EQ(chain, (V{events[2], events[0]}));
    EXPECT_EQ(f.Word(kTypeEvent, events[2], words::kEvPrev), 0);
    EXPECT_EQ(f.Word(kTypeEvent, events[0], words::kEvPrev), events[2]);
    EXPECT_EQ(f.Word(kTypeEvent, events[0], words::kEvNext), 0);
    EXPECT_EQ(K5_IsRecordDeleted(kKindEvent, events[1]), 1) << "the event left out is deleted";
    EXPECT_EQ(K5_IsRecordDeleted(kKindEvent, events[0]), 0);

    V empty;
    ASSERT_EQ(K5_GetLinkedList(empty, kKindEvent, f.c1, 'I'), 1);
    K5_GetRinList(chain, kKindEvent, f.c1, 'I');
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(K5_IsRecordDeleted(kKindEvent, events[2]), 1);
}

// Sealing parts of a family link: date bytes (a status word) and the
// temple or place position.
struct Sealing {
    uint8_t status;   // stored date in status form; 0 empty
    int32_t place;    // pool position
    uint8_t temple;   // 1 names a temple
};

void SetSealing(rlkit::K5FamilyFile& f, int32_t link, Sealing s)
{
    uint8_t rec[kMaxRecordSize] = {};
    ASSERT_TRUE(f.file.ReadRecord(kTypeFamilyLink, link, rec));
    std::memset(rec + words::kLinkSealing, 0, 12);
    if (s.status) rec[words::kLinkSealing] = 0x01, rec[words::kLinkSealing + 1] = s.status;
    std::memcpy(rec + words::kLinkSealingPlace, &s.place, 4);
    rec[words::kLinkTemple] = s.temple;
    ASSERT_EQ(f.file.WriteRecord(kTypeFamilyLink, link, rec), 1);
}

Sealing GetSealing(Families& f, int32_t link)
{
    return {f.Byte(kTypeFamilyLink, link, words::kLinkSealing + 1), f.Word(kTypeFamilyLink, link, words::kLinkSealingPlace),
            f.Byte(kTypeFamilyLink, link, words::kLinkTemple)};
}

TEST(MergeParentLinks, LinksGoToTheKeptIndividual)
{
    Families f;
    // The duplicate of c1 is a child of both families.
    const int32_t dup = f.Person();
    const int32_t d1 = K5_SetRelation(dup, 0, kRelParents, f.m);
    const int32_t d2 = K5_SetRelation(dup, 0, kRelParents, f.m2);
    SetSealing(f, d1, {5, 0, 0});       // COMPLETED, no place
    SetSealing(f, f.l1, {15, 40, 1});   // SUBMITTED in a temple

    ASSERT_EQ(K5_MergeParentLinks(dup, f.c1, 1, 0, 0, 0), 1);
    // The first links are both of family m: the kept one takes the date.
    Sealing kept = GetSealing(f, f.l1);
    EXPECT_EQ(kept.status, 5);
    EXPECT_EQ(kept.place, 40);
    EXPECT_EQ(kept.temple, 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindFamilyLink, d1), 1) << "the duplicate's link to a family of the kept one goes";
    EXPECT_EQ(f.Children(f.m), (V{f.c1, f.c2}));
    EXPECT_EQ(f.List(kRelFamilyLinks, CodeOf(kRelParents), f.c1), (V{f.l1, d2})) << "the other link is the kept one's now";
    EXPECT_EQ(f.Word(kTypeFamilyLink, d2, words::kLinkChild), f.c1);
    EXPECT_EQ(f.Children(f.m2), (V{f.c3, f.c1}));
    EXPECT_EQ(f.Word(kTypeIndividual, dup, words::kIndFirstParentLink), 0);
    EXPECT_EQ(K5_HasParents(dup), 0);
}

TEST(MergeParentLinks, SealingChoicesAndPreferredLink)
{
    struct Case {
        bool keptHasLink;
        int takeDate, takeTemple;
        Sealing expected;  // on the link the kept individual ends with for family m
        const char* why;
    } cases[] = {
        {false, 0, 0, {0, 0, 0}, "no kept link: the duplicate's parts not taken are cleared"},
        {false, 1, 0, {5, 0, 0}, "its date is kept"},
        {false, 1, 1, {5, 30, 1}, "both kept"},
        {true, 0, 1, {15, 30, 1}, "the kept date and the duplicate's temple"},
        {true, 0, 0, {15, 40, 0}, "nothing taken"},
    };
    for (const Case& c : cases) {
        Families f;
        const int32_t dup = f.Person(), kept = f.Person();
        const int32_t d = K5_SetRelation(dup, 0, kRelParents, f.m);
        SetSealing(f, d, {5, 30, 1});
        int32_t k = 0;
        if (c.keptHasLink) {
            k = K5_SetRelation(kept, 0, kRelParents, f.m);
            SetSealing(f, k, {15, 40, 0});
        }
        ASSERT_EQ(K5_MergeParentLinks(dup, kept, c.takeDate, c.takeTemple, 0, 0), 1) << c.why;
        const V ring = f.List(kRelFamilyLinks, CodeOf(kRelParents), kept);
        ASSERT_EQ(ring.size(), 1u) << c.why;
        Sealing s = GetSealing(f, ring[0]);
        EXPECT_EQ(s.status, c.expected.status) << c.why;
        EXPECT_EQ(s.place, c.expected.place) << c.why;
        EXPECT_EQ(s.temple, c.expected.temple) << c.why;
        EXPECT_EQ(f.Children(f.m), (V{f.c1, f.c2, kept})) << c.why;
    }

    // A kept individual linked without a family gives way to the
    // duplicate's family link; a preferred link becomes the first one.
    Families f;
    const int32_t dup = f.Person();
    const int32_t d1 = K5_SetRelation(dup, 0, kRelParents, f.m), d2 = K5_SetRelation(dup, 0, kRelParents, f.m2);
    ASSERT_EQ(K5_MergeParentLinks(dup, f.p, 0, 0, d2, 0), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindFamilyLink, f.lp), 1) << "the parentless link is gone, not left unnamed";
    EXPECT_EQ(f.List(kRelFamilyLinks, CodeOf(kRelParents), f.p), (V{d2, d1}));
    EXPECT_EQ(K5_MergeParentLinks(dup, dup, 0, 0, 0, 0), 0) << "an individual is not merged into itself";
}

TEST(MergeParentLinks, ADuplicateLinkedWithoutAFamilyGivesItsSealingAndGoes)
{
    Families f;
    // Its first link names no family (linking a family later would have
    // taken it over, so it is put in front of the ring by hand).
    const int32_t dup = f.Person();
    const int32_t d2 = K5_SetRelation(dup, 0, kRelParents, f.m2);
    uint8_t rec[kMaxRecordSize];
    const int32_t loose = f.file.NewRecordNumber(kTypeFamilyLink, 0, rec);
    le::PutI32LE(rec + words::kLinkMarriageRing, loose);
    le::PutI32LE(rec + words::kLinkChildRing, d2);
    le::PutI32LE(rec + words::kLinkChild, dup);
    ASSERT_EQ(f.file.WriteRecord(kTypeFamilyLink, loose, rec), 1);
    ASSERT_EQ(f.file.SetRecordWord(kTypeFamilyLink, d2, words::kLinkChildRing, loose), 1);
    ASSERT_EQ(f.file.SetRecordWord(kTypeIndividual, dup, words::kIndFirstParentLink, loose), 1);
    ASSERT_EQ(f.List(kRelParents, 5, dup), (V{0, loose, f.m2, d2}));
    SetSealing(f, loose, {5, 30, 1});
    ASSERT_EQ(K5_MergeParentLinks(dup, f.c1, 1, 0, 0, 0), 1);
    const Sealing kept = GetSealing(f, f.l1);
    EXPECT_EQ(kept.status, 5) << "the date is taken";
    EXPECT_EQ(kept.place, 0) << "the temple is not";
    EXPECT_EQ(K5_IsRecordDeleted(kKindFamilyLink, loose), 1);
    EXPECT_EQ(f.List(kRelFamilyLinks, CodeOf(kRelParents), f.c1), (V{f.l1, d2}));
    EXPECT_EQ(K5_HasParents(dup), 0);
}

} // namespace
