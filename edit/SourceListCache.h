// edit/SourceListCache.h
// The source-list cache: the family file's source numbers with their titles,
// kept by the current document so that the source list opens quickly a
// second time. The source list builds it on first use and keeps it current
// as sources are added, copied, edited and deleted; the document clears it
// after imports and the merge of duplicate sources clears it.
// Invariants:
//  (1) an entry names a live source, and the entries are in the family
//      file's title order (the order its list of sources is read in): an
//      added or renamed source is put at its place, so a list built from the
//      cache needs no sorting;
//  (2) callers name entries by record number, never by position, so adding
//      or removing an entry cannot make one entry stand for another;
//  (3) filled means the list was read from the family file once; an empty
//      cache that is filled stays filled (a file without sources).
// Calls: K5_GetRecord (kinds 137 the list of sources, 130 a source), the
// family file's title collation.
#ifndef KYV_EDIT_SOURCELISTCACHE_H
#define KYV_EDIT_SOURCELISTCACHE_H

#include "afx/afx.h"
#include "db/model/SourceRecords.h"

#include <cstdint>
#include <vector>

// One cached source.
struct SourceCacheEntry {
    int32_t nRecord = 0;   // source record number
    uint8_t bFlag = 1;     // the source's flag byte
    uint8_t bState = 0;    // its state byte
    uint8_t bSpare = 0;    // its spare byte
    CString title;         // the title as last read or stored
};

class CSourceListCache : public CObject {
public:
    bool IsFilled() const { return m_bFilled; }
    // Reads the list of all sources in the family file's title order and
    // each source's title; false (the cache left empty and not filled) when
    // the list cannot be read.
    bool Fill();
    // Fills the cache unless it is filled already; false when reading failed.
    bool EnsureFilled() { return m_bFilled || Fill(); }
    // Empties the cache; the next use reads the family file again.
    void Clear();

    // Entries, in title order (1).
    int GetSize() const { return (int)m_entries.size(); }
    // The entry at a position; null out of range.
    const SourceCacheEntry* GetAt(int position) const;
    // The position of a source, -1 when it is not cached.
    int Find(int32_t record) const;
    // The cached entry of a source, null when it is not cached.
    const SourceCacheEntry* Lookup(int32_t record) const;
    // Adds a source (its number, flag byte and title) at its place in the
    // title order (1); returns its position.
    int Add(const SourceRecord& source);
    // A stored source: its entry gets flag 1, state and spare 0 and the
    // source's title, moving to the title's place; a source not yet cached
    // is added.
    void Update(const SourceRecord& source);
    // Removes a source's entry.
    void Remove(int32_t record);

private:
    // Inserts an entry at its title's place.
    int Insert(SourceCacheEntry entry);

    std::vector<SourceCacheEntry> m_entries;
    bool m_bFilled = false;
};

// The cache of the current document, or null when there is none (callers
// then work on a cache of their own that lives as long as they do). Bound
// at link time: each program that links this layer defines it once (the
// program in app/main/AppBindings.cpp: the active family document's).
CSourceListCache* GetDocumentSourceCache();

#endif
