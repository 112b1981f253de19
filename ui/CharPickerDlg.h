// ui/CharPickerDlg.h
// The special-character picker: a dialog (template 460) next to a text
// field showing, page by page, every character the field's font contains,
// grouped by Unicode block. Each chosen character is typed into the target
// field as a WM_CHAR (lParam 0); the dialog stays open after each choice and
// reopens on the character chosen last.
// Invariants:
//  (1) the grid reads characters only through CCharGridModel, so no cell
//      ever reaches outside the character list;
//  (2) the block combo lists only blocks that hold a listed character, each
//      with the list index of its first one as item data; it stays empty
//      when the font has no usable character map;
//  (3) OK sends nothing when there is no current character.
// Calls: the afx window layer, ui/KyvDialog, ui/LabelCtrl,
// ui/ColumnComboBox, ui/CharGridModel, ui/FontCmap, dates/Unicode.
#ifndef KYV_UI_CHARPICKERDLG_H
#define KYV_UI_CHARPICKERDLG_H

#include "afx/afxwin.h"
#include "ui/CharGridModel.h"
#include "ui/ColumnComboBox.h"
#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"

// The character grid: 28 x 8 cells with its own vertical scroll bar.
class CCharGrid : public CWnd {
public:
    static const UINT kScrollBarId = 100;

    CCharGridModel m_model;          // characters, first visible index, current cell
    HWND m_hScrollBar = nullptr;     // child 100
    int m_nCellWidth = 0;            // recomputed at each paint
    int m_nCellHeight = 0;
    CFont* m_pFont = nullptr;        // not owned
    bool m_bHasCmap = false;         // the font gave a usable character map

    // Subclasses the template's control and creates the scroll bar over it.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Keeps the font, hands it to the window and rebuilds the list.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    // The character in the current cell, 0xFFFF when there is none.
    wchar_t GetCurrentChar() const { return m_model.GetCurrentChar(); }
    void ScrollToIndex(int index);
    void SelectChar(wchar_t ch);
    // Shows the current character's code, preview and block in the dialog.
    void ShowCurrent();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void BuildCharList();
    void OnPaint();
    void OnKey(UINT vk);
    void OnVScroll(UINT code, int pos);
    void Changed();   // repaint and scroll position after a move
};

class CCharPickerDlg : public CKyvDialog {
public:
    // x, y: a client point of pParent where the dialog opens.
    CCharPickerDlg(CWnd* pParent, CWnd* pTarget, int x, int y);

    CLabelCtrl m_preview;            // control 1699
    CCharGrid m_grid;                // control 1695
    CColumnComboBox m_blocks;        // control 1693
    CString m_strFaceName;           // empty unless the caller sets it
    POINT m_ptOpen = {0, 0};         // screen coordinates; 0, 0 = not set
    CFont m_gridFont;
    CFont m_previewFont;
    bool m_bFontsCreated = false;
    CWnd* m_pTarget;                 // receives the chosen characters; not owned

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The character chosen last, kept from one opening to the next.
    static wchar_t s_lastChar;

protected:
    void OnBlockChange();
    DECLARE_MESSAGE_MAP()
};

// Where a dialog of the given size opens at a point: pulled left and up so
// that its right and bottom edges stay inside the work area.
POINT FitDialogToWorkArea(POINT at, SIZE size, const RECT& workArea);

#endif
