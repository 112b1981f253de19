// db/engine/PageCacheFile.cpp
// The engine's page cache (see PageCacheFile.h).
#include "db/engine/PageCacheFile.h"

#include "db/engine/CommitJournal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>


CPageCacheFile::CPageCacheFile(std::unique_ptr<IFileAccess> file, size_t maxBytes)
    : m_file(std::move(file)), m_maxPages(std::max<size_t>(maxBytes / kPageSize, 64)), m_size(m_file->Size())
{
    if (m_size < 0) m_size = 0;
    m_table.reserve((size_t)(m_size / kPageSize) + 1);
}

CPageCacheFile::~CPageCacheFile() { WriteBack(); }

void CPageCacheFile::SetBound(size_t maxBytes)
{
    m_maxPages = std::max<size_t>(maxBytes / kPageSize, 64);
    if (m_ring.size() <= m_maxPages || m_hold || !WriteBack()) return;
    // Every page is clean now and equals the file's bytes, keeps (1):
    // forgetting them all costs only reads again.
    while (!m_ring.empty()) Forget(m_ring.back());
    m_spare.clear();
    m_slabs.clear();
    m_slabSize = m_slabUsed = 0;
    m_hand = 0;
}

// The clock: pages used since the hand last passed get a second chance,
// waiting pages are never dropped. A bounded sweep keeps a miss cheap; when
// it meets only waiting pages they are written back first (outside a hold).
CPageCacheFile::Page* CPageCacheFile::Reclaim()
{
    const size_t n = m_ring.size();
    if (n == 0) return nullptr;
    Page* fallback = nullptr;
    for (size_t step = 0, steps = std::min<size_t>(n, 1024); step < steps; ++step) {
        if (m_hand >= n) m_hand = 0;
        Page* p = m_ring[m_hand++];
        if (p->dirty) continue;
        if (p->referenced) {
            p->referenced = false;
            if (!fallback) fallback = p;
            continue;
        }
        return Detach(p);
    }
    if (fallback) return Detach(fallback);
    if (m_hold ? !Spill() : !WriteBack()) return nullptr;  // a hold keeps its pages unless it spills (3)
    if (m_hand >= n) m_hand = 0;
    return Detach(m_ring[m_hand++]);
}

// Takes a cached page out of the table (it stays in the ring for reuse).
CPageCacheFile::Page* CPageCacheFile::Detach(Page* page)
{
    m_table[(size_t)page->index] = nullptr;
    if (m_last == page) m_last = nullptr;
    return page;
}

CPageCacheFile::Page* CPageCacheFile::NewPage()
{
    if (!m_spare.empty()) {
        Page* page = m_spare.back();
        m_spare.pop_back();
        return page;
    }
    // Slabs of 4, 8, ... up to 256 pages (1 MB): an open that reads a few
    // pages takes a few.
    const size_t slabPages = std::min<size_t>((size_t)4 << std::min<size_t>(m_slabs.size(), 6), 256);
    if (m_slabs.empty() || m_slabUsed == m_slabSize) {
        m_slabs.emplace_back(new Page[slabPages]);
        m_slabSize = slabPages;
        m_slabUsed = 0;
    }
    return &m_slabs.back()[m_slabUsed++];
}

CPageCacheFile::Page* CPageCacheFile::GetPage(int64_t index, bool wholeWrite)
{
    if (m_last && m_last->index == index) {
        m_last->referenced = true;
        return m_last;
    }
    if ((uint64_t)index < m_table.size() && m_table[(size_t)index]) {
        Page* page = m_table[(size_t)index];
        page->referenced = true;
        m_last = page;
        return page;
    }
    Page* page = m_ring.size() >= m_maxPages ? Reclaim() : nullptr;
    if (!page) {
        page = NewPage();
        m_ring.push_back(page);
        page->slot = m_ring.size() - 1;
    }
    const int64_t start = index * kPageSize;
    uint32_t got = 0;
    if (!wholeWrite && start < m_size) got = ReadPage(index, page->bytes);
    memset(page->bytes + got, 0, kPageSize - got);
    page->index = index;
    page->dirty = false;
    page->referenced = true;
    if ((uint64_t)index >= m_table.size()) m_table.resize((size_t)index + 1, nullptr);
    m_table[(size_t)index] = page;
    m_last = page;
    return page;
}

uint32_t CPageCacheFile::ReadPage(int64_t index, uint8_t* out)
{
    const bool next = index == m_lastMiss + 1;
    m_lastMiss = index;
    if (index >= m_aheadFirst && index < m_aheadFirst + m_aheadPages) {
        const size_t at = (size_t)(index - m_aheadFirst) * kPageSize;
        const uint32_t got = (uint32_t)std::min<size_t>(kPageSize, m_ahead.size() - at);
        memcpy(out, m_ahead.data() + at, got);
        return got;
    }
    if (!next) return m_file->ReadAt(index * kPageSize, out, kPageSize);
    m_ahead.resize((size_t)kReadAhead * kPageSize);
    const uint32_t got = m_file->ReadAt(index * kPageSize, m_ahead.data(), (uint32_t)m_ahead.size());
    m_ahead.resize(got);
    m_aheadFirst = index;
    m_aheadPages = (got + kPageSize - 1) / kPageSize;
    const uint32_t first = std::min<uint32_t>(got, kPageSize);
    memcpy(out, m_ahead.data(), first);
    return first;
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
    const bool keep = m_writeBack || m_hold;
    if (!keep) {
        // Write-through: the file first, then the cached copies.
        DropAhead();
        if (!m_file->WriteAt(pos, buf, len)) return false;
    }
    const uint8_t* in = (const uint8_t*)buf;
    for (uint32_t done = 0; done < len;) {
        const int64_t at = pos + done;
        const int64_t index = at / kPageSize;
        const uint32_t offset = (uint32_t)(at % kPageSize);
        const uint32_t chunk = std::min<uint32_t>(len - done, kPageSize - offset);
        if (!keep && ((uint64_t)index >= m_table.size() || !m_table[(size_t)index])) {
            done += chunk;  // not cached: nothing to keep current
            continue;
        }
        // A page wholly overwritten or lying past the end needs no read.
        const bool noRead = (offset == 0 && chunk == kPageSize) || index * kPageSize >= m_size;
        Page* page = GetPage(index, noRead);
        memcpy(page->bytes + offset, in + done, chunk);
        if (keep && !page->dirty) {
            page->dirty = true;
            m_dirty.push_back(page);
        }
        done += chunk;
    }
    m_size = std::max<int64_t>(m_size, pos + len);
    // Changed pages wait until they fill three quarters of the cache: the
    // rest stays free for reading, and the pages of a long batch go out in
    // few, long runs instead of many scattered writes. A hold's pages wait
    // until seven eighths (a batch commits at three quarters where it can).
    if (!m_hold && m_dirty.size() > m_maxPages / 4 * 3) WriteBack();
    else if (m_hold && m_dirty.size() > m_maxPages / 8 * 7 && CanSpill()) Spill();
    return true;
}

bool CPageCacheFile::WriteBack()
{
    if (m_hold) return !m_failed;
    return WriteDirty();
}

bool CPageCacheFile::CanSpill() const
{
    return m_hold && !m_failed && m_journal && m_journal->IsAttached();
}

bool CPageCacheFile::JournalDirty()
{
    const int64_t heldPages = (m_holdDisk + kPageSize - 1) / kPageSize;
    std::vector<int64_t> held;
    for (const Page* page : m_dirty)
        if (page->index < heldPages && !m_journalled[(size_t)page->index]) held.push_back(page->index);
    // The first write of a hold's journal records the old size even when no
    // page the file held changed: a play-back then cuts off what grew.
    if (!m_journalHot) {
        if (!m_journal->Write(*m_file, held, m_holdDisk)) return false;
        m_journalHot = true;
    } else if (!m_journal->Append(*m_file, held)) {
        return false;
    }
    for (int64_t index : held) m_journalled[(size_t)index] = true;
    return true;
}

bool CPageCacheFile::Spill()
{
    if (!CanSpill() || m_dirty.empty() || !JournalDirty()) return false;
    m_spilled = true;
    return WriteDirty();
}

bool CPageCacheFile::WriteDirty()
{
    if (m_dirty.empty()) return !m_failed;
    DropAhead();
    // The pages that only grow the file go first, then the others in
    // ascending order, neighbouring pages in one write, the header page
    // last; nothing is written after a failed write. So a full disk fails
    // before any byte the file held is overwritten, and a header never
    // names blocks that did not reach the file.
    const int64_t onDisk = m_file->Size();
    const int64_t firstNew = onDisk < 0 ? INT64_MAX : (onDisk + kPageSize - 1) / kPageSize;
    std::sort(m_dirty.begin(), m_dirty.end(), [firstNew](const Page* a, const Page* b) {
        const bool aNew = a->index >= firstNew, bNew = b->index >= firstNew;
        return aNew != bNew ? aNew : a->index < b->index;
    });
    std::vector<uint8_t> run;
    int64_t runStart = -1, runNext = -1;
    auto flushRun = [&]() {
        if (runStart >= 0 && !run.empty() && !m_failed &&
            !m_file->WriteAt(runStart * kPageSize, run.data(), (uint32_t)run.size()))
            m_failed = true;
        run.clear();
        runStart = -1;
    };
    Page* header = nullptr;
    for (Page* page : m_dirty) {
        const int64_t index = page->index;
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
    if (header && !m_failed) {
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
    m_holdDisk = std::max<int64_t>(m_file->Size(), 0);
    m_spilled = false;
    m_journalHot = false;
    m_journalled.assign((size_t)((m_holdDisk + kPageSize - 1) / kPageSize), false);
    return true;
}

bool CPageCacheFile::CommitHold()
{
    if (!m_hold) return false;
    if (m_journal && m_journal->IsAttached()) return CommitJournalled();
    m_hold = false;
    m_writeBack = m_holdWriteBack;
    return m_writeBack ? !m_failed : WriteBack();
}

bool CPageCacheFile::CommitJournalled()
{
    if (m_dirty.empty() && !m_journalHot) {
        m_hold = false;
        m_writeBack = m_holdWriteBack;
        m_journalled.clear();
        return !m_failed;
    }
    // The file on disk is as it was when the hold began (BeginHold wrote
    // every waiting page back) but for the pages spilled, whose old
    // contents the journal already keeps: the rest of the pages below the
    // size it had then go to the journal now.
    if (m_failed || !JournalDirty()) return false;  // nothing more written; the hold runs on

    // The pages, then one flush of the family file, then the journal goes:
    // keeps (4). Until the flush returns the journal stays hot, so a power
    // cut at any write puts the file back as it was before the commit.
    m_hold = false;
    m_spilled = true;  // from here a failure forgets every cached page
    const bool written = WriteDirty() && m_file->Flush();
    m_writeBack = m_holdWriteBack;
    if (written && m_journal->Remove()) {
        m_journalHot = false;
        m_spilled = false;
        m_journalled.clear();
        return true;
    }
    m_failed = true;
    DropAhead();
    if (!written && m_journal->PlayBack(*m_file) == 1) {
        // The file is as before the hold: forget what the hold changed, as
        // DropHold does, and take writes again.
        ForgetHold();
        m_failed = false;
    }
    m_journalHot = false;
    m_journalled.clear();
    return false;
}

// Forgets the pages a hold changed and the size it grew. Once pages were
// spilled, the clean pages cached may hold what the hold wrote too: every
// page is forgotten then.
void CPageCacheFile::ForgetHold()
{
    if (m_spilled) {
        while (!m_ring.empty()) Forget(m_ring.back());
    } else {
        for (Page* page : m_dirty) Forget(page);
    }
    m_dirty.clear();
    m_size = m_holdSize;
    m_spilled = false;
}

bool CPageCacheFile::Truncate(int64_t size)
{
    if (m_hold || size < 0 || !WriteBack()) return false;
    if (size >= m_size) return true;
    for (size_t i = m_ring.size(); i-- > 0;) {
        Page* page = m_ring[i];
        if (page->index * kPageSize >= size) {
            if (m_table[(size_t)page->index] == page) Forget(page);
        } else if ((page->index + 1) * kPageSize > size) {
            memset(page->bytes + (size - page->index * kPageSize), 0, (size_t)((page->index + 1) * kPageSize - size));
        }
    }
    m_size = size;
    DropAhead();
    return m_file->Truncate(size);
}

void CPageCacheFile::DropHold()
{
    if (!m_hold) return;
    // Spilled pages reached the file: the journal puts it back as it was.
    // When that fails the journal stays hot for the next open, and nothing
    // more is written.
    DropAhead();
    if (m_journalHot) m_failed = m_journal->PlayBack(*m_file) != 1;
    m_journalHot = false;
    m_journalled.clear();
    ForgetHold();
    m_hold = false;
    m_writeBack = m_holdWriteBack;
}

// Takes a page out of the cache altogether (its memory waits for reuse).
void CPageCacheFile::Forget(Page* page)
{
    Detach(page);
    const size_t slot = page->slot;
    if (slot + 1 != m_ring.size()) {
        m_ring[slot] = m_ring.back();
        m_ring[slot]->slot = slot;
    }
    m_ring.pop_back();
    page->dirty = false;
    m_spare.push_back(page);
}

bool CPageCacheFile::Flush()
{
    // A hold's pages reach the disk at its commit, with the one flush of
    // the commit (4); a flush asked for inside it has nothing to push.
    if (m_hold) return !m_failed;
    const bool ok = WriteBack();
    return m_file->Flush() && ok;
}
