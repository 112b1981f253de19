// afx/ScrollControls.h
// Thin wrappers of the scroll-bar control and the up-down control: only the
// messages the program's dialogs send (range, position, enabled arrows;
// range and position of an up-down control, which tells its owner of a
// press through UDN_DELTAPOS).
#ifndef KYV_AFX_SCROLLCONTROLS_H
#define KYV_AFX_SCROLLCONTROLS_H

#include "afx/Wnd.h"

#include <commctrl.h>

class CScrollBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
    { return CWnd::CreateEx(0, L"SCROLLBAR", nullptr, style | WS_CHILD, rect, pParent, nID); }
    // Range and thumb at once; the arrows of a range with nothing to scroll
    // stay visible, disabled.
    void SetRangeAndPos(int minPos, int maxPos, int pos)
    {
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, minPos, maxPos, 0, pos, 0};
        ::SetScrollInfo(m_hWnd, SB_CTL, &si, TRUE);
    }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // The position of a thumb being dragged (SB_THUMBTRACK carries 16 bits only).
    int GetTrackPos() const
    {
        SCROLLINFO si = {sizeof si, SIF_TRACKPOS};
        return ::GetScrollInfo(m_hWnd, SB_CTL, &si) ? si.nTrackPos : 0;
    }
    // ESB_ENABLE_BOTH, ESB_DISABLE_UP, ESB_DISABLE_DOWN or ESB_DISABLE_BOTH.
    BOOL EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
    { return CWnd::CreateEx(0, UPDOWN_CLASSW, nullptr, style | WS_CHILD, rect, pParent, nID); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, (WPARAM)lower, (LPARAM)upper); }
    int GetPos32() const { return (int)SendMessage(UDM_GETPOS32, 0, 0); }
    int SetPos32(int pos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)pos); }
};

#endif
