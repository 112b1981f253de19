// app/ReportClasses.cpp
// The dispatch table's factories: one line per report class that exists
// (see ReportClasses.h). A renderer adds its class here as
// RegisterReportFactory(kReport..., [](int) -> CPrintObject* { return new C...; }).
#include "app/ReportClasses.h"

#include "render/PedigreeChartReport.h"
#include "reports/framework/EntryListKinds.h"
#include "reports/framework/ReportDispatch.h"

void InstallReportClasses()
{
    RegisterReportFactory(kReportPedigreeChart,
                          [](int) -> CPrintObject* { return CreatePedigreeChartReport(PedigreeParamsFromGlobals()); });
    RegisterReportFactory(kReportTabbedEntryList, [](int) -> CPrintObject* { return new CTabbedEntryListReport; });
    RegisterReportFactory(kReportIndivNotes, [](int) -> CPrintObject* { return new CIndivNotesReport; });
    RegisterReportFactory(kReportSourceList, [](int) -> CPrintObject* { return new CSourceListReport; });
    // The citation list's mode is the source the user chose.
    RegisterReportFactory(kReportCitationList, [](int source) -> CPrintObject* { return new CCitationListReport(source); });
}
