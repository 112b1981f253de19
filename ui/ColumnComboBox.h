// ui/ColumnComboBox.h
// The combo box of the program's dialogs. Like the column list box it is
// owner-drawn, keeps every item's text itself in UTF-16, draws TAB-separated
// columns through complex-script output and answers the combo box's string
// messages from its own store. At the first moment its edit part is about to
// be painted it puts a rich-edit text field of its own in place of the
// system's edit control, keeps field and list in step, and scrolls the list
// to the first item that starts with the typed text. CPopupComboBox adds a
// remembered edit selection and opens the special-character picker.
// Invariants:
//  (1) store and window list hold the same items (as the column list box);
//  (2) once the field exists, all edit-part text goes through it; the
//      system edit stays hidden at (-500, -500);
//  (3) typing never selects an item nor completes the typed text: it only
//      scrolls the list (CB_GETCURSEL stays -1);
//  (4) choosing an item puts its text into the field without reporting an
//      edit change to the owner;
//  (5) a text set before the field exists reaches the field whole, also
//      where the system edit keeps only the code page's form of it (the
//      8-bit path of the 95/98/Me family).
// Calls: the afx window layer, ui/ColumnListBox (item drawing),
// ui/RichEditField, ui/CharPickerDlg, ui/KyvDialog (IME modes).
#ifndef KYV_UI_COLUMNCOMBOBOX_H
#define KYV_UI_COLUMNCOMBOBOX_H

#include "afx/afxwin.h"
#include "ui/ColumnItemStore.h"
#include "ui/ColumnLayout.h"
#include "ui/RichEditField.h"

#include <string>

class CColumnComboBox : public CComboBox {
public:
    CColumnComboBox() = default;
    ~CColumnComboBox() override;

    int m_nImeKind = 3;               // handed to the field; applied on language change
    CColumnItemStore m_items;         // (1)
    CRichEditField m_field;           // the edit part once created (2)
    HWND m_hSystemEdit = nullptr;     // the combo box's own edit, hidden once the field exists
    ColumnTabStops m_tabs;            // dialog units
    int m_bKeepEditText = 0;          // while set, selecting does not replace the field's text
    int m_bSettingSel = 0;            // while the combo box sets a selection itself
    HWND m_hList = nullptr;           // the drop-down list, from its first colour request
    // The text last set before the field exists, and the system edit's text
    // right after it: the system edit may hold only the code page's form of
    // it (5), so while the edit still shows that form the field takes this.
    std::wstring m_earlyText, m_earlyEcho;

    static const UINT_PTR kRepaintTimer = 10;

    virtual BOOL SetTabStops(int count, const int* stops, const int* aligns);
    // Equal columns of the given width in dialog units (style bit 0x80 only).
    virtual BOOL SetTabStop(int width);
    virtual void SetDefaultTabStops();
    virtual void ClearTabStops() { m_tabs.Clear(); }
    virtual void SetWindowText(LPCWSTR text);
    virtual void GetWindowText(CString& text);
    virtual int GetWindowTextBuffer(LPWSTR buffer, int size);
    virtual int GetWindowTextLength();
    virtual int SetImeMode(int imeKind);
    virtual BOOL SetUnicodeFormat(BOOL bUnicode);
    virtual void RemoveAllStrings();
    virtual int FindInsertPosition(LPCWSTR text);
    // Creation with CBS_OWNERDRAWVARIABLE and CBS_HASSTRINGS.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    int DeleteString(int index);
    int SetCurSel(int index);
    int SelectString(int start, LPCWSTR text);
    int FindString(int start, LPCWSTR text) const { return m_items.FindString(start, text); }
    int FindStringExact(int start, LPCWSTR text) const { return m_items.FindStringExact(start, text); }
    void GetLBText(int index, CString& text) const;
    DWORD GetEditSel(DWORD* pStart = nullptr, DWORD* pEnd = nullptr);
    BOOL SetEditSel(int start, int end);
    BOOL HasField() const { return m_field.m_hWnd != nullptr; }
    // The edit part's text before the field exists (keeps (5)).
    std::wstring SystemText();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCIS);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void CreateField();
    void OnSelChange();
    void OnTimer(UINT_PTR id);
    void SetItemHeights(HFONT font);
    int ItemHeight() const;
    void SetFieldOrWindowText(LPCWSTR text);
};

class CPopupComboBox : public CColumnComboBox {
public:
    long m_nSelStart = 0;   // the remembered edit selection
    long m_nSelEnd = 0;

    // Runs the special-character picker for the field at a client point of
    // the parent, keeping the field's selection; 1.
    int ShowPopup(CWnd* pParent, int x, int y);
    void RestoreEditSel() { SetEditSel((int)m_nSelStart, (int)m_nSelEnd); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#endif
