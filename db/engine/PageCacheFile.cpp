// db/engine/PageCacheFile.cpp
// The engine's page cache (see PageCacheFile.h).
#include "db/engine/PageCacheFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr size_t kMaxDirtyPages = 8192;  // 32 MB waiting at most
}

CPageCacheFile::CPageCacheFile(std::unique_ptr<IFileAccess> file, size_t maxBytes)
    : m_file(std::move(file)), m_maxPages(std::max<size_t>(maxBytes / kPageSize, 64)), m_size(m_file->Size())
{
    if (m_size < 0) m_size = 0;
}

CPageCacheFile::~CPageCacheFile() { WriteBack(); }

void CPageCacheFile::Touch(int64_t index, Page& page)
{
    if (page.lru != m_lru.begin()) m_lru.splice(m_lru.begin(), m_lru, page.lru);
}

// Drops the least recently used clean pages until the cache fits; waiting
// pages are written back first when they are all that is left.
void CPageCacheFile::Evict()
{
    while (m_pages.size() > m_maxPages) {
        auto it = m_lru.end();
        bool dropped = false;
        for (size_t tries = 0; tries < 64 && it != m_lru.begin(); ++tries) {
            --it;
            auto page = m_pages.find(*it);
            if (!page->second->dirty) {
                m_lru.erase(it);
                m_pages.erase(page);
                dropped = true;
                break;
            }
        }
        if (!dropped && (m_hold || !WriteBack())) return;  // a hold keeps its pages (3)
    }
}

CPageCacheFile::Page* CPageCacheFile::GetPage(int64_t index, bool wholeWrite)
{
    auto it = m_pages.find(index);
    if (it != m_pages.end()) {
        Touch(index, *it->second);
        return it->second.get();
    }
    std::unique_ptr<Page> page(new Page);
    const int64_t start = index * kPageSize;
    uint32_t got = 0;
    if (!wholeWrite && start < m_size) got = m_file->ReadAt(start, page->bytes, kPageSize);
    memset(page->bytes + got, 0, kPageSize - got);
    m_lru.push_front(index);
    page->lru = m_lru.begin();
    Page* raw = page.get();
    m_pages.emplace(index, std::move(page));
    Evict();
    return raw;
}

uint32_t CPageCacheFile::ReadAt(int64_t pos, void* buf, uint32_t len)
{
    if (pos < 0 || pos >= m_size) return 0;
    const uint32_t n = (uint32_t)std::min<int64_t>(len, m_size - pos);
    uint8_t* out = (uint8_t*)buf;
    for (uint32_t done = 0; done < n;) {
        const int64_t at = pos + done;
        const int64_t index = at / kPageSize;
        const uint32_t offset = (uint32_t)(at % kPageSize);
        const uint32_t chunk = std::min<uint32_t>(n - done, kPageSize - offset);
        Page* page = GetPage(index, false);
        memcpy(out + done, page->bytes + offset, chunk);
        done += chunk;
    }
    return n;
}

bool CPageCacheFile::WriteAt(int64_t pos, const void* buf, uint32_t len)
{
    if (pos < 0) return false;
    if (!m_writeBack && !m_hold) {
        // Write-through: the file first, then the cached copies.
        if (!m_file->WriteAt(pos, buf, len)) return false;
    }
    const uint8_t* in = (const uint8_t*)buf;
    for (uint32_t done = 0; done < len;) {
        const int64_t at = pos + done;
        const int64_t index = at / kPageSize;
        const uint32_t offset = (uint32_t)(at % kPageSize);
        const uint32_t chunk = std::min<uint32_t>(len - done, kPageSize - offset);
        const bool keep = m_writeBack || m_hold;
        if (!keep && m_pages.find(index) == m_pages.end()) {
            done += chunk;  // not cached: nothing to keep current
            continue;
        }
        // A page wholly overwritten or lying past the end needs no read.
        const bool noRead = (offset == 0 && chunk == kPageSize) || index * kPageSize >= m_size;
        Page* page = GetPage(index, noRead);
        memcpy(page->bytes + offset, in + done, chunk);
        if (keep && !page->dirty) {
            page->dirty = true;
            m_dirty.emplace(index, page);
        }
        done += chunk;
    }
    m_size = std::max<int64_t>(m_size, pos + len);
    if (!m_hold && m_dirty.size() > kMaxDirtyPages) WriteBack();
    return true;
}

bool CPageCacheFile::WriteBack()
{
    if (m_hold || m_dirty.empty()) return !m_failed;
    // Ascending order, neighbouring pages in one write, the header page last.
    std::vector<uint8_t> run;
    int64_t runStart = -1, runNext = -1;
    auto flushRun = [&]() {
        if (runStart >= 0 && !run.empty() && !m_file->WriteAt(runStart * kPageSize, run.data(), (uint32_t)run.size()))
            m_failed = true;
        run.clear();
        runStart = -1;
    };
    Page* header = nullptr;
    for (auto& entry : m_dirty) {
        const int64_t index = entry.first;
        Page* page = entry.second;
        page->dirty = false;
        if (index == 0) {
            header = page;
            continue;
        }
        if (index != runNext || run.size() >= (1u << 20)) flushRun();
        if (runStart < 0) runStart = index;
        const int64_t length = std::min<int64_t>(kPageSize, m_size - index * kPageSize);
        if (length > 0) run.insert(run.end(), page->bytes, page->bytes + length);
        runNext = index + 1;
    }
    flushRun();
    if (header) {
        const uint32_t length = (uint32_t)std::min<int64_t>(kPageSize, m_size);
        if (!m_file->WriteAt(0, header->bytes, length)) m_failed = true;
    }
    m_dirty.clear();
    return !m_failed;
}

bool CPageCacheFile::SetWriteBack(bool on)
{
    bool ok = true;
    if (m_hold) {
        m_holdWriteBack = on;  // takes effect when the hold ends
        return !m_failed;
    }
    if (!on && m_writeBack) ok = WriteBack();
    m_writeBack = on;
    return ok;
}

bool CPageCacheFile::BeginHold()
{
    if (m_hold) return false;
    if (!WriteBack()) return false;
    m_hold = true;
    m_holdWriteBack = m_writeBack;
    m_holdSize = m_size;
    return true;
}

bool CPageCacheFile::CommitHold()
{
    if (!m_hold) return false;
    m_hold = false;
    m_writeBack = m_holdWriteBack;
    return m_writeBack ? !m_failed : WriteBack();
}

void CPageCacheFile::DropHold()
{
    if (!m_hold) return;
    for (auto& entry : m_dirty) {
        auto it = m_pages.find(entry.first);
        if (it == m_pages.end()) continue;
        m_lru.erase(it->second->lru);
        m_pages.erase(it);
    }
    m_dirty.clear();
    m_size = m_holdSize;
    m_hold = false;
    m_writeBack = m_holdWriteBack;
}

bool CPageCacheFile::Flush()
{
    const bool ok = WriteBack();
    return m_file->Flush() && ok;
}
