// search/SearchServices.h
// What the screens of the search layer need from the application shell and
// its views, which sit above this layer: the individual selected in the
// active view (the views answer private message 0x806E with it), the
// refresh of the active view after the family file changed, and the
// preference that shows ordinances. The shell installs them at start-up;
// until then no individual is selected, nothing is refreshed and
// ordinances are not shown.
// Invariants:
//  (1) every call works before anything is installed;
//  (2) installing null puts the default back.
#ifndef KYV_SEARCH_SEARCHSERVICES_H
#define KYV_SEARCH_SEARCHSERVICES_H

#include <windows.h>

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

#endif
