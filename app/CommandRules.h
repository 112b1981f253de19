// app/CommandRules.h
// When each command of the application's command table is enabled (and,
// for the three view commands, checked), decided from a plain snapshot of
// the program's state: no window, no family file is touched here, so the
// whole table can be walked in tests. The application fills the snapshot
// from the engine and the current view (ReadCommandState) and applies the
// answer to every menu item, toolbar button and accelerator through one
// update handler.
// Terms of the rules:
//   has individuals: a file is open and it holds at least one individual;
//   writable:        the engine's access state is 0 or 2 (not read-only);
//   selection:       the family or pedigree view reports a selected person.
// Calls: nothing.
#ifndef KYV_APP_COMMANDRULES_H
#define KYV_APP_COMMANDRULES_H

#include <windows.h>

// What the rules read. Boxes are the current view's: family view 0 primary
// individual, 1 marriage, 2 spouse, 3 father, 4 mother, 5 a child;
// pedigree view 0-30.
struct CommandState {
    bool fileOpen = false;
    int individuals = 0;          // live individuals of the open file
    int marriages = 0;            // live marriages of the open file
    bool writable = false;        // access state 0 or 2
    int viewType = -1;            // 0 family, 1 pedigree, 2 individual list, -1 none
    LONG selected = 0;            // the view's selected person (kMsgSelectedIndividual with 0), 0 none
    int box = -1;                 // the selected box, -1 none
    LONG boxPerson = 0;           // the person shown in the selected box, 0 none
    LONG primary = 0;             // family view: its primary individual
    int primaryMarriages = 0;     // family view: marriages of the primary individual
    LONG viewMarriage = 0;        // family view: its selected marriage; pedigree: its current marriage
    int marriageChildren = 0;     // family view: children of its selected marriage
    LONG personMarriage = 0;      // family view: the marriage command 32861 would edit
    bool fatherMissing = false;   // the person add father works on has no father recorded
    bool motherMissing = false;   // ... no mother recorded
    bool hasPrimaryPicture = false; // the selected individual has a primary picture
    LONG highestSource = 0;       // highest source record number
};

// The answer for one command.
struct CommandUi {
    bool enabled = true;
    int checked = -1;             // 0 or 1 for the view commands, -1 not a check item
};

// True when the id belongs to the table; `ui` then holds its state. The
// recent files and the parent links keep their own rules (false here).
bool CommandRule(UINT id, const CommandState& s, CommandUi& ui);

#endif
