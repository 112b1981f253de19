// afx/Controls.cpp
// Run-time class records and the text getters of the control wrappers.
#include "afx/Controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

void CComboBox::GetLBText(int i, CString& s) const
{
    int len = (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)i);
    if (len < 0) {
        s.Empty();
        return;
    }
    wchar_t* p = s.GetBuffer(len + 1);
    p[0] = 0;
    SendMessage(CB_GETLBTEXT, (WPARAM)i, (LPARAM)p);
    s.ReleaseBuffer();
}

void CListBox::GetText(int i, CString& s) const
{
    int len = (int)SendMessage(LB_GETTEXTLEN, (WPARAM)i);
    if (len < 0) {
        s.Empty();
        return;
    }
    wchar_t* p = s.GetBuffer(len + 1);
    p[0] = 0;
    SendMessage(LB_GETTEXT, (WPARAM)i, (LPARAM)p);
    s.ReleaseBuffer();
}
