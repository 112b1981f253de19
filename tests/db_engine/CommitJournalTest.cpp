// tests/db_engine/CommitJournalTest.cpp
// The commit journal on its own: a whole journal puts the old pages and the
// old size back; one that is short, mixed up or of another page size was
// never whole, is removed and changes nothing; a new family file never
// inherits the journal of an older file of its name.
#include "db/engine/CommitJournal.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kFile = L"j.kyv";

// A file of two and a half pages, each byte telling its place.
std::string OldFile()
{
    std::string bytes(2 * 4096 + 2048, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (char)(i * 7 + i / 4096);
    return bytes;
}

TEST(CommitJournal, PlaysBackOnlyAWholeJournal)
{
    struct Case {
        const char* damage;
        int expected;  // PlayBack's result
        void (*spoil)(std::string& journal);
    };
    const Case cases[] = {
        {"none", 1, [](std::string&) {}},
        {"cut short by a byte", 0, [](std::string& j) { j.pop_back(); }},
        {"a byte of a page changed", 0, [](std::string& j) { j[CCommitJournal::kHeaderSize + 100] ^= 1; }},
        {"the header never written", 0, [](std::string& j) { std::fill(j.begin(), j.begin() + 24, '\0'); }},
        {"another page size", 0, [](std::string& j) { kit::PutWord(j, 4, 8192); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        kit::MemoryOpener files;
        const std::string old = OldFile();
        files.Set(kFile, old);
        CCommitJournal journal;
        journal.Attach(&files, kFile);
        {
            std::unique_ptr<IFileAccess> file = files.Open(kFile, FileOpenMode::ReadWrite);
            ASSERT_TRUE(journal.Write(*file, {2, 0}, (int64_t)old.size()));
        }
        // The commit overwrites pages 0 and 2 and grows the file.
        std::string changed = old;
        changed[5] = 'x';
        changed[2 * 4096 + 9] = 'y';
        changed += std::string(5000, 'z');
        files.Set(kFile, changed);

        const std::wstring path = CCommitJournal::PathFor(kFile);
        std::string bytes = files.Get(path);
        ASSERT_EQ(bytes.size(), (size_t)CCommitJournal::kHeaderSize + 2 * CCommitJournal::kEntrySize);
        c.spoil(bytes);
        files.Set(path, bytes);

        std::unique_ptr<IFileAccess> file = files.Open(kFile, FileOpenMode::ReadWrite);
        EXPECT_EQ(journal.PlayBack(*file), c.expected);
        EXPECT_EQ(files.Get(kFile), c.expected == 1 ? old : changed);
        EXPECT_FALSE(files.Exists(path));
    }
}

TEST(CommitJournal, ANewFamilyFileRemovesAnOlderFilesJournal)
{
    kit::MemoryOpener files;
    const std::wstring path = CCommitJournal::PathFor(kFile);
    EXPECT_EQ(path, L"j.kyj");
    files.Set(kFile, OldFile());
    {
        CCommitJournal journal;
        journal.Attach(&files, kFile);
        std::unique_ptr<IFileAccess> file = files.Open(kFile, FileOpenMode::ReadWrite);
        ASSERT_TRUE(journal.Write(*file, {0, 1}, 2 * 4096 + 2048));
    }
    CFamilyFileStore store;
    store.SetFileOpener(&files);
    ASSERT_EQ(store.CreateNew(kFile), 1);
    EXPECT_FALSE(files.Exists(path));
    EXPECT_EQ(store.OpenStore(kFile, 0), 1);
    EXPECT_EQ(files.Get(kFile).size(), (size_t)geo::kNewFileSize);
}

} // namespace
