// bench/reports.cpp
// The Reports sheet on a family file of 100,000 persons in the application
// (started in this process on a scratch profile): the sheet built over the
// family view and shown with its first tab, 20 times, and the page-fit
// check against the default printer, 100 times. Aims: the sheet opens in
// under 0.3 s, the check takes under 100 ms.
#include <windows.h>

#include <cstdio>

#include "bench/BenchApp.h"
#include "sheet/ReportsPropSheet.h"

using benchapp::Pump;
using benchapp::Seconds;

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-reports", persons);
    CJXApp& app = session.app;
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CView* view = app.GetActiveView();
    double open = 0, worst = 0, openCpu = 0, worstCpu = 0;
    const int rounds = 20;
    for (int i = 0; i < rounds; ++i) {
        const double cpu0 = benchfamily::ProcessSeconds();
        QueryPerformanceCounter(&t0);
        CReportsPropSheet sheet(app.m_pMainWnd, view);
        if (!sheet.Create(app.m_pMainWnd)) {
            printf("the sheet could not be made\n");
            return 3;
        }
        sheet.ShowWindow(SW_SHOW);
        sheet.UpdateWindow();
        Pump();
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f), cpu = benchfamily::ProcessSeconds() - cpu0;
        open += s;
        worst = s > worst ? s : worst;
        openCpu += cpu;
        worstCpu = cpu > worstCpu ? cpu : worstCpu;
        if (i == rounds - 1) {
            QueryPerformanceCounter(&t0);
            int fits = 0;
            for (int k = 0; k < 100; ++k)
                fits += sheet.CheckPageFits() ? 1 : 0;
            QueryPerformanceCounter(&t1);
            printf("page-fit check: %.2f ms each (%d of 100 fit; aim < 100 ms)\n", Seconds(t0, t1, f) * 10, fits);
        }
        sheet.DestroyWindow();
        Pump();
    }
    printf("Reports sheet built and shown: %.3f s on average, %.3f s at most; cpu %.3f s on average, %.3f s at most "
           "(aim < 0.3 s)\n",
           open / rounds, worst, openCpu / rounds, worstCpu);
    session.End();
    return 0;
}
