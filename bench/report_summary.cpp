// bench/report_summary.cpp
// The individual summary of a selection of 1,000 individuals, run by the
// application (started in this process on a scratch profile) on the sample
// family file of 100,000 persons: the report is collected as the print
// loop collects it, then every page is drawn on the default printer's
// context.
// Aims: the collection under 5 s, a page under 100 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "afx/Print.h"
#include "base/BitArray.h"
#include "bench/BenchApp.h"
#include "render/SummaryReport.h"
#include "reports/framework/ReportSettings.h"

namespace {

using benchapp::Seconds;

// The summary of the bench's own selection.
class CSelectionSummary : public CIndividualSummaryReport {
public:
    explicit CSelectionSummary(const CBitArray* chosen) : m_chosen(chosen) {}
    const CBitArray* ChosenIndividuals() const override { return m_chosen; }

private:
    const CBitArray* m_chosen;
};

// Collects the report as the print loop does, then draws every page on the
// default printer's context.
void Run(const char* what, CReport& report)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CPrintInfo info;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = report.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%-44s collected: %6d pages %7.3f s (aim < 5 s)\n", what, pages, Seconds(t0, t1, f));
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
    report.OnEndPrinting(&dc, &info);
    ::DeleteDC(dc.Detach());
    printf("%-44s pages drawn: mean %.1f ms, worst %.1f ms (aim < 100 ms)\n", "", pages ? 1000 * total / pages : 0.0,
           1000 * worst);
}

} // namespace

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
    // 1,000 individuals spread over the file.
    const LONG highest = K5_GetHighestRecordNumber(kKindIndividual);
    CBitArray chosen;
    chosen.Init(highest + 1);
    const LONG step = std::max<LONG>(1, highest / 1000);
    int count = 0;
    for (LONG r = 1; r <= highest && count < 1000; r += step)
        if (K5_GetRIN(r, kRinIndividual, kNavExact) == r) {
            chosen.SetBit(r);
            ++count;
        }
    printf("summaries of %d of %ld individuals\n", count, (long)K5_GetActiveRecordCount(kKindIndividual));
    WriteReportInt(L"IndRpt", L"ListOpt", 1);
    {
        CSelectionSummary summary(&chosen);
        Run("individual summaries of the selection", summary);
    }
    WriteReportInt(L"IndRpt", L"ListOpt", 0);
    session.End();
    return 0;
}
