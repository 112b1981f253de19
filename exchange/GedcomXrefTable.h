// exchange/GedcomXrefTable.h
// The identifiers an import has met ("I12", "F3", "S500", as written,
// compared exactly) and, for each, five numbers the importer keeps with
// it (its entry of each record kind). An import of 100,000 people asks it
// some 700,000 times, so it lies in three flat arrays: a table of small
// cells (open addressing, linear probing) naming the identifiers, the
// identifiers with their numbers in first-mention order and the
// characters of a short identifier in place, and the characters of the
// longer ones one after another, so a look-up of a usual identifier
// touches a cell and its identifier, and nothing is allocated per
// identifier.
// Invariants:
//  (1) a cell is free (id == kFree) or names one identifier m_ids[id], whose
//      characters are its own chars when keyLength <= kInline, else
//      m_keys[keyAt, keyAt + keyLength); no two cells name equal
//      identifiers, every identifier is named by one cell;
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
    // until the next Get of a new identifier, keeps (3). id, when given,
    // gets the identifier's place (for Key).
    Slots& Get(const std::wstring& key, uint32_t* id = nullptr);
    // The text of the identifier at place id (from Get).
    std::wstring Key(uint32_t id) const { return std::wstring(KeyOf(m_ids[id]), m_ids[id].keyLength); }
    size_t Size() const { return m_ids.size(); }

private:
    static const uint32_t kFree = 0xFFFFFFFFu;
    struct Cell {
        uint32_t hash = 0;        // low bits of the identifier's hash
        uint32_t id = kFree;      // its place in m_ids; kFree: the cell is free
    };
    // Characters of an identifier kept in its own place (the usual "I123456").
    static const uint32_t kInline = 8;
    struct Id {
        Slots slots = {};
        uint32_t keyLength = 0;   // characters
        union {
            wchar_t chars[kInline];   // keyLength <= kInline: the characters
            uint32_t keyAt;           // else: the first character in m_keys
        };
        Id() : chars() {}
    };
    const wchar_t* KeyOf(const Id& id) const
    {
        return id.keyLength <= kInline ? id.chars : m_keys.data() + id.keyAt;
    }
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
