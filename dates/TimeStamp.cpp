// dates/TimeStamp.cpp
// See TimeStamp.h.
#include "dates/TimeStamp.h"

#include <ctime>

#include "dates/Date.h"

// Breaks a time value into local calendar fields, from which the formatters take the day. SetTime
// has to run first, since a fresh or failed stamp has day 0.
int32_t CTimeStamp::SetTime(int32_t timeValue)
{
    time_t t = (time_t)timeValue;
    struct tm local{};
    if (localtime_s(&local, &t) != 0) {
        *this = CTimeStamp();
        return 0;
    }
    m_nSec = local.tm_sec;
    m_nMin = local.tm_min;
    m_nHour = local.tm_hour;
    m_nMday = local.tm_mday;
    m_nMon = local.tm_mon;
    m_nYear = local.tm_year;
    m_nWday = local.tm_wday;
    m_nYday = local.tm_yday;
    m_nIsDst = local.tm_isdst;
    m_nTime = timeValue;
    return m_nTime;
}

CString CTimeStamp::FormatDate() const
{
    // The fields count years from 1900 and months from 0, so 124 and 0 mean January 2024.
    CDate date(m_nYear + 1900, m_nMon + 1, m_nMday);
    CString text = date.FormatText(false);
    return text.GetLength() > 32 ? text.Left(32) : text;
}

CString CTimeStamp::FormatYYYYMMDD() const
{
    CString text;
    text.Format(L"%04.4d%02.2d%02.2d", m_nYear + 1900, m_nMon + 1, m_nMday);
    return text;
}
