// edit/AttributeFields.h
// The field objects of one line of the attribute list: label, value and
// sources button, kept by the line's attribute in column order. A field
// draws nothing itself: it gives the list its text, colours and indent and,
// while the user edits its cell, owns a real window over the cell (a
// rich-edit text field, a combo box with completion, or a push button),
// translates the keys that move between cells into 0x8078 to the list, and
// on closing hands the typed text back to its attribute.
// Navigation codes (wParam of 0x8078): 0 Enter as Tab, 1 next, 2 previous,
// 3 page down, 4 page up, 5 first line, 6 last line, 7 down, 8 up.
// Closing with commit:
//   1. the window's text is read (the full name's delimiter made '/');
//   2. when it differs from the attribute's value: the person object's
//      changed flag is set, the part is made when missing, the attribute
//      stores the value and, for dates and temples, the date rules run
//      (their first message shown); a refused value keeps the window open;
//      so does a date the program did not understand: it is stored as
//      typed, and the cell keeps the focus with its text selected, so the
//      next key acts on the date (Tab again keeps it as typed);
//   3. the window is destroyed.
// Invariants:
//  (1) a field has at most one window; closing or destroying the field
//      destroys it;
//  (2) Delete in an open drop-down removes an entry only from a ditto
//      list, never from the fixed lists (sex words, yes/no, temples);
//  (3) a refused value keeps its window open with the typed text, selected
//      and with the focus.
// Calls: the attribute and person object, ui/RichEditField and
// ui/ColumnComboBox, the edit hooks (help, Enter-as-Tab).
#ifndef KYV_EDIT_ATTRIBUTEFIELDS_H
#define KYV_EDIT_ATTRIBUTEFIELDS_H

#include "afx/afxwin.h"
#include "ui/ColumnComboBox.h"
#include "ui/RichEditField.h"
#include "winshim/PrivateMessages.h"

class CAttribute;
class CListCtrl;
class CStringListIter;

const UINT kFieldWindowId = 103;

// The navigation code of a key, or -1 when the key does not move (Enter
// only with Enter-as-Tab).
int NavigationCodeOfKey(WPARAM key, bool ctrl, bool shift, bool returnAsTab);

class CAttributeField {
public:
    explicit CAttributeField(CAttribute* owner) : m_pOwner(owner) {}
    virtual ~CAttributeField() = default;
    CAttributeField(const CAttributeField&) = delete;
    CAttributeField& operator=(const CAttributeField&) = delete;

    virtual void SetText(const wchar_t* text);
    virtual CString GetText() const;
    virtual BOOL IsOpen() const { return FALSE; }
    virtual int Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row) { return 0; }
    virtual int Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed) { return 1; }
    virtual void Reposition(const RECT& cell);
    virtual CWnd* GetWindow() const { return nullptr; }
    virtual int ShowCharPicker(CWnd* parent, int x, int y) { return 0; }
    virtual void AdjustRect(RECT& rect) const {}
    // Told its cell when the row is made; every kind accepts.
    virtual int PlaceInCell(CListCtrl* list, int row, int column) { return 1; }
    // The text typed into the open window; false when the field has none
    // that stores a value (closed, a label, a button).
    virtual bool ReadTyped(CString& text) const { return false; }
    // True when the open window holds a text that closing with commit
    // would store (it differs from the attribute's value).
    bool HasTypedChange() const;

    CAttribute* m_pOwner;               // not owned; null for a free label
    int m_bReadOnly = 0;
    RECT m_rect = {0, 0, 0, 0};         // cell of the open window
    int m_nColumn = 0, m_nRow = 0;
    COLORREF m_backColour = 0xFFFFFF;
    int m_bBold = 0;
    int m_nIndent = 0;
    int m_nTextLimit = 0;

protected:
    // Step 2 of closing (file comment); 1 accepted, 0 refused (3).
    int StoreText(CAttribute* root, const CString& text, bool runRules, int* changed);
    // The typed text as the attribute stores it (a full name's delimiter
    // made '/').
    CString StoredForm(const CString& typed) const;
    // (3): the open window's text selected, the focus in it.
    void SelectTyped();
};

class CLabelField : public CAttributeField {
public:
    explicit CLabelField(const wchar_t* text) : CAttributeField(nullptr), m_text(text) { m_bReadOnly = 1; }
    void SetText(const wchar_t* text) override { m_text = text; }
    CString GetText() const override { return m_text; }

    CString m_text;
};

// ---- Windows of open fields ----

class CFieldRichEdit : public CRichEditField {
public:
    explicit CFieldRichEdit(CAttribute* owner) : m_pOwner(owner) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CAttribute* m_pOwner;
};

class CFieldComboBox : public CPopupComboBox {
public:
    CFieldComboBox(CAttribute* owner, CStringListIter* list);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The completion step of an edit change (file comment of the .cpp).
    void OnEditChange();

    CAttribute* m_pOwner;
    CStringListIter* m_pList;
    CString m_lastAccepted;
    WPARAM m_lastKey = 0;
    int m_bFreeTyping = 1, m_nTextLimit = 0, m_bCaseSensitive = 0, m_bCompletion = 1;
    int m_bBusy = 0;

private:
    void FillFromList();
    void PutBack(int selectFrom);
};

class CFieldButton : public CButton {
public:
    explicit CFieldButton(CAttribute* owner) : m_pOwner(owner) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Opens the line's citations and shows whether there are any.
    void Press();
    CAttribute* m_pOwner;
    CAttribute* m_pRoot = nullptr;
};

// ---- Field kinds ----

class CTextField : public CAttributeField {
public:
    explicit CTextField(CAttribute* owner) : CAttributeField(owner) {}
    ~CTextField() override;
    BOOL IsOpen() const override { return m_pWindow != nullptr; }
    int Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row) override;
    int Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed) override;
    CWnd* GetWindow() const override { return m_pWindow; }
    int ShowCharPicker(CWnd* parent, int x, int y) override;
    // The box covers its own line and no more: grown below it, it hid the
    // top of the next line.
    void AdjustRect(RECT&) const override {}
    bool ReadTyped(CString& text) const override;

    CFieldRichEdit* m_pWindow = nullptr;
    int m_bCaret = 0;

private:
    void DestroyWindowObject();
};

class CComboField : public CAttributeField {
public:
    CComboField(CAttribute* owner, CStringListIter* list, DWORD style)
        : CAttributeField(owner), m_pList(list), m_dwStyle(style) {}
    ~CComboField() override;
    BOOL IsOpen() const override { return m_pWindow && ::IsWindow(m_pWindow->m_hWnd); }
    int Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row) override;
    int Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed) override;
    CWnd* GetWindow() const override { return m_pWindow; }
    int ShowCharPicker(CWnd* parent, int x, int y) override;
    void AdjustRect(RECT& rect) const override { rect.top -= 2; rect.bottom -= 2; }
    bool ReadTyped(CString& text) const override;

    CStringListIter* m_pList;   // not owned
    CFieldComboBox* m_pWindow = nullptr;
    DWORD m_dwStyle;
    int m_bFreeTyping = 1;
    int m_bCaseSensitive = 0;
    int m_bCompletion = 1;

private:
    void DestroyWindowObject();
};

class CSourceButtonField : public CAttributeField {
public:
    explicit CSourceButtonField(CAttribute* owner);
    ~CSourceButtonField() override;
    void SetText(const wchar_t*) override {}
    CString GetText() const override;
    BOOL IsOpen() const override { return m_pWindow != nullptr; }
    int Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row) override;
    int Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed) override;
    CWnd* GetWindow() const override { return m_pWindow; }
    void AdjustRect(RECT& rect) const override { InflateRect(&rect, 2, 2); rect.top -= 2; rect.bottom -= 2; }

    CFieldButton* m_pWindow = nullptr;
};


// ---- Making a line's fields ----
// The attributes ask this layer for their fields. Each function makes one
// field from what the attribute says of itself (back colour, indent, text
// limit, choice list), records it as the line's label, value or sources
// field, enters it in the line's controls (UIObject.h (1)) and returns it.
CLabelField* AddLabelField(CAttribute* owner, const CString& text, BOOL bold);
CTextField* AddTextField(CAttribute* owner, BOOL readOnly);
// style: the combo box styles beyond WS_CHILD | WS_VISIBLE | WS_VSCROLL |
// CBS_DROPDOWN; completion and freeTyping as CComboField's flags.
CComboField* AddComboField(CAttribute* owner, BOOL readOnly, DWORD style, int completion, int freeTyping);
CSourceButtonField* AddSourceButton(CAttribute* owner);

#endif
