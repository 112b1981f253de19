// tests/db_model/ContainersTest.cpp
// CObArrayEx and CObListEx: ownership, cursors and removal; the persistent
// array's sorted insertion and key search.
#include <gtest/gtest.h>

#include <vector>

#include "db/model/ObArrayEx.h"
#include "db/model/PersistentObject.h"
#include "tests/db_model/TestEntries.h"

// Fills containers with counted test entries, walks them with their cursors, and uses the
// g_liveEntries counter to see which removals destroy the objects. The array and list tests read
// the counter first and compare against that start value, so the order of their steps decides
// every expected count. The persistent array tests check where sorted insertion puts equal keys,
// what a key search returns, and that an archived array can be read back as a list.
TEST(ObArrayEx, OwnerFlagDecidesWhoDestroysAndCursorStopsAtTheEnd)
{
    const int before = g_liveEntries;
    {
        CObArrayEx owning;
        owning.Add(new CTestEntry(1, L"a"));
        owning.Add(nullptr);                 // a null element does not end the walk
        owning.Add(new CTestEntry(2, L"b"));
        // The null element takes a slot but adds nothing to the counter: three Adds, two live
        // entries.
        EXPECT_EQ(g_liveEntries, before + 2);
    }
    EXPECT_EQ(g_liveEntries, before);

    // This entry lives on the stack, so an array that destroyed it would delete memory that never
    // came from new.
    CTestEntry kept(3, L"c");
    {
        CObArrayEx borrowing;
        borrowing.SetOwner(FALSE);
        borrowing.Add(&kept);
    }
    EXPECT_EQ(g_liveEntries, before + 1);

    CObArrayEx a;
    a.SetOwner(FALSE);
    EXPECT_EQ(a.First(), nullptr);
    // First on an empty array leaves the index at -1, not 0.
    EXPECT_EQ(a.GetCurrentIndex(), -1);
    CTestEntry e1(1, L"x"), e2(2, L"y");
    a.Add(&e1);
    a.Add(&e2);
    EXPECT_EQ(a.First(), &e1);
    EXPECT_EQ(a.Next(), &e2);
    EXPECT_EQ(a.GetCurrentIndex(), 1);
    EXPECT_EQ(a.Next(), nullptr);
    EXPECT_EQ(a.Next(), nullptr);

    CObArrayEx b;
    b.SetOwner(FALSE);
    b.Add(new CTestEntry(4, L"d"));
    b.DeleteAll();                            // regardless of the flag
    EXPECT_EQ(b.GetSize(), 0);
    // The three left are kept, e1 and e2, all on the stack; DeleteAll destroyed the heap entry.
    EXPECT_EQ(g_liveEntries, before + 3);
}

TEST(ObListEx, WalksBothWaysAndRemoves)
{
    const int before = g_liveEntries;
    CObListEx l;
    std::vector<CTestEntry*> e;
    for (int i = 0; i < 4; ++i) {
        e.push_back(new CTestEntry(i, L""));
        l.AddTail(e.back());
    }
    EXPECT_EQ(l.First(), e[0]);
    EXPECT_EQ(l.Next(), e[1]);
    EXPECT_EQ(l.Remove(e[2], TRUE), 1);      // the node the cursor stands on
    EXPECT_EQ(g_liveEntries, before + 3);
    // Next has returned e[1] and already stands on e[2], so removing e[2] must move the cursor on
    // to e[3] or this call would follow a freed node.
    EXPECT_EQ(l.Next(), e[3]);
    EXPECT_EQ(l.Next(), nullptr);
    EXPECT_EQ(l.Next(), nullptr);

    EXPECT_EQ(l.Last(), e[3]);
    EXPECT_EQ(l.Remove(e[1], FALSE), 1);     // backward: the cursor skips to e[0]
    EXPECT_EQ(l.Prev(), e[0]);
    EXPECT_EQ(l.Prev(), nullptr);
    // FALSE only unlinks: e[1] still counts as live, and the test must delete it itself.
    EXPECT_EQ(g_liveEntries, before + 3);
    delete e[1];

    EXPECT_EQ(l.Remove(e[1], TRUE), 0);      // not in the list any more
    EXPECT_EQ(l.Remove(nullptr, TRUE), 0);
    EXPECT_EQ(l.GetCount(), 2);
    l.DeleteAll();
    EXPECT_EQ(g_liveEntries, before);
    EXPECT_EQ(l.First(), nullptr);
    EXPECT_EQ(l.Last(), nullptr);
}

TEST(PersistentArray, InsertSortedPlacesEqualsAsSearched)
{
    // The index is where InsertSorted must put key among the present entries. A new entry may land
    // before, between or after its equals.
    struct Case { std::vector<LONG> present; LONG key; int index; };
    const Case cases[] = {
        {{}, 5, 0},
        {{5}, 5, 0},              // equal to the only element: before it
        {{5, 5, 5}, 5, 2},        // equal to all three: before the last
        {{1, 3, 5}, 0, 0},
        {{1, 3, 5}, 9, 3},
        {{1, 3, 5}, 4, 2},
        {{1, 3, 3, 5}, 3, 3},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 6, 6},   // after the equal element the search met
    };
    for (const Case& c : cases) {
        CPersistentArray a;
        for (LONG k : c.present)
            a.Add(new CTestEntry(k, L"old"));
        CTestEntry* n = new CTestEntry(c.key, L"new");
        EXPECT_EQ(a.InsertSorted(n), c.index) << c.key;
        EXPECT_EQ(a.GetAt(c.index), n) << c.key;
        // Whatever place an equal entry gets, neighbours must never descend.
        for (int i = 1; i < (int)a.GetSize(); ++i)
            EXPECT_LE(a.GetObject(i - 1)->Compare(a.GetObject(i)), 0) << c.key;
    }
    CPersistentArray a;
    // The second null meets a null already stored, and each still takes a slot.
    a.InsertSorted(nullptr);
    a.InsertSorted(nullptr);
    EXPECT_EQ(a.GetSize(), 2);
}

TEST(PersistentArray, FindsByKey)
{
    CPersistentArray a;
    // An element of another class at index 0 makes the key search pass over it, so the first 7 is
    // found at index 1.
    a.Add(new CTestOther(1));
    a.Add(new CTestEntry(7, L"first"));
    a.Add(new CTestEntry(7, L"second"));
    EXPECT_EQ(a.IndexOfKey(7), 1);
    EXPECT_EQ(static_cast<CTestEntry*>(a.FindByKey(7))->m_text, CString(L"first"));
    EXPECT_EQ(a.IndexOfKey(8), -1);
    EXPECT_EQ(a.FindByKey(8), nullptr);
}

TEST(PersistentArray, ArchivesItsElementsToTheEnd)
{
    CMemFile file;
    {
        CPersistentArray a;
        a.Add(new CTestEntry(1, L"one"));
        a.Add(new CTestOther(2));
        // The archive buffers its output. Leaving the block closes it and flushes the bytes to the
        // file, which must happen before the seek and the load.
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
    }
    file.SeekToBegin();
    CPersistentList l;
    {
        CArchive ar(&file, CArchive::load);
        l.Serialize(ar);
    }
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_TRUE(l.GetHead()->IsKindOf(RUNTIME_CLASS(CTestEntry)));
    EXPECT_TRUE(l.GetTail()->IsKindOf(RUNTIME_CLASS(CTestOther)));
}
