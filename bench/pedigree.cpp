// bench/pedigree.cpp
// The pedigree view on the sample family file of 100,000 persons, on real
// windows: five generations loaded and painted, arrow moves each with its
// repaint, the info box shown and filled, and the family list of a person
// with three marriages and twelve children filled. Aims: a load with its
// paint under 50 ms, an arrow move under 50 ms, the info box under 20 ms,
// the family list under 50 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "tests/support/LanguageLibraryScope.h"
#include "ui/AppServices.h"
#include "ui/K5UiServices.h"
#include "ui/Options.h"
#include "views/FamilyListDlg.h"
#include "views/InfoBox.h"
#include "views/JXDoc.h"
#include "views/PedigreeView.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) { return 1000.0 * (b.QuadPart - a.QuadPart) / f.QuadPart; }

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LONG AddPerson(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    ind.GetBirth().GetDate().SetText(L"1900");
    return K5_AddRecord(100, 0, &ind);
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    const int moves = argc > 2 ? atoi(argv[2]) : 200;
    LanguageLibraryScope language;
    benchfamily::StartDateLibrary();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"kyv-bench-pedigree.kyv";
    SampleFamilyInfo info;
    if (!BuildSampleFamilyFile(path, persons, &info)) {
        printf("the sample file could not be written\n");
        return 2;
    }
    CWinApp app(L"Pedigree Bench");
    CFamilyFile engine;
    K5_SetEngine(&engine);
    K5_InstallUiServices();
    if (K5_OpenFileDefault(path.c_str(), 0) != 1) {
        printf("the sample file could not be opened\n");
        return 3;
    }
    // A person with three marriages and twelve children for the family list.
    const LONG many = AddPerson(L"Kōzō /Tanaka/", 'M');
    for (int m = 0; m < 3; ++m) {
        const LONG mar = K5_SetRelation(many, AddPerson(L"Wife /Tanaka/", 'F'), 106, 0);
        for (int c = 0; c < 4; ++c)
            K5_SetRelation(AddPerson(L"Child /Tanaka/", c % 2 ? 'F' : 'M'), 0, 104, mar);
    }
    COptions options;
    options.m_fonts[kFontPedSized] = L"Tahoma;Normal;10pt";
    options.m_nFloaterOpt = 2;
    options.m_nSelectOpt = 2;
    options.m_nInfoTimeOut = 0;
    SetOptionsRecord(&options);
    printf("%d persons, %d marriages\n", info.persons, info.marriages);

    CJXDoc* doc = new CJXDoc;
    CFrameWnd* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CJXView);
    context.m_pCurrentDoc = doc;
    if (!frame->Create(nullptr, L"Pedigree", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 760), nullptr, nullptr, 0,
                       &context))
        return 4;
    frame->InitialUpdateFrame(doc, TRUE);
    app.m_pMainWnd = frame;
    SetMainFrame(frame);
    CJXView* view = dynamic_cast<CJXView*>(frame->GetActiveView());
    Pump();
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);

    // Loads with their paint, over the youngest people of the file.
    std::vector<LONG> roots;
    for (LONG r = K5_GetHighestRecordNumber(100); (int)roots.size() < moves && r > 1; r -= 97)
        roots.push_back(r);
    double total = 0, worst = 0;
    int shown = 0;
    for (LONG r : roots) {
        QueryPerformanceCounter(&t0);
        view->SendMessage(kMsgPedSetPending, 0, r);
        view->SendMessage(kMsgPedLoad, 4, 2);
        ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        QueryPerformanceCounter(&t1);
        const double ms = Ms(t0, t1, f);
        total += ms;
        worst = std::max(worst, ms);
        int filled = 0;
        for (int b = 0; b < kPedBoxCount; ++b)
            filled += view->m_data.Occupied(b) ? 1 : 0;
        shown += filled;
    }
    printf("five generations loaded and painted: %.2f ms on average, %.2f ms at most (%d loads, %.1f boxes "
           "each; aim < 50 ms)\n",
           total / roots.size(), worst, (int)roots.size(), (double)shown / roots.size());

    // Arrow moves: from a root whose last generation has parents.
    total = worst = 0;
    int arrows = 0;
    for (LONG r : roots) {
        view->SendMessage(kMsgPedSetPending, 0, r);
        view->SendMessage(kMsgPedLoad, 4, 2);
        int k = 0;
        while (k < 16 && !view->m_data.m_arrows[k])
            ++k;
        if (k == 16)
            continue;
        QueryPerformanceCounter(&t0);
        view->SendMessage(WM_COMMAND, kIdPedFirstArrow + (UINT)k, 0);
        ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        QueryPerformanceCounter(&t1);
        const double ms = Ms(t0, t1, f);
        total += ms;
        worst = std::max(worst, ms);
        ++arrows;
    }
    if (arrows)
        printf("arrow move with its paint: %.2f ms on average, %.2f ms at most (%d moves; aim < 50 ms)\n",
               total / arrows, worst, arrows);
    else
        printf("arrow move: no root with a fifth generation's parents in the file\n");

    // The info box shown and filled (full form) for the boxes of one chart.
    view->SendMessage(kMsgPedSetPending, 0, roots.front());
    view->SendMessage(kMsgPedLoad, 4, 2);
    total = worst = 0;
    int infos = 0;
    for (int round = 0; round < 10; ++round)
        for (int b = 0; b < kPedBoxCount; ++b) {
            if (!view->m_data.Occupied(b))
                continue;
            view->SendMessage(kMsgPedInfoClosed, 0, 0);
            QueryPerformanceCounter(&t0);
            view->ShowInfoBox(b, true);
            ::RedrawWindow(view->m_pInfoBox->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            QueryPerformanceCounter(&t1);
            const double ms = Ms(t0, t1, f);
            total += ms;
            worst = std::max(worst, ms);
            ++infos;
        }
    printf("info box shown and filled: %.2f ms on average, %.2f ms at most (%d; aim < 20 ms)\n", total / infos,
           worst, infos);

    // The family list of the man with three marriages and twelve children.
    total = worst = 0;
    const int lists = 20;
    for (int i = 0; i < lists; ++i) {
        CFamilyListDlg dlg(frame);
        dlg.m_nFocus = many;
        dlg.Create(434, frame);
        QueryPerformanceCounter(&t0);
        dlg.Fill();
        ::RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&t1);
        const double ms = Ms(t0, t1, f);
        total += ms;
        worst = std::max(worst, ms);
        if (i == 0)
            printf("family list rows: %d\n", dlg.m_nRealRows);
        dlg.DestroyWindow();
    }
    printf("family list filled and painted: %.2f ms on average, %.2f ms at most (aim < 50 ms)\n", total / lists,
           worst);

    frame->DestroyWindow();
    Pump();
    SetOptionsRecord(nullptr);
    K5_CloseFile(nullptr);
    K5_SetEngine(nullptr);
    DeleteFileW(path.c_str());
    return 0;
}
