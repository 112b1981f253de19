// base/DiskSort.h
// The disk sort: orders any number of fixed-size records with the caller's
// comparator. Records are gathered in a buffer of at most 63 KB; each full
// buffer is sorted into a run that stays in memory while the memory runs
// take at most 16 MB together and memory allows, and otherwise goes to the
// work file; then all runs are merged. The duplicate
// scan and the report collectors use it; DiskSortFile sorts a file of records
// in place. There is one sort at a time in the whole program: its state is
// global, every start clears the previous sort first, and the one caller
// starts, feeds, drains and cleans it up on its own thread.
//
// States and the one function that moves between them:
//   idle      -- DiskSortInit -->     gathering (work file open, buffers held)
//   gathering -- DiskSortAdd -->      gathering (a full buffer becomes a run)
//   gathering -- DiskSortFinish -->   delivering (DiskSortNext also does it)
//   delivering -- DiskSortNext -->    delivering (none once every run is used up)
//   any       -- DiskSortCleanup -->  idle (work file closed and deleted)
//
// Work file: "kyvwsort.tmp" in the folder ChooseTempFolder picks for 65,535
// free bytes, created new: when a file of that name exists already, a fresh
// temp-file name in the same folder is used instead, so no existing file is
// ever opened or overwritten. It is deleted when it is closed, also when the
// program ends half-way. It holds the file runs back to back, each a plain
// sequence of records, and nothing else.
//
// Invariants:
//  (1) every run is sorted by the comparator; runs are kept in the order
//      they were made;
//  (2) DiskSortNext delivers ascending records; of equal records the one of
//      the earliest run comes first;
//  (3) slot-hinted mode: a record goes to its hinted slot or the nearest free
//      one after it, else the nearest free one before it; a half of the
//      buffer is compacted and sorted whenever half the slots are taken.
//
// Calls: ChooseTempFolder, CFileHandle and ShowFileError (temp files), the
// program's Unicode upper-casing for slot estimates, Win32 file functions.
#ifndef KYV_BASE_DISKSORT_H
#define KYV_BASE_DISKSORT_H

#include <windows.h>
#include <cstdint>
#include <string>

#include "base/Progress.h"

// Below 0, 0 or above 0 as record a sorts before, with or after record b.
typedef int (*DiskSortCompare)(const void* a, const void* b);
// The same for a comparator that needs its caller's state: it is handed the
// context given to DiskSortInit with every pair.
typedef int (*DiskSortContextCompare)(const void* a, const void* b, void* context);

enum {
    kDiskSortPlain = 0,        // records are appended to the buffer
    kDiskSortSlotHinted = 1,   // records are placed near an estimated final slot
};

// Starts a sort (cleaning up any earlier one): creates the work file and the
// buffers. -1 on failure (a work file that cannot be created is reported
// once through ShowFileError), else 0 in plain mode and the capacity (the
// slot count for DiskSortEstimateSlot) in slot-hinted mode.
int DiskSortInit(int recordSize, int mode, DiskSortCompare compare);
int DiskSortInit(int recordSize, int mode, DiskSortContextCompare compare, void* context);
// Copies one record in (slotHint counts in slot-hinted mode only and is
// brought into 0 .. capacity - 1). 1 on success; 0 when no sort is running,
// after the input has ended, or when a run could not be stored.
int DiskSortAdd(const void* record, int slotHint);
// Ends the input; only the first call acts.
void DiskSortFinish();
// The next record in ascending order, in an internal one-record buffer valid
// until the next call; null when every record was delivered, when no sort
// runs, or when a file run cannot be read. Ends the input first if needed.
const void* DiskSortNext();
// Closes and deletes the work file and frees every buffer and run; harmless
// when no sort runs.
void DiskSortCleanup();
// The slot hint for a record whose key starts with the given text, for a
// buffer of the given capacity and one of the key alphabets 0, 1, 2, 4, 5
// (0 capitals, 1 digits and capitals, 2 digits, 4 letters of both cases,
// 5 digits and letters of both cases); 0 for another alphabet.
int DiskSortEstimateSlot(int capacity, int alphabet, const wchar_t* key);

// A file of records to sort in place with DiskSortFile.
struct DiskSortFileInfo {
    HANDLE hFile;              // open for reading and writing
    uint32_t recordCount;      // records from offset 0
    void* record;              // the caller's one-record buffer (not needed: the
                               // sort reads and writes through its own)
    int recordSize;            // bytes per record
    DiskSortCompare compare;
    IProgress* progress;       // told string 4526 (IDS_DISK_SORTING) as its status meanwhile; may be null
};

// Sorts the file's records in place: record j of the sorted sequence is
// written at j x record size. 1 on success; 0 when the sort cannot start
// (the file is then unchanged) or a read or write fails.
int DiskSortFile(const DiskSortFileInfo& info);

// ---- Pieces exposed for tests ---------------------------------------------
namespace disksort {

// At most n runs are kept in memory; later full buffers go to the work file
// as they would under memory pressure. -1 (the default) keeps runs in
// memory up to the byte bound.
void SetMemoryRunLimit(int n);
// Full path of the running sort's work file; empty when none is open.
std::wstring WorkFilePath();

} // namespace disksort

#endif
