// db/engine/NameFreeIndex.h
// An in-memory mirror of the free list of name records, so that the first
// free record large enough for a name (first fit, in list order) is found in
// logarithmic time instead of by a walk of the whole list. The list on disk
// stays the one truth: the mirror is built from it by the same walk and
// checks, changed only together with it, and dropped whenever the header's
// head or count says the list was changed some other way.
// Entries are kept in push order (the list's head is the newest entry); a
// tree of maximum capacities over them answers the queries.
#ifndef KYV_DB_ENGINE_NAMEFREEINDEX_H
#define KYV_DB_ENGINE_NAMEFREEINDEX_H

#include <cstdint>
#include <unordered_map>
#include <vector>

class CNameFreeIndex {
public:
    // Whether the mirror describes a list with this head and count.
    bool Matches(int32_t head, int32_t count) const
    {
        return m_valid && head == m_head && count == m_count;
    }
    void Invalidate() { m_valid = false; }
    // Starts a mirror of a list given head first (positions, capacities);
    // a list cut short by a bad record is mirrored up to it.
    void Build(const std::vector<int32_t>& positions, const std::vector<int>& capacities, int32_t head,
               int32_t count);
    // The entry of the first record in list order with room for needed
    // bytes; -1 when none.
    int FirstFit(int needed) const;
    int32_t Position(int entry) const { return m_pos[entry]; }
    int Capacity(int entry) const { return m_cap[entry]; }
    // The entry before this one in list order (the one whose link names
    // it); -1 when it is the head.
    int Before(int entry) const;
    // Takes an entry out; the list's new head and count are given.
    void Remove(int entry, int32_t head, int32_t count);
    // A record pushed onto the list (it becomes the head).
    void Push(int32_t pos, int capacity, int32_t count);
    bool Holds(int32_t pos) const { return m_valid && m_where.count(pos) != 0; }

private:
    void Set(int entry, int value);
    void Grow(size_t entries);

    bool m_valid = false;
    int32_t m_head = 0, m_count = 0;
    std::vector<int32_t> m_pos;
    std::vector<int> m_cap;        // -1: taken out
    std::vector<int> m_tree;       // maximum capacity per subtree; leaves at m_leaves + entry
    size_t m_leaves = 0;
    std::unordered_map<int32_t, int> m_where;
};

#endif
