// tests/text/Utf8Test.cpp
// UTF-16 <-> UTF-8: exact bytes, the sizing and truncation contract, and
// malformed input that must neither crash nor overrun.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text/Utf8.h"

namespace {

// Takes int so that values above 7F need no cast in the tables. Separate values also avoid the
// trap of a hex escape in a literal, which swallows any hex digit that follows it.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b) s.push_back((char)c);
    return s;
}

} // namespace

TEST(Utf8, EncodesWithExactBytesAndSize)
{
    // E9 is 11 and 101001 in binary, which gives C3 and A9. The pair D83D DE00 joins to 1F600 and
    // takes four bytes. A surrogate without its partner is not rejected but written as three
    // bytes.
    struct Case { std::wstring text; std::string bytes; const char* why; } cases[] = {
        {L"", "", "empty text needs only the terminator"},
        {L"\u00E9", Bytes({0xC3, 0xA9}), "two-byte form"},
        {L"\u20AC", Bytes({0xE2, 0x82, 0xAC}), "three-byte form"},
        {L"\xD83D\xDE00", Bytes({0xF0, 0x9F, 0x98, 0x80}), "surrogate pair joins into one four-byte form"},
        {L"\xD83D" L"a", Bytes({0xED, 0xA0, 0xBD, 0x61}), "lone high surrogate encodes its own value"},
        {L"\xDE00\xD83D", Bytes({0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}), "low before high is two lone surrogates"},
        {L"a\x7F\x80\x7FF\x800\xFFFF", Bytes({0x61, 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}),
         "length boundaries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Without an output the call just measures. The size includes the terminator, hence the +
        // 1 in the next check.
        int need = Utf16ToUtf8(c.text.c_str(), nullptr, 0);
        EXPECT_EQ(need, (int)c.bytes.size() + 1);
        // The four extra bytes lie behind the capacity passed below, and their fill value shows
        // whether the converter went past it.
        std::vector<char> out(need + 4, '\x55');
        EXPECT_EQ(Utf16ToUtf8(c.text.c_str(), out.data(), need), need);
        EXPECT_EQ(std::string(out.data()), c.bytes);
        EXPECT_EQ(out[need], '\x55') << "wrote past the capacity";
    }
}

TEST(Utf8, TooSmallFieldKeepsWholeCharactersOnly)
{
    // The capacity includes the terminator. Two euro signs need 3 + 3 + 1 = 7 bytes, so a field of
    // 6 keeps one sign and its terminator. The text is terminated even when it was cut.
    struct Case { std::wstring text; int capacity; std::string kept; } cases[] = {
        {L"a\u00E9", 3, "a"},                       // é does not fit beside the terminator
        {L"a\u00E9", 4, "a\xC3\xA9"},               // exact fit succeeds (checked below)
        {L"\xD83D\xDE00xyz", 4, ""},                // four-byte form never split
        {L"\u20AC\u20AC", 6, "\xE2\x82\xAC"},
        {L"abc", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::vector<char> out(c.capacity + 8, '\x55');
        int r = Utf16ToUtf8(c.text.c_str(), out.data(), c.capacity);
        // A measuring call tells which rows fit. The others must return -1, so a cut text is
        // reported as failure although the field holds a readable beginning.
        bool fits = Utf16ToUtf8(c.text.c_str(), nullptr, 0) <= c.capacity;
        EXPECT_EQ(r, fits ? (int)c.kept.size() + 1 : -1);
        EXPECT_EQ(std::string(out.data()), c.kept);
        for (size_t i = c.capacity; i < out.size(); ++i) ASSERT_EQ(out[i], '\x55') << "overrun at " << i;
    }
    // The worker reports the size reached at the character that did not fit.
    char field[3];
    int count = 0;
    EXPECT_FALSE(ConvertUtf16ToUtf8(L"a\u00E9z", field, &count, 3));
    // The a takes 1 byte, the two-byte letter 2 and the terminator 1, which makes 4 and exceeds
    // the field of 3. The z behind it is not counted.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(ConvertUtf16ToUtf8(L"a\u00E9z", nullptr, &count, 0));
    // Without an output nothing can fail to fit, so the count covers the whole text: 1 + 2 + 1 and
    // the terminator.
    EXPECT_EQ(count, 5);
    // A zero capacity with an output given writes nothing at all.
    char guard = '\x55';
    // With no room even for the terminator, the converter must not write one.
    EXPECT_EQ(Utf16ToUtf8(L"a", &guard, 0), -1);
    EXPECT_EQ(guard, '\x55');
}

TEST(Utf8, MissingSource)
{
    char out[4] = "xyz";
    EXPECT_EQ(Utf16ToUtf8(nullptr, out, 4), -1);
    EXPECT_STREQ(out, "xyz");
    wchar_t w[4] = L"xyz";
    EXPECT_EQ(Utf8ToUtf16(w, nullptr, 4), -1);
    // The two directions differ when the source is missing: the encoder leaves its output alone,
    // while the decoder empties it.
    EXPECT_EQ(w[0], 0);
}

TEST(Utf8, DecodesByTheReadingRules)
{
    // The limit and the result count bytes, not units, and the terminator is not included. A
    // sequence cut short gives U+FFFD, but its bytes are not counted: 61 C3 with limit 2 returns
    // 1, the index of the cut lead byte. A complete sequence with a value out of range is counted
    // in full, and reading goes on.
    struct Case { std::string bytes; int limit; std::wstring text; int consumed; const char* why; } cases[] = {
        {"abc", 2, L"ab", 2, "limit stops the text"},
        {"abc", 100, L"abc", 3, "terminator stops the text"},
        {Bytes({0xC3, 0xA9, 0x41}), 10, L"\u00E9A", 3, "two-byte form"},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), 10, L"\xD83D\xDE00", 4, "four bytes give a surrogate pair"},
        {Bytes({0x61, 0xC3}), 2, L"a\xFFFD", 1, "lead byte cut by the limit gives U+FFFD and ends"},
        {Bytes({0x61, 0xE2, 0x82, 0xAC, 0x62}), 3, L"a\xFFFD", 1, "three-byte form cut by the limit"},
        {Bytes({0x61, 0xE2, 0x82}), 100, L"a\xFFFD", 1, "terminator inside a sequence is never read past"},
        {Bytes({0x80, 0xBF}), 10, L"\x80\xBF", 2, "stray continuation bytes read as their own value"},
        {Bytes({0xC0, 0x80}), 10, L"\0", 2, "overlong form accepted as its value"},
        {Bytes({0xC1, 0xBF}), 10, L"\x7F", 2, "overlong two-byte form"},
        {Bytes({0xED, 0xA0, 0xBD, 0x61}), 10, L"\xD83D" L"a", 4, "encoded surrogate gives a single unit"},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), 10, L"\xFFFD", 4, "above U+10FFFF"},
        {Bytes({0xFC, 0x80, 0x80, 0x80, 0x80, 0x80, 0x41}), 10, L"\0", 7, "six-byte overlong zero; reading goes on after it"},
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 10, L"\xFFFD", 5, "five-byte value out of range"},
        {"x", 0, L"", 0, "zero limit reads nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A byte yields at most one unit, as even four bytes give just two, so limit + 1 units
        // hold the text and its terminator. The fill is not zero, so a terminator found later was
        // written by the reader.
        std::vector<wchar_t> out(c.limit + 1 + 4, 0x5555);
        EXPECT_EQ(Utf8ToUtf16(out.data(), c.bytes.c_str(), c.limit), c.consumed);
        // Compare up to the terminator the reader wrote; an embedded zero
        // unit (from an overlong zero) shows as a shorter text.
        EXPECT_EQ(std::wstring(out.data()), std::wstring(c.text.c_str()));
    }
}

TEST(Utf8, RoundTripOfEveryBmpUnitAndSupplementaryPairs)
{
    std::wstring all;
    // Zero is left out because it would end the text. Surrogates are left out as single units and
    // follow as pairs.
    for (int c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.push_back((wchar_t)c);
    // The first two pairs are the lowest and the highest there are, U+10000 and U+10FFFF.
    all += L"\xD800\xDC00\xDBFF\xDFFF\xD801\xDC37";
    int need = Utf16ToUtf8(all.c_str(), nullptr, 0);
    std::vector<char> utf8(need);
    ASSERT_EQ(Utf16ToUtf8(all.c_str(), utf8.data(), need), need);
    std::vector<wchar_t> back(need + 1);
    // need includes the terminator, which the reader does not count, hence need - 1. The output
    // has need + 1 units to match a limit of need.
    EXPECT_EQ(Utf8ToUtf16(back.data(), utf8.data(), need), need - 1);
    EXPECT_EQ(std::wstring(back.data()), all);
}

// Random bytes through the reader: the output stays within limit + 1 units,
// is terminated, and the count never passes the limit or the terminator.
TEST(Utf8, RandomBytesNeverOverrun)
{
    // A fixed seed produces the same bytes in each run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 4000; ++round) {
        int len = (int)(rng() % 24);
        std::string bytes;
        for (int i = 0; i < len; ++i) bytes.push_back((char)(rng() % 256));
        // Runs from 0 to len + 2 and so can lie behind the terminator; in those rounds the
        // terminator has to stop the reader.
        int limit = (int)(rng() % (len + 3));
        const uint16_t kGuard = 0xA5A5;
        // The reader may use the first limit + 1 units; the 8 behind them must keep the guard. The
        // guard is not zero, so an untouched unit cannot pass for a terminator.
        std::vector<wchar_t> out(limit + 1 + 8, kGuard);
        int read = Utf8ToUtf16(out.data(), bytes.c_str(), limit);
        ASSERT_GE(read, 0);
        ASSERT_LE(read, limit);
        // Measured with strlen and not taken from len: a random byte can be zero, and the text
        // then ends there.
        ASSERT_LE(read, (int)strlen(bytes.c_str()));
        bool terminated = false;
        for (int i = 0; i <= limit; ++i) if (out[i] == 0) { terminated = true; break; }
        ASSERT_TRUE(terminated) << "round " << round;
        for (size_t i = limit + 1; i < out.size(); ++i) ASSERT_EQ((uint16_t)out[i], kGuard) << "round " << round;
    }
}
