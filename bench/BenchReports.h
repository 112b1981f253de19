// bench/BenchReports.h
// What the report benchmarks share: persons and a complete pedigree added
// through the K5_ functions, a report whose RTF file goes to the bench's
// own path, and one report run timed as the print loop runs it (collected,
// every page drawn on the default printer's context into the RTF pages,
// the file written).
#ifndef KYV_BENCH_BENCHREPORTS_H
#define KYV_BENCH_BENCHREPORTS_H

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "afx/Print.h"
#include "bench/BenchApp.h"
#include "db/model/Individual.h"
#include "reports/framework/Report.h"

namespace benchreports {

inline LONG Person(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

inline LONG Couple(LONG h, LONG w) { return K5_SetRelation(h, w, kRelHusband, 0); }

inline void Child(LONG m, LONG c) { K5_SetRelation(c, 0, kRelFather, m); }

// A complete pedigree of `generations` generations; the first person.
inline LONG BuildAncestors(int generations)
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
    template <class... P>
    explicit CToFile(std::wstring path, const P&... p) : Base(p...), m_path(std::move(path))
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
inline void Run(const char* what, const char* aim, CReport& report)
{
    using benchapp::Seconds;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CPrintInfo info;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = report.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%-58s collected: %6d pages %7.3f s (aim < %s)\n", what, pages, Seconds(t0, t1, f), aim);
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
    fflush(stdout);
}

inline void NoOpen(const wchar_t*) {}

} // namespace benchreports

#endif
