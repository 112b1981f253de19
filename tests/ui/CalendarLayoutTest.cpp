// tests/ui/CalendarLayoutTest.cpp
// Day of the week, month lengths, week rows and the calendar page layout.
#include <gtest/gtest.h>

#include "ui/CalendarLayout.h"

// Checks the calendar arithmetic from single dates up to a whole page. The first weekday and the
// month length fix the grid, and the layout derives its sizes from them by integer division, so
// many expected values are written as truncating formulas. The last test supplies font
// descriptions and a device context where the one before it passes plain numbers. Months count
// from 1 in the date functions but from 0 in the layout calls.
TEST(CalendarLayout, DayOfWeek)
{
    struct { int d, m, y, first, expected; const char* why; } cases[] = {
        { 1, 1, 2000, 0, 6, "Saturday, Sunday first" },
        { 1, 1, 2000, 1, 5, "Saturday, Monday first" },
        { 14, 12, 2026, 0, 1, "a Monday" },
        { 1, 3, 1900, 0, 4, "Thursday" },
        { 31, 2, 2001, 0, DayOfWeek(3, 3, 2001, 0), "31 Feb is 3 March in a common year" },
        { 31, 2, 2000, 0, DayOfWeek(2, 3, 2000, 0), "and 2 March in a leap year" },
        { 0, 1, 2000, 0, -1, "day 0" },
        { 32, 1, 2000, 0, -1, "day 32" },
        { 1, 13, 2000, 0, -1, "month 13" },
        { 1, 1, 99, 0, -1, "year 99" },
        { 1, 1, 2101, 0, -1, "year 2101" },
        { 1, 1, 100, 0, DayOfWeek(1, 1, 100, 0), "year 100 accepted" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DayOfWeek(c.d, c.m, c.y, c.first)) << c.why;
    // The year 100 row above compares the function with itself and would also match if both calls
    // gave -1, so acceptance needs this separate check.
    EXPECT_NE(-1, DayOfWeek(1, 1, 100, 0));
}

TEST(CalendarLayout, MonthLengthsAndRows)
{
    EXPECT_EQ(28, CalendarMonthLength(2, 1900));
    EXPECT_EQ(29, CalendarMonthLength(2, 2000));
    EXPECT_EQ(29, CalendarMonthLength(2, 1996));
    EXPECT_EQ(28, CalendarMonthLength(2, 2001));
    EXPECT_EQ(30, CalendarMonthLength(11, 2001));
    EXPECT_EQ(31, CalendarMonthLength(12, 2001));
    // Rows are the blank cells before day 1 plus the days, divided by 7 and rounded up: 5 + 30 =
    // 35 fills exactly 5 rows, while 6 + 30 = 36 needs a sixth.
    EXPECT_EQ(4, CalendarRowCount(0, 28));   // February 2015 starts on a Sunday
    EXPECT_EQ(5, CalendarRowCount(1, 28));
    EXPECT_EQ(6, CalendarRowCount(6, 31));
    EXPECT_EQ(5, CalendarRowCount(5, 30));
    EXPECT_EQ(6, CalendarRowCount(6, 30));
}

TEST(CalendarLayout, LayoutBesideAndBelowTheDayNumber)
{
    // February 2015, Sunday first: 4 rows, first column 0, last column 6.
    CalendarLayout wide = {};
    ComputeCalendarLayout(wide, 10500, 8000, 2015, 1, 0, 30, 24, 200, 180, 100, { 250, 1000 }, 2000);
    EXPECT_EQ(4, wide.rows);
    EXPECT_EQ(0, wide.firstColumn);
    EXPECT_EQ(6, wide.lastColumn);
    // The heading takes 200 * 3 / 2 = 300, which leaves 7700 for 4 rows of 1925. A text line is
    // 100 * 6 / 5 = 120 high.
    EXPECT_EQ(300, wide.headerHeight);
    EXPECT_EQ(1500, wide.columnWidth);
    EXPECT_EQ((8000 - 300) / 4, wide.rowHeight);
    EXPECT_EQ(0, wide.lastRowBoxes);             // no free cell in the last row
    EXPECT_EQ(5, wide.pageBoxes);
    EXPECT_EQ(2100, wide.pageBoxWidth);
    EXPECT_EQ(8000 / 120, wide.linesPerPage);
    EXPECT_EQ((wide.rowHeight - 24) / 120, wide.linesPerRow);
    EXPECT_EQ(0, wide.entriesBelow);
    EXPECT_EQ(250 + 30, wide.entryX);
    EXPECT_EQ(24, wide.entryY);
    EXPECT_EQ((wide.rowHeight - 48) / 120, wide.linesPerCell);

    // March 2015 on a narrow page: 31 days from Sunday, last column 2; the
    // entries go below the day number.
    CalendarLayout narrow = {};
    ComputeCalendarLayout(narrow, 7000, 9000, 2015, 2, 0, 30, 24, 200, 180, 100, { 250, 1200 }, 2000);
    EXPECT_EQ(5, narrow.rows);
    EXPECT_EQ(2, narrow.lastColumn);
    EXPECT_EQ(1000, narrow.columnWidth);
    // Four cells stay free after column 2, less the margin: 3970. One box of at least 2000 fits,
    // and it widens to take all 3970.
    int32_t free = 4 * 1000 - 30;
    EXPECT_EQ(free / 2000, narrow.lastRowBoxes);
    EXPECT_EQ(free / (free / 2000), narrow.lastRowBoxWidth);
    EXPECT_EQ(1, narrow.entriesBelow);
    EXPECT_EQ(30, narrow.entryX);
    EXPECT_EQ(180 * 6 / 5 + 24, narrow.entryY);
    EXPECT_EQ((narrow.rowHeight - narrow.entryY - 24) / 120, narrow.linesPerCell);
}

TEST(CalendarLayout, MeasuresWithTheDescribedFonts)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    // One logical unit is now a thousandth of an inch, so 12 points are 12 * 1000 / 72 = 166 units
    // and the heading 166 * 3 / 2 = 249.
    SetMapMode(dc, MM_HIENGLISH);
    HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
    CalendarLayout wide = {}, narrow = {};
    MeasureCalendarCell(wide, 21000, 8000, 2000, 0, 0, 30, 24, L"Arial;Bold;12pt",
                        L"Arial;Bold;10pt", L"Arial;Normal;8pt", dc, 2000);
    MeasureCalendarCell(narrow, 2100, 8000, 2000, 0, 0, 30, 24, L"Arial;Bold;12pt",
                        L"Arial;Bold;10pt", L"Arial;Normal;8pt", dc, 2000);
    EXPECT_EQ(before, GetCurrentObject(dc, OBJ_FONT));
    DeleteDC(dc);
    EXPECT_EQ(12 * 1000 / 72 * 3 / 2, wide.headerHeight);
    EXPECT_EQ(6, wide.firstColumn);             // 1 January 2000 is a Saturday
    EXPECT_EQ(6, wide.rows);
    EXPECT_EQ(0, wide.entriesBelow);
    EXPECT_GT(wide.entryX, 30);                  // beside a measured "25 "
    EXPECT_EQ(1, narrow.entriesBelow);
    EXPECT_EQ(10 * 1000 / 72 * 6 / 5 + 24, narrow.entryY);
}
