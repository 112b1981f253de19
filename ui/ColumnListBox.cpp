// ui/ColumnListBox.cpp
// The column list box and the item drawing it shares with the column combo
// box (invariants in ColumnListBox.h).
#include "ui/ColumnListBox.h"
#include "base/ScopedHandles.h"

#include "ui/RichEditField.h"
#include "text/ScriptText.h"

#include <algorithm>

namespace {

// Dialog units to pixels: through the dialog holding the control, else
// with a quarter of the horizontal dialog base unit, times 0.75.
int DialogUnitsToPixels(HWND hwndCtl, int units)
{
    // MapDialogRect converts the rectangle in place, so with left at 0 the width in pixels comes
    // back in r.right. It fails when the parent is not a dialog, and the estimate below takes
    // over.
    RECT r = {0, 0, units, 0};
    HWND parent = hwndCtl ? ::GetParent(hwndCtl) : nullptr;
    if (parent && ::MapDialogRect(parent, &r)) return r.right;
    // With a base unit of 8, a is 2 and 40 units give 40 * 2 * 0.75 = 60 pixels. The lower bound
    // of 1 keeps a small base unit from turning all widths into 0.
    int a = std::max(1, (int)LOWORD(::GetDialogBaseUnits()) / 4);
    return (int)(units * a * 0.75);
}

} // namespace

HFONT ColumnControlFont(HWND hwnd)
{
    HFONT font = hwnd ? (HFONT)::SendMessageW(hwnd, WM_GETFONT, 0, 0) : nullptr;
    // WM_GETFONT answers null for a control that uses the system font. Callers must not delete the
    // result: it belongs to the control's owner or is a stock object.
    return font ? font : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

int ColumnItemHeight(HWND hwnd, HFONT font)
{
    scoped::WindowDc dcOwner(hwnd);
    HDC dc = dcOwner.Get();
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {0, 0};
    // The font must be selected before this measurement. If the script measuring fails, the font's
    // full line height is used instead.
    if (!GetTextExtentScript(dc, L"S", 1, &size)) {
        TEXTMETRICW tm = {};
        ::GetTextMetricsW(dc, &tm);
        size.cy = tm.tmHeight;
    }
    ::SelectObject(dc, old);
    // A height of 0 would make the items invisible, so 1 is the least.
    return std::max(1, (int)size.cy);
}

void DrawColumnItem(const DRAWITEMSTRUCT& dis, UINT ctlType, const std::wstring& text, HFONT font,
                    const ColumnTabStops& tabs, HWND hwndCtl, const ColumnColours* colours)
{
    if (dis.CtlType != ctlType || text.empty()) return;
    HDC dc = dis.hDC;
    // RestoreDC at the end undoes the font, brush, pen, alignment and colour changes together. It
    // runs before the local brush goes out of scope, so the brush is no longer selected by then.
    // The early return above comes before the save and needs no restore.
    int saved = ::SaveDC(dc);
    ::SelectObject(dc, font);
    ::SetTextAlign(dc, TA_LEFT);

    int back = COLOR_WINDOW, fore = COLOR_WINDOWTEXT;
    // Disabled is tested first and so wins over selected.
    if (dis.itemState & ODS_DISABLED) {
        back = COLOR_BTNFACE;
        fore = COLOR_GRAYTEXT;
    } else if (dis.itemState & ODS_SELECTED) {
        back = COLOR_HIGHLIGHT;
        fore = COLOR_HIGHLIGHTTEXT;
    }
    COLORREF backColour = ::GetSysColor(back), foreColour = ::GetSysColor(fore);
    // Disabled items keep the system's grey colours even when the caller supplies its own.
    if (colours && !(dis.itemState & ODS_DISABLED)) {
        const bool selected = (dis.itemState & ODS_SELECTED) != 0;
        backColour = selected ? colours->selectedBack : colours->back;
        foreColour = selected ? colours->selectedText : colours->text;
    }
    // If this brush cannot be created, the system brush for the same state is selected instead.
    scoped::Brush brush(::CreateSolidBrush(backColour));
    ::SelectObject(dc, brush.Get() ? brush.Get() : ::GetSysColorBrush(back));
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    // With the null pen, Rectangle leaves out the right and bottom pixel line, hence the + 1 on
    // both edges below.
    const RECT& item = dis.rcItem;
    ::Rectangle(dc, item.left, item.top, item.right + 1, item.bottom + 1);
    ::SetTextColor(dc, foreColour);
    ::SetBkColor(dc, backColour);
    ::SetBkMode(dc, OPAQUE);

    ColumnSettings settings;
    // LayoutColumns works in pixels, so the stops are converted here at each drawing and m_tabs
    // stays in dialog units.
    for (int stop : tabs.stops) settings.stops.push_back(DialogUnitsToPixels(hwndCtl, stop));
    settings.aligns = tabs.aligns;
    // Explicit stops take precedence: the equal spacing counts when there are none.
    if (tabs.stops.empty() && tabs.tabWidth > 0) {
        settings.hasTabWidth = true;
        settings.tabWidth = DialogUnitsToPixels(hwndCtl, tabs.tabWidth);
    }
    // Measures with the font selected above, so the placement matches the text as drawn.
    auto measure = [dc](const std::wstring& s) {
        SIZE size = {0, 0};
        return GetTextExtentScript(dc, s.c_str(), (int)s.size(), &size) ? (int)size.cx : 0;
    };
    const std::vector<ColumnPlacement> columns = LayoutColumns(text, item.right - item.left, settings, measure);
    // The order matters: a left-aligned column fills its background up to the item's right edge,
    // which would wipe out columns already drawn to the right of it.
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnPlacement& col = columns[i];
        // Placements are relative to the item; item.left turns them into device context
        // coordinates.
        int x = item.left + col.x;
        if (col.align == kColumnRight) {
            ::SetTextAlign(dc, TA_RIGHT);
            // The text ends at x and the clip begins at the item's left edge, so a text that is
            // too long loses its beginning.
            RECT clip = {item.left, item.top, x, item.bottom};
            TextOutScript(dc, x, item.top, &clip, col.text.c_str(), (int)col.text.size(), true);
        } else if (col.align == kColumnCenter) {
            ::SetTextAlign(dc, TA_CENTER);
            TextOutScript(dc, x, item.top, &item, col.text.c_str(), (int)col.text.size(), true);
        } else {
            ::SetTextAlign(dc, TA_LEFT);
            RECT rc = {x, item.top, item.right, item.bottom};
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);   // fill with the background
            // A text that would run under the next column or past the
            // item's edge ends with "..." (ColumnLayout.h (4)).
            rc.right = item.left + col.right;
            const UINT flags = kScriptEllipsis;
            DrawTextInRectScript(dc, CString(col.text.c_str()), rc, flags);
        }
    }
    // Drawn after the columns, whose background fills would otherwise cover parts of it.
    if (dis.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &item);
    ::RestoreDC(dc, saved);
}

// ---- creation ----------------------------------------------------------------

BOOL CreateColumnControl(CWnd& wnd, LPCWSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!wnd.CreateEx(0, className, L"", style | WS_CHILD, rect, pParent, nID)) return FALSE;
    wnd.SendMessage(CCM_SETUNICODEFORMAT, TRUE);
    return TRUE;
}

BOOL SubclassColumnControl(CWnd& wnd, UINT nID, CWnd* pParent)
{
    // The qualified call reaches the base version; CColumnListBox::SubclassDlgItem itself calls
    // this function.
    if (!wnd.CWnd::SubclassDlgItem(nID, pParent)) return FALSE;
    wnd.SendMessage(CCM_SETUNICODEFORMAT, TRUE);
    return TRUE;
}

BOOL CColumnListBox::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The two owner-draw styles exclude each other, so the fixed one is removed first. The
    // variable one lets InsertColumnItem set a height per item.
    style = (style & ~LBS_OWNERDRAWFIXED) | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
    return CreateColumnControl(*this, L"LISTBOX", style, rect, pParent, nID);
}

BOOL CColumnListBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    return SubclassColumnControl(*this, nID, pParent);
}

BOOL CColumnListBox::SetUnicodeFormat(BOOL bUnicode)
{
    return (BOOL)SendMessage(CCM_SETUNICODEFORMAT, (WPARAM)bUnicode);
}

// Returns the former mode so that a caller can put it back. The new one is used from the next
// message on, when WindowProc passes it to ApplyImeKindOnInputMessage.
int CColumnListBox::SetImeMode(int imeKind)
{
    int previous = m_nImeKind;
    m_nImeKind = imeKind;
    return previous;
}

// ---- the item store (1) ----------------------------------------------------------

int InsertColumnItem(CColumnItemStore& items, CWnd& wnd, UINT insertMsg, UINT heightMsg, int index,
                     LPCWSTR text)
{
    if (!text) return -1;
    // In a store of 3 items, both -1 and 7 become 3, the position after the last one.
    if (index < 0 || index > items.GetCount()) index = items.GetCount();
    if (items.Insert(index, text) < 0) return -1;
    // Goes to the system procedure directly. Sending the message would arrive in
    // CColumnListBox::WindowProc, which calls InsertString and so this function again.
    LRESULT r = wnd.DefWindowProc(insertMsg, (WPARAM)index, (LPARAM)text);
    if (r < 0) {
        items.Delete(index);   // the window refused it: the store follows (1)
        return -1;
    }
    wnd.DefWindowProc(heightMsg, (WPARAM)r, ColumnItemHeight(wnd.m_hWnd, ColumnControlFont(wnd.m_hWnd)));
    return (int)r;
}

int CopyColumnItemText(const CColumnItemStore& items, int index, LPWSTR buffer)
{
    const std::wstring* t = items.GetAt(index);
    if (!t || !buffer) return -1;
    // The buffer's size is not passed in: the caller must provide room for the item's length plus
    // 1 characters, as with LB_GETTEXT.
    std::copy(t->begin(), t->end(), buffer);
    buffer[t->size()] = L'\0';
    return (int)t->size();
}

int CColumnListBox::InsertString(int index, LPCWSTR text)
{
    // LB_INSERTSTRING does not sort even in a list with LBS_SORT, so the index chosen here holds
    // for both the store and the window.
    return InsertColumnItem(m_items, *this, LB_INSERTSTRING, LB_SETITEMHEIGHT, index, text);
}

int CColumnListBox::AddString(LPCWSTR text)
{
    if (!text) return -1;
    // In a sorted list the place is searched in the store, which must already be in order.
    // Otherwise -1 makes InsertColumnItem append.
    int at = (GetStyle() & LBS_SORT) ? FindInsertPosition(text) : -1;
    return InsertString(at, text);
}

int CColumnListBox::FindInsertPosition(LPCWSTR text)
{
    return m_items.FindInsertPosition(text);
}

int CColumnListBox::DeleteString(int index)
{
    // Checked before either list is touched, so a bad index changes neither.
    if (index < 0 || index >= m_items.GetCount()) return -1;
    if (m_items.GetCount() == 1) {
        RemoveAllStrings();
        return 0;
    }
    m_items.Delete(index);
    LRESULT r = DefWindowProc(LB_DELETESTRING, (WPARAM)index, 0);
    // No item is selected after a deletion, whichever one was selected before.
    DefWindowProc(LB_SETCURSEL, (WPARAM)-1, 0);
    // Like LB_DELETESTRING, the result is the number of items left; the store supplies it if the
    // window reports an error.
    return r < 0 ? m_items.GetCount() : (int)r;
}

void CColumnListBox::RemoveAllStrings()
{
    m_items.RemoveAll();
    // Bypasses WindowProc, whose LB_RESETCONTENT case calls this method.
    DefWindowProc(LB_RESETCONTENT, 0, 0);
}

int CColumnListBox::GetText(int index, LPWSTR buffer) const
{
    return CopyColumnItemText(m_items, index, buffer);
}

void CColumnListBox::GetText(int index, CString& text) const
{
    const std::wstring* t = m_items.GetAt(index);
    text = t ? CString(t->c_str(), (int)t->size()) : CString();
}

int CColumnListBox::GetLBTextLen(int index) const
{
    const std::wstring* t = m_items.GetAt(index);
    return t ? (int)t->size() : -1;
}

int CColumnListBox::SelectString(int start, LPCWSTR text)
{
    int found = m_items.FindString(start, text);
    // Without a match the selection stays as it was. The owner gets no LBN_SELCHANGE from here,
    // unlike with typing in OnChar.
    if (found >= 0) DefWindowProc(LB_SETCURSEL, (WPARAM)found, 0);
    return found;
}

BOOL CColumnListBox::SetTabStopsEx(int count, const int* stops, const int* aligns)
{
    // Comes before the style check, so the old stops are gone even when FALSE is returned for a
    // missing LBS_USETABSTOPS.
    m_tabs.Clear();
    if (!(GetStyle() & LBS_USETABSTOPS)) return FALSE;
    return m_tabs.Set(count, stops, aligns) ? TRUE : FALSE;
}

// ---- drawing -------------------------------------------------------------------

void CColumnListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An itemID of -1 stands for an empty list, for which there is no text to draw.
    const std::wstring* t = lpDIS->itemID == (UINT)-1 ? nullptr : m_items.GetAt((int)lpDIS->itemID);
    if (t) DrawColumnItem(*lpDIS, ODT_LISTBOX, *t, ColumnControlFont(m_hWnd), m_tabs, m_hWnd);
}

void CColumnListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS->itemID != (UINT)-1) lpMIS->itemHeight = (UINT)ColumnItemHeight(m_hWnd, ColumnControlFont(m_hWnd));
}

int CColumnListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    return m_items.Compare((int)lpCIS->itemID1, (int)lpCIS->itemID2);
}

BOOL CColumnListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The parent hands the owner-draw messages back to the control here. Those handled end with
    // TRUE; the rest go on to the base class.
    if (HandleColumnOwnerDraw(*this, message, lParam, pResult)) return TRUE;
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- typing (3) --------------------------------------------------------------------

BOOL CColumnListBox::OnChar(UINT nChar)
{
    // Read before the new selection is set, to tell below whether it really changed.
    int before = (int)DefWindowProc(LB_GETCURSEL, 0, 0);
    int found = m_items.TypeAhead(m_strTypeAhead, (wchar_t)nChar);
    if (found < 0) return FALSE;   // the system list box handles the key
    // LB_SETCURSEL sends no notification of its own, which is why WM_COMMAND is sent below.
    DefWindowProc(LB_SETCURSEL, (WPARAM)found, 0);
    // The system list box would answer the key with its own one-letter
    // search; the typed prefix decides here, and the owner is told.
    if (found != before && (GetStyle() & LBS_NOTIFY))
        if (HWND owner = ::GetParent(m_hWnd))
            ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), (LPARAM)m_hWnd);
    return TRUE;
}

// ---- window procedure ----------------------------------------------------------------

LRESULT CColumnListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs ahead of the switch so that it also sees the messages answered there with an early
    // return.
    ApplyImeKindOnInputMessage(m_hWnd, message, wParam, m_nImeKind);
    // Code that sends raw list box messages gets the same answers from the store as callers of the
    // methods, which keeps the two lists in step (1).
    switch (message) {
    case LB_ADDSTRING: return AddString((LPCWSTR)lParam);
    case LB_INSERTSTRING: return InsertString((int)wParam, (LPCWSTR)lParam);
    case LB_DELETESTRING: return DeleteString((int)wParam);
    case LB_RESETCONTENT:
        RemoveAllStrings();
        Invalidate();
        return 0;
    case LB_GETTEXT: return GetText((int)wParam, (LPWSTR)lParam);
    case LB_GETTEXTLEN: return GetLBTextLen((int)wParam);
    case LB_GETCOUNT: return m_items.GetCount();
    case LB_FINDSTRING: return FindString((int)wParam, (LPCWSTR)lParam);
    case LB_FINDSTRINGEXACT: return FindStringExact((int)wParam, (LPCWSTR)lParam);
    case LB_SELECTSTRING: return SelectString((int)wParam, (LPCWSTR)lParam);
    case LB_SETTABSTOPS: return SetTabStops((int)wParam, (const int*)lParam);
    // These would change the window's list without going through the store and break (1), so they
    // are refused with LB_ERR.
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOUNT:
        return -1;
    // Reports the requested number of items as allocated, without reserving anything.
    case LB_INITSTORAGE: return (LRESULT)wParam;
    case WM_CHAR:
        // A character that selected an item ends here; one without a match goes on to the system
        // list box.
        if (OnChar((UINT)wParam)) return 0;
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
