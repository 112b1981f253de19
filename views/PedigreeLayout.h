// views/PedigreeLayout.h
// The rules of the pedigree view that need no window: where its 31 boxes,
// header labels and 17 buttons lie on the fixed 808 x 530 logical page
// (y grows upwards), which box a point falls in, what each key does, how
// the position remembered across an arrow move is decoded, where the info
// box goes beside a box, and which boxes lie on the path down to the root.
// Boxes are numbered heap-wise: box 0 is the root, the father of box i is
// in box 2i + 1 and the mother in 2i + 2, the child of box i > 0 in
// (i - 1) / 2. Boxes 15-30 are the last generation.
// Invariants:
//  (1) every box number handed out lies in 0..30, or is -1 for none;
//  (2) a box rectangle has top > bottom (logical y upwards), height 23 and
//      width 235.
// Calls: nothing (plain arithmetic).
#ifndef KYV_VIEWS_PEDIGREELAYOUT_H
#define KYV_VIEWS_PEDIGREELAYOUT_H

#include <windows.h>

#include <vector>

// ---- The page ------------------------------------------------------------------
const int kPedPageWidth = 808;          // logical units
const int kPedPageHeight = 530;
const int kPedBoxCount = 31;
const int kPedFirstLastGeneration = 15; // boxes 15..30
const int kPedBoxWidth = 235;
const int kPedBoxHeight = 23;
const int kPedRightEdge = 785;          // right edge of the last generation
const int kPedNameWidth = 215;          // names are fitted to this width
const RECT kPedHeaderBand = {20, 494, 785, 474};   // y upwards: top 494, bottom 474
const int kPedLabelX[5] = {20, 74, 163, 311, 556}; // generation labels, at y 494

// Child-window ids of the view.
enum PedigreeControl : UINT {
    kIdPedBack = 700,        // towards descendants, beside the root
    kIdPedFirstArrow = 701,  // 701 + k beside box 15 + k
    kIdPedLastArrow = 716,
};

inline int PedFather(int box) { return 2 * box + 1; }
inline int PedMother(int box) { return 2 * box + 2; }
inline int PedChild(int box) { return box > 0 ? (box - 1) / 2 : -1; }

// The generation (1 root .. 5) of a box; 0 for a number outside 0..30.
int PedigreeGeneration(int box);
// The logical rectangle of a box, keeps (2); empty for other numbers.
RECT PedigreeBoxRect(int box);
// The box under a logical point; -1 for none, keeps (1).
int PedigreeBoxAt(POINT logical);
// The logical rectangle of button 700..716 (13 wide, 21 high, from 1 below
// the box's top); empty for other ids.
RECT PedigreeButtonRect(UINT id);

// ---- Positions across a move -----------------------------------------------------
// The position an arrow move leaves behind: 115 + k for arrow 701 + k.
inline int PendingPositionOfArrow(int k) { return 115 + k; }
// Decodes a current-box value on loading: -1 for a plain box (up to 100),
// else the box c of the person followed (value - 108, or value - 116 when
// that exceeds 14).
int DecodePendingPosition(int value);
// The current box after a move: the father of box c, or its mother when
// the father's box is empty.
inline int CurrentAfterMove(int c, bool fatherShown) { return fatherShown ? PedFather(c) : PedMother(c); }

// The boxes from the root down to the child of `box`, root first (the
// order they join the navigation history); empty for the root.
std::vector<int> PedigreePathBoxes(int box);

// ---- Keys --------------------------------------------------------------------------
enum class PedKeyAction {
    None,
    MoveTo,              // to result.box
    PressArrow,          // the arrow beside result.box (a last-generation box)
    PressArrowThenDown,  // the same, then the Down key
    PressBack,           // button 700
    ClickCurrent,        // a click at the current box
    GoRemembered,        // Ctrl+Home: the main window's command 32875
};

struct PedKeyResult {
    PedKeyAction action = PedKeyAction::None;
    int box = -1;
};

// What a released key does (virtual-key code, letters already mapped to F,
// M, C) from the current box, with the occupied boxes and whether the arrow
// beside each last-generation box and button 700 are shown. Keeps (1).
PedKeyResult MapPedigreeKey(UINT vk, bool ctrl, int current, const bool occupied[kPedBoxCount],
                            const bool arrowShown[16], bool backShown);

// ---- Info box placement -------------------------------------------------------------
// The logical top-left corner of an info box of the given logical size
// beside a box: below it (its top at the box's bottom), above it when the
// box's bottom is lower than the info box's height, right-aligned with the
// box when it would pass x 785.
POINT InfoBoxCorner(const RECT& box, SIZE info);

#endif
