// collect/ListCollect.cpp
// See ListCollect.h. Keeps its invariants (1)-(4).
#include "collect/ListCollect.h"

#include "afx/ByteOrder.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/KyvEvent.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/Collate.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Keeps a list collection's fixed-size records in a temp file and builds the page entries and sort
// keys that go with them. BeginListCollection resets the state, the caller opens the file, and
// each record is appended after the check for a due page entry. Appended records wait in pending
// until a block is full or a reader or the collector flushes them. The sort records are separate:
// they carry a number and a name key for CompareListSortKeys and are not part of the temp file's
// layout.
ListCollectionState& ListCollection(CCollection& c)
{
    return c.Part<ListCollectionState>();
}

void ListCollectionState::Free()
{
    FreeListCollection(Owner());
}

namespace {

const CollectStart kListWriteStart{IDS_COLLECT_NO_ROOM, IDS_COLLECT_TEMP_FILE, IDS_COLLECT_TEMP_FILE};

// Serves as the write threshold and as the read block: 65536 bytes are 16384 records of 4 bytes or
// 8192 of 8.
const size_t kPendingBytes = 65536;

} // namespace

void FreeListCollection(CCollection& c)
{
    ClearPageEntries(c, kCollectorList);
    FreeSortedListCollection(c);
}

void FreeSortedListCollection(CCollection& c)
{
    ListCollectionState& list = ListCollection(c);
    // Records still pending are discarded, not written, so a later flush cannot put them into the
    // next collection's file. With records at 0 the readers refuse every index.
    list.pending.clear();
    c.tempFile.Close();
    list.records = 0;
}

void BeginListCollection(CCollection& c, int32_t linesPerPage, int32_t recordSize, ICollectHost* host)
{
    c.Begin(host);   // keeps (4)
    ListCollectionState& list = ListCollection(c);
    list = ListCollectionState();
    list.linesPerPage = std::max(linesPerPage, 1);
    // The lower bound leaves room for the 32-bit number each record starts with; the upper one is
    // the size of readBuffer and of the record AppendListNumber builds.
    list.recordSize = std::min(std::max(recordSize, 4), 8);
    // Starts the counter full, so the first MakeListPageEntryIfDue opens page 1 at once.
    c.lineCounter = list.linesPerPage;
    c.pageCounter = 0;
}

const uint8_t* ReadListRecord(CCollection& c, int32_t i)
{
    ListCollectionState& list = ListCollection(c);
    const int32_t size = list.recordSize;
    // The count includes pending records, so the flush has to come before the read; the index and
    // file tests run first and spare it for a refused call.
    if (i < 0 || i >= list.records || !c.tempFile.IsOpen() || !FlushListRecords(c))   // keeps (1)
        return nullptr;
    uint8_t* buffer = list.readBuffer;
    std::memset(buffer, 0, sizeof list.readBuffer);
    if (!c.tempFile.ReadAt((int64_t)i * size, buffer, (DWORD)size))
        return nullptr;
    return buffer;
}

int32_t ReadListRinRecord(CCollection& c, int32_t i)
{
    const uint8_t* r = ReadListRecord(c, i);
    // A failed read and a stored 0 look the same to the caller.
    return r ? (int32_t)GetU32LE(r) : 0;
}

std::vector<int32_t> ReadListRinRecords(CCollection& c)
{
    std::vector<int32_t> numbers;
    ListCollectionState& list = ListCollection(c);
    const int32_t size = list.recordSize;
    if (list.records <= 0 || !c.tempFile.IsOpen() || !FlushListRecords(c))   // keeps (1)
        return numbers;
    numbers.reserve((size_t)list.records);
    const int32_t perBlock = (int32_t)(kPendingBytes / (size_t)size);
    std::vector<uint8_t> block((size_t)perBlock * (size_t)size);
    // 20000 records of 4 bytes are read as one block of 16384 and one of 3616.
    for (int32_t first = 0; first < list.records; first += perBlock) {
        const int32_t count = std::min(perBlock, list.records - first);
        if (!c.tempFile.ReadAt((int64_t)first * size, block.data(), (DWORD)(count * size))) {
            // A block that cannot be read whole gives what one record at a
            // time gives.
            for (int32_t i = first, number; i < list.records && (number = ReadListRinRecord(c, i)) > 0; ++i)
                numbers.push_back(number);
            return numbers;
        }
        for (int32_t i = 0; i < count; ++i) {
            const int32_t number = (int32_t)GetU32LE(block.data() + (size_t)i * (size_t)size);
            // Zero or a negative number ends the list; the records behind it are not returned.
            if (number <= 0)
                return numbers;
            numbers.push_back(number);
        }
    }
    return numbers;
}

const CollectPageEntry* GetReportPageIndexEntry(const CCollection& c, int32_t i)
{
    if (i < 0 || (size_t)i >= c.pageIndex.size())
        return nullptr;
    const CollectPageEntry* e = c.pageIndex[(size_t)i].get();
    return e && e->collector == kCollectorList ? e : nullptr;
}

const ListPageEntry* FindListPageEntry(const CCollection& c, int32_t page)
{
    for (const auto& e : c.pageIndex)
        if (const auto* entry = dynamic_cast<const ListPageEntry*>(e.get()))
            if (entry->page == page)
                return entry;
    return nullptr;
}

bool MakeListPageEntryIfDue(CCollection& c)
{
    // The count includes pending records, so it is the index the next appended record will get.
    return MakeListPageEntryIfDue(c, ListCollection(c).records);
}

bool MakeListPageEntryIfDue(CCollection& c, int32_t firstRecord)
{
    if (c.lineCounter < ListCollection(c).linesPerPage)
        return false;
    // Lines past the limit are not carried over: with 50 lines a page, a counter of 53 also
    // restarts at 0.
    c.lineCounter = 0;
    ++c.pageCounter;
    c.pageIndex.push_back(std::make_unique<ListPageEntry>(c.pageCounter, firstRecord));
    return true;
}

bool AppendListRecord(CCollection& c, const void* record)
{
    ListCollectionState& list = ListCollection(c);
    const int32_t size = list.recordSize;
    if (!c.tempFile.IsOpen())
        return false;
    // The offset is fixed when a block begins, before the count grows: after 16384 written records
    // of 4 bytes the next block goes to 65536.
    if (list.pending.empty())
        list.pendingAt = (int64_t)list.records * size;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    list.pending.insert(list.pending.end(), bytes, bytes + size);
    ++list.records;
    // True may only mean that the record was buffered; a write failure shows when the block fills
    // or at the final flush.
    return list.pending.size() < kPendingBytes || FlushListRecords(c);
}

bool FlushListRecords(CCollection& c)
{
    ListCollectionState& list = ListCollection(c);
    if (list.pending.empty())
        return true;
    const bool written = c.tempFile.WriteAt(list.pendingAt, list.pending.data(), (DWORD)list.pending.size());
    // Cleared after a failure too, so the same block is not tried and reported again.
    list.pending.clear();
    if (!written)
        ReportTempWriteError(c, kListWriteStart, GetLastError());
    return written;
}

bool AppendListNumber(CCollection& c, int32_t number)
{
    // Eight zeroed bytes cover the largest record size; in a collection of 8-byte records the
    // second half is written as 0.
    uint8_t rec[8] = {};
    PutU32LE(rec, (uint32_t)number);
    return AppendListRecord(c, rec);
}

// ---- Sort records -----------------------------------------------------------------------

int32_t ListSortRecordNumber(const void* record)
{
    return (int32_t)GetU32LE(static_cast<const uint8_t*>(record));
}

void SetListSortRecordNumber(ListSortRecord& record, int32_t number)
{
    PutU32LE(record.bytes, (uint32_t)number);
}

std::wstring ListSortRecordKey(const void* record)
{
    // The key fills the record to its end: 24 + 34 x 2 = 92 bytes.
    const uint8_t* p = static_cast<const uint8_t*>(record) + kListSortKeyOffset;
    std::wstring key((size_t)kListSortKeyUnits, L' ');
    for (int i = 0; i < kListSortKeyUnits; ++i)
        key[(size_t)i] = (wchar_t)GetU16LE(p + 2 * i);
    return key;
}

void SetListSortRecordKey(ListSortRecord& record, const std::wstring& key)
{
    uint8_t* p = record.bytes + kListSortKeyOffset;
    // A shorter key is padded with blanks and a longer one is cut at 34 units, so each stored key
    // has the same length.
    for (int i = 0; i < kListSortKeyUnits; ++i)
        PutU16LE(p + 2 * i, (uint16_t)((size_t)i < key.size() ? key[(size_t)i] : L' '));
}

namespace {

// The key of a sort record into a buffer of kListSortKeyUnits units and a
// terminating zero: a sort compares each record many times, so the keys
// are read onto the stack rather than into strings.
void ReadSortKey(const void* record, wchar_t (&key)[kListSortKeyUnits + 1])
{
    const uint8_t* p = static_cast<const uint8_t*>(record) + kListSortKeyOffset;
    for (int i = 0; i < kListSortKeyUnits; ++i)
        key[i] = (wchar_t)GetU16LE(p + 2 * i);
    key[kListSortKeyUnits] = 0;
}

} // namespace

int CompareListSortKeys(const void* a, const void* b)
{
    wchar_t ka[kListSortKeyUnits + 1], kb[kListSortKeyUnits + 1];
    ReadSortKey(a, ka);
    ReadSortKey(b, kb);
    // keeps (3): the collation first; keys it cannot tell apart by code unit.
    if (const int c = CompareCollatedN(ka, kListSortKeyUnits, kb, kListSortKeyUnits, 0))
        return c;
    // Only keys equal in all 34 units reach the 0 below.
    for (int i = 0; i < kListSortKeyUnits; ++i)
        if (ka[i] != kb[i])
            return ka[i] < kb[i] ? -1 : 1;
    return 0;
}

void BuildPersonSortKey(const CIndividual& individual, ListSortRecord& record, bool unlinkedVariant)
{
    std::memset(record.bytes, 0, sizeof record.bytes);
    SetListSortRecordNumber(record, individual.GetRecordNumber());
    CString surname, first, second;
    individual.GetSortNameParts(surname, first, second);
    // Upper-cased whole first, so a sharp s becomes two letters.
    UniCStringUpper(surname);
    UniCStringUpper(first);
    UniCStringUpper(second);
    // The two widths of 16 take 32 of the 34 units and leave 2 for the second given name.
    SetListSortRecordKey(record, MakeNameIndexKey(surname, first, second, 16, 16, unlinkedVariant));
}

// ---- Record tests ---------------------------------------------------------------------

int HasNoParents(const CIndividual& individual)
{
    if (individual.m_nParentsMarriage == 0)
        return 1;
    CMarriage parents;
    // A marriage that cannot be read counts as no parents.
    if (!K5_GetRecord(individual.m_nParentsMarriage, kKindMarriage, &parents, 0, kNavExact))
        return 1;
    // One known parent is enough for 0.
    return parents.m_nHusband == 0 && parents.m_nWife == 0 ? 1 : 0;
}

int IsOrdinanceIncomplete(const CKyvEvent& ordinance, const OrdinanceFilter& filter)
{
    // With the default filter (sub 1, complete 0) states 0 and 3 count as incomplete and state 2
    // does not, whatever its status. States not listed do not count under any filter.
    switch (ordinance.GetOrdinanceState()) {
    case 0: return 1;
    case 2: return ordinance.IsCompletedStatus() && filter.complete ? 1 : 0;
    case 3: return filter.sub ? 1 : 0;
    default: return 0;
    }
}
