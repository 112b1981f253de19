// tests/ui/CharGridModelTest.cpp
// The picker grid without a window: Unicode blocks, the block entries of
// the combo box, and the page navigation of keys, clicks and the scroll bar.
#include "ui/CharGridModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the picker's model with plain character lists, so paging and selection are checked by
// numbers alone. The model's position is a pair: the list index of the top left cell and the
// current cell's offset from it, whose sum is the index of the current character. A page is 8 rows
// of 28 cells, 224 in all. Lists built here hold consecutive codes, which lets a test work out the
// expected character from its index.
std::vector<wchar_t> Range(unsigned from, int count)
{
    std::vector<wchar_t> v;
    for (int i = 0; i < count; ++i) v.push_back((wchar_t)(from + i));
    return v;
}

} // namespace

TEST(CharGridModel, BlocksOfCharacters)
{
    // Strictly rising first codes also rule out two entries with the same start. The loop begins
    // at 1 because each entry is compared with the one before it.
    for (int b = 1; b < kUnicodeBlockCount; ++b)
        ASSERT_LT(kUnicodeBlocks[b - 1].first, kUnicodeBlocks[b].first) << "entry " << b;
    EXPECT_EQ(kUnicodeBlockCount, 83);

    struct Case { unsigned ch; int nameId; };   // -1 = no block
    const Case cases[] = {
        {0x001F, -1}, {0x0020, 8800}, {0x007F, 8800}, {0x00A0, 8801}, {0x00E9, 8801},
        {0x0301, 8806}, {0x0416, 8808}, {0x3042, 8861}, {0x4E00, 8870}, {0x9FFF, 8870},
        {0xAC00, 8873}, {0xFF21, 8881}, {0xFFFD, 8882}, {0xFFFF, -1},
    };
    for (const Case& c : cases) {
        int b = FindUnicodeBlock((wchar_t)c.ch);
        // A character outside the blocks gives a negative result, which must not be used as a
        // table index.
        EXPECT_EQ(b < 0 ? -1 : (int)kUnicodeBlocks[b].nameId, c.nameId) << std::hex << c.ch;
    }
}

TEST(CharGridModel, BlockEntriesPointAtTheFirstListedCharacter)
{
    // The tab at index 0 is in no block, so the first entry points at index 1. 0x41 and 0x42 share
    // a block and yield one entry, as do 0x3042 and 0x3044.
    std::vector<wchar_t> chars = {0x09, 0x41, 0x42, 0xE9, 0x3042, 0x3044, 0x4E00, 0xFFFD};
    std::vector<CharBlockEntry> entries = ListCharBlocks(chars);
    std::vector<std::pair<unsigned, int>> got;
    for (auto& e : entries) got.push_back({e.nameId, e.firstIndex});
    std::vector<std::pair<unsigned, int>> expected = {
        {8800, 1}, {8801, 3}, {8861, 4}, {8870, 6}, {8882, 7}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(ListCharBlocks({}).empty());
    EXPECT_TRUE(ListCharBlocks({0x01, 0x1F}).empty());
}

TEST(CharGridModel, Navigation)
{
    enum Op { Home, End, PageUp, PageDown, Left, Right, Up, Down, LineDown, Bottom, Thumb9,
              Index, Click };
    // The argument counts only for Index, as a list index, and for Click, as a cell number; the
    // other steps ignore it.
    struct Step { Op op; int arg; };
    struct Case {
        const char* why;
        int count;
        std::vector<Step> steps;
        int first, current;
    };
    // When a move leaves the current cell past the end, it goes up whole rows if it can: with 300
    // characters, cell 100 on the page at 224 would be index 324, so it becomes cell 72, index
    // 296. With no row above, it takes the last character: 40 characters, top 28 and cell 20 would
    // be index 48, so the cell becomes 11, index 39.
    const Case cases[] = {
        {"300 characters: End shows the second page on the last one", 300, {{End, 0}}, 224, 75},
        {"Home after End", 300, {{End, 0}, {Home, 0}}, 0, 0},
        {"Page Down past the end moves the cell up a row", 300, {{Click, 100}, {PageDown, 0}}, 224, 72},
        {"Page Down onto a short last page lands on a character", 230, {{Click, 200}, {PageDown, 0}}, 224, 4},
        {"Page Down on the last page does nothing", 300, {{End, 0}, {PageDown, 0}}, 224, 75},
        {"Page Up from the first page does nothing", 300, {{Click, 5}, {PageUp, 0}}, 0, 5},
        {"End with a multiple of 224", 448, {{End, 0}}, 224, 223},
        {"Left from the first character stays", 300, {{Left, 0}}, 0, 0},
        {"Left from column 0 goes to column 27 of the row above", 300, {{Click, 28}, {Left, 0}}, 0, 27},
        {"Left from the top row scrolls up a row", 300, {{Index, 56}, {Left, 0}}, 28, 27},
        {"Right past cell 223 scrolls down a row", 300, {{Click, 223}, {Right, 0}}, 28, 196},
        {"Right stops at the last character", 300, {{End, 0}, {Right, 0}}, 224, 75},
        {"Up in the top row scrolls up", 300, {{Index, 30}, {Up, 0}}, 0, 2},
        {"Up at the very top stays", 300, {{Click, 3}, {Up, 0}}, 0, 3},
        {"Down moves a row", 300, {{Click, 3}, {Down, 0}}, 0, 31},
        {"Down in the last row scrolls", 300, {{Click, 200}, {Down, 0}}, 28, 200},
        {"Down into a missing cell scrolls and keeps the cell on a character", 40, {{Click, 20}, {Down, 0}}, 28, 11},
        {"Down with no rows left stays", 20, {{Click, 10}, {Down, 0}}, 0, 10},
        {"Line down stops before the count", 300, {{End, 0}, {LineDown, 0}, {LineDown, 0}, {LineDown, 0}}, 280, 19},
        {"Bottom keeps the cell where it can", 300, {{Click, 30}, {Bottom, 0}}, 224, 30},
        {"Bottom corrects a cell past the end", 300, {{Click, 200}, {Bottom, 0}}, 224, 60},
        {"Thumb past the range stays on the last page", 448, {{Thumb9, 0}}, 224, 0},
        {"Index puts its row on top", 300, {{Index, 250}}, 224, 26},
        {"Index out of range is ignored", 300, {{Index, 300}, {Index, -1}}, 0, 0},
        {"Click past the last character takes the last", 10, {{Click, 100}}, 0, 9},
        {"empty list: nothing moves", 0, {{End, 0}, {Right, 0}, {Down, 0}, {Click, 0}}, 0, -1},
    };
    for (const Case& c : cases) {
        // Each case gets a new model, so the outcome depends on its own steps alone.
        CCharGridModel m;
        m.SetChars(Range(0x100, c.count));
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Home: m.Home(); break;
            case End: m.End(); break;
            case PageUp: m.ScrollBy(-CCharGridModel::kPage); break;
            case PageDown: m.ScrollBy(CCharGridModel::kPage); break;
            case Left: m.Left(); break;
            case Right: m.Right(); break;
            case Up: m.Up(); break;
            case Down: m.Down(); break;
            case LineDown: m.ScrollBy(CCharGridModel::kColumns); break;
            case Bottom: m.ScrollToBottom(); break;
            // The thumb position counts pages, not rows or characters; 9 lies beyond the last page
            // of the list used.
            case Thumb9: m.ThumbTo(9); break;
            case Index: m.ScrollToIndex(s.arg); break;
            // A click in the middle of cell `arg` with 10 x 20 pixel cells.
            case Click: m.Click(s.arg % 28 * 10 + 5, s.arg / 28 * 20 + 5, 10, 20); break;
            }
            // Whatever the step, the current cell names a character (or none in an empty grid).
            ASSERT_EQ(m.GetCurrentChar() == 0xFFFF, c.count == 0) << c.why;
        }
        EXPECT_EQ(m.GetFirst(), c.first) << c.why;
        EXPECT_EQ(m.GetCurrent(), c.current) << c.why;
        // An empty list ends with current cell -1, so there is no index to turn into an expected
        // character.
        if (c.count > 0) {
            EXPECT_EQ(m.GetCurrentChar(), (wchar_t)(0x100 + c.first + c.current)) << c.why;
        }
    }
}

TEST(CharGridModel, SelectCharAndScrollRange)
{
    CCharGridModel m;
    std::vector<wchar_t> chars = Range(0x20, 95);   // Basic Latin
    std::vector<wchar_t> more = Range(0x4E00, 400);
    chars.insert(chars.end(), more.begin(), more.end());
    m.SetChars(chars);
    // The maximum is the number of the last page, (495 - 1) / 224 = 2. Subtracting 1 matters for
    // full pages: 447 / 224 gives 1 for 448 characters.
    EXPECT_EQ(m.GetScrollMax(), 2);   // 495 characters: pages 0..2

    EXPECT_TRUE(m.SelectChar(0x4E10));               // index 95 + 16 = 111
    // Index 111 lies in row 111 / 28 = 3, whose first index is 84, and 111 - 84 = 27. That row
    // becomes the top one, yet the scroll position stays 0, since 84 / 224 is still page 0.
    EXPECT_EQ(m.GetFirst(), 84);
    EXPECT_EQ(m.GetCurrent(), 27);
    EXPECT_EQ(m.GetCurrentChar(), (wchar_t)0x4E10);
    EXPECT_EQ(m.GetScrollPos(), 0);
    EXPECT_FALSE(m.SelectChar(0x00E9));              // absent: nothing moves
    EXPECT_EQ(m.GetCurrentChar(), (wchar_t)0x4E10);

    CCharGridModel exact;
    exact.SetChars(Range(0x100, 448));
    EXPECT_EQ(exact.GetScrollMax(), 1);   // no empty third page
    CCharGridModel empty;
    empty.SetChars({});
    EXPECT_EQ(empty.GetScrollMax(), 0);
    // 0xFFFF stands for a cell without a character, the same value the current character has in an
    // empty grid.
    EXPECT_EQ(empty.GetCellChar(0), (wchar_t)0xFFFF);

    int w = 0, h = 0;
    // The area is 581 by 195 pixels. Cell sizes round down, so 195 / 8 gives 24 and the 3 pixels
    // left over belong to no cell.
    CCharGridModel::CellSize(28 * 20 + 16 + 5, 8 * 24 + 3, 16, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 24);
}
