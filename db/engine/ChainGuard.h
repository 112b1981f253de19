// db/engine/ChainGuard.h
// Guard of every walk along a chain, ring or tree of the family file: it
// remembers the record numbers (or file positions) met and refuses one that
// is out of range or met before, so a damaged file whose links loop can
// never make a walk run forever. Short walks keep a small list inside the
// guard (no allocation at all); longer ones switch to an open-addressed hash
// set, so a guard costs next to nothing for the common chain or tree descent.
#ifndef KYV_DB_ENGINE_CHAINGUARD_H
#define KYV_DB_ENGINE_CHAINGUARD_H

#include <cstddef>
#include <cstdint>
#include <vector>

class CChainGuard {
public:
    // Accepts values in lo..hi.
    CChainGuard(int64_t lo, int64_t hi) : m_lo(lo), m_hi(hi) {}

    // True the first time an in-range value is met; false when it is out of
    // range or was met before (the walk must stop).
    bool Visit(int64_t v)
    {
        if (v < m_lo || v > m_hi) return false;
        if (m_set.empty()) {
            for (size_t i = 0; i < m_count; ++i)
                if (m_small[i] == v) return false;
            if (m_count < kSmall) {
                m_small[m_count++] = v;
                return true;
            }
            Grow();
        }
        return Insert(v);
    }

private:
    static constexpr size_t kSmall = 48;
    // An empty slot of the hash set: below every accepted value.
    int64_t Empty() const { return m_lo - 1; }

    // True when v was not in the set; adds it.
    bool Insert(int64_t v)
    {
        if ((m_used + 1) * 2 > m_set.size()) Grow();
        const size_t mask = m_set.size() - 1;
        for (size_t i = Hash(v) & mask;; i = (i + 1) & mask) {
            if (m_set[i] == v) return false;
            if (m_set[i] == Empty()) {
                m_set[i] = v;
                ++m_used;
                return true;
            }
        }
    }
    static size_t Hash(int64_t v) { return (size_t)((uint64_t)v * 0x9E3779B97F4A7C15ull >> 20); }
    // Doubles the set (the first time: takes the small list into it).
    void Grow()
    {
        std::vector<int64_t> old;
        old.swap(m_set);
        m_set.assign(old.empty() ? kSmall * 4 : old.size() * 2, Empty());
        m_used = 0;
        if (old.empty()) {
            for (size_t i = 0; i < m_count; ++i) Insert(m_small[i]);
        } else {
            for (int64_t v : old)
                if (v != Empty()) Insert(v);
        }
    }

    int64_t m_lo, m_hi;
    int64_t m_small[kSmall];
    size_t m_count = 0;
    std::vector<int64_t> m_set;  // power-of-two size once used
    size_t m_used = 0;
};

#endif
