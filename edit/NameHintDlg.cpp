// edit/NameHintDlg.cpp
// The name-format hint dialog (NameHintDlg.h).
#include "edit/NameHintDlg.h"

#include <richedit.h>

#include "base/CoreServices.h"
#include "edit/EditServices.h"
#include "lang/KyvRes.h"
#include "text/NameUtils.h"
#include "ui/Options.h"
#include "ui/RichEditField.h"

// Lets the user correct a name while the surname marked in it is shown live. The rich-edit library
// is loaded before the dialog window exists, since the control needs its window class.
// OnInitDialog then fills the controls and turns on selection notices, which WindowProc answers by
// rereading the field into m_strName and calling ShowSurname. OnOK collects the result and may
// switch the hint off.
CNameHintDlg::CNameHintDlg(CWnd* pParent) : CKyvDialog(IDD_NAME_HINT, pParent)
{
    LoadRichEditLibrary();   // the name field is a rich-edit control
}

void CNameHintDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME_HINT_TEXT, m_strName);
    DDX_Check(pDX, IDC_NAME_HINT_NOMORE, m_bNoMore);
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_NAME_HINT_PROMPT, m_strPrompt);
}

void CNameHintDlg::ShowSurname()
{
    CString given, suffix;
    m_strSurname.Empty();
    if (!m_strName.IsEmpty())
        SplitNameAtSlashes(m_strName, given, m_strSurname, suffix);
    SetDlgItemText(IDC_NAME_HINT_SURNAME, m_strSurname);
}

BOOL CNameHintDlg::OnInitDialog()
{
    m_field.SubclassDlgItem(IDC_NAME_HINT_TEXT, this);
    m_field.InitControl(1);
    CKyvDialog::OnInitDialog();
    const std::wstring delimiter = LoadStringText(IDS_NAME_DELIMITER);
    if (delimiter.empty() || delimiter[0] != L'/') {
        CString example;
        AfxFormatString1(example, IDS_NAME_HINT_EXAMPLE, delimiter.c_str());
        SetDlgItemText(IDC_NAME_HINT_EXAMPLE, example);
    }
    ShowSurname();
    CenterWindow();
    // A rich-edit control sends EN_SELCHANGE only if its event mask asks for it; adding the bit to
    // the current mask keeps the other notices.
    HWND field = ::GetDlgItem(m_hWnd, IDC_NAME_HINT_TEXT);
    ::SendMessageW(field, EM_SETEVENTMASK, 0, ::SendMessageW(field, EM_GETEVENTMASK, 0, 0) | ENM_SELCHANGE);
    return TRUE;
}

void CNameHintDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // EndDialog only marks the dialog to close, so the option is still saved afterwards.
    EndDialog(IDOK);
    if (m_bNoMore) {
        GetOptions().m_nCheckSurname = 0;
        GetOptions().Save();
    }
}

LRESULT CNameHintDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_NAME_HINT_TEXT && hdr->code == EN_SELCHANGE) {
            GetDlgItemText(IDC_NAME_HINT_TEXT, m_strName);
            ShowSurname();
            return 0;
        }
    }
    // Posted, not sent, so the caret goes to the start after the current focus message has been
    // handled.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_NAME_HINT_TEXT && HIWORD(wParam) == EN_SETFOCUS) {
        ::PostMessageW((HWND)lParam, EM_SETSEL, 0, 0);
    }
    return CKyvDialog::WindowProc(message, wParam, lParam);
}
