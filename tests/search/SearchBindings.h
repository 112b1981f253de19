// tests/search/SearchBindings.h
// The search layer's bound functions (search/SearchServices.h) for the
// search tests: what the shell would answer, set by a test (with
// tests/support/ScopedValue.h) while it needs them. Unset: nothing
// selected, nothing refreshed, no edit or repository screens, every
// marriage chosen, no history.
#ifndef KYV_TESTS_SEARCH_SEARCHBINDINGS_H
#define KYV_TESTS_SEARCH_SEARCHBINDINGS_H

#include "search/SearchServices.h"
#include "tests/support/ScopedValue.h"

#include <vector>

namespace searchbind {

using SelectedFn = LONG (*)();
extern SelectedFn g_selected;                  // null: none selected
extern EditIndividualFn g_editIndividual;      // null: no screen
extern EditMarriageFn g_editMarriage;          // null: no screen
extern ChooseRepositoryFn g_chooseRepository;  // null: no screen
extern std::vector<LONG> g_forgotten;          // the RINs cut from the history, in order

} // namespace searchbind

#endif
