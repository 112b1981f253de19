// search/ResultMembers.cpp
// The result set as a picker order (ResultMembers.h).
#include "search/ResultMembers.h"

#include <algorithm>

namespace {

// Walks an underlying order but yields only positions whose person is in the result set, and
// counts them. Step does the filtering, and First, Last and the name-order counts are built on it.
// In record order the counts read the set directly, taking whole bytes through BitsIn, which
// clears the lowest set bit per round.
int BitsIn(uint8_t b)
{
    int n = 0;
    for (; b; b &= (uint8_t)(b - 1)) ++n;
    return n;
}
} // namespace

CResultMembers::CResultMembers(const PagerSource& base, const CSearchFilter& selection, bool recordOrder, LONG low,
                               LONG high)
    : m_base(base), m_sel(selection), m_bRecordOrder(recordOrder), m_low(low), m_high(high)
{
}

bool CResultMembers::IsMember(LONG pos) const
{
    const LONG rin = m_base.RecordAt(pos);
    return rin > 0 && m_sel.IsSelected(CSearchFilter::kResultSet, rin) == 1;
}

LONG CResultMembers::Step(LONG pos, Navigation navigation) const
{
    const bool down = navigation == kNavThisOrPrevious || navigation == kNavPrevious;
    const Navigation onward = down ? kNavPrevious : kNavNext;
    // Only the first step may stay on pos; later ones must move strictly onward or the loop would
    // never leave a non-member.
    for (LONG p = m_base.Step(pos, navigation); p > 0; p = m_base.Step(p, onward)) {
        // With the range 10 to 20, position 25 ends an upward walk, while a downward walk goes on
        // until it enters the range.
        if (p > m_high ? !down : p < m_low ? down : false) return 0;   // keeps (1)
        if (p >= m_low && p <= m_high && IsMember(p)) return p;
    }
    return 0;
}

LONG CResultMembers::CountRins(LONG from, LONG to) const
{
    const CBitArray* set = m_sel.GetSet(CSearchFilter::kResultSet);
    if (!set) return 0;
    from = std::max<LONG>(from, 1);
    to = std::min<LONG>(to, set->GetBitCount());
    LONG n = 0;
    LONG r = from;
    // From 5 to 30 this takes bits 5-7 singly, then bytes 1 and 2 (8-23), then bits 24-29.
    for (; r < to && r % 8; ++r) n += set->GetBit(r) == 1;
    for (; r + 8 <= to; r += 8) n += BitsIn(set->GetByte(r / 8));
    for (; r < to; ++r) n += set->GetBit(r) == 1;
    return n;
}

LONG CResultMembers::Count() const
{
    if (m_bRecordOrder) return CountRins(m_low, m_high + 1);   // keeps (2)
    LONG n = 0;
    for (LONG p = First(); p; p = Step(p, kNavNext)) ++n;
    return n;
}

LONG CResultMembers::CountBefore(LONG pos) const
{
    if (m_bRecordOrder) return CountRins(m_low, pos);
    LONG n = 0;
    for (LONG p = First(); p && p < pos; p = Step(p, kNavNext)) ++n;
    return n;
}

LONG CResultMembers::NthPosition(LONG n) const
{
    if (n < 0) return 0;
    if (m_bRecordOrder) {
        const CBitArray* set = m_sel.GetSet(CSearchFilter::kResultSet);
        if (!set) return 0;
        const LONG end = std::min<LONG>(m_high + 1, set->GetBitCount());
        LONG r = std::max<LONG>(m_low, 1);
        for (; r < end && r % 8; ++r)
            if (set->GetBit(r) == 1 && n-- == 0) return r;
        for (; r + 8 <= end; r += 8) {
            const int k = BitsIn(set->GetByte(r / 8));
            // n counts the members still to pass. With n = 5, a byte of 3 leaves 2, and the target
            // is the third member of what follows.
            if (k <= n) {
                n -= k;
                continue;
            }
            break;
        }
        for (; r < end; ++r)
            if (set->GetBit(r) == 1 && n-- == 0) return r;
        return 0;
    }
    for (LONG p = First(); p; p = Step(p, kNavNext))
        if (n-- == 0) return p;
    return 0;
}
