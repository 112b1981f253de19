// app/ClockCheck.cpp
// See ClockCheck.h.
#include "app/ClockCheck.h"

ClockVerdict CheckClock(const FILETIME& programWritten, const FILETIME& now, int year)
{
    ClockVerdict v;
    // CompareFileTime gives 1 only when the first time is later, so equal times don't warn.
    v.programInFuture = ::CompareFileTime(&programWritten, &now) > 0;
    v.stop = year >= kFirstYearPastStamps;
    return v;
}
