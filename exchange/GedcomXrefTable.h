// exchange/GedcomXrefTable.h
// The identifiers an import has met ("I12", "F3", "S500", as written,
// compared exactly) and, for each, five numbers the importer keeps with
// it (its entry of each record kind). An import of 100,000 people asks it
// some 700,000 times, so it lies in two flat arrays: a table of cells
// (open addressing, linear probing) and the identifiers' characters one
// after another, so a look-up touches a cell and the characters it
// compares, and nothing is allocated per identifier.
// Invariants:
//  (1) a cell is free (keyAt == kFree) or holds one identifier, whose
//      characters are m_keys[keyAt, keyAt + keyLength); no two cells hold
//      equal identifiers;
//  (2) at most half the cells are taken, so every probe ends at a free
//      cell; the cell count is a power of two;
//  (3) an identifier's numbers start as zeros and stay where they are
//      until the next Get of an identifier not yet met (which may move
//      every cell).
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
    size_t Size() const { return m_count; }

private:
    static const uint32_t kFree = 0xFFFFFFFFu;
    struct Cell {
        uint32_t hash = 0;        // low bits of the identifier's hash
        uint32_t keyAt = kFree;   // first character in m_keys; kFree: the cell is free
        uint32_t keyLength = 0;   // characters
        Slots slots = {};
    };
    static uint64_t Hash(const wchar_t* key, size_t length);
    // The cell of an identifier, or the free cell where it would go.
    size_t Probe(const wchar_t* key, size_t length, uint64_t hash) const;
    void Grow();

    std::vector<Cell> m_cells;
    std::vector<wchar_t> m_keys;
    size_t m_count = 0;
    int m_shift = 64;   // 64 - log2 of the cell count
};

#endif
