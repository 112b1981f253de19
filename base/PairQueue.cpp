// base/PairQueue.cpp
// See PairQueue.h. Keeps its invariants (1)-(3).
#include "base/PairQueue.h"

namespace {
// Takes entries by advancing a head index over a vector, and drops the used front part only now
// and then.
const size_t kCompactFrom = 256;   // taken entries kept before a move is worth it
}

void CPairQueue::Push(int32_t value, int word)
{
    const uint16_t w = word < 0 ? 0 : word > 0xFFFF ? 0xFFFF : (uint16_t)word;
    m_entries.push_back(QueuePair{value, w});
}

void CPairQueue::Pop()
{
    if (IsEmpty())
        return;   // (2)
    ++m_head;
    if (m_head == m_entries.size()) {
        Clear();
    } else if (m_head >= kCompactFrom && m_head * 2 >= m_entries.size()) {   // (3)
        // With 600 entries stored, the 300th Pop moves the 300 left, one move per entry taken.
        m_entries.erase(m_entries.begin(), m_entries.begin() + (std::ptrdiff_t)m_head);
        m_head = 0;
    }
}

bool CPairQueue::Take(QueuePair& out)
{
    const QueuePair* p = Peek();
    if (!p)
        return false;
    // Copied before Pop, which may shift or clear the storage p points into.
    out = *p;
    Pop();
    return true;
}

void CPairQueue::Clear()
{
    m_entries.clear();
    m_head = 0;
}
