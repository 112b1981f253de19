// tests/base/TempFilesTest.cpp
// Temp names and folder choice, temp-file creation, free space, file-error
// messages, copying and folder-tree deletion.
#include <gtest/gtest.h>

#include <cwctype>
#include <set>

#include "tests/support/TestPaths.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/MessageBoxCapture.h"
#include "base/FileChecks.h"
#include "base/TempFiles.h"
#include "winshim/DiskSpace.h"
#include "lang/KyvRes.h"

namespace {

// Checks temporary files from the parts up: prefix, counter and folder choice run on fixed numbers
// and lambdas, then the functions that create files run on the disk. A temp name is made of up to
// three prefix characters, a five-digit hexadecimal counter and .TMP, and the tests pin how taken
// names are stepped over. The rest covers free space, error messages, copying, deletion and access
// checks. Message boxes are captured for comparison, with the language library loaded first.
// Deletion by pattern works on the current folder, so those tests move into a scratch folder
// beforehand.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Restores the current folder when the test ends.
struct CurrentFolder {
    // Declare the object after the scratch directory: it is then destroyed first, and the process
    // has left the folder before that directory goes.
    wchar_t saved[MAX_PATH];
    explicit CurrentFolder(const std::wstring& to)
    {
        GetCurrentDirectoryW(MAX_PATH, saved);
        SetCurrentDirectoryW(to.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryW(saved); }
};

} // namespace

TEST(TempFiles, PrefixAndName)
{
    // The whole prefix is checked before it is cut: abcd: falls back to ~JX although its first
    // three letters would do.
    const struct { const wchar_t* prefix; const wchar_t* expected; } cases[] = {
        {L"ABCDEF", L"ABC"}, {L"Q", L"Q"}, {L"ab", L"ab"}, {nullptr, L"~JX"},
        {L"", L"~JX"}, {L"a:b", L"~JX"}, {L"x\\y", L"~JX"}, {L"abcd:", L"~JX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tempfiles::Prefix(c.prefix), c.expected) << (c.prefix ? c.prefix : L"(null)");
    // The counter is padded to five digits, so 0x1A becomes 0001A. 0xFFFFF is the largest value
    // that fits.
    EXPECT_EQ(tempfiles::NameFor(L"C:\\T\\~JX", 0x1A), L"C:\\T\\~JX0001A.TMP");
    EXPECT_EQ(tempfiles::NameFor(L"Q", 0xFFFFF), L"QFFFFF.TMP");
}

TEST(TempFiles, CounterWrapsOnceAround)
{
    std::vector<uint32_t> seen;
    // The callback returns true to accept a counter and end the walk. Refusing them all must end
    // after one round with false, not loop for ever.
    EXPECT_FALSE(tempfiles::WalkCounters(0xFFFFF, [&](uint32_t n) { seen.push_back(n); return false; }));
    ASSERT_EQ(seen.size(), 0x100000u);   // every counter exactly once
    EXPECT_EQ(seen[0], 0xFFFFFu);
    EXPECT_EQ(seen[1], 0u);
    EXPECT_EQ(seen[2], 1u);
    // The walk ends on the counter just before its start.
    EXPECT_EQ(seen.back(), 0xFFFFEu);

    seen.clear();
    EXPECT_TRUE(tempfiles::WalkCounters(5, [&](uint32_t n) { seen.push_back(n); return n == 2; }));
    EXPECT_EQ(seen.front(), 5u);
    EXPECT_EQ(seen.back(), 2u);
    // From 5 to 0xFFFFF there are 0x100000 - 5 counters, and 0, 1 and 2 after the wrap add three.
    EXPECT_EQ(seen.size(), 0x100000u - 2);
}

TEST(TempFiles, ResumeCounterSkipsNamesFoundTaken)
{
    struct Case {
        uint32_t start, lastStart, lastFound, expected;
        const char* why;
    };
    // A start between lastStart and lastFound, both included, resumes at lastFound + 1, and a
    // start outside is kept. The stretch is measured around the 20-bit ring: from 0xFFFFE, the
    // start 0x00002 is 4 steps on and the end 0x00003 is 5, so it lies inside and gives 0x00004.
    const Case cases[] = {
        {100, 100, 105, 106, "same second: past the names handed out"},
        {103, 100, 105, 106, "clock moved into the stretch found taken"},
        {105, 100, 105, 106, "clock reached the name handed out"},
        {200, 100, 105, 200, "clock past the stretch: its own start"},
        {99, 100, 105, 99, "clock before the stretch: its own start"},
        {0x00002, 0xFFFFE, 0x00003, 0x00004, "stretch across the wrap"},
        {0xFFFFE, 0xFFFFE, 0xFFFFF, 0x00000, "the last counter handed out: on from 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tempfiles::ResumeCounter(c.start, c.lastStart, c.lastFound), c.expected) << c.why;
}

TEST(TempFiles, MakeTempFileNameNeverGivesATakenName)
{
    // Names made one after the other, each created before the next is asked
    // for, as the sorted lists do.
    std::vector<std::wstring> made;
    for (int i = 0; i < 5; ++i) {
        // Only a name is returned and no file is made, so the next call can avoid this name only
        // because the file is written below.
        const std::wstring name = (LPCWSTR)MakeTempFileName(0, L"KYVTEST");
        ASSERT_FALSE(name.empty());
        EXPECT_FALSE(Exists(name)) << name;
        ASSERT_TRUE(testpaths::WriteFileBytes(name, "taken"));
        made.push_back(name);
    }
    for (const std::wstring& name : made) {
        EXPECT_EQ(testpaths::ReadFileBytes(name), "taken") << "an existing file was handed out";
        // The files were not made in a scratch directory, so the test removes them itself.
        DeleteFileW(name.c_str());
    }
}

TEST(TempFiles, FolderChoice)
{
    struct Case {
        DWORD temp, family, c, d;   // free bytes of each candidate
        DWORD required;
        const wchar_t* folder;      // expected choice
        DWORD free;                 // expected result
        const char* why;
    };
    const Case cases[] = {
        {101, 500, 900, 900, 100, L"T:\\tmp\\", 101, "temp folder with more than asked"},
        {100, 500, 900, 900, 100, L"F:\\fam\\", 500, "exactly the required bytes are not enough"},
        {10, 50, 900, 2000, 100, L"C:\\", 900, "first root with enough, in drive order"},
        {10, 50, 60, 70, 100, L"D:\\", 70, "none enough: the most space"},
        {10, 5, 0, 0, 100, L"T:\\tmp\\", 10, "family folder with less than the temp folder is skipped"},
    };
    for (const Case& c : cases) {
        tempfiles::FolderSources src;
        src.tempPath = L"T:\\tmp\\";
        src.familyOrCurrent = L"F:\\fam";   // gets its backslash
        src.roots = {L"C:\\", L"D:\\"};
        // Answers by the first letter of the path, so no real drive is queried and the numbers
        // stay fixed.
        src.freeSpace = [&](const std::wstring& p) {
            return p[0] == L'T' ? c.temp : p[0] == L'F' ? c.family : p[0] == L'C' ? c.c : c.d;
        };
        wchar_t out[MAX_PATH];
        EXPECT_EQ(tempfiles::ChooseFolderFrom(src, out, MAX_PATH, c.required), c.free) << c.why;
        EXPECT_STREQ(out, c.folder) << c.why;
    }
}

TEST(TempFiles, MakeTempFileNameGivesUnusedName)
{
    CString name = MakeTempFileName(0, L"KYVTEST");
    ASSERT_FALSE(name.IsEmpty());
    std::wstring n((LPCWSTR)name);
    size_t slash = n.find_last_of(L'\\');
    ASSERT_NE(slash, std::wstring::npos);
    std::wstring file = n.substr(slash + 1);
    // Three prefix letters, five digits and the four characters of ".TMP" make 12.
    ASSERT_EQ(file.size(), 3u + 5u + 4u);
    EXPECT_EQ(file.substr(0, 3), L"KYV");
    for (size_t i = 3; i < 8; ++i)
        EXPECT_TRUE(iswxdigit(file[i]) && !iswlower(file[i])) << file;
    EXPECT_EQ(file.substr(8), L".TMP");
    EXPECT_FALSE(Exists(n));
}

TEST(TempFiles, CreateTempFileNeverTakesAnExistingFile)
{
    testpaths::ScratchDir dir;
    std::wstring folder = dir.Path() + L"\\";
    // Occupy the names the counter starts with now and in the next seconds.
    uint32_t start = tempfiles::StartCounter();
    std::set<std::wstring> taken;
    for (uint32_t i = 0; i < 4; ++i) {
        // The mask wraps the counter as the walk does, in case the clock gives a start close to
        // 0xFFFFF.
        std::wstring name = tempfiles::NameFor(folder + L"~JX", (start + i) & 0xFFFFF);
        ASSERT_TRUE(testpaths::WriteFileBytes(name, "keep"));
        taken.insert(name);
    }
    std::wstring created;
    {
        CFileHandle file;
        // Starts at a value that is not 0, so the check below proves that success writes 0.
        DWORD error = 99;
        // A null prefix gives ~JX, the prefix of the names occupied above, so the call really does
        // run into them.
        ASSERT_EQ(file.CreateTempFile(nullptr, 0, &error, folder.c_str()), 1);
        EXPECT_EQ(error, 0u);
        created = file.Path();
        EXPECT_EQ(taken.count(created), 0u);
        EXPECT_EQ(created.compare(0, folder.size(), folder), 0);
        EXPECT_TRUE(Exists(created));
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file.Handle(), "x", 1, &written, nullptr));
    }
    EXPECT_FALSE(Exists(created)) << "deleted when closed";
    for (const std::wstring& name : taken)
        EXPECT_EQ(testpaths::ReadFileBytes(name), "keep") << "an existing file was touched";
}

TEST(TempFiles, CreateTempFileRefusesAFolderWithoutSpace)
{
    testpaths::ScratchDir dir;
    std::wstring folder = dir.Path() + L"\\";
    CFileHandle file;
    DWORD error = 0;
    // A folder whose drive cannot be read has 0 bytes free.
    EXPECT_EQ(file.CreateTempFile(L"~JX", 1, &error, L"\\\\nosuchserver\\share\\"), 0);
    EXPECT_NE(error, 0u);
    // The same object is used again after the failure, which must not have left it unusable.
    EXPECT_EQ(file.CreateTempFile(L"~JX", 0, &error, folder.c_str()), 1) << "no space asked: created";
    file.Close();
    EXPECT_EQ(file.Handle(), INVALID_HANDLE_VALUE);
    DWORD missing = 0;
    EXPECT_EQ(file.Open(L"", GENERIC_READ, 0, OPEN_EXISTING, 0, &missing), 0);
    EXPECT_EQ(missing, 0u) << "an empty path fails with error 0";
}

TEST(TempFiles, FreeSpaceSplitsSixtyFourBits)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    uint64_t expected = 0;
    wchar_t root[4] = {temp[0], L':', L'\\', 0};
    ASSERT_TRUE(GetDiskFreeSpaceExWrap(root, &expected, nullptr, nullptr));
    // A nonzero start shows that the high half is written even when it is 0.
    DWORD high = 12345;
    DWORD low = GetFreeDiskSpace(temp, &high);
    // The drive may change between the two calls by a little.
    uint64_t got = ((uint64_t)high << 32) | low;
    EXPECT_NEAR((double)got, (double)expected, 64.0 * 1024 * 1024);
    DWORD narrow = GetFreeDiskSpace(temp);
    // Without a place for the high half, the result is capped instead of cut. With 5 GB free the
    // halves are 1 and 0x40000000, and the low one alone would read as 1 GB.
    EXPECT_EQ(narrow, high ? 0xFFFFFFFFu : low);
    EXPECT_EQ(GetFreeDiskSpace(L"\\\\server"), 0u) << "no readable root";
}

TEST(TempFiles, FileErrorMessages)
{
    LanguageLibraryScope lang;
    testsupport::MessageBoxCapture capture;
    ShowFileError(2, L"Sort", L"Temp File");
    ShowFileError(-2, L"Sort", L"Temp File");
    // Without a string id, cause 0 still shows a box with a general text. With an id, as in the
    // next call, it is silent, so five calls make four boxes and the last box belongs to cause
    // -13.
    ShowFileError(0, L"Sort", L"Temp File");
    ShowFileErrorWithId(0, IDS_FILE_COPY, L"C:\\x.kyv");
    ShowFileErrorWithId(-13, IDS_FILE_COPY, L"C:\\x.kyv");
    const auto& boxes = capture.Boxes();
    ASSERT_EQ(boxes.size(), 4u) << "cause 0 with a string id shows nothing";
    EXPECT_EQ(boxes[0].text, boxes[1].text) << "the sign of the cause is dropped";
    EXPECT_EQ(boxes[0].text, L"Sort failed on the Temp File.\nCause 2: the file could not be found.");
    EXPECT_EQ(boxes[2].text, L"Some kind of unknown file error");
    EXPECT_EQ(boxes[3].text, L"The file could not be copied: C:\\x.kyv\nCause 13: the disk is full.");
    // The mask separates the icon from the button flags in the same value.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONERROR);
    EXPECT_EQ(boxes[0].caption, L"Kyvolon");
}

TEST(TempFiles, CrtErrorTextIsOneSharedBuffer)
{
    const wchar_t* first = GetCrtErrorText(2);
    // The text is copied before the second call, which overwrites the buffer that first points to.
    std::wstring text(first);
    EXPECT_FALSE(text.empty());
    const wchar_t* second = GetCrtErrorText(13);
    EXPECT_EQ(first, second);
    EXPECT_NE(text, std::wstring(first));
}

TEST(TempFiles, CopyFiles)
{
    testpaths::ScratchDir dir;
    const std::wstring empty = dir.File(L"empty.bin"), big = dir.File(L"big.bin"), out = dir.File(L"out.bin");
    ASSERT_TRUE(testpaths::WriteFileBytes(empty, ""));
    std::string bytes(65536, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (char)(i * 7);
    ASSERT_TRUE(testpaths::WriteFileBytes(big, bytes));

    // The target does not exist yet: copying an empty file must still create it.
    EXPECT_EQ(CopyFileByCFile(empty.c_str(), out.c_str(), FALSE), 0);
    EXPECT_EQ(testpaths::ReadFileBytes(out), "");
    EXPECT_EQ(CopyFileByCFile(big.c_str(), out.c_str(), FALSE), 0);
    EXPECT_EQ(testpaths::ReadFileBytes(out), bytes);
    // TRUE adds to the 65536 bytes already there, while the FALSE call before it replaced the
    // content.
    EXPECT_EQ(CopyFileByCFile(big.c_str(), out.c_str(), TRUE), 0);
    EXPECT_EQ(testpaths::ReadFileBytes(out), bytes + bytes) << "append";

    // The sign tells which side failed and the number tells why: 2 is a missing file, 3 a missing
    // folder.
    EXPECT_EQ(CopyFileByCFile(dir.File(L"missing.bin").c_str(), out.c_str(), FALSE), 2) << "source: positive";
    EXPECT_EQ(CopyFileByCFile(big.c_str(), dir.File(L"no\\such\\out.bin").c_str(), FALSE), -3) << "target: negative";
    EXPECT_EQ(CopyFileByCFile(big.c_str(), dir.File(L"absent.bin").c_str(), TRUE), -2)
        << "append needs an existing target";

    {
        // The target comes first in the call below and the source second. The block closes both
        // files before the result is read back.
        CFile in(big.c_str(), CFile::modeRead), part(dir.File(L"part.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        DWORD copied = 0;
        EXPECT_EQ(CopyFileData(part, in, 40000, &copied), 0);
        EXPECT_EQ(copied, 40000u);
    }
    EXPECT_EQ(testpaths::ReadFileBytes(dir.File(L"part.bin")), bytes.substr(0, 40000));

    LanguageLibraryScope lang;
    testsupport::MessageBoxCapture capture;
    EXPECT_EQ(CopyFileReportingErrors(big.c_str(), dir.File(L"no\\out.bin").c_str(), FALSE), -3);
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_NE(capture.Boxes()[0].text.find(L"no\\out.bin"), std::wstring::npos) << "names the failing target";
}

TEST(TempFiles, DeleteFolderTreeStaysInside)
{
    testpaths::ScratchDir dir;
    const std::wstring root = dir.File(L"root"), outside = dir.File(L"outside");
    for (const std::wstring& f : {root, root + L"\\sub", root + L"\\sub\\deeper", outside})
        ASSERT_TRUE(CreateDirectoryW(f.c_str(), nullptr));
    for (const std::wstring& f : {root + L"\\a.txt", root + L"\\sub\\b.txt", root + L"\\sub\\deeper\\c.txt",
                                  outside + L"\\precious.txt", dir.File(L"beside.txt")})
        ASSERT_TRUE(testpaths::WriteFileBytes(f, "x"));
    // Creating a link can fail for lack of privilege. The check at the end holds either way, and
    // the flag only changes its message.
    bool linked = CreateSymbolicLinkW((root + L"\\link").c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
    {
        CurrentFolder in(root);
        // The call takes a pattern and no folder, so it acts on the current folder, set just
        // above.
        DeleteFolderTree(L"*.*", TRUE);
        wchar_t now[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, now);
        EXPECT_EQ(_wcsicmp(now, root.c_str()), 0) << "the current folder is given back";
    }
    EXPECT_FALSE(Exists(root + L"\\a.txt"));
    EXPECT_FALSE(Exists(root + L"\\sub"));
    EXPECT_TRUE(Exists(dir.File(L"beside.txt")));
    // Following the link into the other folder would have deleted this file.
    EXPECT_TRUE(Exists(outside + L"\\precious.txt")) << (linked ? "followed a link" : "no link made");
}

TEST(TempFiles, DeleteFolderTreeWithoutRecursionKeepsFolders)
{
    testpaths::ScratchDir dir;
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"sub").c_str(), nullptr));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"sub\\b.txt"), "x"));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"a.tmp"), "x"));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"a.txt"), "x"));
    CurrentFolder in(dir.Path());
    // Only matching files directly in the current folder go: a.txt has another extension and sub
    // is not entered.
    DeleteFolderTree(L"*.tmp", FALSE);
    EXPECT_FALSE(Exists(dir.File(L"a.tmp")));
    EXPECT_TRUE(Exists(dir.File(L"a.txt")));
    EXPECT_TRUE(Exists(dir.File(L"sub\\b.txt")));
}

TEST(TempFiles, CompanionFiles)
{
    testpaths::ScratchDir dir;
    for (const wchar_t* ext : {L"kyv", L"kyr", L"kys", L"kym", L"kyl"})
        ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(std::wstring(L"f.") + ext), "x"));
    // The family file itself must survive, and only the four files that share its name are
    // deleted.
    EXPECT_TRUE(DeleteCompanionFiles(dir.File(L"f.kyv").c_str()));
    EXPECT_TRUE(Exists(dir.File(L"f.kyv")));
    for (const wchar_t* ext : {L"kyr", L"kys", L"kym", L"kyl"})
        EXPECT_FALSE(Exists(dir.File(std::wstring(L"f.") + ext))) << ext;
    // The companions are gone by now, so a second call has nothing to delete and reports failure.
    EXPECT_FALSE(DeleteCompanionFiles(dir.File(L"f.kyv").c_str())) << "the last deletion failed";
}

TEST(FileChecks, AccessModes)
{
    testpaths::ScratchDir dir;
    const std::wstring ro = dir.File(L"ro.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(ro, "x"));
    ASSERT_TRUE(SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FileAccess(ro.c_str(), 0), 0);
    // Cleared first, so that the 13, permission denied, can only come from the next call.
    errno = 0;
    EXPECT_EQ(FileAccess(ro.c_str(), 2), -1);
    EXPECT_EQ(errno, 13);
    EXPECT_EQ(FileAccess(dir.File(L"none").c_str(), 0), -1);
    EXPECT_TRUE(FileExistsFind(ro.c_str()));
    EXPECT_FALSE(FileExistsFind(dir.File(L"none").c_str()));
    // Windows refuses to delete a read-only file, so the attribute is taken off before the scratch
    // directory is cleaned up.
    SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
}
