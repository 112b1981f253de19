// afx/Controls.h
// Thin wrappers of the system controls the program's dialogs bind to:
// static, button, edit, combo box, list box, progress bar and tab control. Each adds
// only the messages the program sends; creation goes through CWnd.
#ifndef KYV_AFX_CONTROLS_H
#define KYV_AFX_CONTROLS_H

#include "afx/Wnd.h"

// Almost every method is a single synchronous message to the control's window, so check state,
// selection, items and ranges live in the system control and the C++ objects add no fields of
// their own. The window must exist before these calls can have an effect. Where a Create is
// declared, it adds WS_CHILD to the caller's style and nothing more, so WS_VISIBLE has to be
// passed in. Results come back as the control gives them, which for list and combo boxes means a
// negative value on failure.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* pParent, UINT nID = 0xFFFF)
    { return CWnd::CreateEx(0, L"STATIC", text, style | WS_CHILD, rect, pParent, nID); }
    HICON SetIcon(HICON h) { return (HICON)SendMessage(STM_SETICON, (WPARAM)h); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
    { return CWnd::CreateEx(0, L"BUTTON", text, style | WS_CHILD, rect, pParent, nID); }
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int n) { SendMessage(BM_SETCHECK, (WPARAM)n); }
    // The low word holds the button's own style bits: 0x50010003 gives 3, an automatic check box.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
    { return CWnd::CreateEx(0, L"EDIT", L"", style | WS_CHILD, rect, pParent, nID); }
    // EM_SETSEL does not scroll, so a second message brings the caret into view unless noScroll is
    // set. 0 and -1 select the whole text.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    { SendMessage(EM_SETSEL, (WPARAM)start, end); if (!noScroll) SendMessage(EM_SCROLLCARET); }
    // The positions come through pointers because the message's packed return value has only 16
    // bits for each. end is one past the last selected character.
    void GetSel(int& start, int& end) const
    { DWORD s = 0, e = 0; SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e); start = (int)s; end = (int)e; }
    // 0 selects the control's largest limit, not an empty text. The limit binds what the user
    // enters, not text set by the program.
    void LimitText(int n = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)n); }
    void SetMargins(UINT left, UINT right)
    { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
    // With an empty selection the text is inserted at the caret.
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    BOOL SetReadOnly(BOOL b = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, b); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // -1 clears the selection, and the result is then -1 as well although nothing failed. No
    // CBN_SELCHANGE is sent, so a caller that relies on that handler has to run it itself.
    int SetCurSel(int n) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)n); }
    // A box with CBS_SORT puts the string in sorted place, so use the returned index for
    // SetItemData. InsertString does not sort, and its index -1 appends.
    int AddString(LPCWSTR s) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)s); }
    int InsertString(int i, LPCWSTR s) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)i, (LPARAM)s); }
    int DeleteString(UINT i) { return (int)SendMessage(CB_DELETESTRING, i); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Asks for the length first to size the buffer; an index the control rejects leaves s empty.
    void GetLBText(int i, CString& s) const;
    // An error reads as -1 here, the same as an item whose stored value is -1.
    DWORD_PTR GetItemData(int i) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)i); }
    int SetItemData(int i, DWORD_PTR d) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)i, (LPARAM)d); }
    // The rectangle is in screen coordinates.
    void GetDroppedControlRect(LPRECT r) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)r); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    int SetCurSel(int n) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)n); }
    // As in the combo box, LBS_SORT decides the place, and the returned index is the one to keep.
    int AddString(LPCWSTR s) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)s); }
    int InsertString(int i, LPCWSTR s) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)i, (LPARAM)s); }
    // Later items move down by one index, so delete several from the highest index to the lowest.
    int DeleteString(UINT i) { return (int)SendMessage(LB_DELETESTRING, i); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    void GetText(int i, CString& s) const;
    DWORD_PTR GetItemData(int i) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)i); }
    int SetItemData(int i, DWORD_PTR d) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)i, (LPARAM)d); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // Both limits share one 32-bit parameter, 16 bits each; a range such as 0..100000 needs
    // SetRange32.
    void SetRange(short lo, short hi) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lo, hi)); }
    void SetRange32(int lo, int hi) { SendMessage(PBM_SETRANGE32, (WPARAM)lo, hi); }
    void GetRange(int& lo, int& hi) const
    { PBRANGE r{}; SendMessage(PBM_GETRANGE, 0, (LPARAM)&r); lo = r.iLow; hi = r.iHigh; }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // Returns the position before the change.
    int SetPos(int n) { return (int)SendMessage(PBM_SETPOS, (WPARAM)n); }
    int OffsetPos(int n) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)n); }
    int SetStep(int n) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)n); }
    // Advances by the SetStep amount and starts over from the low end once the position passes the
    // high end.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
};

// The common tab control: tabs by index, each with a text.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    // The new tab's index, -1 on failure.
    int InsertItem(int index, LPCWSTR text);
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    // -1 when no tab is selected. Changing the selection with SetCurSel sends no TCN_SELCHANGE, so
    // the caller also has to switch the page shown.
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // The previous selection, -1 when none.
    int SetCurSel(int index) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)index); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    // Turns a window rectangle into the display area below the tabs (or back).
    void AdjustRect(BOOL larger, RECT* rect) { SendMessage(TCM_ADJUSTRECT, (WPARAM)larger, (LPARAM)rect); }
};

#endif
