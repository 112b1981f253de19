// app/ReportClasses.cpp
// The dispatch table's factories: one line per report class that exists
// (see ReportClasses.h). A renderer adds its class here as
// RegisterReportFactory(kReport..., Made<C...>); every object made keeps
// the run's parameters.
#include "app/ReportClasses.h"

#include "render/AhnentafelBookReport.h"
#include "render/CalendarReport.h"
#include "render/FamilyGroupReport.h"
#include "render/FamilyOrdinanceSummaryReport.h"
#include "render/ChartReports.h"
#include "render/CustomReport.h"
#include "render/EntryListReports.h"
#include "render/ListReports.h"
#include "render/PedigreeChartReport.h"
#include "render/RegisterBookReport.h"
#include "render/ScrapbookReport.h"
#include "render/SummaryReport.h"
#include "sheet/CustomReportPage.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportDispatch.h"
#include "sheet/ReportsPropSheet.h"

namespace {

// The object made for the run: a report keeps the run's parameters.
CPrintObject* ForRun(CReport* report, const ReportRunParams& run)
{
    report->SetRun(run);
    return report;
}

// A report of class T made by its default constructor for the run.
template <class T>
CPrintObject* Made(const ReportRunParams& run, int)
{
    return ForRun(new T, run);
}

} // namespace

void InstallReportClasses()
{
    RegisterReportFactory(kReportPedigreeChart, [](const ReportRunParams& run, int) {
        return ForRun(CreatePedigreeChartReport(PedigreeParamsOfRun(run)), run);
    });
    RegisterReportFactory(kReportFamilyGroup, [](const ReportRunParams& run, int) {
        return ForRun(CreateFamilyGroupReport(FamilyGroupParamsOfRun(run)), run);
    });
    RegisterReportFactory(kReportAncestryChart, [](const ReportRunParams& run, int) {
        return ForRun(CreateAncestryChartReport(ChartParamsOfRun(run)), run);
    });
    RegisterReportFactory(kReportDescendancyChart, [](const ReportRunParams& run, int) {
        return ForRun(CreateDescendancyChartReport(ChartParamsOfRun(run)), run);
    });
    RegisterReportFactory(kReportAhnentafelBook, Made<CAhnentafelBookReport>);
    RegisterReportFactory(kReportModifiedRegisterBook, Made<CModifiedRegisterBookReport>);
    RegisterReportFactory(kReportCalendar, Made<CCalendarReport>);
    RegisterReportFactory(kReportFamilyOrdinanceSummary, [](const ReportRunParams& run, int) {
        return ForRun(new CFamilyOrdinanceSummaryReport(run.startRIN), run);
    });
    RegisterReportFactory(kReportIndividualSummary, [](const ReportRunParams& run, int) {
        return ForRun(CreateIndividualSummaryReport(), run);
    });
    RegisterReportFactory(kReportScrapbook, Made<CScrapbookReport>);
    RegisterReportFactory(kReportTabbedEntryList, Made<CTabbedEntryListReport>);
    RegisterReportFactory(kReportIndivNotes, Made<CIndivNotesReport>);
    RegisterReportFactory(kReportSourceList, Made<CSourceListReport>);
    RegisterReportFactory(kReportUnlinkedList, Made<CUnlinkedIndividualsListReport>);
    RegisterReportFactory(kReportDuplicatesList, Made<CDuplicatesListReport>);
    // The sorted list's mode: 102 by record number, 103 by name, 106 end of line.
    RegisterReportFactory(kReportSortedList, [](const ReportRunParams& run, int mode) {
        return ForRun(new CSortedListReport(mode), run);
    });
    RegisterReportFactory(kReportMarriageList, Made<CMarriageListReport>);
    RegisterReportFactory(kReportPossibleProblems, Made<CPossibleProblemsListReport>);
    RegisterReportFactory(kReportIncompleteOrdinances, Made<CIncompleteORVOrdinancesListReport>);
    RegisterReportFactory(kReportIncompleteSealings, Made<CIncompleteORVSealingsListReport>);
    RegisterReportFactory(kReportCustom, Made<CCustomReport>);
    // The citation list's mode is the source the user chose.
    RegisterReportFactory(kReportCitationList, [](const ReportRunParams& run, int source) {
        return ForRun(new CCitationListReport(source), run);
    });
}
