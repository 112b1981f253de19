// tests/winshim/ExtraEntriesTest.cpp
// The 8-bit paths of the extra entries (path and string helpers, the
// standard file search, name resolution), called directly so that every
// run checks them.
#include <gtest/gtest.h>

#include <string>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"

// Each row goes through both path helpers. A dot in a directory name does not count (Add.On\viewer
// has no extension), the last dot of the name does (archive.tar.gz gives .gz), and a leading
// backslash alone makes a path not relative.
TEST(ExtraEntries, PathAndStringHelpers)
{
    const struct { const wchar_t* path; const wchar_t* extension; BOOL relative; } paths[] = {
        {L"C:\\Tools\\Add.On\\viewer.dll", L".dll", FALSE},
        {L"C:\\Tools\\Add.On\\viewer", L"", FALSE},
        {L"archive.tar.gz", L".gz", TRUE},
        {L"\\\\server\\share\\файл.kyv", L".kyv", FALSE},
        {L"\\root\\.hidden", L".hidden", FALSE},
        {L"sub/dir.x/name", L"", TRUE},
        {L"", L"", TRUE},
    };
    for (const auto& c : paths) {
        const wchar_t* ext = ansi::PathFindExtensionW(c.path);
        // A path without an extension must give an empty text, not a null pointer, since the
        // checks below read through it.
        ASSERT_NE(ext, nullptr) << c.path;
        EXPECT_STREQ(ext, c.extension) << c.path;
        EXPECT_EQ(ext[wcslen(ext)], L'\0');
        EXPECT_EQ(ansi::PathIsRelativeW(c.path), c.relative) << c.path;
    }
    const wchar_t* text = L"C:\\Programs\\OrdVSWin.EXE";
    // The match ignores case and points into the searched text: 3 units of drive, 9 of directory
    // and 3 of "Ord" put it at 15.
    EXPECT_EQ(ansi::StrStrIW(text, L"vswin.exe"), text + 15);
    EXPECT_EQ(ansi::StrStrIW(text, L"VSWin.exe "), nullptr);
    EXPECT_EQ(ansi::StrStrIW(text, L""), text);
    EXPECT_EQ(ansi::StrStrIW(L"Ёлка и ёж", L"ЁЖ"), nullptr) << "case folding beyond Latin is the run time's";
}

TEST(ExtraEntries, StandardSearchAndNoNameResolution)
{
    testpaths::ScratchDir dir;
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"family.kyv"), "x"));
    WIN32_FIND_DATAW data = {};
    HANDLE h = ansi::FindFirstFileExW(dir.File(L"*.kyv").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                      nullptr, FIND_FIRST_EX_LARGE_FETCH);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"family.kyv");
    FindClose(h);
    // The pattern matches the file just written, so the failure comes from the search option, not
    // from an empty directory.
    EXPECT_EQ(ansi::FindFirstFileExW(dir.File(L"*").c_str(), FindExInfoStandard, &data, FindExSearchLimitToDirectories,
                                     nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CALL_NOT_IMPLEMENTED);

    // The non-null start value shows that the failing call itself clears the result.
    PADDRINFOW found = reinterpret_cast<PADDRINFOW>(1);
    EXPECT_EQ(ansi::GetAddrInfoW(L"localhost", L"80", nullptr, &found), EAI_FAIL);
    EXPECT_EQ(found, nullptr);
    ansi::FreeAddrInfoW(nullptr);
}
