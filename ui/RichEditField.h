// ui/RichEditField.h
// The text field of nearly every dialog: a rich-edit window ("RichEdit20W")
// driven in UTF-16 (code page 1200) throughout, so that text of any script
// survives whatever the system code page. It applies its IME field kind on
// focus and input-language changes, answers the program's private text
// messages, offers its own context menu, opens the find dialog on Ctrl+F
// and the special-character picker on F7, can take TAB characters, and can
// be the edit part of a column combo box (its companion), to which it
// forwards navigation keys and edit changes.
// Invariants:
//  (1) text goes in and out only through EM_SETTEXTEX / EM_GETTEXTEX with
//      code page 1200, never through the 8-bit window-text path;
//  (2) a change the companion makes itself (suppress flag set) is not
//      reported; the flag is cleared by that change, so the next change is
//      reported again;
//  (3) the changed flag is set on every change; only the companion clears it;
//  (4) the field's own EN_CHANGE still reaches its parent's message map.
// Calls: the afx window layer, riched20, ui/KyvDialog (IME modes),
// ui/SelectionDialogs (find dialog), ui/CharPickerDlg (F7).
#ifndef KYV_UI_RICHEDITFIELD_H
#define KYV_UI_RICHEDITFIELD_H

#include "afx/afxwin.h"

#include "winshim/TextMessages.h"

#include <richedit.h>

// Loads the rich-edit library once; FALSE when it cannot be loaded.
BOOL LoadRichEditLibrary();

// Applies the IME field kind to the window on an input-language change and
// on WM_IME_SETCONTEXT with a non-zero first parameter (the text controls
// then go on to their default processing).
void ApplyImeKindOnInputMessage(HWND hwnd, UINT message, WPARAM wParam, int imeKind);

// The context menu's entries as the field's state allows them.
struct EditMenuState {
    bool canUndo;        // EM_CANUNDO
    bool hasSelection;   // the selection is not empty
    bool canPaste;       // EM_CANPASTE with format 0
    bool isEmpty;        // the field holds no text
};
// Builds the popup menu of the field (texts from the language library):
// Undo, Cut, Copy, Paste, Delete, Select All, greyed by the state. The
// caller destroys it.
HMENU CreateEditContextMenu(const EditMenuState& state);

class CRichEditField : public CWnd {
public:
    CRichEditField() = default;

    CWnd* m_pCompanion = nullptr;   // combo box whose edit part this is; not owned
    int m_bSuppressChange = 0;      // (2): set by the companion before it sets the text
    int m_bChanged = 1;             // (3)
    int m_bAcceptTabs = 0;          // 1: Tab inserts a TAB character
    int m_nImeKind = 3;             // 1 native full shape, 2 katakana, 3 alphanumeric
    int m_nInsertPoint = 0;         // multi-line: where picked characters go

    // ---- text (1) ----
    virtual void SetText(LPCWSTR text);
    // Copies the text into buffer (size in characters, terminator included);
    // returns the characters copied.
    virtual int GetTextBuffer(LPWSTR buffer, int size);
    virtual void GetText(CString& text);
    virtual int GetTextLength();
    // The selected part of the text; empty for an empty selection.
    virtual void GetSelectedText(CString& text);
    // Prepares the control (text mode, typography, IME options, event mask)
    // and stores the IME field kind. Owners binding a template's control
    // call it from their initialisation.
    virtual void InitControl(int imeKind);
    // Stores the kind, applied at the next focus or language change;
    // returns the previous one.
    virtual int SetImeMode(int imeKind);

    // Creates the field as a "RichEdit20W" window and prepares it.
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Runs the special-character picker for this field at a client point of
    // the parent window.
    void ShowCharPicker(CWnd* pParent, int x, int y);

    // ---- thin wrappers, one message each ----
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL b = TRUE) { SendMessage(EM_SETMODIFY, (WPARAM)b); }
    CPoint PosFromChar(int nChar) const
    { POINTL p = {0, 0}; SendMessage(EM_POSFROMCHAR, (WPARAM)&p, nChar); return CPoint((int)p.x, (int)p.y); }
    void ReplaceSel(LPCWSTR text, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)text); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void GetSelRange(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
    void SetSelRange(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    void GetSel(long& start, long& end) const
    { CHARRANGE cr = {0, 0}; GetSelRange(cr); start = cr.cpMin; end = cr.cpMax; }
    void SetSel(long start, long end) { CHARRANGE cr = {start, end}; SetSelRange(cr); }
    void LimitText(long nChars) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    DWORD GetEventMask() const { return (DWORD)SendMessage(EM_GETEVENTMASK); }
    DWORD SetEventMask(DWORD mask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, mask); }
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, (WPARAM)bHide, bPerm); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    { return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)bSysColor, cr); }
    int GetWindowTextLength() const { return (int)SendMessage(WM_GETTEXTLENGTH); }
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
    int LineLength(int nChar = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)nChar); }
    // The buffer's first 16-bit word must hold its size in characters.
    int GetLine(int nLine, LPWSTR buffer) const { return (int)SendMessage(EM_GETLINE, (WPARAM)nLine, (LPARAM)buffer); }
    BOOL CanPaste(UINT nFormat = 0) const;
    BOOL SetSelectionCharFormat(CHARFORMATW& cf)
    { cf.cbSize = sizeof cf; return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf); }
    DWORD GetDefaultCharFormat(CHARFORMATW& cf) const
    { cf.cbSize = sizeof cf; return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf); }

protected:
    void OnKeyDown(UINT nChar);
    void OnContextMenu(CPoint point);
    void OnChange();
    BOOL OnEditCommand(UINT nID);
};

#endif
