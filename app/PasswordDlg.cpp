// app/PasswordDlg.cpp
// See PasswordDlg.h.
#include "app/PasswordDlg.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"

// Takes a typed password into m_strText and clears it again after use. The rich-edit library is
// loaded here, before the template creates its field; OnInitDialog then adapts texts and masking
// to m_nMode, which must therefore be set before DoModal.
CPasswordDlg::CPasswordDlg(CWnd* pParent) : CKyvDialog(IDD_PASSWORD, pParent)
{
    LoadRichEditLibrary();
}

void CPasswordDlg::Wipe()
{
    // The characters are zeroed before Empty, which by itself would not overwrite them.
    const int n = m_strText.GetLength();
    if (n > 0) {
        wchar_t* p = m_strText.GetBuffer(n);
        ::SecureZeroMemory(p, (size_t)n * sizeof(wchar_t));
        m_strText.ReleaseBuffer(0);
    }
    m_strText.Empty();
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PASSWORD_FIELD, m_field);
    DDX_Text(pDX, IDC_PASSWORD_FIELD, m_strText);
}

BOOL CPasswordDlg::OnInitDialog()
{
    if (m_nMode == 1) {
        SetWindowText(LoadStringText(IDS_PASSWORD_ASK_CAPTION).c_str());
        SetDlgItemText(IDC_PASSWORD_TEXT1, LoadStringText(IDS_PASSWORD_ASK_TEXT1).c_str());
        SetDlgItemText(IDC_PASSWORD_TEXT2, LoadStringText(IDS_PASSWORD_ASK_TEXT2).c_str());
    } else {
        // A new password is shown while it is typed.
        ::SendDlgItemMessageW(m_hWnd, IDC_PASSWORD_FIELD, EM_SETPASSWORDCHAR, 0, 0);
    }
    CKyvDialog::OnInitDialog();
    // The field must already be attached, which the data exchange run by the base's OnInitDialog
    // does.
    m_field.InitControl(3);
    CenterWindow();
    return TRUE;
}

int AskEditPassword(const std::function<bool(const wchar_t* typed)>& verify)
{
    CPasswordDlg dlg(CWnd::FromHandle(GetMainWindowHandle()));
    if (dlg.DoModal() != IDOK)
        return 0;
    // The pointer leads into m_strText, so `verify` must not keep it beyond the call.
    const bool right = verify((const wchar_t*)dlg.m_strText);
    dlg.Wipe();
    return right ? 1 : 0;
}
