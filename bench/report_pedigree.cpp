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
#include <vector>

#include "bench/BenchReports.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"

using namespace benchreports;

namespace {

using benchapp::Seconds;

// A couple whose descendants marry and have three children each.
LONG BuildDescendants(int generations, LONG* firstMarriage)
{
    std::vector<LONG> level{Person(L"Root /Tree/", 'M')};
    const LONG root = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG m = Couple(p, Person(L"Spouse /Wed/", 'F'));
            if (p == root)
                *firstMarriage = m;
            for (int c = 0; c < 3; ++c) {
                const LONG child = Person(L"Heir /Tree/", 'M');
                Child(m, child);
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-report-pedigree", persons);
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
    LONG firstMarriage = 0;
    const LONG root = BuildDescendants(10, &firstMarriage);
    const LONG young = BuildAncestors(14);
    K5_EndBatch();
    QueryPerformanceCounter(&t1);
    printf("added a descendancy tree of 10 generations and a pedigree of 14: %ld persons in all (%.1f s)\n",
           (long)K5_GetActiveRecordCount(kKindIndividual), Seconds(t0, t1, f));
    SetRtfOpenHook(NoOpen);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);

    PedigreeReportParams p;
    p.chartMode = 2;
    p.makeIndex = 1;
    p.totalGenerations = 14;
    p.generationsPerPage = 4;
    p.rin = young;
    {
        CToFile<CPedigreeChartReport> pedigree(std::wstring(temp) + L"kyv-bench-pedigree.rtf", p);
        Run("pedigree chart, 14 generations, continuations and index", "3 s", pedigree);
    }
    WriteReportInt(L"FgrRpt", L"CascType", 1);
    FamilyGroupReportParams g;
    g.recordType = 1;
    g.generations = 10;
    g.rin = root;
    g.mrin = firstMarriage;
    {
        CToFile<CFamilyGroupReport> fgr(std::wstring(temp) + L"kyv-bench-fgr.rtf", g);
        Run("family group records, descendant cascade of 10 generations", "3 s", fgr);
    }
    DeleteFileW((std::wstring(temp) + L"kyv-bench-pedigree.rtf").c_str());
    DeleteFileW((std::wstring(temp) + L"kyv-bench-fgr.rtf").c_str());
    session.End();
    return 0;
}
