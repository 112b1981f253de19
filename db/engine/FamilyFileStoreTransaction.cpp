// db/engine/FamilyFileStoreTransaction.cpp
// Transactions of the block store (the Transaction state of
// FamilyFileStore.h): a run of changes that reaches the file whole or not
// at all. The page cache holds every changed page (PageCacheFile.h, (3))
// and the change log holds its lines; the memory state that the writes
// change besides the pages is copied at the start and put back on rollback.
// Every other change of the file is a commit too: BeginWrite / EndWrite
// bracket it (the K5_ functions do), and the bracket's pages go out as one
// journalled, flushed commit, as a transaction's do.
// Invariants:
//  (1) no byte reaches the family file or its change log between
//      BeginTransaction and CommitTransaction, nor inside a bracket;
//  (2) after RollbackTransaction every read, of the file and of the
//      in-memory state, gives what it gave before BeginTransaction.
//  (3) a commit reaches the file whole or, undone from its journal, not at
//      all (CommitJournal.h), and is on the disk when it returns success
//      (the file flushed once, PageCacheFile.h (4)); a transaction's commit
//      that is not whole is rolled back; a bracket's commit that is not
//      whole fails the store (its memory cannot be put back);
//  (4) a commit made in batch mode carries the header image with it, since
//      batch mode holds back the header writes: the file never holds a
//      commit's records under an older header;
//  (5) a bracket's commit of batch mode ends at a bracket's end, never
//      inside one, and never while the alphabetical index is deferred: a
//      state between two changes, whole;
//  (6) a transaction begun in batch mode while its changes gather (an
//      import reserves its record numbers before its transaction) takes
//      them into the transaction: its commit carries them, its rollback
//      drops them, so the file never holds them without the rest.
// Calls: the page cache (and through it the commit journal), the change log.
#include "db/engine/FamilyFileStore.h"

#include <cstring>

std::unique_ptr<CFamilyFileStore::Snapshot> CFamilyFileStore::TakeSnapshot() const
{
    std::unique_ptr<Snapshot> s(new Snapshot);
    memcpy(s->header, m_header, sizeof m_header);
    memcpy(s->blockCounts, m_blockCounts, sizeof m_blockCounts);
    s->maps.reserve(m_maps.size());
    for (const auto& map : m_maps) s->maps.emplace_back(map ? new SegmentMap(*map) : nullptr);
    s->highestIndividual = m_highestIndividual;
    s->highestMarriage = m_highestMarriage;
    s->poolAStrings = m_poolAStrings;
    s->highestNote = m_highestNote;
    s->liveIndividuals = m_liveIndividuals;
    s->liveMarriages = m_liveMarriages;
    s->changeLogOn = m_changeLogOn;
    s->batch = m_batch;
    s->modified = m_modified;
    s->nameFree = m_nameFree;
    return s;
}

int CFamilyFileStore::BeginTransaction()
{
    if (!m_file || !m_cache || m_readOnly || m_snapshot || m_cache->Failed()) return 0;
    // Keeps (6): a transaction begun while a batch gathers takes the
    // gathered changes over, and begins where they began.
    if (m_autoHold && m_autoSnapshot) {
        m_snapshot = std::move(m_autoSnapshot);
        m_autoHold = false;
        return 1;
    }
    if (m_autoHold && !CommitAutoHold()) return 0;
    if (!m_cache->BeginHold()) return 0;
    m_snapshot = TakeSnapshot();
    m_changeLog.Hold();
    return 1;
}

int CFamilyFileStore::CommitTransaction()
{
    if (!m_snapshot) return 0;
    // The page cache journals the pages the commit overwrites and flushes
    // the file once they are written (PageCacheFile.h, (4)). Keeps (4).
    if (m_batch && !WriteHeaderImage()) {
        RollbackTransaction();
        return 0;
    }
    if (!m_cache->CommitHold()) {
        if (!m_cache->Failed()) {
            RollbackTransaction();  // nothing of it is in the file: memory follows
        } else {
            m_snapshot.reset();
            m_changeLog.DropHeld();  // the next open undoes the commit in the file
        }
        return 0;
    }
    m_snapshot.reset();
    m_changeLog.ReleaseHeld();  // the log follows the file; it is never read back
    return 1;
}

int CFamilyFileStore::RollbackTransaction()
{
    if (!m_snapshot) return 0;
    std::unique_ptr<Snapshot> s = std::move(m_snapshot);
    m_cache->DropHold();
    m_changeLog.DropHeld();
    memcpy(m_header, s->header, sizeof m_header);
    memcpy(m_blockCounts, s->blockCounts, sizeof m_blockCounts);
    m_maps = std::move(s->maps);
    m_highestIndividual = s->highestIndividual;
    m_highestMarriage = s->highestMarriage;
    m_poolAStrings = s->poolAStrings;
    m_highestNote = s->highestNote;
    m_liveIndividuals = s->liveIndividuals;
    m_liveMarriages = s->liveMarriages;
    m_changeLogOn = s->changeLogOn;
    m_batch = s->batch;
    m_modified = s->modified;
    m_nameFree = s->nameFree;
    m_texts.Clear();  // texts decoded from dropped pages
    ForgetImages();
    return 1;
}

int CFamilyFileStore::WriteHeaderImage()
{
    const int batch = m_batch;
    m_batch = 0;
    const int written = WriteHeader();
    m_batch = batch;
    return written;
}

void CFamilyFileStore::BeginWrite()
{
    if (m_writeDepth++ > 0) return;
    if (!m_file || !m_cache || m_readOnly || m_snapshot || m_autoHold || m_cache->Failed()) return;
    if (!m_cache->BeginHold()) return;
    m_autoHold = true;
    // Keeps (6): batch mode keeps what a transaction would begin from.
    if (m_batch) m_autoSnapshot = TakeSnapshot();
    m_changeLog.Hold();
}

bool CFamilyFileStore::EndWrite()
{
    if (m_writeDepth > 0 && --m_writeDepth > 0) return !HasFailed();
    // Keeps (5): batch mode gathers until its pages fill the cache.
    if (m_autoHold && (!m_batch || (m_cache->HoldIsFull() && !m_indexDeferred))) CommitAutoHold();
    return !HasFailed();
}

bool CFamilyFileStore::CommitAutoHold()
{
    if (!m_autoHold) return true;
    m_autoHold = false;
    m_autoSnapshot.reset();
    if ((!m_batch || WriteHeaderImage()) && m_cache->CommitHold()) {  // keeps (4)
        m_changeLog.ReleaseHeld();
        return true;
    }
    // Keeps (3): the file is as before the commit (or its journal puts it
    // back at the next open), but memory is not; nothing more is written.
    if (m_cache->IsHolding()) m_cache->DropHold();
    m_cache->MarkFailed();
    m_changeLog.DropHeld();
    return false;
}
