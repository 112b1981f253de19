// tests/ui/ProfileBinaryTest.cpp
// Binary profile values read and written under the application's key and
// a profile name, their deletion, the behaviour without a registry key,
// and the one change to Word 97's settings, on the registry itself.
#include <gtest/gtest.h>

#include "afx/WinApp.h"
#include "ui/ProfileBinary.h"
#include "ui/ProgramFolder.h"

namespace {

// Works on the current user's real registry, so the tests must clean up after themselves. The
// functions under test take no application argument; a CWinApp built beforehand supplies the
// profile name, and SetRegistryKey supplies the company part of the path. The fixture uses a
// company name of its own and deletes that whole branch after each of its tests. The Word settings
// lie on a fixed path outside it, so that test steps aside when the key already exists and
// otherwise builds and removes the keys itself.
const wchar_t kCompany[] = L"KyvolonTestBinary";
const wchar_t kWordKey[] = L"software\\Microsoft\\Office\\8.0\\Word";

// Opening, unlike creating, leaves no key behind, so the check cannot produce what it looks for. A
// key that cannot be opened for reading counts as missing.
bool KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class ProfileBinary : public ::testing::Test {
protected:
    // Runs before each test body, because without a registry key the reads and writes fail.
    void SetUp() override { m_app.SetRegistryKey(kCompany); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"software\\") + kCompany).c_str()); }
    std::wstring Section(const wchar_t* profile, const wchar_t* section) const
    {
        return std::wstring(L"software\\") + kCompany + L"\\" + profile + L"\\" + section;
    }
    CWinApp m_app{L"Kyvolon 5"};
};

TEST_F(ProfileBinary, WritesReadsAndDeletes)
{
    // The zero byte in the middle and the bytes above and below the text range show that the
    // length decides, not a terminator.
    const BYTE data[] = {0x4B, 0x59, 0x56, 0x00, 0xFF, 0x01};
    std::vector<BYTE> read;
    ASSERT_TRUE(WriteProfileBinary(L"Column-EN", L"Template", data, sizeof data));
    ASSERT_TRUE(GetProfileBinary(L"Column-EN", L"Template", read));
    EXPECT_EQ(read, std::vector<BYTE>(data, data + sizeof data));
    // Another profile name is another place.
    EXPECT_FALSE(GetProfileBinaryOf(L"Kyvolon 4", L"Column-EN", L"Template", read));
    // The vector still held the six bytes of the successful read, so a failed read has to empty
    // it.
    EXPECT_TRUE(read.empty());
    // No data deletes the value, no entry the whole section.
    ASSERT_TRUE(WriteProfileBinary(L"Column-EN", L"Other", data, 2));
    ASSERT_TRUE(WriteProfileBinary(L"Column-EN", L"Template", nullptr, 0));
    EXPECT_FALSE(GetProfileBinary(L"Column-EN", L"Template", read));
    EXPECT_TRUE(GetProfileBinary(L"Column-EN", L"Other", read));
    ASSERT_TRUE(WriteProfileBinary(L"Column-EN", nullptr, nullptr, 0));
    EXPECT_FALSE(KeyExists(Section(L"Kyvolon 5", L"Column-EN")));
}

TEST_F(ProfileBinary, ReadingAMissingValueLeavesTheEmptySection)
{
    std::vector<BYTE> read;
    // The read fails, yet it is not without effect: looking up the value creates the section's
    // key.
    EXPECT_FALSE(GetProfileBinary(L"Windows", L"Individual", read));
    EXPECT_TRUE(KeyExists(Section(L"Kyvolon 5", L"Windows")));
}

TEST(ProfileBinaryWithoutKey, FailsAndTouchesNothing)
{
    // SetRegistryKey is left out on purpose here, which is the condition being tested.
    CWinApp app(L"No Key");
    std::vector<BYTE> read;
    const BYTE b = 1;
    EXPECT_FALSE(GetProfileBinary(L"Options", L"Template", read));
    EXPECT_FALSE(WriteProfileBinary(L"Options", L"Template", &b, 1));
}

// Byte 436 becomes 2 only in a value that exists and holds more than 436
// bytes; no key is created.
TEST(Word97Settings, ChangesOneByteOfALongEnoughValue)
{
    if (KeyExists(kWordKey))
        GTEST_SKIP() << "the prefix holds real Word 97 settings";
    CWinApp app(L"Kyvolon 5");
    EXPECT_FALSE(AdjustWord97Settings());
    EXPECT_FALSE(KeyExists(kWordKey)) << "nothing created";
    HKEY key = nullptr;
    // RegCreateKeyExW also creates the missing keys along the path, so one call sets up the whole
    // branch.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kWordKey) + L"\\Data").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The sizes sit on both sides of the limit: 436 bytes end at index 435, so byte 436 exists
    // only from 437 bytes on.
    struct Case {
        size_t size;
        bool changed;
    } const cases[] = {{436, false}, {437, true}, {800, true}};
    for (const Case& c : cases) {
        // The filling of 7 differs from the 2 that is written, so a change at a wrong index shows.
        std::vector<BYTE> value(c.size, 7);
        ASSERT_EQ(RegSetValueExW(key, L"Settings", 0, REG_BINARY, value.data(), (DWORD)value.size()), ERROR_SUCCESS);
        EXPECT_EQ(AdjustWord97Settings(), c.changed) << c.size;
        // RegQueryValueExW takes the buffer's capacity in this variable and returns the value's
        // length in it, so it must be set before the call.
        DWORD size = (DWORD)value.size();
        RegQueryValueExW(key, L"Settings", nullptr, nullptr, value.data(), &size);
        EXPECT_EQ(size, c.size);
        for (size_t i = 0; i < c.size; ++i)
            if (value[i] != (i == 436 && c.changed ? 2 : 7)) {
                ADD_FAILURE() << "byte " << i << " of " << c.size;
                break;
            }
    }
    RegCloseKey(key);
    // Keys go from the deepest upwards, as RegDeleteKeyW refuses a key that still has subkeys; an
    // Office key with other contents therefore stays.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\Microsoft\\Office\\8.0");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"software\\Microsoft\\Office\\8.0");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"software\\Microsoft\\Office");   // only when we made it empty
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::wstring folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    // A reverse search limited to position 0 tests for a prefix. The check after it finds no
    // further backslash, so what remains is the file name alone.
    EXPECT_EQ(std::wstring(exe).rfind(folder, 0), 0u);
    EXPECT_EQ(std::wstring(exe).find(L'\\', folder.size()), std::wstring::npos);
}

} // namespace
