// tests/afx/WinAppTest.cpp
// The profile on the real registry: values written and read back, types
// kept apart, a null string deleting a value and a null entry a section.
// Works under a scratch company key that is removed afterwards.
#include <gtest/gtest.h>
#include "afx/afx.h"

namespace {
const wchar_t kScratchCompany[] = L"Orvane\\Tessaly\\KyvolonTest";

struct ScratchApp : CWinApp {
    ScratchApp() : CWinApp(L"Profile Test") { SetRegistryKey(kScratchCompany); }
    ~ScratchApp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvane\\Tessaly\\KyvolonTest"); }
};
} // namespace

TEST(Profile, WriteReadDelete)
{
    ScratchApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(app.m_pszProfileName, L"Profile Test");

    EXPECT_TRUE(app.WriteProfileInt(L"Options", L"Count", -7));
    EXPECT_TRUE(app.WriteProfileString(L"Options", L"Name", L"K\u00F6ln"));
    const BYTE blob[] = {0xFF, 0xFE, 0xFF, 0x00, 0x01};
    EXPECT_TRUE(app.WriteProfileBinary(L"Column-EN", L"Template", blob, sizeof blob));

    EXPECT_EQ((int)app.GetProfileInt(L"Options", L"Count", 0), -7);
    EXPECT_STREQ(app.GetProfileString(L"Options", L"Name"), L"K\u00F6ln");
    EXPECT_EQ(app.GetProfileInt(L"Options", L"Name", 42), 42u);               // a string is no int
    EXPECT_STREQ(app.GetProfileString(L"Options", L"Count", L"dflt"), L"dflt");
    EXPECT_STREQ(app.GetProfileString(L"Options", L"Missing", L"dflt"), L"dflt");
    BYTE* data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Column-EN", L"Template", &data, &n));
    EXPECT_EQ(std::string((char*)data, n), std::string((const char*)blob, sizeof blob));
    delete[] data;

    // The values sit where the program's settings live.
    HKEY h = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Orvane\\Tessaly\\KyvolonTest\\Profile Test\\Options", 0, KEY_READ, &h),
              ERROR_SUCCESS);
    ::RegCloseKey(h);

    EXPECT_TRUE(app.WriteProfileString(L"Options", L"Name", nullptr));      // deletes the value
    EXPECT_STREQ(app.GetProfileString(L"Options", L"Name", L"gone"), L"gone");
    EXPECT_EQ((int)app.GetProfileInt(L"Options", L"Count", 0), -7);         // others stay
    EXPECT_TRUE(app.WriteProfileString(L"Options", nullptr, nullptr));      // deletes the section
    EXPECT_EQ(app.GetProfileInt(L"Options", L"Count", 5), 5u);
    EXPECT_FALSE(app.GetProfileBinary(L"Options", L"Template", &data, &n));
    EXPECT_EQ(data, nullptr);
}

TEST(Profile, NoRegistryKeyGivesDefaults)
{
    CWinApp app(L"No Key");
    EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
    EXPECT_FALSE(app.WriteProfileInt(L"S", L"E", 1));
    EXPECT_EQ(app.GetProfileInt(L"S", L"E", 3), 3u);
}
