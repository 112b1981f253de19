// search/ResultMembers.h
// The members of a selection's result set (set 2) as an order of the person
// picker: the positions of an underlying order (record numbers or index
// rows) whose individual is in set 2, with the member counts that the
// result-only scroll bar maps. In record-number order the counts come
// straight from the set's bytes; in name order they walk the index rows.
// Invariants:
//  (1) every position it yields lies in [low, high] of its range and holds
//      a member;
//  (2) Count() is the number of members in the range.
// Calls: the underlying PagerSource, CSearchFilter.
#ifndef KYV_SEARCH_RESULTMEMBERS_H
#define KYV_SEARCH_RESULTMEMBERS_H

#include "search/ListPager.h"
#include "search/SearchFilter.h"

class CResultMembers : public PagerSource, public PagerOrdinals {
public:
    // `recordOrder`: the base's positions are record numbers.
    CResultMembers(const PagerSource& base, const CSearchFilter& selection, bool recordOrder, LONG low, LONG high);

    LONG Step(LONG pos, Navigation navigation) const override;
    LONG RecordAt(LONG pos) const override { return m_base.RecordAt(pos); }

    LONG Count() const override;
    LONG CountBefore(LONG pos) const override;
    LONG NthPosition(LONG n) const override;

    // The first and the last member position, 0 when there is none.
    LONG First() const { return Step(m_low, kNavThisOrNext); }
    LONG Last() const { return Step(m_high, kNavThisOrPrevious); }

private:
    bool IsMember(LONG pos) const;
    // Members among the record numbers [from, to).
    LONG CountRins(LONG from, LONG to) const;

    const PagerSource& m_base;
    const CSearchFilter& m_sel;
    bool m_bRecordOrder;
    LONG m_low, m_high;
};

#endif
