// search/SearchServices.cpp
// The shell's hooks of the search layer (SearchServices.h).
#include "search/SearchServices.h"

namespace {

LONG NoSelection() { return 0; }
void NoRefresh() {}
int NoOrdinances() { return 0; }

SelectedIndividualFn g_selected = NoSelection;
RefreshActiveViewFn g_refresh = NoRefresh;
ShowOrdinancesFn g_ordinances = NoOrdinances;

} // namespace

void SetSelectedIndividualHook(SelectedIndividualFn fn) { g_selected = fn ? fn : NoSelection; }

LONG GetSelectedIndividual() { return g_selected(); }

void SetRefreshActiveViewHook(RefreshActiveViewFn fn) { g_refresh = fn ? fn : NoRefresh; }

void RefreshActiveView() { g_refresh(); }

void SetShowOrdinancesHook(ShowOrdinancesFn fn) { g_ordinances = fn ? fn : NoOrdinances; }

int GetShowOrdinances() { return g_ordinances(); }
