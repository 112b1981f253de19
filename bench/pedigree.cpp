// bench/pedigree.cpp
// The pedigree view on the sample family file of 100,000 persons (with a
// full tree of seven generations and a man with three marriages and twelve
// children added), on real windows: charts loaded and painted, arrow moves
// each with its repaint, the info box shown and filled, and the family list
// filled and painted. Aims: a load with its paint under 50 ms, an arrow
// move under 50 ms, the info box under 20 ms, the family list under 50 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "tests/support/LanguageLibraryScope.h"
#include "ui/AppServices.h"
#include "db/engine/K5FileHooks.h"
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
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    const int moves = argc > 2 ? atoi(argv[2]) : 200;
    LanguageLibraryScope language;
    benchfamily::StartDateLibrary();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"kyv-bench-pedigree.kyv";
    if (!benchsample::CopySample(L"app", persons, path))
        return 2;
    CWinApp app(L"Pedigree Bench");
    CFamilyFile engine;
    K5_SetEngine(&engine);
    K5_InstallFileHooks();
    if (K5_OpenFileDefault(path.c_str()) != 1) {
        printf("the sample file could not be opened\n");
        return 3;
    }
    const LONG opening = K5_GetHeaderDword730();   // the youngest generation
    // A person with three marriages and twelve children for the family list.
    const LONG many = AddPerson(L"Kōzō /Tanaka/", 'M');
    for (int m = 0; m < 3; ++m) {
        const LONG mar = K5_SetRelation(many, AddPerson(L"Wife /Tanaka/", 'F'), kRelHusband, 0);
        for (int c = 0; c < 4; ++c)
            K5_SetRelation(AddPerson(L"Child /Tanaka/", c % 2 ? 'F' : 'M'), 0, kRelFather, mar);
    }
    // Seven full generations above one person (127 people), so that every
    // chart of the first two generations fills all 31 boxes and shows arrows.
    std::vector<LONG> tree(127);
    for (int i = 126; i >= 0; --i) {
        tree[(size_t)i] = AddPerson(i % 2 ? L"Hiroshi /Mori/" : L"Yuki /Mori/", i == 0 || i % 2 ? 'M' : 'F');
        if (2 * i + 2 < 127) {
            const LONG mar = K5_SetRelation(tree[(size_t)(2 * i + 1)], tree[(size_t)(2 * i + 2)], kRelHusband, 0);
            K5_SetRelation(tree[(size_t)i], 0, kRelFather, mar);
        }
    }
    COptions options;
    options.m_fonts[kFontPedSized] = L"Tahoma;Normal;10pt";
    options.m_nFloaterOpt = 2;
    options.m_nSelectOpt = 2;
    options.m_nInfoTimeOut = 0;
    SetOptionsRecord(&options);
    printf("%ld persons, %ld marriages\n", (long)K5_GetActiveRecordCount(kKindIndividual),
           (long)K5_GetActiveRecordCount(kKindMarriage));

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
    // The full tree's first people (31 boxes, a fresh read each time) and
    // the sample family's youngest person, then people of the generated
    // families.
    double fullTotal = 0, fullWorst = 0;
    int fullLoads = 0;
    for (int i = 0; i < 60; ++i) {
        QueryPerformanceCounter(&t0);
        view->SendMessage(kMsgPedSetPending, 0, tree[(size_t)(i % 3)]);
        view->SendMessage(kMsgPedLoad, 4, 2);
        ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        QueryPerformanceCounter(&t1);
        fullTotal += Ms(t0, t1, f);
        fullWorst = std::max(fullWorst, Ms(t0, t1, f));
        ++fullLoads;
    }
    printf("all 31 boxes loaded and painted: %.2f ms on average, %.2f ms at most (%d loads; aim < 50 ms)\n",
           fullTotal / fullLoads, fullWorst, fullLoads);
    std::vector<LONG> roots = {tree[0], tree[1], tree[2], opening};
    for (LONG r = 5000; (int)roots.size() < moves && r < persons; r += 397)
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
    printf("charts of the file loaded and painted: %.2f ms on average, %.2f ms at most (%d loads, %.1f boxes "
           "each; aim < 50 ms)\n",
           total / roots.size(), worst, (int)roots.size(), (double)shown / roots.size());

    // Arrow moves: from the full tree's first people, each arrow in turn.
    total = worst = 0;
    int arrows = 0;
    double loading = 0;
    for (int i = 0; i < moves; ++i) {
        const LONG r = tree[(size_t)(i % 3)];
        view->SendMessage(kMsgPedSetPending, 0, r);
        view->SendMessage(kMsgPedLoad, 4, 2);
        const int k = i % 16;
        if (!view->m_data.m_arrows[k])
            continue;
        QueryPerformanceCounter(&t0);
        view->SendMessage(WM_COMMAND, kIdPedFirstArrow + (UINT)k, 0);
        LARGE_INTEGER tm;
        QueryPerformanceCounter(&tm);
        ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        QueryPerformanceCounter(&t1);
        const double ms = Ms(t0, t1, f);
        loading += Ms(t0, tm, f);
        total += ms;
        worst = std::max(worst, ms);
        ++arrows;
    }
    if (arrows)
        printf("arrow move with its paint: %.2f ms on average (%.2f ms of it loading), %.2f ms at most (%d moves; "
               "aim < 50 ms)\n",
               total / arrows, loading / arrows, worst, arrows);
    else
        printf("arrow move: no root with a fifth generation's parents in the file\n");

    // The chart's records alone, without the window.
    {
        CPedigreeData data;
        QueryPerformanceCounter(&t0);
        for (int i = 0; i < 50; ++i)
            data.Load(tree[(size_t)(i % 3)]);
        QueryPerformanceCounter(&t1);
        printf("31 boxes read from the file: %.2f ms each\n", Ms(t0, t1, f) / 50);
        QueryPerformanceCounter(&t0);
        for (int i = 0; i < 50; ++i)
            view->SendMessage(kMsgPedLoad, 1, (LPARAM)tree[(size_t)(i % 3)]);
        QueryPerformanceCounter(&t1);
        printf("the view's load without painting: %.2f ms each\n", Ms(t0, t1, f) / 50);
    }

    // The info box shown and filled (full form) for the boxes of one chart.
    view->SendMessage(kMsgPedSetPending, 0, opening);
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
