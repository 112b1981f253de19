// reports/framework/ReportGlobals.cpp
// The saved start selection and family list (ReportGlobals.h).
#include "reports/framework/ReportGlobals.h"

#include "reports/framework/Report.h"

#include <memory>

namespace {
std::unique_ptr<CReportDialogState> g_savedSelection;   // keeps (1)
}

std::wstring& ReportFamilyList()
{
    // Built on the first call, so it is ready even during static initialization.
    static std::wstring s_list;
    return s_list;
}

CReportDialogState* GetReportDialogState() { return g_savedSelection.get(); }

CReportDialogState* CreateReportDialogState()
{
    // The assignment deletes any earlier selection, so pointers handed out before this call
    // dangle.
    g_savedSelection = std::make_unique<CReportDialogState>();
    return g_savedSelection.get();
}

CReportDialogState* KeepReportDialogState()
{
    return g_savedSelection ? g_savedSelection.get() : CreateReportDialogState();
}

void DiscardReportDialogState()
{
    // In any other state the call does nothing, and the selection and pointers to it stay valid.
    if (GetReportState() == ReportState::Idle)
        g_savedSelection.reset();
}
