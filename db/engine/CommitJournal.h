// db/engine/CommitJournal.h
// The rollback journal of the family file's commits: a side file beside the
// family file (its extension's last letter 'j', ".kyv" -> ".kyj") that holds
// the old contents of every page a commit is about to overwrite, and the
// file's size before the commit. While a commit writes, the journal is
// "hot"; a commit that ends whole deletes it. A journal found at the next
// open means a commit stopped partway: playing it back puts every page and
// the size back as they were before that commit.
//
// Journal file (little-endian):
//   offset  size   content
//   0       4      magic "KYJ\0"
//   4       4      page size, 4096
//   8       8      size of the family file before the commit
//   16      4      number of pages that follow
//   20      4      check word over bytes 0..19 and every page entry
//   24      ...    page entries, each 4 bytes page number (page p lies at
//                  p * 4096 in the family file, below the old size) then the
//                  page's 4096 old bytes (zeros past the old size)
//
// Invariants:
//  (1) the journal is written whole and flushed before the first byte of the
//      family file is overwritten (Write returns true only then);
//  (2) a journal that is short, names another page size, or whose check word
//      does not match was never whole, so the commit never began to write:
//      it is removed, never played back (bytes past the entries the header
//      counts are entries an append had not yet counted, and are ignored);
//  (3) a hot journal is removed only after it has been played back and the
//      family file flushed, or after its commit's pages were all written to
//      the family file, or when it no longer belongs to the file beside it
//      (the file gone or replaced whole: JournalSettle.h).
//
// Calls: FileAccess.h (the disk, through the store's opener).
#ifndef KYV_DB_ENGINE_COMMITJOURNAL_H
#define KYV_DB_ENGINE_COMMITJOURNAL_H

#include "db/engine/FileAccess.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommitJournal {
public:
    static constexpr int kPageSize = 4096;
    static constexpr int kHeaderSize = 24;
    static constexpr int kEntrySize = 4 + kPageSize;

    // The journal's path for a family file (".kyv" -> ".kyj").
    static std::wstring PathFor(const std::wstring& familyFilePath);

    // The journal of the family file at familyFilePath (an empty path: no
    // journal; every call then does nothing and fails).
    void Attach(IFileOpener* opener, const std::wstring& familyFilePath);
    void Detach() { m_path.clear(); }
    bool IsAttached() const { return !m_path.empty(); }

    // Writes the journal for a commit: the old bytes of `pages` (page
    // numbers, each below oldSize) read from file, and oldSize; flushed.
    // True when the journal is whole on disk, keeps (1); false leaves no
    // journal that could be played back.
    bool Write(IFileAccess& file, std::vector<int64_t> pages, int64_t oldSize);
    // Adds the old bytes of more pages (each below the journal's old size,
    // none named before) to the whole journal Write made: the entries go
    // after the others and are flushed before the header counts them, so
    // the journal stays whole at every step; true when it holds them.
    bool Append(IFileAccess& file, std::vector<int64_t> pages);
    // Plays a hot journal back into file: every page written back, the file
    // cut to its old size and flushed, the journal removed (3).
    //  1  played back: the file is as it was before the commit;
    //  0  no hot journal (none, or one that was never whole, now removed (2));
    // -1  a hot journal that could not be played back; it stays.
    int PlayBack(IFileAccess& file);
    // Removes the journal; true when it is gone. When the file cannot be
    // deleted its header is wiped, which makes it a journal that was never
    // whole (2).
    bool Remove();
    // Whether a journal file exists now.
    bool Exists();

private:
    IFileOpener* m_opener = nullptr;
    std::wstring m_path;  // the journal's path; empty: none
};

#endif
