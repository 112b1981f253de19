// tests/exchange/DialogWaits.h
// Waiting for a modal dialog of this thread to come up, found by one of its
// controls, and acting on it from inside its message loop.
#ifndef KYV_TESTS_EXCHANGE_DIALOGWAITS_H
#define KYV_TESTS_EXCHANGE_DIALOGWAITS_H

#include "tests/ui/UiTestSupport.h"

#include <windows.h>

#include <functional>
#include <string>

namespace dialogwait {

inline std::wstring ItemText(HWND dlg, int id)
{
    wchar_t text[512] = {};
    GetDlgItemTextW(dlg, id, text, 512);
    return text;
}

// The visible dialog of this thread whose template has the control, or null.
inline HWND DialogWith(int controlId)
{
    for (HWND h : uitest::ThreadDialogs())
        if (GetDlgItem(h, controlId)) return h;
    return nullptr;
}

// Runs fn with the dialog that has the control once it is up (null when it
// never came within the tries, 20 ms apart).
inline void WhenUp(int controlId, std::function<void(HWND)> fn, int tries = 200)
{
    uitest::RunSoon([=] {
        HWND h = DialogWith(controlId);
        if (!h && tries > 0) {
            Sleep(20);
            WhenUp(controlId, fn, tries - 1);
            return;
        }
        fn(h);
    });
}

// The same from a thread timer: waits across the message pumps of long
// work, which a message posted again and again would keep busy. One wait
// at a time; fn gets null when the dialog did not come within timeoutMs.
inline void WhenUpAfterWork(int controlId, std::function<void(HWND)> fn, DWORD timeoutMs = 20000)
{
    struct Wait {
        int control;
        std::function<void(HWND)> fn;
        DWORD deadline;
        UINT_PTR timer;
    };
    static Wait* s_wait = nullptr;
    s_wait = new Wait{controlId, std::move(fn), GetTickCount() + timeoutMs, 0};
    s_wait->timer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!s_wait) return;
        HWND h = DialogWith(s_wait->control);
        if (!h && GetTickCount() < s_wait->deadline) return;
        Wait* w = s_wait;
        s_wait = nullptr;
        KillTimer(nullptr, w->timer);
        w->fn(h);
        delete w;
    });
}

} // namespace dialogwait

#endif
