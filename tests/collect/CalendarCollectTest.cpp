// tests/collect/CalendarCollectTest.cpp
// The event calendar collected in the started program on small families
// built through the K5_ calls, read back through ReadCalendarRecord and the
// page entries: cells and markers, the overflow list and its pages worked
// out by hand, dates of other calendars placed on their Gregorian day, a
// couple selected twice, and a start without space.
#include <gtest/gtest.h>

#include "base/BitArray.h"
#include "base/CoreServices.h"
#include "collect/CalendarCollect.h"
#include "lang/KyvRes.h"
#include "tests/collect/EntryTestFamily.h"

#include <string>
#include <vector>

using collecttest::Day;
using collecttest::EntryFamily;
using collecttest::Selection;

namespace {

struct Rec {
    int32_t number, day, years;
    char kind;
    bool operator==(const Rec& o) const
    {
        return number == o.number && day == o.day && years == o.years && kind == o.kind;
    }
};

std::vector<Rec> ReadAll(CCollection& coll, int which)
{
    std::vector<Rec> out;
    uint8_t buf[kCalendarRecordSize];
    for (int32_t i = 0; ReadCalendarRecord(coll, which, i, buf); ++i) {
        const CalendarRecord r = GetCalendarRecord(buf);
        out.push_back({r.number, r.day, r.years, r.kind});
    }
    return out;
}

std::string Show(const std::vector<Rec>& v)
{
    std::string s;
    for (const Rec& r : v)
        s += "{" + std::to_string(r.number) + "," + std::to_string(r.day) + "," + std::to_string(r.years) + "," +
             r.kind + "} ";
    return s;
}

std::vector<int32_t> Pages(CCollection& coll, int pages)
{
    std::vector<int32_t> out;
    for (int p = 1; p <= pages; ++p)
        out.push_back(GetCalendarPageFirst(coll, p));
    return out;
}

CDate Typed(const wchar_t* text)
{
    CDate d;
    EXPECT_EQ(1, d.SetText(text)) << "date understood";
    return d;
}

void Born(EntryFamily& f, LONG rin, const CDate& date)
{
    f.Edit(rin, [&](CIndividual& i) { i.GetBirth().SetDate(date); });
}

CalendarSettings March(int year)
{
    CalendarSettings s;
    s.year = year;
    s.month = 3;
    s.living = 0;
    return s;
}

} // namespace

TEST(EventCalendar, EventsFillTheirCellsAndTheRestOverflowInOrder)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG a = f.Person(L"Anna /Berg/", 'F');
    const LONG b = f.Person(L"Björn /Berg/", 'M');
    const LONG c = f.Person(L"Chiara /Nodayová/", 'F');
    const LONG d = f.Person(L"Δημήτρης /Later/", 'M');
    const LONG e = f.Person(L"Ernst /Julian/", 'M');
    const LONG g = f.Person(L"Greta /Yearless/", 'F');
    const LONG h = f.Person(L"花子 /山田/", 'F');
    Born(f, a, Day(1950, 3, 5));
    Born(f, b, Day(1960, 3, 5));
    Born(f, c, Typed(L"Mar 1955"));          // no day: the overflow list only
    Born(f, d, Day(1981, 3, 7));             // after the calendar's year: left out
    Born(f, e, Typed(L"25 Feb 1580"));       // Julian: 6 March 1580 in the Gregorian calendar
    Born(f, g, Typed(L"5 Mar"));             // no year: no count of years
    Born(f, h, Typed(L"慶応3年12月10日"));   // lunisolar month 12 of 1867: January 1868
    const LONG m = f.Couple(b, a);
    f.EditMarriage(m, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Day(1975, 3, 5)); });

    // Both spouses are selected: the anniversary is placed once. Three cell
    // lines: the three birthdays of the 5th fill them, the anniversary (two
    // lines) leaves a marker in the cell and goes to the overflow list.
    Selection sel{a, b, c, d, e, g, h};
    CalendarLines lines;
    lines.cellLines = 3;
    lines.firstPageColumns = 1;
    lines.firstPageColumnLines = 20;
    int pages = CollectEventCalendar(coll, sel.bits, March(1980), lines);
    EXPECT_EQ(1, pages);
    EXPECT_EQ((std::vector<Rec>{{g, 5, -1, 'I'}, {b, 5, 20, 'I'}, {a, 5, 30, 'I'}, {0, 5, 0, '*'}, {e, 6, 400, 'I'}}),
              ReadAll(coll, 0))
        << Show(ReadAll(coll, 0));
    EXPECT_EQ((std::vector<Rec>{{c, 0, 25, 'I'}, {m, 5, 5, 'M'}}), ReadAll(coll, 1)) << Show(ReadAll(coll, 1));
    EXPECT_EQ(std::vector<int32_t>{0}, Pages(coll, pages));

    // January of 1900: the lunisolar date is there, on a January day.
    CalendarSettings jan = March(1900);
    jan.month = 1;
    pages = CollectEventCalendar(coll, sel.bits, jan, lines);
    const std::vector<Rec> january = ReadAll(coll, 0);
    ASSERT_EQ(1u, january.size()) << Show(january);
    EXPECT_EQ(h, january[0].number);
    EXPECT_EQ(32, january[0].years);
    EXPECT_TRUE(january[0].day >= 2 && january[0].day <= 6) << january[0].day;

    // Only the living: everyone born before 1870 without a death is presumed
    // deceased, and so is a person with a death; a divorced couple's
    // anniversary is left out unless asked for.
    f.Edit(b, [](CIndividual& i) { i.GetDeath().SetDate(Day(1999, 1, 1)); });
    f.EditMarriage(m, [](CMarriage& mm) { mm.m_cStatus = 'D'; });
    CalendarSettings living = March(1980);
    living.living = 1;
    pages = CollectEventCalendar(coll, sel.bits, living, lines);
    EXPECT_EQ((std::vector<Rec>{{g, 5, -1, 'I'}, {a, 5, 30, 'I'}}), ReadAll(coll, 0)) << Show(ReadAll(coll, 0));
    EXPECT_EQ((std::vector<Rec>{{c, 0, 25, 'I'}}), ReadAll(coll, 1)) << Show(ReadAll(coll, 1));
    living.divorceStat = 1;
    pages = CollectEventCalendar(coll, sel.bits, living, lines);
    EXPECT_EQ((std::vector<Rec>{{c, 0, 25, 'I'}, {m, 5, 5, 'M'}}), ReadAll(coll, 1)) << Show(ReadAll(coll, 1));

    FreeCalendarCollection(coll);
    EXPECT_TRUE(ReadAll(coll, 0).empty());
    EXPECT_EQ(0, CountPageEntries(coll, kCollectorCalendar));
}

TEST(EventCalendar, OverflowColumnsAndPagesBreakWhereTheLinesRunOut)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Six birthdays on six days, no room in any cell: each takes its line
    // and the day's heading (2), the list its heading (1) once.
    std::vector<LONG> people;
    for (int day = 1; day <= 6; ++day) {
        people.push_back(f.Person((L"Day /Nr" + std::to_wstring(day) + L"/").c_str(), 'F'));
        Born(f, people.back(), Day(1950, 3, day));
    }
    Selection sel{people[0], people[1], people[2], people[3], people[4], people[5]};
    struct Case {
        int firstColumns, firstLines, columns, lines;
        std::vector<int32_t> pages;
        const char* why;
    } cases[] = {
        {0, 0, 1, 6, {-1, 0, 1, 3, 5}, "no columns below the grid: the list begins on page 2"},
        {2, 4, 1, 6, {0, 2, 4}, "two short columns on page 1, then one of six lines a page"},
        {2, 1, 1, 6, {0, 1, 3, 5}, "the first record fits only the second column of page 1: page 1 prints it"},
        {1, 40, 1, 6, {0}, "everything below the grid"},
    };
    for (const Case& k : cases) {
        CalendarLines lines;
        lines.cellLines = 0;
        lines.firstPageColumns = k.firstColumns;
        lines.firstPageColumnLines = k.firstLines;
        lines.columnsPerPage = k.columns;
        lines.linesPerColumn = k.lines;
        const int pages = CollectEventCalendar(coll, sel.bits, March(1990), lines);
        EXPECT_EQ(k.pages, Pages(coll, pages)) << k.why;
        EXPECT_EQ((std::vector<Rec>{{0, 1, 0, '*'}, {0, 2, 0, '*'}, {0, 3, 0, '*'}, {0, 4, 0, '*'}, {0, 5, 0, '*'},
                                    {0, 6, 0, '*'}}),
                  ReadAll(coll, 0))
            << k.why;   // a marker in every cell
        EXPECT_EQ(6u, ReadAll(coll, 1).size()) << k.why;
    }

    // A month without events: one page, nothing in either file.
    CalendarSettings april = March(1990);
    april.month = 4;
    EXPECT_EQ(1, CollectEventCalendar(coll, sel.bits, april, CalendarLines()));
    EXPECT_EQ(std::vector<int32_t>{-1}, Pages(coll, 1));
    EXPECT_TRUE(ReadAll(coll, 0).empty());
    EXPECT_TRUE(ReadAll(coll, 1).empty());
    FreeCalendarCollection(coll);
}

TEST(EventCalendar, TheTwentyNinthOfFebruaryOverflowsInACommonYear)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Leap /Day/", 'M');
    Born(f, p, Day(1952, 2, 29));
    Selection sel{p};
    CalendarLines lines;
    lines.cellLines = 5;
    lines.firstPageColumns = 1;
    lines.firstPageColumnLines = 20;
    struct Case {
        int year;
        std::vector<Rec> cells, overflow;
    } cases[] = {
        {1956, {{p, 29, 4, 'I'}}, {}},
        {1953, {}, {{p, 29, 1, 'I'}}},
    };
    for (const Case& k : cases) {
        CalendarSettings s = March(k.year);
        s.month = 2;
        EXPECT_EQ(1, CollectEventCalendar(coll, sel.bits, s, lines));
        EXPECT_EQ(k.cells, ReadAll(coll, 0)) << k.year << " " << Show(ReadAll(coll, 0));
        EXPECT_EQ(k.overflow, ReadAll(coll, 1)) << k.year << " " << Show(ReadAll(coll, 1));
    }
    FreeCalendarCollection(coll);
}

TEST(EventCalendar, RecordsReadInAnyOrderAreTheOnesWrittenAndANewCollectionReadsItsOwn)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // 600 birthdays over 28 days with one line a cell: most go to the
    // overflow list, which then holds more records than one read brings in.
    CBitArray many;
    many.Init(1024);
    std::vector<LONG> people;
    for (int i = 0; i < 600; ++i) {
        people.push_back(f.Person(L"Many /Born/", 'F'));
        Born(f, people.back(), Day(1900 + i % 80, 3, 1 + i % 28));
        many.SetBit(people.back());
    }
    CalendarLines lines;
    lines.cellLines = 1;
    lines.firstPageColumns = 1;
    lines.firstPageColumnLines = 20;
    lines.columnsPerPage = 2;
    lines.linesPerColumn = 60;
    ASSERT_GT(CollectEventCalendar(coll, many, March(1990), lines), 1);
    const std::vector<Rec> cells = ReadAll(coll, 0), overflow = ReadAll(coll, 1);
    ASSERT_EQ(600u, cells.size()) << "a birthday a day and a marker for each of the others";
    ASSERT_EQ(572u, overflow.size());
    // Backwards, one file and the other in turn: each index gives what the
    // files hold in order.
    uint8_t buf[kCalendarRecordSize];
    for (size_t i = overflow.size(); i-- > 0;) {
        ASSERT_EQ(1, ReadCalendarRecord(coll, 1, (int32_t)i, buf));
        const CalendarRecord o = GetCalendarRecord(buf);
        EXPECT_EQ(overflow[i], (Rec{o.number, o.day, o.years, o.kind})) << i;
        const size_t k = i % cells.size();
        ASSERT_EQ(1, ReadCalendarRecord(coll, 0, (int32_t)k, buf));
        const CalendarRecord c = GetCalendarRecord(buf);
        EXPECT_EQ(cells[k], (Rec{c.number, c.day, c.years, c.kind})) << k;
    }
    EXPECT_EQ(0, ReadCalendarRecord(coll, 1, (int32_t)overflow.size(), buf));

    // A smaller collection after it reads only its own records.
    Selection two{people[0], people[1]};
    EXPECT_EQ(1, CollectEventCalendar(coll, two.bits, March(1990), lines));
    EXPECT_EQ((std::vector<Rec>{{people[0], 1, 90, 'I'}, {people[1], 2, 89, 'I'}}), ReadAll(coll, 0)) << Show(ReadAll(coll, 0));
    EXPECT_TRUE(ReadAll(coll, 1).empty());
    FreeCalendarCollection(coll);
    EXPECT_EQ(0, ReadCalendarRecord(coll, 0, 0, buf));
}

TEST(EventCalendar, AStartWithoutSpaceGivesNoPagesAndKeepsNothing)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG p = f.Person(L"Some /One/", 'M');
    Born(f, p, Day(1950, 3, 1));
    Selection sel{p};
    static DWORD (*const noRoom)(wchar_t*, int, DWORD) = [](wchar_t* out, int capacity, DWORD) -> DWORD {
        GetTempPathW((DWORD)capacity, out);
        return 0;
    };
    const CollectFolderChooser old = SetCollectFolderChooser(noRoom);
    EXPECT_EQ(0, CollectEventCalendar(coll, sel.bits, March(1990), CalendarLines()));
    SetCollectFolderChooser(old);
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_COLLECT_NO_ROOM), f.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_CALENDAR_PROGRESS), f.boxes.Boxes()[0].caption);
    EXPECT_EQ(0, CountPageEntries(coll, kCollectorCalendar));
    EXPECT_TRUE(ReadAll(coll, 0).empty());
}
