// search/SearchServices.h
// What the screens of the search layer need from the application shell and
// its views, which sit above this layer, and the state it keeps for them.
// Bound at link time: every program that links this layer defines the
// functions of the first section once (the program in
// app/main/AppBindings.cpp, each test and benchmark program in its own
// bindings file), so a program without them does not link.
// Invariants:
//  (1) a program defines each bound function exactly once;
//  (2) the ordinances preference is the options record's (ShowORV), read
//      where it is used, never copied.
#ifndef KYV_SEARCH_SEARCHSERVICES_H
#define KYV_SEARCH_SEARCHSERVICES_H

#include <windows.h>

#include <memory>

class CSearchFilter;
class CWnd;

// ---- Bound by each program (1) ----------------------------------------------
// The record number of the individual selected in the active view, 0 when none.
LONG GetSelectedIndividual();

// Makes the active view show the family file's records again.
void RefreshActiveView();

// Runs the edit-individual screen for a RIN with a title string; 1 when
// the user pressed OK (the record may have changed).
using EditIndividualFn = int (*)(CWnd* parent, LONG rin, UINT titleId);
// The program's edit-individual screen; null when it has none (the pickers
// then offer no Edit).
EditIndividualFn GetEditIndividualScreen();

// Runs the edit-marriage screen for an MRIN; 1 when the user pressed OK.
using EditMarriageFn = int (*)(CWnd* parent, LONG mrin);
// The program's edit-marriage screen; null when it has none.
EditMarriageFn GetEditMarriageScreen();

// The repository list in its choose-one mode: the number of the repository
// chosen, 0 for Cancel; `current` starts selected.
using ChooseRepositoryFn = LONG (*)(CWnd* parent, LONG current);
// The program's repository list; null when it has none (the custom filter
// then lists the repositories itself).
ChooseRepositoryFn GetRepositoryChooser();

// The spouse chooser in its choose-one mode: the MRIN of one marriage of the
// individual, 0 for every marriage.
LONG ChooseMarriage(CWnd* parent, LONG rin);

// Cuts the active document's navigation history at a deleted individual,
// so that Back never leads to him.
void ForgetInHistory(LONG rin);

// ---- Kept here ----------------------------------------------------------------
// 1 when the preferences show ordinances (option ShowORV of the options
// record; keeps (2)).
int GetShowOrdinances();

// The document's selection, held by this layer for the open family file:
// null when it has none. Setting hands a new object over (null drops the
// old one).
CSearchFilter* GetDocumentSelection();
void SetDocumentSelection(std::unique_ptr<CSearchFilter> selection);

#endif
