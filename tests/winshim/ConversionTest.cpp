// tests/winshim/ConversionTest.cpp
// Text conversion between UTF-16 and the ANSI code pages, checked against
// bytes that Python's codecs produced at build time, and the buffer rules:
// double-byte room for arguments, exact names, results cut only whole and
// never past the caller's capacity.
#include <gtest/gtest.h>

#include <cstring>

#include "CodePageSamples.h"
#include "WinshimTestKit.h"
#include "winshim/AnsiText.h"

using namespace winshim;

namespace {

std::string Bytes(const CodePageSample& s) { return std::string((const char*)s.bytes, (size_t)s.byteCount); }

bool SystemHas(UINT cp)
{
    CPINFO info;
    return GetCPInfo(cp, &info) != 0;
}

} // namespace

TEST(Conversion, SamplesMatchPythonCodecs)
{
    for (const CodePageSample& s : kCodePageSamples) {
        SCOPED_TRACE(s.codePage);
        if (!SystemHas(s.codePage))
            continue;
        int units = (int)wcslen(s.text);
        std::vector<char> out(2 * (size_t)units + 1);
        bool exact = false;
        int n = WideToAnsi(s.text, units, out.data(), (int)out.size(), true, &exact, s.codePage);
        EXPECT_TRUE(exact);
        EXPECT_EQ(std::string(out.data(), (size_t)(n > 0 ? n : 0)), Bytes(s));
        EXPECT_LE(n, 2 * units) << "2n + 1 bytes always hold n units";
        std::vector<wchar_t> back((size_t)units + 1);
        int needed = 0;
        EXPECT_EQ(AnsiToWide((const char*)s.bytes, s.byteCount, back.data(), units + 1, &needed, s.codePage), units);
        EXPECT_EQ(needed, units + 1);
        EXPECT_STREQ(back.data(), s.text);
    }
}

// A name with a character the page lacks converts not at all: no default
// character and no look-alike (the Latin page has "\" for U+FF3C).
TEST(Conversion, NamesConvertExactlyOrNotAtAll)
{
    for (const CodePageSample& s : kCodePageSamples) {
        if (!SystemHas(s.codePage))
            continue;
        for (const wchar_t* c = s.lacking; *c; ++c) {
            SCOPED_TRACE(testing::Message() << s.codePage << " U+" << std::hex << (unsigned)*c);
            std::wstring name = std::wstring(L"dir") + *c + L"file.txt";
            AnsiArg asName(name.c_str(), TextKind::Name, -1, s.codePage);
            EXPECT_FALSE(asName.ok());
            AnsiArg asText(name.c_str(), TextKind::Display, -1, s.codePage);
            EXPECT_TRUE(asText.ok()) << "display texts take a substitute";
        }
    }
    AnsiArg none(nullptr, TextKind::Name);
    EXPECT_TRUE(none.ok());
    EXPECT_EQ(none.get(), nullptr) << "a null text stays null";
    AnsiArg id(IdOrText(), MAKEINTRESOURCEW(101), TextKind::Name);
    EXPECT_EQ(id.get(), (LPSTR)MAKEINTRESOURCEA(101)) << "an identifier passes unchanged";
}

// Results: at most cap - 1 units and a terminator, never half a surrogate
// pair, the units needed reported.
TEST(Conversion, ResultsStayInsideTheCallersBuffer)
{
    const char* utf8 = "ab\xF0\x9F\x98\x80" "cd";   // a, b, one pair, c, d
    struct Case {
        int cap;
        const wchar_t* expect;
        int result;
    } cases[] = {
        {8, L"ab\xD83D\xDE00" L"cd", 6},
        {5, L"ab\xD83D\xDE00", 4},
        {4, L"ab", 2},   // the pair does not fit whole
        {1, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        wchar_t buf[10];
        wmemset(buf, 0xCCCC, 10);
        int needed = 0;
        EXPECT_EQ(AnsiToWide(utf8, -1, buf, c.cap, &needed, CP_UTF8), c.result);
        EXPECT_STREQ(buf, c.expect);
        EXPECT_EQ(buf[c.cap], 0xCCCC) << "nothing past the buffer";
        EXPECT_EQ(needed, 7);
    }
    wchar_t untouched = 0xCCCC;
    EXPECT_EQ(AnsiToWide("abc", -1, &untouched, 0), 0);
    EXPECT_EQ(untouched, 0xCCCC);
}

// The process's own page: the copies of this test run with 1251 and 932.
TEST(Conversion, ProcessPageRoundTrip)
{
    UINT acp = GetACP();
    for (const CodePageSample& s : kCodePageSamples) {
        if (s.codePage != acp)
            continue;
        AnsiArg a(s.text, TextKind::Name);
        ASSERT_TRUE(a.ok());
        EXPECT_EQ(std::string(a.get(), (size_t)a.bytes()), Bytes(s));
    }
    if (winshimtest::ExpectedCodePage()) {
        EXPECT_EQ(acp, winshimtest::ExpectedCodePage());
    }
}
