// tests/support/bindings/LeastSearchBindings.cpp
// The search layer's bound functions (search/SearchServices.h) for test and
// benchmark programs that link the layer without the application shell and
// never reach its screens: no view, so nothing is selected or refreshed, no
// edit or repository screens, and the spouse chooser takes every marriage.
#include "search/SearchServices.h"

LONG GetSelectedIndividual() { return 0; }

void RefreshActiveView() {}

EditIndividualFn GetEditIndividualScreen() { return nullptr; }

EditMarriageFn GetEditMarriageScreen() { return nullptr; }

ChooseRepositoryFn GetRepositoryChooser() { return nullptr; }

LONG ChooseMarriage(CWnd*, LONG) { return 0; }

void ForgetInHistory(LONG) {}
