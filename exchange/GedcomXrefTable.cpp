// exchange/GedcomXrefTable.cpp
// The identifier table of an import (GedcomXrefTable.h).
#include "exchange/GedcomXrefTable.h"

#include <algorithm>
#include <cstring>

// Maps identifier texts to small sets of numbers through an open-addressing hash table. Hash feeds
// both halves of the scheme: its high bits choose the cell where Probe starts, its low 32 bits are
// kept in the cell to reject most strangers without touching their text. Find only reads; Get adds
// what is new and calls Grow beforehand, which Probe relies on for a free cell to stop at.
uint64_t CGedcomXrefTable::Hash(const wchar_t* key, size_t length)
{
    // FNV-1a over the 16-bit units, then mixed so the high bits (which pick
    // the cell) depend on every unit.
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < length; ++i) h = (h ^ (uint16_t)key[i]) * 0x100000001B3ull;
    h ^= h >> 32;
    return h * 0x9E3779B97F4A7C15ull;
}

size_t CGedcomXrefTable::Probe(const wchar_t* key, size_t length, uint64_t hash) const
{
    const size_t mask = m_cells.size() - 1;
    for (size_t i = (size_t)(hash >> m_shift);; i = (i + 1) & mask) {
        const Cell& c = m_cells[i];
        if (c.id == kFree) return i;   // ends every probe: keeps (2)
        if (c.hash != (uint32_t)hash) continue;
        const Id& id = m_ids[c.id];
        if (id.keyLength == length && std::memcmp(KeyOf(id), key, length * sizeof(wchar_t)) == 0)
            return i;
    }
}

const CGedcomXrefTable::Slots* CGedcomXrefTable::Find(const std::wstring& key) const
{
    if (m_cells.empty()) return nullptr;
    const Cell& c = m_cells[Probe(key.data(), key.size(), Hash(key.data(), key.size()))];
    return c.id == kFree ? nullptr : &m_ids[c.id].slots;
}

CGedcomXrefTable::Slots& CGedcomXrefTable::Get(const std::wstring& key, uint32_t* id)
{
    // This must precede Probe, which needs a non-empty table and whose cell would not survive
    // Grow. With 1024 cells, 512 identifiers fit and the next Get doubles the table.
    if ((m_ids.size() + 1) * 2 > m_cells.size()) Grow();
    const uint64_t hash = Hash(key.data(), key.size());
    Cell& c = m_cells[Probe(key.data(), key.size(), hash)];
    if (id) *id = c.id != kFree ? c.id : (uint32_t)m_ids.size();
    if (c.id != kFree) return m_ids[c.id].slots;
    c.hash = (uint32_t)hash;
    c.id = (uint32_t)m_ids.size();
    Id fresh;
    fresh.keyLength = (uint32_t)key.size();
    if (key.size() <= kInline) {
        std::copy(key.begin(), key.end(), fresh.chars);
    } else {
        fresh.keyAt = (uint32_t)m_keys.size();
        m_keys.insert(m_keys.end(), key.begin(), key.end());
    }
    m_ids.push_back(fresh);
    return m_ids.back().slots;
}

void CGedcomXrefTable::Grow()
{
    std::vector<Cell> old;
    old.swap(m_cells);
    const size_t size = old.empty() ? 1024 : old.size() * 2;
    m_cells.assign(size, Cell());
    m_shift = 64;
    // The shift leaves just enough high bits to number the cells: 1024 cells give 54, so the top
    // 10 bits are used.
    for (size_t s = size; s > 1; s >>= 1) --m_shift;
    const size_t mask = size - 1;
    for (const Cell& c : old) {
        if (c.id == kFree) continue;
        // The hash is made again for its high bits (the cell keeps the low).
        const Id& id = m_ids[c.id];
        const uint64_t hash = Hash(KeyOf(id), id.keyLength);
        size_t i = (size_t)(hash >> m_shift);
        while (m_cells[i].id != kFree) i = (i + 1) & mask;
        m_cells[i] = c;
    }
}
