// collect/ListCollectors.cpp
// See ListCollectors.h. Keeps its invariants (1)-(4).
#include "collect/ListCollectors.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/DiskSort.h"
#include "dates/GregorianDate.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/PersonObject.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/listcollect.h"
#include "maint/MergeOptionsDlg.h"
#include "ui/Options.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <string>
#include <vector>

namespace {

const int kRecordsPerSlice = 21;     // records written or sorted at least between two looks at the dialog
const int kExaminedPerSlice = 101;   // records examined at least between two looks at the dialog

// The run of one list inside the progress dialog: its caption, its sort
// and its counters.
class ListWorker : public ICollectWorker {
public:
    // Binds list to the state that ListCollection returns for c, so the collectors below construct
    // a worker only after BeginListCollection has run on the same collection.
    ListWorker(CCollection& c, UINT caption, UINT sortCaption)
        : collection(c), list(ListCollection(c)), caption(caption), m_sortCaption(sortCaption)
    {
    }
    CCollection& collection;
    ListCollectionState& list;
    const UINT caption;
    // Once set it stays set: Write then drops later numbers, the walks end at their next check,
    // and RunList returns 0.
    bool failed = false;        // a record could not be written
    // Decides where Add sends a record: into the disk sort while true, straight to the list while
    // false. DrainSort and RunList clear it.
    bool sortActive = false;
    int32_t counted = 0;        // records counted in walk order, keeps (2)

protected:
    void StartSort(ICollectProgress* progress)
    {
        // A sort that cannot start does not stop the list. After the message sortActive stays
        // false, so Add writes the records in walk order.
        sortActive = DiskSortInit(kListSortRecordSize, kDiskSortPlain, CompareListSortKeys) >= 0;
        if (!sortActive)
            CollectMessage(progress, collection.host, IDS_LSTC_SORT_START, m_sortCaption, MB_ICONEXCLAMATION);
    }
    // Counts a record and adds it to the sort, or writes it when no sort
    // runs (keeps (1)).
    void Add(ICollectProgress* progress, const ListSortRecord& record)
    {
        ++counted;
        if (sortActive) {
            // Only a result of 1 means the sort took the record. On any other, the message is
            // shown, the records sorted so far are written, and this record follows them directly.
            // No record is lost, but the list is then sorted only up to that point and in walk
            // order after it.
            if (DiskSortAdd(record.bytes, 0) == 1)
                return;
            CollectMessage(progress, collection.host, IDS_LSTC_SORT_FAILED, m_sortCaption, MB_ICONEXCLAMATION);
            DrainSort();
        }
        Write(ListSortRecordNumber(record.bytes));
    }
    // Writes every sorted record in order and ends the sort.
    void DrainSort()
    {
        if (!sortActive)
            return;
        // Cleared before the sort is emptied, so that the later call from Finish returns at once
        // and RunList does not clean up a second time.
        sortActive = false;
        DiskSortFinish();
        // Only the number goes into the list; the key served the ordering alone. The loop runs to
        // the end even after a failed write, since Write then does nothing.
        while (const void* p = DiskSortNext())
            Write(ListSortRecordNumber(p));
        DiskSortCleanup();
    }
    void Write(int32_t number)
    {
        // After the first failure nothing more is appended, so a list with a gap is never
        // continued.
        if (!failed && !AppendListNumber(collection, number))
            failed = true;
    }
    // Counts one record of a list without page index and shows its page.
    void WriteCounted(ICollectProgress* progress, int32_t number)
    {
        // Divides by the page length, which must not be 0. With 50 lines, 0 records show page 1
        // and 50 records show page 2; the counts between leave the dialog untouched.
        const int32_t L = list.linesPerPage;
        if (list.records % L == 0)
            SetCollectCounter(progress, list.records / L + 1);
        Write(number);
        ++counted;
    }
    // The page entry of the next counted record when one is due.
    void PageEntryIfDue(ICollectProgress* progress)
    {
        // Takes the number of records before the coming one, so callers must call this before they
        // raise counted, whether by Add or by hand.
        if (MakeListPageEntryIfDue(collection, counted))
            SetCollectCounter(progress, collection.pageCounter);
        ++collection.lineCounter;
    }
    // The end of a slice: the dialog's messages, then a continuation. True
    // when nothing more will come (posting failed).
    bool EndSlice(ICollectProgress* progress)
    {
        // Comes first so that a Cancel pressed during the slice has been taken in by the time
        // CollectCancelled is asked.
        ServiceProgress(progress);
        // The request is made on every call. False means either that Continue will be called again
        // or that the run was cancelled; the worker must therefore keep its position in its
        // members.
        return !RequestCollectContinue(progress) && !CollectCancelled(progress);
    }
    // The end of the walk: the sorted records written.
    bool Finish()
    {
        // Walks with a sort end through here, because until now their records may exist only in
        // the sort. Without a sort this just reports the end.
        DrainSort();
        return true;
    }

private:
    const UINT m_sortCaption;
};

// Runs a list whose collection was begun: its temp file, the dialog, the
// clean-up. The page count or the record count; 0 holds nothing.
int RunList(ListWorker& worker, const wchar_t* fixedName, uint64_t need, bool pageIndex, ICollectHost* host)
{
    // The caller must have begun the collection. The need parameter is the expected size of the
    // records in bytes, and pageIndex chooses whether page entries or records are counted for the
    // result.
    CCollection& c = worker.collection;
    int result = 0;
    if (OpenCollectTempFile(c, c.tempFile, CollectStart{worker.caption, worker.caption, IDS_COLLECT_TEMP_FILE}, fixedName,
                            need, 0, 0)) {
        const bool complete = RunCollection(host, worker, worker.caption, 0, true);
        // A walk that ended through Finish has already closed its sort. One still open here
        // belongs to a run that stopped early, for example by Cancel, and its records are
        // discarded.
        if (worker.sortActive)
            DiskSortCleanup();
        worker.sortActive = false;
        // The flush comes before the count and is tried only for a complete walk without write
        // failure. If one of the three conditions fails, result stays 0.
        if (complete && !worker.failed && FlushListRecords(c))
            result = pageIndex ? CountPageEntries(c, kCollectorList) : worker.list.records;
    }
    // Cancel, failure and an empty list all end here, so a caller that gets 0 has no collection to
    // release.
    if (result == 0)
        FreeListCollection(c);
    return result;
}

int32_t Live(RecordKind kind)
{
    // A negative count is turned into 0, so the collectors treat it as an empty database and do
    // not compute a size from it.
    return std::max(K5_GetActiveRecordCount(kind), 0);
}

// The load level that reads an individual's names and parents' family.
const int kNamesAndParents = 4;

bool LoadPerson(int32_t rin, CIndividual& out)
{
    // A number of 0 or below, as for a spouse who is not recorded, is refused without a read. Use
    // out only when this returns true.
    return rin > 0 && K5_GetRecord(rin, kKindIndividual, &out, 0, kNavExact) == 1;
}

// The year of an event for the year filters: its Gregorian year, 0 when
// the event has none.
int EventYear(const CKyvEvent& ev)
{
    // The date is converted before its year is taken, so dates of other calendars are compared
    // with the filter on the same scale.
    return ev.GetDate().HasValue() ? ToGregorianDay(ev.GetDate()).year : 0;
}

// The year filter: 0 at either end is open; compared as 16-bit years.
bool OutsideYears(int year, const OrdinanceFilter& f)
{
    const int16_t start = (int16_t)f.startYear, end = (int16_t)f.endYear;
    // An unknown year is never outside, so undated events stay in the list even when the filter
    // has limits.
    if (year == 0 || (start == 0 && end == 0))
        return false;
    // Both limits are inclusive. With start 1850 and end 0, 1849 is outside while 1850 and every
    // later year is inside; with 1850 and 1900, 1901 is outside too.
    return (start != 0 && year < start) || (end != 0 && year > end);
}

int PrefixUnits(const wchar_t* name)
{
    // The length of a name limit in wide characters, at most 32, and 0 for null. Comparing only
    // that many characters makes a limit match all names that begin with it.
    return name ? (int)std::min<size_t>(wcslen(name), 32) : 0;
}

// ---- Duplicates ----------------------------------------------------------------------

// The scan's build shows itself in the list's dialog and stops on Cancel.
class DialogScanProgress : public IScanProgress {
public:
    explicit DialogScanProgress(ICollectProgress* progress) : m_progress(progress) {}
    void Visited(int) override { Tick(); }
    void Written(int) override { Tick(); }
    bool Cancelled() override { return CollectCancelled(m_progress); }

private:
    void Tick()
    {
        // Visited and Written share this counter, so the dialog is serviced on every 256th call of
        // the two together. Servicing it on each record would slow the build.
        if (++m_ticks % 256 == 0)
            ServiceProgress(m_progress);
    }
    ICollectProgress* m_progress;
    int m_ticks = 0;
};

// Does its whole walk within Start and requests no continuation. It therefore has to service the
// dialog and watch for Cancel itself, in the index build and in the group walk.
class DuplicatesWorker : public ListWorker {
public:
    DuplicatesWorker(CCollection& c, const DuplicateMatchSettings& s)
        : ListWorker(c, IDS_LSTC_DUPLICATES, IDS_LSTC_DUPLICATES), m_s(s)
    {
    }

    bool Start(ICollectProgress* progress) override
    {
        const int32_t n = K5_GetMaxRIN(kKindIndividual);
        CBitArray listed;
        // The bits are indexed directly by RIN, so the array must reach beyond the highest one, n.
        listed.Init(n + 2);
        CDuplicateScan scan;
        DialogScanProgress scanProgress(progress);
        // A failed build ends the list with nothing written. The message is left out after Cancel,
        // since the user then knows why it stopped.
        if (!scan.BuildIndex(scanProgress, m_s.matchType)) {
            if (scan.FailureMessage() && !CollectCancelled(progress))
                CollectMessage(progress, collection.host, scan.FailureMessage(), caption, MB_ICONEXCLAMATION);
            return true;
        }
        // The scan hands out each first person's group, every member of a
        // run read once; a first person whose group could add no one is not
        // judged.
        // The dialog's messages are taken every 40 ms, as a list's slice
        // lasts: taking them costs far more than judging a group.
        int groups = 0;
        bool cancelled = false;
        ULONGLONG serviced = GetTickCount64();
        scan.WalkGroups(m_s.matchType, m_s.criteria, [&](int32_t first, const std::vector<int32_t>& accepted) {
            // Returning false stops the scan. A write failure in an earlier group is noticed here,
            // before the next group is written.
            if (CollectCancelled(progress) || failed)
                return false;
            WriteGroup(progress, first, accepted, listed);
            // The clock is read only on every 31st group, and the messages are taken only if 40 ms
            // have also passed since the last time.
            if (++groups % 31 == 0 && GetTickCount64() - serviced >= 40) {
                ServiceProgress(progress);
                serviced = GetTickCount64();
                cancelled = CollectCancelled(progress);
            }
            return !cancelled;
        }, [&](int32_t rin) {
            // A group is written only when someone in it is not listed yet:
            // with everyone listed no verdict can matter. Listed stays listed.
            return listed.GetBit(rin) != 0;
        });
        return !cancelled;
    }

private:
    // The group of one first person: the candidates the scan accepts after
    // it in its run. Written when someone in it is not listed yet (keeps (4)).
    void WriteGroup(ICollectProgress* progress, int32_t first, const std::vector<int32_t>& accepted, CBitArray& listed)
    {
        if (accepted.empty() || first < 1)
            return;
        std::vector<int32_t> group{first};
        // One unlisted member is enough to write the whole group. After 3, 7, 9 have been written,
        // a first person 7 with 9 alone is skipped, but 7 with 9 and 12 is written in full, so 7
        // and 9 appear again.
        bool fresh = !listed.GetBit(first);
        for (int32_t c : accepted) {
            group.push_back(c);
            fresh = fresh || !listed.GetBit(c);
        }
        // A first person who cannot be read has no group; the record alone
        // tells, so only its first level is read.
        CIndividual person;
        // The test of fresh stands first, so groups that will not be written cost no read.
        if (!fresh || K5_LoadIndividual(first, &person, 1) != 1)
            return;
        // Members go out in ascending RIN order without repeats, so the record at the head is the
        // lowest number and not necessarily the first person of the scan.
        std::sort(group.begin(), group.end());
        group.erase(std::unique(group.begin(), group.end()), group.end());
        // Raised before the first member's page check, so that the blank line counts towards the
        // page the group falls on.
        ++collection.lineCounter;   // the blank line before a group
        for (size_t i = 0; i < group.size(); ++i) {
            listed.SetBit(group[i]);
            PageEntryIfDue(progress);
            uint8_t record[8];
            // Each record has 8 bytes: the RIN, then 0 for the head of a group or 1 for the
            // others, both little-endian. The group 7, 9, 12 gives (7,0), (9,1), (12,1); the 0 is
            // what separates it from the group before.
            PutU32LE(record, (uint32_t)group[i]);
            PutU32LE(record + 4, i == 0 ? 0u : 1u);
            if (!AppendListRecord(collection, record)) {
                failed = true;
                return;
            }
            ++counted;
        }
    }
    const DuplicateMatchSettings m_s;
};

// ---- Record-number and name lists ---------------------------------------------------------

class NumberWalkWorker : public ListWorker {
public:
    // The walk asks for the number after m_current, so it starts one below the first wanted. A
    // first of 10 starts at 9 and finds 10 if it exists; a first of 0 or below is taken as 1.
    NumberWalkWorker(CCollection& c, UINT caption, RecordKind rinKind, int32_t first, int32_t last)
        : ListWorker(c, caption, caption), m_kind(rinKind), m_current(std::max(first, 1) - 1), m_last(last)
    {
    }
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kRecordsPerSlice); slice.More();) {
            // Numbers without a record are stepped over by the navigation. The position is a
            // member, so the next slice goes on after the last number written.
            m_current = K5_GetRIN(m_current, m_kind, kNavNext);
            // Ends the walk when no number follows, when the range is passed, or when an earlier
            // write failed. The number just found is not written in any of these cases.
            if (m_current <= 0 || m_current > m_last || failed)
                return true;
            WriteCounted(progress, m_current);
        }
        return EndSlice(progress);
    }

private:
    const RecordKind m_kind;
    int32_t m_current;
    const int32_t m_last;
};

class AlphaWorker : public ListWorker {
public:
    AlphaWorker(CCollection& c, int32_t first, int32_t last)
        : ListWorker(c, IDS_LSTC_ALPHA, IDS_LSTC_ALPHA), m_position(first), m_last(last)
    {
    }
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        // The step stands in the loop header, so it also runs after the last record of a slice.
        // Moved behind the test of the slice, it would make the next Continue write the same
        // person twice.
        for (ListSlice slice(kRecordsPerSlice); slice.More(); ++m_position) {
            if (m_position > m_last || failed)
                return true;
            CPersonObject entry;
            // Here the number is a position in the alphabetical order, and the entry read there
            // yields the RIN to write. A position that cannot be read ends the list; the records
            // before it are kept.
            if (K5_GetRecord(m_position, kRinAlphaPosition, &entry, 0, kNavExact) != 1)
                return true;
            WriteCounted(progress, entry.GetRecordNumber());
        }
        return EndSlice(progress);
    }

private:
    int32_t m_position;
    const int32_t m_last;
};

class MarriageNameWorker : public ListWorker {
public:
    // A null limit is stored as an empty string, so Examine can use both limits without testing
    // for null.
    MarriageNameWorker(CCollection& c, int mode, const wchar_t* from, const wchar_t* to)
        : ListWorker(c, IDS_LSTC_MARRIAGES, IDS_LSTC_MARRIAGES), m_mode(mode), m_from(from ? from : L""), m_to(to ? to : L"")
    {
    }
    bool Start(ICollectProgress* progress) override
    {
        StartSort(progress);
        // The highest number is taken once at the start, and the walk does not go beyond it.
        m_last = K5_GetMaxRIN(kKindMarriage);
        return Continue(progress);
    }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kExaminedPerSlice); slice.More();) {
            m_current = K5_GetRIN(m_current, kRinMarriage, kNavNext);
            if (m_current <= 0 || m_current > m_last || failed)
                return Finish();
            Examine(progress, m_current);
        }
        return EndSlice(progress);
    }

private:
    void Examine(ICollectProgress* progress, int32_t mrin)
    {
        CMarriage marriage;
        if (K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) != 1)
            return;
        // Mode 1 orders the marriages by the husband's name, otherwise by the wife's. The
        // collector uses this worker only for modes 1 and 2.
        const int32_t rin = m_mode == 1 ? marriage.m_nHusband : marriage.m_nWife;
        ListSortRecord record;
        CIndividual person;
        if (LoadPerson(rin, person)) {
            BuildPersonSortKey(person, record);
        } else {
            // A marriage whose chosen spouse is absent or unreadable is not dropped here: it gets
            // an empty key in a zeroed record and goes through the same limits as the others.
            std::fill(std::begin(record.bytes), std::end(record.bytes), 0);
            SetListSortRecordKey(record, std::wstring());
        }
        // Must come after the key is built, as the fill above would wipe the number.
        SetListSortRecordNumber(record, mrin);
        // The key is read back from the record, so the limits are tested on the same text the sort
        // orders by.
        const std::wstring key = ListSortRecordKey(record.bytes);
        if (CompareTextPrefixNoCase(key.c_str(), m_from.c_str(), PrefixUnits(m_from.c_str())) < 0)
            return;
        // Only as many characters as the limit has are compared, so an upper limit of "Sm" still
        // takes in "Smith".
        if (CompareTextPrefixNoCase(key.c_str(), m_to.c_str(), PrefixUnits(m_to.c_str())) > 0)
            return;
        if (counted % list.linesPerPage == 0)
            SetCollectCounter(progress, counted / list.linesPerPage + 1);
        Add(progress, record);
    }

    const int m_mode;
    const std::wstring m_from, m_to;
    int32_t m_current = 0, m_last = 0;
};

// ---- End of line -----------------------------------------------------------------------------

class EndOfLineWorker : public ListWorker {
public:
    // Type 1 climbs from the start person through the parents, nearest generation first, and lists
    // the ancestors where a line ends. Any other type tests every individual and uses neither the
    // start nor the queue.
    EndOfLineWorker(CCollection& c, int type, int32_t start)
        : ListWorker(c, IDS_LSTC_END_OF_LINE, IDS_LSTC_END_OF_LINE), m_type(type), m_start(start)
    {
    }
    bool Start(ICollectProgress* progress) override
    {
        StartSort(progress);
        m_last = K5_GetMaxRIN(kKindIndividual);
        if (m_type == 1) {
            m_visited.Init(m_last + 2);
            // A start outside the range leaves the queue empty, and the first Continue then
            // finishes with no record.
            if (m_start > 0 && m_start <= m_last) {
                // The bit is set when a person is queued, not when examined, so someone reached
                // through two lines cannot be queued twice in between.
                m_visited.SetBit(m_start);
                m_queue.push_back(m_start);
            }
        }
        return Continue(progress);
    }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kExaminedPerSlice); slice.More();) {
            if (failed)
                return Finish();
            int32_t rin;
            if (m_type == 1) {
                if (m_queue.empty())
                    return Finish();
                rin = m_queue.front();
                m_queue.pop_front();
            } else {
                rin = m_current = K5_GetRIN(m_current, kRinIndividual, kNavNext);
                if (rin <= 0 || rin > m_last)
                    return Finish();
            }
            Examine(progress, rin);
        }
        return EndSlice(progress);
    }

private:
    void Examine(ICollectProgress* progress, int32_t rin)
    {
        // Only the names and the parents' family count here: the person is
        // read without events, places and contact.
        CIndividual person;
        // The number may come from a family record, so it is checked to exist before the person is
        // read. Someone who fails here is neither listed nor followed further.
        if (rin <= 0 || K5_GetRIN(rin, kRinIndividual, kNavExact) != rin || K5_LoadIndividual(rin, &person, kNamesAndParents) != 1)
            return;
        if (m_type == 1) {
            // Keeps (3): each parent queued once, by its bit.
            int32_t husband = 0, wife = 0;
            // One known parent is enough for the line to go on. If 5 has only the father 8, then 8
            // is queued and 5 is not listed; if 8 has no parents, 8 is listed. A family without
            // either parent counts as the end of the line.
            if (person.m_nParentsMarriage > 0 && GetSpouses(person.m_nParentsMarriage, husband, wife) && (husband || wife)) {
                for (int32_t parent : {husband, wife})
                    if (parent > 0 && parent <= m_last && !m_visited.GetBit(parent)) {
                        m_visited.SetBit(parent);
                        m_queue.push_back(parent);
                    }
                // Leaves even when no parent was newly queued: a person whose parents were already
                // visited is still not the end of a line.
                return;
            }
        } else if (!HasNoParents(person)) {
            return;
        }
        ListSortRecord record;
        BuildPersonSortKey(person, record);
        Add(progress, record);
        SetCollectCounter(progress, counted / list.linesPerPage + 1);
    }

    const int m_type;
    const int32_t m_start;
    int32_t m_current = 0, m_last = 0;
    CBitArray m_visited;
    std::deque<int32_t> m_queue;
};

// ---- Unlinked individuals and incomplete ordinances -----------------------------------------

// Walks every individual, a slice at a time; Select decides and adds.
class IndividualWalkWorker : public ListWorker {
public:
    using ListWorker::ListWorker;
    bool Start(ICollectProgress* progress) override
    {
        StartSort(progress);
        m_last = K5_GetMaxRIN(kKindIndividual);
        return Continue(progress);
    }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kExaminedPerSlice); slice.More();) {
            // m_current keeps the place between slices. It starts at 0, so the first step finds
            // the lowest existing RIN.
            m_current = K5_GetRIN(m_current, kRinIndividual, kNavNext);
            if (m_current <= 0 || m_current > m_last || failed)
                return Finish();
            Select(progress, m_current);
        }
        return EndSlice(progress);
    }

protected:
    // Called once for each RIN the walk finds. An override that accepts the person calls
    // PageEntryIfDue and then Add, in that order, because Add raises the count the page entry
    // depends on.
    virtual void Select(ICollectProgress* progress, int32_t rin) = 0;

private:
    int32_t m_current = 0, m_last = 0;
};

class UnlinkedWorker : public IndividualWalkWorker {
public:
    explicit UnlinkedWorker(CCollection& c) : IndividualWalkWorker(c, IDS_LSTC_UNLINKED, IDS_LSTC_UNLINKED_SORT) {}

private:
    void Select(ICollectProgress* progress, int32_t rin) override
    {
        // Any result other than 0 for one of the four relations rules the person out, a negative
        // one included. The relations are tested before the person is read, so linked people cost
        // no record read.
        for (Relation relation : {kRelFather, kRelMother, kRelSpouses, kRelChildren})
            if (K5_GetRelationCount(rin, relation, 1) != 0)
                return;
        CIndividual person;
        if (!LoadPerson(rin, person))
            return;
        PageEntryIfDue(progress);
        ListSortRecord record;
        BuildPersonSortKey(person, record, true);
        Add(progress, record);
    }
};

class OrdinancesWorker : public IndividualWalkWorker {
public:
    OrdinancesWorker(CCollection& c, const OrdinanceFilter& f, const wchar_t* from, const wchar_t* to)
        : IndividualWalkWorker(c, IDS_LSTC_ORDINANCES, IDS_LSTC_ORDINANCES), m_f(f), m_from(from ? from : L""), m_to(to ? to : L"")
    {
    }

private:
    void Select(ICollectProgress* progress, int32_t rin) override
    {
        CIndividual person;
        if (!LoadPerson(rin, person))
            return;
        if (m_f.startYear != 0 || m_f.endYear != 0) {
            int year = EventYear(person.GetBirth());
            // The christening stands in when the birth has no year. With neither, the year stays 0
            // and the person passes the filter.
            if (year == 0)
                year = EventYear(person.GetChristening());
            if (OutsideYears(year, m_f))
                return;
        }
        ListSortRecord record;
        BuildPersonSortKey(person, record);
        const std::wstring key = ListSortRecordKey(record.bytes);
        // An empty limit is skipped. Otherwise the limit's own length is compared, so an upper
        // limit of "Sm" keeps "Smith" and drops "Snow".
        if (!m_from.empty() && CompareTextPrefixNoCase(m_from.c_str(), key.c_str(), PrefixUnits(m_from.c_str())) > 0)
            return;
        if (!m_to.empty() && CompareTextPrefixNoCase(m_to.c_str(), key.c_str(), PrefixUnits(m_to.c_str())) < 0)
            return;
        if (m_f.deceased && !IsPresumedDeceased(person))
            return;
        if (!HasWantedOrdinance(person))
            return;
        // Without the eol option, people with no recorded parents are left out, even when an
        // ordinance is incomplete.
        if (!m_f.eol && HasNoParents(person))
            return;
        PageEntryIfDue(progress);
        Add(progress, record);
    }

    bool HasWantedOrdinance(const CIndividual& person) const
    {
        // The order matters: the index is passed on as the ordinance kind, where 2 is the sealing
        // to parents, the only one of the three that also needs the parents' marriage.
        const CKyvEvent* ordinances[3] = {&person.GetBaptism(), &person.GetEndowment(), &person.GetSealingToParents()};
        for (int kind = 0; kind < 3; ++kind) {
            if (!IsOrdinanceIncomplete(*ordinances[kind], m_f))
                continue;
            // With temple 2 an incomplete ordinance is enough and no status is looked up.
            // Otherwise the status must match: 0 for temple 0, and 2 for the remaining settings.
            // The first match settles the person.
            if (m_f.temple == 2)
                return true;
            int reason = 0;
            const int status = GetOrdinanceStatusByRin(person.GetRecordNumber(), kind == 2 ? person.m_nParentsMarriage : 0, kind, reason);
            if (status == (m_f.temple == 0 ? 0 : 2))
                return true;
        }
        return false;
    }

    const OrdinanceFilter m_f;
    const std::wstring m_from, m_to;
};

class SealingsWorker : public ListWorker {
public:
    // Starts one below the first number, as the walk asks for the next one. No sort is used, so
    // the marriages are written in ascending number order.
    SealingsWorker(CCollection& c, const OrdinanceFilter& f, int32_t first, int32_t last)
        : ListWorker(c, IDS_LSTC_SEALINGS, IDS_LSTC_SEALINGS), m_f(f), m_current(std::max(first, 1) - 1), m_last(last)
    {
    }
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kExaminedPerSlice); slice.More();) {
            m_current = K5_GetRIN(m_current, kRinMarriage, kNavNext);
            if (m_current <= 0 || m_current > m_last || failed)
                return true;
            Select(progress, m_current);
        }
        return EndSlice(progress);
    }

private:
    void Select(ICollectProgress* progress, int32_t mrin)
    {
        CMarriage marriage;
        if (K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) != 1)
            return;
        if (OutsideYears(EventYear(marriage.GetMarriageEvent()), m_f))
            return;
        if (!IsOrdinanceIncomplete(marriage.GetSealingToSpouse(), m_f))
            return;
        if (m_f.temple != 2) {
            // The status is looked up through the husband, or through the wife when no husband is
            // recorded. With neither there is no one to ask for, and the marriage is left out.
            const int32_t person = marriage.m_nHusband > 0 ? marriage.m_nHusband : marriage.m_nWife;
            if (person <= 0)
                return;
            int reason = 0;
            const int status = GetOrdinanceStatusByRin(person, mrin, 3, reason);
            // Temple 0 keeps only status 0; the other setting that gets here keeps 2 and above.
            if (m_f.temple == 0 ? status != 0 : status < 2)
                return;
        }
        if (m_f.deceased) {
            for (int32_t spouse : {marriage.m_nHusband, marriage.m_nWife}) {
                CIndividual p;
                // Each recorded spouse must be readable and presumed deceased, so one living
                // spouse drops the marriage. A spouse who is not recorded is passed over.
                if (spouse > 0 && (!LoadPerson(spouse, p) || !IsPresumedDeceased(p)))
                    return;
            }
        }
        // The page entry takes the count before this marriage, so counted is raised last. Add is
        // not needed, as there is no sort to feed.
        PageEntryIfDue(progress);
        Write(mrin);
        ++counted;
    }

    const OrdinanceFilter m_f;
    int32_t m_current;
    const int32_t m_last;
};

} // namespace

DuplicateMatchSettings DuplicateMatchSettingsFromOptions(const COptions& options)
{
    DuplicateMatchSettings s;
    s.matchType = options.m_nMatchType;
    s.criteria = CriteriaFromOptions(options);
    return s;
}

int CollectDuplicatesList(CCollection& c, const DuplicateMatchSettings& settings, int32_t linesPerPage,
                          ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 8, host);
    const int32_t highest = K5_GetMaxRIN(kKindIndividual);
    // A duplicate needs two people. The test also keeps the size below from being computed for a
    // highest number of 0.
    if (highest < 2 || Live(kKindIndividual) < 2) {
        FreeListCollection(c);
        return 0;
    }
    DuplicatesWorker worker(c, settings);
    // Room for one 8-byte record fewer than the highest RIN: 100 gives 792 bytes. The cast comes
    // first, so the product is formed in 64 bits.
    return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)highest * 8 - 8, true, host);
}

int CollectSortedRinList(CCollection& c, int32_t firstRin, int32_t lastRin, int32_t linesPerPage, ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    // The lower end is raised to 1 just as the worker does it, so the span matches the walk. The
    // subtraction is done in 64 bits so that extreme limits do not overflow.
    const int64_t span = (int64_t)lastRin - std::max(firstRin, 1) + 1;
    if (span <= 0 || Live(kKindIndividual) == 0) {
        FreeSortedListCollection(c);
        return 0;
    }
    NumberWalkWorker worker(c, IDS_LSTC_SORTED, kRinIndividual, firstRin, lastRin);
    // A range cannot hold more records than exist, so the smaller count is used. For 10 to 19
    // among 5000 people, 10 records of 4 bytes need 40 bytes.
    return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)std::min<int64_t>(Live(kKindIndividual), span) * 4, false, host);
}

int CollectAlphaList(CCollection& c, const wchar_t* fromName, const wchar_t* toName, int32_t linesPerPage,
                     ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    // Names are turned into alphabetical positions, the lower one moving forward and the upper one
    // back to an existing entry. A missing name stands for the first or last position.
    const int32_t first = fromName && *fromName ? K5_GetRIN(fromName, kRinByName, kNavThisOrNext)
                                                : K5_GetRIN(1, kRinAlphaPosition, kNavThisOrNext);
    const int32_t last = toName && *toName ? K5_GetRIN(toName, kRinByName, kNavThisOrPrevious)
                                           : K5_GetRIN(INT_MAX, kRinAlphaPosition, kNavThisOrPrevious);
    // Two limits with no name between them can cross, giving a last position before the first;
    // that is an empty list.
    if (first <= 0 || last < first) {
        FreeSortedListCollection(c);
        return 0;
    }
    AlphaWorker worker(c, first, last);
    const int64_t span = (int64_t)last - first + 1;
    return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)std::min<int64_t>(Live(kKindIndividual), span) * 4, false, host);
}

int CollectMarriageList(CCollection& c, int mode, int32_t firstMrin, int32_t lastMrin, const wchar_t* fromName, const wchar_t* toName,
                        int32_t linesPerPage, ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    ListCollection(c).mode = mode;
    const int32_t live = Live(kKindMarriage);
    // Modes 1 and 2 select by spouse name and ignore the number range. Any other mode walks the
    // number range and ignores the names.
    if (mode == 1 || mode == 2) {
        if (live == 0) {
            FreeSortedListCollection(c);
            return 0;
        }
        MarriageNameWorker worker(c, mode, fromName, toName);
        return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)live * 4, false, host);
    }
    const int64_t span = (int64_t)lastMrin - std::max(firstMrin, 1) + 1;
    if (span <= 0 || live == 0) {
        FreeSortedListCollection(c);
        return 0;
    }
    NumberWalkWorker worker(c, IDS_LSTC_MARRIAGES, kRinMarriage, firstMrin, lastMrin);
    return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)std::min<int64_t>(live, span) * 4, false, host);
}

int CollectEndOfLineList(CCollection& c, int type, int32_t startRin, int32_t linesPerPage, ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    ListCollection(c).mode = type;
    const int32_t live = Live(kKindIndividual);
    // Type 1 needs a start person who exists; the exact lookup must give back the same number.
    // Other types do not look at startRin.
    if (live == 0 || (type == 1 && (startRin <= 0 || K5_GetRIN(startRin, kRinIndividual, kNavExact) != startRin))) {
        FreeSortedListCollection(c);
        return 0;
    }
    EndOfLineWorker worker(c, type, startRin);
    return RunList(worker, L"~JXDUPLS.TMP", (uint64_t)live * 4, false, host);
}

int CollectUnlinkedList(CCollection& c, int32_t linesPerPage, ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    // Set after the collection is begun and before the walk, whose page checks use this counter.
    // With 50 lines it starts at 51.
    c.lineCounter = ListCollection(c).linesPerPage + 1;
    const int32_t highest = K5_GetMaxRIN(kKindIndividual);
    if (Live(kKindIndividual) == 0) {
        FreeListCollection(c);
        return 0;
    }
    UnlinkedWorker worker(c);
    // The highest RIN bounds the number of records the walk can add, so the size is enough even if
    // everyone is unlinked.
    return RunList(worker, L"~JXUNLNK.TMP", (uint64_t)highest * 4, true, host);
}

int CollectIncompleteOrdinancesList(CCollection& c, int32_t linesPerPage, const OrdinanceFilter& filter, const wchar_t* fromName,
                                    const wchar_t* toName, ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    // The filter is kept with the collection as well, while the worker selects by its own copy.
    ListCollection(c).filter = filter;
    const int32_t highest = K5_GetMaxRIN(kKindIndividual);
    if (Live(kKindIndividual) == 0) {
        FreeListCollection(c);
        return 0;
    }
    OrdinancesWorker worker(c, filter, fromName, toName);
    return RunList(worker, L"~JXUNLNK.TMP", (uint64_t)highest * 4, true, host);
}

int CollectIncompleteSealingsList(CCollection& c, int32_t linesPerPage, const OrdinanceFilter& filter, int32_t firstMrin, int32_t lastMrin,
                                  ICollectHost* host)
{
    BeginListCollection(c, linesPerPage, 4, host);
    ListCollection(c).filter = filter;
    const int32_t highest = K5_GetMaxRIN(kKindMarriage);
    // A last number of 0 or below means up to the highest marriage, and a larger one is cut back
    // to it: with 300 marriages as the highest, 500 becomes 300.
    const int32_t last = lastMrin <= 0 ? highest : std::min(lastMrin, highest);
    // Tested after the cut, so a first number beyond the highest marriage also gives an empty
    // list.
    if (Live(kKindMarriage) == 0 || last < std::max(firstMrin, 1)) {
        FreeListCollection(c);
        return 0;
    }
    SealingsWorker worker(c, filter, firstMrin, last);
    return RunList(worker, L"~JXUNLNK.TMP", (uint64_t)highest * 4, true, host);
}
