// dates/DateUnderstood.h
// Whether a date value holds what the parser read of a typed text in full:
// the one test that decides "The date was not understood." when a date is
// typed, and that keeps such a date out of every comparison later (the
// edit screens' rules) and out of a GEDCOM date (it goes as typed).
// Calls: nothing.
#ifndef KYV_DATES_DATEUNDERSTOOD_H
#define KYV_DATES_DATEUNDERSTOOD_H

#include "dates/DateValue.h"

// False when a part of the text was not understood ("1901X"): the value
// then holds only what was read, a year perhaps, and no date to compare.
inline bool IsDateUnderstood(const CDateValue& v)
{
    return !(v.First.Flags & ~DATE_EMPTY_FLAGS) && !(v.Second.DayNumber == 0 && v.Second.Flags);
}

#endif
