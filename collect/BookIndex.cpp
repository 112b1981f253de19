// collect/BookIndex.cpp
// See BookIndex.h. Keeps its invariants (1)-(3).
#include "collect/BookIndex.h"

#include "afx/ByteOrder.h"
#include "collect/BookCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/Collate.h"

#include <algorithm>
#include <cstring>

// Collects the name index as fixed-size records in a temp file and sorts them when the first entry
// is asked for. Each record holds a name key, three tie-breaking numbers and the 12 bytes a reader
// needs. Writing must be over before GetBookIndexEntry is first called, because the sort leaves
// 12-byte rows where the longer records stood. The collection's lineCounter serves as both write
// position and row count.
std::wstring MakeBookIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven)
{
    return MakeNameIndexKey(surname, firstGiven, secondGiven, 16, 16);
}

void OpenBookIndex(CCollection& coll, const CollectStart& start, int32_t highestRin)
{
    BookCollection(coll).indexStart = start;
    BookCollection(coll).indexHighest = highestRin;
    BookCollection(coll).indexSorted = 0;
    // Space for one record per RIN from 0 up, reckoned in 64 bits so that a high RIN does not
    // overflow.
    const uint64_t need = ((uint64_t)std::max(highestRin, 0) + 1) * kBookIndexRecordSize;
    BookCollection(coll).indexWanted =
        OpenCollectTempFile(coll, coll.indexFile, start, L"~bkindex.tmp", need, highestRin, 0);
}

void CloseBookIndex(CCollection& coll)
{
    BookCollection(coll).indexWanted = false;
    coll.indexFile.Close();
}

void WriteBookIndexRecord(CCollection& coll, int32_t rin, int32_t position, int32_t entryIndex, uint32_t number,
                          uint32_t fifth)
{
    if (!BookCollection(coll).indexWanted || rin < 1 || rin > BookCollection(coll).indexHighest)
        return;
    CIndividual ind;
    // A person who cannot be loaded gets no row, and as the counter stays put, no gap is left.
    if (K5_LoadIndividual(rin, &ind, 3) != 1)   // the names, without the events
        return;
    const std::wstring key = MakeBookIndexKey(ind.GetSurname(), ind.GetFirstGivenName(), ind.GetSecondGivenName());
    uint8_t rec[kBookIndexRecordSize];
    PutIndexRowKey(rec, key, kBookIndexKeyUnits);
    // Big-endian, so that the byte comparison in CompareBookIndexRecords follows numeric order: 1
    // sorts before 256, which little-endian bytes would reverse.
    PutU32BE(rec + 68, (uint32_t)rin);
    PutU32BE(rec + 72, number);
    PutU32BE(rec + 76, fifth);
    // These 12 bytes, from the offset 80 named in the sort layout, are what GetBookIndexEntry
    // reads back.
    PutU32LE(rec + 80, (uint32_t)rin);
    PutU32LE(rec + 84, (uint32_t)position);
    PutU32LE(rec + 88, (uint32_t)entryIndex);
    // The counter moves on only after a good write, so a failed record's slot is used by the next
    // one.
    if (coll.indexFile.WriteAt((int64_t)coll.lineCounter * kBookIndexRecordSize, rec, kBookIndexRecordSize))
        ++coll.lineCounter;
    else
        ReportTempWriteError(coll, BookCollection(coll).indexStart, GetLastError());   // keeps (1)
}

int CompareBookIndexRecords(const void* a, const void* b)
{
    const IndexRowKeys<kBookIndexKeyUnits> keys(a, b);
    const int c = CompareCollatedN(keys.a, kBookIndexKeyUnits, keys.b, kBookIndexKeyUnits);
    if (c != 0)
        return c;
    // Equal names are ordered by RIN, then number, then the fifth value.
    return std::memcmp(static_cast<const uint8_t*>(a) + 68, static_cast<const uint8_t*>(b) + 68, 12);
}

const BookIndexEntry* GetBookIndexEntry(CCollection& coll, int32_t n)
{
    if (n < 0 || n >= coll.lineCounter || !coll.indexFile.IsOpen())
        return nullptr;
    if (!BookCollection(coll).indexSorted) {
        BookCollection(coll).indexSorted = 1;   // keeps (2): one rewrite, whatever happens
        static const IndexSortLayout layout{kBookIndexRecordSize, kBookIndexKeyUnits, 80, CompareBookIndexRecords,
                                        IDS_BOOKINDEX_SORT_START, IDS_BOOKINDEX_SORT_FAILED, IDS_BOOKINDEX_CAPTION};
        if (!SortIndexRows(coll.host, coll.indexFile, coll.lineCounter, layout)) {
            // With no rows left, later calls stop at the range test above.
            coll.lineCounter = 0;
            return nullptr;
        }
    }
    uint8_t rec[12];
    if (!coll.indexFile.ReadAt((int64_t)n * 12, rec, 12))
        return nullptr;
    BookIndexEntry& entry = BookCollection(coll).indexEntry;
    entry.rin = (int32_t)GetU32LE(rec);
    entry.position = (int32_t)GetU32LE(rec + 4);
    entry.entryIndex = (int32_t)GetU32LE(rec + 8);
    // The same entry is refilled on each call, so a caller must copy what it wants to keep.
    return &entry;
}
