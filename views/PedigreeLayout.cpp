// views/PedigreeLayout.cpp
// See PedigreeLayout.h.
#include "views/PedigreeLayout.h"

namespace {

// Left x and top y of the first box of each generation; the step down is
// 29 x 16 / 2^(generation - 1).
const int kGenerationLeft[5] = {20, 50, 145, 299, 550};
const int kGenerationTop[5] = {257, 373, 431, 460, 474};

// Generations count from 1, and their first boxes are 0, 1, 3, 7 and 15.
int FirstOfGeneration(int g) { return (1 << (g - 1)) - 1; }

} // namespace

// Returns 0 for a number outside the chart, which PedigreeBoxRect relies on. Box 9 lies between 7
// and 15 and so belongs to generation 4.
int PedigreeGeneration(int box)
{
    if (box < 0 || box >= kPedBoxCount)
        return 0;
    int g = 1;
    while (box >= FirstOfGeneration(g + 1))
        ++g;
    return g;
}

// The y axis points up, so bottom is smaller than top. Box 4 is the second of generation 3: the
// step is 464 / 4 = 116 and its top 431 - 116 = 315.
RECT PedigreeBoxRect(int box)
{
    const int g = PedigreeGeneration(box);
    if (!g)
        return RECT{0, 0, 0, 0};
    const int step = 29 * 16 / (1 << (g - 1));
    const int left = kGenerationLeft[g - 1];
    const int top = kGenerationTop[g - 1] - (box - FirstOfGeneration(g)) * step;
    return RECT{left, top, left + kPedBoxWidth, top - kPedBoxHeight};
}

int PedigreeBoxAt(POINT pt)
{
    for (int box = 0; box < kPedBoxCount; ++box) {
        const RECT r = PedigreeBoxRect(box);
        // Left and top edges belong to the box, right and bottom edges do not; the y comparisons
        // are reversed because y grows upwards.
        if (pt.x >= r.left && pt.x < r.right && pt.y <= r.top && pt.y > r.bottom)
            return box;
    }
    return -1;
}

RECT PedigreeButtonRect(UINT id)
{
    int box;
    int left;
    if (id == kIdPedBack) {
        box = 0;
        left = 4;
    } else if (id >= kIdPedFirstArrow && id <= kIdPedLastArrow) {
        box = kPedFirstLastGeneration + (int)(id - kIdPedFirstArrow);
        left = 789;
    } else {
        return RECT{0, 0, 0, 0};
    }
    const RECT r = PedigreeBoxRect(box);
    // The button is 13 wide and 21 high and starts one unit below its box's top: for box 0, with
    // top 257, it runs from 256 down to 235.
    return RECT{left, r.top - 1, left + 13, r.top - 1 - 21};
}

// Values 108 to 122 give 0 to 14, and 123 to 130 give 7 to 14 through the second offset. So 110
// gives 2, 125 gives 9, and 107 or 131 gives -1.
int DecodePendingPosition(int value)
{
    if (value <= 100)
        return -1;
    int c = value - 108;
    if (c > 14)
        c = value - 116;
    return c >= 0 && c <= 14 ? c : -1;
}

// Walks from the box towards the root and inserts at the front, so the root comes first. The box
// itself is not included.
std::vector<int> PedigreePathBoxes(int box)
{
    std::vector<int> path;
    for (int b = PedChild(box); b >= 0; b = PedChild(b))
        path.insert(path.begin(), b);
    return path;
}

PedKeyResult MapPedigreeKey(UINT vk, bool ctrl, int current, const bool occupied[kPedBoxCount],
                            const bool arrowShown[16], bool backShown)
{
    PedKeyResult r;
    if (current < 0 || current >= kPedBoxCount)
        current = 0;
    const bool last = current >= kPedFirstLastGeneration;
    // The test of last must come first: arrowShown has 16 entries, and an earlier box would index
    // before its start.
    const bool arrow = last && arrowShown[current - kPedFirstLastGeneration];
    // An empty or invalid target leaves the result at its default, so the key does nothing.
    auto moveTo = [&](int box) {
        if (box >= 0 && box < kPedBoxCount && occupied[box]) {
            r.action = PedKeyAction::MoveTo;
            r.box = box;
        }
    };
    auto press = [&](PedKeyAction action) {
        if (arrow) {
            r.action = action;
            r.box = current;
        }
    };
    switch (vk) {
    case VK_PRIOR: case 'F': case VK_NUMPAD9:
        if (last) press(PedKeyAction::PressArrow); else moveTo(PedFather(current));
        break;
    case VK_NEXT: case 'M': case VK_NUMPAD3:
        if (last) press(PedKeyAction::PressArrowThenDown); else moveTo(PedMother(current));
        break;
    // The father is preferred; the mother is tried when his box is empty.
    case VK_RIGHT: case VK_NUMPAD6:
        if (last)
            press(PedKeyAction::PressArrow);
        else if (occupied[PedFather(current)])
            moveTo(PedFather(current));
        else
            moveTo(PedMother(current));
        break;
    case VK_LEFT: case 'C': case VK_NUMPAD4:
        if (current > 0)
            moveTo(PedChild(current));
        else if (backShown)
            r.action = PedKeyAction::PressBack;
        break;
    // Up and Down follow the box numbers, not the screen, so they skip empty boxes and can cross
    // into another generation.
    case VK_UP: case VK_NUMPAD8:
        for (int b = current - 1; b >= 0; --b)
            if (occupied[b]) { moveTo(b); break; }
        break;
    case VK_DOWN: case VK_NUMPAD2:
        for (int b = current + 1; b < kPedBoxCount; ++b)
            if (occupied[b]) { moveTo(b); break; }
        break;
    case VK_HOME: case VK_NUMPAD7:
        if (ctrl)
            r.action = PedKeyAction::GoRemembered;
        else
            moveTo(0);
        break;
    case VK_END: case VK_NUMPAD1:
        for (int b = kPedBoxCount - 1; b >= 0; --b)
            if (occupied[b]) { moveTo(b); break; }
        break;
    case VK_SPACE:
        r.action = PedKeyAction::ClickCurrent;
        r.box = current;
        break;
    default: break;
    }
    return r;
}

// The info box normally hangs below the chart box. With a bottom of 40 and a height of 60 it would
// pass below 0, so its top moves to box.top + 60 and it stands on the box instead. Past the right
// edge, the two right sides are aligned.
POINT InfoBoxCorner(const RECT& box, SIZE info)
{
    POINT corner = {box.left, box.bottom};
    if (box.bottom < info.cy)
        corner.y = box.top + info.cy;
    if (box.left + info.cx > kPedRightEdge)
        corner.x = box.right - info.cx;
    return corner;
}
