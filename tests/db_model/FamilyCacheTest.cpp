// tests/db_model/FamilyCacheTest.cpp
// Shared family objects: a marriage's children are read once, counts go up
// and down as the holders take and give back families, and taking a family
// apart frees every object exactly once (the counting allocator of the test
// program shows that no block is left behind and none is freed twice).
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/FamilyCache.h"

#include <functional>

using namespace modeltest;

namespace {

// John (1) married Mary (2) in marriage 10 with children Ann (3) and Bob (4),
// and later Eve (5) in marriage 11.
class FamilyCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.AddIndividual(1, L"John /Smith/", 'M');
        store.AddIndividual(2, L"Mary /Jones/", 'F');
        store.AddIndividual(3, L"Ann /Smith/", 'F').m_nParentsMarriage = 10;
        store.AddIndividual(4, L"Bob /Smith/", 'M').m_nParentsMarriage = 10;
        store.AddIndividual(5, L"Eve /Brown/", 'F');
        store.AddMarriage(10, 1, 2);
        store.AddMarriage(11, 1, 5);
        store.childrenOf[10] = {3, 4};
    }

    // Runs the scenario twice and checks that the second run leaves exactly
    // as many heap blocks alive as before it. (The first run settles what the
    // program-wide scratch objects keep between loads.)
    void ExpectNoLeak(const std::function<void()>& scenario)
    {
        scenario();
        const long before = LiveAllocations();
        scenario();
        EXPECT_EQ(LiveAllocations(), before);
    }

    FakeStore store;
};

TEST_F(FamilyCache, ChildrenOfAMarriageReadWithTheirCount)
{
    ExpectNoLeak([this] {
        CMarriage* m = nullptr;
        AssignMarriage(m, new CMarriage);
        ASSERT_EQ(store.GetRecord(10, kKindMarriage, m, 1, kNavExact), 1);
        EXPECT_EQ(m->m_nChildCount, 2);
        EXPECT_EQ(FirstChild(m), nullptr);   // counted but not loaded
        m->LoadChildren();
        CIndividual* first = FirstChild(m);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetRecordNumber(), 3);
        EXPECT_EQ(NextChild(m)->GetRecordNumber(), 4);
        EXPECT_EQ(NextChild(m), nullptr);
        m->LoadChildren();                  // every position is filled: nothing new
        EXPECT_EQ(m->m_children.GetSize(), 2);
        AssignMarriage(m, nullptr);         // the marriage releases its children
    });
}

TEST_F(FamilyCache, ReleaseRulesAtZero)
{
    delete new CIndividual;   // settles what a first construction sets up once
    delete new CMarriage;
    const long before = LiveAllocations();
    ReleaseIndividual(new CIndividual);          // count 0 -> -1: destroyed
    EXPECT_EQ(LiveAllocations(), before);
    CIndividual* kept = new CIndividual;
    CIndividual::Release(kept);                  // -1 is not exactly 0: kept
    EXPECT_EQ(kept->m_nRefCount, -1);
    delete kept;
    EXPECT_EQ(LiveAllocations(), before);
    EXPECT_EQ(ReleaseMarriage(nullptr), 0);
    EXPECT_EQ(ReleaseMarriage(new CMarriage), 1);
    EXPECT_EQ(LiveAllocations(), before);
}

TEST_F(FamilyCache, ParentFamilyCountIsCachedUnlessRefreshed)
{
    store.linksOf[3] = {1, 2};
    store.familyLinks[1] = {10};
    store.familyLinks[2] = {11};
    CIndividual ann(*store.individuals[3]);
    ann.m_nParentsCount = -1;
    EXPECT_EQ(GetParentFamilyCount(&ann, 3, 0), 2);
    EXPECT_EQ(ann.m_nParentsCount, 2);
    store.familyLinks[2] = {0};
    EXPECT_EQ(GetParentFamilyCount(&ann, 3, 0), 2);   // cached
    EXPECT_EQ(GetParentFamilyCount(&ann, 3, 1), 1);   // refreshed
    EXPECT_EQ(GetParentFamilyCount(nullptr, 0, 1), 0);
}

} // namespace
