// app/ClockCheck.h
// The start's look at the system clock: a program file dated after "now"
// means a clock set back (a warning); a year past what the family file's
// 32-bit time stamps can hold (they are unsigned: up to 2106) stops the
// program before it writes wrong stamps.
#ifndef KYV_APP_CLOCKCHECK_H
#define KYV_APP_CLOCKCHECK_H

#include <windows.h>

// The first year the stamps cannot hold.
const int kFirstYearPastStamps = 2106;

struct ClockVerdict {
    bool programInFuture = false;   // warn with message 4029
    bool stop = false;              // message 3315, then the process ends
};

ClockVerdict CheckClock(const FILETIME& programWritten, const FILETIME& now, int year);

#endif
