// ui/RichEditField.cpp
// The rich-edit text field (invariants in RichEditField.h).
#include "ui/RichEditField.h"

#include <imm.h>

#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/CharPickerDlg.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditFaces.h"
#include "ui/SelectionDialogs.h"

namespace {


// Edit commands of the context menu (the class library's standard ids).
enum : UINT {
    kCmdClear = 57632,
    kCmdCopy = 57634,
    kCmdCut = 57635,
    kCmdPaste = 57637,
    kCmdSelectAll = 57642,
    kCmdUndo = 57643,
    kCmdIgnored = 5876,   // accepted without doing anything
};

// GetKeyState answers for the moment of the message being handled, and its top bit (0x8000) means
// the key is down; the lowest bit is only the toggle state and is masked out.
bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

bool IsNt4()
{
    // The size member must be filled in first, or GetVersionExW fails and the function answers
    // false. The platform test is needed beside the major version, because Windows 95 reports
    // major version 4 too.
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL ok = ::GetVersionExW(&v);
#pragma GCC diagnostic pop
    return ok && v.dwPlatformId == VER_PLATFORM_WIN32_NT && v.dwMajorVersion == 4;
}

} // namespace

BOOL LoadRichEditLibrary()
{
    // Loading the DLL registers the "RichEdit20W" window class, so this must succeed before such a
    // window is created. The static keeps the first result: the module is not released here, and a
    // failed load is not tried again.
    static HMODULE s_module = ::LoadLibraryW(L"riched20.dll");
    return s_module != nullptr;
}

void ApplyImeKindOnInputMessage(HWND hwnd, UINT message, WPARAM wParam, int imeKind)
{
    // A zero wParam in WM_IME_SETCONTEXT means the window is being deactivated, so the kind is
    // applied only on activation.
    if (message == WM_INPUTLANGCHANGE || (message == WM_IME_SETCONTEXT && wParam))
        SetImeModeForField(hwnd, imeKind);
}

HMENU CreateEditContextMenu(const EditMenuState& state)
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return nullptr;
    // Each entry pairs a text of the language library with the command id that OnEditCommand later
    // receives.
    auto add = [menu](UINT textId, UINT cmd, bool greyed) {
        std::wstring text = LoadStringText(textId);
        ::AppendMenuW(menu, MF_STRING | (greyed ? MF_GRAYED : MF_ENABLED), cmd, text.c_str());
    };
    add(IDS_EDIT_UNDO, kCmdUndo, !state.canUndo);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(IDS_EDIT_CUT, kCmdCut, !state.hasSelection);
    add(IDS_EDIT_COPY, kCmdCopy, !state.hasSelection);
    add(IDS_EDIT_PASTE, kCmdPaste, !state.canPaste);
    add(IDS_EDIT_DELETE, kCmdClear, !state.hasSelection);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(IDS_EDIT_SELECT_ALL, kCmdSelectAll, state.isEmpty);
    return menu;
}

// ---- creation ------------------------------------------------------------

BOOL CRichEditField::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The window class exists only once the library is loaded, so this comes before CreateEx.
    if (!LoadRichEditLibrary()) return FALSE;
    if (!CWnd::CreateEx(0, L"RichEdit20W", L"", style | WS_CHILD, rect, pParent, nID))
        return FALSE;
    // Passes the kind already stored, so one set by SetImeMode before Create is kept.
    InitControl(m_nImeKind);
    return TRUE;
}

void CRichEditField::InitControl(int imeKind)
{
    // Rich edit accepts a new text mode only while it holds no text, so InitControl has to run
    // before the first SetText.
    SendMessage(EM_SETTEXTMODE, TM_MULTICODEPAGE);
    SendMessage(EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
    SendMessage(EM_SETEDITSTYLE, SES_USEAIMM, SES_USEAIMM);
    SendMessage(EM_SETIMEOPTIONS, ECOOP_OR, IMF_FORCEENABLE | IMF_FORCEACTIVE | IMF_MULTIPLEEDIT);
    // Rich edit sends EN_CHANGE only when the mask holds ENM_CHANGE. Without it OnChildNotify
    // would not call OnChange, and edits would neither reach the companion nor set the changed
    // flag.
    SetEventMask(ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE);
    SetImeMode(imeKind);
}

int CRichEditField::SetImeMode(int imeKind)
{
    // Only stores the kind. WindowProc applies it at the next input-language change or IME
    // activation, and on NT 4 also when the field gets the focus.
    int previous = m_nImeKind;
    m_nImeKind = imeKind;
    return previous;
}

// ---- text ------------------------------------------------------------------

void CRichEditField::SetText(LPCWSTR text)
{
    // ST_DEFAULT replaces the whole text and drops its formatting, which is why the linked faces
    // are bound again right afterwards. A null text empties the field.
    SETTEXTEX st = {ST_DEFAULT, kRichEditUtf16};
    SendMessage(EM_SETTEXTEX, (WPARAM)&st, (LPARAM)(text ? text : L""));
    BindRichEditFaces(m_hWnd);
}

int CRichEditField::GetTextBuffer(LPWSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    GETTEXTEX gt = {};
    // EM_GETTEXTEX takes the room in bytes, terminator included: a size of 10 characters gives 20
    // bytes, enough for 9 characters and the null.
    gt.cb = (DWORD)size * sizeof(wchar_t);
    gt.flags = GT_DEFAULT;
    gt.codepage = kRichEditUtf16;
    return (int)SendMessage(EM_GETTEXTEX, (WPARAM)&gt, (LPARAM)buffer);
}

int CRichEditField::GetTextLength()
{
    // GTL_DEFAULT counts a paragraph end as one character, as GT_DEFAULT copies it in
    // GetTextBuffer. So the length, the copied text and the selection positions share one
    // numbering, on which GetSelectedText relies.
    GETTEXTLENGTHEX gtl = {GTL_DEFAULT, kRichEditUtf16};
    return (int)SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&gtl);
}

void CRichEditField::GetText(CString& text)
{
    text.Empty();
    int length = GetTextLength();
    if (length <= 0) return;
    std::wstring buffer;
    try {
        // One more than the length leaves room for the terminator. If the memory is lacking, the
        // caller gets the empty string set at the start.
        buffer.assign((size_t)length + 1, L'\0');
    } catch (const std::bad_alloc&) {
        return;
    }
    // The count is clamped to 0..length, so the string is not built from more characters than were
    // asked for.
    int got = GetTextBuffer(&buffer[0], length + 1);
    text = CString(buffer.c_str(), got < 0 ? 0 : (got > length ? length : got));
}

void CRichEditField::GetSelectedText(CString& text)
{
    text.Empty();
    long start = 0, end = 0;
    GetSel(start, end);
    if (start == end) return;
    CString all;
    GetText(all);
    long length = all.GetLength();
    // A selection can take in the closing paragraph mark, which the text does not hold. With 3
    // characters and a selection of 0 to 4, end becomes 3 and the whole text is returned.
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    if (start < end) text = all.Mid((int)start, (int)(end - start));
}

BOOL CRichEditField::CanPaste(UINT nFormat) const
{
    // Format 0 asks whether any clipboard format can be pasted, which is what the context menu
    // wants to know.
    return (BOOL)SendMessage(EM_CANPASTE, nFormat);
}

// ---- keyboard --------------------------------------------------------------

BOOL CRichEditField::PreTranslateMessage(MSG* pMsg)
{
    // Sees keys before they are translated and dispatched. TRUE ends the message here, so a
    // handled key yields no WM_CHAR and does not reach WindowProc.
    if (pMsg->message == WM_KEYDOWN) {
        WPARAM key = pMsg->wParam;
        if (key == VK_TAB) {
            if (KeyHeld(VK_CONTROL)) return FALSE;   // for the windows above
            if (m_bAcceptTabs && !KeyHeld(VK_SHIFT)) {
                // The insertion can be undone. Shift+Tab does not come here, so it still moves the
                // focus backwards in a field that accepts tabs.
                ReplaceSel(L"\t", TRUE);
                return TRUE;
            }
            return CWnd::PreTranslateMessage(pMsg);
        }
        // These keys belong to the combo box when there is one. The companion may consume them in
        // its PreTranslateMessage; otherwise Enter and Escape are left to the dialog, and the
        // others are sent to the companion as WM_KEYDOWN, whose result decides whether the message
        // counts as handled.
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT ||
            key == VK_UP || key == VK_DOWN || key == VK_F4) {
            if (!m_pCompanion || !m_pCompanion->m_hWnd) return CWnd::PreTranslateMessage(pMsg);
            if (m_pCompanion->PreTranslateMessage(pMsg)) return TRUE;
            if (key == VK_RETURN || key == VK_ESCAPE) return FALSE;   // the dialog takes them
            return (BOOL)m_pCompanion->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        }
        if (key == VK_F7 && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT)) {
            CRect rc;
            GetClientRect(&rc);
            // The picker opens at the lower left corner of the client area, so it does not cover
            // the line being edited in a single-line field.
            ShowCharPicker(this, 0, rc.Height());
            return TRUE;
        }
    } else if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP) {
        // Alt combinations go to the companion on both press and release, in the same two steps as
        // the navigation keys.
        if (m_pCompanion && m_pCompanion->m_hWnd) {
            if (m_pCompanion->PreTranslateMessage(pMsg)) return TRUE;
            return (BOOL)m_pCompanion->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        }
    } else if (pMsg->message == WM_CHAR && pMsg->lParam == 0 && (GetStyle() & ES_MULTILINE)) {
        ++m_nInsertPoint;   // a character from the picker
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CRichEditField::OnKeyDown(UINT nChar)
{
    // Called from WindowProc before the default handling. The dialog's constructor takes the
    // selected text as its search text, so the selection must still be in place here.
    if (nChar == 'F' && KeyHeld(VK_CONTROL)) {
        CFindTextDlg dlg(this, GetParent());
        dlg.DoModal();
    }
}

// ---- special characters ---------------------------------------------------

void CRichEditField::ShowCharPicker(CWnd* pParent, int x, int y)
{
    bool multiLine = (GetStyle() & ES_MULTILINE) != 0;
    long start = 0, end = 0;
    // Only a multi-line field tracks the insertion point. It starts at the selection's start and
    // PreTranslateMessage adds 1 per picked character: from 5, two characters give 7, and the
    // caret is set to 7 once the picker closes.
    if (multiLine) {
        GetSel(start, end);
        m_nInsertPoint = (int)start;
    }
    int before = m_nInsertPoint;
    CHARFORMATW cf = {};
    // The default format names the field's own face. The format at the caret could name a linked
    // fallback face that BindRichEditFaces gave to a run.
    GetDefaultCharFormat(cf);
    CCharPickerDlg dlg(pParent, this, x, y);
    dlg.m_strFaceName = cf.szFaceName;
    dlg.DoModal();
    if (multiLine && m_nInsertPoint != before)
        SetSel(m_nInsertPoint, m_nInsertPoint);
}

// ---- context menu and edit commands ------------------------------------------

void CRichEditField::OnContextMenu(CPoint point)
{
    long start = 0, end = 0;
    GetSel(start, end);
    EditMenuState state;
    state.canUndo = CanUndo() != FALSE;
    state.hasSelection = start != end;
    state.canPaste = CanPaste(0) != FALSE;
    state.isEmpty = GetTextLength() == 0;
    // The menu is tracked with this window as its owner, so the chosen entry comes back as
    // WM_COMMAND with a zero lParam and WindowProc hands it to OnEditCommand.
    HMENU menu = CreateEditContextMenu(state);
    if (!menu) return;
    if (point.x == -1 && point.y == -1) {   // from the keyboard: at the field's corner
        point = CPoint(0, 0);
        ClientToScreen(&point);
    }
    ::TrackPopupMenu(menu, TPM_LEFTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

BOOL CRichEditField::OnEditCommand(UINT nID)
{
    // FALSE for an unknown id lets WindowProc pass the command on to the default handling.
    switch (nID) {
    case kCmdUndo: Undo(); return TRUE;
    case kCmdCut: Cut(); return TRUE;
    case kCmdCopy: Copy(); return TRUE;
    case kCmdPaste: Paste(); return TRUE;
    case kCmdClear: Clear(); return TRUE;
    case kCmdSelectAll: SetSel(0, -1); return TRUE;
    case kCmdIgnored: return TRUE;
    default: return FALSE;
    }
}

// ---- changes -----------------------------------------------------------------

BOOL CRichEditField::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The field's own notification comes back to it here by reflection. The handle test keeps out
    // notifications of other controls.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && (HWND)lParam == m_hWnd) {
        OnChange();
        return FALSE;   // (4): the parent's map sees the change as well
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CRichEditField::OnChange()
{
    // The report imitates a combo box: the companion's parent gets CBN_EDITCHANGE with the
    // companion's id and handle, as if the user had typed in a real combo's edit part. The
    // companion then gets the same command through PreTranslateMessage, so it can react itself,
    // after its parent.
    if (m_pCompanion && m_pCompanion->m_hWnd && !m_bSuppressChange) {
        WPARAM w = MAKEWPARAM(m_pCompanion->GetDlgCtrlID(), CBN_EDITCHANGE);
        if (CWnd* pOwner = m_pCompanion->GetParent())
            pOwner->SendMessage(WM_COMMAND, w, (LPARAM)m_pCompanion->m_hWnd);
        MSG msg = {};
        msg.hwnd = m_hWnd;
        msg.message = WM_COMMAND;
        msg.wParam = w;
        msg.lParam = (LPARAM)m_pCompanion->m_hWnd;
        m_pCompanion->PreTranslateMessage(&msg);
    }
    // Cleared after a single change whether or not it was reported, so the companion must set the
    // flag again before each change it wants kept quiet.
    m_bSuppressChange = 0;
    // Typed or pasted characters the face lacks get a linked face, except
    // while an input method composes (moving the selection would end it).
    bool composing = false;
    if (HIMC imc = ::ImmGetContext(m_hWnd)) {
        // With a null buffer the call returns the size of the composition string in bytes; zero
        // means that there is none and a negative value is an error, so only a positive one counts
        // as composing.
        composing = ::ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0) > 0;
        ::ImmReleaseContext(m_hWnd, imc);
    }
    if (!composing) BindRichEditFaces(m_hWnd);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    m_bChanged = 1;
}

// ---- window procedure ----------------------------------------------------------

LRESULT CRichEditField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs ahead of the switch, so the kind is set before the default handling of the same
    // message.
    ApplyImeKindOnInputMessage(m_hWnd, message, wParam, m_nImeKind);
    switch (message) {
    // The private text messages go through the virtual text methods, so a derived field that
    // overrides those also changes what the messages do.
    case WM_SETTEXTU:
        SetText((LPCWSTR)lParam);
        return 1;
    case WM_GETTEXTU:
        return GetTextBuffer((LPWSTR)lParam, (int)wParam);
    case WM_GETTEXTLENGTHU:
        return GetTextLength();
    case WM_KEYDOWN:
        OnKeyDown((UINT)wParam);
        break;
    case WM_CONTEXTMENU:
        OnContextMenu(CPoint(lParam));
        return 0;
    case WM_COMMAND:
        // A zero lParam marks a menu or accelerator command. Control notifications carry a window
        // handle there and go on to the default handling.
        if (lParam == 0 && OnEditCommand(LOWORD(wParam))) return 0;
        break;
    case WM_SETFOCUS: {
        // The default handling comes first, so that the IME mode is set on a field that already
        // has the focus. The version is looked up once for all fields.
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        static const bool s_nt4 = IsNt4();
        if (s_nt4) SetImeModeForField(m_hWnd, m_nImeKind);
        return r;
    }
    case WM_GETDLGCODE: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // As the edit part of a combo box the field must not claim Tab, or the dialog could not
        // use it to move to the next control.
        if (m_pCompanion) r &= ~(LRESULT)DLGC_WANTTAB;
        return r;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
