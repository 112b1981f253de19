// tests/dates/DateFuzzTest.cpp
// Any text parses to a date or a text-only date: tens of thousands of
// random and mutated date texts, of any length and any characters, are
// parsed and formatted; each keeps its typed text whole and shows a text.
#include <gtest/gtest.h>

#include <random>

#include "tests/dates/DateTestSupport.h"

namespace {

const wchar_t* const kSeeds[] = {
    L"5 JAN 1900", L"ABT 1750/51", L"FROM 1 JAN 1900 TO 5 MAR 1910", L"<1900>", L"44 B.C.",
    L"19000105", L"JAN 5, 1900", L"\u660E\u6CBB3\u5E74\u958F10\u67081\u65E5", L"IN PROCESS",
    L"ABT 2002\u5E743\u67085\u65E5", L"\u5929\u5E73\u52DD\u5B9D3\u5E745\u67081\u65E5", L"5/6 JAN/FEB 1900",
    L"2002\uB144 3\uC6D4 5\uC77C", L"1900?", L"PRE-1970",
};

// Characters the readers treat specially, and some they do not.
const wchar_t kAlphabet[] = L"0123456789 /-.,?<>'\\ABCDEFJMNOSTUabcz\u00A0\u2000\u3000\u5E74\u6708\u65E5"
                            L"\u958F\u5341\u5EFF\u521D\u4E00\u5343\u5929\u795E\u5E73\u6210\u660E\u6CBB"
                            L"\uB144\uC6D4\uC77C\uFF10\uFF19\u0663\u00DF\u00E9\xD800\xDC00\uFFFF;";

wchar_t RandomChar(std::mt19937& rng)
{
    if (rng() % 4 == 0)
        return wchar_t(1 + rng() % 0xFFFF);  // anything in the BMP, never the terminator
    return kAlphabet[rng() % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)];
}

void CheckOne(const std::wstring& text)
{
    CDateValue v;
    Parse(v, text.c_str());
    // The typed text is the input whole, unless the input is only spaces.
    if (text.find_first_not_of(L' ') != std::wstring::npos) {
        ASSERT_EQ(text, std::wstring(v.GetTextBuffer(), v.GetTextLength()));
    }
    const wchar_t* shown = Format(v);
    ASSERT_NE(nullptr, shown);
    size_t len = wcslen(shown);
    ASSERT_TRUE(len <= 59 || shown == v.GetTextBuffer());
    bool blank = text.find_first_not_of(L' ') == std::wstring::npos;
    if (!blank && v.First.DayNumber == 0 && v.Status == 0) {
        ASSERT_TRUE(v.First.Flags & DATE_INVALID) << "no day number must be flagged: "
                                                   << testing::PrintToString(text);
    }
    CDateValue copy(v);
    ASSERT_EQ(v.CompareValue(copy), (v.First.Flags & DATE_NO_YEAR) ? -1 : 0);
}

TEST(DateFuzz, RandomAndMutatedTextsNeverBreakTheReader)
{
    DateLibraryScope lib;
    std::mt19937 rng(20261214);
    for (int i = 0; i < 20000; ++i) {
        std::wstring text;
        size_t len = rng() % 8 == 0 ? rng() % 400 : rng() % 24;
        for (size_t k = 0; k < len; ++k)
            text += RandomChar(rng);
        ASSERT_NO_FATAL_FAILURE(CheckOne(text)) << "random text " << i;
    }
    for (int i = 0; i < 20000; ++i) {
        std::wstring text = kSeeds[rng() % (sizeof(kSeeds) / sizeof(kSeeds[0]))];
        int edits = 1 + rng() % 4;
        for (int e = 0; e < edits; ++e) {
            size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
            switch (rng() % 4) {
            case 0: text.insert(text.begin() + at, RandomChar(rng)); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            case 2: if (at < text.size()) text[at] = RandomChar(rng); break;
            default: text.insert(at, text.substr(0, rng() % (text.size() + 1))); break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(CheckOne(text)) << "mutated text " << i;
    }
    // Very long texts of digits, numerals and year characters.
    ASSERT_NO_FATAL_FAILURE(CheckOne(std::wstring(100000, L'9')));
    ASSERT_NO_FATAL_FAILURE(CheckOne(std::wstring(50000, L'\u5E74')));
    ASSERT_NO_FATAL_FAILURE(CheckOne(std::wstring(50000, L'\u5343') + L"\u5E74"));
    ASSERT_NO_FATAL_FAILURE(CheckOne(L"ABT " + std::wstring(70000, L'A')));
}

} // namespace
