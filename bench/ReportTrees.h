// bench/ReportTrees.h
// What the report benchmarks add to the sample family file through the K5_
// functions (a descendancy tree of three children a couple and a complete
// pedigree), and how they run a report: collected as the print loop
// collects it, then every page drawn on the default printer's context into
// the RTF pages, with the figures printed.
#ifndef KYV_BENCH_REPORTTREES_H
#define KYV_BENCH_REPORTTREES_H

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "afx/Print.h"
#include "bench/BenchApp.h"
#include "bench/BenchReport.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/Report.h"

namespace reporttrees {

// A person with a name of its own: the given name followed by a number
// spread over the name order, since the index of names grows into a long
// chain when thousands of persons of one name are added in turn.
inline LONG Person(const wchar_t* given, const wchar_t* surname, char sex)
{
    static unsigned long added = 0;
    const unsigned long number = (++added * 7919UL) % 1000003UL;
    const std::wstring name = std::wstring(given) + L" " + std::to_wstring(number) + L" /" + surname + L"/";
    CIndividual ind;
    ind.AddName(new CName(name.c_str(), kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

inline LONG Couple(LONG h, LONG w) { return K5_SetRelation(h, w, kRelHusband, 0); }

inline void Child(LONG m, LONG c) { K5_SetRelation(c, 0, kRelFather, m); }

// A couple whose descendants marry and have three children each; the
// first person, and the first couple in firstMarriage.
inline LONG BuildDescendants(int generations, LONG* firstMarriage)
{
    std::vector<LONG> level{Person(L"Root", L"Tree", 'M')};
    const LONG root = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG m = Couple(p, Person(L"Spouse", L"Wed", 'F'));
            if (p == root)
                *firstMarriage = m;
            for (int c = 0; c < 3; ++c) {
                const LONG child = Person(L"Heir", L"Tree", 'M');
                Child(m, child);
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return root;
}

// A complete pedigree of `generations` generations; the first person.
inline LONG BuildAncestors(int generations)
{
    std::vector<LONG> level{Person(L"Young", L"Line", 'M')};
    const LONG first = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG f = Person(L"Father", L"Line", 'M'), mo = Person(L"Mother", L"Line", 'F');
            Child(Couple(f, mo), p);
            next.push_back(f);
            next.push_back(mo);
        }
        level.swap(next);
    }
    return first;
}

// Both trees, in one batch, with what was added printed.
inline void BuildTrees(LONG& root, LONG& firstMarriage, LONG& young)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    K5_BeginBatch();
    root = BuildDescendants(10, &firstMarriage);
    young = BuildAncestors(14);
    K5_EndBatch();
    QueryPerformanceCounter(&t1);
    printf("added a descendancy tree of 10 generations and a pedigree of 14: %ld persons in all (%.1f s)\n",
           (long)K5_GetActiveRecordCount(kKindIndividual), benchapp::Seconds(t0, t1, f));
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
    explicit CToFile(std::wstring path) : m_path(std::move(path)) { this->m_bPrintToFile = 1; }
    int ShowSaveRtfDialog(CString& path) override
    {
        path = m_path.c_str();
        return 1;
    }
    std::wstring m_path;
};

// Collects the report as the print loop does, then draws every page on the
// default printer's context (into the RTF pages when the report writes a
// file, which is then written); prints the collection time (its aim in
// seconds), the first page's time after it (what a preview waits for), the
// mean and worst page and the writing of the file. The page count.
inline int Run(const char* what, CReport& report, double collectAim = 3)
{
    using benchapp::Seconds;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CPrintInfo info;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = report.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%-58s collected: %6d pages %7.3f s (aim < %.0f s)\n", what, pages, Seconds(t0, t1, f), collectAim);
    if (!prepared)
        return 0;
    wchar_t name[256] = L"";
    DWORD size = 256;
    GetDefaultPrinterW(name, &size);
    CDC dc;
    dc.Attach(CreateDCW(L"WINSPOOL", name, nullptr, nullptr));
    double worst = 0, total = 0, first = 0;
    LARGE_INTEGER begin;
    QueryPerformanceCounter(&begin);
    report.OnBeginPrinting(&dc, &info);
    for (int p = 1; p <= pages; ++p) {
        info.m_nCurPage = (UINT)p;
        QueryPerformanceCounter(&t0);
        report.OnPrepareDC(&dc, &info);
        report.OnPrint(&dc, &info);
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        if (p == 1)
            first = Seconds(begin, t1, f);
        total += s;
        worst = s > worst ? s : worst;
    }
    QueryPerformanceCounter(&t0);
    report.OnEndPrinting(&dc, &info);
    QueryPerformanceCounter(&t1);
    ::DeleteDC(dc.Detach());
    printf("%-58s first page %.3f s (aim < 1 s); pages: mean %.1f ms, worst %.1f ms (aim < 100 ms); RTF written "
           "in %.3f s\n",
           "", first, pages ? 1000 * total / pages : 0.0, 1000 * worst, Seconds(t0, t1, f));
    return pages;
}

// Starts the application as a report bench (benchapp::StartPrinterBench)
// and adds both trees; false (the reason printed) when the bench cannot run.
inline bool StartReportBench(benchapp::Session& session, LONG& root, LONG& firstMarriage, LONG& young)
{
    if (!benchapp::StartPrinterBench(session))
        return false;
    BuildTrees(root, firstMarriage, young);
    return true;
}

// A file of that name in the temp folder.
inline std::wstring TempFile(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

} // namespace reporttrees

#endif
