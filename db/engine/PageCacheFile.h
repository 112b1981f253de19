// db/engine/PageCacheFile.h
// A page cache between the storage engine and its file: 4096-byte pages of
// the file held in memory (least recently used dropped first), so that the
// many small reads of record walks cost no system call.
//
// Writes go through to the file at once (write-through) unless write-back is
// switched on (batch runs): then changed pages stay in memory until
// WriteBack, Flush, switching write-back off, or until too many are waiting,
// and go out in ascending file order with the first page (the header) last,
// neighbouring pages in one write. The first failed write-back is kept and
// reported by WriteBack (the engine then refuses further writes).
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

#include <list>
#include <map>
#include <memory>
#include <unordered_map>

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

private:
    struct Page {
        uint8_t bytes[kPageSize];
        bool dirty = false;
        std::list<int64_t>::iterator lru;
    };
    Page* GetPage(int64_t index, bool wholeWrite);
    void Touch(int64_t index, Page& page);
    void Evict();

    std::unique_ptr<IFileAccess> m_file;
    size_t m_maxPages;
    int64_t m_size;
    bool m_writeBack = false;
    bool m_failed = false;
    bool m_hold = false;              // see (3)
    bool m_holdWriteBack = false;     // write-back mode before the hold
    int64_t m_holdSize = 0;           // size when the hold began
    std::unordered_map<int64_t, std::unique_ptr<Page>> m_pages;
    std::list<int64_t> m_lru;               // most recent at the front
    std::map<int64_t, Page*> m_dirty;       // waiting pages, ascending
};

#endif
