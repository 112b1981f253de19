// db/engine/PageCacheFile.h
// A page cache between the storage engine and its file: 4096-byte pages of
// the file held in memory (a clock drops the pages not used lately), so that the
// many small reads of record walks cost no system call.
//
// A miss that follows the one before it in the file (a walk in record
// order) reads the next pages with it, in one read, into a read-ahead
// window apart from the cache; the misses that follow are served from
// it. Any write to the file drops the window.
//
// Writes go through to the file at once (write-through) unless write-back is
// switched on (batch runs): then changed pages stay in memory until
// WriteBack, Flush, switching write-back off, or until too many are waiting,
// and go out with the pages that only grow the file first, then the rest in
// ascending file order with the first page (the header) last, neighbouring
// pages in one write; a failed write ends the write-back there. The first
// failed write-back is kept and reported by WriteBack (the engine then
// refuses further writes).
// With a commit journal (CommitJournal.h) a hold's commit writes its pages
// at once, write-back or not: the old contents of the pages the file holds
// go to the journal first, and a write that fails partway is undone from
// it, so the file holds the whole commit or none of it.
// Invariants:
//  (1) a cached page always equals the file's bytes plus the writes made
//      through this object; the read-ahead window always equals the
//      file's bytes (it is dropped before every write to the file);
//  (2) the size is the file's size at open, grown by every write; pages are
//      written back only up to it, so the file on disk gets exactly that size;
//  (3) while a hold runs (a transaction) no page reaches the file without
//      a journal: changed pages stay in memory however many there are,
//      until CommitHold writes them back or DropHold forgets them and the
//      size they grew. With a journal the cache keeps its bound inside a
//      hold too: when the changed pages fill seven eighths of it they are
//      written out early ("spilled"), each page the file held when the
//      hold began having its old contents added to the journal first, so
//      that DropHold (which then plays the journal back) and a power cut
//      (the next open plays it back) still find the file as before;
//  (4) with a journal, no page the file held when the hold began is
//      overwritten before the journal holds its old contents (keeps (1) of
//      CommitJournal.h), and the journal goes only once the commit's pages
//      are all written and the family file flushed: one flush per commit,
//      never one per write (a Flush asked for inside a hold flushes
//      nothing). A power cut at any write of a commit leaves either a hot
//      journal that puts the file back as before, or the whole commit on
//      the disk.
// Calls: the IFileAccess it wraps, the commit journal.
#ifndef KYV_DB_ENGINE_PAGECACHEFILE_H
#define KYV_DB_ENGINE_PAGECACHEFILE_H

#include "db/engine/FileAccess.h"

class CCommitJournal;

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
    // Writes waiting pages back, then cuts the file and the cache to size;
    // false while a hold runs or when a write fails.
    bool Truncate(int64_t size) override;

    // Switches write-back on or off; switching it off writes back at once.
    // False when that write-back failed.
    bool SetWriteBack(bool on);
    // Writes every changed page to the file; false when a write failed
    // (now or in an earlier write-back).
    bool WriteBack();
    // True once a write-back has failed.
    bool Failed() const { return m_failed; }
    // Refuses every further write, as a failed write-back does (the caller's
    // memory is ahead of the file and cannot be put back).
    void MarkFailed() { m_failed = true; }
    // Whether the pages a hold keeps have reached the bound at which pages
    // outside a hold are written back (a caller commits at its next
    // boundary then).
    bool HoldIsFull() const { return m_hold && m_dirty.size() > m_maxPages / 4 * 3; }

    // Starts a hold (keeps (3)); pages waiting from before are written back
    // first: false when that fails (no hold then).
    bool BeginHold();
    // The journal of the commits (not owned; null: none, the commit then
    // leaves its pages waiting in write-back mode).
    void SetJournal(CCommitJournal* journal) { m_journal = journal; }
    // Ends the hold and writes every changed page back (header last); false
    // when a write failed. With a journal, false and not Failed() means that
    // nothing of the hold reached the file (the hold may still run: the
    // caller drops it), and false and Failed() that the file holds part of
    // the commit until the journal is played back at the next open.
    bool CommitHold();
    // Ends the hold and forgets every page changed during it.
    void DropHold();
    bool IsHolding() const { return m_hold; }
    // Changes the bound of the pages held to maxBytes (at least 64 pages).
    // A cache holding more than the new bound gives all its memory back
    // when nothing waits in it: outside a hold, after writing back what
    // waits; else it only stops growing, and its pages are reused.
    void SetBound(size_t maxBytes);
    // Pages held in memory now (tests bound it).
    size_t CachedPages() const { return m_ring.size(); }
    // Whether pages of the running hold were written out early, see (3).
    bool HoldSpilled() const { return m_spilled; }

private:
    struct Page {
        uint8_t bytes[kPageSize];
        int64_t index = 0;        // page number in the file
        size_t slot = 0;          // place in m_ring
        bool dirty = false;
        bool referenced = false;  // used since the clock hand last passed
    };
    Page* GetPage(int64_t index, bool wholeWrite);
    // The file's bytes of a page not cached into out, from the read-ahead
    // window where it holds them; the bytes read (short at the end).
    uint32_t ReadPage(int64_t index, uint8_t* out);
    // Drops the read-ahead window: keeps (1) before a write to the file.
    void DropAhead() { m_aheadPages = 0; }
    // A cached page to reuse, taken out of the table: a clean page not used
    // since the clock hand last passed; null when every page waits to be
    // written and a hold keeps them (the cache then grows).
    Page* Reclaim();
    Page* Detach(Page* page);
    void Forget(Page* page);

    // CommitHold through the journal, see (4).
    bool CommitJournalled();
    // Writes every changed page to the file, the header page last; false
    // when a write failed (then and later).
    bool WriteDirty();
    // Whether the running hold may write its pages out early, see (3).
    bool CanSpill() const;
    // Adds the old contents of the changed pages the journal lacks to it
    // (writing it first when the hold has none yet); false leaves the file
    // untouched.
    bool JournalDirty();
    // Writes the hold's changed pages out early, see (3); false when
    // nothing could be written (the pages then stay in memory).
    bool Spill();
    // Forgets what a hold changed: its changed pages, or, once pages were
    // spilled, every cached page (the file has been put back beneath them).
    void ForgetHold();

    std::unique_ptr<IFileAccess> m_file;
    CCommitJournal* m_journal = nullptr;  // see (4); not owned
    size_t m_maxPages;
    int64_t m_size;
    bool m_writeBack = false;
    bool m_failed = false;
    bool m_hold = false;              // see (3)
    bool m_holdWriteBack = false;     // write-back mode before the hold
    int64_t m_holdSize = 0;           // size when the hold began
    int64_t m_holdDisk = 0;           // the file's size on disk then
    bool m_spilled = false;           // pages of the hold reached the file, see (3)
    bool m_journalHot = false;        // the hold's journal is written
    // The pages below m_holdDisk whose old contents the journal holds.
    std::vector<bool> m_journalled;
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
    static constexpr int kReadAhead = 16;  // pages read at a miss in file order
    std::vector<uint8_t> m_ahead;     // the read-ahead window: the file's bytes of
    int64_t m_aheadFirst = 0;         //   pages [m_aheadFirst, + m_aheadPages)
    int64_t m_aheadPages = 0;
    int64_t m_lastMiss = -2;          // the page of the last miss
};

#endif
