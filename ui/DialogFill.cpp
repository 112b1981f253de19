// ui/DialogFill.cpp
// Filling dialog controls (see DialogFill.h).
#include "ui/DialogFill.h"

#include "db/model/Temple.h"
#include "ui/ColumnComboBox.h"
#include "ui/WindowPaths.h"

// Fills dialog controls through window messages and the column combo box's own methods, keeping no
// state between calls. Labels take paths in one direction only, and lists are built from a string
// resource or the temple table. Text selection searches a combo box's existing items before it
// adds one.
void SetWindowTextFitted(CDataExchange* pDX, int controlId, const wchar_t* path)
{
    if (pDX->m_bSaveAndValidate || !pDX->m_pDlgWnd) return;
    SetWindowPathText(pDX->m_pDlgWnd->GetSafeHwnd(), controlId, path);
}

void FillListFromStringResource(CWnd* dialog, int controlId, UINT stringId)
{
    if (!dialog || !dialog->GetSafeHwnd()) return;
    // The permanent map yields only an object already attached to the window. The cast below is
    // unchecked, so that object must be a CColumnComboBox.
    CWnd* control = CWnd::FromHandlePermanent(::GetDlgItem(dialog->GetSafeHwnd(), controlId));
    if (!control) return;
    CColumnComboBox* box = static_cast<CColumnComboBox*>(control);
    CString items;
    items.LoadString(stringId);
    if (items.IsEmpty()) return;
    int start = 0;
    for (;;) {
        int bar = items.Find(L'|', start);
        // With "A|BC", the first pass takes one character at 0, the second two from 2 to the end.
        // A trailing bar gives a last, empty item.
        box->AddString(items.Mid(start, bar < 0 ? items.GetLength() - start : bar - start));
        if (bar < 0) break;
        start = bar + 1;
    }
}

void FillTempleCombo(HWND combo)
{
    if (!combo) return;
    for (int i = 0; const CTemple* temple = GetTempleAt(i); ++i) {
        const CString line = temple->GetCode() + L" - " + temple->GetName();
        ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)line.GetString());
    }
    ::SendMessageW(combo, CB_INSERTSTRING, 0, (LPARAM)L"");
}

void SelectOrAddComboText(HWND combo, const wchar_t* text)
{
    if (!combo) return;
    if (!text || !*text) {
        ::SetWindowTextW(combo, L"");
        return;
    }
    // A short text would begin too many items: only an equal one is taken.
    const UINT find = wcslen(text) < 4 ? CB_FINDSTRINGEXACT : CB_FINDSTRING;
    LRESULT item = ::SendMessageW(combo, find, (WPARAM)-1, (LPARAM)text);
    if (item == CB_ERR)
        item = ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)text);
    // A failed add returns a negative code, which must not reach CB_SETCURSEL as an index.
    if (item >= 0)
        ::SendMessageW(combo, CB_SETCURSEL, (WPARAM)item, 0);
}
