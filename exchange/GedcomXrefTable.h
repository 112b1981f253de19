// exchange/GedcomXrefTable.h
// The identifiers an import has met ("I12", "F3", "S500", as written,
// compared exactly) and, for each, five numbers the importer keeps with
// it (its entry of each record kind). An import of 100,000 people asks it
// some 700,000 times, so it lies in three flat arrays: a table of small
// cells (open addressing, linear probing) naming the identifiers, the
// identifiers with their numbers in first-mention order, and their
// characters one after another, so a look-up touches a cell, its
// identifier and the characters it compares, and nothing is allocated per
// identifier.
// Invariants:
//  (1) a cell is free (id == kFree) or names one identifier m_ids[id], whose
//      characters are m_keys[keyAt, keyAt + keyLength); no two cells name
//      equal identifiers, every identifier is named by one cell;
//  (2) at most half the cells are taken, so every probe ends at a free
//      cell; the cell count is a power of two;
//  (3) an identifier's numbers start as zeros and stay where they are
//      until the next Get of an identifier not yet met (which may move
//      every identifier's numbers).
// Calls: nothing outside the standard library.
#ifndef KYV_EXCHANGE_GEDCOMXREFTABLE_H
#define KYV_EXCHANGE_GEDCOMXREFTABLE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGedcomXrefTable {
public:
    using Slots = std::array<int32_t, 5>;

    // The numbers of an identifier; null when it was never met.
    const Slots* Find(const std::wstring& key) const;
    // The numbers of an identifier, zeros at its first mention; valid
    // until the next Get of a new identifier, keeps (3).
    Slots& Get(const std::wstring& key);
    size_t Size() const { return m_ids.size(); }

private:
    static const uint32_t kFree = 0xFFFFFFFFu;
    struct Cell {
        uint32_t hash = 0;        // low bits of the identifier's hash
        uint32_t id = kFree;      // its place in m_ids; kFree: the cell is free
    };
    struct Id {
        uint32_t keyAt = 0;       // first character in m_keys
        uint32_t keyLength = 0;   // characters
        Slots slots = {};
    };
    static uint64_t Hash(const wchar_t* key, size_t length);
    // The cell of an identifier, or the free cell where it would go.
    size_t Probe(const wchar_t* key, size_t length, uint64_t hash) const;
    void Grow();

    std::vector<Cell> m_cells;
    std::vector<Id> m_ids;
    std::vector<wchar_t> m_keys;
    int m_shift = 64;   // 64 - log2 of the cell count
};

#endif
