// edit/AttributeListCtrl.h
// The attribute list: the owner-drawn report list in which the edit
// screens show their fields, one row per attribute of the screen's tree
// and three columns (label, value, sources button). It fills itself from
// the tree, draws the cells from the attributes' field objects, opens one
// field window at a time over its cell, moves between cells with the
// keyboard (0x8078 from the field windows) and the mouse, and keeps the open
// window on its cell while the list scrolls or resizes.
// Messages to the parent: 0x807A posted once (the first message through
// PreTranslateMessage), 0x807B sent after every WM_SIZE.
// Invariants:
//  (1) at most one field window is open; every open first closes the
//      previous one with commit, and a refused value stops the move;
//  (2) rows are text-metric height + 6 pixels high;
//  (3) column widths cannot be dragged.
// Calls: the field tree and its field objects, the person object,
// ui text output through Uniscribe.
#ifndef KYV_EDIT_ATTRIBUTELISTCTRL_H
#define KYV_EDIT_ATTRIBUTELISTCTRL_H

#include "afx/ListCtrl.h"

#include <vector>
#include "winshim/PrivateMessages.h"

class CAttribute;
class CAttributeField;

class CAttributeListCtrl : public CListCtrl {
public:
    CAttributeListCtrl() = default;
    ~CAttributeListCtrl() override;

    // Report style, grid lines, full-row selection, the fonts; the row
    // height measured again.
    void Setup();
    // Rows of the root's subtree; the row of the attribute or -1.
    int Fill(CAttribute* root, CAttribute* attribute);
    int RowOfAttribute(const CAttribute* attribute) const;
    int RowOfNameType(int nameType) const;
    int RowOfGroup(int key) const;
    int OpenField(int column, int row, BOOL ensureVisible);
    int CloseField(int column, int row, int commit, int flag);
    int CloseCurrent(int commit, int flag);
    // True when the open cell holds a typed text not stored yet.
    bool CurrentHasTypedChange() const;
    void ShowCharPicker(CWnd* window);
    RECT CellRect(int column, int row, BOOL ensureVisible);
    CAttribute* AttributeOfRow(int row) const;
    CAttributeField* FieldOf(int column, int row) const;
    int GetCurrentRow() const { return GetNextItem(-1, LVNI_FOCUSED); }
    int GetCurrentColumn() const { return m_nCurrentColumn; }
    // Row height for the font's height (2).
    static int RowHeightFor(HFONT font);
    // Moves by a navigation code (0x8078).
    void Navigate(int code);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CAttribute* m_pRoot = nullptr;
    int m_nCurrentColumn = -1;

private:
    void AddRows(CAttribute* node);
    // Column indexes in header (display) order.
    std::vector<int> HeaderOrder() const;
    // The left edge of a column: origin + the widths before it in header order.
    int ColumnLeft(int column, int origin) const;
    void DrawRow(const DRAWITEMSTRUCT* dis);
    void ScrollColumnIntoView(int column);
    void MoveOpenWindow();
    void ResendSize();
    void OnClick(POINT point);
    // Tries the cells from (column, row) on in a direction until one opens;
    // false when the focus must leave the list.
    void Walk(int column, int row, int code);
    void PostTab(bool backwards);

    CFont m_boldFont;
    CFont m_boldUnderlinedFont;
    HFONT m_hListFont = nullptr;
    int m_bFirstMessage = 0;
};

#endif
