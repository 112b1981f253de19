// ui/DialogFill.cpp
// Filling dialog controls (see DialogFill.h).
#include "ui/DialogFill.h"

#include "ui/ColumnComboBox.h"
#include "ui/WindowPaths.h"

void SetWindowTextFitted(CDataExchange* pDX, int controlId, const wchar_t* path)
{
    if (pDX->m_bSaveAndValidate || !pDX->m_pDlgWnd) return;
    SetWindowPathText(pDX->m_pDlgWnd->GetSafeHwnd(), controlId, path);
}

void FillListFromStringResource(CWnd* dialog, int controlId, UINT stringId)
{
    if (!dialog || !dialog->GetSafeHwnd()) return;
    CWnd* control = CWnd::FromHandlePermanent(::GetDlgItem(dialog->GetSafeHwnd(), controlId));
    if (!control) return;
    CColumnComboBox* box = static_cast<CColumnComboBox*>(control);
    CString items;
    items.LoadString(stringId);
    if (items.IsEmpty()) return;
    int start = 0;
    for (;;) {
        int bar = items.Find(L'|', start);
        box->AddString(items.Mid(start, bar < 0 ? items.GetLength() - start : bar - start));
        if (bar < 0) break;
        start = bar + 1;
    }
}
