// tests/base/PairQueueTest.cpp
// The pair queue of the breadth-first walks: first in, first out; nothing
// from an empty queue; order kept across the moves of a long walk; words
// held to 16 bits.
#include "base/PairQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(PairQueue, FirstInFirstOutAndNothingWhenEmpty)
{
    CPairQueue q;
    EXPECT_EQ(q.Peek(), nullptr);
    q.Pop();   // nothing to remove: no effect
    EXPECT_TRUE(q.IsEmpty());
    q.Push(7, 1);
    q.Push(9, 2);
    q.Push(11, 2);
    std::vector<std::pair<int32_t, int>> out;
    for (QueuePair e; q.Take(e);)
        out.emplace_back(e.value, e.word);
    EXPECT_EQ(out, (std::vector<std::pair<int32_t, int>>{{7, 1}, {9, 2}, {11, 2}}));
    EXPECT_EQ(q.Peek(), nullptr);
    q.Push(5, -3);
    q.Push(6, 70000);
    ASSERT_EQ(q.Size(), 2u);
    EXPECT_EQ(q.Peek()->word, 0) << "below the range: held at 0";
    q.Pop();
    EXPECT_EQ(q.Peek()->word, 0xFFFF) << "above the range: held at 65535";
    q.Clear();
    EXPECT_TRUE(q.IsEmpty());
}

// A walk of a full binary ancestry: each entry taken pushes two, so the
// store is moved many times while entries wait; every person comes out
// once, in breadth-first order, with the generation it went in with.
TEST(PairQueue, LongWalkKeepsTheOrderAcrossMoves)
{
    CPairQueue q;
    q.Push(1, 1);
    int32_t expected = 1;
    while (const QueuePair* p = q.Peek()) {
        const QueuePair e = *p;
        ASSERT_EQ(e.value, expected);
        int generation = 1;
        for (int32_t n = e.value; n > 1; n /= 2)
            ++generation;
        ASSERT_EQ(e.word, generation);
        ++expected;
        if (e.value < 100000) {
            q.Push(2 * e.value, e.word + 1);       // father
            q.Push(2 * e.value + 1, e.word + 1);   // mother
        }
        q.Pop();
    }
    EXPECT_EQ(expected, 200000);
}
