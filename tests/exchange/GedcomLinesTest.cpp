// tests/exchange/GedcomLinesTest.cpp
// The GEDCOM line writers: long texts broken at the right places in both
// versions and never inside a character, one-line values kept on one line,
// and values too long for a line cut between whole characters and counted;
// lines formatted as the runtime's printf formats them.
#include "exchange/GedcomLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Recorder : IGedcomLineSink {
    std::vector<std::wstring> lines;
    int failAt = -1;   // the line number whose write fails
    int PutLine(const std::wstring& line) override
    {
        if ((int)lines.size() == failAt) return 0;
        lines.push_back(line);
        return 1;
    }
};

std::vector<std::wstring> LongText(int version55, int level, const std::wstring& text)
{
    Recorder r;
    CGedcomLines lines(r, version55);
    EXPECT_EQ(lines.LongText(std::to_wstring(level) + L" NOTE ", level, text), 1);
    return r.lines;
}

std::wstring Repeat(const wchar_t* piece, size_t n)
{
    std::wstring s;
    while (s.size() < n) s += piece;
    return s.substr(0, n);
}

bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The text again from the lines of a 5.5 long text (prefix lengths given).
std::wstring Joined(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::wstring& l = lines[i];
        const size_t value = l.find(L' ', l.find(L' ') + 1) + 1;
        if (i > 0 && l.compare(2, 4, L"CONT") == 0) text += L"\r\n";
        text += l.substr(value);
    }
    return text;
}

} // namespace

TEST(GedcomLines, LongTextBreaks)
{
    const std::wstring words = Repeat(L"abcde fghij ", 400);
    const wchar_t kGrin[] = L"\U00020BB7";   // two UTF-16 units
    struct Case {
        int v55;
        std::wstring text;
        std::vector<std::wstring> expected;   // empty: checked by the loop's rules only
        const char* why;
    };
    const std::wstring x93 = Repeat(L"x", 93), x200 = Repeat(L"x", 200);
    const Case cases[] = {
        {1, x93, {L"1 NOTE " + x93}, "93 characters and the prefix fill the 100 of a line"},
        {1, x200, {L"1 NOTE " + x200.substr(0, 93), L"2 CONC " + x200.substr(93, 93), L"2 CONC " + x200.substr(186)},
         "no blank: cut at the limit, the CONC line starts inside the word"},
        {1, Repeat(L"x", 90) + L"ab cdef", {L"1 NOTE " + Repeat(L"x", 90) + L"a", L"2 CONC b cdef"},
         "the break moves back until neither side of it is blank"},
        {1, L"one\r\ntwo\r\n", {L"1 NOTE one", L"2 CONT two"}, "a break at the end adds no line"},
        {1, L"one\r\n\r\ntwo", {L"1 NOTE one", L"2 CONT ", L"2 CONT two"}, "an empty line inside is an empty CONT"},
        {1, Repeat(L"x", 92) + kGrin + L"yy", {L"1 NOTE " + Repeat(L"x", 92) + kGrin, L"2 CONC yy"},
         "a surrogate pair is one character, and whole"},
        {1, Repeat(L"x", 93) + kGrin + L"yy", {L"1 NOTE " + Repeat(L"x", 93), std::wstring(L"2 CONC ") + kGrin + L"yy"},
         "a surrogate pair after the limit goes on whole"},
        {1, Repeat(L"x", 92) + L"e\u0301z", {L"1 NOTE " + Repeat(L"x", 92), L"2 CONC e\u0301z"},
         "a letter keeps its combining mark"},
        {0, Repeat(L"y", 120), {L"1 NOTE " + Repeat(L"y", 33), L"2 CONT " + Repeat(L"y", 33), L"2 CONT " + Repeat(L"y", 54)},
         "4.0 without a blank from position 40: cut after 40 characters, CONT one level deeper"},
        {0, Repeat(L"y", 60) + L" " + Repeat(L"z", 40), {L"1 NOTE " + Repeat(L"y", 60), L"2 CONT " + Repeat(L"z", 40)},
         "4.0 breaks at the last blank from position 40 and drops it"},
        {0, L"one\r\n\r\n  two", {L"1 NOTE one", L"1 NOTE two"}, "4.0: breaks collapse, a new NOTE at the same level, blanks skipped"},
        {1, words.substr(0, 700), {}, "words: every line within 100, none ends or starts a CONC with a blank"},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> got = LongText(c.v55, 1, c.text);
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected) << c.why;
            continue;
        }
        ASSERT_GT(got.size(), 1u) << c.why;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LE(got[i].size(), 100u) << c.why;
            EXPECT_NE(got[i].back(), L' ') << c.why;
            if (i > 0) {
                EXPECT_NE(got[i][7], L' ') << c.why;
            }
        }
        EXPECT_EQ(Joined(got), c.text) << c.why;
    }
}

TEST(GedcomLines, LongTextOfMixedScriptsNeverSplitsACharacter)
{
    std::wstring text;
    for (int i = 0; i < 60; ++i) text += L"𠮷田 Zoë ке\u0301 ";
    for (int v55 : {1, 0}) {
        for (const std::wstring& line : LongText(v55, 1, text)) {
            EXPECT_FALSE(IsHigh(line.back())) << "a line ends with half a pair";
            EXPECT_FALSE(IsLow(line[7]) || line[7] == 0x0301) << "a line starts inside a character";
        }
    }
}

TEST(GedcomLines, OneLineValues)
{
    Recorder r;
    CGedcomLines lines(r, 1);
    EXPECT_EQ(lines.TagValue(L"1 PLAC", L""), 1);
    EXPECT_TRUE(r.lines.empty()) << "an empty value writes nothing";
    lines.TagValue(L"1 PLAC", L"Boston\r\nSuffolk");
    EXPECT_EQ(r.lines.back(), L"1 PLAC Boston~~Suffolk") << "a line break inside becomes two tildes";
    const std::wstring cjk200 = Repeat(L"京", 200);
    lines.TagValue(L"1 PLAC", cjk200);
    EXPECT_EQ(r.lines.back(), L"1 PLAC " + cjk200) << "200 characters fit, whatever their bytes";
    EXPECT_EQ(lines.CutCount(), 0);

    // Too long for a line: cut to 255 characters between whole characters, and counted.
    std::wstring pairs;
    for (int i = 0; i < 300; ++i) pairs += L"𠮷";
    lines.TagValue(L"1 PLAC", pairs);
    const std::wstring& cut = r.lines.back();
    EXPECT_EQ(cut.size(), 7u + 2 * 248) << "248 pairs after the prefix of 7: 255 characters";
    EXPECT_TRUE(IsLow(cut.back()));
    lines.Line(L"1 EVEN " + Repeat(L"é", 300));
    EXPECT_EQ(r.lines.back().size(), 255u);
    EXPECT_EQ(lines.CutCount(), 2);
}

TEST(GedcomLines, AFailedWriteStopsEveryWriter)
{
    Recorder r;
    r.failAt = 1;
    CGedcomLines lines(r, 1);
    EXPECT_EQ(lines.Line(L"0 HEAD"), 1);
    EXPECT_EQ(lines.LongText(L"1 NOTE ", 1, Repeat(L"x", 300)), 0);
    EXPECT_EQ(lines.Line(L"0 TRLR"), 0);
    EXPECT_EQ(lines.Failed(), 1);
    EXPECT_EQ(r.lines.size(), 1u);
}

// GedFormat writes the conversions of the line formats itself: each comes
// out as the runtime's printf writes it, and one it does not take (a
// character beyond ASCII, a null text, %%, flags) goes to printf.
TEST(GedcomLines, FormatsAsPrintf)
{
    const auto printf = [](const wchar_t* format, auto... args) {
        wchar_t out[256];
        const int n = swprintf(out, 256, format, args...);
        return std::wstring(out, n > 0 ? (size_t)n : 0);
    };
    const wchar_t* name = L"Jürgen /Müller/ 田中";
#define KYV_CASE(...) EXPECT_EQ(GedFormat(__VA_ARGS__), printf(__VA_ARGS__)) << #__VA_ARGS__
    KYV_CASE(L"%d SOUR @S%ld@", 2, 123456L);
    KYV_CASE(L"0 @I%ld@ INDI", 2147483647L);
    KYV_CASE(L"%d", -2147483647 - 1);
    KYV_CASE(L"3 TIME %02d:%02d:%02d", 5, 0, 59);
    KYV_CASE(L"%02d|%03d|%02d|%5d", -3, -3, 123, 42);
    KYV_CASE(L"%d _STIME %d.%d", 3, 12, 0);
    KYV_CASE(L"%d _SCBK %c", 2, L'Y');
    KYV_CASE(L"1 TYPE %c", 'I');
    KYV_CASE(L"2 _TYPE %c", 0xE9);
    KYV_CASE(L"%d TITL %ls", 1, name);
    KYV_CASE(L"100%% %ls", L"");
    KYV_CASE(L"%-4d|%+d", 7, 7);
#undef KYV_CASE
    EXPECT_EQ(GedFormat(L"%ls", std::wstring(700, L'x').c_str()), std::wstring(700, L'x')) << "longer than a line";
}

// A control character typed into a value (a form feed, an escape) never
// reaches the file: every writer leaves it out and counts it; the tab stays.
TEST(GedcomLines, ControlCharactersAreLeftOutAndCounted)
{
    Recorder r;
    CGedcomLines lines(r, 1);
    EXPECT_EQ(lines.TagValue(1, L"NAME", L"Con\x0Ctrol /Ch\x1B" L"ar/"), 1);
    EXPECT_EQ(lines.LongText(L"1 NOTE ", 1, L"a\x01" L"b\tc\r\nd\x7F"), 1);
    EXPECT_EQ(lines.Line(L"0 @N\x02" L"1@ NOTE"), 1);
    EXPECT_EQ(r.lines, (std::vector<std::wstring>{L"1 NAME Control /Char/", L"1 NOTE ab\tc", L"2 CONT d\x7F",
                                                   L"0 @N1@ NOTE"}));
    EXPECT_EQ(lines.ControlCount(), 4);
}
