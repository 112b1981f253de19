// tests/db_engine/FixedRecordsTest.cpp
// Fixed-size records: blank records, identity added by the writers, states,
// free-list reuse (also of damaged lists), navigation codes.
#include "db/engine/FamilyFileStore.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

using kit::Word;

// Marks individual n deleted the way every delete ends, index node included.
void PushIndividual(kit::MemStore& m, int32_t n)
{
    // The individual and its index node share the number n and sit on separate free lists. A later
    // reuse takes one entry from each, so both must hold n, pushed in the same order.
    ASSERT_EQ(m.store.FreeIndexNode(n), 1);
    ASSERT_EQ(m.store.PushDeleted(kTypeIndividual, n), 1);
}

TEST(FixedRecords, BlankRecordsOfEveryType)
{
    kit::MemStore m;
    // The table lists only what differs from zero in a blank record: single bytes, and words that
    // hold the record's own number.
    struct Case {
        int type;
        std::vector<std::pair<int, int>> bytes;   // offset, value
        std::vector<int> selfWords;               // words holding the own number
    } cases[] = {
        {kTypeSource, {}, {468, 472}},
        {kTypeRepository, {{484, 'N'}}, {472, 476}},
        {kTypeEventType, {}, {4, 8}},
        {kTypeContact, {{44, 'N'}}, {}},
        {kTypeFamilyLink, {{37, 'b'}}, {}},
        {kTypeCitation, {}, {}},
        {kTypeEvent, {}, {}},
        {kTypeMedia, {}, {}},
    };
    for (const Case& c : cases) {
        const RecordTypeInfo* t = FindRecordType(c.type);
        // Filled with 0xEE, so any byte that NewRecordNumber left untouched shows up in the
        // comparison.
        std::vector<uint8_t> rec(t->size, 0xEE);
        ASSERT_EQ(m.store.NewRecordNumber(c.type, 1, rec.data()), 1) << c.type;
        std::vector<uint8_t> expected(t->size, 0);
        for (auto& b : c.bytes) expected[b.first] = (uint8_t)b.second;
        for (int w : c.selfWords) kit::PutWord(&expected[w], 1);
        EXPECT_EQ(rec, expected) << c.type;
        EXPECT_EQ(m.store.HeaderWord(t->slot), 1) << c.type;
    }
    // A family link written with empty ring words forms a ring of one.
    uint8_t link[46];
    ASSERT_EQ(m.store.NewRecordNumber(kTypeFamilyLink, 0, link), 2);
    ASSERT_EQ(m.store.WriteRecord(kTypeFamilyLink, 2, link), 1);
    ASSERT_EQ(m.store.ReadRecord(kTypeFamilyLink, 2, link), 1);
    EXPECT_EQ(Word(link + 4), 2);
    EXPECT_EQ(Word(link + 8), 2);

    uint8_t mar[106];
    // The two numbers passed in must land in words 4 and 8. Taking the number already raises the
    // live count checked below, before any record is written.
    ASSERT_EQ(m.store.NewMarriageNumber(0, mar, 7, 9), 1);
    EXPECT_EQ(mar[97], 'N');
    EXPECT_EQ(Word(mar + 4), 7);
    EXPECT_EQ(Word(mar + 8), 9);
    EXPECT_EQ(m.store.LiveMarriages(), 1);
}

TEST(FixedRecords, WritersAddIdentityOnce)
{
    // Holds the clock at a known second, so the time the writer puts in can be compared exactly.
    kit::FixedClock clock;
    kit::MemStore m;
    uint8_t rec[221];
    // The new record carries no identity yet. The first write fills in the time at 20 and the 16
    // identity bytes at 48.
    ASSERT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), 1);
    ASSERT_EQ(m.store.WriteRecord(kTypeIndividual, 1, rec), 1);
    uint8_t back[221];
    ASSERT_EQ(m.store.ReadRecord(kTypeIndividual, 1, back), 1);
    EXPECT_EQ(Word(back + 20), kit::FixedClock::kSeconds);
    std::vector<uint8_t> guid(back + 48, back + 64);
    EXPECT_NE(guid, std::vector<uint8_t>(16, 0));
    // A second write keeps both.
    kit::PutWord(back + 20, 77);
    // The 77 differs from the clock's time. If the writer stamped each write, it would be
    // replaced; it fills the field only when it is empty.
    ASSERT_EQ(m.store.WriteRecord(kTypeIndividual, 1, back), 1);
    ASSERT_EQ(m.store.ReadRecord(kTypeIndividual, 1, rec), 1);
    EXPECT_EQ(Word(rec + 20), 77);
    EXPECT_EQ(std::vector<uint8_t>(rec + 48, rec + 64), guid);
}

TEST(FixedRecords, DeletedIndividualIsReusedWithItsIndexNode)
{
    kit::MemStore m;
    for (int i = 0; i < 6; ++i) m.Person();
    // The list is last in, first out: after 5 and then 2 the head is 2, whose word 0 names 5,
    // whose word 0 is 0.
    PushIndividual(m, 5);
    PushIndividual(m, 2);
    EXPECT_EQ(m.store.GetFreeIndividualCount(), 2);
    EXPECT_EQ(m.store.LiveIndividuals(), 6) << "the live count is lowered by the delete's cascade";
    uint8_t rec[221];
    EXPECT_EQ(m.store.GetRecordState(kTypeIndividual, 5, rec), -1);
    EXPECT_EQ(rec[202], 'D');
    EXPECT_EQ(Word(rec), 0) << "end of the free list";
    // Starting from 0 gives the head of the list; passing each answer back in follows it to the
    // end, here 2, 5, 0.
    EXPECT_EQ(m.store.NextDeletedIndividual(0), 2);
    EXPECT_EQ(m.store.NextDeletedIndividual(2), 5);
    EXPECT_EQ(m.store.NextDeletedIndividual(5), 0);
    EXPECT_EQ(m.store.GetSex(5), 'D');
    EXPECT_EQ(m.store.IsRecordDeleted(CodeOf(kKindIndividual), 5), 1);
    EXPECT_EQ(m.store.IsRecordDeleted(CodeOf(kKindIndividual), 4), 0);

    // Without reuse: highest + 1.
    EXPECT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), 7);
    // With reuse: the head (2, deleted last), then 5, each taking its node.
    int reused = 0;
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, &reused), 2);
    EXPECT_EQ(reused, 1);
    // Words 34 and 38 hold the head and count of the free individuals, 54 and 58 those of the free
    // index nodes. Both lists must move together, or an individual would be paired with another's
    // node.
    EXPECT_EQ(m.store.HeaderWord(54), 5) << "index-node free list follows";
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, &reused), 5);
    EXPECT_EQ(m.store.HeaderWord(34), 0);
    EXPECT_EQ(m.store.HeaderWord(38), 0);
    EXPECT_EQ(m.store.HeaderWord(54), 0);
    EXPECT_EQ(m.store.HeaderWord(58), 0);
    uint8_t node[16];
    ASSERT_EQ(m.store.ReadRecord(kTypeIndexNode, 5, node), 1);
    // A blank index node holds its own number in word 0 and no parent in word 8, so links from its
    // earlier use are gone.
    EXPECT_EQ(Word(node + 0), 5) << "reused node written blank";
    EXPECT_EQ(Word(node + 8), 0);
    // Both lists are empty by now, so the number is the highest, 7, plus one, and the reuse flag
    // is cleared.
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, &reused), 8);
    EXPECT_EQ(reused, 0);
}

TEST(FixedRecords, DamagedFreeListsNeverHandOutALiveRecord)
{
    struct Case {
        const char* why;
        int32_t head;
        int32_t count;
        int32_t expectHeadAfter;
    } cases[] = {
        {"head names a live individual", 3, 1, 0},
        {"head beyond the highest number", 30, 2, 0},
        {"head that cannot be read", 5000, 1, 0},  // a list that lies is emptied
    };
    for (const Case& c : cases) {
        kit::MemStore m;
        for (int i = 0; i < 4; ++i) m.Person();
        // The list words are overwritten directly, without any record being deleted, so the list
        // claims an entry that is not free.
        m.store.SetHeaderWord(34, c.head);
        m.store.SetHeaderWord(38, c.count);
        uint8_t rec[221];
        int reused = -1;
        // Every damaged head must be refused, and the number then comes from the end: four
        // individuals give 5. Handing out 3 would overwrite a living person, which the state and
        // sex checks below would show.
        EXPECT_EQ(m.store.NewIndividualNumber(1, rec, &reused), 5) << c.why;
        EXPECT_EQ(reused, 0) << c.why;
        EXPECT_EQ(m.store.HeaderWord(34), c.expectHeadAfter) << c.why;
        EXPECT_EQ(m.store.GetRecordState(kTypeIndividual, 3, rec), 1) << c.why;
        EXPECT_EQ(rec[202], 'M') << c.why;
    }
    // The last entry of a list clears the head whatever its link word holds.
    kit::MemStore m;
    for (int i = 0; i < 3; ++i) m.Person();
    PushIndividual(m, 2);
    uint8_t rec[221];
    ASSERT_EQ(m.store.ReadRecord(kTypeIndividual, 2, rec), 1);
    // The count of the list is 1, but the link of its only entry now names the live individual 3.
    // If the pop followed it, 3 would become the head and be handed out next.
    kit::PutWord(rec, 3);
    ASSERT_EQ(m.store.WriteRecord(kTypeIndividual, 2, rec), 1);
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, nullptr), 2);
    EXPECT_EQ(m.store.HeaderWord(34), 0);
}

TEST(FixedRecords, DeletingTwiceDoesNotLoopTheFreeList)
{
    kit::MemStore m;
    for (int type : {kTypeEvent, kTypeEventType, kTypeMedia, kTypeSource, kTypeFamilyLink}) {
        const RecordTypeInfo* t = FindRecordType(type);
        std::vector<uint8_t> rec(t->size);
        for (int i = 0; i < 2; ++i) {
            int32_t n = m.store.NewRecordNumber(type, 0, rec.data());
            if (type == kTypeMedia) rec[29] = 100;
            ASSERT_EQ(m.store.WriteRecord(type, n, rec.data()), 1);
        }
        ASSERT_EQ(m.store.PushDeleted(type, 1), 1) << type;
        // A source refuses the second delete with 0, the other types accept it with 1. Either way
        // the free count, the word at slot + 16, must stay at 1.
        const int expectAgain = type == kTypeSource ? 0 : 1;
        EXPECT_EQ(m.store.PushDeleted(type, 1), expectAgain) << type;
        EXPECT_EQ(m.store.HeaderWord(t->slot + 16), 1) << type;
        // Two records exist and one is free, so the answers are 1 and then 3. If the second delete
        // had linked record 1 to itself, 1 would be handed out twice.
        EXPECT_EQ(m.store.NewRecordNumber(type, 1, rec.data()), 1) << type;
        EXPECT_EQ(m.store.NewRecordNumber(type, 1, rec.data()), 3) << type;
    }
}

TEST(FixedRecords, FailedWritesRestoreTheFreeList)
{
    kit::MemStore m;
    for (int i = 0; i < 3; ++i) m.Person();
    // No write succeeds from here on, so the delete fails at its first step and the head and count
    // in memory must go back to 0.
    m.files.writesLeft = 0;
    EXPECT_EQ(m.store.PushDeleted(kTypeIndividual, 2), 0);
    EXPECT_EQ(m.store.HeaderWord(34), 0);
    EXPECT_EQ(m.store.HeaderWord(38), 0);
    m.files.writesLeft = 1;   // the record is written, the counters are not
    EXPECT_EQ(m.store.PushDeleted(kTypeIndividual, 2), 0);
    EXPECT_EQ(m.store.HeaderWord(34), 0);
    EXPECT_EQ(m.store.HeaderWord(38), 0);

    // A value of -1 lifts the limit, which the helper below needs for its own writes.
    m.files.writesLeft = -1;
    PushIndividual(m, 3);
    m.files.writesLeft = 0;   // the pop's counter write fails
    uint8_t rec[221];
    EXPECT_EQ(m.store.PopFree(kTypeIndividual), 0);
    // The failed pop must leave 3 on both lists, or the entry would be lost for reuse. The last
    // call of this test gets exactly that 3 once writing works again.
    EXPECT_EQ(m.store.HeaderWord(34), 3);
    EXPECT_EQ(m.store.HeaderWord(38), 1);
    EXPECT_EQ(m.store.HeaderWord(54), 3);
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, nullptr), 0) << "nothing can be written";
    m.files.writesLeft = -1;
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, nullptr), 3);
}

TEST(FixedRecords, StatesByLetterAndRange)
{
    kit::MemStore m;
    for (int i = 0; i < 2; ++i) m.Person();
    uint8_t ev[59] = {};
    ASSERT_EQ(m.store.NewRecordNumber(kTypeEvent, 0, ev), 1);
    ev[44] = 'I';
    ASSERT_EQ(m.store.WriteRecord(kTypeEvent, 1, ev), 1);
    // Two individuals and one event exist, so number 3 and number 0 fail, and M fails because
    // there is no marriage. Letters count by case: p gives 0 for 1 although that individual is
    // live.
    struct Case {
        int32_t n;
        char letter;
        int expected;
    } cases[] = {
        {2, 'B', 1}, {2, 'P', 1}, {3, 'I', 0}, {0, 'I', 0}, {1, 'U', 1},
        {1, 'V', 1}, {1, 'M', 0}, {1, 'p', 0}, {1, 'X', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.store.RecordExistsByLetter(c.n, c.letter), c.expected) << c.n << c.letter;

    PushIndividual(m, 1);
    // On a deleted individual this answers 0 and leaves the time alone, while SetIndividualWord24
    // answers -1. Callers cannot test both for the same value.
    EXPECT_EQ(m.store.SetIndividualTime(1, CodeOf(kKindIndividual), 123), 0);
    uint8_t rec[221];
    m.store.ReadRecord(kTypeIndividual, 1, rec);
    EXPECT_NE(Word(rec + 20), 123);
    EXPECT_EQ(m.store.SetIndividualWord24(1, 5), -1);
    EXPECT_EQ(m.store.SetIndividualTime(2, CodeOf(kKindIndividual), 123), 1);
    m.store.ReadRecord(kTypeIndividual, 2, rec);
    EXPECT_EQ(Word(rec + 20), 123);
}

TEST(FixedRecords, NavigationCodes)
{
    // Only the range 1 to highest matters here, not deletion. Code 109 raises a low number to 1,
    // 110 lowers a high one to the highest, and 111 accepts only numbers in range. Code 112 steps
    // up and 113 down, so -4 gives 1 and 20 gives 10. Leaving the range on the far side gives 0,
    // and an unknown code such as 150 returns the number unchanged.
    struct Case {
        int32_t n, highest;
        int code;
        int32_t expected;
    } cases[] = {
        {0, 10, 109, 1},  {11, 10, 109, 0}, {5, 10, 109, 5},
        {0, 10, 110, 0},  {15, 10, 110, 10}, {5, 10, 110, 5},
        {0, 10, 111, 0},  {10, 10, 111, 10}, {11, 10, 111, 0},
        {10, 10, 112, 0}, {-4, 10, 112, 1},  {4, 10, 112, 5},
        {1, 10, 113, 0},  {20, 10, 113, 10}, {4, 10, 113, 3},
        {4, 10, 150, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFamilyFileStore::ApplyNavigation(c.n, c.highest, c.code), c.expected)
            << c.n << " " << c.code;
}

} // namespace
