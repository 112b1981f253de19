// tests/dates/DateValueTest.cpp
// The date value: a new value, setters and their checks, calendar choice
// and type codes, context checks, day numbers and comparison.
#include <gtest/gtest.h>

#include "dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace {

TEST(DateValue, NewValueIsEmpty)
{
    DateLibraryScope lib;
    CDateValue v;
    EXPECT_EQ(0x0E00u, v.First.Flags);
    EXPECT_EQ(0x0E00u, v.Second.Flags);
    EXPECT_EQ(1, v.Context);
    EXPECT_EQ(-1, v.EventKey);
    EXPECT_STREQ(L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa", v.GetPattern());
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(kCalendarGregorian, v.GetCalendarKind());
    v.SetContext(4);
    EXPECT_TRUE(v.IsEmpty()) << "the context is not looked at";
    // The extra flag alone makes the value count as filled, although it holds no date, status or
    // text.
    v.SetExtraFlag(TRUE);
    EXPECT_FALSE(v.IsEmpty());
    EXPECT_STREQ(L"-bbbbbbbbbb", QualifierPositions().c_str());
    EXPECT_TRUE(LanguageMonthName(1, true).empty()) << "English loads no language tables";
}

TEST(DateValue, SettersCheckAndConvert)
{
    DateLibraryScope lib;
    // With no calendar chosen, the year picks one: up to 1582 Julian, from 1583 Gregorian.
    CDateValue v(0);  // no calendar yet
    EXPECT_EQ(0, v.SetYear(1582));
    EXPECT_EQ(kCalendarJulian, v.GetCalendarKind());
    CDateValue w(0);
    EXPECT_EQ(0, w.SetYear(1583));
    EXPECT_EQ(kCalendarGregorian, w.GetCalendarKind());
    // Years run from -4000 to 3000. A refused call changes nothing, so the year is still 1583
    // afterwards.
    EXPECT_EQ(E_INVALIDARG, w.SetYear(3001));
    EXPECT_EQ(E_INVALIDARG, w.SetYear(-4001));
    EXPECT_EQ(1583, w.GetYear());

    w.SetYear(1900);
    EXPECT_EQ(0, w.SetMonth(2));
    // The day is checked against the month already set, so the month has to come first: 30 is
    // refused in February and accepted once the month is April.
    EXPECT_EQ(E_INVALIDARG, w.SetDay(30));
    EXPECT_EQ(0, w.GetDay());
    w.SetMonth(4);
    EXPECT_EQ(0, w.SetDay(30));
    EXPECT_EQ(E_INVALIDARG, w.SetMonth(13));
    EXPECT_EQ(E_INVALIDARG, w.SetQualifier(13));
    EXPECT_EQ(E_INVALIDARG, w.SetStatus(20));
    EXPECT_EQ(E_INVALIDARG, w.SetContext(10));
    EXPECT_EQ(E_INVALIDARG, w.SetCalendar(9));
    EXPECT_EQ(30, w.GetDay());

    // This value starts out Gregorian and stays so for 1582; the choice by year is made for values
    // without a calendar.
    CDateValue g;
    g.SetYear(1582);
    g.SetMonth(10);
    g.SetDay(15);
    EXPECT_EQ(2299161, g.GetDayNumber()) << "Gregorian 15 October 1582";
    CDateValue j(kCalendarJulian);
    j.SetYear(1582);
    j.SetMonth(10);
    // 4 October 1582 Julian is the day before 15 October Gregorian, hence 2299160 after 2299161.
    // Switched to Gregorian, the same day reads 14 October.
    j.SetDay(4);
    EXPECT_EQ(2299160, j.GetDayNumber());
    // Switching the calendar recomputes the parts from the day number.
    EXPECT_EQ(0, j.SetCalendar(kCalendarGregorian));
    EXPECT_EQ(14, j.GetDay());
    EXPECT_EQ(10, j.GetMonth());

    CDateValue y(0);
    y.SetMonth(2);
    EXPECT_EQ(0, y.SetDay(29)) << "without a year February has 29 days";
    y.SetMonth(3);
    y.SetDay(1);
    // Days without a year are counted from March, with 1 March as 2, so that 29 February comes
    // last and shifts no other day.
    EXPECT_EQ(2, y.GetDayNumber());

    // Typed texts go with any change of a part.
    CDateValue t = ParseText(L"5 JAN 1900");
    t.SetDay(6);
    EXPECT_EQ(0, t.GetTextLength());
}

TEST(DateValue, CalendarTypesAndDayNumbers)
{
    DateLibraryScope lib;
    // Some codes are translated, such as 6 to 512, while 257, 258 and 514 are stored as they are.
    // An unknown code like 900 below is stored too but leaves the calendar alone.
    const struct { int32_t code; int32_t stored; int kind; } cases[] = {
        {6, 512, kCalendarEra}, {2, 258, kCalendarJulian}, {100, 257, kCalendarGregorian},
        {514, 514, kCalendarEra}, {258, 258, kCalendarJulian}, {257, 257, kCalendarGregorian},
    };
    for (const auto& c : cases) {
        CDateValue v;
        v.SetCalendarType(c.code);
        EXPECT_EQ(c.stored, v.First.CalendarType) << c.code;
        EXPECT_EQ(c.kind, v.GetCalendarKind()) << c.code;
    }
    CDateValue keep(kCalendarJulian);
    keep.SetCalendarType(900);
    EXPECT_EQ(900, keep.First.CalendarType);
    EXPECT_EQ(kCalendarJulian, keep.GetCalendarKind());

    CDateValue v;
    // Set beforehand to show that SetDayNumber starts afresh: the qualifier and the flags go, and
    // the context drops from 1 to 0.
    v.SetQualifier(2);
    v.SetDayNumber(2451545);
    EXPECT_EQ(1, v.GetDay());
    EXPECT_EQ(1, v.GetMonth());
    EXPECT_EQ(2000, v.GetYear());
    EXPECT_EQ(0u, v.GetFlags());
    EXPECT_EQ(0, v.GetQualifier());
    EXPECT_EQ(0, v.GetContext());
    // A small number is a day without a year. 1 January comes 306 days after 1 March, so it is 2 +
    // 306 = 308, and 312 is 5 January.
    v.SetDayNumber(312);
    EXPECT_EQ(5, v.GetDay());
    EXPECT_EQ(1, v.GetMonth());
    EXPECT_EQ(0, v.GetYear());
    v.SetFlags(0x0600);
    EXPECT_EQ(0, v.GetDay());
    EXPECT_EQ(0, v.GetMonth());
}

TEST(DateValue, ContextChecks)
{
    DateLibraryScope lib;
    const struct { int status; int context; bool allowed; } statuses[] = {
        {12, 3, true}, {12, 1, false}, {1, 8, true}, {1, 9, false}, {3, 4, true}, {3, 5, false},
        {14, 8, true}, {6, 4, true}, {6, 6, false}, {19, 6, true}, {19, 1, false}, {0, 5, true},
    };
    for (const auto& c : statuses) {
        CDateValue v;
        // The context goes first because the setter checks against it. A status that doesn't fit
        // is stored with a flag, not refused; qualifiers below work the same way.
        v.SetContext(c.context);
        v.SetStatus(c.status);
        EXPECT_EQ(!c.allowed, (v.GetFlags() & DATE_BAD_STATUS) != 0) << c.status << " in " << c.context;
        EXPECT_EQ(c.context, v.GetContext());
    }
    const struct { int q; int context; bool allowed; } qualifiers[] = {
        {1, 9, true}, {5, 5, true}, {5, 6, false}, {6, 6, true}, {6, 1, false}, {9, 0, true}, {9, 7, false},
    };
    for (const auto& c : qualifiers) {
        CDateValue v;
        v.SetContext(c.context);
        v.SetQualifier(c.q);
        EXPECT_EQ(!c.allowed, (v.GetFlags() & DATE_BAD_QUALIFIER) != 0) << c.q << " in " << c.context;
    }
}

TEST(DateValue, CompareValue)
{
    DateLibraryScope lib;
    // 0 means equal, 1 that the left date is earlier, 2 that it is later, 3 that the statuses
    // differ, and -1 that no comparison is possible. Equal texts don't ensure 0: JAN 5 and XYZ
    // give -1 even against themselves, while the impossible 31 FEB 1900 equals itself.
    const struct { const wchar_t* a; const wchar_t* b; int result; } cases[] = {
        {L"5 JAN 1900", L"5 JAN 1900", 0}, {L"4 JAN 1900", L"5 JAN 1900", 1}, {L"6 JAN 1900", L"5 JAN 1900", 2},
        {L"JAN 5", L"JAN 5", -1},          {L"DEAD", L"DECEASED", 3},       {L"DEAD", L"DEAD", 0},
        {L"XYZ", L"XYZ", -1},              {L"31 FEB 1900", L"31 FEB 1900", 0},
        {L"31 FEB 1900", L"30 FEB 1900", -1}, {L"31 FEB 1900", L"1900", 2},
    };
    for (const auto& c : cases) {
        CDateValue a = ParseText(c.a), b = ParseText(c.b);
        EXPECT_EQ(c.result, a.CompareValue(b)) << testing::PrintToString(std::wstring(c.a)) << " vs "
                                               << testing::PrintToString(std::wstring(c.b));
    }
}

} // namespace
