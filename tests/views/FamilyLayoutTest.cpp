// tests/views/FamilyLayoutTest.cpp
// The family view's rules without a window: hit tests of the page, the key
// table, scrolling of the children list and the texts of a child row's
// relationship and ordinance columns.
#include <gtest/gtest.h>

#include "views/FamilyLayout.h"

namespace {

// Checks the family view's layout functions, mostly with tables of cases that hold an input, the
// expected result and a reason printed on failure. Points map to a box and a child row, keys to an
// action with a new selection, scroll bar codes to the first child shown. The list shows eight
// children at a time, which decides most of the scrolling numbers. The last tests turn
// relationship letters and ordinance states into string ids and column texts.
TEST(FamilyLayout, PointsFallInTheirBoxAndRow)
{
    struct Case {
        POINT pt;
        int box, row;
        const char* why;
    };
    // Left and top edges belong to a box, right and bottom edges do not. Rows are 23 high from
    // 298, so y 299 is in row 0; y 482 lies 184 below, which divides to 8, yet the expected row is
    // the last one, 7.
    const Case cases[] = {
        {{32, 77}, 0, -1, "top-left corner of box 0 is inside"},
        {{365, 145}, -1, -1, "right and bottom edges are outside"},
        {{100, 160}, 1, -1, "the marriage line"},
        {{600, 60}, 3, -1, "father"},
        {{600, 150}, 4, -1, "mother"},
        {{400, 299}, 5, 0, "first child row"},
        {{400, 482}, 5, 7, "last child row"},
        {{400, 20}, -1, -1, "between the boxes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FamilyBoxAt(c.pt), c.box) << c.why;
        EXPECT_EQ(FamilyChildRowAt(c.pt), c.row) << c.why;
    }
    // Row 1 runs from 322 to 343: one pixel is taken off at each end, so neighbouring rows do not
    // touch.
    const RECT row = FamilyChildRowRect(1);
    EXPECT_EQ(row.top, 298 + 23 + 1);   // box height 185 / 8 = 23, shrunk by one
    EXPECT_EQ(row.bottom, 298 + 46 - 1);
    EXPECT_EQ(FamilyConnectorX(), (365 + 420) / 2);
    EXPECT_EQ(FamilyControlRect(707).top, 300 + 2 * 23);
}

TEST(FamilyLayout, KeysMoveTheSelection)
{
    using A = FamilyKeyAction;
    struct Case {
        UINT vk;
        bool ctrl;
        // A selection is the box, the child selected in the list and the first child shown.
        FamilySelection from;
        int children;
        A action;
        FamilySelection to;   // compared for Select only
        const char* why;
    };
    // The selected child must stay among the eight shown, so the first one follows it: Down from
    // child 7 selects 8 and moves the first from 0 to 1, and End with ten children selects 9 and
    // starts at 9 - 7 = 2. Page keys move by eight and stop at either end of the list. Down from a
    // box enters the list at child 0, whatever child was set before, while Home leaves the child
    // number as it was.
    const Case cases[] = {
        {VK_DOWN, false, {0, 0, 0}, 3, A::Select, {1, 0, 0}, "0 -> 1"},
        {VK_DOWN, false, {2, 5, 3}, 12, A::Select, {5, 0, 0}, "2 -> the list at its first child"},
        {VK_NUMPAD2, false, {4, 0, 0}, 3, A::Select, {5, 0, 0}, "keypad 2 as Down, 4 -> list"},
        {VK_DOWN, false, {3, 0, 0}, 0, A::Select, {4, 0, 0}, "3 -> 4"},
        {VK_DOWN, false, {5, 7, 0}, 12, A::Select, {5, 8, 1}, "next child scrolls by one"},
        {VK_DOWN, false, {5, 2, 0}, 3, A::None, {5, 2, 0}, "no child after the last"},
        {VK_UP, false, {5, 0, 0}, 3, A::Select, {2, 0, 0}, "from the first child to box 2"},
        {VK_UP, false, {5, 4, 4}, 12, A::Select, {5, 3, 3}, "previous child scrolls back"},
        {VK_UP, false, {4, 0, 0}, 0, A::Select, {3, 0, 0}, "4 -> 3"},
        {VK_UP, false, {3, 0, 0}, 0, A::None, {3, 0, 0}, "nothing above the father"},
        {VK_RIGHT, false, {1, 0, 0}, 0, A::Select, {3, 0, 0}, "1 -> 3"},
        {VK_RIGHT, false, {2, 0, 0}, 0, A::Select, {4, 0, 0}, "2 -> 4"},
        {VK_RIGHT, false, {3, 0, 0}, 0, A::GoFather, {3, 0, 0}, "right from the father goes to him"},
        {VK_NUMPAD6, false, {4, 0, 0}, 0, A::GoMother, {4, 0, 0}, "keypad 6 from the mother"},
        {VK_LEFT, false, {1, 0, 0}, 3, A::Select, {5, 0, 0}, "0-2 select the list"},
        {VK_LEFT, false, {4, 0, 0}, 3, A::Select, {0, 0, 0}, "3-4 select box 0"},
        {VK_LEFT, false, {5, 2, 0}, 3, A::GoChild, {5, 2, 0}, "in the list: go to the child"},
        {VK_NEXT, false, {5, 0, 0}, 9, A::Select, {5, 8, 1}, "Page Down of nine selects the ninth, scrolls one"},
        {VK_NEXT, false, {5, 0, 0}, 5, A::Select, {5, 4, 0}, "Page Down stops at the last"},
        {VK_PRIOR, false, {5, 10, 5}, 20, A::Select, {5, 2, 2}, "Page Up by eight"},
        {VK_NUMPAD9, false, {5, 3, 0}, 20, A::Select, {5, 0, 0}, "not below 0"},
        {VK_NEXT, false, {0, 0, 0}, 20, A::None, {0, 0, 0}, "Page keys only in the list"},
        {VK_END, false, {0, 0, 0}, 10, A::Select, {5, 9, 2}, "End: last child, last eight shown"},
        {VK_END, false, {0, 0, 0}, 0, A::Select, {5, 0, 0}, "End on an empty list"},
        {VK_HOME, false, {5, 4, 0}, 10, A::Select, {0, 4, 0}, "Home selects box 0"},
        {VK_HOME, true, {5, 4, 0}, 10, A::GoRemembered, {5, 4, 0}, "Ctrl+Home"},
        {VK_RETURN, false, {2, 0, 0}, 0, A::Enter, {2, 0, 0}, "Enter"},
        {'C', false, {0, 0, 0}, 0, A::KeyC, {0, 0, 0}, "C"},
        {'F', false, {0, 0, 0}, 0, A::GoFather, {0, 0, 0}, "F"},
        {'M', false, {0, 0, 0}, 0, A::GoMother, {0, 0, 0}, "M"},
        {'S', false, {0, 0, 0}, 0, A::GoSpouse, {0, 0, 0}, "S"},
        {'X', false, {0, 0, 0}, 0, A::None, {0, 0, 0}, "other letters do nothing"},
    };
    for (const Case& c : cases) {
        const FamilyKeyResult r = MapFamilyKey(c.vk, c.ctrl, c.from, c.children);
        EXPECT_EQ(r.action, c.action) << c.why;
        if (c.action == A::Select) {
            EXPECT_EQ(r.selection.box, c.to.box) << c.why;
            EXPECT_EQ(r.selection.child, c.to.child) << c.why;
            EXPECT_EQ(r.selection.first, c.to.first) << c.why;
        }
    }
}

TEST(FamilyLayout, ScrollBarRequests)
{
    struct Case {
        int code, first, children, thumb, expected;
        const char* why;
    };
    // Line down needs a child beyond the eight shown: 3 + 8 is below 12, so 3 becomes 4, but 4
    // stays. A page down from 8 of 20 would give 16 and is held at 20 - 8 = 12. The thumb has
    // another limit, the last child, so 99 of 30 gives 29.
    const Case cases[] = {
        {SB_LINEUP, 0, 12, 0, 0, "not below 0"},
        {SB_LINEDOWN, 3, 12, 0, 4, "one down while more follow"},
        {SB_LINEDOWN, 4, 12, 0, 4, "the last eight already shown"},
        {SB_PAGEUP, 5, 30, 0, 0, "page up below 0 gives 0"},
        {SB_PAGEDOWN, 0, 30, 0, 8, "a full page down"},
        {SB_PAGEDOWN, 8, 20, 0, 12, "fewer than 16 left: the last eight"},
        {SB_TOP, 9, 30, 0, 0, "top"},
        {SB_BOTTOM, 0, 30, 0, 22, "bottom"},
        {SB_BOTTOM, 0, 5, 0, 0, "bottom of a short list"},
        {SB_THUMBTRACK, 0, 30, 17, 17, "thumb"},
        {SB_THUMBPOSITION, 0, 30, 99, 29, "thumb kept inside the list"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollFirstChild(c.code, c.first, c.children, c.thumb), c.expected) << c.why;
}

TEST(FamilyLayout, RelationshipColumn)
{
    // The father's letter decides unless it is b; then the mother's is used. An id of 0 means no
    // text.
    EXPECT_EQ(ChildRelationshipStringId('b', 'b'), 0u);
    EXPECT_EQ(ChildRelationshipStringId('a', 'a'), 5217u);
    EXPECT_EQ(ChildRelationshipStringId('b', 'g'), 5218u) << "the mother's letter when the father's is birth";
    EXPECT_EQ(ChildRelationshipStringId('c', 'b'), 5219u);
    EXPECT_EQ(ChildRelationshipStringId('d', 'b'), 5220u);
    EXPECT_EQ(ChildRelationshipStringId('s', 's'), 7208u);
    EXPECT_EQ(ChildRelationshipStringId('t', 'b'), 0u) << "step: blank";
}

TEST(FamilyLayout, SealingToSpouseSummary)
{
    struct Case {
        std::vector<int> states;
        bool female;
        const wchar_t* expected;
        const char* why;
    };
    // The states are walked in order, and the text passed in is the one shown for state 2. For a
    // male a later state can still change the result, as {2, 1} ends at "-". State 0 clears the
    // text, which stops the walk for a male but not for a female.
    const Case cases[] = {
        {{}, false, L"-", "no marriages"},
        {{}, true, L"-", "no marriages, female"},
        {{0, 2}, true, L"SS", "female: state 0 empties, then the first with 2 counts"},
        {{0, 2}, false, L"", "male: state 0 empties and ends the walk"},
        {{1, 1}, true, L"-", "female with only state 1"},
        {{3}, true, L"ss", "female: state 3 in lower case"},
        {{2, 3}, false, L"ss", "male: 3 turns the text to lower case"},
        {{2, 1}, false, L"-", "male: 1 makes it -"},
        {{2, 2}, false, L"SS", "male, all sealed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SealingToSpouseSummary(c.states, c.female, L"SS"), c.expected) << c.why;
}

TEST(FamilyLayout, OrdinanceColumn)
{
    const std::wstring names[4] = {L"B", L"E", L"SP", L"SS"};
    ChildOrdinanceStates st;
    st.baptism = 2;
    st.endowment = 3;
    st.sealingToParents = 1;   // shown only above state 1
    // Empty fields keep their tab, so each text stays in its own column; without spouse sealings
    // the last one is "-".
    EXPECT_EQ(OrdinanceColumnText(st, names), L"B\te\t\t-");
    st.baptism = 1;
    st.endowment = 0;
    st.sealingToParents = 3;
    st.spouseSealings = {2};
    st.female = true;
    // State 1 gives "-" for the baptism, though the same state left the sealing to parents blank
    // above.
    EXPECT_EQ(OrdinanceColumnText(st, names), L"-\t\tsp\tSS");
}

} // namespace
