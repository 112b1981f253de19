// db/model/PagedObjectList.h
// CPagedObjectList: a sorted list of persistent objects far larger than
// memory. Objects are gathered in blocks of a fixed number of entries, each
// block kept in Compare order and written to its own temp file when full;
// Sort then merges the blocks pairwise, level by level, into one sorted file
// that is read back in order. The paged entry list report uses it.
//
// Invariants:
//  (1) a block holds block size - 1 entries when it is written;
//  (2) each merge level has an even number of blocks (an empty one pads an
//      odd count); the merge steps counted beforehand are the pairwise merges
//      of every level, the final one included;
//  (3) the list counts as sorted after Sort whatever happened; a cancelled
//      merge leaves no final file, and every intermediate file is removed;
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
    // (may be null) from position `from` by share, divided among the merge
    // steps; 1 on success, 0 when there was nothing to sort, it was sorted
    // before, or the user cancelled.
    int Sort(IProgress* progress, int from, int share);
    // The first object of the sorted file from the position (-1: the
    // start), the caller's; null before a successful Sort.
    CObject* GetFirst(LONGLONG position);
    CObject* GetNext();
    // The result reader's position, -1 before the first read.
    LONGLONG GetPosition();
    const CString& GetFileName() const { return m_fileName; }

    // Merge steps for n blocks, see (2).
    static int GetMergeSteps(int nBlocks);

private:
    typedef std::vector<std::unique_ptr<CPersistentFile>> Blocks;
    // Where a sort's merge steps move the caller's display.
    struct MergeProgress {
        IProgress* display;   // null: nobody watches
        int from;             // position before the first step
        int share;            // positions the whole sort moves
        int steps;            // merge steps in all (GetMergeSteps)
        int done;             // merge steps done so far
        void Step()
        {
            ++done;
            if (display && steps > 0) display->SetPosition(from + (int)((long long)share * done / steps));
        }
    };
    int MergeBlocks(Blocks& blocks, MergeProgress& progress);

    CString m_fileName;                        // the final sorted file, once merged
    int m_blockSize;                           // entries per block
    size_t m_currentBlock = 0;                 // block that takes the next entry
    Blocks m_blocks;                           // block stores, each deleting its file
    std::unique_ptr<CPersistentFile> m_result; // reader of the final file, made on first read
    BOOL m_bSorted = FALSE;
};

#endif
