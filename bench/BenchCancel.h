// bench/BenchCancel.h
// Presses Cancel in a collection's progress dialog once its counter shows
// a given value, as a user would while the work goes on, and keeps the
// moment of the press, so a benchmark can time how soon the collector
// returns. One watch at a time, on the benchmark's own thread.
#ifndef KYV_BENCH_BENCHCANCEL_H
#define KYV_BENCH_BENCHCANCEL_H

#include <windows.h>

#include "lang/KyvRes.h"

namespace benchcancel {

inline LARGE_INTEGER& Pressed()
{
    static LARGE_INTEGER pressed{};
    return pressed;
}

// The counter value at which Cancel is pressed; 0: none.
inline int& PressAt()
{
    static int at = 0;
    return at;
}

inline void CALLBACK PressCancel(HWND dlg, UINT, UINT_PTR id, DWORD)
{
    wchar_t text[16] = {};
    GetDlgItemTextW(dlg, IDC_COLLECT_COUNTER, text, 16);
    if (_wtoi(text) < PressAt())
        return;
    KillTimer(dlg, id);
    QueryPerformanceCounter(&Pressed());
    SendMessageW(dlg, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(dlg, IDCANCEL));
}

inline HHOOK& Hook()
{
    static HHOOK hook = nullptr;
    return hook;
}

// Sets the press timer on the collection's dialog once it is up.
inline LRESULT CALLBACK WatchDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && PressAt() > 0)
        SetTimer((HWND)wParam, 7, 1, PressCancel);
    return CallNextHookEx(Hook(), code, wParam, lParam);
}

// Watches the dialogs of this thread while it lives.
class Watch {
public:
    Watch() { Hook() = SetWindowsHookExW(WH_CBT, WatchDialog, nullptr, GetCurrentThreadId()); }
    ~Watch() { UnhookWindowsHookEx(Hook()); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};

} // namespace benchcancel

#endif
