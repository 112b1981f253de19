// tests/ui/ControlsHost.h
// A visible popup that holds the shared controls under test and records
// the notifications their owner receives.
#ifndef KYV_TESTS_UI_CONTROLSHOST_H
#define KYV_TESTS_UI_CONTROLSHOST_H

#include "afx/afxwin.h"

#include <vector>

namespace uitest {

class ControlsHost : public CWnd {
public:
    struct Notice { UINT id; UINT code; };
    std::vector<Notice> notices;   // WM_COMMAND notifications from child controls

    ControlsHost()
    {
        CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(30, 30, 630, 430), nullptr, 0);
    }
    ~ControlsHost() override
    {
        if (m_hWnd) DestroyWindow();
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (auto& x : notices) n += x.code == code;
        return n;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam) notices.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Sets the thread's keyboard state so that GetKeyState sees Ctrl and Shift
// as given, for as long as the object lives.
class HeldKeys {
public:
    HeldKeys(bool ctrl, bool shift)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        memcpy(state, m_saved, sizeof state);
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }
private:
    BYTE m_saved[256];
};

} // namespace uitest

#endif
