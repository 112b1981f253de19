// app/ReportClasses.h
// The report classes the Reports sheet can make, put into its dispatch
// table at start-up. A report kind without a class here answers "not
// built yet" when the user prints or previews it.
// Calls: the dispatch table of reports/framework/ReportDispatch.h.
#ifndef KYV_APP_REPORTCLASSES_H
#define KYV_APP_REPORTCLASSES_H

// Registers every report class that exists.
void InstallReportClasses();

#endif
