// tests/db_engine/K5RecordStoreTest.cpp
// The record model's relation store over a family file: marriages of an
// individual, children of a marriage and the parents' families of a child
// as the K5_ functions give them, and the lists by relation and detail.
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/model/RecordAccess.h"
#include "tests/db_engine/RecordLayerKit.h"

// The relations are made through the K5_ calls and read back through the record store, so the
// store is checked against data it did not write itself.
TEST(K5RecordStore, RelationsOfTheOpenFamilyFile)
{
    rlkit::MemFamilyFile m;
    K5_SetEngine(&m.file);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(K5_AddRecord(kKindIndividual, 1, nullptr), i + 1);
    // With 0 as the last argument a new marriage is made. Its number is the key under which the
    // children are added here and looked up below.
    LONG first = K5_SetRelation(1, 2, kRelHusband, 0);    // 1 and 2 marry; children 3 and 4
    ASSERT_GT(first, 0);
    ASSERT_GT(K5_SetRelation(0, 3, kRelChildren, first), 0);
    ASSERT_GT(K5_SetRelation(0, 4, kRelChildren, first), 0);
    LONG second = K5_SetRelation(1, 5, kRelHusband, 0);   // 1 marries 5
    ASSERT_GT(second, 0);

    // The engine is set before the store is installed and cleared after it is taken out, because
    // the installed store answers from that engine.
    K5_InstallRecordStore(1);
    CRecordStore& store = RecordStore();
    std::vector<int32_t> numbers;
    EXPECT_EQ(store.GetRelationCount(1, kRelSpouses, 1), 2);
    EXPECT_EQ(store.GetRelation(1, kRelMarriages, 2, numbers), 2);
    EXPECT_EQ(numbers, (std::vector<int32_t>{first, second}));
    // The count is a ceiling: individual 1 has two marriages but 1 is asked for, while asking for
    // 5 children below gives the 2 there are.
    EXPECT_EQ(store.GetRelation(1, kRelMarriages, 1, numbers), 1) << "at most count";
    EXPECT_EQ(store.GetRelation(first, kRelChildren, 5, numbers), 2);
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(store.GetRelation(second, kRelChildren, 5, numbers), 0);
    EXPECT_EQ(store.GetRelationCount(3, kRelFather, 1), 1);
    EXPECT_EQ(store.GetRelation(3, kRelParents, 1, numbers), 1);
    EXPECT_EQ(numbers, (std::vector<int32_t>{first}));
    EXPECT_EQ(store.GetRelation(1, kRelParents, 1, numbers), 0) << "no parents";
    EXPECT_EQ(store.GetRelation(99, kRelMarriages, 0x7FFFFFFF, numbers), 0) << "a number beyond the file";
    EXPECT_EQ(store.GetRelationList(numbers, kRelChildren, 0, first, 0), 2);
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(store.GetRelationList(numbers, kRelFamilyLinks, CodeOf(kRelParents), 3, 0), 1) << "the child's family link";
    // The vector still holds the family link from the call before, so the check that follows shows
    // the list is emptied even when nothing is found.
    EXPECT_EQ(store.GetRelationList(numbers, kRelChildren, 0, 99, 0), 0) << "not live: an empty list";
    EXPECT_TRUE(numbers.empty());
    K5_InstallRecordStore(0);
    EXPECT_EQ(RecordStore().GetRelationCount(1, kRelSpouses, 1), 0) << "the model's default again";
    EXPECT_TRUE(m.messages.Take().empty());
    K5_SetEngine(nullptr);
}
