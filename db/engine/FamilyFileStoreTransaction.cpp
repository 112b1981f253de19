// db/engine/FamilyFileStoreTransaction.cpp
// Transactions of the block store (the Transaction state of
// FamilyFileStore.h): a run of changes that reaches the file whole or not
// at all. The page cache holds every changed page (PageCacheFile.h, (3))
// and the change log holds its lines; the memory state that the writes
// change besides the pages is copied at the start and put back on rollback.
// Invariants:
//  (1) no byte reaches the family file or its change log between
//      BeginTransaction and CommitTransaction;
//  (2) after RollbackTransaction every read, of the file and of the
//      in-memory state, gives what it gave before BeginTransaction.
//  (3) a commit reaches the file whole or, undone from its journal, not at
//      all (CommitJournal.h); a commit that is not whole is rolled back.
// Calls: the page cache (and through it the commit journal), the change log.
#include "db/engine/FamilyFileStore.h"

#include <cstring>

int CFamilyFileStore::BeginTransaction()
{
    if (!m_file || !m_cache || m_readOnly || m_snapshot || m_cache->Failed()) return 0;
    if (!m_cache->BeginHold()) return 0;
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
    m_snapshot = std::move(s);
    m_changeLog.Hold();
    return 1;
}

int CFamilyFileStore::CommitTransaction()
{
    if (!m_snapshot) return 0;
    // The page cache journals the pages the commit overwrites and flushes
    // the file once they are written (PageCacheFile.h, (4)).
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
