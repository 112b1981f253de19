// bench/startup.cpp
// Program start on a family file of 100,000 persons: the time from
// starting Kyvolon.exe (Wine's process start included) until its main
// window exists and waits for input, on a scratch profile with the splash
// off. Also the time of the three font-face choices of the start.
// Aims: start under 2 s, face choice under 0.3 s.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "dates/DateLibrary.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "text/LangStrings.h"
#include "ui/Options.h"

namespace {

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) { return double(b.QuadPart - a.QuadPart) / f.QuadPart; }

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);

    QueryPerformanceCounter(&t0);
    COptions options;
    options.InitFontFaces();
    QueryPerformanceCounter(&t1);
    printf("face choice (three faces: %ls, %ls, %ls): %.3f s\n", (const wchar_t*)options.m_strPrimaryFace,
           (const wchar_t*)options.m_strAltFaceSans, (const wchar_t*)options.m_strAltFaceSerif, Seconds(t0, t1, f));

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"kyv-bench-startup.kyv";
    InstallLanguageStringLoader();
    benchfamily::StartDateLibrary();
    const bool built = benchsample::CopySample(L"app", persons, path);
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    if (!built)
        return 1;

    double best = 1e9, total = 0;
    const int runs = 3;
    for (int run = 0; run < runs; ++run) {
        testpaths::ScratchProfile profile;
        testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Start Up",
                                           L"FamilyFile", path);
        testpaths::ProgramProcess kyv;
        QueryPerformanceCounter(&t0);
        if (!kyv.Start(L"-s"))
            return 2;
        HWND main = testpaths::WaitForMainWindow(60000);
        WaitForInputIdle(kyv.Handle(), 60000);
        QueryPerformanceCounter(&t1);
        if (!main)
            return 3;
        double s = Seconds(t0, t1, f);
        printf("run %d: program start to idle main window: %.3f s\n", run + 1, s);
        best = s < best ? s : best;
        total += s;
        PostMessageW(main, WM_CLOSE, 0, 0);
        kyv.Wait(30000);
    }
    printf("start with %d persons: best %.3f s, mean %.3f s (aim < 2 s)\n", persons, best, total / runs);
    DeleteFileW(path.c_str());
    return 0;
}
