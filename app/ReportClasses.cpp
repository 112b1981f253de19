// app/ReportClasses.cpp
// The dispatch table's factories: one line per report class that exists
// (see ReportClasses.h). A renderer adds its class here as
// RegisterReportFactory(kReport..., [](int) -> CPrintObject* { return new C...; }).
#include "app/ReportClasses.h"

#include "reports/framework/ReportDispatch.h"

void InstallReportClasses()
{
    // No report class is built yet: every kind answers "not built yet".
}
