// bench/report_charts.cpp
// The ancestry and descendancy charts written as RTF by the application
// (started in this process on a scratch profile) on the sample family file
// of 100,000 persons, to which a complete pedigree of fourteen generations
// and a descendancy tree (three children a couple, ten generations) are
// added through the K5_ functions: the descendancy chart of 10 generations
// and the ancestry chart of the deepest line, each standard and as a wall
// chart. Each chart is collected as the print loop collects it, then every
// page is drawn on the default printer's context into the RTF pages.
// Aims: each collection under 3 s, the first page under 1 s after it, a
// page under 100 ms.
#include <windows.h>

#include <memory>

#include "bench/BenchApp.h"
#include "bench/ReportTrees.h"
#include "render/ChartReports.h"
#include "reports/framework/ReportSettings.h"

using benchapp::RunReport;

int main(int argc, char** argv)
{
    return reporttrees::TreesBenchMain(argc, argv, L"kyv-bench-report-charts", [](LONG root, LONG, LONG young) {
        // The wall charts in boxes with birth and death dates, three
        // generations a page column.
        for (const wchar_t* section : {L"AncRpt", L"DescRpt"}) {
            WriteReportInt(section, L"GensPg", 3);
            WriteReportInt(section, L"Box", 1);
            WriteReportInt(section, L"WCBirth", 1);
            WriteReportInt(section, L"WCDeath", 1);
            WriteReportInt(section, L"WCDate", 1);
        }
        for (int wall = 0; wall <= 1; ++wall) {
            WriteReportInt(L"DescRpt", L"Type", wall);
            WriteReportInt(L"AncRpt", L"Type", wall);
            RunReport(wall ? "descendancy wall chart, 10 generations" : "descendancy chart, 10 generations", [&] {
                return std::make_unique<CDescendancyChartReport>(ChartReportParams{(int32_t)root, 10, 1});
            });
            RunReport(wall ? "ancestry wall chart, 14 generations" : "ancestry chart, 14 generations", [&] {
                return std::make_unique<CAncestryChartReport>(ChartReportParams{(int32_t)young, 999, 1});
            });
        }
    });
}
