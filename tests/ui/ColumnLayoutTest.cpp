// tests/ui/ColumnLayoutTest.cpp
// Placement of TAB-separated columns in list and combo box items, with a
// fixed measure of 10 pixels per character.
#include "ui/ColumnLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays out short texts in an item 200 pixels wide and compares the resulting placements, then
// checks which tab stops are accepted. Because the layout gets its text widths from a function
// passed in, Measure frees the results from any font and they can be worked out by hand. Stops and
// TabWidth build the two kinds of settings, explicit stops or a repeating width. Describe turns
// the placements into one string of texts, alignments and positions, while the right edges are
// compared in a test of their own.
int Measure(const std::wstring& s) { return 10 * (int)s.size(); }

std::string Describe(const std::vector<ColumnPlacement>& cols)
{
    std::string out;
    for (auto& c : cols) {
        // A left-aligned "12" at 3 becomes "12L3 ". Each wide character is narrowed to a char, so
        // the texts in the table have to be ASCII.
        out += std::string(c.text.begin(), c.text.end()) + (c.align == kColumnRight ? "R" : c.align == kColumnCenter ? "C" : "L") +
               std::to_string(c.x) + " ";
    }
    return out;
}

// Without alignments the columns come out left-aligned, which is why many rows give only the
// stops.
ColumnSettings Stops(std::vector<int> stops, std::vector<int> aligns = {})
{
    ColumnSettings s;
    s.stops = std::move(stops);
    s.aligns = std::move(aligns);
    return s;
}

ColumnSettings TabWidth(int w)
{
    ColumnSettings s;
    // The flag is separate from the width, so that a width of 0 still splits at TABs; with neither
    // flag nor stops the TAB stays in the text.
    s.hasTabWidth = true;
    s.tabWidth = w;
    return s;
}

} // namespace

TEST(ColumnLayout, PlacesColumns)
{
    const int L = kColumnLeft, R = kColumnRight, C = kColumnCenter;
    struct Case { const char* why; std::wstring text; ColumnSettings settings; std::string expected; };
    // Some positions worked out: "bb" starts at 60 + 3 = 63 and is 20 wide, so the column after
    // it, past the last stop, begins at 83. With tab width 40, "ab" ends at 20, is rounded up to
    // 40 and gives 43; with width 0 it gives 21 + 3 = 24. The centre of a column starting at 63 is
    // (63 + 200) / 2, cut to 131.
    const Case cases[] = {
        {"first column 3 pixels in, next 3 pixels right of the stop", L"12\tSmith", Stops({60}), "12L3 SmithL63 "},
        {"no TAB: one column", L"Smith", Stops({60}), "SmithL3 "},
        {"no stops and no tab width: the whole text as one column", L"12\tSmith", ColumnSettings(), "12\tSmithL3 "},
        {"only the first column gets the extra 3 pixels", L"a\tb\tc", Stops({60, 120}), "aL3 bL63 cL120 "},
        {"columns beyond the stops follow on", L"a\tbb\tc", Stops({60}), "aL3 bbL63 cL83 "},
        {"right-aligned column ends at its start", L"12\t$5", Stops({60}, {L, R}), "12L3 $5R63 "},
        {"right-aligned first column gets no extra pixels", L"$5\tx", Stops({60}, {R, L}), "$5R0 xL60 "},
        {"centred column centres on the rest of the item", L"ab\tcd", Stops({60}, {C, L}), "abC100 cdL60 "},
        {"a right-aligned column advances by 1 past the stops", L"a\tb\tc", Stops({60}, {L, R}), "aL3 bR63 cL64 "},
        {"an empty column draws nothing", L"\tSmith", Stops({60}), "SmithL63 "},
        {"tab width: rounded up to the next multiple", L"ab\tcd", TabWidth(40), "abL3 cdL43 "},
        {"tab width: an exact multiple stays", L"abcd\tx", TabWidth(40), "abcdL3 xL43 "},
        {"tab width below one pixel grows by one", L"ab\tcd", TabWidth(0), "abL3 cdL24 "},
        {"centred column advances half its width plus 1", L"a\tbbbb\tc", Stops({60, 80}, {L, C, L}), "aL3 bbbbC131 cL80 "},
        {"empty text draws nothing", L"", Stops({60}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(LayoutColumns(c.text, 200, c.settings, Measure)), c.expected) << c.why;
}

// Where a left-aligned column must end (with "..." when wider): a gap
// before the next column when that begins inside the item, else at the
// item's edge, the last column and one before an empty column included.
TEST(ColumnLayout, LeftColumnsEndBeforeTheNextOrAtTheEdge)
{
    const int L = kColumnLeft, R = kColumnRight;
    struct Case { const char* why; std::wstring text; ColumnSettings settings; std::vector<int> rights; };
    // The second column starts at its stop plus 3, hence 20 + 3 = 23, and the third exactly at
    // 120. In the last row "1850" is 40 wide and ends at 103, so its text begins at 63 and the
    // name must end a gap before that; the right-aligned column itself reports 0.
    const Case cases[] = {
        {"before the next left column", L"1\tAnna\tb.1850", Stops({20, 120}), {23 - kColumnGap, 120 - kColumnGap, 200}},
        {"the last column, no event after it: the item's edge", L"1\tAnna Maria Josepha", Stops({20, 120}),
         {23 - kColumnGap, 200}},
        {"an empty event column: the item's edge", L"1\tAnna\t", Stops({20, 120}), {23 - kColumnGap, 200}},
        {"one column without TAB: the item's edge", L"Anna Maria", Stops({20}), {200}},
        {"no stops: the whole text to the item's edge", L"1\tAnna", ColumnSettings(), {200}},
        {"a next column beyond the edge: the edge", L"Anna\tb.1850", Stops({250}), {200, 200}},
        {"before where a right-aligned column's text begins", L"Anna\t1850", Stops({100}, {L, R}), {103 - 40 - kColumnGap, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> rights;
        // An empty column yields no placement, so "1\tAnna\t" gives two values and not three.
        for (const ColumnPlacement& col : LayoutColumns(c.text, 200, c.settings, Measure)) rights.push_back(col.right);
        EXPECT_EQ(rights, c.rights) << c.why;
    }
}

TEST(ColumnLayout, TabStopsMustAscend)
{
    struct Case { std::vector<int> stops; std::vector<int> aligns; bool ok; const char* why; };
    // Two stops go with three alignments, since the first column lies before the first stop. Set
    // is told only the number of stops, so an alignment array passed to it must hold one entry
    // more.
    const Case cases[] = {
        {{40, 80}, {kColumnLeft, kColumnRight, kColumnCenter}, true, "ascending, with alignments"},
        {{40, 80}, {}, true, "ascending, without alignments"},
        {{40, 40}, {}, false, "equal stops"},
        {{80, 40}, {}, false, "descending stops"},
        {{}, {}, true, "no stops clears"},
    };
    for (const Case& c : cases) {
        ColumnTabStops t;
        t.tabWidth = 9;   // any earlier state is cleared
        // Empty lists are passed as null pointers, because data() of an empty vector need not be
        // null.
        bool ok = t.Set((int)c.stops.size(), c.stops.empty() ? nullptr : c.stops.data(),
                        c.aligns.empty() ? nullptr : c.aligns.data());
        EXPECT_EQ(ok, c.ok) << c.why;
        // A refused set leaves the object empty and does not keep part of the new stops.
        EXPECT_EQ(t.stops, c.ok ? c.stops : std::vector<int>()) << c.why;
        EXPECT_EQ(t.aligns, c.ok ? c.aligns : std::vector<int>()) << c.why;
        EXPECT_EQ(t.tabWidth, 0) << c.why;
        // Setting no stops succeeds and yet leaves no columns, so the return value alone does not
        // tell whether there are any.
        EXPECT_EQ(t.HasColumns(), c.ok && !c.stops.empty()) << c.why;
    }
}
