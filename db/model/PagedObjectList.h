// db/model/PagedObjectList.h
// CPagedObjectList: a sorted list of persistent objects far larger than
// memory. Objects are gathered in blocks of a fixed number of entries, each
// block kept in Compare order and written to its own temp file when full;
// Sort then merges the blocks into one sorted file that is read back in
// order. The paged entry list report uses it.
//
// Invariants:
//  (1) a block holds block size - 1 entries when it is written;
//  (2) the sorted file holds the objects in the order that merging the
//      blocks pairwise, level by level, gives (each level of an odd count
//      padded with an empty block), so equal keys keep that order; the
//      merge itself is one pass (CPersistentFile::MergeRuns), each object
//      read and written once whatever the number of blocks;
//  (3) the list counts as sorted after Sort whatever happened; a cancelled
//      merge leaves no final file, and every block file is removed;
//  (4) the final file is the list's: it goes when the list goes.
//
// Calls: CPersistentFile, the caller's progress display (base/Progress.h).
#ifndef KYV_DB_MODEL_PAGEDOBJECTLIST_H
#define KYV_DB_MODEL_PAGEDOBJECTLIST_H

#include <memory>
#include <vector>

#include "base/Progress.h"
#include "db/model/PersistentFile.h"


class CPagedObjectList : public CPersistentObject {
public:
    explicit CPagedObjectList(int blockSize);
    ~CPagedObjectList() override;

    // Adds the object (the list owns it) to the current block; 1 while the
    // block buffers, 0 when the block was just written (the next add goes
    // to a new block).
    int Add(CPersistentObject* object);
    // Merges the blocks into one sorted file, moving the progress display
    // (may be null) from position `from` by share as the objects are
    // written, and asking it for Cancel whenever it moves and at least
    // every kCancelPollObjects objects; 1 on success, 0 when there was
    // nothing to sort, it was sorted before, or the user cancelled.
    int Sort(IProgress* progress, int from, int share);
    static const int kCancelPollObjects = 256;
    // The first object of the sorted file from the position (-1: the
    // start), the caller's; null before a successful Sort.
    CObject* GetFirst(LONGLONG position);
    CObject* GetNext();
    // The result reader's position, -1 before the first read.
    LONGLONG GetPosition();
    const CString& GetFileName() const { return m_fileName; }

    // The pairwise merges of n blocks, level by level (2), the final one
    // included.
    static int GetMergeSteps(int nBlocks);

private:
    typedef std::vector<std::unique_ptr<CPersistentFile>> Blocks;

    CString m_fileName;                        // the final sorted file, once merged
    int m_blockSize;                           // entries per block
    size_t m_currentBlock = 0;                 // block that takes the next entry
    Blocks m_blocks;                           // block stores, each deleting its file
    std::unique_ptr<CPersistentFile> m_result; // reader of the final file, made on first read
    BOOL m_bSorted = FALSE;
};

#endif
