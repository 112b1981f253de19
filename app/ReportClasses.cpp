// app/ReportClasses.cpp
// The dispatch table's factories: one line per report class that exists
// (see ReportClasses.h). A renderer adds its class here as
// RegisterReportFactory(kReport..., [](int) -> CPrintObject* { return new C...; }).
#include "app/ReportClasses.h"

#include "render/AhnentafelBookReport.h"
#include "render/CalendarReport.h"
#include "render/FamilyGroupReport.h"
#include "render/FamilyOrdinanceSummaryReport.h"
#include "render/ChartReports.h"
#include "render/CustomReport.h"
#include "render/ListReports.h"
#include "render/PedigreeChartReport.h"
#include "render/RegisterBookReport.h"
#include "render/ScrapbookReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/CustomReportPage.h"
#include "reports/framework/EntryListKinds.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportsPropSheet.h"

void InstallReportClasses()
{
    RegisterReportFactory(kReportPedigreeChart,
                          [](int) -> CPrintObject* { return CreatePedigreeChartReport(PedigreeParamsFromGlobals()); });
    RegisterReportFactory(kReportFamilyGroup,
                          [](int) -> CPrintObject* { return CreateFamilyGroupReport(FamilyGroupParamsFromGlobals()); });
    RegisterReportFactory(kReportAncestryChart,
                          [](int) -> CPrintObject* { return CreateAncestryChartReport(ChartParamsFromGlobals()); });
    RegisterReportFactory(kReportDescendancyChart,
                          [](int) -> CPrintObject* { return CreateDescendancyChartReport(ChartParamsFromGlobals()); });
    RegisterReportFactory(kReportAhnentafelBook, [](int) -> CPrintObject* { return new CAhnentafelBookReport; });
    RegisterReportFactory(kReportModifiedRegisterBook,
                          [](int) -> CPrintObject* { return new CModifiedRegisterBookReport; });
    RegisterReportFactory(kReportCalendar, [](int) -> CPrintObject* { return new CCalendarReport; });
    RegisterReportFactory(kReportFamilyOrdinanceSummary,
                          [](int) -> CPrintObject* { return new CFamilyOrdinanceSummaryReport(g_Report.startRIN); });
    RegisterReportFactory(kReportIndividualSummary, [](int) -> CPrintObject* { return CreateIndividualSummaryReport(); });
    RegisterReportFactory(kReportScrapbook, [](int) -> CPrintObject* { return new CScrapbookReport; });
    RegisterReportFactory(kReportTabbedEntryList, [](int) -> CPrintObject* { return new CTabbedEntryListReport; });
    RegisterReportFactory(kReportIndivNotes, [](int) -> CPrintObject* { return new CIndivNotesReport; });
    RegisterReportFactory(kReportSourceList, [](int) -> CPrintObject* { return new CSourceListReport; });
    RegisterReportFactory(kReportUnlinkedList, [](int) -> CPrintObject* { return new CUnlinkedIndividualsListReport; });
    RegisterReportFactory(kReportDuplicatesList, [](int) -> CPrintObject* { return new CDuplicatesListReport; });
    // The sorted list's mode: 102 by record number, 103 by name, 106 end of line.
    RegisterReportFactory(kReportSortedList, [](int mode) -> CPrintObject* { return new CSortedListReport(mode); });
    RegisterReportFactory(kReportMarriageList, [](int) -> CPrintObject* { return new CMarriageListReport; });
    RegisterReportFactory(kReportPossibleProblems, [](int) -> CPrintObject* { return new CPossibleProblemsListReport; });
    RegisterReportFactory(kReportIncompleteOrdinances,
                          [](int) -> CPrintObject* { return new CIncompleteORVOrdinancesListReport; });
    RegisterReportFactory(kReportIncompleteSealings,
                          [](int) -> CPrintObject* { return new CIncompleteORVSealingsListReport; });
    RegisterReportFactory(kReportCustom, [](int) -> CPrintObject* { return new CCustomReport; });
    // The citation list's mode is the source the user chose.
    RegisterReportFactory(kReportCitationList, [](int source) -> CPrintObject* { return new CCitationListReport(source); });
}
