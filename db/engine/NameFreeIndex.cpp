// db/engine/NameFreeIndex.cpp
// Mirror of the name-record free list (see NameFreeIndex.h).
#include "db/engine/NameFreeIndex.h"

#include <algorithm>

// Mirrors a linked free list as an append-only run of entries, newest last, under a binary tree
// whose nodes hold the largest capacity below them. Build reverses a head-first list into that
// order, Push and Remove keep tree and position map in step, and the queries descend from the root
// or climb from a leaf.
void CNameFreeIndex::Grow(size_t entries)
{
    size_t leaves = std::max<size_t>(m_leaves, 64);
    while (leaves < entries) leaves *= 2;
    if (leaves == m_leaves && !m_tree.empty()) return;
    m_leaves = leaves;
    // Unused leaves hold -1, the same mark as taken-out entries, so searches pass over both.
    m_tree.assign(2 * m_leaves, -1);
    for (size_t i = 0; i < m_cap.size(); ++i) m_tree[m_leaves + i] = m_cap[i];
    for (size_t i = m_leaves - 1; i >= 1; --i) m_tree[i] = std::max(m_tree[2 * i], m_tree[2 * i + 1]);
}

void CNameFreeIndex::Set(int entry, int value)
{
    size_t i = m_leaves + (size_t)entry;
    m_tree[i] = value;
    for (i /= 2; i >= 1; i /= 2) m_tree[i] = std::max(m_tree[2 * i], m_tree[2 * i + 1]);
}

void CNameFreeIndex::Build(const std::vector<int32_t>& positions, const std::vector<int>& capacities,
                           int32_t head, int32_t count)
{
    m_pos.assign(positions.rbegin(), positions.rend());
    m_cap.assign(capacities.rbegin(), capacities.rend());
    m_where.clear();
    for (size_t i = 0; i < m_pos.size(); ++i) m_where[m_pos[i]] = (int)i;
    // Emptying the tree makes Grow refill it even when the leaf count stays the same.
    m_tree.clear();
    m_leaves = 0;
    Grow(m_pos.size());
    m_head = head;
    m_count = count;
    m_valid = true;
}

// With capacities 40, 100, 60 from the head, the entries hold 60, 100, 40; a need of 50 gives
// entry 1, the 100.
int CNameFreeIndex::FirstFit(int needed) const
{
    if (m_tree.empty() || m_tree[1] < needed) return -1;
    size_t i = 1;
    while (i < m_leaves) i = m_tree[2 * i + 1] >= needed ? 2 * i + 1 : 2 * i;  // newest first
    return (int)(i - m_leaves);
}

int CNameFreeIndex::Before(int entry) const
{
    // The nearest live entry above this one: climb until a right sibling
    // holds one, then descend to its leftmost live leaf.
    size_t i = m_leaves + (size_t)entry;
    while (i > 1) {
        if ((i & 1) == 0 && m_tree[i + 1] >= 0) {
            i = i + 1;
            while (i < m_leaves) i = m_tree[2 * i] >= 0 ? 2 * i : 2 * i + 1;
            return (int)(i - m_leaves);
        }
        i /= 2;
    }
    return -1;
}

void CNameFreeIndex::Remove(int entry, int32_t head, int32_t count)
{
    // The slot stays, so the other entry numbers remain valid.
    m_cap[entry] = -1;
    Set(entry, -1);
    m_where.erase(m_pos[entry]);
    m_head = head;
    m_count = count;
}

void CNameFreeIndex::Push(int32_t pos, int capacity, int32_t count)
{
    // Compaction renumbers entries, so numbers obtained before a Push may not be used after it.
    if (m_pos.size() > 2 * (size_t)std::max(count, 0) + 1024) {
        // Mostly taken-out entries: keep the live ones, in order.
        std::vector<int32_t> positions;
        std::vector<int> capacities;
        for (size_t i = m_pos.size(); i-- > 0;)
            if (m_cap[i] >= 0) {
                positions.push_back(m_pos[i]);
                capacities.push_back(m_cap[i]);
            }
        Build(positions, capacities, m_head, m_count);
    }
    m_pos.push_back(pos);
    m_cap.push_back(capacity);
    m_where[pos] = (int)m_pos.size() - 1;
    // Grow copies the new capacity from m_cap, so Set is needed only when the leaves suffice.
    if (m_pos.size() > m_leaves) Grow(m_pos.size());
    else Set((int)m_pos.size() - 1, capacity);
    m_head = pos;
    m_count = count;
}
