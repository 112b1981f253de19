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
#include "app/FamilyFileDialogs.h"
#include "app/JXApp.h"
#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "dates/DateLibrary.h"
#include "lang/KyvRes.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "text/LangStrings.h"
#include "ui/MessageBox.h"
#include "views/JXDoc.h"

namespace {

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) { return double(b.QuadPart - a.QuadPart) / f.QuadPart; }

std::wstring g_chosen;
bool Choose(const FamilyFileDialogRequest&, std::wstring& path)
{
    path = g_chosen;
    return true;
}
int NoBox(HWND, const wchar_t*, const wchar_t*, UINT) { return IDNO; }

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Activate(CMDIFrameWnd* frame, CJXDoc* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    frame->MDIActivate(doc->GetNextView(pos)->GetParentFrame());
    Pump();
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring a = std::wstring(temp) + L"kyv-bench-open-a.kyv";
    const std::wstring b = std::wstring(temp) + L"kyv-bench-open-b.kyv";
    const std::wstring bin = testpaths::BinDir();
    {
        InstallLanguageStringLoader();
        benchfamily::StartDateLibrary();
        SampleFamilyInfo info;
        QueryPerformanceCounter(&t0);
        if (!BuildSampleFamilyFile(a, persons, &info) || !CopyFileW(a.c_str(), b.c_str(), FALSE))
            return 1;
        QueryPerformanceCounter(&t1);
        InitDateLibrary(FALSE, 0, nullptr, nullptr);
        printf("two sample files of %d persons, %d marriages (%.1f s to write)\n", info.persons, info.marriages,
               Seconds(t0, t1, f));
    }

    testpaths::ScratchProfile profile;
    const std::wstring key = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Start Up";
    testpaths::ScratchProfile::SetText(key, L"FamilyFile", a);
    CJXApp app;
    HMODULE era = LoadLibraryExW((bin + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    app.m_start.languagePrefix = bin + L"\\Kyvolon";
    app.m_start.eraModule = era;
    app.m_start.instanceWaitMs = 0;
    app.m_start.registerFileTypes = false;
    wchar_t cmd[] = L"-s";
    app.m_lpCmdLine = cmd;
    SetMessageBoxHook(NoBox);
    SetFamilyFileDialogHook(Choose);
    if (!app.InitInstance() || !app.m_bFileOpen)
        return 2;
    Pump();
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
    CJXDoc* docA = app.m_pCurrentDoc;

    g_chosen = b;
    QueryPerformanceCounter(&t0);
    frame->SendMessage(WM_COMMAND, ID_FAMILY_FILE_OPEN);
    Pump();
    QueryPerformanceCounter(&t1);
    CJXDoc* docB = app.m_pCurrentDoc;
    const bool opened = docB && docB != docA && docB->m_strFamilyFile == b;
    printf("Open road (close A, open B, bind its document, new child): %.3f s%s (aim < 0.3 s)\n",
           Seconds(t0, t1, f), opened ? "" : " (FAILED)");
    if (!opened)
        return 3;

    const int switches = 10;
    double best = 1e9, total = 0;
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
    printf("switch between the children of two files: best %.3f s, mean %.3f s over %d (aim < 0.5 s)\n", best,
           total / switches, switches);
    frame->SendMessage(WM_CLOSE);
    Pump();
    app.ExitInstance();
    FreeLibrary(era);
    DeleteFileW(a.c_str());
    DeleteFileW(b.c_str());
    return 0;
}
