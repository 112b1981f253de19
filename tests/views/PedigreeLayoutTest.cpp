// tests/views/PedigreeLayoutTest.cpp
// The pedigree view's rules without a window: the box table of the page,
// the position kept across an arrow move, the key table, the info box's
// placement and the path down to the root.
#include <gtest/gtest.h>

#include "views/PedigreeLayout.h"

namespace {

TEST(PedigreeLayout, BoxesSitAtTheirGenerationsPlaces)
{
    struct Case { int box; LONG left, top; };
    const Case cases[] = {
        {0, 20, 257}, {1, 50, 373}, {2, 50, 141}, {3, 145, 431}, {6, 145, 83},
        {7, 299, 460}, {14, 299, 54}, {15, 550, 474}, {30, 550, 39},
    };
    for (const Case& c : cases) {
        const RECT r = PedigreeBoxRect(c.box);
        EXPECT_EQ(r.left, c.left) << c.box;
        EXPECT_EQ(r.top, c.top) << c.box;
        EXPECT_EQ(r.right - r.left, 235) << c.box;
        EXPECT_EQ(r.top - r.bottom, 23) << c.box;
    }
    // Every box is found again at its middle, and nothing outside the boxes.
    for (int box = 0; box < kPedBoxCount; ++box) {
        const RECT r = PedigreeBoxRect(box);
        EXPECT_EQ(PedigreeBoxAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), box);
    }
    EXPECT_EQ(PedigreeBoxAt(POINT{10, 10}), -1);
    EXPECT_EQ(PedigreeBoxAt(POINT{400, 500}), -1);
    EXPECT_EQ(PedigreeBoxRect(31).right, 0);
    // Buttons: 700 left of the root, 701 + k right of box 15 + k.
    EXPECT_EQ(PedigreeButtonRect(700).left, 4);
    EXPECT_EQ(PedigreeButtonRect(700).top, 256);
    EXPECT_EQ(PedigreeButtonRect(716).left, 789);
    EXPECT_EQ(PedigreeButtonRect(716).top, PedigreeBoxRect(30).top - 1);
}

TEST(PedigreeLayout, ArrowMoveMakesTheFollowedPersonsParentCurrent)
{
    // Arrow 701 + k: the person next to it lands in box 7 + (k mod 8) and
    // its father (or mother without one) becomes current.
    for (int k = 0; k < 16; ++k) {
        const int c = DecodePendingPosition(PendingPositionOfArrow(k));
        EXPECT_EQ(c, 7 + k % 8) << k;
        EXPECT_EQ(CurrentAfterMove(c, true), 2 * c + 1);
        EXPECT_EQ(CurrentAfterMove(c, false), 2 * c + 2);
    }
    EXPECT_EQ(DecodePendingPosition(100), -1);
    EXPECT_EQ(DecodePendingPosition(5), -1);
    EXPECT_EQ(CurrentAfterMove(DecodePendingPosition(PendingPositionOfArrow(7)), true), 29);
}

TEST(PedigreeLayout, KeysMoveAlongTheChart)
{
    bool occupied[kPedBoxCount] = {};
    for (int b : {0, 1, 2, 3, 5, 7, 20, 22, 29})
        occupied[b] = true;
    bool arrows[16] = {};
    arrows[5] = arrows[7] = true;   // boxes 20 and 22
    struct Case { UINT vk; bool ctrl; int from; PedKeyAction action; int box; const char* why; };
    const Case cases[] = {
        {'F', false, 0, PedKeyAction::MoveTo, 1, "father"},
        {VK_PRIOR, false, 5, PedKeyAction::None, -1, "no father of box 5"},
        {'M', false, 1, PedKeyAction::None, -1, "no mother of box 1"},
        {VK_NEXT, false, 0, PedKeyAction::MoveTo, 2, "mother"},
        {VK_RIGHT, false, 2, PedKeyAction::MoveTo, 5, "Right: the father of box 2"},
        {VK_RIGHT, false, 3, PedKeyAction::MoveTo, 7, "Right: the father of box 3"},
        {'F', false, 20, PedKeyAction::PressArrow, 20, "last generation presses its arrow"},
        {'M', false, 20, PedKeyAction::PressArrowThenDown, 20, "M presses and moves down"},
        {'F', false, 29, PedKeyAction::None, -1, "hidden arrow"},
        {'C', false, 7, PedKeyAction::MoveTo, 3, "child box"},
        {VK_LEFT, false, 0, PedKeyAction::PressBack, -1, "from the root: button 700"},
        {VK_UP, false, 20, PedKeyAction::MoveTo, 7, "nearest occupied lower"},
        {VK_DOWN, false, 7, PedKeyAction::MoveTo, 20, "nearest occupied higher"},
        {VK_DOWN, false, 29, PedKeyAction::None, -1, "nothing after the last"},
        {VK_HOME, false, 22, PedKeyAction::MoveTo, 0, "root"},
        {VK_HOME, true, 22, PedKeyAction::GoRemembered, -1, "Ctrl+Home"},
        {VK_END, false, 0, PedKeyAction::MoveTo, 29, "highest occupied"},
        {VK_SPACE, false, 3, PedKeyAction::ClickCurrent, 3, "click"},
        {VK_NUMPAD9, false, 0, PedKeyAction::MoveTo, 1, "numeric 9"},
    };
    for (const Case& c : cases) {
        const PedKeyResult r = MapPedigreeKey(c.vk, c.ctrl, c.from, occupied, arrows, true);
        EXPECT_EQ(r.action, c.action) << c.why;
        if (c.action != PedKeyAction::None && c.box >= 0) {
            EXPECT_EQ(r.box, c.box) << c.why;
        }
    }
    EXPECT_EQ(MapPedigreeKey(VK_LEFT, false, 0, occupied, arrows, false).action, PedKeyAction::None);
}

TEST(PedigreeLayout, InfoBoxGoesBelowAboveOrLeftOfTheBox)
{
    const SIZE info = {200, 60};
    const RECT middle = PedigreeBoxRect(3);          // 145..380, 431..408
    EXPECT_EQ(InfoBoxCorner(middle, info).x, 145);
    EXPECT_EQ(InfoBoxCorner(middle, info).y, 408);   // its top at the box's bottom
    const RECT low = PedigreeBoxRect(6);             // bottom 60
    EXPECT_EQ(InfoBoxCorner(low, SIZE{200, 70}).y, 83 + 70);   // above: its bottom at the box's top
    const RECT right = PedigreeBoxRect(20);          // 550..785: 550 + 300 > 785
    EXPECT_EQ(InfoBoxCorner(right, SIZE{300, 60}).x, 785 - 300);
    EXPECT_EQ(InfoBoxCorner(right, SIZE{235, 60}).x, 550);
}

TEST(PedigreeLayout, PathRunsFromTheRootDownToTheChild)
{
    EXPECT_TRUE(PedigreePathBoxes(0).empty());
    EXPECT_EQ(PedigreePathBoxes(6), (std::vector<int>{0, 2}));
    EXPECT_EQ(PedigreePathBoxes(29), (std::vector<int>{0, 2, 6, 14}));
}

} // namespace
