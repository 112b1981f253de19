// search/SearchServices.cpp
// The shell's hooks of the search layer (SearchServices.h).
#include "search/SearchServices.h"

#include "search/SearchFilter.h"

namespace {

LONG NoSelection() { return 0; }
void NoRefresh() {}
int NoOrdinances() { return 0; }

SelectedIndividualFn g_selected = NoSelection;
RefreshActiveViewFn g_refresh = NoRefresh;
ShowOrdinancesFn g_ordinances = NoOrdinances;
EditIndividualFn g_edit = nullptr;
EditMarriageFn g_editMarriage = nullptr;
ChooseRepositoryFn g_chooseRepository = nullptr;

LONG EveryMarriage(CWnd*, LONG) { return 0; }
ChooseMarriageFn g_chooseMarriage = EveryMarriage;

std::unique_ptr<CSearchFilter>& HeldSelection()
{
    static std::unique_ptr<CSearchFilter> held;
    return held;
}

} // namespace

void SetSelectedIndividualHook(SelectedIndividualFn fn) { g_selected = fn ? fn : NoSelection; }

LONG GetSelectedIndividual() { return g_selected(); }

void SetRefreshActiveViewHook(RefreshActiveViewFn fn) { g_refresh = fn ? fn : NoRefresh; }

void RefreshActiveView() { g_refresh(); }

void SetShowOrdinancesHook(ShowOrdinancesFn fn) { g_ordinances = fn ? fn : NoOrdinances; }

int GetShowOrdinances() { return g_ordinances(); }

void SetEditIndividualHook(EditIndividualFn fn) { g_edit = fn; }

EditIndividualFn GetEditIndividualHook() { return g_edit; }

void SetChooseRepositoryHook(ChooseRepositoryFn fn) { g_chooseRepository = fn; }

ChooseRepositoryFn GetChooseRepositoryHook() { return g_chooseRepository; }

void SetChooseMarriageHook(ChooseMarriageFn fn) { g_chooseMarriage = fn ? fn : EveryMarriage; }

LONG ChooseMarriage(CWnd* parent, LONG rin) { return g_chooseMarriage(parent, rin); }

CSearchFilter* GetDocumentSelection() { return HeldSelection().get(); }

void SetDocumentSelection(std::unique_ptr<CSearchFilter> selection) { HeldSelection() = std::move(selection); }

void SetEditMarriageHook(EditMarriageFn fn) { g_editMarriage = fn; }

EditMarriageFn GetEditMarriageHook() { return g_editMarriage; }
