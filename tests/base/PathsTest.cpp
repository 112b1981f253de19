// tests/base/PathsTest.cpp
// Path rules: roots, folder prefixes, splitting, extension marks, folder
// chains, language-library path, fitting to a width, centring.
#include <gtest/gtest.h>

#include "afx/AfxModule.h"
#include "tests/support/TestPaths.h"
#include "base/Paths.h"

#include "winshim/WideShell.h"

namespace {

// Exercises the path helpers against literal paths, mostly through tables whose last field is
// printed when a case fails. The text-only tests need no files, while others create a folder chain
// in a scratch directory, measure text on a memory device context or read resources from a DLL.
// The root expected for a path without a drive is built from the current directory, so the table
// holds on whichever drive the tests run. Tests that change the current directory or the resource
// handle save the old value and put it back.
std::wstring CurrentDriveRoot()
{
    wchar_t cur[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cur);
    return std::wstring(1, (wchar_t)towlower(cur[0])) + L":\\";
}

} // namespace

TEST(Paths, PathRoot)
{
    const std::wstring here = CurrentDriveRoot();
    struct Case { const wchar_t* path; int result; std::wstring root, rest; const char* why; };
    const Case cases[] = {
        {L"C:\\a\\b.txt", 3, L"C:\\", L"\\a\\b.txt", "drive letter"},
        {L"d:", 3, L"d:\\", L"", "drive letter alone"},
        {L"1:\\x", 0, L"", L"", "no letter before the colon"},
        {L"dir\\file", 3, here, L"dir\\file", "relative path: current drive, whole rest"},
        {L"\\top\\file", 3, here, L"\\top\\file", "one leading backslash"},
        {L"\\\\server\\share", 3, L"\\\\server\\share\\", L"", "ends with the share"},
        {L"\\\\server\\share\\x\\y", 3, L"\\\\server\\share\\", L"\\x\\y", "network path"},
        {L"\\\\server", 0, L"", L"", "server without share"},
        {L"\\\\server\\", 0, L"", L"", "nothing after the server's backslash"},
        {L"\\\\", 0, L"", L"", "nothing after the two backslashes"},
        {L"", 0, L"", L"", "empty"},
    };
    for (const Case& c : cases) {
        // Both buffers start as "?" so that the cases with result 0 prove the outputs are emptied,
        // not merely left alone.
        wchar_t root[MAX_PATH] = L"?", rest[MAX_PATH] = L"?";
        EXPECT_EQ(GetPathRoot(c.path, root, rest), c.result) << c.why;
        EXPECT_EQ(std::wstring(root), c.root) << c.why;
        EXPECT_EQ(std::wstring(rest), c.rest) << c.why;
    }
    wchar_t root[MAX_PATH];
    // The result adds 1 for a root written and 2 for a rest written, hence the 3 in the table.
    // With no output buffer it is 0, the same value as for a path that has no root.
    EXPECT_EQ(GetPathRoot(L"C:\\x", root, nullptr), 1);
    EXPECT_EQ(GetPathRoot(L"C:\\x", nullptr, root), 2);
    EXPECT_EQ(GetPathRoot(L"C:\\x", nullptr, nullptr), 0);
}

TEST(Paths, FolderPrefixLength)
{
    struct Case { const wchar_t* folder; const wchar_t* path; int expected; const char* why; };
    // The result is the offset at which the part below the folder begins: C:\Data has 7
    // characters, one backslash makes 8, and path + 8 is x.kyv. A match has to end at a backslash
    // or at the end of the path, which is why C:\Database gives 0.
    const Case cases[] = {
        {L"C:\\Data", L"c:\\data", 7, "equal ignoring case"},
        {L"C:\\Data", L"C:\\Dat", 0, "folder longer than the path"},
        {L"", L"C:\\x", 0, "empty folder"},
        {L"C:\\Data", L"C:\\Data\\x.kyv", 8, "one backslash counted"},
        {L"C:\\Data", L"C:\\Data\\\\x.kyv", 9, "both backslashes counted"},
        {L"C:\\Data\\", L"C:\\Data\\x.kyv", 8, "folder ending in a backslash"},
        {L"C:\\Data", L"C:\\Database", 0, "a longer folder name is no prefix"},
        {L"C:\\Other", L"C:\\Data\\x", 0, "different folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFolderPrefixLength(c.folder, c.path), c.expected) << c.why;
}

TEST(Paths, ExtensionMark)
{
    struct Case { const wchar_t* name; wchar_t ch; const wchar_t* expected; const char* why; };
    // Only a dot in the last path component counts as an extension, so C:\a.b\tree gets a new
    // ".r". A bare name with neither dot, backslash nor colon is the one form left untouched.
    const Case cases[] = {
        {L"tree.ged", L'r', L"tree.ger", "three-letter extension: last letter replaced"},
        {L"tree.html", L'x', L"tree.htmx", "longer extension: last letter replaced"},
        {L"tree.g", L'r', L"tree.gr", "short extension: appended"},
        {L"C:\\a.b\\tree", L'r', L"C:\\a.b\\tree.r", "no extension despite dots in folders"},
        {L"c:tree", L'l', L"c:tree.l", "drive without folder"},
        {L"tree", L'r', L"tree", "no dot, backslash or colon: unchanged"},
    };
    for (const Case& c : cases) {
        wchar_t buf[MAX_PATH];
        wcscpy(buf, c.name);
        ReplaceExtensionLastChar(buf, MAX_PATH, c.ch);
        EXPECT_STREQ(buf, c.expected) << c.why;
    }
    // Seven elements hold the six characters and the terminator. Adding ".l" would need nine, so
    // the call must leave the text whole instead of cutting it.
    wchar_t tight[7] = L"c:tree";
    ReplaceExtensionLastChar(tight, 7, L'l');
    EXPECT_STREQ(tight, L"c:tree") << "no room: unchanged";
    CString s(L"x\\name");
    ReplaceExtensionLastCharString(s, L'm');
    EXPECT_EQ(s, L"x\\name.m");
}

TEST(Paths, SplitAndBackslash)
{
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    // This compares pointers, not text: the function returns the folder buffer it was given. The
    // folder keeps its final backslash, so folder followed by file gives the path again.
    EXPECT_EQ(SplitPath(L"C:\\a\\b.txt", folder, file), folder);
    EXPECT_STREQ(folder, L"C:\\a\\");
    EXPECT_STREQ(file, L"b.txt");
    SplitPath(L"b.txt", folder, file);
    EXPECT_STREQ(folder, L"");
    EXPECT_STREQ(file, L"b.txt");
    CString f, n;
    SplitPathString(L"\\\\srv\\share\\x.kyv", &f, &n);
    EXPECT_EQ(f, L"\\\\srv\\share\\");
    EXPECT_EQ(n, L"x.kyv");

    // Six characters plus 2 is 8, which is not below a capacity of 8, so nothing is appended.
    wchar_t buf[8] = L"C:\\abc";
    AppendBackslashBuffer(buf, 8);
    EXPECT_STREQ(buf, L"C:\\abc") << "length + 2 must be below the capacity";
    AppendBackslashBuffer(buf, 9);
    EXPECT_STREQ(buf, L"C:\\abc\\");
    // An empty string has to stay empty, because a lone backslash would mean the root of the
    // current drive.
    CString empty;
    AppendBackslash(empty);
    EXPECT_TRUE(empty.IsEmpty());
    CString d(L"C:\\d");
    EXPECT_STREQ(AppendBackslash(d), L"C:\\d\\");
}

TEST(Paths, CreateDirectoryPathMakesTheChain)
{
    testpaths::ScratchDir dir;
    // The doubled backslash makes an empty component, which must be skipped and not end the chain.
    std::wstring deep = dir.Path() + L"\\a\\\\b\\c";
    wchar_t saved[MAX_PATH];
    // With TRUE the call also moves the process into the deepest folder it made, so the old folder
    // is kept here.
    GetCurrentDirectoryW(MAX_PATH, saved);
    EXPECT_EQ(CreateDirectoryPath(deep.c_str(), TRUE), 1);
    wchar_t now[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, now);
    // Leaves the new folder before the scratch directory goes out of scope, since Windows does not
    // remove a folder that is a process's current directory.
    SetCurrentDirectoryW(saved);
    EXPECT_NE(GetFileAttributesW((dir.Path() + L"\\a\\b\\c").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(_wcsicmp(now, (dir.Path() + L"\\a\\b\\c").c_str()), 0);
    EXPECT_EQ(CreateDirectoryPath(L"", FALSE), 0);
    EXPECT_EQ(CreateDirectoryPath(deep.c_str(), FALSE), 1) << "an existing path";
}

TEST(Paths, LanguageLibraryPath)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring expected(exe);
    // Only the extension is cut, so the language code joins the program name: tests.exe gives
    // testsEN.dll in the same folder.
    expected = expected.substr(0, expected.rfind(L'.')) + L"EN.dll";
    EXPECT_EQ(std::wstring((LPCWSTR)GetLanguageDllPath(L"EN")), expected);
    EXPECT_FALSE(GetSpecialFolderPath(CSIDL_PERSONAL).IsEmpty());
}

// The Documents folder, where the program's file dialogs start, is the
// Wine prefix's own: not the home folder that holds every prefix (and the
// printer's PDFs), whose contents would all show in Open Family File.
TEST(Paths, DocumentsFolderIsThePrefixsOwn)
{
    wchar_t prefix[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so both ends are tested.
    if (n == 0 || n >= MAX_PATH)
        GTEST_SKIP() << "not under Wine with a named prefix";
    // Trailing slashes go first, otherwise the last component would be empty: /home/u/.px/ must
    // give .px.
    std::wstring name(prefix);
    while (!name.empty() && name.back() == L'/')
        name.pop_back();
    name = name.substr(name.find_last_of(L'/') + 1);
    const std::wstring documents = (LPCWSTR)GetSpecialFolderPath(CSIDL_PERSONAL);
    ASSERT_FALSE(documents.empty());
    // If Documents were the folder that holds the prefixes, this prefix would show up in it under
    // its own name.
    EXPECT_EQ(GetFileAttributesW((documents + L"\\" + name).c_str()), INVALID_FILE_ATTRIBUTES)
        << "Documents (" << testing::PrintToString(documents) << ") is the folder of the prefixes";
}

TEST(Paths, FitPathToWidthNeverExceedsTheWidth)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const wchar_t* path = L"C:\\Genealogy\\Families\\Northern branch\\smith-family.kyv";
    // Measures with the same device context and font that the function receives, so no pixel count
    // is tied to a particular font.
    auto width = [&](const wchar_t* s) { SIZE z{}; GetTextExtentPoint32W(dc, s, (int)wcslen(s), &z); return (int)z.cx; };
    wchar_t out[MAX_PATH];
    FitPathToWidth(path, out, dc, 10000);
    EXPECT_STREQ(out, path) << "a path that fits is unchanged";
    for (int w = 400; w >= 4; w -= 6) {
        FitPathToWidth(path, out, dc, w);
        // Only the one-character minimum of a cut may stand out.
        std::wstring o(out);
        // Exempts a result of one character, or one with "..\" right after a three-character root,
        // as in C:\..\s.
        bool minimum = o.size() == 1 || (o.size() > 6 && o.compare(3, 3, L"..\\") == 0);
        if (!minimum) {
            EXPECT_LE(width(out), w) << "width " << w;
        }
    }
    int nameWidth = width(L"smith-family.kyv");
    // One pixel less than name, mark and drive together, so the drive has to go while the mark and
    // the name still fit.
    FitPathToWidth(path, out, dc, nameWidth + width(L"..\\") + width(L"C:") - 1);
    EXPECT_STREQ(out, L"..\\smith-family.kyv") << "drive does not fit";
    FitPathToWidth(path, out, dc, nameWidth - 1);
    EXPECT_STREQ(out, L"smith-family") << "name without extension";
    // The font is deselected before the context is deleted. As a stock object it needs no
    // deletion.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(Paths, TextFileResourcesOfBothKinds)
{
    HMODULE lib = LoadLibraryExW((testpaths::BinDir() + L"\\uitest.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(lib, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    // The loader takes only an id, so the module is chosen through the resource handle. The
    // assertion above runs first, so a failed load leaves that handle unchanged.
    AfxSetResourceHandle(lib);
    EXPECT_EQ(LoadTextFileResource(230), L"Wide text\r\nsecond line") << "UTF-16 after the mark";
    EXPECT_EQ(LoadTextFileResource(231), L"Plain text") << "ANSI up to the first zero";
    EXPECT_EQ(LoadTextFileResource(232), L"") << "missing resource";
    // Must come before FreeLibrary, or later resource lookups would go to an unloaded module.
    AfxSetResourceHandle(previous);
    FreeLibrary(lib);
}
