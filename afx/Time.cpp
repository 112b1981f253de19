// afx/Time.cpp
// CTime and CTimeSpan: conversions between seconds since 1970 and local
// calendar parts, and their text forms.
#include "afx/AfxTime.h"
#include <cwchar>

namespace {

// Converts between a count of seconds since 1970 and calendar parts or text. The constructors
// reduce their input to m_time, and the getters and formatters break it down again on each call
// into a tm of their own, so no broken-down time is kept between calls. A time that cannot be
// converted gives 0, FALSE or empty text.
CString FormatTm(LPCWSTR fmt, const struct tm* ptm)
{
    if (!ptm || !fmt)
        return CString();
    wchar_t buf[512];
    // wcsftime returns 0 when the result does not fit and then leaves buf undefined, so the length
    // n decides what is copied.
    size_t n = wcsftime(buf, 512, fmt, ptm);
    return CString(buf, (int)n);
}

} // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm t = {};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // The runtime carries over parts out of range, so 32 January becomes 1 February. A negative
    // nDST lets it work out daylight saving itself.
    m_time = _mktime64(&t);
    if (m_time < 0)
        m_time = 0;
}

// The parts are taken as local time; milliseconds and the weekday are dropped.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime::CTime(const FILETIME& ft, int)
{
    // FILETIME counts 100 ns since 1601; 11644473600 s lie between the epochs.
    ULONGLONG t = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // Fractions of a second are cut off. A count of 116444736000000000 gives 11644473600 s and so
    // 0.
    m_time = (__time64_t)(t / 10000000ULL) - 11644473600LL;
}

CTime CTime::GetCurrentTime() { return CTime(_time64(nullptr)); }

BOOL CTime::IsValidFILETIME(const FILETIME& ft)
{
    ULONGLONG t = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // The limit is 1970 in FILETIME units; earlier times would make m_time negative.
    return t >= 116444736000000000ULL;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    return (ptm && _localtime64_s(ptm, &m_time) == 0) ? ptm : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    return (ptm && _gmtime64_s(ptm, &m_time) == 0) ? ptm : nullptr;
}

int CTime::GetYear() const { struct tm t; return GetLocalTm(&t) ? t.tm_year + 1900 : 0; }
int CTime::GetMonth() const { struct tm t; return GetLocalTm(&t) ? t.tm_mon + 1 : 0; }
int CTime::GetDay() const { struct tm t; return GetLocalTm(&t) ? t.tm_mday : 0; }
int CTime::GetHour() const { struct tm t; return GetLocalTm(&t) ? t.tm_hour : 0; }
int CTime::GetMinute() const { struct tm t; return GetLocalTm(&t) ? t.tm_min : 0; }
int CTime::GetSecond() const { struct tm t; return GetLocalTm(&t) ? t.tm_sec : 0; }
// Sunday is 1 and Saturday 7, which leaves 0 for failure. GetAsSystemTime keeps Sunday as 0, as
// SYSTEMTIME wants.
int CTime::GetDayOfWeek() const { struct tm t; return GetLocalTm(&t) ? t.tm_wday + 1 : 0; }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (!GetLocalTm(&t))
        return FALSE;
    // Also zeroes the milliseconds, which m_time does not hold. On failure above, st is left
    // untouched.
    st = SYSTEMTIME{};
    st.wYear = (WORD)(t.tm_year + 1900);
    st.wMonth = (WORD)(t.tm_mon + 1);
    st.wDayOfWeek = (WORD)t.tm_wday;
    st.wDay = (WORD)t.tm_mday;
    st.wHour = (WORD)t.tm_hour;
    st.wMinute = (WORD)t.tm_min;
    st.wSecond = (WORD)t.tm_sec;
    return TRUE;
}

CString CTime::Format(LPCWSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCWSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, GetGmtTm(&t));
}

CString CTimeSpan::Format(LPCWSTR pszFormat) const
{
    CString out, part;
    for (const wchar_t* p = pszFormat; p && *p; ++p) {
        // A '%' at the very end has no letter after it and is copied as it is.
        if (*p != L'%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case L'D': part.Format(L"%I64d", GetDays()); break;
        case L'H': part.Format(L"%02ld", GetHours()); break;
        case L'M': part.Format(L"%02ld", GetMinutes()); break;
        case L'S': part.Format(L"%02ld", GetSeconds()); break;
        case L'%': part = L"%"; break;
        // An unknown letter keeps its '%', so "%x" comes out as "%x".
        default: part = CString(L'%') + *p; break;
        }
        out += part;
    }
    return out;
}
