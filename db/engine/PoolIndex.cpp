// db/engine/PoolIndex.cpp
// The pool strings' positions by text (see PoolIndex.h).
#include "db/engine/PoolIndex.h"

#include <cstring>

namespace {
// A text is never split over two chunks, so a chunk must hold at least kMaxText units; what is
// left at its end stays unused when the next text does not fit.
constexpr size_t kChunkUnits = 1u << 17;  // 256 KB of UTF-16 a chunk
constexpr size_t kMaxEntries = 2u << 20;  // then everything is dropped ...
constexpr size_t kMaxChunks = 256;        // ... or at 64 MB of texts
} // namespace

// FNV-1a over the units and the kind; never 0 (0 marks an empty slot).
uint64_t CPoolIndex::Hash(const wchar_t* text, int length, int kind)
{
    uint64_t h = 0xcbf29ce484222325ull ^ (uint64_t)(uint8_t)kind;
    for (int i = 0; i < length; ++i) {
        h ^= (uint16_t)text[i];
        h *= 0x100000001b3ull;
    }
    return h ? h : 1;
}

int32_t CPoolIndex::Find(const wchar_t* text, int length, int kind) const
{
    if (m_table.empty() || length < 1 || length > kMaxText) return 0;
    const uint64_t h = Hash(text, length, kind);
    const size_t mask = m_table.size() - 1;
    // Linear probing ends because Put keeps at least half of the slots empty. The mask works as a
    // modulo only while the table size is a power of two.
    for (size_t i = (size_t)(h >> 20) & mask;; i = (i + 1) & mask) {
        const Entry& e = m_table[i];
        if (e.hash == 0) return 0;
        if (e.hash == h && e.kind == (uint8_t)kind && e.length == length &&
            !memcmp(e.text, text, sizeof(wchar_t) * (size_t)length))
            return e.pos;
    }
}

void CPoolIndex::Clear()
{
    m_table.clear();
    m_table.shrink_to_fit();
    m_used = 0;
    m_chunks.clear();
    m_chunkUsed = 0;
}

void CPoolIndex::Grow()
{
    std::vector<Entry> old;
    old.swap(m_table);
    m_table.assign(old.empty() ? 1024 : old.size() * 2, Entry{0, nullptr, 0, 0, 0});
    const size_t mask = m_table.size() - 1;
    for (const Entry& e : old) {
        if (e.hash == 0) continue;
        size_t i = (size_t)(e.hash >> 20) & mask;
        while (m_table[i].hash != 0) i = (i + 1) & mask;
        // The stored hash gives the new slot, so the texts are not read again. They stay in their
        // chunks and the copied pointers remain valid.
        m_table[i] = e;
    }
}

void CPoolIndex::Put(const wchar_t* text, int length, int kind, int32_t pos)
{
    if (pos < 1 || length < 1 || length > kMaxText || kind < 0 || kind > 255) return;  // keeps (2)
    if (Find(text, length, kind)) return;
    // This has to come before the growth test: Clear leaves no table at all, and Grow then starts
    // again with 1024 slots.
    if (m_used >= kMaxEntries || m_chunks.size() >= kMaxChunks) Clear();
    // With 1024 slots the 512th entry still fits (512 * 2 = 1024); the 513th doubles the table to
    // 2048 first.
    if ((m_used + 1) * 2 > m_table.size()) Grow();
    if (m_chunks.empty() || m_chunkUsed + (size_t)length > kChunkUnits) {
        m_chunks.emplace_back(new wchar_t[kChunkUnits]);
        m_chunkUsed = 0;
    }
    wchar_t* copy = m_chunks.back().get() + m_chunkUsed;
    memcpy(copy, text, sizeof(wchar_t) * (size_t)length);
    m_chunkUsed += (size_t)length;
    const uint64_t h = Hash(text, length, kind);
    const size_t mask = m_table.size() - 1;
    size_t i = (size_t)(h >> 20) & mask;
    while (m_table[i].hash != 0) i = (i + 1) & mask;
    m_table[i] = Entry{h, copy, pos, (uint16_t)length, (uint8_t)kind};
    ++m_used;
}
