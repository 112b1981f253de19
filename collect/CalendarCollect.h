// collect/CalendarCollect.h
// The event calendar's collector: finds the birthdays and wedding
// anniversaries of the selected individuals that fall in one month, sorts
// them by day and decides for each whether it goes into its day cell or
// into the overflow list below the grid, and where the overflow list
// breaks into columns and pages. The renderer draws the grid from the cell
// file, the overflow list from the overflow file, page by page through
// the page entries.
//
// Calendar record (13 bytes, little-endian; the record of the sort and of
// both result files):
//   offset size meaning
//    0      4   number: RIN of a birthday, MRIN of an anniversary, 0 marker
//    4      4   day of the month, 0 when the event's date has none
//    8      4   years: the calendar year minus the event's year (the age or
//               the years married); -1 when the event's date has no year
//   12      1   kind: 'I' birthday, 'M' anniversary, '*' marker (one more
//               event of this day than its cell holds)
// Result files: the cell file (the collection's tempFile): the records that fit
// into their cells in sorted order, each followed, where the cell
// overflowed, by one marker per event that did not fit; the overflow file
// (the collection's indexFile): the events that do not fit, those without a day
// and those whose day the month does not have (29 February in a common
// year), in sorted order.
// Invariants:
//  (1) days, months and years are Gregorian (the calendar is a Gregorian
//      month), whatever calendar a date was entered in;
//  (2) an anniversary whose both spouses are selected is placed once;
//  (3) page 1's entry is -1 while no overflow record is printed on page 1,
//      else the index of the first overflow record it prints; every later
//      page's entry is the index of its first overflow record;
//  (4) the free space asked for each result file is 13 bytes a record;
//      a failure of space or of a file ends the collection with 0 pages
//      and nothing held;
//  (5) messages are let through after every 50 individuals examined, so a
//      month with few events never freezes the progress dialog.
// Calls: the collection protocol, the disk sort, the K5_ functions, the
// presumed-deceased rule of the record model.
#ifndef KYV_COLLECT_CALENDARCOLLECT_H
#define KYV_COLLECT_CALENDARCOLLECT_H

#include "collect/CollectProtocol.h"

#include <cstdint>

class CBitArray;

const int kCalendarRecordSize = 13;
const int kCollectorCalendar = 10;   // CollectorKind of the calendar's page entries

struct CalendarRecord {
    int32_t number = 0;
    int32_t day = 0;
    int32_t years = 0;
    char kind = 0;
};
void PutCalendarRecord(uint8_t* out, const CalendarRecord& r);
CalendarRecord GetCalendarRecord(const uint8_t* in);

// The calendar settings (section CalendarRpt) the report hands in.
struct CalendarSettings {
    int year = 0;
    int month = 0;             // 1..12
    int living = 1;            // only individuals presumed living
    int birthday = 1;
    int anniversary = 1;
    int divorceStat = 0;       // 1: anniversaries of divorced couples too
};
// What the renderer measured: lines of one day cell, the overflow columns
// below the grid on page 1 (0: the list starts on page 2) and their lines,
// the columns and lines of every later page.
struct CalendarLines {
    int cellLines = 0;
    int firstPageColumns = 0;
    int firstPageColumnLines = 0;
    int columnsPerPage = 1;
    int linesPerColumn = 1;
};

// One printed page: the index of the first overflow record it prints
// (page 1: -1 when none), keeps (3).
struct CalendarPageEntry : CollectPageEntry {
    CalendarPageEntry() : CollectPageEntry(kCollectorCalendar) {}
    int32_t firstOverflow = -1;
};

// Collects the month for the individuals whose bits are set into the
// run's collection; the page count, 0 on failure or Cancel.
int CollectEventCalendar(CCollection& c, const CBitArray& selection, const CalendarSettings& settings,
                         const CalendarLines& lines, ICollectHost* host = nullptr);
// Empties the page entries and closes (deletes) both result files.
void FreeCalendarCollection(CCollection& c);
// 1 and the record at index of the cell file (which 0) or the overflow
// file (which not 0); 0 when index is outside the file's records.
int ReadCalendarRecord(CCollection& c, int which, int32_t index, uint8_t* buffer);
// -1, 0, 1: by day, kind ('I' before 'M'), years, number, each ascending.
int CompareCalendarKeys(const void* a, const void* b);
// The first overflow record of a page (1-based); -1 when the page prints
// none or does not exist.
int32_t GetCalendarPageFirst(CCollection& c, int page);

#endif
