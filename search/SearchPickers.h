// search/SearchPickers.h
// Installs the search layer's screens as the runners of the pickers that
// the shared dialogs call (ui/SelectionDialogs): the person picker, the
// marriage list and the find dialog of text fields. The shell calls it once
// at start-up.
// Calls: CIndividualListWnd, CMarriageListWnd, CFindTextWnd.
#ifndef KYV_SEARCH_SEARCHPICKERS_H
#define KYV_SEARCH_SEARCHPICKERS_H

void InstallSearchPickers();

#endif
