// collect/BookIndex.h
// The name index of the books: one 92-byte record per placement while
// collecting, sorted on first use and rewritten as 12-byte entries.
//
// Index file (the collection's indexFile), BookIndexRecord, appended in creation order:
//   offset  0, 68 bytes: name key, 34 UTF-16 units LE: surname (units
//            0-15), first given name (16-31), two units of the second
//            given name (32-33), upper case, runs of blanks made one blank,
//            padded with blanks
//   offset 68, 4 bytes BE: RIN
//   offset 72, 4 bytes BE: number (Ahnentafel or register number)
//   offset 76, 4 bytes BE: Ahnentafel: 1 for the first person, else 0;
//            register: the next register number when written
//   offset 80, 4 bytes LE: RIN
//   offset 84, 4 bytes LE: position inside the entry
//   offset 88, 4 bytes LE: index of the entry in AhnentafelBook().entries
// After the sort the file holds BookIndexEntry rows (bytes 80-91 of each
// record in sorted order) at n x 12.
// Invariants:
//  (1) the collection's lineCounter counts only records written whole; a failed
//      write is told once;
//  (2) the file is rewritten as 12-byte entries exactly once, sorted or
//      (when the sort cannot start or fails, told once) in the order
//      written; 92-byte records are never read as entries;
//  (3) the file's handle belongs to the collection: it is closed (and the
//      file deleted) with the collection.
// Calls: the collection protocol, the K5_ functions, the disk sort, the
// collation, the program's message box.
#ifndef KYV_COLLECT_BOOKINDEX_H
#define KYV_COLLECT_BOOKINDEX_H

#include "collect/CollectProtocol.h"

#include <cstdint>
#include <string>

const int kBookIndexRecordSize = 92;
const int kBookIndexKeyUnits = 34;

struct BookIndexEntry {
    int32_t rin = 0;
    int32_t position = 0;
    int32_t entryIndex = 0;
};

// The book state's indexWanted: true while the collection keeps a name
// index (its file is open).

// Creates the index file: 92 bytes per possible placement must be free.
// On failure the file error is told and the book is made without index.
void OpenBookIndex(CCollection& coll, const CollectStart& start, int32_t highestRin);
void CloseBookIndex(CCollection& coll);
// Appends one record and counts it; a person that does not exist or lies
// above the highest RIN is skipped.
void WriteBookIndexRecord(CCollection& coll, int32_t rin, int32_t position, int32_t entryIndex, uint32_t number,
                          uint32_t fifth);
// Entry n of the sorted index (sorting first when not sorted yet), or null
// when n is not below the record count. Points to the collection's copy,
// which the next call overwrites.
const BookIndexEntry* GetBookIndexEntry(CCollection& coll, int32_t n);
// Keys in the program's collation, then the big-endian RIN, number and flag.
int CompareBookIndexRecords(const void* a, const void* b);
// The 34-unit key of a name.
std::wstring MakeBookIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven);

#endif
