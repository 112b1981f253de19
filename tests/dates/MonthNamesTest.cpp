// tests/dates/MonthNamesTest.cpp
// Report month names, the small date routines and trailing trims.
#include <gtest/gtest.h>

#include "dates/MonthNames.h"
#include "tests/dates/DateTestSupport.h"

namespace {

// Checks month names, keyword splitting, day arithmetic and right trims against fixed results.
// InitDateKeywordTables fills shared state that ReportMonthName reads, so the first test calls it
// again after each change of date library.
TEST(MonthNames, TableFromTheLanguageList)
{
    {
        DateLibraryScope lib(L"DE", 0x07);
        InitDateKeywordTables();
        EXPECT_STREQ(L"Mär", ReportMonthName(2));
        // Short names start at index 0 and long ones at 12, so March is 2 and 12 + 2 = 14.
        EXPECT_STREQ(L"März", ReportMonthName(14));
        EXPECT_STREQ(L"MÄRZ", ReportMonthNameUpper(14));
        EXPECT_STREQ(L"Dezember", ReportMonthName(23));
    }
    // Without a language list the built-in names stay.
    InitDateLibrary(TRUE, 0x09, nullptr, nullptr);
    InitDateKeywordTables();
    EXPECT_STREQ(L"Jan", ReportMonthName(0));
    EXPECT_STREQ(L"December", ReportMonthName(23));
    EXPECT_STREQ(L"", ReportMonthName(24));
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
}

TEST(MonthNames, SplitKeywordListWithFewerPieces)
{
    wchar_t source[] = L"a|b\u00E9|c";
    wchar_t upper[16];
    const wchar_t* names[5];
    const wchar_t* uppers[5];
    SplitKeywordList(source, names, upper, uppers, 5);
    EXPECT_STREQ(L"a", names[0]);
    EXPECT_STREQ(L"b\u00E9", names[1]);
    EXPECT_STREQ(L"B\u00C9", uppers[1]);
    EXPECT_STREQ(L"c", names[2]);
    EXPECT_STREQ(L"", names[3]);
    // Compares the two addresses, not the text behind them.
    EXPECT_EQ(names[3], names[4]) << "missing pieces point at the end of the text";
    EXPECT_STREQ(L"", uppers[4]);
}

TEST(MonthNames, MonthLengthsAndDayCounts)
{
    // 1700 does not divide by 400 yet has 29 days, as in the Julian calendar; 1900 follows the
    // Gregorian rule and has 28.
    const struct { int year; int feb; } febs[] = {{1700, 29}, {1900, 28}, {2000, 29}, {1901, 28}, {0, 29}, {1752, 29}};
    for (const auto& f : febs)
        EXPECT_EQ(f.feb, DaysInFebruary(f.year)) << f.year;
    EXPECT_EQ(30, DaysInMonth(9, 1900));
    EXPECT_EQ(31, DaysInMonth(12, 1900));
    EXPECT_EQ(1, DayNumberFromDate(1, 1, 1));
    // January and February of year 1 give 31 + 28, so 1 March is day 60.
    EXPECT_EQ(60, DayNumberFromDate(1, 3, 1));
    EXPECT_EQ(366, DayNumberFromDate(2, 1, 1));
    EXPECT_EQ(DayNumberFromDate(1900, 1, 1) + 365, DayNumberFromDate(1901, 1, 1));
    EXPECT_EQ(DayNumberFromDate(2000, 1, 1) + 366, DayNumberFromDate(2001, 1, 1));
}

TEST(MonthNames, TrimRight)
{
    // last is a count of characters to consider, not an index: 3 reduces "abc def" to "abc" and 0
    // leaves nothing. With -1, or a count past the end such as 10, the whole text is considered.
    const struct { const wchar_t* text; const wchar_t* chars; int last; const wchar_t* kept; } cases[] = {
        {L"abc  \t", nullptr, -1, L"abc"},   {L"abc.,", L".,", -1, L"abc"}, {L"  ", nullptr, -1, L""},
        {L"abc def", nullptr, 3, L"abc"},    {L"abc", nullptr, 0, L""},      {L"abc", nullptr, 10, L"abc"},
        {L"ab;;", L";", 2, L"ab"},
    };
    for (const auto& c : cases) {
        wchar_t out[16];
        TrimRight(out, c.text, c.chars, c.last);
        EXPECT_STREQ(c.kept, out) << testing::PrintToString(std::wstring(c.text)) << " " << c.last;
        wchar_t inPlace[16];
        wcscpy(inPlace, c.text);
        TrimRight(inPlace, nullptr, c.chars, c.last);
        EXPECT_STREQ(c.kept, inPlace);
        if (c.last < 0) {
            CString str(c.text);
            TrimRightCString(str, c.chars);
            EXPECT_STREQ(c.kept, str);
            // The string comparison stops at the terminator, so it would miss a CString that still
            // stored its old length.
            EXPECT_EQ(int(wcslen(c.kept)), str.GetLength()) << "length recomputed";
        }
    }
}

} // namespace
