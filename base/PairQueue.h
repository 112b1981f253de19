// base/PairQueue.h
// CPairQueue: the first-in first-out queue of a breadth-first walk over
// record numbers, each entry a record number and a 16-bit value (a
// generation, a level or a flag). A walk pushes its start, then repeatedly
// peeks at the oldest entry, pushes what it reaches from there and pops it.
// Each walk owns its queue, so nothing a cancelled walk left behind reaches
// the next one.
// Invariants:
//  (1) entries come out in the order they went in;
//  (2) Peek on an empty queue gives null, Pop on an empty queue does
//      nothing;
//  (3) Push and Pop take constant time, amortised: the taken entries at the
//      front are dropped in one move once they are at least half the store.
// Calls: the standard library only.
#ifndef KYV_BASE_PAIRQUEUE_H
#define KYV_BASE_PAIRQUEUE_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct QueuePair {
    int32_t value;   // a record number
    uint16_t word;   // the walk's value: 0..65535
};

class CPairQueue {
public:
    // Appends an entry; a word outside 0..65535 is held at the nearer end.
    void Push(int32_t value, int word);
    // The oldest entry, or null when the queue is empty (2). The pointer
    // stays valid until the next Push or Pop.
    const QueuePair* Peek() const { return m_head < m_entries.size() ? &m_entries[m_head] : nullptr; }
    // Removes the oldest entry (2), (3).
    void Pop();
    // Copies the oldest entry to out and removes it; false when empty.
    bool Take(QueuePair& out);
    bool IsEmpty() const { return m_head >= m_entries.size(); }
    size_t Size() const { return m_entries.size() - m_head; }
    void Clear();

private:
    std::vector<QueuePair> m_entries;   // taken entries before m_head
    size_t m_head = 0;                  // index of the oldest entry
};

#endif
