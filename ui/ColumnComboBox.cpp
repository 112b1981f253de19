// ui/ColumnComboBox.cpp
// The column combo box and the popup combo box (invariants in
// ColumnComboBox.h).
#include "ui/ColumnComboBox.h"

#include "ui/CharPickerDlg.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "winshim/TextMessages.h"

#include <algorithm>

namespace {

// Keeps three things in step: the item texts in m_items, the system combo box's own list, and the
// text field that takes over the edit part. Until the first WM_CTLCOLOREDIT, texts go to the
// system edit and are remembered in m_earlyText; CreateField then moves them into m_field, and
// HasField decides the path from there on. WindowProc turns CB_ messages into method calls, and
// these reach the system's list through DefWindowProc, since SendMessage would lead back into
// WindowProc. Typing comes in through PreTranslateMessage, a choice from the list through
// OnChildNotify.
const DWORD kUseTabStops = 0x80;   // the style bit that switches columns on

} // namespace

CColumnComboBox::~CColumnComboBox()
{
    if (m_field.m_hWnd) m_field.DestroyWindow();
}

// ---- creation ----------------------------------------------------------------

BOOL CColumnComboBox::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
{
    // Fixed and variable owner drawing are alternatives, so the fixed bit has to go before the
    // variable one is set.
    style = (style & ~CBS_OWNERDRAWFIXED) | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    return CreateColumnControl(*this, L"COMBOBOX", style, rect, pParent, nID);
}

BOOL CColumnComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    return SubclassColumnControl(*this, nID, pParent);
}

BOOL CColumnComboBox::SetUnicodeFormat(BOOL bUnicode)
{
    return (BOOL)SendMessage(CCM_SETUNICODEFORMAT, (WPARAM)bUnicode);
}

int CColumnComboBox::SetImeMode(int imeKind)
{
    int previous = m_nImeKind;
    m_nImeKind = imeKind;
    // Before the field exists the mode is only stored; CreateField passes it on.
    if (HasField()) m_field.SetImeMode(imeKind);
    return previous;
}

// The field in place of the system edit, at the edit part's first colour
// request; on failure the system edit stays and the next request tries again.
void CColumnComboBox::CreateField()
{
    HWND edit = m_hSystemEdit;
    // The edit's rectangle comes in screen coordinates and is mapped to this window's client area,
    // because the field is created as its child.
    RECT rc;
    ::GetWindowRect(edit, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&rc, 2);
    if (!m_field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rc, this, GetDlgCtrlID()))
        return;
    m_field.m_pCompanion = this;
    m_field.SetImeMode(m_nImeKind);
    m_field.SendMessage(WM_SETFONT, (WPARAM)ColumnControlFont(m_hWnd), TRUE);
    const std::wstring text = SystemText();   // keeps (5)
    const int n = (int)text.size();
    m_field.m_bSuppressChange = 1;   // taking over the text is no edit by the user
    m_field.SetText(text.c_str());
    m_field.m_bSuppressChange = 0;

    ::SetWindowPos(edit, nullptr, -500, -500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(edit, SW_HIDE);
    ::SetWindowPos(m_field.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    m_field.Invalidate(TRUE);
    if (n > 0) m_field.SetSel(0, -1);
    SetTimer(kRepaintTimer, 100);
    if (SendMessage(CB_GETDROPPEDSTATE)) ::SetFocus(m_hWnd);
}

void CColumnComboBox::OnTimer(UINT_PTR id)
{
    // The program runs on the NT family only: one tick repaints the field.
    if (id == kRepaintTimer) {
        KillTimer(kRepaintTimer);
        if (HasField()) m_field.Invalidate(TRUE);
    }
}

// ---- the item store ------------------------------------------------------------

int CColumnComboBox::ItemHeight() const
{
    return ColumnItemHeight(m_hWnd, ColumnControlFont(m_hWnd));
}

void CColumnComboBox::SetItemHeights(HFONT font)
{
    int h = ColumnItemHeight(m_hWnd, font);
    // Index -1 addresses the edit part, which has a height of its own; with variable owner drawing
    // each list item has to be set as well.
    DefWindowProc(CB_SETITEMHEIGHT, (WPARAM)-1, h);
    for (int i = 0; i < m_items.GetCount(); ++i) DefWindowProc(CB_SETITEMHEIGHT, (WPARAM)i, h);
}

int CColumnComboBox::InsertString(int index, LPCWSTR text)
{
    return InsertColumnItem(m_items, *this, CB_INSERTSTRING, CB_SETITEMHEIGHT, index, text);
}

int CColumnComboBox::AddString(LPCWSTR text)
{
    if (!text) return -1;
    // CB_INSERTSTRING does not sort even with CBS_SORT, so the sorted place is worked out here; -1
    // appends.
    int at = (GetStyle() & CBS_SORT) ? FindInsertPosition(text) : -1;
    return InsertString(at, text);
}

int CColumnComboBox::FindInsertPosition(LPCWSTR text)
{
    return m_items.FindInsertPosition(text);
}

int CColumnComboBox::DeleteString(int index)
{
    if (index < 0 || index >= m_items.GetCount()) return -1;
    m_items.Delete(index);
    LRESULT r = DefWindowProc(CB_DELETESTRING, (WPARAM)index, 0);
    // The items behind the deleted one have moved down by one, so no old selection is kept. Unless
    // m_bKeepEditText is set, this empties the edit text too.
    SetCurSel(-1);
    return r < 0 ? m_items.GetCount() : (int)r;
}

void CColumnComboBox::RemoveAllStrings()
{
    m_items.RemoveAll();
    DefWindowProc(CB_RESETCONTENT, 0, 0);
}

void CColumnComboBox::GetLBText(int index, CString& text) const
{
    const std::wstring* t = m_items.GetAt(index);
    text = t ? CString(t->c_str(), (int)t->size()) : CString();
}

namespace {

// The system edit's text as the combo box gives it.
std::wstring RawSystemText(CColumnComboBox& box)
{
    const int n = (int)box.DefWindowProc(WM_GETTEXTLENGTH, 0, 0);
    // One unit more than the reported length leaves room for the terminator; the resize below then
    // cuts the string to the units really copied and drops the terminator.
    std::wstring s((size_t)std::max(0, n) + 1, L'\0');
    const int got = (int)box.DefWindowProc(WM_GETTEXT, (WPARAM)s.size(), (LPARAM)&s[0]);
    s.resize((size_t)std::max(0, std::min(got, n)));
    return s;
}

} // namespace

void CColumnComboBox::SetFieldOrWindowText(LPCWSTR text)
{
    if (HasField()) {
        m_field.SetText(text);
        return;
    }
    DefWindowProc(WM_SETTEXT, 0, (LPARAM)text);
    m_earlyText = text ? text : L"";   // keeps (5)
    // Read back at once, while the edit still holds exactly what it made of the text; SystemText
    // later compares against this.
    m_earlyEcho = RawSystemText(*this);
}

std::wstring CColumnComboBox::SystemText()
{
    std::wstring s = RawSystemText(*this);
    // If a character outside the code page was stored as "?", the echo is "?" too, and as long as
    // the edit still shows it the full text is returned. Once the user has changed the edit, the
    // two differ and the edit's own text counts.
    return !m_earlyText.empty() && s == m_earlyEcho ? m_earlyText : s;
}

int CColumnComboBox::SetCurSel(int index)
{
    // Filling the field below may report an edit change; the flag lets PreTranslateMessage tell it
    // from typing and swallow it.
    m_bSettingSel = 1;
    int r = (int)DefWindowProc(CB_SETCURSEL, (WPARAM)index, 0);
    if (!m_bKeepEditText) {
        // Index -1 or any other bad index gives null here, so clearing the selection also empties
        // the edit text.
        const std::wstring* t = m_items.GetAt(index);
        SetFieldOrWindowText(t ? t->c_str() : L"");
    }
    m_bSettingSel = 0;
    return r;
}

int CColumnComboBox::SelectString(int start, LPCWSTR text)
{
    int found = m_items.FindString(start, text);
    // Without a match both the selection and the edit text stay as they were.
    if (found < 0) return -1;
    SetCurSel(found);
    return found;
}

DWORD CColumnComboBox::GetEditSel(DWORD* pStart, DWORD* pEnd)
{
    if (!HasField()) return 0;
    long start = 0, end = 0;
    m_field.GetSel(start, end);
    if (pStart) *pStart = (DWORD)start;
    if (pEnd) *pEnd = (DWORD)end;
    // The result holds 16 bits for each end: a selection from 2 to 5 gives 0x00050002. Positions
    // above 65535 come whole only through the pointers.
    return MAKELONG((WORD)start, (WORD)end);
}

BOOL CColumnComboBox::SetEditSel(int start, int end)
{
    if (!HasField()) return FALSE;
    m_field.SetSel(start, end);
    return TRUE;
}

// ---- columns -------------------------------------------------------------------

BOOL CColumnComboBox::SetTabStops(int count, const int* stops, const int* aligns)
{
    // Cleared before the style is checked, so a refused call also drops the columns set earlier.
    m_tabs.Clear();
    if (!(GetStyle() & kUseTabStops)) return FALSE;
    return m_tabs.Set(count, stops, aligns) ? TRUE : FALSE;
}

BOOL CColumnComboBox::SetTabStop(int width)
{
    m_tabs.Clear();
    if (!(GetStyle() & kUseTabStops)) return FALSE;
    m_tabs.tabWidth = width;
    return TRUE;
}

void CColumnComboBox::SetDefaultTabStops()
{
    m_tabs.Clear();
    if (GetStyle() & kUseTabStops) m_tabs.tabWidth = 2;
}

// ---- window text through the field (2) ----------------------------------------------

void CColumnComboBox::SetWindowText(LPCWSTR text) { SetFieldOrWindowText(text); }

void CColumnComboBox::GetWindowText(CString& text)
{
    if (HasField()) {
        m_field.GetText(text);
        return;
    }
    text = SystemText().c_str();
}

int CColumnComboBox::GetWindowTextBuffer(LPWSTR buffer, int size)
{
    if (HasField()) return m_field.GetTextBuffer(buffer, size);
    if (!buffer || size <= 0) return 0;
    const std::wstring text = SystemText();
    // One unit is reserved for the terminator: "abcdef" into a buffer of 4 gives "abc" and returns
    // 3.
    const int n = std::min((int)text.size(), size - 1);
    text.copy(buffer, (size_t)n);
    buffer[n] = L'\0';
    return n;
}

int CColumnComboBox::GetWindowTextLength()
{
    if (HasField()) return m_field.GetTextLength();
    return (int)SystemText().size();
}

// ---- drawing -------------------------------------------------------------------

void CColumnComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An itemID of -1 means there is no item to draw, as in an empty combo box.
    const std::wstring* t = lpDIS->itemID == (UINT)-1 ? nullptr : m_items.GetAt((int)lpDIS->itemID);
    if (t) DrawColumnItem(*lpDIS, ODT_COMBOBOX, *t, ColumnControlFont(m_hWnd), m_tabs, m_hWnd);
}

void CColumnComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = (UINT)ItemHeight();
}

int CColumnComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    return m_items.Compare((int)lpCIS->itemID1, (int)lpCIS->itemID2);
}

// ---- notifications ---------------------------------------------------------------

void CColumnComboBox::OnSelChange()
{
    // Reached for a choice made by the user; CB_SETCURSEL sends no CBN_SELCHANGE, which is why
    // SetCurSel fills the field itself.
    int cur = (int)DefWindowProc(CB_GETCURSEL, 0, 0);
    const std::wstring* t = m_items.GetAt(cur);
    if (!t || !HasField()) return;
    m_field.m_bSuppressChange = 1;   // (4)
    m_field.SetText(t->c_str());
    if (!t->empty()) m_field.SetSel(0, -1);
}

BOOL CColumnComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (HandleColumnOwnerDraw(*this, message, lParam, pResult)) return TRUE;
    if (message == WM_COMMAND && (HWND)lParam == m_hWnd) {
        if (HIWORD(wParam) == CBN_SELCHANGE) OnSelChange();
        if (HIWORD(wParam) == CBN_SETFOCUS && HasField()) m_field.SetFocus();
        return FALSE;   // the owner hears of it as well
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

// Type-ahead on the edit changes the field hands over (3).
BOOL CColumnComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_COMMAND || HIWORD(pMsg->wParam) != CBN_EDITCHANGE || !HasField() ||
        pMsg->hwnd != m_field.m_hWnd)
        return CComboBox::PreTranslateMessage(pMsg);
    // The change came from SetCurSel, not from the keyboard, so it must not scroll the list; TRUE
    // ends its handling here.
    if (m_bSettingSel) return TRUE;
    CString text;
    m_field.GetText(text);
    auto clearSelection = [this]() {
        // SetCurSel(-1) would otherwise empty the field and wipe out what the user has just typed.
        m_bKeepEditText = 1;
        SetCurSel(-1);
        m_bKeepEditText = 0;
    };
    if ((GetStyle() & 3) == CBS_SIMPLE) clearSelection();
    // The top index goes to the list window as well when it is known: not
    // every system's combo box passes CB_SETTOPINDEX on to a dropped list.
    auto scrollTo = [this](int index) {
        DefWindowProc(CB_SETTOPINDEX, (WPARAM)index, 0);
        if (m_hList) ::SendMessageW(m_hList, LB_SETTOPINDEX, (WPARAM)index, 0);
    };
    if (!text.IsEmpty()) {
        // Starting at -1 searches from item 0. With Arial, Book, Calibri in the list, typing "bo"
        // finds 1 and brings Book to the top; a text that no item starts with leaves the list
        // where it is.
        int found = m_items.FindString(-1, text);
        if (found >= 0) {
            scrollTo(found);
            clearSelection();
            if (m_hList) ::SendMessageW(m_hList, LB_SETCARETINDEX, (WPARAM)found, FALSE);
        }
    } else {
        scrollTo(0);
    }
    return TRUE;
}

LRESULT CColumnComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ApplyImeKindOnInputMessage(m_hWnd, message, wParam, m_nImeKind);
    switch (message) {
    case CB_ADDSTRING: return AddString((LPCWSTR)lParam);
    case CB_INSERTSTRING: return InsertString((int)wParam, (LPCWSTR)lParam);
    case CB_DELETESTRING: return DeleteString((int)wParam);
    // More than RemoveAllStrings does by itself: the message also has to clear the edit text, as
    // the system's combo box does.
    case CB_RESETCONTENT:
        RemoveAllStrings();
        SetFieldOrWindowText(L"");
        Invalidate();
        return 0;
    case CB_GETCOUNT: return m_items.GetCount();
    case CB_GETLBTEXT: return CopyColumnItemText(m_items, (int)wParam, (LPWSTR)lParam);
    case CB_GETLBTEXTLEN: {
        const std::wstring* t = m_items.GetAt((int)wParam);
        return t ? (LRESULT)t->size() : CB_ERR;
    }
    case CB_FINDSTRING: return FindString((int)wParam, (LPCWSTR)lParam);
    case CB_FINDSTRINGEXACT: return FindStringExact((int)wParam, (LPCWSTR)lParam);
    case CB_SELECTSTRING: return SelectString((int)wParam, (LPCWSTR)lParam);
    case CB_SETCURSEL: return SetCurSel((int)wParam);
    case CB_GETEDITSEL: return GetEditSel((DWORD*)wParam, (DWORD*)lParam);
    // Both ends are packed into lParam as 16-bit values; the cast to short keeps -1 intact, so
    // 0xFFFF0000 arrives as 0 and -1, the whole text.
    case CB_SETEDITSEL: return SetEditSel((short)LOWORD(lParam), (short)HIWORD(lParam));
    case CB_LIMITTEXT:
        if (HasField()) m_field.SendMessage(EM_LIMITTEXT, wParam, 0);
        return 1;
    case CB_DIR: return -1;
    case CB_INITSTORAGE: return (LRESULT)wParam;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
    case WM_CANCELMODE:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        // Once the field exists these go to it alone; the system's combo box would apply them to
        // its hidden edit.
        if (HasField()) return m_field.SendMessage(message, wParam, lParam);
        break;
    case WM_SETTEXTU:
        SetWindowText((LPCWSTR)lParam);
        return 1;
    case WM_GETTEXTU: return GetWindowTextBuffer((LPWSTR)lParam, (int)wParam);
    case WM_GETTEXTLENGTHU: return GetWindowTextLength();
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return 1;
    case WM_SETFONT:
        // Heights are computed from the font in wParam, because the control itself receives the
        // new font only in the base call after the break.
        SetItemHeights((HFONT)wParam);
        break;
    case WM_TIMER:
        OnTimer((UINT_PTR)wParam);
        break;
    case WM_CTLCOLOREDIT: {
        // The base class answers first, so the edit gets its brush whether or not the field can be
        // created. The HasField check below keeps later requests from creating a second one.
        LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (!HasField() && lParam) {
            m_hSystemEdit = (HWND)lParam;
            CreateField();
        }
        return r;
    }
    case WM_CTLCOLORLISTBOX:
        if (!m_hList) m_hList = (HWND)lParam;
        break;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

// ---- the popup combo box -----------------------------------------------------------

int CPopupComboBox::ShowPopup(CWnd* pParent, int x, int y)
{
    if (HasField()) {
        // The selection is taken before the dialog opens, since the picker types straight into the
        // field and so bypasses this class's WM_CHAR handling. Without a field no dialog opens,
        // and the result is still 1.
        m_field.GetSel(m_nSelStart, m_nSelEnd);
        RestoreEditSel();
        CCharPickerDlg dlg(pParent, &m_field, x, y);
        dlg.DoModal();
    }
    RestoreEditSel();
    return 1;
}

LRESULT CPopupComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && HasField()) {
        // The character goes where the remembered selection is, not where the field's caret may
        // have moved since. With 2 to 5 remembered, a typed letter replaces those three units and
        // 3 to 3 is remembered for the next one.
        RestoreEditSel();
        LRESULT r = m_field.SendMessage(WM_CHAR, wParam, lParam);
        m_field.GetSel(m_nSelStart, m_nSelEnd);
        return r;
    }
    return CColumnComboBox::WindowProc(message, wParam, lParam);
}
