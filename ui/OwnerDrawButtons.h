// ui/OwnerDrawButtons.h
// Two buttons that draw their captions through complex-script text output,
// so a caption in any script shows correctly: CScriptButton, a push button,
// and CToggleButton, a check box that keeps its checked state itself. Both
// become owner-drawn only once they have a caption of their own, and both
// take their caption through the private message WM_SETTEXTU.
// Invariants:
//  (1) a push button never given a caption through WM_SETTEXTU stays the
//      system's button with its template text;
//  (2) the check box's checked state changes only through SetCheck and a
//      mouse release over the pushed button, before the owner hears of the
//      click.
// Calls: the class library's window layer, ui/ScriptText.h, user32.
#ifndef KYV_UI_OWNERDRAWBUTTONS_H
#define KYV_UI_OWNERDRAWBUTTONS_H

#include "afx/afxwin.h"
#include "winshim/TextMessages.h"

class CScriptButton : public CButton {
public:
    CScriptButton() = default;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItem);
    // WM_SETTEXTU: becomes owner-drawn and keeps text (null or empty: no
    // caption); returns 1.
    virtual LRESULT SetCaption(WPARAM, LPARAM text);

    CString m_strCaption;               // empty at construction
    int32_t m_bFirstCaptionPending = 1; // cleared when a caption is set

protected:
    LRESULT OnReflectedDrawItem(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CToggleButton : public CButton {
public:
    CToggleButton() = default;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItem);
    // Stores the flag as 0 or 1; repaints only when it changed.
    virtual void SetCheck(int nCheck);
    virtual int GetCheck() const { return m_nChecked; }
    // WM_SETTEXTU: keeps a different text and repaints; the first caption
    // makes the button owner-drawn with a repaint 100 ms later; returns 1.
    virtual LRESULT SetCaption(WPARAM, LPARAM text);

    CString m_strCaption;               // empty at construction
    int32_t m_nChecked = 0;
    int32_t m_bFirstPaintPending = 1;

    static const UINT_PTR kRepaintTimer = 10;

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnReflectedDrawItem(WPARAM, LPARAM lParam);
    void BecomeOwnerDrawn();
    DECLARE_MESSAGE_MAP()
};

#endif
