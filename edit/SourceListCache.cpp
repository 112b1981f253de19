// edit/SourceListCache.cpp
// The source-list cache (SourceListCache.h).
#include "edit/SourceListCache.h"

#include "db/engine/K5.h"

namespace {

CSourceListCache* (*g_provider)() = nullptr;

} // namespace

bool CSourceListCache::Fill()
{
    Clear();
    std::vector<int32_t> numbers;
    if (K5_GetRecord(1, kKindAllSources, RecordRef(&numbers)) != 1) return false;
    m_entries.reserve(numbers.size());
    SourceRecord src;
    for (int32_t n : numbers) {
        // A number the list names but whose source cannot be read is left
        // out: every entry names a live source (1).
        if (K5_GetRecord(n, kKindSource, RecordRef(&src)) != 1) continue;
        Add(src);
    }
    m_bFilled = true;
    return true;
}

void CSourceListCache::Clear()
{
    m_entries.clear();
    m_bFilled = false;
}

const SourceCacheEntry* CSourceListCache::GetAt(int slot) const
{
    if (slot < 0 || slot >= GetSize() || m_entries[(size_t)slot].nRecord == 0) return nullptr;
    return &m_entries[(size_t)slot];
}

int CSourceListCache::Find(int32_t record) const
{
    if (record <= 0) return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].nRecord == record) return (int)i;
    return -1;
}

const SourceCacheEntry* CSourceListCache::Lookup(int32_t record) const { return GetAt(Find(record)); }

int CSourceListCache::Add(const SourceRecord& source)
{
    SourceCacheEntry e;
    e.nRecord = source.m_nRecord;
    e.bFlag = source.m_bFirstFlag;
    e.title = source.m_title;
    m_entries.push_back(e);
    return GetSize() - 1;
}

void CSourceListCache::Update(const SourceRecord& source)
{
    const int slot = Find(source.m_nRecord);
    if (slot < 0) {
        Add(source);
        m_entries.back().bFlag = 1;
        return;
    }
    SourceCacheEntry& e = m_entries[(size_t)slot];
    e.bFlag = 1;
    e.bState = e.bSpare = 0;
    e.title = source.m_title;
}

void CSourceListCache::Remove(int32_t record)
{
    const int slot = Find(record);
    if (slot < 0) return;
    m_entries[(size_t)slot] = SourceCacheEntry();
    m_entries[(size_t)slot].nRecord = 0;
    while (!m_entries.empty() && m_entries.back().nRecord == 0) m_entries.pop_back();
}

int CSourceListCache::CountLive() const
{
    int n = 0;
    for (const SourceCacheEntry& e : m_entries) n += e.nRecord != 0;
    return n;
}

CSourceListCache* GetDocumentSourceCache() { return g_provider ? g_provider() : nullptr; }

void SetSourceCacheProvider(CSourceListCache* (*provider)()) { g_provider = provider; }
