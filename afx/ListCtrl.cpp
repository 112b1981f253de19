// afx/ListCtrl.cpp
// The report list control and header wrappers (ListCtrl.h).
#include "afx/ListCtrl.h"

// Wraps the list view messages that need a structure filled, a default chosen or the header window
// asked. Nothing is cached: each call asks the control as it stands.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<LPWSTR>(heading ? heading : L"");
    // Without LVCF_WIDTH the control's own default width applies, so -1 is never sent as a width.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return InsertColumn(index, &column);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header = (HWND)SendMessage(LVM_GETHEADER);
    return header ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(header)) : nullptr;
}

int CListCtrl::GetColumnCount() const
{
    HWND header = (HWND)SendMessage(LVM_GETHEADER);
    return header ? (int)::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A result of 0 means either a failed fetch or an item whose data is 0.
    return SendMessage(LVM_GETITEMW, 0, (LPARAM)&item) ? (DWORD_PTR)item.lParam : 0;
}

// Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects the row. Index -1
// applies to all rows.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item = {};
    item.state = state;
    item.stateMask = mask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, index, (LPARAM)&item);
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT reads the wanted part from left before it writes the rectangle there.
    rect->left = (LONG)code;
    return (BOOL)SendMessage(LVM_GETITEMRECT, index, (LPARAM)rect);
}
