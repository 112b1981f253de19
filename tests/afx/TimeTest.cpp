// tests/afx/TimeTest.cpp
// CTime parts in local time, file-time conversion and CTimeSpan arithmetic
// and text.
#include <gtest/gtest.h>
#include "afx/afx.h"

TEST(Time, PartsAndConversions)
{
    CTime t(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 30);
    // Days count from 1 for Sunday.
    EXPECT_EQ(t.GetDayOfWeek(), 5);              // a Thursday
    EXPECT_STREQ(t.Format(L"%Y-%m-%d %H:%M"), L"2024-02-29 13:45");
    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), t);

    FILETIME ft;                                 // 1 January 1970 00:00:10 UTC
    // A file time counts steps of 100 ns, 10000000 to the second, so the second term adds the ten
    // seconds. The halves are then split at bit 32.
    ULONGLONG v = 116444736000000000ULL + 10 * 10000000ULL;
    ft.dwLowDateTime = (DWORD)v;
    ft.dwHighDateTime = (DWORD)(v >> 32);
    EXPECT_EQ(CTime(ft).GetTime(), 10);
    EXPECT_STREQ(CTime(ft).FormatGmt(L"%H:%M:%S"), L"00:00:10");

    CTime later = t + CTimeSpan(1, 2, 3, 4);
    CTimeSpan d = later - t;
    // 86400 + 7200 + 180 + 4 seconds. The parts below are what remains after the larger units, so
    // the hours are 2 and not 26.
    EXPECT_EQ(d.GetTotalSeconds(), 93784);
    EXPECT_EQ(d.GetDays(), 1);
    EXPECT_EQ(d.GetHours(), 2);
    EXPECT_EQ(d.GetMinutes(), 3);
    EXPECT_EQ(d.GetSeconds(), 4);
    EXPECT_STREQ(d.Format(L"%D days %H:%M:%S, 100%%"), L"1 days 02:03:04, 100%");
    EXPECT_TRUE(later > t);
}
