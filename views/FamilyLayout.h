// views/FamilyLayout.h
// The rules of the family view that need no window: where its six boxes,
// labels and buttons lie on the fixed 808 x 500 logical page, which box and
// child row a point falls in, what each key does to the selection, how the
// children list scrolls, and the texts of a child row's relationship and
// ordinance columns.
// Boxes: 0 primary individual, 1 current marriage, 2 spouse, 3 father,
// 4 mother, 5 the children list (eight rows).
// Invariants:
//  (1) a selection always has box 0..5; in box 5 the selected child lies in
//      0..children-1 (0 when there are none) and first-shown..first-shown+7;
//  (2) the first child shown is never below 0 and never above
//      max(0, children - 1).
// Calls: nothing (plain arithmetic and strings).
#ifndef KYV_VIEWS_FAMILYLAYOUT_H
#define KYV_VIEWS_FAMILYLAYOUT_H

#include <windows.h>

#include <string>
#include <vector>

// ---- The page -------------------------------------------------------------
const int kFamilyPageWidth = 808;        // logical units
const int kFamilyPageHeight = 500;
const int kFamilyBoxCount = 6;
const int kFamilyRows = 8;               // child rows shown at once
const int kBoxChildren = 5;

// Child-window ids of the view.
enum FamilyViewControl : UINT {
    kIdFatherButton = 700, kIdMotherButton = 701, kIdParentFamiliesButton = 702,
    kIdMarriagesButton = 703, kIdSpouseButton = 704, kIdFirstRowButton = 705,   // 705..712
    kIdChildScrollBar = 713,
};

// The rectangle of a box (0..5) in logical units; empty for other numbers.
RECT FamilyBoxRect(int box);
// The box under a logical point, -1 for none.
int FamilyBoxAt(POINT pt);
// Rectangle of child row r (0..7) of box 5: box height / 8, shrunk by one.
RECT FamilyChildRowRect(int row);
// The row (0..7) of box 5 under a logical point, -1 outside the list.
int FamilyChildRowAt(POINT pt);
// Logical rectangle of a control of the view (row buttons by id 705..712);
// empty for 702 (placed by its own size) and unknown ids.
RECT FamilyControlRect(UINT id);
// The x of the vertical line that joins box 0 to boxes 3 and 4.
int FamilyConnectorX();

// ---- Selection and keys ----------------------------------------------------
struct FamilySelection {
    int box = 0;       // 0..5
    int child = 0;     // selected child index (box 5)
    int first = 0;     // first child shown in the list
};

enum class FamilyKeyAction {
    None,        // the key does nothing here
    Select,      // only the selection changed (result.selection)
    Enter,       // as a double-click on the selected box
    GoFather, GoMother, GoSpouse,
    GoChild,     // to the selected child of the list
    KeyC,        // the C navigation (history, family list or first child)
    GoRemembered // Ctrl+Home: the main window's go-to-remembered-person command
};

struct FamilyKeyResult {
    FamilyKeyAction action = FamilyKeyAction::None;
    FamilySelection selection;   // the selection after the key
};

// What a key (virtual-key code, letters already mapped to F, M, C, S) does
// with the selection, for a list of `children` children. Keeps (1) and (2).
FamilyKeyResult MapFamilyKey(UINT vk, bool ctrl, const FamilySelection& sel, int children);

// The first child shown after a scroll-bar request (SB_* code; thumb for
// SB_THUMBPOSITION and SB_THUMBTRACK). Keeps (2).
int ScrollFirstChild(int code, int first, int children, int thumb);
// The first child shown so that `child` is visible, moving as little as
// possible.
int FirstChildShowing(int child, int first, int children);

// ---- Child-row texts --------------------------------------------------------
// String id of a child's relationship to its parents (the family link's
// letters, the father's first, then the mother's): 'a' 5217, 'g' 5218,
// 'c' 5219, 'd' 5220, 's' 7208; 0 for a blank column.
UINT ChildRelationshipStringId(char fatherLetter, char motherLetter);

// One ordinance's column text by its state: 1 "-", 2 the name, 3 the name
// in lower case, any other state nothing.
std::wstring OrdinanceStateText(int state, const std::wstring& name);
// The sealing-to-spouse summary over the states of the child's own
// marriages in order: "-" with none; for a female child "-" until the first
// marriage with state 2 or 3, state 0 emptying it on the way; for others
// the name, emptied by state 0 (which ends the walk), "-" for state 1,
// lower case for state 3.
std::wstring SealingToSpouseSummary(const std::vector<int>& states, bool female, const std::wstring& name);

struct ChildOrdinanceStates {
    int baptism = 0, endowment = 0, sealingToParents = 0;   // 0..3
    std::vector<int> spouseSealings;                         // per own marriage
    bool female = false;
};
// Baptism, endowment, sealing to parents (only above state 1) and the
// sealing-to-spouse summary, separated by tabs. names: strings 7100, 7102,
// 7104 and 7105 in that order.
std::wstring OrdinanceColumnText(const ChildOrdinanceStates& states, const std::wstring names[4]);

#endif
