// afx/TreeCtrl.h
// CTreeCtrl: a thin wrapper of the system's tree control (SysTreeView32):
// each member is one message of the control.
#ifndef KYV_AFX_TREECTRL_H
#define KYV_AFX_TREECTRL_H

#include <commctrl.h>

#include "afx/Wnd.h"

// Turns calls into messages to the tree window and holds no state of its own, so the items,
// selection and data live in the control. Walking the tree, from root to child to next sibling,
// goes through GetNextItem, where a null handle marks the end.
class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert) { return (HTREEITEM)SendMessage(TVM_INSERTITEMW, 0, (LPARAM)insert); }
    BOOL DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)item); }
    // Deleting TVI_ROOT makes the control remove all its items.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_EXPAND, code, (LPARAM)item); }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    { return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, code, (LPARAM)item); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    BOOL SelectItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_SELECTITEM, TVGN_CARET, (LPARAM)item); }
    // Only highlights the item as a drop target; the selection set by SelectItem stays.
    BOOL SelectDropTarget(HTREEITEM item) { return (BOOL)SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, (LPARAM)item); }
    BOOL EnsureVisible(HTREEITEM item) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item); }
    DWORD_PTR GetItemData(HTREEITEM item) const
    {
        TVITEMW tv = {};
        tv.mask = TVIF_PARAM | TVIF_HANDLE;
        tv.hItem = item;
        // The mask asks for the stored value alone. A failed call gives 0, the same as a stored 0.
        return SendMessage(TVM_GETITEMW, 0, (LPARAM)&tv) ? (DWORD_PTR)tv.lParam : 0;
    }
    // The point is in client coordinates; null means no item lies there.
    HTREEITEM HitTest(CPoint point) const
    {
        TVHITTESTINFO info = {};
        info.pt = point;
        return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&info);
    }
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
    {
        *(HTREEITEM*)rect = item;
        // The control reads the item handle from the start of rect, then overwrites it with the
        // rectangle. It returns FALSE for an item that is not visible, such as one under a
        // collapsed parent, and rect is then not usable.
        return (BOOL)SendMessage(TVM_GETITEMRECT, textOnly, (LPARAM)rect);
    }
    int GetCount() const { return (int)SendMessage(TVM_GETCOUNT); }
    // Returns the previous list. The control does not destroy image lists, so both remain the
    // caller's to free.
    HIMAGELIST SetImageList(HIMAGELIST list, int kind) { return (HIMAGELIST)SendMessage(TVM_SETIMAGELIST, kind, (LPARAM)list); }
    // Null unless a label is being edited.
    HWND GetEditControl() const { return (HWND)SendMessage(TVM_GETEDITCONTROL); }
};

#endif
