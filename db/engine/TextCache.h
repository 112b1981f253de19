// db/engine/TextCache.h
// Decoded texts of the family file by file position (the sort names of name
// records, the texts of pool strings), so that the walks down the sorted
// trees decode and allocate each text once. An open-addressed table of
// positions points into large chunks of UTF-16, so a lookup touches two
// places of memory and a text never moves while the cache holds it. Each
// text may carry its primary collation key (TextKeys.h), stored right after
// it, so that most comparisons of a walk are one memcmp.
// Invariants:
//  (1) a text returned stays valid until the next Clear (Put may clear the
//      cache when it has grown past its bounds: hold no text across a Put);
//  (2) positions below 1 are never held.
// Calls: nothing.
#ifndef KYV_DB_ENGINE_TEXTCACHE_H
#define KYV_DB_ENGINE_TEXTCACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTextCache {
public:
    // A text held (zero-terminated, length units long); text null: none.
    // keyLength -1: no primary key kept (the text is compared in full).
    struct Text {
        const wchar_t* text = nullptr;
        int length = 0;
        const uint8_t* key = nullptr;
        int keyLength = -1;
    };

    // The text held for pos; text null when there is none.
    Text Find(int32_t pos) const;
    // Holds a text and its primary key (keyLength -1: none) for pos,
    // replacing one held; what is now held.
    Text Put(int32_t pos, const wchar_t* text, int length, const uint8_t* key = nullptr, int keyLength = -1);
    void Forget(int32_t pos);
    void Clear();
    size_t Size() const { return m_live; }

private:
    // 16 bytes, four to a cache line: at a million texts the table is far
    // larger than the processor's caches, and a lookup's cost is the lines
    // it touches. The text is named by its chunk and its place there.
    struct Entry {
        int32_t pos;  // 0 empty, -1 forgotten
        int32_t length;
        int32_t keyLength;  // -1: none; the key bytes follow the text's zero
        uint32_t at;        // chunk << kChunkBits | unit in the chunk
    };
    static_assert(sizeof(Entry) == 16, "four table entries to a cache line");
    static constexpr int kChunkBits = 18;  // a chunk's units (512 KB of UTF-16)
    size_t Slot(int32_t pos) const;
    void Grow();
    uint32_t Store(const wchar_t* text, int length, const uint8_t* key, int keyLength);
    Text TextOf(const Entry& e) const;

    std::vector<Entry> m_table;  // size a power of two, or empty
    size_t m_used = 0;           // entries not empty (forgotten ones too)
    size_t m_live = 0;
    std::vector<std::unique_ptr<wchar_t[]>> m_chunks;
    size_t m_chunkUsed = 0;      // units taken in the last chunk
};

#endif
