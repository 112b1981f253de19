// search/SearchServices.cpp
// The state the search layer keeps for the shell and the ordinances
// preference (SearchServices.h); the bound functions are each program's.
#include "search/SearchServices.h"

#include "search/SearchFilter.h"
#include "ui/Options.h"

namespace {

std::unique_ptr<CSearchFilter>& HeldSelection()
{
    static std::unique_ptr<CSearchFilter> held;
    return held;
}

} // namespace

int GetShowOrdinances() { return GetOptions().m_nShowORV != 0 ? 1 : 0; }

CSearchFilter* GetDocumentSelection() { return HeldSelection().get(); }

void SetDocumentSelection(std::unique_ptr<CSearchFilter> selection) { HeldSelection() = std::move(selection); }
