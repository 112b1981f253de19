// tests/text/LangStringsTest.cpp
// Strings read by id and language from a real resource library with string
// tables in English and German, and the date library's copying routines.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "afx/AfxString.h"
#include "text/LangStrings.h"
#include "tests/support/TestPaths.h"

namespace {

// Checks string loading by id and language against langtest.dll, then the routines that copy,
// widen and narrow date text. The fixture opens the library before each test and releases it
// afterwards, and its Load helper reads one string while checking the returned length. Further
// tests call the loader directly for buffer sizes and through the class library's hook, which must
// be removed again at the end. The date routines need no library and work on local arrays.
const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

class LangStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wstring path = testpaths::BinDir() + L"\\langtest.dll";
        // Opened as data, the library serves its resources without running any of its code.
        m_module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr) << "langtest.dll missing from the build's bin folder";
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp has failed, so the handle can still be
        // null here.
        if (m_module) FreeLibrary(m_module);
    }
    // The size must not exceed 64, the length of the local buffer. That buffer starts
    // uninitialised, so a missing string too must leave a closing zero for the length check to
    // hold.
    std::wstring Load(UINT id, LANGID lang, int size = 64)
    {
        wchar_t buf[64];
        int n = LoadStringForLanguage(id, buf, size, lang, m_module);
        EXPECT_EQ(n, (int)wcslen(buf));
        return buf;
    }
    HMODULE m_module = nullptr;
};

} // namespace

TEST_F(LangStrings, ReadsByIdAndLanguage)
{
    // String tables are stored in blocks of 16: the block is id / 16 + 1 and the entry is id % 16.
    // So 15 is entry 15 of block 1, 16 is entry 0 of block 2, and 500 would lie in block 32. An
    // empty entry and a missing block both read as an empty text.
    struct Case { UINT id; LANGID lang; const wchar_t* text; const char* why; } cases[] = {
        {15, kEnglish, L"fifteen", "last entry of block 1"},
        {16, kEnglish, L"sixteen", "first entry of block 2"},
        {15, kGerman, L"f\u00FCnfzehn", "same id in the other language"},
        {16, kGerman, L"sechzehn", ""},
        {100, kGerman, L"Januar", ""},
        {1, kEnglish, L"one", ""},
        {2, kEnglish, L"", "empty entry of an existing block"},
        {1, kGerman, L"", "German block 1 lacks id 1"},
        {500, kEnglish, L"", "missing block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Load(c.id, c.lang), c.text) << c.id;
    }
}

TEST_F(LangStrings, BufferSizes)
{
    wchar_t buf[8] = L"xxxxxxx";
    EXPECT_EQ(LoadStringForLanguage(100, buf, 0, kEnglish, m_module), 7);   // length only
    EXPECT_STREQ(buf, L"xxxxxxx");
    EXPECT_EQ(LoadStringForLanguage(100, buf, -1, kEnglish, m_module), 0);  // negative: untouched
    EXPECT_STREQ(buf, L"xxxxxxx");
    EXPECT_EQ(LoadStringForLanguage(100, buf, 1, kEnglish, m_module), 0);   // room for the zero only
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], L'x');
    // Three units and the zero fill buf[0] to buf[3], so buf[4] must keep its x.
    EXPECT_EQ(LoadStringForLanguage(100, buf, 4, kEnglish, m_module), 3);   // cut to size - 1
    EXPECT_STREQ(buf, L"Jan");
    EXPECT_EQ(buf[4], L'x');
    EXPECT_EQ(LoadStringForLanguage(101, nullptr, 0, kEnglish, m_module), 40);
    // The replacement LoadStringW reads the neutral language's choice.
    wchar_t any[64];
    // Which language answers depends on the system, so either text is accepted.
    int n = langstr::LoadStringW(m_module, 16, any, 64);
    EXPECT_TRUE(std::wstring(any) == L"sixteen" || std::wstring(any) == L"sechzehn") << n;
    EXPECT_EQ(n, (int)wcslen(any));
}

// Once installed, the class library's string loading reads through the
// program's loader; the previous loader is put back afterwards.
TEST_F(LangStrings, InstalledLoaderServesTheClassLibrary)
{
    InstallLanguageStringLoader();
    // Setting a hook returns the one before it, so the installed loader is read by swapping in
    // null and must then be set again before CString can use it.
    AFX_LOADSTRING_PROC installed = AfxSetLoadStringHook(nullptr);
    EXPECT_EQ(installed, &langstr::LoadStringW);
    AfxSetLoadStringHook(installed);
    CString s;
    EXPECT_TRUE(s.LoadString(m_module, 101));
    EXPECT_EQ(s, L"A string of exactly forty units, padded.");
    // Id 2 is an empty entry, and a length of 0 counts as failure for CString.
    EXPECT_FALSE(s.LoadString(m_module, 2));
    AfxSetLoadStringHook(nullptr);
}

TEST(DateCopyRoutines, CopyOrDoNothing)
{
    char bytes[4] = {1, 2, 3, 4};
    wchar_t units[4] = {0x141, 0x2FF, 0x41, 0};
    char outBytes[4] = {};
    wchar_t outUnits[4] = {};

    DateCopyBytes(outBytes, bytes, 3);
    EXPECT_EQ(std::string(outBytes, 4), std::string("\x01\x02\x03\x00", 4));
    DateCopyUnits(outUnits, units, 2);
    EXPECT_EQ(std::wstring(outUnits, 2), L"\x141\x2FF");
    // Narrowing keeps the low byte alone: 0x141 becomes 0x41 and 0x2FF becomes 0xFF.
    DateNarrowUnits(outBytes, units, 3);
    EXPECT_EQ(std::string(outBytes, 3), "\x41\xFF\x41");
    const char high[] = "\xE9" "a";
    // The byte 0xE9 must widen to 0x00E9; sign extension would give 0xFFE9.
    DateWidenBytes(outUnits, high, 2);
    EXPECT_EQ(std::wstring(outUnits, 2), L"\x00E9" L"a");

    // A zero count or a pointer value below 0x4000 changes nothing (and a
    // small destination value is never written).
    char before[4];
    memcpy(before, outBytes, 4);
    DateCopyBytes(outBytes, bytes, 0);
    DateCopyBytes(outBytes, reinterpret_cast<const void*>(0x3FFF), 4);
    // A routine that did write to such a low address would crash the test rather than fail a
    // comparison.
    DateCopyBytes(reinterpret_cast<void*>(0x3FFF), bytes, 4);
    DateCopyUnits(reinterpret_cast<wchar_t*>(0x3FFF), units, 4);
    DateWidenBytes(outUnits, reinterpret_cast<const char*>(0x3FFF), 2);
    DateNarrowUnits(reinterpret_cast<char*>(0x2000), units, 2);
    EXPECT_EQ(memcmp(before, outBytes, 4), 0);
    EXPECT_EQ(std::wstring(outUnits, 2), L"\x00E9" L"a");
}
