// dates/TimeStamp.h
// The time stamp exports and reports date their output with: a broken-down
// local time and the time value it was made from.
#ifndef KYV_DATES_TIMESTAMP_H
#define KYV_DATES_TIMESTAMP_H

#include "afx/afx.h"

#include <cstdint>

struct CTimeStamp {
    int32_t m_nSec = 0;      // seconds 0..60
    int32_t m_nMin = 0;      // minutes 0..59
    int32_t m_nHour = 0;     // hours 0..23
    int32_t m_nMday = 0;     // day of the month 1..31
    int32_t m_nMon = 0;      // month 0..11
    int32_t m_nYear = 0;     // years since 1900
    int32_t m_nWday = 0;     // day of the week, 0 = Sunday
    int32_t m_nYday = 0;     // day of the year 0..365
    int32_t m_nIsDst = 0;    // daylight-saving flag
    int32_t m_nTime = 0;     // seconds since 1970 the fields were made from

    // Stores the value and its local breakdown; when there is none, the
    // value and every field become 0. Returns the stored value.
    int32_t SetTime(int32_t timeValue);
    // The day in the user's date pattern (at most 32 characters).
    CString FormatDate() const;
    // The day as "%04.4d%02.2d%02.2d" of year, month and day.
    CString FormatYYYYMMDD() const;
};

#endif
