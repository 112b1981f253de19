// bench/report_pedigree.cpp
// The pedigree chart and the family group record written as RTF by the
// application (started in this process on a scratch profile) on the sample
// family file of 100,000 persons, to which a complete pedigree of fourteen
// generations and a descendancy tree (three children a couple, ten
// generations) are added through the K5_ functions: the pedigree chart of
// the deepest line with continuation charts and its name index, and the
// family group records of a descendant cascade of 10 generations. Each
// report is collected as the print loop collects it, then every page is
// drawn on the default printer's context into the RTF pages.
// Aims: each collection under 3 s, a page under 100 ms.
#include <windows.h>

#include <memory>

#include "bench/BenchApp.h"
#include "bench/ReportTrees.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"

using benchapp::RunReport;

int main(int argc, char** argv)
{
    return reporttrees::TreesBenchMain(argc, argv, L"kyv-bench-report-pedigree", [](LONG root, LONG firstMarriage,
                                                                                     LONG young) {
        PedigreeReportParams p;
        p.chartMode = 2;
        p.makeIndex = 1;
        p.totalGenerations = 14;
        p.generationsPerPage = 4;
        p.rin = young;
        RunReport("pedigree chart, 14 generations, continuations and index",
                  [&] { return std::make_unique<CPedigreeChartReport>(p); });
        WriteReportInt(L"FgrRpt", L"CascType", 1);
        FamilyGroupReportParams g;
        g.recordType = 1;
        g.generations = 10;
        g.rin = root;
        g.mrin = firstMarriage;
        RunReport("family group records, descendant cascade of 10 generations",
                  [&] { return std::make_unique<CFamilyGroupReport>(g); });
    });
}
