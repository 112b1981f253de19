// tests/text/AnselTest.cpp
// ANSEL: exact bytes of the encoder, the composition rules of the decoder,
// numeric references, capacity limits and malformed input.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "afx/AfxString.h"
#include "text/Ansel.h"

namespace {

// Checks the ANSEL encoder and decoder against tables of exact bytes and texts, then at their
// limits, and at last with random input. Most tests go through Encode and Decode, which add checks
// of their own to each call: no write past the capacity, counting that agrees with writing, and
// input consumed to its end. Tests of null pointers, explicit lengths or a capacity of zero call
// the converters directly, since the helpers fix those arguments. In the tables, marks stand
// before their base letter in the bytes but after it in the Unicode text.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    // The values arrive as int because one like 0xE2 inside braces is a narrowing error where char
    // is signed.
    for (int c : b) s.push_back((char)c);
    return s;
}

// count is the encoder's own figure and includes the closing zero, so the cases below expect it
// one above the size of bytes.
struct Encoded { std::string bytes; int code; int count; };

Encoded Encode(const std::wstring& text, int capacity = 4096)
{
    // Eight guard bytes follow the capacity handed to the encoder; a change in them shows a write
    // past its limit.
    std::vector<char> out(capacity + 8, '\x55');
    int count = 0;
    int code = UnicodeToAnsel(text.c_str(), out.data(), &count, capacity);
    for (size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], '\x55') << "overrun";
    int countOnly = 0;
    int codeOnly = UnicodeToAnsel(text.c_str(), nullptr, &countOnly, 0);
    // The counting call has no buffer and so no limit to stop it. For a text that was cut the two
    // counts rightly differ: U+4E00 at capacity 8 reports 1 when writing, but needs 9.
    if (code != kAnselIncomplete) {
        EXPECT_EQ(countOnly, count) << "counting and writing disagree";
        EXPECT_EQ(codeOnly, code);
    }
    // Reads up to the first zero, so this depends on the encoder having closed its output.
    return {std::string(out.data()), code, count};
}

std::wstring Decode(const std::string& bytes, int* result = nullptr)
{
    // Starts with other text, so a decoder that appended to the string or left it alone would fail
    // the comparison.
    std::wstring out = L"junk";
    int consumed = -1;
    int r = AnselToUnicode(out, bytes.c_str(), &consumed, (int)bytes.size());
    // Holds for undecodable input too, where the result is 0. Bytes with a zero among them do not
    // fit this helper, as decoding ends at the first zero.
    EXPECT_EQ(consumed, (int)bytes.size());
    if (result) *result = r;
    return out;
}

} // namespace

TEST(Ansel, EncodesWithExactBytes)
{
    // The mark applied last is written first: U+01FA is A with a ring and then an acute, so its
    // bytes are E2 (acute), EA (ring), 41 (A). A character without a form becomes a reference of
    // five decimal digits, as 0x7F = 127 gives &#00127;.
    struct Case { std::wstring text; std::string bytes; int code; const char* why; } cases[] = {
        {L"", "", kAnselDone, "empty"},
        {L"?", "?", kAnselDone, "ASCII"},
        {L"\u00E9", Bytes({0xE2, 0x65}), kAnselDone, "acute e"},
        {L"\u00C5", Bytes({0xEA, 0x41}), kAnselDone, "ring A"},
        {L"\u01FA", Bytes({0xE2, 0xEA, 0x41}), kAnselDone, "two marks, last first"},
        {L"a\u0327\u0301", Bytes({0xE2, 0xF0, 0x61}), kAnselDone, "combining marks reversed"},
        {L"\u03AA", Bytes({0xE8, 0xD8, 0x49}), kAnselDone, "Greek base with its prefix"},
        {L"\u1EAC", Bytes({0xF2, 0xE3, 0x41}), kAnselDone, "dot below first"},
        {L"\u1E07", Bytes({0xF6, 0x62}), kAnselDone, "line below as underscore mark"},
        {L"\u1EDA\u01B0", Bytes({0xE2, 0xAC, 0xBD}), kAnselDone, "horn letters"},
        {L"\u0141\u00DF\u00D0\u02BC", Bytes({0xA1, 0xCF, 0xA3, 0xAE}), kAnselDone, "special letters"},
        {L"\u00B4\u02CD", Bytes({0xE2, 0x20, 0xF6, 0x20}), kAnselDone, "spacing accents"},
        {L"\u0301", Bytes({0xE2}), kAnselDone, "combining mark at the start is a base"},
        {L"\u20AC\u0E3F\u2554\u03C9\u2044", Bytes({0xD9, 0x30, 0xD9, 0x20, 0xD7, 0x46, 0xD8, 0x75, 0xD9, 0x73}),
         kAnselDone, "prefix tables"},
        {L"\uFFFD", Bytes({0xFF}), kAnselDone, "replacement character"},
        {L"\u4E00", "&#19968;", kAnselDoneWithRefs, "no form: numeric reference"},
        {L"\x7F", "&#00127;", kAnselDoneWithRefs, "DEL has no form"},
        {L"a\u0361", "a&#00865;", kAnselDoneWithRefs, "mark without mark byte as reference"},
        {L"a\u0361\u0301", "a&#00865;&#00769;", kAnselDoneWithRefs, "marks after one without byte all referenced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Encoded e = Encode(c.text);
        EXPECT_EQ(e.bytes, c.bytes);
        EXPECT_EQ(e.code, c.code);
        // The extra one is the closing zero: U+00E9 takes two bytes and reports 3.
        EXPECT_EQ(e.count, (int)c.bytes.size() + 1);
    }
    // A null text still counts the closing zero, but reports kAnselTooManyMarks instead of the
    // kAnselDone of an empty text.
    int count = 0;
    EXPECT_EQ(UnicodeToAnsel(nullptr, nullptr, &count, 0), kAnselTooManyMarks);
    EXPECT_EQ(count, 1);
}

TEST(Ansel, CapacityCutsBeforeAWholeCharacter)
{
    // The reference &#19968; has 8 characters and needs 9 with the closing zero. At 8 nothing of
    // it is written, not even a part, and the count of 1 is the zero alone.
    Encoded e = Encode(L"\u4E00", 8);
    EXPECT_EQ(e.code, kAnselIncomplete);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.bytes, "");
    EXPECT_EQ(Encode(L"\u4E00", 9).code, kAnselDoneWithRefs);
    // Two letters, three bytes and the closing zero would need 6.
    e = Encode(L"ab\u01FA", 5);           // the three bytes of U+01FA do not fit after ab
    EXPECT_EQ(e.bytes, "ab");
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.code, kAnselIncomplete);
    // With a capacity of zero even the closing zero is left out, so the buffer must stay
    // untouched.
    char none[1] = {'x'};
    int count = 0;
    EXPECT_EQ(UnicodeToAnsel(L"a", none, &count, 0), kAnselIncomplete);
    EXPECT_EQ(none[0], 'x');
    // &#00065; is 8 characters long, so a capacity of 7 writes nothing and returns 0. Without a
    // buffer the capacity is ignored and the length comes back.
    char ref[8];
    EXPECT_EQ(WriteNumericCharRef(ref, 0x41, 7), 0);
    EXPECT_EQ(WriteNumericCharRef(nullptr, 0x41, 0), 8);
}

TEST(Ansel, MoreThanAHundredMarks)
{
    std::wstring text = L"a" + std::wstring(103, (wchar_t)0x0301) + L"b";
    Encoded e = Encode(text);
    // First 101 dropped, base without marks, the other two are bases of their own.
    EXPECT_EQ(e.bytes, Bytes({'a', 0xE2, 0xE2, 'b'}));
    // The code reports the loss although the encoder went on to the end of the text, as the final
    // b shows.
    EXPECT_EQ(e.code, kAnselTooManyMarks);
    // The largest number of marks that is still kept whole, all of them before the base letter.
    std::wstring hundred = L"a" + std::wstring(100, (wchar_t)0x0301);
    EXPECT_EQ(Encode(hundred).bytes, std::string(100, '\xE2') + "a");
}

TEST(Ansel, DecodesUnits)
{
    // The mark byte nearest the base is applied first: E5 E8 55 makes U with diaeresis and then
    // adds the macron (U+01D5), while E8 E5 55 starts from the macron and gives U+1E7A. A result
    // of 0 means that something could not be decoded; the text decoded before that point is kept.
    struct Case { std::string bytes; std::wstring text; int result; const char* why; } cases[] = {
        {Bytes({0xE2, 0x65}), L"\u00E9", 1, "composition"},
        {Bytes({0xE2, 0xEA, 0x41}), L"\u01FA", 1, "two marks"},
        {Bytes({0xE3, 0xF2, 0x61}), L"\u1EAD", 1, "two marks in the other order"},
        {Bytes({0xF2, 0xE3, 0x61}), L"\u1EAD", 1, "two marks as the encoder writes them"},
        {Bytes({0xE5, 0xE8, 0x55}), L"\u01D5", 1, "macron over diaeresis"},
        {Bytes({0xE8, 0xE5, 0x55}), L"\u1E7A", 1, "diaeresis over macron"},
        {Bytes({0xE8, 0xE1, 0x75}), L"\u00F9\u0308", 1, "composes in one order only: inner pair, then outer mark"},
        {Bytes({0xE2, 0xA2}), L"\u01FE", 1, "mark over special letter composes"},
        {Bytes({0xE9, 0xA2}), L"\u00D8\u030C", 1, "mark over special letter without composition"},
        {Bytes({0xE2, 0xA1}), L"\u0141\u0301", 1, ""},
        {Bytes({0xE8, 0xD8, 0x49}), L"\u0399\u0308", 1, "mark over prefixed letter"},
        {Bytes({0xD9, 0x30}), L"\u20AC", 1, "prefix"},
        {Bytes({0xD8, 0x31}), L"\uFFFD", 1, "prefix with unlisted character"},
        {Bytes({0x80}), L"\u20AC", 1, "fallback table"},
        {Bytes({0xE5, 0x4D}), L"M\u0304", 1, "no precomposed character"},
        {Bytes({0xFE, 0x61}), L"a\u0313", 1, ""},
        {Bytes({0xFB, 0x61}), L"a\uFE23", 1, ""},
        {Bytes({0xE0, 0x61}), L"a\u0309", 1, "listed pair kept apart"},
        {Bytes({0xE2, 0x20}), L"\u00B4", 1, "mark over space: spacing form"},
        {Bytes({0xF2, 0x20}), L" \u0323", 1, "mark without spacing form over space"},
        {Bytes({0xFD, 0x20}), L"\uFFFD", 1, "mark without any form over space"},
        {Bytes({0xFD, 0x61}), L"a", 1, "mark without combining form"},
        {Bytes({0xF4, 0x61, 0xF4, 0x62, 0xF4, 0x31}), L"\u1E01b\u03251", 1, "ring below"},
        {Bytes({0xFC, 0x4C, 0xFC, 0x3D}), L"\u0141=\u0338", 1, "stroke"},
        {"&#00065;", L"A", 1, "numeric reference"},
        {"&#65;", L"&#65;", 1, "two digits stay as they are"},
        {"&#00000;&#70000;", L"&#00000;&#70000;", 1, "values out of range stay"},
        {Bytes({0x61, 0xE2}), L"a", 0, "text ending with a mark"},
        {Bytes({0x61, 0xE2, 0x80, 0x62}), L"a\u00B4", 0, "mark over a byte it cannot stand on"},
        {Bytes({0x61, 0xD8, 0xE2, 0x61}), L"a\u00E1", 0, "prefix as outer mark is undecodable"},
        {std::string(25, '\xE2') + "a", L"", 0, "more than 24 marks"},
        {std::string(24, '\xE2') + "a", L"\u00E1" + std::wstring(23, (wchar_t)0x0301), 1, "24 marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int result = -1;
        std::wstring got = Decode(c.bytes, &result);
        EXPECT_EQ(got, c.text);
        EXPECT_EQ(result, c.result);
    }
}

TEST(Ansel, LengthAndTerminator)
{
    std::wstring out;
    int consumed = 0;
    // A length of -1 means up to the closing zero, which consumed does not count.
    EXPECT_EQ(AnselToUnicode(out, "abc", &consumed, -1), 1);
    EXPECT_EQ(out, L"abc");
    EXPECT_EQ(consumed, 3);
    // The literal is split because e is a hex digit and would otherwise become part of the \xE2
    // escape.
    EXPECT_EQ(AnselToUnicode(out, "ab\xE2" "e", &consumed, 3), 0);   // the limit cuts the mark's base
    EXPECT_EQ(out, L"ab");
    // Seven characters leave out the semicolon, so the rest is no reference and stays as plain
    // text.
    EXPECT_EQ(AnselToUnicode(out, "&#00065;", &consumed, 7), 1);     // reference must lie within the input
    EXPECT_EQ(out, L"&#00065");
    EXPECT_EQ(AnselToUnicode(out, nullptr, &consumed, 3), 0);
    // The CString form also replaces the old content and composes the letter.
    CString text(L"old");
    EXPECT_EQ(AnselToUnicode(text, "\xE2" "e", &consumed, -1), 1);
    EXPECT_EQ(text, L"\u00E9");
}

TEST(Ansel, RoundTripOfEncodableText)
{
    // U+4E00 and U+0361 survive because they travel as numeric references, which the decoder turns
    // back. Accented letters have to be given precomposed here: an e followed by U+0301 would come
    // back as the single U+00E9.
    std::wstring text = L"Dvo\u0159\u00E1k Ma\u0142gorzata \u00C5ngstr\u00F6m Nguy\u1EC5n \u01A0 "
                        L"\u2554\u2550\u2557 \u03B1\u03B2\u03B3 \u00A3\u00A9 \u4E00 a\u0361b";
    Encoded e = Encode(text);
    EXPECT_EQ(Decode(e.bytes), text);
}

// Random bytes through the decoder: never crashes, consumes exactly the
// input, and every output unit comes from at least one input byte or a
// mark's spacing form (at most two units per byte).
TEST(Ansel, RandomBytesDecodeSafely)
{
    // The fixed seed gives the same bytes in each run, so a failure can be repeated by its round
    // number.
    std::mt19937 rng(99);
    // About half of the bytes come from this list, so that marks, prefixes and the characters of a
    // reference meet within a few bytes far more often than evenly spread values would.
    const uint8_t interesting[] = {0x00, 0x20, 0x26, 0x23, 0x30, 0x3B, 0x41, 0x61, 0x7F, 0x80, 0xA2,
                                   0xAC, 0xD7, 0xD8, 0xD9, 0xE2, 0xE8, 0xEA, 0xF4, 0xFC, 0xFD, 0xFF};
    for (int round = 0; round < 4000; ++round) {
        int len = (int)(rng() % 20);
        std::string bytes;
        for (int i = 0; i < len; ++i)
            bytes.push_back((char)(rng() % 2 ? interesting[rng() % sizeof interesting] : rng() % 256));
        std::wstring out;
        int consumed = -1;
        int r = AnselToUnicode(out, bytes.data(), &consumed, len);
        ASSERT_TRUE(r == 0 || r == 1);
        // A zero byte ends the input early: for 41 00 61 with a length of 3, consumed has to be 1.
        ASSERT_EQ(consumed, (int)strlen(bytes.c_str()) < len ? (int)strlen(bytes.c_str()) : len) << round;
        // For an empty input the bound is 0, so the output must be empty as well.
        ASSERT_LE(out.size(), 2u * len) << round;
    }
}
