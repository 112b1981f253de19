// tests/afx/CollTest.cpp
// Arrays, lists and maps: growth, insertion and removal at the edges,
// POSITION walks in both directions, and maps that outgrow their table.
#include <gtest/gtest.h>
#include "afx/afx.h"

namespace {
template <class TArray> CString Join(const TArray& a)
{
    // Empty elements leave no trace in the joined text, so gaps have to be checked through
    // GetSize.
    CString s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) s += a[i];
    return s;
}
CString Walk(const CStringList& l, bool backwards)
{
    CString s;
    // GetNext and GetPrev return the current element and then move the position, which becomes
    // null past the last one. An empty list starts at null and gives an empty string.
    POSITION pos = backwards ? l.GetTailPosition() : l.GetHeadPosition();
    while (pos) s += backwards ? l.GetPrev(pos) : l.GetNext(pos);
    return s;
}
} // namespace

TEST(Arrays, GrowInsertRemove)
{
    CStringArray a;
    EXPECT_EQ(a.Add(L"b"), 0);
    a.Add(CString(L"d"));
    a.InsertAt(0, L"a");
    a.InsertAt(2, L"c");
    // Index 4 equals the size at this point, so the two copies are appended.
    a.InsertAt(4, L"e", 2);
    EXPECT_STREQ(Join(a), L"abcdee");
    a.RemoveAt(4, 2);
    a.SetAtGrow(6, L"g");                       // gap filled with empty strings
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a.GetUpperBound(), 6);
    EXPECT_STREQ(Join(a), L"abcdg");
    // The argument refers to an element inside the array being changed. Element 0 becomes "g",
    // which the check of a[7] uses after the append.
    a.SetAt(0, a[6]);                           // element of the same array
    // The source grows while it is being copied, so only its original seven elements may be taken:
    // 7 + 7 = 14.
    a.Append(a);
    EXPECT_EQ(a.GetSize(), 14);
    EXPECT_STREQ(a[7], L"g");

    CDWordArray d;
    d.SetSize(3);
    EXPECT_EQ(d[2], 0u);                        // new elements are zero
    // The size goes from 3 to 6, with elements 3 and 4 filled in between.
    d.InsertAt(5, 9);                           // past the end grows
    EXPECT_EQ(d.GetSize(), 6);
    EXPECT_EQ(d[5], 9u);
    CDWordArray e;
    e.Add(1);
    d.InsertAt(1, &e);
    EXPECT_EQ(d[1], 1u);
    EXPECT_EQ(d.GetSize(), 7);
    d.RemoveAll();
    EXPECT_TRUE(d.IsEmpty());
    // RemoveAll gives up the storage as well as the elements.
    EXPECT_EQ(d.GetData(), nullptr);
}

TEST(Lists, PositionsBothWays)
{
    CStringList l;
    // The returned positions are used again after further insertions, so a node must keep its
    // position while its neighbours change.
    POSITION b = l.AddTail(L"b");
    l.AddHead(L"a");
    POSITION d = l.AddTail(L"d");
    l.InsertBefore(d, L"c");
    l.InsertAfter(d, L"e");
    EXPECT_STREQ(Walk(l, false), L"abcde");
    EXPECT_STREQ(Walk(l, true), L"edcba");
    EXPECT_EQ(l.Find(L"d"), d);
    EXPECT_EQ(l.Find(L"b", b), nullptr);        // search starts after b
    EXPECT_EQ(l.FindIndex(1), b);
    EXPECT_EQ(l.FindIndex(5), nullptr);
    // From here on b no longer names an element and must not be used; d stays valid.
    l.RemoveAt(b);
    l.SetAt(d, L"D");
    EXPECT_STREQ(l.RemoveHead(), L"a");
    EXPECT_STREQ(l.RemoveTail(), L"e");
    EXPECT_STREQ(Walk(l, false), L"cD");
    EXPECT_EQ(l.GetCount(), 2);
    CStringList m;
    m.AddTail(L"x");
    l.AddHead(&m);
    // Copying has to stop at the original tail, or the list would feed itself without end. Three
    // elements become six.
    l.AddTail(&l);                               // a list appended to itself
    EXPECT_STREQ(Walk(l, false), L"xcDxcD");
    l.RemoveAll();
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    EXPECT_EQ(l.GetTailPosition(), nullptr);

    // Object lists hold pointers and never delete them.
    CObList ol;
    CStringArray held;
    ol.AddTail(&held);
    ol.RemoveAll();
    // The array is a local object, so a list that deleted its members would break this call.
    held.Add(L"still alive");
    EXPECT_EQ(held.GetSize(), 1);
}

TEST(Maps, LookupRemoveAndIterateManyKeys)
{
    CMapStringToString m;
    const int n = 500;                           // far past the first table size
    for (int i = 0; i < n; ++i) {
        CString k, v;
        k.Format(L"key%d", i);
        v.Format(L"%d", i * 2);
        m.SetAt(k, v);
    }
    // Assigning to an existing key changes its value and leaves the count at 500.
    m[L"key7"] = L"seven";                       // replaces
    EXPECT_EQ(m.GetCount(), n);
    CString v;
    EXPECT_TRUE(m.Lookup(L"key7", v));
    EXPECT_STREQ(v, L"seven");
    EXPECT_FALSE(m.Lookup(L"KEY7", v));          // keys are case-sensitive
    EXPECT_TRUE(m.RemoveKey(L"key8"));
    EXPECT_FALSE(m.RemoveKey(L"key8"));

    int seen = 0;
    long long sum = 0;
    CString key;
    // GetNextAssoc moves the position on and sets it to null after the last pair, which ends the
    // loop.
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, v);
        ++seen;
        if (key != L"key7") sum += _wtoi(v);
    }
    EXPECT_EQ(seen, n - 1);
    // The values 2 * i for i from 0 to 499 add up to 500 * 499 = 249500. Key 7 (14) was replaced
    // and key 8 (16) removed, leaving 249470.
    EXPECT_EQ(sum, (long long)n * (n - 1) - 14 - 16);

    CMapWordToPtr w;
    int x = 0;
    w[5] = &x;
    void* p = nullptr;
    EXPECT_TRUE(w.Lookup(5, p));
    EXPECT_EQ(p, &x);
    EXPECT_FALSE(w.Lookup(6, p));
    CMapPtrToPtr pp;
    pp.SetAt(&x, &w);
    EXPECT_TRUE(pp.Lookup(&x, p));
    EXPECT_EQ(p, &w);
    pp.RemoveAll();
    EXPECT_EQ(pp.GetStartPosition(), nullptr);
}

TEST(Maps, IterationFollowsTheFixedBuckets)
{
    // 17 buckets, an id's bucket is (id / 16) % 17, newest first in a bucket.
    CMapPtrToPtr m;
    // By the formula 272 and 0 fall into bucket 0, 16 into bucket 1 and 33 into bucket 2. As 0 is
    // added after 272 it comes first, giving 0 272 16 33. Key 0 is a null pointer and still a
    // valid key.
    for (UINT_PTR id : {272u, 16u, 0u, 33u})
        m[(void*)id] = nullptr;
    CString order, part;
    void* key;
    void* value;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, value);
        part.Format(L"%d ", (int)(UINT_PTR)key);
        order += part;
    }
    EXPECT_STREQ(order, L"0 272 16 33 ");
    EXPECT_EQ(m.GetHashTableSize(), 17u);

    CMapStringToPtr big;
    // The table size has to be chosen before the first element goes in.
    big.InitHashTable(1009);
    big[L"x"] = &big;
    EXPECT_EQ(big.GetHashTableSize(), 1009u);
}
