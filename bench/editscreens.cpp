// bench/editscreens.cpp
// The edit screens in the application on a family file of 100,000 persons
// (started in this process on a scratch profile): the edit-individual
// screen opened on a person, painted and closed with OK (the person record
// written), and the same for the edit-marriage screen on a couple. Each is
// timed from the call to the screen's return, over 20 persons spread over
// the file. Aim: under 0.3 s each.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bench/BenchApp.h"
#include "db/engine/K5.h"
#include "edit/EditScreens.h"
#include "lang/KyvRes.h"

namespace {

using benchapp::Seconds;

// A thread message that closes the open screen with OK once its first
// paint is done, from inside the screen's own message loop.
const UINT kCloseMessage = WM_APP + 0x3A1;
HHOOK g_hook = nullptr;

LRESULT CALLBACK CloseHook(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == nullptr && msg->message == kCloseMessage) {
        if (HWND screen = ::GetActiveWindow()) {
            ::UpdateWindow(screen);
            ::SendMessageW(screen, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

template <class Open> void TimeScreen(const char* what, int count, Open open)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    double total = 0, worst = 0;
    int saved = 0;
    for (int i = 0; i < count; ++i) {
        PostThreadMessageW(GetCurrentThreadId(), kCloseMessage, 0, 0);
        QueryPerformanceCounter(&t0);
        const int result = open(i);
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        total += s;
        worst = std::max(worst, s);
        saved += result == IDOK;
        benchapp::Pump();
    }
    printf("%s: open, paint and OK: mean %.1f ms, worst %.1f ms over %d (%d saved) (aim < 300 ms)\n", what,
           1000.0 * total / count, 1000.0 * worst, count, saved);
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    const int rounds = argc > 2 ? atoi(argv[2]) : 20;
    benchapp::Session session(L"kyv-bench-edit", persons);
    CJXApp& app = session.app;
    if (!session.Start())
        return 2;
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, CloseHook, nullptr, GetCurrentThreadId());
    const LONG highest = K5_GetHighestRecordNumber(kKindIndividual);
    const LONG marriages = K5_GetHighestRecordNumber(kKindMarriage);
    TimeScreen("edit-individual screen", rounds, [&](int i) {
        const LONG rin = 1 + (LONG)((long long)highest * i / rounds);
        return EditIndividual(app.m_pMainWnd, rin, IDS_FAM_EDIT_TITLE);
    });
    TimeScreen("edit-marriage screen", rounds, [&](int i) {
        const LONG mrin = 1 + (LONG)((long long)marriages * i / rounds);
        return EditMarriage(app.m_pMainWnd, mrin);
    });
    UnhookWindowsHookEx(g_hook);
    session.End();
    return 0;
}
