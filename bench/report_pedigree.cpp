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

#include "afx/Print.h"
#include "bench/BenchApp.h"
#include "db/model/Individual.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "reports/framework/ReportSettings.h"

namespace {

using benchapp::Seconds;

LONG Person(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

LONG Couple(LONG h, LONG w) { return K5_SetRelation(h, w, kRelHusband, 0); }

void Child(LONG m, LONG c) { K5_SetRelation(c, 0, kRelFather, m); }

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

// A complete pedigree of `generations` generations; the first person.
LONG BuildAncestors(int generations)
{
    std::vector<LONG> level{Person(L"Young /Line/", 'M')};
    const LONG first = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG f = Person(L"Father /Line/", 'M'), mo = Person(L"Mother /Line/", 'F');
            Child(Couple(f, mo), p);
            next.push_back(f);
            next.push_back(mo);
        }
        level.swap(next);
    }
    return first;
}

// A report whose RTF file goes to a path of the bench's own.
template <class Base>
class CToFile : public Base {
public:
    template <class P>
    CToFile(const P& p, std::wstring path) : Base(p), m_path(std::move(path))
    {
        this->m_bPrintToFile = 1;
    }
    int ShowSaveRtfDialog(CString& path) override
    {
        path = m_path.c_str();
        return 1;
    }
    std::wstring m_path;
};

// Collects the report as the print loop does, then draws every page on the
// default printer's context into the RTF pages and writes the file.
void Run(const char* what, CReport& report)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CPrintInfo info;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = report.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%-58s collected: %6d pages %7.3f s (aim < 3 s)\n", what, pages, Seconds(t0, t1, f));
    if (!prepared)
        return;
    wchar_t name[256] = L"";
    DWORD size = 256;
    GetDefaultPrinterW(name, &size);
    CDC dc;
    dc.Attach(CreateDCW(L"WINSPOOL", name, nullptr, nullptr));
    report.OnBeginPrinting(&dc, &info);
    double worst = 0, total = 0;
    for (int p = 1; p <= pages; ++p) {
        info.m_nCurPage = (UINT)p;
        QueryPerformanceCounter(&t0);
        report.OnPrepareDC(&dc, &info);
        report.OnPrint(&dc, &info);
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        total += s;
        worst = s > worst ? s : worst;
    }
    QueryPerformanceCounter(&t0);
    report.OnEndPrinting(&dc, &info);
    QueryPerformanceCounter(&t1);
    ::DeleteDC(dc.Detach());
    printf("%-58s pages drawn: mean %.1f ms, worst %.1f ms (aim < 100 ms); RTF written in %.3f s\n", "",
           pages ? 1000 * total / pages : 0.0, 1000 * worst, Seconds(t0, t1, f));
}

void NoOpen(const wchar_t*) {}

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
        CToFile<CPedigreeChartReport> pedigree(p, std::wstring(temp) + L"kyv-bench-pedigree.rtf");
        Run("pedigree chart, 14 generations, continuations and index", pedigree);
    }
    WriteReportInt(L"FgrRpt", L"CascType", 1);
    FamilyGroupReportParams g;
    g.recordType = 1;
    g.generations = 10;
    g.rin = root;
    g.mrin = firstMarriage;
    {
        CToFile<CFamilyGroupReport> fgr(g, std::wstring(temp) + L"kyv-bench-fgr.rtf");
        Run("family group records, descendant cascade of 10 generations", fgr);
    }
    DeleteFileW((std::wstring(temp) + L"kyv-bench-pedigree.rtf").c_str());
    DeleteFileW((std::wstring(temp) + L"kyv-bench-fgr.rtf").c_str());
    session.End();
    return 0;
}
