// app/main/Main.cpp
// Entry point of Kyvolon.exe. Until the application shell is in place the
// program loads its language library by the program-file rule (folder,
// program name, language code, ".dll"), shows one window that displays
// strings read from it, and quits when that window closes. With /selftest
// it loads the library, checks the application title and exits at once
// (0 on success), so the test run can prove the program starts.
#include <windows.h>
#include <string>

#include "lang/KyvRes.h"

namespace {

// The language library's path: program drive, folder and file name without
// extension, then the language code and ".dll".
std::wstring LanguageLibraryPath(const wchar_t* code)
{
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        path.erase(dot);
    return path + code + L".dll";
}

std::wstring LoadText(HMODULE module, UINT id)
{
    const wchar_t* p = nullptr;
    int len = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&p), 0);
    return len > 0 ? std::wstring(p, len) : std::wstring();
}

struct WindowTexts {
    std::wstring title;
    std::wstring body;
};

LRESULT CALLBACK StubWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        auto* texts = reinterpret_cast<WindowTexts*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        RECT rc;
        GetClientRect(hwnd, &rc);
        InflateRect(&rc, -16, -16);
        if (texts)
            DrawTextW(dc, texts->body.c_str(), -1, &rc, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, LPWSTR cmdLine, int show)
{
    const bool selfTest = cmdLine && wcsstr(cmdLine, L"/selftest") != nullptr;
    std::wstring libPath = LanguageLibraryPath(L"EN");
    HMODULE lang = LoadLibraryExW(libPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!lang) {
        if (!selfTest)
            MessageBoxW(nullptr, (L"Cannot load the language library " + libPath).c_str(), L"Kyvolon",
                        MB_ICONSTOP | MB_OK);
        return 1;
    }
    WindowTexts texts;
    texts.title = LoadText(lang, IDS_APP_TITLE);
    if (selfTest) {
        FreeLibrary(lang);
        return texts.title == L"Kyvolon" ? 0 : 2;
    }
    texts.body = L"Language library: " + libPath + L"\r\nApplication title (string 0xE000): " + texts.title +
                 L"\r\n\r\nThe family file and its views are not built yet.";

    WNDCLASSW wc = {};
    wc.lpfnWndProc = StubWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"Kyv5MainWndXQW";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(wc.lpszClassName, texts.title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 360, nullptr, nullptr, inst, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&texts));
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    FreeLibrary(lang);
    return 0;
}
