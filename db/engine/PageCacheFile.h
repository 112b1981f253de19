// db/engine/PageCacheFile.h
// A page cache between the storage engine and its file: 4096-byte pages of
// the file held in memory (a clock drops the pages not used lately), so that the
// many small reads of record walks cost no system call.
//
// Writes go through to the file at once (write-through) unless write-back is
// switched on (batch runs): then changed pages stay in memory until
// WriteBack, Flush, switching write-back off, or until too many are waiting,
// and go out with the pages that only grow the file first, then the rest in
// ascending file order with the first page (the header) last, neighbouring
// pages in one write; a failed write ends the write-back there. The first
// failed write-back is kept and reported by WriteBack (the engine then
// refuses further writes).
// Invariants:
//  (1) a cached page always equals the file's bytes plus the writes made
//      through this object;
//  (2) the size is the file's size at open, grown by every write; pages are
//      written back only up to it, so the file on disk gets exactly that size;
//  (3) while a hold runs (a transaction) no page reaches the file: changed
//      pages stay in memory however many there are, until CommitHold writes
//      them back or DropHold forgets them and the size they grew.
// Calls: the IFileAccess it wraps.
#ifndef KYV_DB_ENGINE_PAGECACHEFILE_H
#define KYV_DB_ENGINE_PAGECACHEFILE_H

#include "db/engine/FileAccess.h"

#include <memory>
#include <vector>

class CPageCacheFile : public IFileAccess {
public:
    static constexpr int kPageSize = 4096;

    CPageCacheFile(std::unique_ptr<IFileAccess> file, size_t maxBytes);
    ~CPageCacheFile() override;

    uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override;
    bool WriteAt(int64_t pos, const void* buf, uint32_t len) override;
    bool Flush() override;
    int64_t Size() override { return m_size; }

    // Switches write-back on or off; switching it off writes back at once.
    // False when that write-back failed.
    bool SetWriteBack(bool on);
    // Writes every changed page to the file; false when a write failed
    // (now or in an earlier write-back).
    bool WriteBack();
    // True once a write-back has failed.
    bool Failed() const { return m_failed; }

    // Starts a hold (keeps (3)); pages waiting from before are written back
    // first: false when that fails (no hold then).
    bool BeginHold();
    // Ends the hold and writes every changed page back (header last); false
    // when a write failed.
    bool CommitHold();
    // Ends the hold and forgets every page changed during it.
    void DropHold();
    bool IsHolding() const { return m_hold; }
    // Pages held in memory now (tests bound it).
    size_t CachedPages() const { return m_ring.size(); }

private:
    struct Page {
        uint8_t bytes[kPageSize];
        int64_t index = 0;        // page number in the file
        size_t slot = 0;          // place in m_ring
        bool dirty = false;
        bool referenced = false;  // used since the clock hand last passed
    };
    Page* GetPage(int64_t index, bool wholeWrite);
    // A cached page to reuse, taken out of the table: a clean page not used
    // since the clock hand last passed; null when every page waits to be
    // written and a hold keeps them (the cache then grows).
    Page* Reclaim();
    Page* Detach(Page* page);
    void Forget(Page* page);

    std::unique_ptr<IFileAccess> m_file;
    size_t m_maxPages;
    int64_t m_size;
    bool m_writeBack = false;
    bool m_failed = false;
    bool m_hold = false;              // see (3)
    bool m_holdWriteBack = false;     // write-back mode before the hold
    int64_t m_holdSize = 0;           // size when the hold began
    // The cached pages by page number (null: not cached): a lookup is one
    // index, with no hashing, at 8 bytes per page of the file.
    std::vector<Page*> m_table;
    // Every cached page, swept by the clock hand to find the page to drop
    // (the least recently used, nearly).
    std::vector<Page*> m_ring;
    // The pages' memory, taken from the heap a large block at a time (a
    // page apiece costs an allocation per 4 KB of file read); pages a
    // dropped hold gave up wait in m_spare for reuse.
    Page* NewPage();
    std::vector<std::unique_ptr<Page[]>> m_slabs;
    size_t m_slabSize = 0;            // pages of the last slab
    size_t m_slabUsed = 0;            // pages handed out of it
    std::vector<Page*> m_spare;
    size_t m_hand = 0;
    std::vector<Page*> m_dirty;       // waiting pages, in the order changed
    Page* m_last = nullptr;           // the page of the last access
};

#endif
