// ui/CalendarLayout.h
// Page layout of the calendar report: one month per page as a grid of seven
// columns and as many week rows as the month needs, the week-day names on
// top, the day number in each cell and one entry line per event. Also the
// day-of-week calculation of the Gregorian calendar.
// All lengths are in thousandths of an inch, the units of the report's
// device context.
// Calls: font descriptions (ui/FontDescription.h) and GDI text measuring.
#ifndef KYV_UI_CALENDARLAYOUT_H
#define KYV_UI_CALENDARLAYOUT_H

#include <windows.h>
#include <stdint.h>

// Layout record filled for the calendar report, in this order.
struct CalendarLayout {
    int32_t rows;               // week rows
    int32_t firstColumn;        // column of day 1 (0..6 from the first day of the week)
    int32_t lastColumn;         // column of the month's last day
    int32_t lastRowBoxes;       // overflow boxes in the free part of the last row
    int32_t lastRowBoxWidth;    // their width (set only when there is at least one)
    int32_t pageBoxes;          // overflow boxes across the page
    int32_t pageBoxWidth;       // their width
    int32_t linesPerCell;       // entry lines per cell
    int32_t linesPerPage;       // entry lines per page
    int32_t linesPerRow;        // entry lines in a row below the line gap
    int32_t columnWidth;
    int32_t rowHeight;
    int32_t entryX;             // entry text offset inside a cell
    int32_t entryY;             // first entry line offset inside a cell
    int32_t headerHeight;       // week-day header
    int32_t entriesBelow;       // 1: entries below the day number, 0: beside it
};

// Column (0..6) of the given Gregorian day counted from firstDay (0 =
// Sunday); -1 when day is outside 1..31, month outside 1..12 or year
// outside 100..2100. The day is not checked against the month's length.
int DayOfWeek(int day, int month, int year, int firstDay);

// Days of month (1..12) of a Gregorian year.
int CalendarMonthLength(int month, int year);

// Week rows a month needs when its first day is in firstColumn.
int CalendarRowCount(int firstColumn, int monthLength);

// Widths measured in the report's fonts: "25 " in the day-number font and a
// sample entry in the entry font.
struct CalendarTextWidths {
    int32_t dayNumber;
    int32_t sampleEntry;
};

// The layout arithmetic given the three font sizes (already in thousandths
// of an inch) and the measured widths. month is 0 for January.
void ComputeCalendarLayout(CalendarLayout& out, int32_t pageWidth, int32_t pageHeight,
                           int year, int month, int firstDay, int32_t cellMargin,
                           int32_t lineGap, int32_t weekDaySize, int32_t dayNumberSize,
                           int32_t entrySize, const CalendarTextWidths& widths,
                           int32_t overflowBoxWidth);

// Reads the three font descriptions, measures the texts in dc and fills the
// layout. month is 0 for January; the context's font is restored.
void MeasureCalendarCell(CalendarLayout& out, int32_t pageWidth, int32_t pageHeight,
                         int year, int month, int firstDay, int32_t cellMargin, int32_t lineGap,
                         const wchar_t* weekDayFont, const wchar_t* dayNumberFont,
                         const wchar_t* entryFont, HDC dc, int32_t overflowBoxWidth);

#endif
