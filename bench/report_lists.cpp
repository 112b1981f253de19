// bench/report_lists.cpp
// Two lists of the Lists tab written as RTF in the application (started
// in this process on a scratch profile) on the sample family file of
// 100,000 persons: the alphabetical list of everyone and the possible
// problems of everyone; each collected against the default printer (the
// PDF printer here) and every page built as RTF, as the Reports sheet's
// RTF output runs them.
// Aims: collection under 5 s (alphabetical) and 10 s (possible problems),
// a page under 30 ms.
#include <windows.h>

#include <cstdio>

#include "bench/BenchApp.h"
#include "bench/BenchReport.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "render/ListReports.h"
#include "reports/framework/ReportGlobals.h"

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-report-lists", persons);
    if (!benchapp::StartPrinterBench(session))
        return 2;
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    printf("%ld persons\n", (long)K5_GetActiveRecordCount(kKindIndividual));
    g_Report.fromName.clear();
    g_Report.toName.clear();
    {
        CSortedListReport alphabetical(103);
        benchapp::RunReportAsRtf(alphabetical, L"alphabetical list of everyone", 5, 30, f);
        printf("(%d lines a page)\n", alphabetical.LinesPerPage());
    }
    g_Report.startRIN = 1;
    g_Report.endRIN = K5_GetMaxRIN(kKindIndividual);
    {
        CPossibleProblemsListReport problems;
        benchapp::RunReportAsRtf(problems, L"possible problems of everyone", 10, 30, f);
    }
    return 0;
}
