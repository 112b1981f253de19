// afx/Controls.cpp
// Run-time class records and the text getters of the control wrappers.
#include "afx/Controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

int CTabCtrl::InsertItem(int index, LPCWSTR text)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    return (int)SendMessage(TCM_INSERTITEMW, (WPARAM)index, (LPARAM)&item);
}

namespace {

// An item's text by its length and text messages (list and combo boxes).
void GetItemText(const CWnd* pWnd, UINT lenMsg, UINT textMsg, int i, CString& s)
{
    int len = (int)pWnd->SendMessage(lenMsg, (WPARAM)i);
    if (len < 0) {
        s.Empty();
        return;
    }
    wchar_t* p = s.GetBuffer(len + 1);
    p[0] = 0;
    pWnd->SendMessage(textMsg, (WPARAM)i, (LPARAM)p);
    s.ReleaseBuffer();
}

} // namespace

void CComboBox::GetLBText(int i, CString& s) const { GetItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, i, s); }
void CListBox::GetText(int i, CString& s) const { GetItemText(this, LB_GETTEXTLEN, LB_GETTEXT, i, s); }
