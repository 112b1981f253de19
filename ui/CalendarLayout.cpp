// ui/CalendarLayout.cpp
// Calendar page layout and day of the week (see the header).
#include "ui/CalendarLayout.h"

#include "ui/FontDescription.h"

// Works out how one month fits on a calendar page and on which weekday a Gregorian date falls.
// MeasureCalendarCell turns three font descriptions into sizes, measures two sample texts and
// hands the numbers to ComputeCalendarLayout, which gets the grid from the weekday, month-length
// and row-count functions and does the rest as plain integer arithmetic without GDI. The two
// layout functions take the month from 0, the weekday and month-length functions from 1.
int DayOfWeek(int day, int month, int year, int firstDay)
{
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 100 || year > 2100)
        return -1;
    // January and February count as the end of the year before, so a leap day comes last in the
    // counted year.
    int y = month < 3 ? year - 1 : year;
    int m = month;
    int c = y / 100, r = y % 100;
    // The 70 is a multiple of 7 that keeps the sum positive, since 2 * c reaches 42 at most. 1
    // March 2024 gives 6 + 1 + 5 + 2 + 24 - 40 + 70 = 68, and 68 % 7 = 5, a Friday.
    int w = (r / 4 + day + y / 400 + (26 * m + 258 - 312 * (m >= 3 ? 1 : 0)) / 10 + r - 2 * c + 70) % 7;
    // With firstDay 1 a Sunday gives 0 - 1 = -1 and wraps to column 6; one wrap is enough only
    // while firstDay is 0..6.
    int column = w - firstDay;
    return column < 0 ? column + 7 : column;
}

int CalendarMonthLength(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2:
        // The test for 400 must come before the one for 100: 2000 has 29 days, 1900 has 28.
        if (year % 400 == 0) return 29;
        if (year % 100 == 0) return 28;
        return year % 4 == 0 ? 29 : 28;
    default: return 30;
    }
}

int CalendarRowCount(int firstColumn, int monthLength)
{
    int rows = 0, start = 1;
    if (firstColumn != 0) {
        rows = 1;
        // Day that opens the second row. With firstColumn 5 the first row holds days 1 and 2, so a
        // 31-day month adds rows at days 3, 10, 17, 24 and 31 and needs 6.
        start = 8 - firstColumn;
    }
    for (; start <= monthLength; start += 7)
        ++rows;
    return rows;
}

void ComputeCalendarLayout(CalendarLayout& out, int32_t pageWidth, int32_t pageHeight,
                           int year, int month, int firstDay, int32_t cellMargin,
                           int32_t lineGap, int32_t weekDaySize, int32_t dayNumberSize,
                           int32_t entrySize, const CalendarTextWidths& widths,
                           int32_t overflowBoxWidth)
{
    out.headerHeight = weekDaySize * 3 / 2;
    int length = CalendarMonthLength(month + 1, year);
    out.firstColumn = DayOfWeek(1, month + 1, year, firstDay);
    out.lastColumn = DayOfWeek(length, month + 1, year, firstDay);
    out.rows = CalendarRowCount(out.firstColumn, length);

    out.columnWidth = pageWidth / 7;
    out.rowHeight = out.rows > 0 ? (pageHeight - out.headerHeight) / out.rows : 0;

    // Width right of the month's last day, less one margin; negative when that day is in column 6,
    // which leaves no room for a box.
    int32_t free = (6 - out.lastColumn) * out.columnWidth - cellMargin;
    out.lastRowBoxes = overflowBoxWidth > 0 ? free / overflowBoxWidth : 0;
    // The boxes are widened to share the free width: 4000 free with a box width of 1500 gives 2
    // boxes of 2000.
    if (out.lastRowBoxes > 0)
        out.lastRowBoxWidth = free / out.lastRowBoxes;
    out.pageBoxes = overflowBoxWidth > 0 ? pageWidth / overflowBoxWidth : 0;
    out.pageBoxWidth = out.pageBoxes > 0 ? pageWidth / out.pageBoxes : 0;

    int32_t lineHeight = entrySize * 6 / 5;
    if (lineHeight <= 0)
        lineHeight = 1;   // a zero-sized entry font must not divide by zero
    out.linesPerPage = pageHeight / lineHeight;
    out.linesPerRow = (out.rowHeight - lineGap) / lineHeight;

    // Entries go beside the day number only when a cell, less both margins, holds the number and
    // the sample entry; otherwise they start below it and the cell loses that height.
    if (out.columnWidth - 2 * cellMargin < widths.dayNumber + widths.sampleEntry) {
        out.entryX = cellMargin;
        out.entryY = dayNumberSize * 6 / 5 + lineGap;
        out.entriesBelow = 1;
        out.linesPerCell = (out.rowHeight - out.entryY - lineGap) / lineHeight;
    } else {
        out.entryX = widths.dayNumber + cellMargin;
        out.entryY = lineGap;
        out.entriesBelow = 0;
        out.linesPerCell = (out.rowHeight - 2 * lineGap) / lineHeight;
    }
}

namespace {

// A font created from a description at a height in the context's units;
// deleted with the object.
class DescribedFont {
public:
    // The height is negated because GDI takes a negative value as the character height without
    // internal leading, which is how point sizes are meant.
    DescribedFont(int32_t height, int weight, const CString& face)
        : m_font(CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FF_SWISS | DEFAULT_PITCH, face)) {}
    ~DescribedFont() { if (m_font) DeleteObject(m_font); }
    DescribedFont(const DescribedFont&) = delete;
    DescribedFont& operator=(const DescribedFont&) = delete;
    HFONT Get() const { return m_font; }
private:
    HFONT m_font;
};

// Size of a description in thousandths of an inch, with its weight and face.
int32_t ReadDescribedSize(const wchar_t* desc, int* weight, CString& face)
{
    int points = 0;
    ParseFontDescription(desc, face, &points, weight);
    // A point is 1/72 inch, so 12 points give 166.
    return points * 1000 / 72;
}

int32_t MeasureIn(HDC dc, HFONT font, const wchar_t* text)
{
    // The old font goes back into the context before returning, because the caller's DescribedFont
    // deletes the measured one and GDI cannot delete a selected font.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    return size.cx;
}

} // namespace

void MeasureCalendarCell(CalendarLayout& out, int32_t pageWidth, int32_t pageHeight,
                         int year, int month, int firstDay, int32_t cellMargin, int32_t lineGap,
                         const wchar_t* weekDayFont, const wchar_t* dayNumberFont,
                         const wchar_t* entryFont, HDC dc, int32_t overflowBoxWidth)
{
    CString face;
    int weight = 400;
    int32_t weekDaySize = ReadDescribedSize(weekDayFont, &weight, face);
    int32_t dayNumberSize = ReadDescribedSize(dayNumberFont, &weight, face);
    // Must be created before the next read, which reuses weight and face for the entry font.
    DescribedFont dayNumber(dayNumberSize, weight, face);
    int32_t entrySize = ReadDescribedSize(entryFont, &weight, face);
    DescribedFont entry(entrySize, weight, face);

    CalendarTextWidths widths;
    widths.dayNumber = MeasureIn(dc, dayNumber.Get(), L"25 ");
    // "20 " and a name of 16 characters: a six-letter given name, an initial
    // and a seven-letter surname in capitals.
    widths.sampleEntry = MeasureIn(dc, entry.Get(), L"20 Hannah R WINSLOW");
    ComputeCalendarLayout(out, pageWidth, pageHeight, year, month, firstDay, cellMargin, lineGap,
                          weekDaySize, dayNumberSize, entrySize, widths, overflowBoxWidth);
}
