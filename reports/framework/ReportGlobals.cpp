// reports/framework/ReportGlobals.cpp
// The report globals and the saved start selection (ReportGlobals.h).
#include "reports/framework/ReportGlobals.h"

#include "reports/framework/Report.h"

#include <memory>

ReportGlobals g_Report;
int32_t& g_ReportStartRIN = g_Report.startRIN;
int32_t& g_ReportEndRIN = g_Report.endRIN;
int32_t& g_ReportMRIN = g_Report.marriage;
std::wstring& g_ReportFromName = g_Report.fromName;
std::wstring& g_ReportToName = g_Report.toName;
int32_t& g_ReportToNameIsPrefix = g_Report.toNameIsPrefix;
int32_t& g_ReportMode = g_Report.mode;
int32_t& g_ReportLimit = g_Report.limit;
int32_t& g_ReportFlagA = g_Report.flagA;
int32_t& g_ReportFlagB = g_Report.flagB;
int32_t& g_ReportPedChartNumber = g_Report.pedChartNumber;
int32_t& g_ReportPedPrevChart = g_Report.pedPrevChart;
int32_t& g_ReportPedPrevPosition = g_Report.pedPrevPosition;
int32_t& g_ReportPedNextChart = g_Report.pedNextChart;
int32_t& g_ReportPedGensPerPage = g_Report.pedGensPerPage;
int32_t& g_ReportFgrStartValue = g_Report.fgrStartValue;
int32_t& g_ReportFgrSourceNotes = g_Report.fgrSourceNotes;
int32_t& g_ReportFgrOtherMarr = g_Report.fgrOtherMarr;
std::wstring g_ReportRecordList;

namespace {
std::unique_ptr<CReportDialogState> g_savedSelection;   // keeps (2)
}

CReportDialogState* GetReportDialogState() { return g_savedSelection.get(); }

CReportDialogState* CreateReportDialogState()
{
    g_savedSelection = std::make_unique<CReportDialogState>();
    return g_savedSelection.get();
}

CReportDialogState* KeepReportDialogState()
{
    return g_savedSelection ? g_savedSelection.get() : CreateReportDialogState();
}

void DiscardReportDialogState()
{
    if (GetReportState() == 0)
        g_savedSelection.reset();
}
