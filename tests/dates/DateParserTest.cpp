// tests/dates/DateParserTest.cpp
// Typed dates read into values: the worked examples of every form the
// parser accepts, with their flag words, parts and day numbers.
#include <gtest/gtest.h>

#include "dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace {

// Parses typed dates and compares the resulting values with listed parts, flag words and day
// numbers. ParseCase rows describe the first date of a text and SecondCase rows the second, and
// both compare the flag word whole, so an unexpected bit fails a row as surely as a missing one.
// The era tests also format a value, and one of them parses the shown text again to see that it
// names the same day. The remaining tests cover status words, keyword prefixes and the keeping of
// empty or long texts. Each test creates its DateLibraryScope before it parses.
struct ParseCase {
    const wchar_t* text;
    int order;         // 0 MDY, 1 DMY
    int day, month, year;
    // The rows show how missing parts add up: month and year give 0x0200, a year alone 0x0600, and
    // a day and month without a year 0x0800.
    uint32_t flags;
    // Zero is a real expectation, not a filler: the value must have no day number, as for 31 FEB
    // 1900. With -1 the number is not compared but must still differ from 0.
    int32_t dayNumber; // -1: not checked
    int qualifier;
    int32_t type;      // calendar type code, 0: not checked
    const char* why;
};

// Neighbouring rows check each other. All of 1582 counts as Julian, so 15 OCT 1582 gives 2299171,
// ten more than the same date in the Gregorian calendar. In 1870, month 10 begins at 2404361, its
// leap month at 2404390 and month 11 at 2404419; both tenth months store Month 10, so the day
// number alone tells them apart. The last lunisolar day, 2405159, is followed directly by 2405160
// on the first day of Meiji 6, though the calendar type changes from 518 to 753.
const ParseCase kCases[] = {
    {L"5 JAN 1900", 1, 5, 1, 1900, 0, 2415025, 0, 257, "plain date, Gregorian"},
    {L"5 Jan 1500", 1, 5, 1, 1500, 0, -1, 0, 258, "before 1583: Julian"},
    {L"15 OCT 1582", 1, 15, 10, 1582, 0, 2299171, 0, 258, "1582 is still Julian"},
    {L"JAN 5, 1900", 1, 5, 1, 1900, 0, 2415025, 0, 0, "comma marks the day"},
    {L"Jan. 5, 1900", 1, 5, 1, 1900, 0, 2415025, 0, 0, "abbreviation with a period"},
    {L"5.1.1900", 1, 5, 1, 1900, 0, 2415025, 0, 0, "numeric with periods"},
    {L"  5 jan 1900  ", 1, 5, 1, 1900, 0, 2415025, 0, 0, "spaces around, lower case"},
    {L"1/2/1900", 1, 1, 2, 1900, 0, -1, 0, 0, "day-month-year order"},
    {L"1/2/1900", 0, 2, 1, 1900, 0, -1, 0, 0, "month-day-year order"},
    {L"1900.1.5", 1, 1, 5, 1900, 0, -1, 0, 0, "order string without its Y decides"},
    {L"13/2/1900", 1, 13, 2, 1900, 0, -1, 0, 0, "13 can only be a day"},
    {L"13/2/1900", 0, 13, 0, 1900, 0x1409, 0, 0, 0, "2 meets the struck-out Y"},
    {L"1900", 1, 0, 0, 1900, 0x0600, -1, 0, 257, "year alone"},
    {L"JAN 1900", 1, 0, 1, 1900, 0x0200, -1, 0, 0, "month and year"},
    {L"5", 1, 0, 0, 5, 0x0600, -1, 0, 258, "a lone number is a year"},
    {L"5/1/10", 1, 5, 1, 10, 0, -1, 0, 258, "two-digit years are never widened"},
    {L"5 JAN 20", 1, 5, 1, 0, 0x1800, -1, 0, 258, "20 finds no free letter"},
    {L"5/6", 1, 0, 5, 6, 0x0200, -1, 0, 258, "numbers move up: month to year"},
    {L"12", 1, 0, 0, 12, 0x0600, -1, 0, 258, "12 alone is a year"},
    {L"JAN 5", 1, 5, 1, 0, 0x0800, 312, 0, 258, "no year: day-of-year number"},
    {L"ABT 1900", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "qualifier short word"},
    {L"ABOUT 1900", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "qualifier full word"},
    {L"abt 1900", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "lower case keyword"},
    {L"CA 1900", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "CA"},
    {L"CIRCA 1900", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "CIRCA"},
    {L"1900 ABT", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "qualifier after the date"},
    {L"1900?", 1, 0, 0, 1900, 0x0600, -1, 1, 0, "question mark means about"},
    {L"A 1900", 1, 0, 0, 1900, 0x1405, 0, 0, 0, "ambiguous month and qualifier"},
    {L"TO 1900", 1, 0, 0, 1900, 0x0600, -1, 9, 0, "TO alone reads as from"},
    {L"1900-1910", 1, 0, 0, 1900, 0x0600, -1, 0, 0, "either-or years"},
    {L"1 JAN 1900 - 1 JAN 1910", 1, 1, 1, 1900, 0, -1, 0, 0, "same day and month: either-or"},
    {L"1 JAN 1900 - 5 MAR 1900", 1, 1, 1, 1900, 0, -1, 0, 0, "same year: either-or"},
    {L"1 JAN 1900 - 5 MAR 1910", 1, 1, 1, 1900, 0, -1, 9, 0, "full dates that differ: range"},
    {L"72-1900", 1, 0, 0, 72, 0x0600, -1, 0, 258, "a two-digit year above 31 before a hyphen"},
    {L"1 JAN 72 - 5 MAR 191", 1, 1, 1, 72, 0, -1, 9, 258, "short years in a range"},
    {L"1900 -1910", 1, 0, 0, 1900, 0x0600, -1, 0, 257, "a hyphen against the second year"},
    {L"BET 1900 AND 1910", 1, 0, 0, 1900, 0x0600, -1, 11, 0, "between"},
    {L"between 5 JAN 1900 and 1910", 1, 5, 1, 1900, 0, -1, 11, 0, "between keeps its dates apart"},
    {L"BET 1900", 1, 0, 0, 1900, 0x1600, -1, 11, 0, "between needs its second date"},
    {L"BE 1900", 1, 0, 0, 1900, 0x1600, -1, 0, 0, "BE: before or between"},
    {L"44 BC", 1, 0, 0, -44, 0x0600, -1, 0, 258, "BC after the year"},
    {L"44 B.C.", 1, 0, 0, -44, 0x0600, -1, 0, 258, "B.C. with periods"},
    {L"BC 44", 1, 0, 0, -44, 0x0600, -1, 0, 258, "BC before the year"},
    {L"B C 44", 1, 0, 0, 44, 0x1600, -1, 0, 258, "each letter an unknown word"},
    {L"19000105", 1, 5, 1, 1900, 0, 2415025, 0, 0, "YYYYMMDD"},
    {L"12345", 1, 0, 0, 12345, 0x0603, 0, 0, 0, "year out of range"},
    {L"D", 1, 0, 12, 0, 0x0A00, -1, 0, 258, "D: ambiguous status, December"},
    {L"C", 1, 0, 0, 0, 0x1E01, 0, 0, 0, "C alone"},
    {L"<1900>", 1, 0, 0, 1900, 0x0600, -1, 0, 0, "angle brackets"},
    {L"<1900", 1, 0, 0, 1900, 0x1600, -1, 0, 0, "unclosed bracket"},
    {L"31 FEB 1900", 1, 31, 2, 1900, 0x0009, 0, 0, 0, "no 31 February"},
    {L"29 FEB 1900", 1, 29, 2, 1900, 0x0009, 0, 0, 0, "1900 is no leap year"},
    {L"29 FEB 1904", 1, 29, 2, 1904, 0, -1, 0, 0, "1904 is"},
    {L"JUNE 1900", 1, 0, 6, 1900, 0x0200, -1, 0, 0, "June"},
    {L"JU 1900", 1, 0, 0, 1900, 0x1405, 0, 0, 0, "JU is ambiguous"},
    {L"2002\u5E743\u67085\u65E5", 1, 5, 3, 2002, 0, 2452339, 0, 257, "CJK western year"},
    {L"\u5E73\u621014\u5E743\u67085\u65E5", 1, 5, 3, 2002, 0, 2452339, 0, 514, "Heisei 14"},
    {L"\u660E\u6CBB3\u5E74\u958F10\u67081\u65E5", 1, 1, 10, 1870, 0, 2404390, 0, 518, "leap month after 10"},
    {L"\u660E\u6CBB3\u5E7410\u67081\u65E5", 1, 1, 10, 1870, 0, 2404361, 0, 518, "month 10 of 1870"},
    {L"\u660E\u6CBB3\u5E7411\u67081\u65E5", 1, 1, 11, 1870, 0, 2404419, 0, 518, "month 11 of 1870"},
    {L"\u660E\u6CBB6\u5E741\u67081\u65E5", 1, 1, 1, 1873, 0, 2405160, 0, 753, "Meiji after 1872"},
    {L"\u660E\u6CBB5\u5E7412\u67082\u65E5", 1, 2, 12, 1872, 0, 2405159, 0, 518, "last lunisolar day"},
    {L"\u5929\u5E73\u52DD\u5B9D3\u5E745\u67081\u65E5", 1, 1, 5, 751, 0, -1, 0, 728, "four-character era"},
    {L"\u662D\u548C64\u5E741\u67087\u65E5", 1, 7, 1, 1989, 0, 2447534, 0, 515, "Showa 64"},
    {L"\u5341\u5E74", 1, 0, 0, 10, 0x0600, -1, 0, 258, "numerals at the start: western"},
    {L"\u4E8C\u5343\u4E8C\u5E74\u4E09\u6708\u4E94\u65E5", 1, 5, 3, 2002, 0, 2452339, 0, 257, "numerals"},
    {L"\u5E73\u6210\u5143\u5E74", 1, 0, 0, 1989, 0x0600, -1, 0, 514, "gan-nen: Heisei's first year"},
    {L"\u5927\u6B63\u5143\u5E7410\u670810\u65E5", 1, 10, 10, 1912, 0, 2419686, 0, 516, "gan-nen with month and day"},
    {L"\u5E73\u6210 \u5143\u5E741\u67088\u65E5", 1, 8, 1, 1989, 0, 2447535, 0, 514, "gan-nen after a space"},
    {L"\u5143\u5E74", 1, 0, 0, 0, 0x2003, 0, 0, 0, "gan-nen without an era"},
    {L"\u4EE4\u548C\u5143\u5E74", 1, 0, 0, 0, 0x2003, 0, 0, 0, "gan-nen of an era not in the table"},
    {L"12345\u5E74", 1, 0, 0, 0, 0x2003, 0, 0, 0, "five-digit CJK year"},
    {L"\u4EE4\u548C1\u5E74", 1, 0, 0, 0, 0x2003, 0, 0, 0, "era not in the table"},
    {L"ABT 2002\u5E743\u67085\u65E5", 1, 5, 3, 2002, 0, 2452339, 1, 257, "qualifier before CJK"},
    {L"2002\u5E743\u67085\u65E5 ABT", 1, 5, 3, 2002, 0, 2452339, 1, 257, "qualifier after CJK"},
    {L"2002\uB144 3\uC6D4 5\uC77C", 1, 5, 3, 2002, 0, 2452339, 0, 257, "Korean"},
    {L"\uFF21\uFF22\uFF23\uFF243\u5E74", 1, 0, 0, 2002, 0x0600, -1, 0, 513, "era 513 can be typed"},
};

TEST(DateParser, WorkedExamples)
{
    DateLibraryScope lib;
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.why);
        // The order matters only where the numbers leave a choice: 1/2/1900 is 1 February with
        // order 1 and 2 January with order 0, while a month written as a word needs no order.
        CDateValue v = ParseText(c.text, c.order);
        EXPECT_EQ(c.flags, v.First.Flags);
        EXPECT_EQ(c.day, v.First.Day);
        EXPECT_EQ(c.month, v.First.Month);
        EXPECT_EQ(c.year, v.First.Year);
        // Rows with 0 take this branch too, so an invalid date must have exactly no day number.
        if (c.dayNumber >= 0) {
            EXPECT_EQ(c.dayNumber, v.First.DayNumber);
        } else {
            // A date with parts missing still gets a number, as do the other rows marked -1, so 0
            // stays reserved for dates that could not be placed.
            EXPECT_NE(0, v.First.DayNumber);
        }
        EXPECT_EQ(c.qualifier, v.Qualifier);
        if (c.type) {
            EXPECT_EQ(c.type, v.First.CalendarType);
        }
        // The typed text must come back unchanged, including the outer spaces and lower case of "
        // 5 jan 1900  ", and also when the date in it is invalid.
        EXPECT_STREQ(c.text, v.GetTextBuffer());
    }
}

// 元年 reads as year 1 in every era of the table: alone, with month and
// day, and as the second date of a range.
TEST(DateParser, FirstEraYearInEveryEra)
{
    DateLibraryScope lib(L"JA", 0x11);
    // The cast does not check the type, so the calendar under kCalendarEra has to be a
    // CEraCalendar. A null pointer stays null through the cast, which lets the next line catch a
    // missing calendar.
    CEraCalendar* era = static_cast<CEraCalendar*>(GetDateCalendar(kCalendarEra));
    ASSERT_NE(nullptr, era);
    // The table is read as raw characters with an explicit length. Each record is one leading
    // unit, the era name, and one closing unit of at most 3000.
    const wchar_t* t = era->GetEraData();
    const int len = era->GetEraDataLength();
    int eras = 0;
    for (int i = 0; i < len;) {
        int k = i + 1;
        // Name characters have codes above 3000, so the first smaller unit ends the name. For a
        // record at 0 with a two-character name, the name fills 1 and 2, k stops at 3 and the next
        // record starts at 4. The test against len keeps the last record inside the table.
        while (k < len && t[k] > 3000)
            ++k;
        const std::wstring name(t + i + 1, t + k);
        i = k + 1;
        ++eras;
        for (const wchar_t* tail : {L"\u5E74", L"\u5E743\u67085\u65E5"}) {
            // The same date is written twice, once with the character for the first year and once
            // with the digit 1, so the digit form supplies the expected result for every era.
            const std::wstring gannen = name + L"\u5143" + tail, one = name + L"1" + tail;
            CDateValue a = ParseText(gannen.c_str()), b = ParseText(one.c_str());
            SCOPED_TRACE(testing::PrintToString(gannen));
            // Two failed readings would also be equal to each other, so the year and the calendar
            // type must first be shown to be nonzero.
            EXPECT_NE(0, a.First.Year);
            EXPECT_NE(0, a.First.CalendarType);
            EXPECT_EQ(b.First.Flags, a.First.Flags);
            EXPECT_EQ(b.First.Year, a.First.Year);
            EXPECT_EQ(b.First.CalendarType, a.First.CalendarType);
            EXPECT_EQ(b.First.DayNumber, a.First.DayNumber);
            // Shown as written, 元年 and all, and read back to the same day.
            a.SetPattern(L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa");
            const std::wstring shown = Format(a);
            // A result of 0 means that the shown text begins with the era name and the first-year
            // form; the text may go on with month and day.
            EXPECT_EQ(0u, shown.find(name + L"\u5143\u5E74")) << testing::PrintToString(shown);
            CDateValue again = ParseText(shown.c_str());
            // The day number, type and flags are all compared, since a different era or a lost
            // part could otherwise hide behind an equal day.
            EXPECT_EQ(a.First.DayNumber, again.First.DayNumber);
            EXPECT_EQ(a.First.CalendarType, again.First.CalendarType);
            EXPECT_EQ(a.First.Flags, again.First.Flags);
        }
    }
    // The fixed total catches a walk that falls out of step with the records or ends early, which
    // would leave eras untested without any other failure. It must change when the era table grows
    // or shrinks.
    EXPECT_EQ(240, eras);
    // The last Meiji day, then Taisho's first year as the second date.
    CDateValue range = ParseText(L"\u660E\u6CBB45\u5E747\u670829\u65E5\u304B\u3089\u5927\u6B63\u5143\u5E747\u670830\u65E5\u307E\u3067");
    EXPECT_EQ(0u, range.First.Flags);
    EXPECT_EQ(0u, range.Second.Flags);
    // The range is marked by Japanese words placed after each date, yet it gives the same
    // qualifier as FROM and TO.
    EXPECT_EQ(QUAL_FROM, range.Qualifier);
    EXPECT_EQ(1912, range.Second.Year);
    EXPECT_EQ(516, range.Second.CalendarType);
    // The two dates lie in different eras but share one count of days, so neighbouring days differ
    // by exactly 1 across the change of era.
    EXPECT_EQ(range.First.DayNumber + 1, range.Second.DayNumber);
}

// Era years are shown in numerals, the first one as 元年; a year past the
// era's end keeps counting, and Meiji after 1872 is still Meiji.
TEST(DateParser, EraYearsShown)
{
    DateLibraryScope lib(L"JA", 0x11);
    // The first two rows type Taisho's first year in both ways and expect one shown form, so the
    // output depends on the year and not on how it was typed. In the Showa row 64 is written as
    // six, ten, four.
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"大正元年10月10日", L"大正元年十月十日"},
        {L"大正1年10月10日", L"大正元年十月十日"},
        {L"大正2年1月1日", L"大正二年一月一日"},
        {L"明治6年1月1日", L"明治六年一月一日"},
        {L"昭和64年1月7日", L"昭和六十四年一月七日"},
        {L"平成元年", L"平成元年"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CDateValue v = ParseText(c.text);
        v.SetPattern(L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa");
        EXPECT_EQ(std::wstring(c.shown), std::wstring(Format(v)));
    }
}

struct SecondCase {
    const wchar_t* text;
    int day2, month2, year2;
    // The flag word of the second date alone. It can differ from that of the first: in "FROM 5 JAN
    // 1900 TO 1910" the first date is complete and the second is a year alone.
    uint32_t flags2;
    int qualifier;
    const char* why;
};

TEST(DateParser, SecondDates)
{
    DateLibraryScope lib;
    // An either-or date borrows what its second half lacks: "5 JAN/FEB 1900" gives 5 February
    // 1900. From-to and between borrow nothing. A short second year completes the first: 51 after
    // 1750 gives 1751, but 00 after 1799 would fall before it, so the century moves up to 1800,
    // and 0 after 1759 moves the decade up to 1760. A full year that runs backwards, as in
    // 1750/1740, is refused.
    const SecondCase cases[] = {
        {L"FROM 1900 TO 1910", 0, 0, 1910, 0x0600, 9, "from-to keeps the second year"},
        {L"1900 TO 1910", 0, 0, 1910, 0x0600, 9, "TO alone gives from-to"},
        {L"BET JAN 1900 AND 1910", 0, 0, 1910, 0x0600, 11, "between: no month from the first date"},
        {L"1900-1910", 0, 0, 1910, 0x0600, 0, "either-or years"},
        {L"1750/51", 0, 0, 1751, 0x0600, 0, "double year"},
        {L"1799/00", 0, 0, 1800, 0x0600, 0, "double year over a century"},
        {L"1759/0", 0, 0, 1760, 0x0600, 0, "one-digit double year"},
        {L"1750/1740", 0, 0, 0, 0x0003, 0, "no valid alternative"},
        {L"5/6 JAN 1900", 6, 1, 1900, 0, 0, "either-or days"},
        {L"5 JAN/FEB 1900", 5, 2, 1900, 0, 0, "either-or months"},
        {L"1 JAN 1900 - 5 MAR 1910", 5, 3, 1910, 0, 9, "range without keywords"},
        {L"FROM 5 JAN 1900 TO 1910", 0, 0, 1910, 0x0600, 9, "from-to takes no missing parts"},
        {L"72-1900", 0, 0, 1900, 0x0600, 0, "the 1900 is kept"},
        {L"1 JAN 72 - 5 MAR 191", 5, 3, 191, 0, 9, "three-digit second year"},
        {L"1900 -1910", 0, 0, 1910, 0x0600, 0, "a hyphen against the second year"},
        {L"32 JAN 1800", 0, 1, 1800, 0x0200, 0, "above 31 is a year, whatever follows"},
    };
    for (const SecondCase& c : cases) {
        SCOPED_TRACE(c.why);
        CDateValue v = ParseText(c.text);
        EXPECT_EQ(c.day2, v.Second.Day);
        EXPECT_EQ(c.month2, v.Second.Month);
        EXPECT_EQ(c.year2, v.Second.Year);
        EXPECT_EQ(c.flags2, v.Second.Flags);
        EXPECT_EQ(c.qualifier, v.Qualifier);
        // Year 0 stands for a second date that was refused, as in 1750/1740, and such a date has
        // no day number to ask for.
        if (c.year2) {
            EXPECT_NE(0, v.Second.DayNumber);
        }
    }
}

TEST(DateParser, StatusWordsAndKeywordPrefixes)
{
    DateLibraryScope lib;
    // A status may be cut short as long as one word remains possible: DEA and IN P are enough, but
    // D is not and gives 0. The slash in DNS/CAN and the periods in B.I.C. are accepted as part of
    // the word.
    const struct { const wchar_t* text; int status; } cases[] = {
        {L"DEAD", 6}, {L"DEA", 6}, {L"dead", 6}, {L"SUB", 15}, {L"IN P", 19}, {L"NOT MARRIED", 12},
        {L"D", 0}, {L"DNS/CAN", 10}, {L"B.I.C.", 1},
    };
    for (const auto& c : cases) {
        CDateValue v = ParseText(c.text);
        EXPECT_EQ(c.status, v.Status) << testing::PrintToString(std::wstring(c.text));
        // D is left out because, having no status, it is read as the month of December and does
        // get a day number.
        if (c.status) {
            EXPECT_EQ(0, v.First.DayNumber);
        }
    }
    // Allowed check: NOT MARRIED belongs to marriages (context 3) only.
    CDateValue v = ParseText(L"NOT MARRIED");
    EXPECT_TRUE(v.First.Flags & DATE_BAD_STATUS);
    // Setting the context judges the stored status again, so the flag clears without another
    // parse.
    v.SetContext(3);
    EXPECT_FALSE(v.First.Flags & DATE_BAD_STATUS);

    // The three words share the letter D so that every kind of result can be tried: D begins all
    // of them and gives -2, DEC begins only DECEASED and gives its index 1, and XYZ begins none
    // and gives -1.
    const std::wstring statuses[] = {L"DEAD", L"DECEASED", L"DONE"};
    // The count is given by hand and has to match the length of the array.
    KeywordTable t{statuses, 3};
    const wchar_t d[] = L"D", de[] = L"DEC", xyz[] = L"XYZ";
    // The word is passed as a start and an end one past its last letter, so the terminating zero
    // is not part of it.
    EXPECT_EQ(-2, MatchDateKeyword(d, d + 1, t));
    EXPECT_EQ(1, MatchDateKeyword(de, de + 3, t));
    EXPECT_EQ(-1, MatchDateKeyword(xyz, xyz + 3, t));
}

TEST(DateParser, EmptyAndLongTexts)
{
    DateLibraryScope lib;
    // An empty text is not an error: it sets no flag at all, not even those for a missing day,
    // month or year.
    CDateValue v = ParseText(L"");
    EXPECT_EQ(0u, v.First.Flags);
    v = ParseText(L"     ");
    EXPECT_EQ(0u, v.First.Flags);
    // Spaces alone count as empty and are not kept, unlike the spaces around a real date, which
    // stay in the typed text.
    EXPECT_EQ(0, v.GetTextLength());
    // A long typed text is kept whole.
    std::wstring longText = L"5 JAN 1900 " + std::wstring(200, L'x');
    v = ParseText(longText.c_str());
    EXPECT_EQ(longText, std::wstring(v.GetTextBuffer()));
    // The run of x is an unknown word and is flagged, but that must not shorten the stored text of
    // 211 characters.
    EXPECT_TRUE(v.First.Flags & DATE_UNKNOWN_TEXT);
    // A copy has to take over the long text in full as well, not just a part that fits some fixed
    // length.
    CDateValue copy(v);
    EXPECT_EQ(longText, std::wstring(copy.GetTextBuffer()));
}

} // namespace
