// collect/CalendarCollect.cpp
// See CalendarCollect.h. Keeps its invariants (1)-(5).
#include "collect/CalendarCollect.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/DiskSort.h"
#include "dates/GregorianDate.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "ui/CalendarLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Finds the birthdays and marriages of the selected persons that fall in one month, sorts them by
// day on disk and shares them out between the day cells and an overflow list that may run over
// further pages. CalendarWorker drives this: Start opens the sort, Continue adds records slice by
// slice, and PlaceEvents reads them back in order and writes the two temp files. Counts, list
// position and the failed and held flags are in CalendarState. ReadCalendarRecord and
// GetCalendarPageFirst serve the result until FreeCalendarCollection drops it.
const CollectStart kStart{IDS_CALENDAR_PROGRESS, IDS_CALENDAR_PROGRESS, IDS_COLLECT_TEMP_FILE};
const int kIndividualsPerSlice = 50;   // keeps (5)

struct CalendarState : CCollectorPart {
    static const int kSlot = kPartCalendar;
    void Free() override { FreeCalendarCollection(Owner()); }
    CalendarSettings settings;
    CalendarLines lines;
    // The caller's array, not a copy: it is read only while CollectEventCalendar runs.
    const CBitArray* selection = nullptr;
    int32_t nextRin = 1;        // the next RIN to examine
    int32_t sorted = 0;         // records added to the sort
    int32_t cells = 0;          // records in the cell file
    int32_t overflow = 0;       // records in the overflow file
    bool sortRunning = false;
    bool failed = false;        // nothing is to be kept (4)
    bool held = false;          // the result files are the calendar's
    // Placing the overflow list.
    int page = 1, column = 1, used = 0;
    // Set at a day's first event and cleared when the list takes room for the day's heading, so it
    // stays set while the day's events still fit their cell.
    bool newDay = false;
    // The block of records last read from a result file: a page reads its
    // records in turn, so one read serves many of them.
    int blockFile = -1;
    int32_t blockFirst = 0, blockCount = 0;
    std::vector<uint8_t> block;
};

const int32_t kRecordsPerRead = 512;

// Years from the event's year to the calendar's, with no year 0; -1
// without a year.
int32_t YearsSince(int eventYear, int year)
{
    if (eventYear == 0)
        return -1;
    // From year -5 to year 10 is 10 + 5 - 1 = 14 years, as year -1 is followed by year 1.
    return year - eventYear - ((eventYear < 0 && year > 0) ? 1 : 0);
}

// The event when its Gregorian month is the calendar's and its year is not
// above the calendar's (1).
bool InMonth(CalendarState& st, const CDate& date, CalendarRecord& r)
{
    const GregorianDay g = ToGregorianDay(date);
    // An event without a year (0) passes for a calendar year above 0 and gets years -1. On false,
    // r is left as it was; on true the caller still has to set number and kind.
    if (g.month != st.settings.month || g.month == 0 || g.year > st.settings.year)
        return false;
    r.day = g.day;
    r.years = YearsSince(g.year, st.settings.year);
    return true;
}

bool AddToSort(CalendarState& st, const CalendarRecord& r)
{
    uint8_t buf[kCalendarRecordSize];
    PutCalendarRecord(buf, r);
    if (DiskSortAdd(buf, 0) != 1) {
        RunMessage(st.Owner().host, IDS_CALENDAR_SORT_FAILED, IDS_CALENDAR_PROGRESS, MB_ICONEXCLAMATION);
        return false;
    }
    ++st.sorted;
    return true;
}

// The individual's events of the month; false when the sort took no more.
bool AddEventsOf(CalendarState& st, int32_t rin)
{
    // Only the birth date is read, unless the living are asked for: whether
    // someone is presumed deceased looks at all the life events.
    CIndividual ind;
    // A RIN that gives no record returns true, since false would end the walk for all the persons
    // after it.
    if (st.settings.living ? K5_GetRecord(rin, kKindIndividual, RecordRef(&ind), 0, kNavExact) != 1
                           : K5_LoadIndividual(rin, &ind, 1) != 1)
        return true;
    if (st.settings.living && IsPresumedDeceased(ind))
        return true;
    CalendarRecord r;
    if (st.settings.birthday && InMonth(st, ind.GetBirth().GetDate(), r)) {
        r.number = rin;
        r.kind = 'I';
        if (!AddToSort(st, r))
            return false;
    }
    if (!st.settings.anniversary)
        return true;
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    // With both spouses selected the same marriage is added twice. Their keys are equal, so the
    // sort puts them side by side and PlaceEvents drops the second.
    for (int32_t mrin : marriages) {
        CMarriage m;
        if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, RecordRef(&m), 0, kNavExact) != 1)
            continue;
        if (!st.settings.divorceStat && m.m_cStatus == 'D')
            continue;
        if (InMonth(st, m.GetMarriageEvent().GetDate(), r)) {
            r.number = mrin;
            r.kind = 'M';
            if (!AddToSort(st, r))
                return false;
        }
    }
    return true;
}

// `first` is the index of the first overflow record on the page, or -1 for a page with none.
void AppendPage(CalendarState& st, int32_t first)
{
    std::unique_ptr<CalendarPageEntry> e(new CalendarPageEntry);
    e->firstOverflow = first;
    st.Owner().pageIndex.push_back(std::move(e));
}

// Pages count from 1 among the calendar's own entries; the index can hold entries of other
// collectors, which must be passed over before the cast.
CalendarPageEntry* PageEntry(CalendarState& st, int page)
{
    int n = 0;
    for (auto& e : st.Owner().pageIndex)
        if (e && e->collector == kCollectorCalendar && ++n == page)
            return static_cast<CalendarPageEntry*>(e.get());
    return nullptr;
}

// `count` is the cell or overflow counter of the state and gives the write position. It moves on
// only after a whole write, so it never covers a record that is not in the file.
bool WriteRecord(CalendarState& st, CCollectTempFile& file, int32_t& count, const CalendarRecord& r)
{
    uint8_t buf[kCalendarRecordSize];
    PutCalendarRecord(buf, r);
    if (!file.WriteAt((int64_t)count * kCalendarRecordSize, buf, kCalendarRecordSize)) {
        ReportTempWriteError(st.Owner(), kStart, GetLastError());
        st.failed = true;
        return false;
    }
    ++count;
    return true;
}

// One record into the overflow list, and where it is printed.
bool WriteCalendarIndex(CalendarState& st, ICollectProgress* progress, const CalendarRecord& r)
{
    // Taken before WriteRecord moves the counter on, as a page begun for this record has to name
    // it as its first.
    const int32_t index = st.overflow;
    if (!WriteRecord(st, st.Owner().indexFile, st.overflow, r))
        return false;
    const CalendarLines& L = st.lines;
    const bool first = index == 0;
    const int n = r.kind == 'I' ? 1 : 2;
    if (first && st.page == 1 && L.firstPageColumns <= 0) {
        st.page = 2;   // no columns below the grid: the list begins on page 2
        st.column = 1;
        AppendPage(st, index);
        SetCollectCounter(progress, 2);
    }
    const int available = st.page == 1 ? L.firstPageColumnLines : L.linesPerColumn;
    if (first)
        st.used += 1;   // the list's heading
    // With 10 lines and 8 used, a marriage (2) just fits on a day already begun; on a new day it
    // needs 12 and moves to the next column, where used becomes 2 and then 4 with the day's
    // heading.
    if (available < st.used + n + (st.newDay ? 2 : 0)) {
        const int columns = st.page == 1 ? L.firstPageColumns : L.columnsPerPage;
        // A page is added only when its last column is full; `used` starts afresh in either case.
        if (st.column >= columns) {
            st.column = 1;
            ++st.page;
            AppendPage(st, index);
            SetCollectCounter(progress, st.page);
        } else {
            ++st.column;
        }
        st.used = n;
    } else {
        st.used += n;
    }
    // Keeps (3): the first record printed on page 1, in whichever column.
    if (first && st.page == 1)
        if (CalendarPageEntry* p1 = PageEntry(st, 1))
            p1->firstOverflow = 0;
    if (st.newDay) {
        st.used += 2;   // the day's heading
        st.newDay = false;
    }
    return true;
}

// Places the sorted records into cells and the overflow list.
bool PlaceEvents(CalendarState& st, ICollectProgress* progress)
{
    DiskSortFinish();
    // Page 1 is there even when no event was found, so an empty month still has a page, while a
    // result of 0 means cancelled or failed.
    AppendPage(st, -1);
    // A sorted record puts at most one record into each file (itself or a marker in the cells,
    // itself in the list), so this size is enough for either.
    const uint64_t need = (uint64_t)st.sorted * kCalendarRecordSize;   // (4)
    if (!OpenCollectTempFile(st.Owner(), st.Owner().tempFile, kStart, L"~JXDUPLS.TMP", need, 0, 0) ||
        !OpenCollectTempFile(st.Owner(), st.Owner().indexFile, kStart, L"~JXIDXLS.TMP", need, 0, 0)) {
        st.failed = true;
        return false;
    }
    st.held = true;
    const int monthLength = CalendarMonthLength(st.settings.month, st.settings.year);
    int32_t currentDay = -1;
    int cellUsed = 0;
    CalendarRecord previous;
    for (int32_t i = 0; i < st.sorted; ++i) {
        const void* p = DiskSortNext();
        if (!p)
            break;
        const CalendarRecord r = GetCalendarRecord(static_cast<const uint8_t*>(p));
        const bool repeat = r.kind == 'M' && previous.kind == 'M' && r.number == previous.number;   // (2)
        previous = r;
        if (repeat)
            continue;
        if (r.day != currentDay) {
            currentDay = r.day;
            cellUsed = 0;
            st.newDay = true;
        }
        // A day with no cell, such as 0 or 29 February in a year when the month has 28 days, goes
        // to the list without a marker.
        bool fits = r.day >= 1 && r.day <= monthLength;
        if (fits) {
            // With 4 cell lines and 3 used, a marriage would need 5 and goes to the list. cellUsed
            // then stays at 3: birthdays sort before marriages, so no later event of that day fits
            // either.
            const int h = cellUsed + (r.kind == 'I' ? 1 : 2);
            fits = h <= st.lines.cellLines;
            if (fits) {
                if (!WriteRecord(st, st.Owner().tempFile, st.cells, r))
                    return false;
                cellUsed = h;
            } else {
                CalendarRecord marker;
                marker.day = r.day;
                marker.kind = '*';
                if (!WriteRecord(st, st.Owner().tempFile, st.cells, marker))
                    return false;
            }
        }
        if (!fits && !WriteCalendarIndex(st, progress, r))
            return false;
    }
    return true;
}

class CalendarWorker : public ICollectWorker {
public:
    explicit CalendarWorker(CalendarState& state) : st(state) {}
    bool Start(ICollectProgress* progress) override
    {
        // True means the work is over, not that it went well; `failed` is what makes
        // CollectEventCalendar drop the result.
        if (DiskSortInit(kCalendarRecordSize, kDiskSortPlain, CompareCalendarKeys) < 0) {
            CollectMessage(progress, st.Owner().host, IDS_CALENDAR_SORT_START, IDS_CALENDAR_PROGRESS, MB_ICONEXCLAMATION);
            st.failed = true;
            return true;
        }
        st.sortRunning = true;
        return Continue(progress);
    }

    bool Continue(ICollectProgress* progress) override
    {
        // A failed add ends the walk; the events added so far are placed.
        if (!WalkSelectionSlice(progress, *st.selection, st.nextRin, kIndividualsPerSlice,
                                [this](int32_t rin) { return AddEventsOf(st, rin); }))
            return false;
        // The return value is not needed here: wherever PlaceEvents gives false, `failed` has been
        // set.
        PlaceEvents(st, progress);
        return true;
    }

private:
    CalendarState& st;
};

} // namespace

// Writes 13 bytes: three little-endian numbers, then the kind at byte 12. GetCalendarRecord must
// read the same layout, also when the sort compares records.
void PutCalendarRecord(uint8_t* out, const CalendarRecord& r)
{
    PutU32LE(out, (uint32_t)r.number);
    PutU32LE(out + 4, (uint32_t)r.day);
    PutU32LE(out + 8, (uint32_t)r.years);
    out[12] = (uint8_t)r.kind;
}

CalendarRecord GetCalendarRecord(const uint8_t* in)
{
    CalendarRecord r;
    r.number = (int32_t)GetU32LE(in);
    r.day = (int32_t)GetU32LE(in + 4);
    r.years = (int32_t)GetU32LE(in + 8);
    r.kind = (char)in[12];
    return r;
}

// PlaceEvents depends on this order: the day first, so that cells fill in one pass; then 'I'
// before 'M'; then the years, where -1 (no year) leads; and the number last, which brings equal
// marriages together.
int CompareCalendarKeys(const void* a, const void* b)
{
    const CalendarRecord x = GetCalendarRecord(static_cast<const uint8_t*>(a));
    const CalendarRecord y = GetCalendarRecord(static_cast<const uint8_t*>(b));
    // Compares instead of subtracting, which could overflow for numbers far apart.
    auto cmp = [](int32_t p, int32_t q) { return p < q ? -1 : p > q ? 1 : 0; };
    if (int c = cmp(x.day, y.day))
        return c;
    if (int c = cmp((uint8_t)x.kind, (uint8_t)y.kind))
        return c;
    if (int c = cmp(x.years, y.years))
        return c;
    return cmp(x.number, y.number);
}

int CollectEventCalendar(CCollection& c, const CBitArray& selection, const CalendarSettings& settings,
                         const CalendarLines& lines, ICollectHost* host)
{
    c.Begin(host);
    CalendarState& st = c.Part<CalendarState>();
    st = CalendarState();
    st.settings = settings;
    st.lines = lines;
    st.selection = &selection;
    CalendarWorker worker(st);
    const bool complete = RunCollection(host, worker, IDS_CALENDAR_PROGRESS, 1, true);
    // Runs after success, cancel and failure alike, but only for a sort that was started.
    if (st.sortRunning)
        DiskSortCleanup();
    st.sortRunning = false;
    if (!complete || st.failed) {
        FreeCalendarCollection(c);
        return 0;
    }
    return CountPageEntries(c, kCollectorCalendar);
}

void FreeCalendarCollection(CCollection& c)
{
    CalendarState& st = c.Part<CalendarState>();
    ClearPageEntries(c, kCollectorCalendar);
    // The two files belong to the collection, so they are closed only when this calendar holds
    // them; a second call finds held false and closes nothing.
    if (st.held) {
        c.tempFile.Close();
        c.indexFile.Close();
    }
    st.held = false;
    st.cells = st.overflow = 0;
    // Forgets the block, so that a later calendar is not served records of this one.
    st.blockFile = -1;
    st.block.clear();
}

// `which` is 0 for the cells, anything else for the overflow list. The buffer must have room for
// kCalendarRecordSize bytes; it is left untouched when 0 is returned.
int ReadCalendarRecord(CCollection& c, int which, int32_t index, uint8_t* buffer)
{
    CalendarState& st = c.Part<CalendarState>();
    CCollectTempFile& file = which == 0 ? c.tempFile : c.indexFile;
    const int32_t count = which == 0 ? st.cells : st.overflow;
    if (!st.held || index < 0 || index >= count)
        return 0;
    if (st.blockFile != which || index < st.blockFirst || index >= st.blockFirst + st.blockCount) {
        // Blocks begin at multiples of 512: index 700 of 1000 records reads from 512, and n is
        // 488, the records that remain.
        const int32_t first = index / kRecordsPerRead * kRecordsPerRead;
        const int32_t n = std::min(kRecordsPerRead, count - first);
        st.block.resize((size_t)n * kCalendarRecordSize);
        // Cleared before the read, because the block's bytes may change even if it fails; the old
        // bounds must not describe them.
        st.blockFile = -1;
        if (!file.ReadAt((int64_t)first * kCalendarRecordSize, st.block.data(), (DWORD)st.block.size()))
            return 0;
        st.blockFile = which;
        st.blockFirst = first;
        st.blockCount = n;
    }
    memcpy(buffer, st.block.data() + (size_t)(index - st.blockFirst) * kCalendarRecordSize, kCalendarRecordSize);
    return 1;
}

int32_t GetCalendarPageFirst(CCollection& c, int page)
{
    CalendarState& st = c.Part<CalendarState>();
    const CalendarPageEntry* e = PageEntry(st, page);
    // A page that does not exist and a page without overflow records both give -1.
    return e ? e->firstOverflow : -1;
}
