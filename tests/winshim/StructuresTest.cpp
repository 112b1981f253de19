// tests/winshim/StructuresTest.cpp
// The 8-bit paths of the record entries, called directly so that every run
// checks them: registry values, file search, fonts, the version record and
// names that the code page cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"

using namespace winshimtest;

namespace {

const wchar_t kKey[] = L"Software\\KyvolonTest\\WideLayer";

// A registry key for one test, removed with its tree afterwards.
struct TestKey {
    // Stays null if the key cannot be created, so a test asserts it before use.
    HKEY h = nullptr;
    TestKey() { ansi::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr); }
    // Runs also when an ASSERT leaves the test early. The handle is closed before the tree is
    // deleted, and the deletion is tried even without a handle.
    ~TestKey()
    {
        if (h) RegCloseKey(h);
        ansi::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
};

// Both texts have five characters, so the sizes in the test hold on every code page: (5 + 1) * 2 =
// 12 bytes.
const wchar_t* Text5() { return AcpHas(L"Зиновий") ? L"Зоя 1" : L"Zoe 1"; }

} // namespace

TEST(RegistryValues, TextsInUnitsAndTheTooSmallAnswer)
{
    TestKey key;
    ASSERT_TRUE(key.h);
    const wchar_t* text = Text5();
    EXPECT_EQ(ansi::RegSetValueExW(key.h, L"Name", 0, REG_SZ, (const BYTE*)text, 12), ERROR_SUCCESS);
    DWORD stored = 0;
    // Asks the system's 8-bit function directly, to see what was really stored. The expected size
    // is computed because it depends on the page: "Zoe 1" takes 6 bytes, while three Cyrillic
    // letters at two bytes each on page 932 make it 9.
    EXPECT_EQ(RegQueryValueExA(key.h, "Name", nullptr, nullptr, nullptr, &stored), ERROR_SUCCESS);
    EXPECT_EQ(stored, (DWORD)WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr))
        << "the characters and a terminator in the code page";
    DWORD size = 0, type = 0;
    // With no buffer the call only reports the size, and it must be that of the wide text, not of
    // the stored bytes.
    EXPECT_EQ(ansi::RegQueryValueExW(key.h, L"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(type, (DWORD)REG_SZ);
    wchar_t buf[6];
    size = sizeof buf;
    // Whether to convert depends on the value's type, so the type has to be found out even when
    // the caller passes null for it.
    EXPECT_EQ(ansi::RegQueryValueExW(key.h, L"Name", nullptr, nullptr, (BYTE*)buf, &size), ERROR_SUCCESS)
        << "converted whether or not the type was asked";
    EXPECT_EQ(size, 12u);
    EXPECT_STREQ(buf, text);
    // Room for 6 bytes where 12 are needed. The marks show that a refused read leaves the buffer
    // alone.
    wchar_t small[3] = {L'#', L'#', L'#'};
    size = sizeof small;
    EXPECT_EQ(ansi::RegQueryValueExW(key.h, L"Name", nullptr, &type, (BYTE*)small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u) << "the size the text needs";
    EXPECT_EQ(small[0], L'#');
    // A number is no text and must keep its 4 bytes. They all differ, so a swapped or converted
    // byte would show.
    DWORD number = 0x01020304, back = 0;
    EXPECT_EQ(ansi::RegSetValueExW(key.h, L"Count", 0, REG_DWORD, (const BYTE*)&number, 4), ERROR_SUCCESS);
    size = sizeof back;
    EXPECT_EQ(ansi::RegQueryValueExW(key.h, L"Count", nullptr, &type, (BYTE*)&back, &size), ERROR_SUCCESS);
    EXPECT_EQ(back, number);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(ansi::RegQueryValueExW(key.h, L"Missing", nullptr, &type, (BYTE*)&back, &size), ERROR_FILE_NOT_FOUND);
    wchar_t name[32];
    DWORD n = 32;
    HKEY sub;
    ASSERT_EQ(ansi::RegCreateKeyExW(key.h, L"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(sub);
    // The count goes in as room with the terminator and comes back as length without it: 32 in, 5
    // out.
    EXPECT_EQ(ansi::RegEnumKeyExW(key.h, 0, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"Child");
    EXPECT_EQ(n, 5u);
    // "Child" needs 6 characters with its terminator, so 3 are too few.
    n = 3;
    EXPECT_EQ(ansi::RegEnumKeyExW(key.h, 0, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

// A name the code page cannot hold fails before the 8-bit function runs:
// the best-fit form of U+FF3C would be a path separator.
TEST(Names, InexactNamesAreRefused)
{
    testpaths::ScratchDir dir;
    std::wstring lacking;
    // The first character that the page lacks is taken. U+FF3C leads because it is the dangerous
    // one, and the others serve pages that hold it, such as 932.
    for (const wchar_t* c : {L"\xFF3C", L"\x0100", L"\x6F22", L"\x0416"})
        if (!AcpHas(c)) {
            lacking = c;
            break;
        }
    ASSERT_FALSE(lacking.empty());
    // The folder makes the later check count. If the name were bent to a\b.txt, the file could
    // really be created there; without the folder that creation would fail anyway and prove
    // nothing.
    CreateDirectoryW(dir.File(L"a").c_str(), nullptr);
    std::wstring name = dir.File(L"a" + lacking + L"b.txt");
    HANDLE h = ansi::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(GetFileAttributesW(dir.File(L"a\\b.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "nothing created";
    // Registry functions return their error instead of setting the last error, so the refusal must
    // arrive as the result.
    EXPECT_EQ(ansi::RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\" + lacking).c_str(), 0, KEY_READ, nullptr),
              ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(ansi::GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ansi::MoveFileW(nullptr, nullptr), FALSE) << "a null name reaches the system as null";
}

TEST(FileSearch, NamesComeBackWide)
{
    testpaths::ScratchDir dir;
    // Takes the first stem that the page can hold exactly. The last one is plain ASCII, so there
    // is always a usable name.
    const wchar_t* stem = AcpHas(L"Ёлка") ? L"Ёлка" : AcpHas(L"Élan") ? L"Élan" : L"Elka";
    std::wstring file = dir.File(std::wstring(stem) + L".kyv");
    HANDLE h = ansi::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    WriteFile(h, "12345", 5, nullptr, nullptr);
    CloseHandle(h);
    WIN32_FIND_DATAW fd;
    // Filled with junk so that a field or terminator the conversion forgets to write does not pass
    // as zero.
    memset(&fd, 0xCC, sizeof fd);
    HANDLE f = ansi::FindFirstFileW(dir.File(L"*.kyv").c_str(), &fd);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(fd.cFileName), std::wstring(stem) + L".kyv");
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    // The new folder holds a single matching file, so the search ends after the first.
    EXPECT_FALSE(ansi::FindNextFileW(f, &fd));
    FindClose(f);
    WIN32_FILE_ATTRIBUTE_DATA data;
    EXPECT_TRUE(ansi::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_TRUE(ansi::DeleteFileW(file.c_str()));
}

TEST(Fonts, DescriptionsAndMetrics)
{
    LOGFONTW lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = ansi::CreateFontIndirectW(&lf);
    ASSERT_TRUE(font);
    LOGFONTW back;
    memset(&back, 0xCC, sizeof back);
    // The result is the size of the wide record, 92 bytes, not the 60 of the 8-bit one behind it.
    EXPECT_EQ(ansi::GetObjectW(font, sizeof back, &back), (int)sizeof back);
    EXPECT_STREQ(back.lfFaceName, L"Tahoma");
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    // A short buffer is filled only as far as its size.
    BYTE part[16];
    memset(part, 0xCC, sizeof part);
    // Eight bytes cover just the height and the width. The height must arrive, and the byte after
    // them must keep its filling.
    EXPECT_EQ(ansi::GetObjectW(font, 8, part), 8);
    EXPECT_EQ(*(LONG*)part, -20);
    EXPECT_EQ(part[8], 0xCC);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW a, b;
    EXPECT_TRUE(ansi::GetTextMetricsW(dc, &a));
    // The numbers depend on the font that the system picks for Tahoma, so the wide function
    // supplies the expected values.
    EXPECT_TRUE(GetTextMetricsW(dc, &b));
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    wchar_t face[LF_FACESIZE], real[LF_FACESIZE];
    int faceLen = GetTextFaceW(dc, LF_FACESIZE, real);
    EXPECT_EQ(ansi::GetTextFaceW(dc, LF_FACESIZE, face), faceLen);
    EXPECT_STREQ(face, real);
    EXPECT_EQ(ansi::GetTextFaceW(dc, 0, nullptr), faceLen) << "a null buffer asks the units needed";
    // Asked first for the size, then with a block of that size. It exceeds the structure because
    // the name texts are stored behind it.
    UINT need = ansi::GetOutlineTextMetricsW(dc, 0, nullptr);
    ASSERT_GT(need, sizeof(OUTLINETEXTMETRICW));
    std::vector<BYTE> otm(need);
    EXPECT_EQ(ansi::GetOutlineTextMetricsW(dc, need, (OUTLINETEXTMETRICW*)otm.data()), need);
    const OUTLINETEXTMETRICW* o = (const OUTLINETEXTMETRICW*)otm.data();
    UINT sysNeed = GetOutlineTextMetricsW(dc, 0, nullptr);
    std::vector<BYTE> sys(sysNeed);
    GetOutlineTextMetricsW(dc, sysNeed, (OUTLINETEXTMETRICW*)sys.data());
    const OUTLINETEXTMETRICW* so = (const OUTLINETEXTMETRICW*)sys.data();
    // The name members are declared as pointers but hold byte offsets from the start of their own
    // block. The two blocks may place the texts differently, so the texts are compared and not the
    // offsets.
    EXPECT_STREQ((const wchar_t*)(otm.data() + (size_t)o->otmpFamilyName),
                 (const wchar_t*)(sys.data() + (size_t)so->otmpFamilyName));
    EXPECT_EQ(o->otmEMSquare, so->otmEMSquare);
    EXPECT_EQ(o->otmAscent, so->otmAscent);
    EXPECT_EQ(o->otmTextMetrics.tmHeight, b.tmHeight);
    // Enumeration: the callback's result stops it.
    struct Count {
        int calls = 0;
        // The state travels in the LPARAM, since a callback cannot capture it. The result is
        // nonzero for calls 1 and 2 and zero for the third, which ends the enumeration; that zero
        // is also what the whole call returns.
        static int CALLBACK Proc(const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM l)
        {
            Count* c = (Count*)l;
            EXPECT_NE(f->lfFaceName[0], 0);
            return ++c->calls < 3;
        }
    } count;
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    EXPECT_EQ(ansi::EnumFontFamiliesExW(dc, &any, Count::Proc, (LPARAM)&count, 0), 0);
    EXPECT_EQ(count.calls, 3);
    // The font must leave the context before it is deleted, so the old one is put back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

TEST(SystemRecords, VersionAndMonitor)
{
    // Sets the first member, the record's size, and zeroes the rest. The wide record has 276 bytes
    // and the 8-bit one 148, so copying the size back from the latter would change the caller's.
    OSVERSIONINFOW v{sizeof v};
    EXPECT_TRUE(ansi::GetVersionExW(&v));
    EXPECT_EQ(v.dwOSVersionInfoSize, (DWORD)sizeof v) << "the caller's size stays";
    EXPECT_EQ(v.dwPlatformId, KyvOnNt() ? (DWORD)VER_PLATFORM_WIN32_NT : (DWORD)VER_PLATFORM_WIN32_WINDOWS);
    EXPECT_FALSE(ansi::GetVersionExW(nullptr));
    MONITORINFOEXW mi{};
    // The size tells the call that this is the extended record, the one with room for the device
    // name.
    mi.cbSize = sizeof mi;
    EXPECT_TRUE(ansi::GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi));
    EXPECT_NE(mi.szDevice[0], 0);
    // The primary monitor has its corner at the origin, so its right edge is its width.
    EXPECT_GT(mi.rcMonitor.right, 0);
}

// Version texts come back wide; the root block is binary and passes as is.
TEST(SystemRecords, VersionTexts)
{
    wchar_t file[MAX_PATH];
    GetSystemDirectoryW(file, MAX_PATH);
    wcscat(file, L"\\comctl32.dll");
    DWORD size = ansi::GetFileVersionInfoSizeW(file, nullptr);
    ASSERT_GT(size, 0u);
    // Must outlive the queries below, whose results are pointers and not copies.
    std::vector<BYTE> block(size);
    ASSERT_TRUE(ansi::GetFileVersionInfoW(file, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(ansi::VerQueryValueW(block.data(), L"\\", (LPVOID*)&fixed, &len));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    struct Lang {
        WORD language, codePage;
    }* langs = nullptr;
    // The table is binary as well, pairs of language and code page. The first pair is enough to
    // name a text block.
    ASSERT_TRUE(ansi::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (LPVOID*)&langs, &len));
    wchar_t sub[64];
    // Language 0x0409 with code page 0x04B0 gives the block name 040904b0.
    swprintf(sub, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", langs->language, langs->codePage);
    const wchar_t* text = nullptr;
    ASSERT_TRUE(ansi::VerQueryValueW(block.data(), sub, (LPVOID*)&text, &len));
    // The system's wide answer for the same file.
    DWORD wsize = GetFileVersionInfoSizeW(file, nullptr);
    std::vector<BYTE> wblock(wsize);
    GetFileVersionInfoW(file, 0, wsize, wblock.data());
    const wchar_t* wtext = nullptr;
    UINT wlen = 0;
    ASSERT_TRUE(VerQueryValueW(wblock.data(), sub, (LPVOID*)&wtext, &wlen));
    EXPECT_STREQ(text, wtext);
    // The length is in characters and includes the terminator, so a text of four characters
    // answers 5.
    EXPECT_EQ(len, wcslen(wtext) + 1);
}

// Asked by item list, the first argument is no text.
TEST(SystemRecords, ShellFileInfoByItemList)
{
    PIDLIST_ABSOLUTE desktop = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    SHFILEINFOW a{}, w{};
    // The cast only satisfies the signature. SHGFI_PIDL has to be looked at before the argument is
    // converted, or the list's bytes would be read as a string.
    EXPECT_NE(ansi::SHGetFileInfoW((LPCWSTR)desktop, 0, &a, sizeof a, SHGFI_PIDL | SHGFI_DISPLAYNAME), 0u);
    SHGetFileInfoW((LPCWSTR)desktop, 0, &w, sizeof w, SHGFI_PIDL | SHGFI_DISPLAYNAME);
    EXPECT_STREQ(a.szDisplayName, w.szDisplayName);
    // The shell allocated the list and the caller frees it, after both calls have used it.
    CoTaskMemFree(desktop);
    SHFILEINFOW small{};
    // The wide record takes over 600 bytes, so a stated 100 cannot hold it and the call answers 0.
    EXPECT_EQ(ansi::SHGetFileInfoW(L"C:\\", 0, &small, 100, SHGFI_DISPLAYNAME), 0u) << "a record too small";
}
