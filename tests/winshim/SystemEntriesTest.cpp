// tests/winshim/SystemEntriesTest.cpp
// The 8-bit paths of the process, file, registry, glyph and MDI entries,
// called directly so that every run checks them: names with the code
// page's own letters come and go unchanged, counts are units, a tree of
// keys is copied whole, a command line splits as the system splits it, and
// the MDI default procedures get the program's wide texts converted.
#include <gtest/gtest.h>

#include <string>

#include "WinshimTestKit.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"

using namespace winshimtest;

namespace {

const wchar_t* Stem() { return AcpHas(L"Ёлка") ? L"Ёлка" : L"Elka"; }

} // namespace

TEST(SystemEntries, FilesPathsAndTheEnvironment)
{
    testpaths::ScratchDir dir;
    const std::wstring a = dir.File(std::wstring(Stem()) + L" очень длинное имя.kyv");
    const std::wstring b = dir.File(std::wstring(Stem()) + L"2.kyv");
    const bool cyrillic = AcpHas(a.c_str());
    const std::wstring from = cyrillic ? a : dir.File(L"a rather long name.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(from, "x"));

    // Short form and back: the long form in units, the too-small answer.
    // Only the file's own name is taken in its short form: the system finds
    // the long name of a short one by listing its folder, and the folders
    // above the scratch folder are shared with the tests running at once.
    wchar_t shortPath[MAX_PATH], longName[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(from.c_str(), shortPath, MAX_PATH), 0u);
    const std::wstring shortPathText = shortPath;
    const std::wstring shortLeaf = shortPathText.substr(shortPathText.rfind(L'\\') + 1);
    ASSERT_NE(shortLeaf, from.substr(from.rfind(L'\\') + 1)) << "the name has a short form of its own";
    const std::wstring shortNameText = dir.File(shortLeaf);
    const wchar_t* shortName = shortNameText.c_str();
    DWORD n = ansi::GetLongPathNameW(shortName, longName, MAX_PATH);
    EXPECT_EQ(n, from.size());
    EXPECT_EQ(_wcsicmp(longName, from.c_str()), 0);
    EXPECT_EQ(ansi::GetLongPathNameW(shortName, longName, 3), from.size() + 1) << "units needed with the terminator";

    EXPECT_TRUE(ansi::MoveFileExW(from.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(b.c_str()), INVALID_FILE_ATTRIBUTES);

    // A variable set on the 8-bit path reads back through the wide one
    // (the process has one environment), and goes again with a null value.
    ASSERT_TRUE(ansi::SetEnvironmentVariableW(L"KYV_WINSHIM_TEST", b.c_str()));
    wchar_t value[MAX_PATH] = L"";
    EXPECT_EQ(GetEnvironmentVariableW(L"KYV_WINSHIM_TEST", value, MAX_PATH), b.size());
    EXPECT_EQ(std::wstring(value), b);
    EXPECT_TRUE(ansi::SetEnvironmentVariableW(L"KYV_WINSHIM_TEST", nullptr));
    EXPECT_EQ(GetEnvironmentVariableW(L"KYV_WINSHIM_TEST", value, MAX_PATH), 0u);
}

TEST(SystemEntries, UserCommandLineSidAndMutex)
{
    wchar_t wide[64], name[64];
    DWORD wn = 64, n = 64;
    ASSERT_TRUE(GetUserNameW(wide, &wn));
    ASSERT_TRUE(ansi::GetUserNameW(name, &n));
    EXPECT_STREQ(name, wide);
    EXPECT_EQ(n, wn) << "units with the terminator";
    DWORD small = 1;
    EXPECT_FALSE(ansi::GetUserNameW(name, &small));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small, wn);

    EXPECT_STREQ(ansi::GetCommandLineW(), GetCommandLineW());
    EXPECT_EQ(ansi::GetCommandLineW(), ansi::GetCommandLineW()) << "converted once";

    BYTE sidBytes[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sidBytes;
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, sidBytes, &sidSize));
    LPWSTR text = nullptr;
    ASSERT_TRUE(ansi::ConvertSidToStringSidW(sidBytes, &text));
    EXPECT_STREQ(text, L"S-1-1-0");
    LocalFree(text);

    const std::wstring mutexName = std::wstring(L"Kyv ") + Stem() + L" mutex";
    HANDLE m = ansi::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    ASSERT_NE(m, nullptr);
    HANDLE same = OpenMutexW(SYNCHRONIZE, FALSE, mutexName.c_str());
    EXPECT_NE(same, nullptr) << "the 8-bit name is the same mutex";
    if (same)
        CloseHandle(same);
    CloseHandle(m);
}

// The layer's own split of a command line gives what the system's does;
// each case is one rule of quotes, backslashes and white space.
TEST(SystemEntries, CommandLineSplitAsTheSystemDoes)
{
    const wchar_t* const lines[] = {
        L"prog a b",                          // plain arguments
        L"\"C:\\Program Files\\prog.exe\" x",  // quoted program name with spaces
        L"C:\\dir\\prog.exe \"a b\" c",       // program backslashes are plain
        L"prog \"a b\"c\"d e\" f",            // quoted parts inside an argument
        L"prog a\\\\\\b \"c\\\\\"",           // backslashes not before a quote; 2n before one
        L"prog a\\\"b \\\\\\\"c",             // 2n + 1 before a quote: a literal quote
        L"prog \"\" x",                       // an empty quoted argument
        L"prog \"a\"\"b\" c",                 // two quotes inside a quoted part
        L"prog\t a \t b\t",                   // tabs and trailing white space
        L"  prog a",                          // leading white space: empty program name
        L"prog \"open end",                   // a quote left open
        L"prog Ярослава \"山田 太郎\"",        // letters of any script pass as they are
    };
    for (const wchar_t* line : lines) {
        int wantCount = -1, gotCount = -1;
        LPWSTR* want = CommandLineToArgvW(line, &wantCount);
        LPWSTR* got = ansi::CommandLineToArgvW(line, &gotCount);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(gotCount, wantCount) << testing::PrintToString(std::wstring(line));
        for (int i = 0; i < gotCount && i < wantCount; ++i)
            EXPECT_STREQ(got[i], want[i]) << testing::PrintToString(std::wstring(line)) << " argument " << i;
        EXPECT_EQ(got[gotCount], nullptr);
        LocalFree(want);
        LocalFree(got);
    }
    // An empty line names the program itself.
    int n = 0;
    LPWSTR* self = ansi::CommandLineToArgvW(L"", &n);
    ASSERT_NE(self, nullptr);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(n, 1);
    EXPECT_STREQ(self[0], path);
    LocalFree(self);
    EXPECT_EQ(ansi::CommandLineToArgvW(L"prog", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

// The recycle bin of a drive is asked by its 8-bit root; a root the code
// page cannot name exactly is refused without asking.
TEST(SystemEntries, RecycleBinQuery)
{
    SHQUERYRBINFO want{}, got{};
    want.cbSize = got.cbSize = sizeof want;
    const HRESULT wide = SHQueryRecycleBinW(L"C:\\", &want);
    EXPECT_EQ(ansi::SHQueryRecycleBinW(L"C:\\", &got), wide);
    if (SUCCEEDED(wide)) {
        EXPECT_EQ(got.i64NumItems, want.i64NumItems);
        EXPECT_EQ(got.i64Size, want.i64Size);
    }
    if (!AcpHas(L"\x0100")) {
        got.i64NumItems = 77;
        EXPECT_EQ(ansi::SHQueryRecycleBinW(L"C:\\\x0100\\", &got), HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION));
        EXPECT_EQ(got.i64NumItems, 77) << "nothing written";
    }
}

TEST(SystemEntries, RegistryKeysByPathAndWholeTrees)
{
    const wchar_t from[] = L"Software\\KyvolonTest\\CopyFrom";
    const wchar_t to[] = L"Software\\KyvolonTest\\CopyTo";
    const std::wstring text = std::wstring(Stem()) + L" 1898";
    const DWORD number = 1898;
    ASSERT_EQ(ansi::RegSetKeyValueW(HKEY_CURRENT_USER, from, L"Name", REG_SZ, text.c_str(),
                                    (DWORD)(text.size() + 1) * 2), ERROR_SUCCESS);
    ASSERT_EQ(ansi::RegSetKeyValueW(HKEY_CURRENT_USER, (std::wstring(from) + L"\\Sub").c_str(), L"Year", REG_DWORD,
                                    &number, sizeof number), ERROR_SUCCESS);
    HKEY src = nullptr, dst = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &src), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(ansi::RegCopyTreeW(src, nullptr, dst), ERROR_SUCCESS);
    RegCloseKey(src);
    RegCloseKey(dst);

    wchar_t got[32] = L"";
    DWORD size = sizeof got, type = 0;
    EXPECT_EQ(ansi::RegGetValueW(HKEY_CURRENT_USER, to, L"Name", RRF_RT_REG_SZ, &type, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(got), text);
    EXPECT_EQ(size, (text.size() + 1) * 2) << "bytes of the units with the terminator";
    EXPECT_EQ(type, (DWORD)REG_SZ);
    DWORD year = 0;
    size = sizeof year;
    EXPECT_EQ(ansi::RegGetValueW(HKEY_CURRENT_USER, (std::wstring(to) + L"\\Sub").c_str(), L"Year", RRF_RT_REG_DWORD,
                                 nullptr, &year, &size), ERROR_SUCCESS);
    EXPECT_EQ(year, number);
    size = sizeof got;
    EXPECT_EQ(ansi::RegGetValueW(HKEY_CURRENT_USER, to, L"Name", RRF_RT_REG_DWORD, nullptr, got, &size),
              ERROR_UNSUPPORTED_TYPE) << "the type filter holds";
    size = 4;
    EXPECT_EQ(ansi::RegGetValueW(HKEY_CURRENT_USER, to, L"Name", RRF_RT_REG_SZ, nullptr, got, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, (text.size() + 1) * 2);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\CopyFrom");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\CopyTo");
    testpaths::DeleteEmptyKeys(L"Software\\KyvolonTest");
}

TEST(SystemEntries, GlyphIndicesByUnit)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    // ASCII, then letters most code pages lack (Ł, ř, έ, Ā, Ж): found in
    // the face's character map when the code page has no bytes for them,
    // and the same glyphs the wide function gives; 漢 and 김, which Tahoma
    // lacks, have none on either path.
    const wchar_t text[] = L"AZaz09\x0141\x0159\x03AD\x0100\x0416\x6F22\xAE40";
    const int n = (int)(sizeof text / sizeof text[0]) - 1;
    WORD wide[16], narrow[16];
    ASSERT_EQ(GetGlyphIndicesW(dc, text, n, wide, GGI_MARK_NONEXISTING_GLYPHS), (DWORD)n);
    ASSERT_EQ(ansi::GetGlyphIndicesW(dc, text, n, narrow, GGI_MARK_NONEXISTING_GLYPHS), (DWORD)n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(narrow[i], wide[i]) << "U+" << std::hex << (int)text[i];
    EXPECT_NE(narrow[6], 0xFFFF) << "Tahoma has L with stroke";
    EXPECT_EQ(narrow[n - 2], 0xFFFF) << "and no kanji";
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

namespace {

HWND g_client = nullptr;

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return KyvDefFrameProcW(h, g_client, m, w, l);
}

LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) { return KyvDefMDIChildProcW(h, m, w, l); }

} // namespace

// The program's wide MDI procedures hand their messages to the default
// ones; a title set there comes back whole, and a child made by the client
// finds its frame and class by their 8-bit names.
TEST(SystemEntries, MdiDefaultProceduresTakeWideMessages)
{
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = L"KyvTestMdiFrame";
    ASSERT_TRUE(KyvRegisterClassW(&wc));
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = L"KyvTestMdiChild";
    ASSERT_TRUE(KyvRegisterClassW(&wc));
    HWND frame = KyvCreateWindowExW(0, L"KyvTestMdiFrame", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                    inst, nullptr);
    ASSERT_NE(frame, nullptr);
    CLIENTCREATESTRUCT ccs{};
    g_client = KyvCreateWindowExW(0, L"MDIClient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame, nullptr,
                                  inst, &ccs);
    ASSERT_NE(g_client, nullptr);
    const std::wstring title = AcpHas(L"Ярослава") ? L"Ярослава" : L"Jaroslava";
    MDICREATESTRUCTW mcs{};
    mcs.szClass = L"KyvTestMdiChild";
    mcs.szTitle = title.c_str();
    mcs.hOwner = inst;
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    HWND child = (HWND)KyvSendMessageW(g_client, WM_MDICREATE, 0, (LPARAM)&mcs);
    ASSERT_NE(child, nullptr);
    wchar_t got[64] = L"";
    EXPECT_EQ(KyvGetWindowTextW(child, got, 64), (int)title.size());
    EXPECT_EQ(std::wstring(got), title);
    EXPECT_EQ(KyvFindWindowExW(g_client, nullptr, L"KyvTestMdiChild", title.c_str()), child);
    EXPECT_TRUE(KyvSetWindowTextW(frame, title.c_str()));
    EXPECT_EQ(KyvGetWindowTextW(frame, got, 64), (int)title.size());
    EXPECT_EQ(std::wstring(got), title) << "the frame's default procedure took the wide title";
    EXPECT_NE(KyvGetClassLongPtrW(frame, GCLP_WNDPROC), (ULONG_PTR)0);
    DestroyWindow(frame);
    g_client = nullptr;
    KyvUnregisterClassW(L"KyvTestMdiFrame", inst);
    KyvUnregisterClassW(L"KyvTestMdiChild", inst);
}
