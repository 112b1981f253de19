// tests/dates/CalendarTest.cpp
// The calendars: day numbers both ways, leap rules, the lunisolar table
// and the era table resource of the program, numerals and era texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace {

TEST(Calendar, WesternDayNumbersBothWays)
{
    // A null module is enough here, because the arithmetic needs no resources.
    CGregorianCalendar g(nullptr, 9);
    CJulianCalendar j(nullptr, 9);
    // The Julian 4 October 1582 and the Gregorian 15 October 1582 have neighbouring numbers,
    // 2299160 and 2299161, as the changeover requires. The same written date in year -4000 lies 32
    // days apart in the two calendars. Negative years count BC without a year 0, so -1 comes
    // directly before 1.
    const struct { CCalendar* cal; int d, m, y; int32_t n; } cases[] = {
        {&g, 1, 1, 2000, 2451545}, {&j, 4, 10, 1582, 2299160}, {&g, 15, 10, 1582, 2299161},
        {&g, 1, 1, -4000, 260456}, {&j, 1, 1, -4000, 260424}, {&g, 31, 12, 3000, 2817152},
        {&j, 1, 3, -1, 1721118},   {&g, 29, 2, 2000, 2451604}, {&j, 28, 2, -45, 1705045},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "/" << c.m << "/" << c.y << " kind " << c.cal->GetKind());
        EXPECT_EQ(c.n, c.cal->ToDayNumber(c.d, c.m, c.y, 0));
        int d, m, y;
        c.cal->FromDayNumber(c.n, &d, &m, &y, 0);
        EXPECT_EQ(c.d, d);
        EXPECT_EQ(c.m, m);
        EXPECT_EQ(c.y, y);
    }
    // Out of range, missing parts, bad months.
    EXPECT_EQ(0, g.ToDayNumber(1, 1, 3001, 0));
    // The years run from -4000 to 3000. Outside them the result is 0, which means "no day number"
    // and is never a date.
    EXPECT_EQ(0, j.ToDayNumber(1, 1, -4001, 0));
    // A missing day or month counts as 1, so a bare year stands for its first of January.
    EXPECT_EQ(g.ToDayNumber(1, 1, 1900, 0), g.ToDayNumber(0, 0, 1900, 0));
    EXPECT_EQ(0, g.ToDayNumber(1, 13, 1900, 0));
    EXPECT_EQ(0, g.ToDayNumber(33, 1, 1900, 0));
    // Year 0: day-of-year numbers, which convert back without a year.
    EXPECT_EQ(2, g.ToDayNumber(1, 3, 0, 0));
    // The count without a year starts in March: 1 March is 2, 31 December 307, 1 January 308 and
    // 29 February 367. February comes last, so its 29th needs no knowledge of the year and moves
    // no other date.
    EXPECT_EQ(307, g.ToDayNumber(31, 12, 0, 0));
    EXPECT_EQ(308, j.ToDayNumber(1, 1, 0, 0));
    EXPECT_EQ(367, j.ToDayNumber(29, 2, 0, 0));
    // Covers the 366 possible days. FromDayNumber has to report year 0 for them, and
    // DayOfYearNumber has to give the same count back.
    for (int n = 2; n <= 367; ++n) {
        int d, m, y;
        j.FromDayNumber(n, &d, &m, &y, 0);
        ASSERT_EQ(0, y);
        ASSERT_EQ(n, DayOfYearNumber(d, m)) << n;
    }
}

TEST(Calendar, LeapYearsAndDayChecks)
{
    CGregorianCalendar g(nullptr, 9);
    CJulianCalendar j(nullptr, 9);
    // The early Julian years do not follow a plain rule of four: -45 and -43 are leap years here,
    // -44 and -8 are not. In the Gregorian calendar -1 is one, because there is no year 0 between
    // it and 1. 1900 separates the calendars, and 2000 is the century that stays leap.
    const struct { CCalendar* cal; int year; bool leap; } cases[] = {
        {&j, -45, true}, {&j, -44, false}, {&j, -43, true}, {&j, -8, false}, {&j, 8, true},
        {&j, 1900, true}, {&g, 1900, false}, {&g, 2000, true}, {&g, -1, true}, {&g, 1904, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.leap, c.cal->IsLeapYear(c.year) != FALSE) << c.year << " kind " << c.cal->GetKind();
    // 2000 is a leap year, and even then February has no 30th.
    EXPECT_FALSE(g.IsValidDay(30, 2, 2000));
    EXPECT_TRUE(g.IsValidDay(30, 4, 1900));
    EXPECT_FALSE(g.IsValidDay(31, 4, 1900));
    EXPECT_FALSE(g.IsValidDay(1, 13, 1900));
}

// Reads the shared lunisolar table: year -> (start, leap month, lengths).
struct TsvRow { int year; int32_t start; int leap; std::vector<int> months; };

// The path is relative to the shared data folder. SharedFile gives an empty path when the file is
// not there, which the table test uses to skip.
const wchar_t kSharedTable[] = L"data\\japanese-lunisolar-601-1873.tsv";

// Comment lines, blank lines and the heading are skipped. The other lines hold year, start and
// leap month separated by white space, then the month lengths as one list with commas. A line
// without lengths gives an empty list.
std::vector<TsvRow> ReadSharedTable()
{
    std::string bytes = testpaths::ReadFileBytes(testpaths::SharedFile(kSharedTable));
    std::vector<TsvRow> rows;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.compare(0, 4, "year") == 0)
            continue;
        std::istringstream f(line);
        TsvRow r;
        std::string lengths;
        f >> r.year >> r.start >> r.leap;
        f >> lengths;
        std::istringstream l(lengths);
        std::string item;
        while (std::getline(l, item, ','))
            r.months.push_back(std::stoi(item));
        rows.push_back(r);
    }
    return rows;
}

TEST(Calendar, LunisolarTableMatchesSourceAndIsContinuous)
{
    // A table row has two words. The first holds the leap month in its top 8 bits and the day
    // number of the year's first day in the lower 24. In the second, bit i is set when month i,
    // counted from 0, has 30 days, and clear when it has 29.
    const int rows = kLunisolarLastYear - kLunisolarFirstYear + 1;
    // The last row has no successor to compare with, so the loop stops one short.
    for (int r = 0; r + 1 < rows; ++r) {
        uint32_t w1 = g_lunisolarTable[r][0], w2 = g_lunisolarTable[r][1];
        int leap = int(w1 >> 24);
        int months = leap ? 13 : 12;
        int32_t len = 0;
        // The lengths of a year have to lead exactly to the next year's start, or days would be
        // lost or counted twice. Year 601 has 12 months and 7 set bits: 12 * 29 + 7 = 355, and
        // 1940612 + 355 = 1940967, the start of 602.
        for (int i = 0; i < months; ++i)
            len += (w2 >> i) & 1 ? 30 : 29;
        ASSERT_EQ(int32_t(g_lunisolarTable[r + 1][0] & 0xFFFFFF), int32_t(w1 & 0xFFFFFF) + len)
            << "year " << kLunisolarFirstYear + r;
        ASSERT_EQ(0u, w2 >> months) << "no lengths beyond the year's months";
    }
    // Fixed values that are compared even when the shared file is missing, since they come before
    // the skip. 1873 has a start but no lengths: it marks where 1872 ends.
    const struct { int year; int32_t start; int leap; uint32_t lengths; } anchors[] = {
        {601, 1940612, 0, 0b110101010101}, {602, 1940967, 10, 0b101010101010},
        {1583, 2299262, 1, 0b1101101001001}, {1868, 2403357, 4, 0b110100100110},
        {1872, 2404833, 0, 0b101011011010}, {1873, 2405188, 0, 0},
    };
    for (const auto& a : anchors) {
        const uint32_t* row = g_lunisolarTable[a.year - kLunisolarFirstYear];
        EXPECT_EQ(a.start, int32_t(row[0] & 0xFFFFFF)) << a.year;
        EXPECT_EQ(a.leap, int(row[0] >> 24)) << a.year;
        EXPECT_EQ(a.lengths, row[1]) << a.year;
    }
    // Every row equals the shared source table it was generated from.
    if (testpaths::SharedFile(kSharedTable).empty())
        GTEST_SKIP() << testpaths::MissingShared(kSharedTable);
    std::vector<TsvRow> source = ReadSharedTable();
    ASSERT_EQ(size_t(rows), source.size());
    // Rows are matched by the year in the file and not by position, and the equal count above
    // rules out a shorter source.
    for (const TsvRow& s : source) {
        const uint32_t* row = g_lunisolarTable[s.year - kLunisolarFirstYear];
        ASSERT_EQ(s.start, int32_t(row[0] & 0xFFFFFF)) << s.year;
        ASSERT_EQ(s.leap, int(row[0] >> 24)) << s.year;
        for (size_t i = 0; i < s.months.size(); ++i)
            ASSERT_EQ(s.months[i] == 30, ((row[1] >> i) & 1) != 0) << s.year << " month " << i + 1;
    }
}

TEST(Calendar, EraDayNumbersRoundTripOverTheWholeTable)
{
    // No module is given, so these conversions must not depend on the era table resource.
    CEraCalendar era(nullptr);
    // Every day from 601 to 1872 converts to an era date and back.
    for (int32_t n = 1940612; n < 2405188; ++n) {
        // A leap month has the number of the month it follows, so day, month and year alone can
        // mean two days. The value FromDayNumber returns tells them apart and has to be handed
        // back to ToDayNumber. The loop stops before 2405188, where the table's year 1873 starts.
        int d, m, y;
        int leap = era.FromDayNumber(n, &d, &m, &y, 0);
        ASSERT_EQ(n, era.ToDayNumber(d, m, y, leap)) << n;
    }
    int d, m, y;
    // The leap month of 1870 follows month 10 and reports month 10.
    EXPECT_EQ(10, era.FromDayNumber(2404390, &d, &m, &y, 518));
    EXPECT_EQ(1, d);
    EXPECT_EQ(10, m);
    EXPECT_EQ(1870, y);
    // A leap flag for a month that has no leap month counts as the month.
    EXPECT_EQ(era.ToDayNumber(1, 3, 1870, 0), era.ToDayNumber(1, 3, 1870, 1));
    // From 1873 (and for code 753) the Gregorian calendar; before 601 Julian.
    EXPECT_EQ(2405160, era.ToDayNumber(1, 1, 1873, 0));
    // Day 2405160 also lies inside the table's year 1872, which runs to 2405187. The code 753
    // picks the Gregorian reading, 1 January 1873.
    EXPECT_EQ(0, era.FromDayNumber(2405160, &d, &m, &y, 753));
    EXPECT_EQ(1873, y);
    EXPECT_EQ(0, era.ToDayNumber(1, 1, 600, 0));
    // A lunisolar month has at most 30 days, so a 31st gives 0.
    EXPECT_EQ(0, era.ToDayNumber(31, 1, 1800, 0));
    // 1870 has a leap month, yet the answer is no. IsLeapYear therefore cannot be used to find
    // leap months.
    EXPECT_FALSE(era.IsLeapYear(1870));
}

TEST(Calendar, EraTableResourceOfTheProgram)
{
    DateLibraryScope lib;
    // Type 10 is raw data (RT_RCDATA) and language 0x11 is Japanese. The size checked below is in
    // bytes: 1944 bytes are the 972 two-byte units that GetEraDataLength reports.
    HRSRC res = FindResourceExW(lib.Program(), MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(512), 0x11);
    ASSERT_NE(nullptr, res);
    EXPECT_EQ(1944u, SizeofResource(lib.Program(), res));

    // GetDateCalendar returns the base type. The cast is right for this kind of calendar alone.
    CEraCalendar* era = static_cast<CEraCalendar*>(GetDateCalendar(kCalendarEra));
    ASSERT_NE(nullptr, era);
    ASSERT_EQ(972, era->GetEraDataLength());
    // Walk the records: code, name of 2 or 4 units above 3000, first year.
    const wchar_t* t = era->GetEraData();
    std::vector<int> codes;
    // Names have no terminator. A name ends at the first unit that is not above 3000, which is the
    // first year, so codes and years must stay at or below 3000. A record takes 4 or 6 units, and
    // 240 records in 972 units means six of them have the longer names.
    for (int i = 0; i < 972;) {
        codes.push_back(t[i]);
        int k = i + 1;
        while (k < 972 && t[k] > 3000)
            ++k;
        ASSERT_TRUE(k - i - 1 == 2 || k - i - 1 == 4) << "record " << t[i];
        ASSERT_LE(t[k], 3000);
        i = k + 1;
    }
    ASSERT_EQ(240u, codes.size());
    // Code order except the swapped neighbours and 524 after 622.
    std::vector<int> expected;
    // Leaving out 524 puts each later code at index code - 514, which the swaps and the insertion
    // below rely on. Index 623 - 514 is the place directly after 622.
    for (int c = 513; c <= 752; ++c)
        if (c != 524)
            expected.push_back(c);
    std::swap(expected[557 - 514], expected[558 - 514]);
    std::swap(expected[570 - 514], expected[571 - 514]);
    expected.insert(expected.begin() + (623 - 514), 524);
    EXPECT_EQ(expected, codes);

    // The year is the era's first year plus the number less one: Heisei 14 is 1989 + 13 = 2002.
    // The longer name has to win, since Tenpyo (731) is also the start of Tenpyo-shoho (751). The
    // sign for "first" counts as 1 when the year sign follows, even next to an era name that
    // contains it. An unknown era, or a name without a full year, gives 0.
    const struct { const wchar_t* text; int year; int32_t type; } finds[] = {
        {L"\u5E73\u621014\u5E74", 2002, 514},       {L"\u5E73\u62101\u5E74", 1989, 514},
        {L"\u660E\u6CBB\u4E09\u5E74", 1870, 518},    {L"\u5929\u5E73\u52DD\u5B9D3", 751, 728},
        {L"\u5929\u5E733", 731, 725},                {L"\u4EE4\u548C1", 0, 0},
        {L"\u5E73\u6210", 0, 0},
        {L"\u5927\u6B63\u5143\u5E74", 1912, 516},  {L"\u4FDD\u5143\u5143\u5E74", 1156, 601},
        {L"\u5143\u6CBB\u5143\u5E74", 1864, 520},  {L"\u5E73\u6210\u5143", 0, 0},
    };
    for (const auto& f : finds) {
        // Starts at -1 to show that a failed search also sets the type, to 0.
        int32_t type = -1;
        const wchar_t* end = f.text + wcslen(f.text);
        EXPECT_EQ(f.year, era->FindEra(f.text, end, &type)) << f.year;
        EXPECT_EQ(f.type, type);
    }
}

TEST(Calendar, EraTextsAndMissingResource)
{
    DateLibraryScope lib;
    CEraCalendar* era = static_cast<CEraCalendar*>(GetDateCalendar(kCalendarEra));
    wchar_t buf[16];
    // The meaning of a and b depends on kind. For a day or a year, a is the era code. For a month,
    // a is the leap flag and b the code. An era code brings Chinese numerals, while 0 and 257 give
    // ordinary digits. The year is counted from the era's start, so 2002 in era 514 is written as
    // 14.
    const struct { int kind; int value, a, b; const wchar_t* text; } cases[] = {
        {0, 5, 514, 0, L"\u4E94\u65E5"},
        {0, 21, 0, 0, L"21\u65E5"},
        {1, 11, 1, 514, L"\u958F\u5341\u4E00\u6708"},
        {1, 10, 0, 514, L"\u5341\u6708"},
        {2, 2002, 514, 0, L"\u5E73\u6210\u5341\u56DB\u5E74"},
        {2, 1873, 753, 0, L"\u660E\u6CBB\u516D\u5E74"},
        {2, 2002, 513, 0, L"\uFF21\uFF22\uFF23\uFF24\u4E09\u5E74"},
        {2, 1900, 257, 0, L"1900\u5E74"},
    };
    for (const auto& c : cases) {
        int n = c.kind == 0 ? era->FormatDay(buf, buf + 16, c.value, c.a)
              : c.kind == 1 ? era->FormatMonth(buf, buf + 16, c.value, c.a, c.b)
                            : era->FormatYear(buf, buf + 16, c.value, c.a);
        EXPECT_STREQ(c.text, buf);
        // The result counts the characters without the terminator. The call below has room for 5
        // units and fails, because its five-character text needs a sixth for the terminator.
        EXPECT_EQ(int(wcslen(c.text)), n);
    }
    // Too small a buffer writes nothing.
    EXPECT_EQ(0, era->FormatYear(buf, buf + 5, 2002, 514));

    CEraCalendar none(nullptr);  // a module without the era resource
    int32_t type = -1;
    const wchar_t heisei[] = L"\u5E73\u621014\u5E74";
    EXPECT_EQ(0, none.GetEraDataLength());
    EXPECT_EQ(0, none.FindEra(heisei, heisei + 5, &type));
    // The type is cleared even when there is no table to search.
    EXPECT_EQ(0, type);
}

TEST(Calendar, NumeralsDigitsAndSeparators)
{
    // Signs for ten and thousand multiply the digit before them, or count once without one:
    // three-ten-one is 31. Digits in a row are read by place, so one-nine is 19. Full-width digits
    // and the formal signs work too, and the sign for "first" has no value here.
    const struct { const wchar_t* text; int value; } numbers[] = {
        {L"\u5341\u4E00", 11}, {L"\u4E8C\u5341", 20}, {L"\u4E09\u5341\u4E00", 31}, {L"\u5EFF\u4E09", 23},
        {L"\u5341", 10},       {L"\u4E00\u4E5D", 19}, {L"\u4E8C\u5343\u4E8C", 2002}, {L"1989", 1989},
        {L"\uFF11\uFF12", 12}, {L"\u5143", 0},        {L"\u62FE\u58F9", 11}, {L"\u58F9\u62FE", 10},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(c.value, ParseCJKNumber(c.text, c.text + wcslen(c.text))) << c.value;
    // No text, however long, overflows the value.
    std::wstring many(5000, L'\u5343');
    // A positive result shows that the sum did not wrap round to a negative number.
    EXPECT_GT(ParseCJKNumber(many.c_str(), many.c_str() + many.size()), 0);
    std::wstring digits(5000, L'9');
    EXPECT_GT(ParseCJKNumber(digits.c_str(), digits.c_str() + digits.size()), 0);

    EXPECT_TRUE(IsUnicodeDigit(0x0663));
    EXPECT_EQ(3, DigitValue(0x0663));
    EXPECT_EQ(5, DigitValue(0xFF15));
    // This block has no zero, so its first character is already 1. Subtracting the block's start
    // would give a value one too low.
    EXPECT_EQ(1, DigitValue(0x1369));  // Ethiopic digits count from U+1368
    EXPECT_FALSE(IsUnicodeDigit(L'A'));
    EXPECT_TRUE(IsCJKNumeral(0x5EFF));
    EXPECT_TRUE(IsCJKNumeral(L'7'));
    // The sign for "first" is not a numeral. FindEra deals with it in front of the year sign.
    EXPECT_FALSE(IsCJKNumeral(0x5143));
    for (wchar_t c : {wchar_t(0x20), wchar_t(0xA0), wchar_t(0x2000), wchar_t(0x202F), wchar_t(0x3000)})
        EXPECT_TRUE(IsDateSeparatorSpace(c)) << int(c);
    // U+2030 lies close behind the spaces but is the per mille sign, and a tab is no separator
    // either.
    EXPECT_FALSE(IsDateSeparatorSpace(0x2030));
    EXPECT_FALSE(IsDateSeparatorSpace(L'\t'));
}

} // namespace
