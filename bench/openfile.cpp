// bench/openfile.cpp
// Opening family files of 100,000 persons in the application (started in
// this process on a scratch profile, the file dialog answering with the
// chosen path): the Open road (the open file closed, the chosen one opened,
// a new child whose document is bound to it), and switching between the
// children of two such files (the one-file rule closes one file and opens
// the other each time). Aims: Open under 0.3 s, a switch under 0.5 s.
#include <windows.h>

#include <cstdio>
#include <string>

#include "afx/MDIWnd.h"
#include "bench/BenchApp.h"
#include "lang/KyvRes.h"
#include "views/JXDoc.h"

namespace {

using benchapp::Pump;
using benchapp::Seconds;

void Activate(CMDIFrameWnd* frame, CJXDoc* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    frame->MDIActivate(doc->GetNextView(pos)->GetParentFrame());
    Pump();
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-open", persons);
    CJXApp& app = session.app;
    if (!session.Start())
        return 2;
    const std::wstring& b = session.b;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    CJXDoc* docA = app.m_pCurrentDoc;

    benchapp::ChosenPath() = b;
    benchfamily::WallCpu clock;
    QueryPerformanceCounter(&t0);
    frame->SendMessage(WM_COMMAND, ID_FAMILY_FILE_OPEN);
    Pump();
    QueryPerformanceCounter(&t1);
    const double openCpu = clock.Cpu();
    CJXDoc* docB = app.m_pCurrentDoc;
    const bool opened = docB && docB != docA && docB->m_strFamilyFile == b;
    printf("Open road (close A, open B, bind its document, new child): %.3f s%s (aim < 0.3 s)\n",
           Seconds(t0, t1, f), opened ? "" : " (FAILED)");
    if (!opened)
        return 3;
    benchsample::RowOf("Open road", persons, Seconds(t0, t1, f), openCpu, "< 0.5 s");

    const int switches = 10;
    double best = 1e9, total = 0;
    clock.Reset();
    for (int i = 0; i < switches; ++i) {
        CJXDoc* to = i % 2 ? docB : docA;
        QueryPerformanceCounter(&t0);
        Activate(frame, to);
        QueryPerformanceCounter(&t1);
        if (app.m_pCurrentDoc != to)
            return 4;
        const double s = Seconds(t0, t1, f);
        best = s < best ? s : best;
        total += s;
    }
    benchsample::RowOf("switch between two files' children, mean", persons, total / switches, clock.Cpu() / switches,
                       "< 0.5 s");
    printf("switch between the children of two files: best %.3f s, mean %.3f s over %d (aim < 0.5 s)\n", best,
           total / switches, switches);
    session.End();
    return 0;
}
