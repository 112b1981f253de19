// edit/SourceListCache.cpp
// The source-list cache (SourceListCache.h).
#include "edit/SourceListCache.h"

#include "db/engine/K5.h"
#include "db/engine/TextKeys.h"

#include <algorithm>


bool CSourceListCache::Fill()
{
    Clear();
    std::vector<int32_t> numbers;
    if (K5_GetRecord(1, kKindAllSources, RecordRef(&numbers)) != 1) return false;
    m_entries.reserve(numbers.size());
    SourceRecord src;
    for (int32_t n : numbers) {
        // A number the list names but whose source cannot be read is left
        // out: every entry names a live source (1). The list comes in title
        // order, so each entry goes to the end.
        if (K5_GetRecord(n, kKindSource, RecordRef(&src)) != 1) continue;
        SourceCacheEntry e;
        e.nRecord = n;
        e.bFlag = src.m_bFirstFlag;
        e.title = src.m_title;
        m_entries.push_back(e);
    }
    m_bFilled = true;
    return true;
}

void CSourceListCache::Clear()
{
    m_entries.clear();
    m_bFilled = false;
}

const SourceCacheEntry* CSourceListCache::GetAt(int position) const
{
    return position >= 0 && position < GetSize() ? &m_entries[(size_t)position] : nullptr;
}

int CSourceListCache::Find(int32_t record) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].nRecord == record) return (int)i;
    return -1;
}

const SourceCacheEntry* CSourceListCache::Lookup(int32_t record) const { return GetAt(Find(record)); }

int CSourceListCache::Insert(SourceCacheEntry entry)
{
    // After every title that does not sort after it, as the family file
    // places an equal title.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                     [](const SourceCacheEntry& a, const SourceCacheEntry& b) {
                                         return CompareStringsLoose(a.title, b.title) == 2;
                                     });
    return (int)(m_entries.insert(at, std::move(entry)) - m_entries.begin());
}

int CSourceListCache::Add(const SourceRecord& source)
{
    SourceCacheEntry e;
    e.nRecord = source.m_nRecord;
    e.bFlag = source.m_bFirstFlag;
    e.title = source.m_title;
    return Insert(e);
}

void CSourceListCache::Update(const SourceRecord& source)
{
    SourceCacheEntry e;
    const int at = Find(source.m_nRecord);
    if (at >= 0) {
        e = m_entries[(size_t)at];
        m_entries.erase(m_entries.begin() + at);
    }
    e.nRecord = source.m_nRecord;
    e.bFlag = 1;
    e.bState = e.bSpare = 0;
    e.title = source.m_title;
    Insert(e);
}

void CSourceListCache::Remove(int32_t record)
{
    const int at = Find(record);
    if (at >= 0) m_entries.erase(m_entries.begin() + at);
}
