// tests/winshim/PlatformTest.cpp
// The platform word is read from GetVersion before main, and the run takes
// the path it was started for: the wide functions on the NT family, the
// 8-bit paths in the copies started as Windows 98 with a given ANSI code
// page. On the NT family every entry point answers exactly what the wide
// function answers.
#include <gtest/gtest.h>

#include "WinshimTestKit.h"

using namespace winshimtest;

TEST(Platform, WordReadBeforeMainAndPathAsStarted)
{
    EXPECT_EQ(g_kyvPlatformWord, (DWORD)HIWORD(GetVersion()));
    EXPECT_EQ(KyvOnNt(), !(GetVersion() & 0x80000000u));
    if (ExpectNineX()) {
        EXPECT_FALSE(KyvOnNt()) << "started as Windows 98: the 8-bit paths must run";
        EXPECT_EQ(GetACP(), ExpectedCodePage());
    } else {
        EXPECT_TRUE(KyvOnNt());
    }
}

// A table of calls whose results can be compared directly: on the NT family
// the entry point and the wide function answer alike.
TEST(Platform, NtEntriesAnswerAsTheWideFunctions)
{
    if (!KyvOnNt())
        GTEST_SKIP() << "the wide functions are not the answer on the 8-bit path";
    LONG before = KyvUnexpectedCalls();
    wchar_t a[MAX_PATH], b[MAX_PATH];
    EXPECT_EQ(KyvGetCurrentDirectoryW(MAX_PATH, a), GetCurrentDirectoryW(MAX_PATH, b));
    EXPECT_STREQ(a, b);
    EXPECT_EQ(KyvGetCurrentDirectoryW(2, a), GetCurrentDirectoryW(2, b)) << "the too-small answer";
    EXPECT_EQ(KyvGetTempPathW(MAX_PATH, a), GetTempPathW(MAX_PATH, b));
    EXPECT_EQ(KyvGetModuleFileNameW(nullptr, a, MAX_PATH), GetModuleFileNameW(nullptr, b, MAX_PATH));
    EXPECT_STREQ(a, b);
    EXPECT_EQ(KyvlstrlenW(L"Ærø"), 3);
    EXPECT_EQ(KyvCompareStringW(LOCALE_USER_DEFAULT, 0, L"abc", -1, L"abd", -1),
              CompareStringW(LOCALE_USER_DEFAULT, 0, L"abc", -1, L"abd", -1));
    EXPECT_EQ(KyvGetFileAttributesW(L"Z:\\no\\such\\file"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND) << "the wide function's own error";
    // Group 8 functions run on the NT family.
    HKEY key = nullptr;
    EXPECT_EQ(KyvRegCreateKeyW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\Platform", &key), ERROR_SUCCESS);
    if (key) {
        RegCloseKey(key);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\Platform");
    }
    EXPECT_EQ(KyvUnexpectedCalls(), before);
}

// Group 8 on the 8-bit path: nothing is done, nothing is written, and the
// registry calls say so instead of reporting success.
TEST(Platform, GroupEightFailsCleanly)
{
    wchar_t buf[16] = L"untouched";
    LONG size = sizeof buf;
    HKEY key = (HKEY)(UINT_PTR)0x1234;
    EXPECT_EQ(ansi::RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\Never", &key), ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_EQ(key, (HKEY)(UINT_PTR)0x1234);
    EXPECT_EQ(ansi::RegQueryValueW(HKEY_CURRENT_USER, L"Software", buf, &size), ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_STREQ(buf, L"untouched");
    EXPECT_EQ(size, (LONG)sizeof buf);
    EXPECT_EQ(ansi::RegSetValueW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\Never", REG_SZ, L"x", 2),
              ERROR_CALL_NOT_IMPLEMENTED);
    HKEY probe;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\KyvolonTest\\Never", 0, KEY_READ, &probe), ERROR_SUCCESS);
    HANDLE printer = (HANDLE)(UINT_PTR)0x5678;
    SetLastError(0);
    EXPECT_FALSE(ansi::OpenPrinterW(nullptr, &printer, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_EQ(printer, (HANDLE)(UINT_PTR)0x5678);
}
