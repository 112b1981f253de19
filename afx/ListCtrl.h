// afx/ListCtrl.h
// Thin wrappers of the report list control and its header: the messages
// the program's list controls send, each a single message of the system
// control (SysListView32, SysHeader32). Creation goes through CWnd.
#ifndef KYV_AFX_LISTCTRL_H
#define KYV_AFX_LISTCTRL_H

#include "afx/Wnd.h"

#include <commctrl.h>

// Turns typed calls into messages sent to a list view and to the header window inside it. The
// objects hold no copy of rows or columns, so results reflect the control at the moment of the
// call, and the window must exist before anything but Create is used. CListCtrl leads to the
// header through GetHeaderCtrl, and column order and header items are read there.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)SendMessage(HDM_GETITEMRECT, index, (LPARAM)rect); }
    BOOL GetItem(int index, HDITEMW* item) const { return (BOOL)SendMessage(HDM_GETITEMW, index, (LPARAM)item); }
    BOOL SetItem(int index, HDITEMW* item) { return (BOOL)SendMessage(HDM_SETITEMW, index, (LPARAM)item); }
    // Column indexes in display order; false when the array is too small.
    BOOL GetOrderArray(int* order, int count) const
    { return (BOOL)SendMessage(HDM_GETORDERARRAY, count, (LPARAM)order); }
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID)
    { return CWnd::CreateEx(0, WC_LISTVIEWW, L"", style | WS_CHILD, rect, pParent, nID); }

    // ---- columns ----
    int InsertColumn(int index, const LVCOLUMNW* column)
    { return (int)SendMessage(LVM_INSERTCOLUMNW, index, (LPARAM)column); }
    // A width or subItem of -1 leaves that field out of the message, so the control's default
    // applies.
    int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index) { return (BOOL)SendMessage(LVM_DELETECOLUMN, index); }
    int GetColumnWidth(int index) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, index); }
    // The width is packed into the low word of lParam, so only 16 bits of it are sent.
    BOOL SetColumnWidth(int index, int width) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, index, MAKELPARAM(width, 0)); }
    BOOL GetColumn(int index, LVCOLUMNW* column) const { return (BOOL)SendMessage(LVM_GETCOLUMNW, index, (LPARAM)column); }
    CHeaderCtrl* GetHeaderCtrl() const;
    int GetColumnCount() const;

    // ---- items ----
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // The position comes from item->iItem, not from wParam; the result is the new index, or -1 on
    // failure.
    int InsertItem(const LVITEMW* item) { return (int)SendMessage(LVM_INSERTITEMW, 0, (LPARAM)item); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, index, mask); }
    // The row start is itself left out of the search; a start of -1 searches from the first row,
    // and -1 comes back when nothing matches.
    int GetNextItem(int start, int flags) const { return (int)SendMessage(LVM_GETNEXTITEM, start, flags); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL EnsureVisible(int index, BOOL partialOk) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, index, partialOk); }
    BOOL Scroll(int dx, int dy) { return (BOOL)SendMessage(LVM_SCROLL, dx, dy); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    // The caller sets info->pt in client coordinates; the control fills in the row and column, and
    // -1 means no hit.
    int SubItemHitTest(LVHITTESTINFO* info) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    // The mask of 0 replaces the whole set: a bit missing from style is cleared, so combine it
    // with GetExtendedStyle() to keep the others.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    BOOL RedrawItems(int first, int last) { return (BOOL)SendMessage(LVM_REDRAWITEMS, first, last); }
};

#endif
