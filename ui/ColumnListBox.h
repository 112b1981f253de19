// ui/ColumnListBox.h
// The list box of the program's dialogs: owner-drawn, it keeps every
// item's text itself in UTF-16 and answers the list box's string messages
// from that store, draws items through complex-script output in
// TAB-separated columns at tab stops with per-column alignment, inserts in
// sorted order by a binary search and selects items by typing. The column
// combo box draws its items with the same DrawColumnItem.
// Invariants:
//  (1) the store and the window's own list hold the same items in the same
//      order: every change goes to the store first, then to the window; a
//      failed change reaches neither;
//  (2) every item's height is the height of "S" in the control's font;
//  (3) typing selects through the store's search (C-library folding of
//      A to Z), and the owner hears of a changed selection as LBN_SELCHANGE.
// Calls: the afx window layer, ui/ColumnItemStore, ui/ColumnLayout,
// ui/ScriptText, ui/RichEditField (IME modes).
#ifndef KYV_UI_COLUMNLISTBOX_H
#define KYV_UI_COLUMNLISTBOX_H

#include "afx/afxwin.h"
#include "ui/ColumnItemStore.h"
#include "ui/ColumnLayout.h"

#include <string>

// The colours of an item that a caller chooses instead of the system's.
struct ColumnColours {
    COLORREF text, back;                   // a line
    COLORREF selectedText, selectedBack;   // the selected line
};

// Draws one item of a column list or combo box (record type `ctlType`):
// background by state (the system's colours unless `colours` are given),
// the columns by `tabs` (dialog units, converted with the dialog that holds
// `hwndCtl`), and the focus rectangle.
void DrawColumnItem(const DRAWITEMSTRUCT& dis, UINT ctlType, const std::wstring& text, HFONT font,
                    const ColumnTabStops& tabs, HWND hwndCtl, const ColumnColours* colours = nullptr);
// The control's font, or the default GUI font when it has none.
HFONT ColumnControlFont(HWND hwnd);
// Height of "S" in the font (the item height of the column controls).
int ColumnItemHeight(HWND hwnd, HFONT font);

// Creates a column control of the system class with the given style (the
// caller has made it owner-drawn with strings) and switches it to Unicode.
BOOL CreateColumnControl(CWnd& wnd, LPCWSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
// Binds the object to a template's control and switches it to Unicode.
BOOL SubclassColumnControl(CWnd& wnd, UINT nID, CWnd* pParent);

// Stores a copy of the text at the index (outside the store: at the end),
// then passes the insert (insertMsg) to the window's system procedure and
// sets the item's height (heightMsg); when the window refuses, the store
// gives the item up again. The window's index, or -1.
int InsertColumnItem(CColumnItemStore& items, CWnd& wnd, UINT insertMsg, UINT heightMsg, int index,
                     LPCWSTR text);
// Copies the item's text and its terminator into buffer; its length, or -1
// for a bad index or no buffer.
int CopyColumnItemText(const CColumnItemStore& items, int index, LPWSTR buffer);

// The owner-draw messages a column control gets back from its parent.
template <class Ctl>
BOOL HandleColumnOwnerDraw(Ctl& ctl, UINT message, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = TRUE;
    switch (message) {
    case WM_DRAWITEM: ctl.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: ctl.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    case WM_COMPAREITEM: r = ctl.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); break;
    default: return FALSE;
    }
    if (pResult) *pResult = r;
    return TRUE;
}

class CColumnListBox : public CListBox {
public:
    CColumnListBox() = default;

    int m_nImeKind = 3;              // applied on input-language change
    CColumnItemStore m_items;        // (1)
    ColumnTabStops m_tabs;           // dialog units
    std::wstring m_strTypeAhead;     // characters typed so far

    virtual int SetImeMode(int imeKind);
    virtual BOOL SetUnicodeFormat(BOOL bUnicode);
    // Frees every item and empties the window's list.
    virtual void RemoveAllStrings();
    virtual int FindInsertPosition(LPCWSTR text);
    // Creation with LBS_OWNERDRAWVARIABLE and LBS_HASSTRINGS.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    int DeleteString(int index);
    int GetText(int index, LPWSTR buffer) const;
    void GetText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int FindString(int start, LPCWSTR text) const { return m_items.FindString(start, text); }
    int FindStringExact(int start, LPCWSTR text) const { return m_items.FindStringExact(start, text); }
    int SelectString(int start, LPCWSTR text);
    BOOL SetTabStops(int count, const int* stops) { return SetTabStopsEx(count, stops, nullptr); }
    BOOL SetTabStopsEx(int count, const int* stops, const int* aligns);
    void ClearTabStops() { m_tabs.Clear(); }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCIS);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    BOOL OnChar(UINT nChar);
};

#endif
