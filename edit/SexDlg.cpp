// edit/SexDlg.cpp
// See SexDlg.h.
#include "edit/SexDlg.h"

#include "lang/ids/editscreens.h"

// Maps m_nChoice to one of three adjacent radio buttons when the dialog opens, and back again on
// OK.
CSexDlg::CSexDlg(CWnd* pParent) : CKyvDialog(IDD_SEX_QUESTION, pParent) {}

BOOL CSexDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // A choice out of range, such as 5, checks unknown.
    const int choice = m_nChoice >= 0 && m_nChoice <= 2 ? m_nChoice : 2;
    ::CheckRadioButton(m_hWnd, IDC_SEX_MALE, IDC_SEX_UNKNOWN, IDC_SEX_MALE + choice);
    return TRUE;
}

void CSexDlg::OnOK()
{
    // Stands when no button is checked.
    m_nChoice = 2;
    for (int i = 0; i < 3; ++i)
        if (::IsDlgButtonChecked(m_hWnd, IDC_SEX_MALE + i) == BST_CHECKED)
            m_nChoice = i;
    CKyvDialog::OnOK();
}
