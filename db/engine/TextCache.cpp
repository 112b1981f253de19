// db/engine/TextCache.cpp
// The decoded-text cache of the block store (see TextCache.h).
#include "db/engine/TextCache.h"

#include <cstring>

namespace {
constexpr size_t kMaxEntries = 4u << 20;     // then everything is dropped ...
constexpr size_t kMaxChunks = 256;           // ... or at 128 MB of texts
} // namespace

// The top bits of a 64-bit product: file positions are multiples of small
// powers of two, whose low bits would crowd a few slots.
size_t CTextCache::Slot(int32_t pos) const
{
    const int bits = __builtin_ctzll((unsigned long long)m_table.size());
    return (size_t)(((uint64_t)(uint32_t)pos * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

CTextCache::Text CTextCache::Find(int32_t pos) const
{
    Text out;
    if (pos < 1 || m_table.empty()) return out;  // keeps (2)
    const size_t mask = m_table.size() - 1;
    for (size_t i = Slot(pos);; i = (i + 1) & mask) {
        const Entry& e = m_table[i];
        if (e.pos == pos) return TextOf(e);
        if (e.pos == 0) return out;
    }
}

CTextCache::Text CTextCache::TextOf(const Entry& e) const
{
    Text out;
    out.text = m_chunks[e.at >> kChunkBits].get() + (e.at & ((1u << kChunkBits) - 1));
    out.length = e.length;
    out.keyLength = e.keyLength;
    if (e.keyLength >= 0) out.key = (const uint8_t*)(out.text + e.length + 1);
    return out;
}

void CTextCache::Forget(int32_t pos)
{
    if (pos < 1 || m_table.empty()) return;
    const size_t mask = m_table.size() - 1;
    for (size_t i = Slot(pos);; i = (i + 1) & mask) {
        Entry& e = m_table[i];
        if (e.pos == pos) {
            e.pos = -1;
            --m_live;
            return;
        }
        if (e.pos == 0) return;
    }
}

void CTextCache::Clear()
{
    m_table.clear();
    m_table.shrink_to_fit();
    m_used = m_live = 0;
    m_chunks.clear();
    m_chunkUsed = 0;
}

void CTextCache::Grow()
{
    std::vector<Entry> old;
    old.swap(m_table);
    // Twice the live entries' room; forgotten entries are left behind.
    size_t size = 1024;
    while (size < (m_live + 1) * 4) size *= 2;
    m_table.assign(size, Entry{0, 0, -1, 0});
    m_used = m_live;
    const size_t mask = size - 1;
    for (const Entry& e : old) {
        if (e.pos < 1) continue;
        size_t i = Slot(e.pos);
        while (m_table[i].pos != 0) i = (i + 1) & mask;
        m_table[i] = e;
    }
}

// A text longer than a chunk gets a chunk of its own, at unit 0.
uint32_t CTextCache::Store(const wchar_t* text, int length, const uint8_t* key, int keyLength)
{
    constexpr size_t kChunkUnits = (size_t)1 << kChunkBits;
    const size_t keyUnits = keyLength > 0 ? ((size_t)keyLength + 1) / 2 : 0;
    const size_t need = (size_t)length + 1 + keyUnits;
    if (m_chunks.empty() || m_chunkUsed + need > kChunkUnits) {
        m_chunks.emplace_back(new wchar_t[need > kChunkUnits ? need : kChunkUnits]);
        m_chunkUsed = 0;
    }
    wchar_t* at = m_chunks.back().get() + m_chunkUsed;
    memcpy(at, text, sizeof(wchar_t) * (size_t)length);
    at[length] = 0;
    if (keyLength > 0) memcpy(at + length + 1, key, (size_t)keyLength);
    const uint32_t where = (uint32_t)(m_chunks.size() - 1) << kChunkBits | (uint32_t)m_chunkUsed;
    m_chunkUsed += need;
    return where;
}

CTextCache::Text CTextCache::Put(int32_t pos, const wchar_t* text, int length, const uint8_t* key,
                                 int keyLength)
{
    Text out;
    if (pos < 1 || length < 0) return out;  // keeps (2)
    if (!key) keyLength = -1;
    if (m_live >= kMaxEntries || m_chunks.size() >= kMaxChunks) Clear();  // keeps (1) for callers
    Forget(pos);
    if ((m_used + 1) * 2 > m_table.size()) Grow();
    const Entry e{pos, length, keyLength < 0 ? -1 : keyLength, Store(text, length, key, keyLength)};
    const size_t mask = m_table.size() - 1;
    size_t i = Slot(pos);
    while (m_table[i].pos > 0) i = (i + 1) & mask;
    if (m_table[i].pos == 0) ++m_used;
    m_table[i] = e;
    ++m_live;
    return TextOf(e);
}
