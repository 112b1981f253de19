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
    struct Entry {
        int32_t pos;  // 0 empty, -1 forgotten
        int32_t length;
        int32_t keyLength;  // -1: none; the key bytes follow the text's zero
        const wchar_t* text;
    };
    size_t Slot(int32_t pos) const;
    void Grow();
    const wchar_t* Store(const wchar_t* text, int length, const uint8_t* key, int keyLength);
    static Text TextOf(const Entry& e);

    std::vector<Entry> m_table;  // size a power of two, or empty
    size_t m_used = 0;           // entries not empty (forgotten ones too)
    size_t m_live = 0;
    std::vector<std::unique_ptr<wchar_t[]>> m_chunks;
    size_t m_chunkUsed = 0;      // units taken in the last chunk
};

#endif
