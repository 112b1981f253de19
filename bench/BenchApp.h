// bench/BenchApp.h
// The application started in a benchmark's own process: two copies of the
// build folder's sample family file of a given size (bench/BenchSample.h), a scratch profile whose start-up file
// is the first, message boxes answered No, and the file dialog answering
// with the path a benchmark chooses.
#ifndef KYV_BENCH_BENCHAPP_H
#define KYV_BENCH_BENCHAPP_H

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/FamilyFileDialogs.h"
#include "app/JXApp.h"
#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "db/engine/K5.h"
#include "dates/DateLibrary.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "text/LangStrings.h"
#include "ui/MessageBox.h"

namespace benchapp {

inline double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f)
{
    return double(b.QuadPart - a.QuadPart) / f.QuadPart;
}

// Runs `add` as one batch of writes to the open family file; the seconds
// it took.
template <class Add>
double TimedBatch(Add add)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    K5_BeginBatch();
    add();
    K5_EndBatch();
    QueryPerformanceCounter(&t1);
    return Seconds(t0, t1, f);
}

// The path the file dialog answers with.
inline std::wstring& ChosenPath()
{
    static std::wstring path;
    return path;
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Copies the build folder's sample family of that many persons (made once,
// not counted) to a and b; prints what was copied. False on failure.
inline bool WriteSampleFiles(const std::wstring& a, const std::wstring& b, int persons)
{
    const benchfamily::WallCpu clock;
    const bool written = benchsample::CopySample(L"app", persons, a) && benchsample::CopySample(L"app", persons, b);
    if (written)
        printf("two copies of the sample file of %d persons (%.1f s to copy, not counted)\n", persons, clock.Wall());
    return written;
}

// The application on a scratch profile, started on the first of two
// sample files "<stem>-a.kyv" and "<stem>-b.kyv" in the temp folder; the
// program module with the era table stays loaded while the object lives.
class Session {
public:
    Session(const wchar_t* stem, int persons)
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        a = std::wstring(temp) + stem + L"-a.kyv";
        b = std::wstring(temp) + stem + L"-b.kyv";
        m_bWritten = WriteSampleFiles(a, b, persons);
        const std::wstring key = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Start Up";
        testpaths::ScratchProfile::SetText(key, L"FamilyFile", a);
        const std::wstring bin = testpaths::BinDir();
        m_era = LoadLibraryExW((bin + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        app.m_start.languagePrefix = bin + L"\\Kyvolon";
        app.m_start.eraModule = m_era;
        app.m_start.instanceWaitMs = 0;
        app.m_start.registerFileTypes = false;
        app.m_lpCmdLine = m_cmd;
        SetMessageBoxHook([](HWND, const wchar_t*, const wchar_t*, UINT) { return IDNO; });
        SetFamilyFileDialogHook([](const FamilyFileDialogRequest&, std::wstring& path) {
            path = ChosenPath();
            return true;
        });
    }
    ~Session()
    {
        if (m_era)
            FreeLibrary(m_era);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // InitInstance with a family file open; false otherwise.
    bool Start()
    {
        if (!m_bWritten || !app.InitInstance() || !app.m_bFileOpen)
            return false;
        Pump();
        return true;
    }
    // Closes the main window, ends the application and deletes the files.
    void End()
    {
        app.m_pMainWnd->SendMessage(WM_CLOSE);
        Pump();
        app.ExitInstance();
        DeleteFileW(a.c_str());
        DeleteFileW(b.c_str());
    }

    testpaths::ScratchProfile profile;
    std::wstring a, b;                 // the two sample files
    CJXApp app;

private:
    HMODULE m_era = nullptr;
    bool m_bWritten = false;
    wchar_t m_cmd[3] = L"-s";
};

} // namespace benchapp

#endif
