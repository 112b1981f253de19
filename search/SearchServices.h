// search/SearchServices.h
// What the screens of the search layer need from the application shell and
// its views, which sit above this layer: the individual selected in the
// active view (the views answer private message 0x806E with it), the
// refresh of the active view after the family file changed, the
// preference that shows ordinances, the edit-individual screen and the
// spouse chooser of the edit layer, and the document's selection. The shell
// installs them at start-up; until then no individual is selected, nothing
// is refreshed, ordinances are not shown, no individual can be edited from
// a picker, the chooser takes every marriage, and the selection is kept
// here for the one open family file.
// Invariants:
//  (1) every call works before anything is installed;
//  (2) installing null puts the default back.
#ifndef KYV_SEARCH_SEARCHSERVICES_H
#define KYV_SEARCH_SEARCHSERVICES_H

#include <windows.h>

#include <memory>

class CSearchFilter;
class CWnd;

// The record number of the individual selected in the active view, 0 when none.
using SelectedIndividualFn = LONG (*)();
void SetSelectedIndividualHook(SelectedIndividualFn fn);
LONG GetSelectedIndividual();

// Makes the active view show the family file's records again.
using RefreshActiveViewFn = void (*)();
void SetRefreshActiveViewHook(RefreshActiveViewFn fn);
void RefreshActiveView();

// 1 when the preferences show ordinances (option ShowORV).
using ShowOrdinancesFn = int (*)();
void SetShowOrdinancesHook(ShowOrdinancesFn fn);
int GetShowOrdinances();

// Runs the edit-individual screen for a RIN with a title string; 1 when
// the user pressed OK (the record may have changed).
using EditIndividualFn = int (*)(CWnd* parent, LONG rin, UINT titleId);
void SetEditIndividualHook(EditIndividualFn fn);
// Null until the shell installs the screen.
EditIndividualFn GetEditIndividualHook();

// Runs the edit-marriage screen for an MRIN; 1 when the user pressed OK.
// Null until the shell installs the screen.
using EditMarriageFn = int (*)(CWnd* parent, LONG mrin);
void SetEditMarriageHook(EditMarriageFn fn);
EditMarriageFn GetEditMarriageHook();

// The repository list in its choose-one mode: the number of the repository
// chosen, 0 for Cancel; `current` starts selected. Null until the shell
// installs the screen (the custom filter then lists the repositories itself).
using ChooseRepositoryFn = LONG (*)(CWnd* parent, LONG current);
void SetChooseRepositoryHook(ChooseRepositoryFn fn);
ChooseRepositoryFn GetChooseRepositoryHook();

// The spouse chooser in its choose-one mode: the MRIN of one marriage of the
// individual, 0 for every marriage (also when none is installed).
using ChooseMarriageFn = LONG (*)(CWnd* parent, LONG rin);
void SetChooseMarriageHook(ChooseMarriageFn fn);
LONG ChooseMarriage(CWnd* parent, LONG rin);

// The document's selection, held by this layer for the open family file:
// null when it has none. Setting hands a new object over (null drops the
// old one).
CSearchFilter* GetDocumentSelection();
void SetDocumentSelection(std::unique_ptr<CSearchFilter> selection);

#endif
