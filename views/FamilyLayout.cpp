// views/FamilyLayout.cpp
// See FamilyLayout.h.
#include "views/FamilyLayout.h"

#include <algorithm>

namespace {

// The position in this table is the box number used throughout the view, so the order must not
// change. Coordinates are logical units, and right and bottom lie just outside the box.
const RECT kBoxes[kFamilyBoxCount] = {
    {32, 77, 365, 145},    // 0 primary individual
    {43, 149, 328, 176},   // 1 current marriage
    {32, 203, 365, 271},   // 2 spouse
    {420, 40, 753, 108},   // 3 father
    {420, 130, 753, 198},  // 4 mother
    {32, 298, 775, 483},   // 5 children
};

bool Inside(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// Gives 0 for an empty list too, so clamping against it yields index 0 rather than -1.
int LastChild(int children) { return children > 0 ? children - 1 : 0; }

// The list selected with the child, scrolled so that it shows.
FamilySelection InList(const FamilySelection& sel, int child, int children)
{
    FamilySelection out = sel;
    out.box = kBoxChildren;
    // Out-of-range requests are clamped here, which lets the key handler pass sel.child - 8 or
    // sel.child + 8 unchecked. The first row shown is worked out afterwards because it depends on
    // the clamped child.
    out.child = std::max(0, std::min(child, LastChild(children)));
    out.first = FirstChildShowing(out.child, sel.first, children);
    return out;
}

FamilyKeyResult Select(const FamilySelection& sel) { return {FamilyKeyAction::Select, sel}; }

// Takes the selection by value and changes the box alone. The child and scroll position survive,
// so moving back into the list with the Left key finds the same child.
FamilyKeyResult SelectBox(FamilySelection sel, int box)
{
    sel.box = box;
    return Select(sel);
}

std::wstring Lower(std::wstring text)
{
    // CharLowerBuffW changes the copy in place. The test for empty text avoids asking for a buffer
    // of no characters.
    if (!text.empty())
        ::CharLowerBuffW(&text[0], (DWORD)text.size());
    return text;
}

} // namespace

RECT FamilyBoxRect(int box)
{
    return box >= 0 && box < kFamilyBoxCount ? kBoxes[box] : RECT{0, 0, 0, 0};
}

int FamilyBoxAt(POINT pt)
{
    // The rectangles do not overlap, so the order of the search does not affect the answer.
    for (int b = 0; b < kFamilyBoxCount; ++b)
        if (Inside(kBoxes[b], pt))
            return b;
    return -1;
}

RECT FamilyChildRowRect(int row)
{
    const RECT& list = kBoxes[kBoxChildren];
    // The list is 185 units high, and 185 / 8 gives rows of 23. Row 2 starts at 298 + 46 = 344,
    // and its rectangle after shrinking is {33, 345, 774, 366}.
    const int height = (list.bottom - list.top) / kFamilyRows;
    const int top = list.top + row * height;
    return RECT{list.left + 1, top + 1, list.right - 1, top + height - 1};
}

int FamilyChildRowAt(POINT pt)
{
    const RECT& list = kBoxes[kBoxChildren];
    if (!Inside(list, pt))
        return -1;
    const int row = (pt.y - list.top) / ((list.bottom - list.top) / kFamilyRows);
    // Eight rows of 23 cover 184 of the 185 units. At y = 482 the division gives 184 / 23 = 8, and
    // the clamp turns that into the last row, 7.
    return std::min(row, kFamilyRows - 1);
}

RECT FamilyControlRect(UINT id)
{
    if (id >= kIdFirstRowButton && id < kIdFirstRowButton + kFamilyRows) {
        // The step of 23 matches the row height of the children list, so each button stays beside
        // its row. Button 708 is row 3 and starts at 369, two units below the row's top at 367. A
        // change to box 5 has to be repeated here.
        const LONG top = 300 + 23 * (LONG)(id - kIdFirstRowButton);
        return RECT{13, top, 29, top + 20};
    }
    switch (id) {
    case kIdSpouseButton: return RECT{349, 180, 365, 200};
    case kIdFatherButton: return RECT{757, 64, 773, 84};
    case kIdMotherButton: return RECT{757, 154, 773, 174};
    case kIdMarriagesButton: return RECT{239, 53, 365, 73};
    case kIdChildScrollBar: return RECT{775, 298, 775, 483};   // the width is the system's
    default: return RECT{0, 0, 0, 0};
    }
}

// Halfway across the gap between the left and right boxes: (365 + 420) / 2 = 392 in whole units.
int FamilyConnectorX() { return (kBoxes[0].right + kBoxes[3].left) / 2; }

int FirstChildShowing(int child, int first, int children)
{
    if (child < first)
        first = child;
    else if (child >= first + kFamilyRows)
        first = child - kFamilyRows + 1;
    return std::max(0, std::min(first, LastChild(children)));
}

int ScrollFirstChild(int code, int first, int children, int thumb)
{
    // The first child of a full last page, or 0 when all children fit on one page.
    const int bottom = std::max(0, children - kFamilyRows);
    int next = first;
    switch (code) {
    case SB_LINEUP: next = first - 1; break;
    case SB_LINEDOWN: next = first + kFamilyRows < children ? first + 1 : first; break;
    case SB_PAGEUP: next = first - kFamilyRows; break;
    case SB_PAGEDOWN:
        // Fewer than two pages left: the last page comes up whole.
        next = children - first < 2 * kFamilyRows ? std::max(first, bottom) : first + kFamilyRows;
        break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = bottom; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    default: break;
    }
    // The line, page and thumb cases may step out of range, for example to -8, and are brought
    // back here.
    return std::max(0, std::min(next, LastChild(children)));
}

// An empty result has the action None and a default selection, not the one passed in, so the
// selection may be used only when the action is something else. Moves between boxes do not check
// whether the target box has anybody in it.
FamilyKeyResult MapFamilyKey(UINT vk, bool ctrl, const FamilySelection& sel, int children)
{
    const bool list = sel.box == kBoxChildren;
    switch (vk) {
    case VK_RETURN:
        return {FamilyKeyAction::Enter, sel};
    case VK_PRIOR: case VK_NUMPAD9:
        return list ? Select(InList(sel, sel.child - kFamilyRows, children)) : FamilyKeyResult{};
    case VK_NEXT: case VK_NUMPAD3:
        return list ? Select(InList(sel, sel.child + kFamilyRows, children)) : FamilyKeyResult{};
    case VK_END: case VK_NUMPAD1: {
        FamilySelection out = InList(sel, LastChild(children), children);
        // InList alone would keep a first child that already shows the last one. Setting it here
        // gives a full last page: with 20 children, child 19 is selected and first is 12.
        out.first = std::max(0, children - kFamilyRows);
        return Select(out);
    }
    case VK_HOME: case VK_NUMPAD7:
        return ctrl ? FamilyKeyResult{FamilyKeyAction::GoRemembered, sel} : SelectBox(sel, 0);
    case VK_LEFT: case VK_NUMPAD4:
        if (list)
            return {FamilyKeyAction::GoChild, sel};
        // Boxes 0 to 2 enter the list at the child last selected, while Down from boxes 2 and 4
        // starts at the top.
        return sel.box <= 2 ? Select(InList(sel, sel.child, children)) : SelectBox(sel, 0);
    case VK_UP: case VK_NUMPAD8:
        if (list)
            return sel.child > 0 ? Select(InList(sel, sel.child - 1, children)) : SelectBox(sel, 2);
        if (sel.box == 1 || sel.box == 2 || sel.box == 4)
            return SelectBox(sel, sel.box - 1);
        return {};
    case VK_RIGHT: case VK_NUMPAD6:
        switch (sel.box) {
        case 0: case 1: return SelectBox(sel, 3);
        case 2: return SelectBox(sel, 4);
        case 3: return {FamilyKeyAction::GoFather, sel};
        case 4: return {FamilyKeyAction::GoMother, sel};
        default: return {};
        }
    case VK_DOWN: case VK_NUMPAD2:
        switch (sel.box) {
        case 0: case 1: case 3: return SelectBox(sel, sel.box + 1);
        case 2: case 4: {
            FamilySelection top = sel;
            top.first = 0;
            return Select(InList(top, 0, children));
        }
        default: return sel.child + 1 < children ? Select(InList(sel, sel.child + 1, children)) : FamilyKeyResult{};
        }
    case 'C': return {FamilyKeyAction::KeyC, sel};
    case 'F': return {FamilyKeyAction::GoFather, sel};
    case 'M': return {FamilyKeyAction::GoMother, sel};
    case 'S': return {FamilyKeyAction::GoSpouse, sel};
    default: return {};
    }
}

UINT ChildRelationshipStringId(char fatherLetter, char motherLetter)
{
    // The father's letter decides unless it is 'b', a space or zero. Father 'a' and mother 'g'
    // give 5217; father 'b' and mother 'g' give 5218.
    const char letter = fatherLetter != 'b' && fatherLetter != ' ' && fatherLetter ? fatherLetter : motherLetter;
    switch (letter) {
    case 'a': return 5217;
    case 'g': return 5218;
    case 'c': return 5219;
    case 'd': return 5220;
    case 's': return 7208;
    default: return 0;
    }
}

std::wstring OrdinanceStateText(int state, const std::wstring& name)
{
    switch (state) {
    case 1: return L"-";
    case 2: return name;
    case 3: return Lower(name);
    default: return L"";
    }
}

std::wstring SealingToSpouseSummary(const std::vector<int>& states, bool female, const std::wstring& name)
{
    if (states.empty())
        return L"-";
    if (female) {
        std::wstring out = L"-";
        for (int s : states) {
            // Once emptied, the text does not return to "-", but a later state 2 or 3 still wins:
            // {0, 1} gives nothing, and {0, 3} gives the name in lower case.
            if (s == 0)
                out.clear();
            else if (s == 2 || s == 3)
                return OrdinanceStateText(s, name);
        }
        return out;
    }
    std::wstring out = name;
    for (int s : states) {
        // Each state works on the result so far and state 2 changes nothing. So {2, 3} gives the
        // lower-case name, {1, 2} gives "-", and {3, 0, 2} stops empty at the second marriage.
        if (s == 0)
            out.clear();
        else if (s == 1)
            out = L"-";
        else if (s == 3)
            out = Lower(out);
        if (out.empty())
            break;
    }
    return out;
}

std::wstring OrdinanceColumnText(const ChildOrdinanceStates& st, const std::wstring names[4])
{
    std::wstring out = OrdinanceStateText(st.baptism, names[0]);
    out += L'\t';
    out += OrdinanceStateText(st.endowment, names[1]);
    out += L'\t';
    // State 1 leaves this column blank instead of showing "-". The tabs around it are added
    // regardless, so the text has four columns in every case.
    if (st.sealingToParents > 1)
        out += OrdinanceStateText(st.sealingToParents, names[2]);
    out += L'\t';
    out += SealingToSpouseSummary(st.spouseSealings, st.female, names[3]);
    return out;
}
