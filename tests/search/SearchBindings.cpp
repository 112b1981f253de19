// tests/search/SearchBindings.cpp
// See SearchBindings.h.
#include "tests/search/SearchBindings.h"

namespace searchbind {
// These pointers are null until a test sets them and keep their value afterwards, so a test that
// sets one should reset it. The screen and chooser getters below return them unchecked.
SelectedFn g_selected = nullptr;
EditIndividualFn g_editIndividual = nullptr;
EditMarriageFn g_editMarriage = nullptr;
ChooseRepositoryFn g_chooseRepository = nullptr;
std::vector<LONG> g_forgotten;
} // namespace searchbind

LONG GetSelectedIndividual() { return searchbind::g_selected ? searchbind::g_selected() : 0; }

void RefreshActiveView() {}

EditIndividualFn GetEditIndividualScreen() { return searchbind::g_editIndividual; }

EditMarriageFn GetEditMarriageScreen() { return searchbind::g_editMarriage; }

ChooseRepositoryFn GetRepositoryChooser() { return searchbind::g_chooseRepository; }

LONG ChooseMarriage(CWnd*, LONG) { return 0; }

// Numbers are kept in call order, duplicates included.
void ForgetInHistory(LONG rin) { searchbind::g_forgotten.push_back(rin); }
