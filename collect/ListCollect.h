// collect/ListCollect.h
// The list collections of the Lists tab share one module: the state of the
// list collection being made, its temp file of fixed-size records (read
// back by the renderers as record i at byte i x record size), the page
// entries of the lists that build a page index, the name sort key and its
// comparator, and the two record tests that the custom filter calls too.
//
// Temp-file records (little-endian), one list at a time:
//   list                                     size  fields
//   duplicates, possible problems              8   int32 RIN; int32 group flag / line count
//   sorted, alphabetical, end of line,
//   unlinked, incomplete ordinances            4   int32 RIN
//   marriage, incomplete sealings              4   int32 MRIN
// Sort record (ListSortRecord, 92 bytes, never written whole):
//   offset size meaning
//    0      4   record number (RIN, or MRIN for the marriage list), LE
//    4     20   unused (zero)
//   24     68   sort key, 34 UTF-16 units, LE
// Invariants:
//  (1) the file holds exactly `records` records of the collection's record
//      size once FlushListRecords has run (the readers run it first); the
//      readers refuse every index outside 0 .. records - 1;
//  (2) page entries are made before the record they name is written: the
//      first record always opens page 1;
//  (3) sort keys are ordered by the program's collation of the key text
//      (ties by code unit, then as added), never by raw bytes;
//  (4) a run's collection holds one list collection; every collector frees
//      what that collection held first, and a free function may run any
//      number of times.
// Calls: the collection protocol (temp files, page index), the K5_
// functions, the collation, the ordinance state of the record model.
#ifndef KYV_COLLECT_LISTCOLLECT_H
#define KYV_COLLECT_LISTCOLLECT_H

#include <cstdint>
#include <string>
#include <vector>

#include "collect/CollectProtocol.h"

class CIndividual;
class CKyvEvent;

// ---- Page entries -------------------------------------------------------------------
// One printed page of a list with a page index.
struct ListPageEntry : CollectPageEntry {
    ListPageEntry(int32_t pageNumber, int32_t firstRecord)
        : CollectPageEntry(kCollectorList), page(pageNumber), first(firstRecord)
    {
    }
    int32_t page;             // 1, 2, 3 ... in creation order
    int32_t first;            // index of the page's first record
};
// One printed page of the possible-problems list.
struct ProblemPageEntry : CollectPageEntry {
    ProblemPageEntry(int32_t recordIndex, int32_t firstLine)
        : CollectPageEntry(kCollectorList), record(recordIndex), line(firstLine)
    {
    }
    int32_t record;           // index of the record whose lines start the page
    int32_t line;             // line within that record's lines, from 1
};

// ---- Module state -----------------------------------------------------------------
struct OrdinanceFilter {
    int32_t startYear = 0, endYear = 0;   // 0 = open end
    int16_t deceased = 1, eol = 1, sub = 1, complete = 0, temple = 2;
};

// The lists' part of a collection.
struct ListCollectionState : CCollectorPart {
    static const int kSlot = kPartList;
    void Free() override;           // FreeListCollection
    int32_t linesPerPage = 1;       // L
    int32_t records = 0;            // records written, keeps (1)
    int32_t recordSize = 4;         // bytes of one record of the collection
    int32_t first = 0, last = 0;    // the range walked
    int32_t mode = 0;               // marriage list order; end-of-line type
    OrdinanceFilter filter;
    // Records appended but not written yet, keeps (1) through
    // FlushListRecords: one write per block instead of one per record.
    std::vector<uint8_t> pending;
    int64_t pendingAt = 0;          // file offset of the first pending byte
    uint8_t readBuffer[8] = {};     // the record ReadListRecord gave last
    int unreadEvents = 0;           // events the possible-problems checks passed over
};
// The lists' part of collection c.
ListCollectionState& ListCollection(CCollection& c);

// ---- Slices of a walk ------------------------------------------------------------------
// How much of its walk a collector does between two looks at its progress:
// at least `least` records, then more until 40 ms have passed, so
// Cancel is seen at once while the dialog's messages do not slow the walk.
class ListSlice {
public:
    explicit ListSlice(int least) : m_least(least), m_start(GetTickCount()) {}
    bool More() { return ++m_done <= m_least || GetTickCount() - m_start < 40; }

private:
    const int m_least;
    const DWORD m_start;
    int m_done = 0;
};

// ---- Free functions and readers ---------------------------------------------------
// Deletes the page entries of the lists and closes (deletes) the temp file.
void FreeListCollection(CCollection& c);
// Closes (deletes) the temp file only.
void FreeSortedListCollection(CCollection& c);
// Starts a collection's records: the previous collection freed, the state
// reset with L and the record size, the run's host kept for the messages.
// The temp file is opened by the caller.
void BeginListCollection(CCollection& c, int32_t linesPerPage, int32_t recordSize, ICollectHost* host);
// Record i (the collection's record size, at most 8 bytes) into the collection's
// buffer the next call overwrites; null outside (1) or without a file.
const uint8_t* ReadListRecord(CCollection& c, int32_t i);
// The 32-bit value of record i; 0 outside (1).
int32_t ReadListRinRecord(CCollection& c, int32_t i);
// The 32-bit values of every record from the first on, read a block at a
// time, up to the first that is 0 or cannot be read (as ReadListRinRecord
// walked from 0 would stop); empty without a file.
std::vector<int32_t> ReadListRinRecords(CCollection& c);
// The page entry at position i of the page index (0-based); null when i is
// outside the index or the entry is not a list's.
const CollectPageEntry* GetReportPageIndexEntry(const CCollection& c, int32_t i);
// The list page entry of page p (1-based), found by its page number; null
// when there is none.
const ListPageEntry* FindListPageEntry(const CCollection& c, int32_t page);

// ---- Writing records ----------------------------------------------------------------
// Makes a page entry when one is due, keeps (2): with the line counter at
// or past L it restarts at 0, the page counter grows and {page counter,
// records} is appended. True when an entry was made.
bool MakeListPageEntryIfDue(CCollection& c);
// The same for a list that counts its records before writing them (a
// sorted list): the entry names record firstRecord.
bool MakeListPageEntryIfDue(CCollection& c, int32_t firstRecord);
// Appends one record of the collection's record size after the last; the
// record count grows. Records are written in blocks: false (told once) when
// a block cannot be written.
bool AppendListRecord(CCollection& c, const void* record);
// Writes the records not written yet (the readers do so first); a
// collector calls it when its walk ends. False (told once) on failure.
bool FlushListRecords(CCollection& c);
// The same for a 4-byte record number.
bool AppendListNumber(CCollection& c, int32_t number);

// ---- Sort records ---------------------------------------------------------------------
const int kListSortRecordSize = 92;
const int kListSortKeyUnits = 34;
const int kListSortKeyOffset = 24;
struct ListSortRecord {
    uint8_t bytes[kListSortRecordSize];
};
int32_t ListSortRecordNumber(const void* record);
void SetListSortRecordNumber(ListSortRecord& record, int32_t number);
// The key's 34 units.
std::wstring ListSortRecordKey(const void* record);
void SetListSortRecordKey(ListSortRecord& record, const std::wstring& key);
// The comparator of the list sorts, keeps (3).
int CompareListSortKeys(const void* a, const void* b);
// The name sort key of an individual into the record (its number = RIN):
// surname, first given name, two units of the second, upper-cased, runs of
// blanks made one, padded with blanks. The unlinked variant puts U+0000 in
// unit 32 when there is no second given name.
void BuildPersonSortKey(const CIndividual& individual, ListSortRecord& record, bool unlinkedVariant = false);

// ---- Record tests -------------------------------------------------------------------
// 1 when the individual has no parents' marriage, or that marriage has
// neither husband nor wife; else 0.
int HasNoParents(const CIndividual& individual);
// 1 when the ordinance counts as incomplete under the filter's Sub and
// Complete switches (state 0 always; done only when completed and Complete
// is set; cleared or submitted when Sub is set; not needed never).
int IsOrdinanceIncomplete(const CKyvEvent& ordinance, const OrdinanceFilter& filter);

#endif
