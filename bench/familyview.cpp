// bench/familyview.cpp
// The family view on a family file of 100,000 persons in the application
// (started in this process on a scratch profile, the file dialog answering
// with the chosen path): the Open command until the first family is
// painted, 1,000 random moves (father, mother, child by key C, spouse, a
// child row) each with its repaint, and the switch from the family to the
// pedigree view. Aims: Open under 0.5 s, a move under 30 ms on average, the
// switch under 100 ms.
// Key C goes straight to the first child: the bench's profile turns the
// family list off (with it on, key C on a person with other than one child
// asks the user to pick from the list). Should a move still open a modal
// window, a timer closes it and the bench says how many it closed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "afx/MDIWnd.h"
#include "bench/BenchApp.h"
#include "bench/BenchSampler.h"
#include "lang/KyvRes.h"
#include "views/FamilyView.h"
#include "views/JXDoc.h"

namespace {

using benchapp::Pump;
using benchapp::Seconds;

CJXView2* FamilyView(CJXApp& app) { return dynamic_cast<CJXView2*>(app.m_pViews[0]); }

HWND g_frame = nullptr;
int g_closed = 0;   // modal windows a move opened and the timer closed

// While the main window is disabled (a modal window is up), cancels the
// enabled top-level windows of this thread other than the main window.
void CALLBACK CloseModal(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_frame || IsWindowEnabled(g_frame))
        return;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM) -> BOOL {
            if (w != g_frame && IsWindowVisible(w) && IsWindowEnabled(w)) {
                PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
                ++g_closed;
            }
            return TRUE;
        },
        0);
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    const int moves = argc > 2 ? atoi(argv[2]) : 1000;
    benchapp::Session session(L"kyv-bench-family", persons);
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"UseDescList", 0);
    CJXApp& app = session.app;
    if (!session.Start())
        return 2;
    const std::wstring& b = session.b;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);

    // Open: the file dialog answers with B; the new child paints its family.
    benchapp::ChosenPath() = b;
    benchfamily::WallCpu clock;
    QueryPerformanceCounter(&t0);
    frame->SendMessage(WM_COMMAND, ID_FAMILY_FILE_OPEN);
    Pump();
    CJXView2* view = FamilyView(app);
    if (view)
        view->UpdateWindow();
    QueryPerformanceCounter(&t1);
    if (!view || !view->m_family.m_primary.Present() || app.m_pCurrentDoc->m_strFamilyFile != b) {
        printf("the family view did not come up\n");
        return 3;
    }
    benchsample::RowOf("Open command to the first family painted", persons, Seconds(t0, t1, f), clock.Cpu(), "< 0.5 s");

    // Random moves, each repainted at once.
    g_frame = frame->GetSafeHwnd();
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 2000, CloseModal);
    std::mt19937 random(20261215);
    int done = 0;
    double total = 0, worst = 0, worstCpu = 0;
    clock.Reset();
    for (int i = 0; i < moves; ++i) {
        const int kind = (int)(random() % 5);
        const double moveCpu = benchfamily::ProcessSeconds();
        QueryPerformanceCounter(&t0);
        switch (kind) {
        case 0: view->SendMessage(WM_KEYDOWN, 'F', 0); break;
        case 1: view->SendMessage(WM_KEYDOWN, 'M', 0); break;
        case 2: view->SendMessage(WM_KEYDOWN, 'C', 0); break;
        case 3: view->SendMessage(WM_KEYDOWN, 'S', 0); break;
        default: {
            const int children = view->m_family.ChildCount();
            if (children > 0) {
                const int row = (int)(random() % (unsigned)std::min(children, kFamilyRows));
                view->SendMessage(WM_COMMAND, kIdFirstRowButton + (UINT)row, 0);
            } else {
                view->SendMessage(WM_KEYDOWN, 'F', 0);
            }
        }
        }
        view->UpdateWindow();
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        total += s;
        worst = s > worst ? s : worst;
        worstCpu = std::max(worstCpu, benchfamily::ProcessSeconds() - moveCpu);
        ++done;
        // A walk that ends where nobody goes on starts again from a random person.
        if (!view->m_family.m_primary.Present() || (i % 50) == 49)
            view->SendMessage(kMsgShowFamily, 0, 1 + (LPARAM)(random() % (unsigned)persons));
    }
    KillTimer(nullptr, watchdog);
    printf("%d random moves with repaint: mean %.1f ms, worst %.1f ms (aim < 30 ms mean)\n", done,
           1000.0 * total / done, 1000.0 * worst);
    benchsample::RowOf("family-view move, mean", persons, total / done, clock.Cpu() / done, "< 30 ms");
    benchsample::RowOf("family-view move, worst (its own cpu)", persons, worst, worstCpu, "< 100 ms");
    if (g_closed)
        printf("%d modal windows opened by moves were closed by the bench\n", g_closed);

    // Family to pedigree.
    const double cpu0 = benchfamily::ProcessSeconds();
    QueryPerformanceCounter(&t0);
    {
        benchsampler::Profile profile("family-to-pedigree");
        frame->SendMessage(WM_COMMAND, 32849);
        Pump();
        if (CView* active = app.GetActiveView())
            active->UpdateWindow();
    }
    QueryPerformanceCounter(&t1);
    const double cpu = benchfamily::ProcessSeconds() - cpu0;
    benchsample::RowOf("family to pedigree view switch", persons, Seconds(t0, t1, f), cpu, "< 100 ms");
    if (app.m_nViewType != 1)
        printf("(the view type did not change)\n");

    session.End();
    return 0;
}
