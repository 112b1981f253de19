// db/engine/ChainGuard.h
// Guard of every walk along a chain, ring or tree of the family file: it
// remembers the record numbers (or file positions) met and refuses one that
// is out of range or met before, so a damaged file whose links loop can
// never make a walk run forever. Short walks keep a small list; longer ones
// switch to a hash set, so a guard costs nothing for the common short chain.
#ifndef KYV_DB_ENGINE_CHAINGUARD_H
#define KYV_DB_ENGINE_CHAINGUARD_H

#include <cstdint>
#include <unordered_set>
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
            for (int64_t seen : m_small)
                if (seen == v) return false;
            if (m_small.size() < kSmall) {
                m_small.push_back(v);
                return true;
            }
            m_set.insert(m_small.begin(), m_small.end());
        }
        return m_set.insert(v).second;
    }

private:
    static constexpr size_t kSmall = 32;
    int64_t m_lo, m_hi;
    std::vector<int64_t> m_small;
    std::unordered_set<int64_t> m_set;
};

#endif
