// tests/afx/FileTest.cpp
// CFile on real files (open failures with their causes, reads, writes,
// seeks, lengths), CMemFile growth and fixed buffers, CStdioFile lines.
#include <gtest/gtest.h>
#include "afx/afx.h"
#include "tests/support/TestPaths.h"

// Runs the file classes against a scratch folder and memory buffers and compares the results byte
// by byte. The disk tests write inside a block of their own, so that the file is closed and its
// data written out before the path is read back or opened again. Failures arrive either in an
// exception object passed to Open or as a thrown pointer, which the catcher has to Delete(). The
// last test compares paths as names of files, without opening them.
TEST(File, OpenFailuresGiveTheirCause)
{
    testpaths::ScratchDir dir;
    CString readOnly = dir.File(L"ro.txt").c_str();
    ASSERT_TRUE(testpaths::WriteFileBytes((LPCWSTR)readOnly, "x"));
    // Makes opening for writing fail with access denied. The attribute is taken off again at the
    // end, because Windows refuses to delete a read-only file.
    ASSERT_TRUE(::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_READONLY));
    const struct { std::wstring path; UINT flags; int cause; } cases[] = {
        {dir.File(L"missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {(LPCWSTR)readOnly, CFile::modeWrite, CFileException::accessDenied},
        {dir.Path(), CFile::modeWrite, CFileException::accessDenied},
        {dir.File(L"no\\such\\folder\\new.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
    };
    for (const auto& c : cases) {
        // Each row is tried both ways: Open returns FALSE and fills e, the constructor throws. A
        // fresh e per row keeps an earlier cause from passing for this one.
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e)) << c.path;
        EXPECT_EQ(e.m_cause, c.cause) << c.path;
        EXPECT_NE(e.m_lOsError, 0);
        EXPECT_STREQ(e.m_strFileName, c.path.c_str());
        // The throwing constructor reports the same cause.
        int thrown = 0;
        try {
            CFile g(c.path.c_str(), c.flags);
        } catch (CFileException* pe) {
            thrown = pe->m_cause;
            pe->Delete();
        }
        EXPECT_EQ(thrown, c.cause) << c.path;
    }
    ::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_NORMAL);

    int removeCause = 0;
    try { CFile::Remove(dir.File(L"missing.txt").c_str()); }
    catch (CFileException* pe) { removeCause = pe->m_cause; pe->Delete(); }
    EXPECT_EQ(removeCause, CFileException::fileNotFound);
}

TEST(File, ReadWriteSeekLength)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"data.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        // Five back from the end of 11 bytes is position 6, where "world" starts.
        EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
        // Zero-filled, because Read adds no terminator and the text is compared as a string.
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // short read at the end
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(f.Read(buf, 4), 0u);
        // The position was 11, behind the new end; it comes out at 5, and "hello" is what stays in
        // the file.
        f.SetLength(5);
        EXPECT_EQ(f.GetPosition(), 5u);
        EXPECT_STREQ(f.GetFileName(), L"data.bin");
        EXPECT_STREQ(f.GetFileTitle(), L"data");
    }
    EXPECT_EQ(testpaths::ReadFileBytes(path), "hello");
    {
        // modeNoTruncate keeps the contents.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // The file opens at position 0, so without this step the "!" would replace the "h".
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(testpaths::ReadFileBytes(path), "hello!");
    CFileStatus st;
    EXPECT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(st.m_size, 6u);
    EXPECT_GT(st.m_mtime.GetTime(), 0);
    CFile::Rename(path.c_str(), dir.File(L"moved.bin").c_str());
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), st));
}

TEST(File, MemFileGrowsAndFixedBufferDoesNot)
{
    CMemFile m(16);
    // Moves past the end of an empty file; the write then covers bytes 4 and 5, which makes the
    // length 6.
    m.Seek(4, CFile::begin);
    m.Write("ab", 2);                            // the gap reads as zeros
    EXPECT_EQ(m.GetLength(), 6u);
    m.SeekToBegin();
    char buf[8];
    EXPECT_EQ(m.Read(buf, 8), 6u);
    EXPECT_EQ(std::string(buf, 6), std::string("\0\0\0\0ab", 6));
    // The read left the position at 6, so 100 writes of 10 bytes end at 1006, far beyond the first
    // block of 16.
    for (int i = 0; i < 100; ++i) m.Write("0123456789", 10);
    EXPECT_EQ(m.GetLength(), 1006u);
    // Detach hands the block to the caller, who has to free() it, and leaves the file empty.
    BYTE* block = m.Detach();
    EXPECT_EQ(block[4], 'a');
    free(block);
    EXPECT_EQ(m.GetLength(), 0u);

    BYTE fixed[4] = {1, 2, 3, 4};
    // The file works directly on the caller's array, as the changed fixed[0] shows. No growth step
    // is given, so a write past the fourth byte throws a CMemoryException.
    CMemFile f(fixed, sizeof fixed);
    EXPECT_EQ(f.GetLength(), 4u);
    f.Write("\x09", 1);
    EXPECT_EQ(fixed[0], 9);
    f.SeekToEnd();
    bool memoryFull = false;
    try { f.Write("x", 1); }
    catch (CMemoryException* e) { memoryFull = true; e->Delete(); }
    EXPECT_TRUE(memoryFull);
}

TEST(File, StdioLines)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"lines.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"first\nsecond\n");
        f.WriteString(L"last");
    }
    EXPECT_EQ(testpaths::ReadFileBytes(path), "first\r\nsecond\r\nlast");
    CStdioFile f(path.c_str(), CFile::modeRead);
    // Lines come back without their line break. The last one has none in the file and still
    // counts, which gives three "|".
    CString line, all;
    while (f.ReadString(line)) all += line + L"|";
    EXPECT_STREQ(all, L"first|second|last|");
}

TEST(Paths, SameFileByFullLongPathCaseIgnored)
{
    testpaths::ScratchDir dir;
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"Ιωάννα Łódź.kyv"), "x"));
    const std::wstring file = dir.File(L"Ιωάννα Łódź.kyv");
    wchar_t shortName[MAX_PATH] = L"";
    // A volume may keep no short names; the call then fails or gives the same path back, and the
    // last case compares the file with itself.
    const bool hasShort = ::GetShortPathNameW(file.c_str(), shortName, MAX_PATH) > 0 && file != shortName;
    struct Case { std::wstring a, b; BOOL same; const char* why; };
    const Case cases[] = {
        {file, dir.File(L"ΙΩΆΝΝΑ ŁÓDŹ.KYV"), TRUE, "case of Greek and Polish letters ignored"},
        {file, dir.Path() + L"\\sub\\..\\Ιωάννα Łódź.kyv", TRUE, "another road to the same file"},
        {file, dir.File(L"Ιωάννα Lodz.kyv"), FALSE, "another name"},
        {dir.File(L"new.kyv"), dir.File(L"NEW.KYV"), TRUE, "files that do not exist yet"},
        {file, L"", FALSE, "an empty path names nothing"},
        {hasShort ? std::wstring(shortName) : file, file, TRUE, "a short name of the same file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxComparePath(c.a.c_str(), c.b.c_str()), c.same) << c.why;
}
