// tests/app/HotJournal.h
// Puts the program's engine into the state a disk gone in the middle of a
// commit leaves: the open family file has taken part of a commit, the
// commit's journal beside it is hot (it holds the file's pages from before
// the commit), and the engine has failed, since putting the pages back was
// refused as well. The file layer between the engine and the disk passes
// everything through and refuses writes to the family file once its budget
// is spent; the engine keeps it until the test ends.
#ifndef KYV_TESTS_APP_HOTJOURNAL_H
#define KYV_TESTS_APP_HOTJOURNAL_H

#include <gtest/gtest.h>

#include "db/engine/CommitJournal.h"
#include "db/engine/FileAccess.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "tests/support/TestPaths.h"

namespace hotjournal {

// The disk as the engine sees it. writesLeft >= 0: that many more writes to
// the family file succeed, then every one fails (a write, a cut); < 0: all pass.
class RefusingDisk : public IFileOpener {
public:
    std::wstring familyFile;
    int writesLeft = -1;

    std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) override
    {
        std::unique_ptr<IFileAccess> file = DefaultFileOpener().Open(path, mode);
        if (!file || _wcsicmp(path.c_str(), familyFile.c_str()) != 0)
            return file;
        return std::unique_ptr<IFileAccess>(new Guarded(*this, std::move(file)));
    }
    bool Remove(const std::wstring& path) override { return DefaultFileOpener().Remove(path); }
    bool Exists(const std::wstring& path) override { return DefaultFileOpener().Exists(path); }

private:
    class Guarded : public IFileAccess {
    public:
        Guarded(RefusingDisk& disk, std::unique_ptr<IFileAccess> file) : m_disk(disk), m_file(std::move(file)) {}
        uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override { return m_file->ReadAt(pos, buf, len); }
        bool WriteAt(int64_t pos, const void* buf, uint32_t len) override
        {
            return Spend() && m_file->WriteAt(pos, buf, len);
        }
        bool Flush() override { return m_file->Flush(); }
        int64_t Size() override { return m_file->Size(); }
        bool Truncate(int64_t size) override { return Spend() && m_file->Truncate(size); }

    private:
        bool Spend()
        {
            if (m_disk.writesLeft == 0)
                return false;
            if (m_disk.writesLeft > 0)
                --m_disk.writesLeft;
            return true;
        }
        RefusingDisk& m_disk;
        std::unique_ptr<IFileAccess> m_file;
    };
};

// The one disk layer of the test run (the engine may hold its files after
// a test ends, so it lives as long as the process).
inline RefusingDisk& Disk()
{
    static RefusingDisk disk;
    return disk;
}

// Reopens the engine's open family file `path` over the refusing disk and
// adds one individual in a commit that stops after the first write to the
// file. The journal is then hot, the file holds part of the commit and the
// engine refuses every write. `keepRefusing`: the disk stays refusing (a
// journal that cannot be played back), else it works again. `before`: the
// file's bytes before the commit, which the journal puts back.
inline void Make(const std::wstring& path, std::string& before, bool keepRefusing = false)
{
    RefusingDisk& disk = Disk();
    disk.familyFile = path;
    disk.writesLeft = -1;
    K5_CloseFileSimple();
    K5_GetEngine()->SetFileOpener(&disk);
    ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);
    before = testpaths::ReadFileBytes(path);
    ASSERT_EQ(K5_BeginTransaction(), 1);
    CIndividual ind;
    ind.AddName(new CName(L"Half /Committed/", kNamePrimary));
    ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
    disk.writesLeft = 1;
    ASSERT_EQ(K5_CommitTransaction(), 0);
    ASSERT_TRUE(K5_GetEngine()->HasFailed()) << "the journal could not be played back at once";
    ASSERT_TRUE(DefaultFileOpener().Exists(CCommitJournal::PathFor(path))) << "the journal is hot";
    ASSERT_NE(testpaths::ReadFileBytes(path), before) << "the file holds part of the commit";
    disk.writesLeft = keepRefusing ? 0 : -1;
}

// Puts the plain disk back under the engine for the files it opens next.
inline void Restore()
{
    Disk().writesLeft = -1;
    K5_GetEngine()->SetFileOpener(nullptr);
}

inline bool JournalBeside(const std::wstring& path)
{
    return DefaultFileOpener().Exists(CCommitJournal::PathFor(path));
}

} // namespace hotjournal

#endif
