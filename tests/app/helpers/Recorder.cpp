// tests/app/helpers/Recorder.cpp
// The program the shell tests start instead of a browser, a document
// viewer or an add-on tool. It appends what it got to the file named by
// KYV_RECORDER_LOG (UTF-8): one line per argument as the system splits its
// command line, then the current folder after "cwd=", then "--". Started
// with an argument "/lang=..." it plays the temple-submission program: it
// shows a window of class "ORVVSWin" until the window is closed. With
// KYV_RECORDER_HOLD_MS set it stays that many milliseconds before it ends,
// holding meanwhile the mutex named by KYV_RECORDER_MUTEX (when set) so that
// a test can tell it still runs.
// Its version resource says 1.0.92.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "tests/app/helpers/HelperText.h"

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t buf[1024] = {};
    const DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? buf : L"";
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string record;
    bool temple = false;
    for (int i = 1; argv && i < argc; ++i) {
        record += Utf8(argv[i]) + "\n";
        temple = temple || wcsncmp(argv[i], L"/lang=", 6) == 0;
    }
    wchar_t cwd[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, cwd);
    record += "cwd=" + Utf8(cwd) + "\n--\n";
    LocalFree(argv);
    const std::wstring log = Env(L"KYV_RECORDER_LOG");
    if (!log.empty())
        AppendToLog(log.c_str(), record);
    if (temple) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"ORVVSWin";
        RegisterClassW(&wc);
        CreateWindowExW(0, L"ORVVSWin", L"Temple submission", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                        instance, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    }
    const std::wstring hold = Env(L"KYV_RECORDER_HOLD_MS");
    if (!hold.empty()) {
        const std::wstring name = Env(L"KYV_RECORDER_MUTEX");
        HANDLE running = name.empty() ? nullptr : CreateMutexW(nullptr, FALSE, name.c_str());
        Sleep((DWORD)_wtoi(hold.c_str()));
        if (running)
            CloseHandle(running);
    }
    return 0;
}
