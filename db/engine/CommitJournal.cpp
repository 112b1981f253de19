// db/engine/CommitJournal.cpp
// The commit journal (format and invariants in CommitJournal.h).
#include "db/engine/CommitJournal.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/JournalSettle.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Keeps a way back for a commit: old pages are copied into a side file first and copied back if
// the commit stopped partway. Write makes the side file and Append adds to it; both use
// WriteEntries, which reads the family file and so must run before those pages change. PlayBack
// reads the side file twice, first to prove it whole with CheckWord, then to restore, and
// SettleCommitJournal runs it for a path. Entries count only through the header, so it is written
// after them, and wiped when the file cannot be deleted.
const uint8_t kJournalMagic[4] = {'K', 'Y', 'J', 0};
const size_t kPagesAtOnce = 64;  // entries read, checked and written in one go

// The check word: a running mix of the bytes, four at a time, that changes
// when any byte of a journal is missing or other than written.
class CheckWord {
public:
    // A tail of one to three bytes is mixed byte by byte, so splitting the input differently could
    // change the result. Every call here passes 20 header bytes or whole entries of 4100 bytes,
    // all multiples of four, so Write, Append and PlayBack agree whatever their batches are.
    void Add(const uint8_t* p, size_t n)
    {
        size_t i = 0;
        for (; i + 4 <= n; i += 4) Mix(le::GetU32LE(p + i));
        for (; i < n; ++i) Mix(p[i]);
    }
    uint32_t Value() const { return m_h; }

private:
    void Mix(uint32_t v)
    {
        m_h = (m_h ^ v) * 16777619u;
        // The multiplication carries a change only towards higher bits; the shift brings it back
        // down to the low ones.
        m_h ^= m_h >> 15;
    }
    uint32_t m_h = 2166136261u;
};

// Writes the entries of pages (their old bytes read from file, each below
// oldSize) into journal from `at` on, adding them to check when given.
bool WriteEntries(IFileAccess& journal, int64_t at, IFileAccess& file, const std::vector<int64_t>& pages,
                  int64_t oldSize, CheckWord* check)
{
    const int kPageSize = CCommitJournal::kPageSize, kEntrySize = CCommitJournal::kEntrySize;
    std::vector<uint8_t> entries;
    for (size_t i = 0; i < pages.size();) {
        const size_t n = std::min(kPagesAtOnce, pages.size() - i);
        // Zeroed anew for each batch because the last page may be partial. With oldSize 10000,
        // page 2 starts at 8192 and gives 1808 bytes, and the other 2288 stay zero; page 3 would
        // start at 12288 and is refused.
        entries.assign(n * kEntrySize, 0);
        for (size_t k = 0; k < n; ++k) {
            const int64_t page = pages[i + k];
            uint8_t* entry = entries.data() + k * kEntrySize;
            if (page < 0 || page * kPageSize >= oldSize || page > UINT32_MAX)
                return false;  // only pages the file holds have old contents
            le::PutU32LE(entry, (uint32_t)page);
            const uint32_t want = (uint32_t)std::min<int64_t>(kPageSize, oldSize - page * kPageSize);
            if (file.ReadAt(page * kPageSize, entry + 4, want) != want) return false;
        }
        if (check) check->Add(entries.data(), entries.size());
        if (!journal.WriteAt(at, entries.data(), (uint32_t)entries.size())) return false;
        at += (int64_t)entries.size();
        i += n;
    }
    return true;
}

} // namespace

std::wstring CCommitJournal::PathFor(const std::wstring& familyFilePath)
{
    return CompanionPathFor(familyFilePath, L'j');
}

void CCommitJournal::Attach(IFileOpener* opener, const std::wstring& familyFilePath)
{
    m_opener = opener;
    // A null opener leaves the path empty too, so IsAttached, which tests only the path, also
    // tells the other methods that m_opener can be used.
    m_path = opener && !familyFilePath.empty() ? PathFor(familyFilePath) : std::wstring();
}

bool CCommitJournal::Exists()
{
    return IsAttached() && m_opener->Exists(m_path);
}

bool CCommitJournal::Write(IFileAccess& file, std::vector<int64_t> pages, int64_t oldSize)
{
    if (!IsAttached() || oldSize < 0) return false;
    // Sorting brings equal numbers together for unique, so a page named twice takes one entry.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    std::unique_ptr<IFileAccess> journal = m_opener->Open(m_path, FileOpenMode::CreateAlways);
    if (!journal) return false;

    uint8_t header[kHeaderSize] = {};
    memcpy(header, kJournalMagic, 4);
    le::PutU32LE(header + 4, kPageSize);
    le::PutU64LE(header + 8, (uint64_t)oldSize);
    le::PutU32LE(header + 16, (uint32_t)pages.size());
    CheckWord check;
    // The check word's own field, bytes 20 to 23, stays outside the sum. The page count is inside
    // it, so it must be final before this call.
    check.Add(header, 20);

    // Entries first, the header (which makes the journal whole) last.
    bool ok = WriteEntries(*journal, kHeaderSize, file, pages, oldSize, &check);
    if (ok) {
        le::PutU32LE(header + 20, check.Value());
        ok = journal->WriteAt(0, header, kHeaderSize) && journal->Flush();  // keeps (1)
    }
    // Closed first, since Remove deletes or reopens the same path.
    journal.reset();
    if (!ok) Remove();
    return ok;
}

bool CCommitJournal::Append(IFileAccess& file, std::vector<int64_t> pages)
{
    if (!IsAttached()) return false;
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    if (pages.empty()) return true;
    std::unique_ptr<IFileAccess> journal = m_opener->Open(m_path, FileOpenMode::ReadWrite);
    if (!journal) return false;
    uint8_t header[kHeaderSize];
    if (journal->ReadAt(0, header, kHeaderSize) != (uint32_t)kHeaderSize || memcmp(header, kJournalMagic, 4) != 0)
        return false;
    const int64_t oldSize = (int64_t)le::GetU64LE(header + 8);
    // New entries start right behind the counted ones: with a count of 3, at 24 + 3 * 4100 =
    // 12324. Entries an earlier append left uncounted are overwritten there.
    const int64_t count = le::GetU32LE(header + 16);
    const int64_t total = count + (int64_t)pages.size();
    if (total > UINT32_MAX) return false;
    // The new entries, flushed, before the header counts them: until the
    // header is rewritten the journal is whole with the entries it had.
    if (!WriteEntries(*journal, kHeaderSize + count * kEntrySize, file, pages, oldSize, nullptr) ||
        !journal->Flush())
        return false;
    le::PutU32LE(header + 16, (uint32_t)total);
    // The mix begins with the header, whose count has just changed, so the old check word cannot
    // be carried on. Everything is read back and mixed from the first byte, at a cost that grows
    // with the whole journal.
    CheckWord check;
    check.Add(header, 20);
    std::vector<uint8_t> entries;
    for (int64_t i = 0; i < total;) {
        const int64_t n = std::min<int64_t>((int64_t)kPagesAtOnce, total - i);
        entries.resize((size_t)n * kEntrySize);
        if (journal->ReadAt(kHeaderSize + i * kEntrySize, entries.data(), (uint32_t)entries.size()) !=
            (uint32_t)entries.size())
            return false;
        check.Add(entries.data(), entries.size());
        i += n;
    }
    le::PutU32LE(header + 20, check.Value());
    return journal->WriteAt(0, header, kHeaderSize) && journal->Flush();
}

int CCommitJournal::PlayBack(IFileAccess& file)
{
    if (!IsAttached()) return 0;
    std::unique_ptr<IFileAccess> journal = m_opener->Open(m_path, FileOpenMode::ReadOnly);
    if (!journal) return 0;

    // First pass: is the journal whole? Keeps (2).
    uint8_t header[kHeaderSize];
    const int64_t size = journal->Size();
    bool whole = journal->ReadAt(0, header, kHeaderSize) == (uint32_t)kHeaderSize &&
                 memcmp(header, kJournalMagic, 4) == 0 && le::GetU32LE(header + 4) == (uint32_t)kPageSize;
    const int64_t oldSize = whole ? (int64_t)le::GetU64LE(header + 8) : -1;
    const int64_t count = whole ? (int64_t)le::GetU32LE(header + 16) : 0;
    whole = whole && oldSize >= 0 && size >= kHeaderSize + count * kEntrySize;
    std::vector<uint8_t> entries;
    if (whole) {
        CheckWord check;
        check.Add(header, 20);
        for (int64_t i = 0; whole && i < count;) {
            const int64_t n = std::min<int64_t>((int64_t)kPagesAtOnce, count - i);
            entries.resize((size_t)n * kEntrySize);
            whole = journal->ReadAt(kHeaderSize + i * kEntrySize, entries.data(), (uint32_t)entries.size()) ==
                    (uint32_t)entries.size();
            // Must hold before the second pass, which takes oldSize - at as a length: for a page
            // past the end that would be negative and turn into a huge unsigned number.
            for (int64_t k = 0; whole && k < n; ++k)
                whole = (int64_t)le::GetU32LE(entries.data() + k * kEntrySize) * kPageSize < oldSize;
            if (whole) check.Add(entries.data(), entries.size());
            i += n;
        }
        whole = whole && check.Value() == le::GetU32LE(header + 20);
    }
    if (!whole) {
        journal.reset();
        Remove();
        return 0;
    }

    // Second pass: every page back, then the old size.
    bool ok = true;
    // Entries are read again rather than kept from the first pass, so memory stays at 64 entries
    // however long the journal is.
    for (int64_t i = 0; ok && i < count;) {
        const int64_t n = std::min<int64_t>((int64_t)kPagesAtOnce, count - i);
        entries.resize((size_t)n * kEntrySize);
        ok = journal->ReadAt(kHeaderSize + i * kEntrySize, entries.data(), (uint32_t)entries.size()) ==
             (uint32_t)entries.size();
        for (int64_t k = 0; ok && k < n; ++k) {
            const uint8_t* entry = entries.data() + k * kEntrySize;
            const int64_t at = (int64_t)le::GetU32LE(entry) * kPageSize;
            const uint32_t length = (uint32_t)std::min<int64_t>(kPageSize, oldSize - at);
            ok = file.WriteAt(at, entry + 4, length);
        }
        i += n;
    }
    // Truncate cuts off what the commit added past the old size. The flush must succeed before the
    // journal goes, since another try would need it; a repeated playback writes the same bytes to
    // the same places.
    ok = ok && file.Truncate(oldSize) && file.Flush();
    journal.reset();
    if (!ok) return -1;
    // A journal that can be neither deleted nor wiped is a failure even with the pages back:
    // played again later, it would undo newer commits.
    return Remove() ? 1 : -1;  // keeps (3)
}

bool CCommitJournal::Remove()
{
    if (!IsAttached()) return false;
    if (m_opener->Remove(m_path)) return true;
    // The file stays: wipe its header so that it can never be played back.
    std::unique_ptr<IFileAccess> journal = m_opener->Open(m_path, FileOpenMode::ReadWrite);
    // Zeros fail the magic test in PlayBack. Exists still reports the wiped file, and the next
    // PlayBack tries again to delete it.
    const uint8_t zeros[kHeaderSize] = {};
    return journal && journal->WriteAt(0, zeros, kHeaderSize) && journal->Flush();
}

int SettleCommitJournal(IFileOpener* opener, const std::wstring& familyFilePath)
{
    CCommitJournal journal;
    journal.Attach(opener, familyFilePath);
    if (!journal.IsAttached() || !journal.Exists()) return 1;
    if (!opener->Exists(familyFilePath)) return journal.Remove() ? 1 : -1;  // keeps (2) of JournalSettle.h
    std::unique_ptr<IFileAccess> file = opener->Open(familyFilePath, FileOpenMode::ReadWrite);
    if (!file) return -1;
    // 0 counts as settled too: a journal that was never whole means the commit had not begun to
    // write.
    if (journal.PlayBack(*file) >= 0) return 1;
    SetLastError(ERROR_WRITE_FAULT);
    return -1;
}
