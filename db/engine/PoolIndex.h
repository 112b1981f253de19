// db/engine/PoolIndex.h
// The positions of pool strings by their exact text and part kind, as the
// string pools' tree walks found or added them, so that adding a text the
// pool holds already costs one hash lookup instead of a walk down the
// pool's tree (a walk of some twenty strings in a large file, each in a
// different page). An open-addressed table of hashes points into large
// chunks of UTF-16 copies of the texts.
// Invariants:
//  (1) an entry says only what a walk found for that exact text and kind;
//      the owner clears the index whenever a pool string may have changed
//      or vanished (close, rollback, a write into a pool block other than
//      the adding of a string or a new tree link);
//  (2) positions below 1 and texts longer than kMaxText are never held.
// Calls: nothing.
#ifndef KYV_DB_ENGINE_POOLINDEX_H
#define KYV_DB_ENGINE_POOLINDEX_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPoolIndex {
public:
    static constexpr int kMaxText = 256;  // units of the longest text held

    // Position of the text of that kind; 0 when none is held.
    int32_t Find(const wchar_t* text, int length, int kind) const;
    // Holds pos for the text of that kind (nothing for texts it cannot
    // hold; everything is dropped first when the index has grown past its
    // bounds).
    void Put(const wchar_t* text, int length, int kind, int32_t pos);
    void Clear();
    size_t Size() const { return m_used; }

private:
    struct Entry {
        uint64_t hash;  // 0: empty slot
        const wchar_t* text;
        int32_t pos;
        uint16_t length;
        uint8_t kind;
    };
    static uint64_t Hash(const wchar_t* text, int length, int kind);
    void Grow();

    std::vector<Entry> m_table;  // size a power of two, or empty
    size_t m_used = 0;
    std::vector<std::unique_ptr<wchar_t[]>> m_chunks;
    size_t m_chunkUsed = 0;  // units taken in the last chunk
};

#endif
