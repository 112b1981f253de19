// bench/BenchReport.h
// One report of the Reports sheet written as RTF in a benchmark: collected
// against the default printer, every page built as RTF as the sheet's RTF
// output builds them, the file written; the figures printed.
#ifndef KYV_BENCH_BENCHREPORT_H
#define KYV_BENCH_BENCHREPORT_H

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/BenchApp.h"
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

// Prints the collection time (aim in seconds), the slowest and the mean
// page (aim in milliseconds) and the writing time; the page count, 0 when
// nothing was collected.
inline int RunReportAsRtf(CReport& report, const wchar_t* what, double collectAim, double pageAim, LARGE_INTEGER f)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"kyv-bench-report.rtf";
    report.m_bPrintToFile = 1;
    report.m_strOutputPath = path.c_str();
    CPrintInfo info;
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = report.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%ls: collected %d pages %.3f s (aim < %.0f s)\n", what, pages, Seconds(t0, t1, f), collectAim);
    if (!pages)
        return 0;
    wchar_t name[256] = L"";
    DWORD size = 256;
    GetDefaultPrinterW(name, &size);
    const HDC printer = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    CDC dc;
    dc.Attach(printer);
    report.OnBeginPrinting(&dc, &info);
    double slowest = 0, total = 0;
    for (int p = 1; p <= pages; ++p) {
        info.m_nCurPage = (UINT)p;
        QueryPerformanceCounter(&t0);
        report.OnPrepareDC(&dc, &info);
        report.OnPrint(&dc, &info);
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        slowest = std::max(slowest, s);
        total += s;
    }
    QueryPerformanceCounter(&t0);
    report.OnEndPrinting(&dc, &info);
    QueryPerformanceCounter(&t1);
    dc.Detach();
    DeleteDC(printer);
    printf("%ls: %d pages as RTF, slowest page %.1f ms, mean %.1f ms (aim < %.0f ms); file written %.3f s, %llu "
           "bytes\n",
           what, pages, slowest * 1000, total * 1000 / pages, pageAim, Seconds(t0, t1, f),
           benchfamily::FileSize(path));
    DeleteFileW(path.c_str());
    return pages;
}

} // namespace benchapp

#endif
