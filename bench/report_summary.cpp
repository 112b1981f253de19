// bench/report_summary.cpp
// The person and family reports written as RTF by the application (started
// in this process on a scratch profile) on the sample family file of
// 100,000 persons, to which a complete pedigree of twelve generations is
// added through the K5_ functions: the event calendar of one month with
// every individual selected, and the family ordinance summary of ten
// generations of that pedigree. Each report is collected as the print loop
// collects it, then every page is drawn on the default printer's context
// into the RTF pages.
// Aims: the calendar's collection under 3 s, the ordinance summary's under
// 2 s, a page under 100 ms.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchReports.h"
#include "render/CalendarReport.h"
#include "render/FamilyOrdinanceSummaryReport.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"

using namespace benchreports;
using benchapp::Seconds;

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-report-summary", persons);
    if (!session.Start())
        return 2;
    DWORD needed = 0;
    if (GetDefaultPrinterW(nullptr, &needed) || needed == 0) {
        printf("no default printer: the reports measure their pages on the printer's context\n");
        session.End();
        return 2;
    }
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    K5_BeginBatch();
    const LONG young = BuildAncestors(12);
    K5_EndBatch();
    QueryPerformanceCounter(&t1);
    printf("added a pedigree of 12 generations: %ld persons in all (%.1f s)\n",
           (long)K5_GetActiveRecordCount(kKindIndividual), Seconds(t0, t1, f));
    SetRtfOpenHook(NoOpen);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring calendarFile = std::wstring(temp) + L"kyv-bench-calendar.rtf";
    const std::wstring fosFile = std::wstring(temp) + L"kyv-bench-fos.rtf";

    // Everybody selected, as the person list's "all" leaves it.
    const LONG highest = K5_GetMaxRIN(kKindIndividual);
    auto everybody = std::make_unique<CSearchFilter>();
    everybody->CreateSet(CSearchFilter::kResultSet, highest);
    int count = 0;
    for (LONG r = K5_GetRIN(1, kRinIndividual, kNavThisOrNext); r > 0; r = K5_GetRIN(r, kRinIndividual, kNavNext)) {
        everybody->Select(CSearchFilter::kResultSet, r, 1);
        ++count;
    }
    everybody->SetCount(CSearchFilter::kResultSet, count);
    SetDocumentSelection(std::move(everybody));
    WriteReportInt(L"CalendarRpt", L"Year", 2026);
    WriteReportInt(L"CalendarRpt", L"Month", 2);
    WriteReportInt(L"CalendarRpt", L"Living", 0);
    {
        CToFile<CCalendarReport> calendar(calendarFile);
        Run("event calendar, one month, everybody selected", "3 s", calendar);
    }
    SetDocumentSelection(nullptr);

    WriteReportInt(L"FOSRpt", L"Generations", 10);
    {
        CToFile<CFamilyOrdinanceSummaryReport> fos(fosFile, (int32_t)young);
        Run("family ordinance summary, 10 generations", "2 s", fos);
    }
    DeleteFileW(calendarFile.c_str());
    DeleteFileW(fosFile.c_str());
    session.End();
    return 0;
}
