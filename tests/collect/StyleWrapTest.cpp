// tests/collect/StyleWrapTest.cpp
// Styled text broken into lines on a real device context, exactly as the
// renderers will draw it: tags take no width and carry their style over
// the break, break and opening characters, a long word, Japanese soft
// breaks, and the calls that must always advance.
#include <gtest/gtest.h>

#include "reports/framework/StyleWrap.h"
#include "tests/collect/CollectFamily.h"
#include "text/ScriptText.h"

#include <cwctype>
#include <string>

namespace {

class WrapDC {
public:
    // mapped: in 0.001 inch, as the reports map the printer's context.
    explicit WrapDC(const wchar_t* face = L"Arial", bool mapped = false)
    {
        dc = CreateCompatibleDC(nullptr);
        if (mapped)
            SetMapMode(dc, MM_HIENGLISH);
        font = CreateFontW(mapped ? -150 : -20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        previous = SelectObject(dc, font);
    }
    ~WrapDC()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    int Extent(const std::wstring& s, int n = -1) const
    {
        SIZE size{};
        GetTextExtentPoint32W(dc, s.c_str(), n < 0 ? (int)s.size() : n, &size);
        return size.cx;
    }
    // Offset of the next line for a line as wide as `fits` plus one unit.
    int Wrap(const std::wstring& text, const std::wstring& fits, ReportStyleFonts* set = nullptr) const
    {
        const int width = fits.empty() ? 1 : Extent(fits) + 1;
        return (int)(WrapStyledText(text.c_str(), dc, width, width / 80, set) - text.c_str());
    }
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

TEST(StyleWrap, BreaksWhereTheRendererBreaks)
{
    WrapDC screen, printer(L"Arial", true);
    const struct {
        const wchar_t* text;
        const wchar_t* fits;   // the line is as wide as this (plus one unit)
        int next;              // where the next line begins
        const char* why;
    } cases[] = {
        {L"aaaa(bbbb", L"aaaa(bb", 4, "a break at an opening parenthesis falls before it"},
        {L"aaaa,bbbb", L"aaaa,bb", 5, "a break at a comma falls after it"},
        {L"aaaa   bbbb", L"aaaa   bb", 7, "the blanks after a break are skipped"},
        {L"abcdefghijklmnop", L"abcdefgh", 7, "a long word ends one cluster before the last that fitted"},
        {L"Wide", L"", 1, "a first character wider than the line stays on it"},
        {L"ab\ncd", L"abcdefghij", 3, "a lone LF ends the line and is stepped over"},
        {L"ab\r\ncd", L"abcdefghij", 2, "CR LF ends the line; the caller skips it"},
        {L"abc", L"abcdefghij", 3, "a text that fits ends at its NUL"},
    };
    // The same breaks on a context mapped in 0.001 inch, whose widths are logical units.
    for (const WrapDC* d : {&screen, &printer})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            SCOPED_TRACE(d == &printer ? "0.001 inch" : "pixels");
            EXPECT_EQ(c.next, d->Wrap(c.text, c.fits));
        }
    // Without a context to measure on, a line holds the fallback count of
    // characters, ended after a blank where one is: "Ferdinand " and
    // "Vale", never "Ferdina" and "nd Vale"; a word longer than the count
    // is cut.
    const wchar_t* name = L"Ferdinand Vale";
    EXPECT_EQ(name + 10, WrapStyledText(name, nullptr, 100, 12, nullptr));
    EXPECT_EQ(name + 10, WrapStyledText(name, nullptr, 100, 10, nullptr));
    EXPECT_EQ(name + 14, WrapStyledText(name, nullptr, 100, 20, nullptr));
    EXPECT_EQ(name + 7, WrapStyledText(name, nullptr, 100, 7, nullptr));
    // An empty text gives its own position back; nothing to advance over.
    const wchar_t* empty = L"";
    EXPECT_EQ(empty, WrapStyledText(empty, screen.dc, 100, 1, nullptr));
}

TEST(StyleWrap, TagsTakeNoWidthAndCarryTheirStyle)
{
    WrapDC d;
    CReportStyleFontSet fonts(d.font);
    ReportStyleFonts& set = fonts.Fonts();
    ASSERT_NE(set.italic, nullptr);
    ASSERT_NE(set.bold, nullptr);

    // With the set the tags are not measured, so the whole text fits;
    // without it they are text: the line breaks (where exactly depends on
    // the face's widths of the tag characters), never inside a word, and
    // holds no more than its width.
    const std::wstring tagged = L"<I>aaaa</I> bbbb";
    EXPECT_EQ((int)tagged.size(), d.Wrap(tagged, L"aaaa bbbb", &set));
    EXPECT_EQ(0, set.currentStyle);
    const int plain = d.Wrap(tagged, L"aaaa bbbb", nullptr);
    ASSERT_GT(plain, 0);
    ASSERT_LT(plain, (int)tagged.size()) << "tags measured as text do not fit";
    EXPECT_FALSE(iswalpha(tagged[(size_t)plain - 1]) && iswalpha(tagged[(size_t)plain]))
        << "a break inside a word, at " << plain;
    const int shown = tagged[(size_t)plain - 1] == L' ' ? plain - 1 : plain;
    EXPECT_LE(d.Extent(tagged, shown), d.Extent(L"aaaa bbbb") + 1) << "the line is wider than its width";

    // A break inside the italic run: the next line starts in italics, and
    // ends plain after the closing tag.
    const std::wstring text = L"aaa <I>bbb ccc</I> ddd";
    set.currentStyle = 0;
    const HGDIOBJ before = GetCurrentObject(d.dc, OBJ_FONT);
    const int next = d.Wrap(text, L"aaa bbb c", &set);
    EXPECT_EQ(11, next);
    EXPECT_EQ(1, set.currentStyle);
    EXPECT_EQ(before, GetCurrentObject(d.dc, OBJ_FONT)) << "the context's font is given back";
    const std::wstring rest = text.substr((size_t)next);
    EXPECT_EQ((int)rest.size(), d.Wrap(rest, L"ccc ddd eee", &set));
    EXPECT_EQ(0, set.currentStyle);

    // A tag whose style has no font is text: "<S>" without a small font.
    set.currentStyle = 0;
    EXPECT_LT(d.Wrap(L"<S>aaaa</S> bbbb", L"aaaa bbbb", &set), 16);
}

TEST(StyleWrap, JapaneseBreaksAtSoftBreaksAndEveryCallAdvances)
{
    WrapDC d(L"MS Gothic");
    const std::wstring text = L"\x65E5\x672C\x8A9E\x306E\x6587\x7AE0\x3092\x6298\x308A\x8FD4\x3057\x307E\x3059";
    const int width = d.Extent(text, 5) + 1;
    std::vector<int> starts;
    const wchar_t* p = text.c_str();
    while (*p) {
        const wchar_t* next = WrapStyledText(p, d.dc, width, width / 80, nullptr);
        ASSERT_GT(next, p) << "every call advances";
        EXPECT_LE(d.Extent(std::wstring(p, next)), width) << "a line never runs past its width";
        starts.push_back((int)(p - text.c_str()));
        p = next;
    }
    ASSERT_GE(starts.size(), 3u) << "the text wraps within itself, without blanks";
    EXPECT_EQ(5, starts[1]) << "the line takes every ideograph that fits";

    // A break at the ideographic full stop falls after it.
    const std::wstring stop = L"abc\x3002" L"def";
    const int stopWidth = d.Extent(L"abc\x3002" L"de") + 1;
    EXPECT_EQ(4, (int)(WrapStyledText(stop.c_str(), d.dc, stopWidth, 1, nullptr) - stop.c_str()));

    // A line narrower than any character: one character per line.
    p = text.c_str();
    EXPECT_EQ(p + 1, WrapStyledText(p, d.dc, 1, 0, nullptr));
}

TEST(StyleWrap, ClosingMarksSmallKanaAndKoreanWords)
{
    WrapDC d(L"Gulim");   // a face with ideographs, kana and Hangul
    const struct {
        const wchar_t* text;
        int fitting;   // the line is as wide as this many characters (plus one unit)
        int next;      // where the next line begins
        const char* why;
    } cases[] = {
        {L"\x65E5\x672C\x3002\x6587\x7AE0", 2, 1, "a full stop never begins a line: its ideograph moves on with it"},
        {L"\x65E5\x672C\x300D\x6587\x7AE0", 2, 1, "nor does a closing bracket"},
        {L"\x30A2\x30C8\x30C3\x30D7", 2, 1, "nor a small kana"},
        {L"\x65E5\x300C\x672C\x6587", 2, 1, "an opening bracket never ends a line"},
        {L"\xAC00\xB098 \xB2E4\xB77C\xB9C8\xBC14", 5, 3, "Korean breaks at its blank, not inside the word"},
        {L"\xAC00\xB098\xB2E4\xB77C\xB9C8\xBC14", 4, 4, "a Korean word wider than the line breaks between syllables"},
    };
    for (const auto& c : cases) {
        const std::wstring text = c.text;
        const int width = d.Extent(text, c.fitting) + 1;
        EXPECT_EQ(c.next, (int)(WrapStyledText(text.c_str(), d.dc, width, width / 80, nullptr) - text.c_str()))
            << c.why;
    }
}

TEST(StyleWrap, IdeographRunsBreakWithinTheLineOnThePrinter)
{
    // The printer draws the ideographs an Arial font lacks in a fallback
    // face of its own widths: every line, as drawn, stays within its width.
    collecttest::MeasureDC printer(true);
    if (!printer.dc)
        GTEST_SKIP() << "no default printer";
    std::wstring text = L"Johan Berg was born on ";
    for (int i = 0; i < 6; ++i)
        text += L"\x5BDB\x653F\x5341\x4E00\x5E74\x4E09\x6708\x5341\x4E8C\x65E5";
    text += L" in Kivik.";
    const int width = 3000;   // three inches
    const wchar_t* p = text.c_str();
    int lines = 0;
    bool brokeInsideRun = false;
    while (*p) {
        const wchar_t* next = WrapStyledText(p, printer.dc, width, width / 85, nullptr);
        ASSERT_GT(next, p) << "every call advances";
        int n = WrappedLineLength(p, next);
        while (n > 0 && p[n - 1] == L' ')
            --n;
        SIZE drawn{};
        ASSERT_TRUE(GetTextExtentScript(printer.dc, p, n, &drawn));
        EXPECT_LE(drawn.cx, width) << "line " << lines << " runs past the page's text width";
        if (*next && next[-1] >= 0x4E00 && next[0] >= 0x4E00)
            brokeInsideRun = true;
        p = next;
        ++lines;
    }
    EXPECT_TRUE(brokeInsideRun) << "the run of ideographs breaks between two of them";
    EXPECT_GE(lines, 3);
}

TEST(StyleWrap, SummaryTextCountsLinesAndGivesBackTheRest)
{
    WrapDC d;
    const int width = d.Extent(L"aaaa bbbb") + 1;
    const std::wstring text = L"aaaa bbbb cccc\r\n\r\ndddd";
    // Lines: "aaaa bbbb", "cccc", the empty line, "dddd".
    int left = 10;
    EXPECT_EQ(nullptr, WrapIndividualSummaryText(text.c_str(), left, d.dc, width, nullptr));
    EXPECT_EQ(6, left);
    left = 2;
    const wchar_t* rest = WrapIndividualSummaryText(text.c_str(), left, d.dc, width, nullptr);
    EXPECT_EQ(0, left);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::wstring(L"\r\ndddd"), rest);
}

} // namespace
