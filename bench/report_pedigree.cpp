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

#include <cstdio>
#include <string>

#include "bench/BenchApp.h"
#include "bench/ReportTrees.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"

using namespace reporttrees;

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-report-pedigree", persons);
    LONG root = 0, firstMarriage = 0, young = 0;
    if (!StartReportBench(session, root, firstMarriage, young))
        return 2;

    PedigreeReportParams p;
    p.chartMode = 2;
    p.makeIndex = 1;
    p.totalGenerations = 14;
    p.generationsPerPage = 4;
    p.rin = young;
    {
        CToFile<CPedigreeChartReport> pedigree(p, TempFile(L"kyv-bench-pedigree.rtf"));
        Run("pedigree chart, 14 generations, continuations and index", pedigree);
    }
    WriteReportInt(L"FgrRpt", L"CascType", 1);
    FamilyGroupReportParams g;
    g.recordType = 1;
    g.generations = 10;
    g.rin = root;
    g.mrin = firstMarriage;
    {
        CToFile<CFamilyGroupReport> fgr(g, TempFile(L"kyv-bench-fgr.rtf"));
        Run("family group records, descendant cascade of 10 generations", fgr);
    }
    DeleteFileW(TempFile(L"kyv-bench-pedigree.rtf").c_str());
    DeleteFileW(TempFile(L"kyv-bench-fgr.rtf").c_str());
    session.End();
    return 0;
}
