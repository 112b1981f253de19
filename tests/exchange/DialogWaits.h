// tests/exchange/DialogWaits.h
// Waiting for a modal dialog of this thread to come up, found by one of its
// controls, and acting on it from inside its message loop.
#ifndef KYV_TESTS_EXCHANGE_DIALOGWAITS_H
#define KYV_TESTS_EXCHANGE_DIALOGWAITS_H

#include "tests/ui/UiTestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/Dialog.h"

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

// The modal dialogs of one step of a test, driven from a thread timer
// (which ticks inside every modal loop, nested ones included): each
// handler runs once, on the first visible dialog of this thread it takes
// (returns true for). A step that is not over within timeoutMs (a dialog
// that never came, or one that stays open) fails, and every dialog of the
// thread still up is ended with IDCANCEL on each tick from then on, so the
// test goes on instead of hanging. One step at a time; it ends when the
// object goes, and fails then when a handler never ran.
class ModalSteps {
public:
    using Handler = std::function<bool(HWND)>;
    explicit ModalSteps(std::vector<Handler> handlers, DWORD timeoutMs = 20000)
        : m_handlers(std::move(handlers)), m_ran(m_handlers.size(), false), m_deadline(GetTickCount() + timeoutMs)
    {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, 30, Tick);
    }
    ~ModalSteps()
    {
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
        for (size_t i = 0; i < m_ran.size(); ++i)
            if (!m_ran[i])
                ADD_FAILURE() << "the dialog of handler " << i << " never came up";
    }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

private:
    static ModalSteps*& Current()
    {
        static ModalSteps* s_current = nullptr;
        return s_current;
    }
    static void End(HWND h)
    {
        if (CDialog* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h)))
            dlg->EndDialog(IDCANCEL);   // no question on the way out
        else
            ::EndDialog(h, IDCANCEL);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalSteps* self = Current();
        if (!self)
            return;
        if ((LONG)(GetTickCount() - self->m_deadline) > 0) {
            if (!self->m_timedOut)
                ADD_FAILURE() << "a dialog of the step did not come or did not close in time";
            self->m_timedOut = true;
            for (HWND h : uitest::ThreadDialogs())
                End(h);
            return;
        }
        for (size_t i = 0; i < self->m_handlers.size(); ++i) {
            if (self->m_ran[i])
                continue;
            for (HWND h : uitest::ThreadDialogs()) {
                self->m_ran[i] = true;   // first: a loop inside the handler ticks too
                if (self->m_handlers[i](h))
                    break;
                self->m_ran[i] = false;
            }
        }
    }

    std::vector<Handler> m_handlers;
    std::vector<bool> m_ran;
    DWORD m_deadline;
    UINT_PTR m_timer = 0;
    bool m_timedOut = false;
};

} // namespace dialogwait

#endif
