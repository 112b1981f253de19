// bench/BenchReport.h
// How the report benchmarks start and run a report of the Reports sheet:
// the application started on the sample family with a default printer,
// each report collected as the print loop collects it, every page drawn on
// the printer's context into RTF pages as the sheet's RTF output builds
// them, the file written; the figures printed. A run is repeated and each
// figure keeps its least time, so that what another process does on the
// machine weighs as little as can be; every page is also timed by the
// processor time of this thread.
#ifndef KYV_BENCH_BENCHREPORT_H
#define KYV_BENCH_BENCHREPORT_H

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/Report.h"

namespace benchapp {

// The RTF files the benches write are not opened in their program.
inline void NoOpen(const wchar_t*) {}

// Starts the application for a report bench and keeps the RTF files it
// writes from their program; false (the reason printed) when it cannot
// start or there is no default printer to measure the pages on.
inline bool StartPrinterBench(Session& session)
{
    if (!session.Start())
        return false;
    DWORD needed = 0;
    if (GetDefaultPrinterW(nullptr, &needed) || needed == 0) {
        printf("no default printer: the reports measure their pages on the printer's context\n");
        session.End();
        return false;
    }
    SetRtfOpenHook(NoOpen);
    return true;
}

// The body of a report bench: the application started on a sample family
// of argv[1] persons (100,000 when not given) with a default printer, then
// `body` run; the process's exit code (2 when the bench cannot run).
template <class Body>
int PrinterBenchMain(int argc, char** argv, const wchar_t* stem, Body body)
{
    Session session(stem, (int)benchsample::Persons(argc, argv));
    if (!StartPrinterBench(session))
        return 2;
    body();
    session.End();
    return 0;
}

// This thread's processor time (user and kernel) in seconds.
inline double ThreadSeconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG)t.dwHighDateTime << 32 | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

// Mean, 99th percentile and worst of the pages' times (seconds), and the
// number of the worst page.
struct PageSpread {
    double mean = 0, p99 = 0, worst = 0;
    int worstPage = 0;
};

inline PageSpread Spread(const std::vector<double>& times)
{
    PageSpread s;
    if (times.empty())
        return s;
    double total = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        total += times[i];
        if (times[i] > s.worst) {
            s.worst = times[i];
            s.worstPage = (int)i + 1;
        }
    }
    s.mean = total / times.size();
    std::vector<double> sorted(times);
    const size_t at = (sorted.size() * 99 + 99) / 100 - 1;   // the ceiling of 99 % of the count, from 0
    std::nth_element(sorted.begin(), sorted.begin() + at, sorted.end());
    s.p99 = sorted[at];
    return s;
}

// A report made for the run, as the Reports sheet's factory makes one.
template <class Report>
std::unique_ptr<CPrintObject> MadeFor(const ReportRunParams& run, std::unique_ptr<Report> report)
{
    report->SetRun(run);
    return report;
}

// Runs the report that `make` builds `passes` times (a new report each
// time, as the Reports sheet makes one a run) as RTF into a file of the
// temp folder, and prints, each the least of the runs: the collection time
// (aim in seconds), the first page's time after it (what a preview waits
// for), the pages' mean, 99th percentile and worst wall time and processor
// time with the slowest page's number (aim in milliseconds), and the
// writing of the file; `done`, when given, is handed the last run's report
// before it goes. The page count, 0 when nothing was collected.
inline int RunReport(const char* what, const std::function<std::unique_ptr<CPrintObject>()>& make, double collectAim = 3,
                     double pageAim = 100, const std::function<void(CReport&)>& done = nullptr, int passes = 3)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"kyv-bench-report.rtf";
    wchar_t name[256] = L"";
    DWORD size = 256;
    GetDefaultPrinterW(name, &size);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    const double never = 1e9;
    double collection = never, collectionCpu = never, first = never, writing = never;
    std::vector<double> wall, cpu;
    int pages = 0;
    ULONGLONG bytes = 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::unique_ptr<CPrintObject> report = make();
        if (CReport* made = dynamic_cast<CReport*>(report.get()))
            made->SetCollectHost(&DialogCollectHost());   // as the Reports sheet runs it
        report->m_bPrintToFile = 1;
        report->m_strOutputPath = path.c_str();
        CPrintInfo info;
        const double cpu0 = benchfamily::ProcessSeconds();
        QueryPerformanceCounter(&t0);
        const BOOL prepared = report->OnPreparePrinting(&info);
        QueryPerformanceCounter(&t1);
        collection = std::min(collection, Seconds(t0, t1, f));
        collectionCpu = std::min(collectionCpu, benchfamily::ProcessSeconds() - cpu0);
        pages = prepared ? (int)info.GetMaxPage() : 0;
        if (!pages) {
            printf("%s: nothing collected\n", what);
            return 0;
        }
        wall.resize(pages, never);
        cpu.resize(pages, never);
        const HDC printer = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
        CDC dc;
        dc.Attach(printer);
        LARGE_INTEGER begin;
        QueryPerformanceCounter(&begin);
        report->OnBeginPrinting(&dc, &info);
        for (int p = 1; p <= pages; ++p) {
            info.m_nCurPage = (UINT)p;
            const double c0 = ThreadSeconds();
            QueryPerformanceCounter(&t0);
            report->OnPrepareDC(&dc, &info);
            report->OnPrint(&dc, &info);
            QueryPerformanceCounter(&t1);
            cpu[p - 1] = std::min(cpu[p - 1], ThreadSeconds() - c0);
            wall[p - 1] = std::min(wall[p - 1], Seconds(t0, t1, f));
            if (p == 1)
                first = std::min(first, Seconds(begin, t1, f));
        }
        QueryPerformanceCounter(&t0);
        report->OnEndPrinting(&dc, &info);
        QueryPerformanceCounter(&t1);
        writing = std::min(writing, Seconds(t0, t1, f));
        dc.Detach();
        DeleteDC(printer);
        bytes = benchfamily::FileSize(path);
        if (done && pass == passes - 1)
            if (CReport* r = dynamic_cast<CReport*>(report.get()))
                done(*r);
    }
    benchfamily::KeepOutput(path, what, L".rtf");
    const std::string collected = std::string(what) + ", collected";
    const std::string aim = "< " + std::to_string((int)collectAim) + " s";
    benchsample::RowOf(collected.c_str(), (long)K5_GetActiveRecordCount(kKindIndividual), collection, collectionCpu,
                       aim.c_str());
    DeleteFileW(path.c_str());
    const PageSpread w = Spread(wall), c = Spread(cpu);
    printf("%s (least of %d runs)\n"
           "  collected %d pages in %.3f s, cpu %.3f s (aim < %.0f s); first page %.3f s after it (aim < 1 s)\n"
           "  page wall time: mean %.1f, 99th percentile %.1f, worst %.1f ms (page %d) (aim < %.0f ms)\n"
           "  page CPU time:  mean %.1f, 99th percentile %.1f, worst %.1f ms (page %d)\n"
           "  RTF file of %llu bytes written in %.3f s\n",
           what, passes, pages, collection, collectionCpu, collectAim, first, 1000 * w.mean, 1000 * w.p99, 1000 * w.worst,
           w.worstPage, pageAim, 1000 * c.mean, 1000 * c.p99, 1000 * c.worst, c.worstPage, bytes, writing);
    fflush(stdout);
    return pages;
}

} // namespace benchapp

#endif
