// app/StartupDlg.cpp
// See StartupDlg.h.
#include "app/StartupDlg.h"

#include "app/FindFilesDlg.h"
#include "lang/ids/apptools.h"

namespace {

// Offers the start-up choices and reports the one taken as the dialog's result. Button clicks and
// Enter meet in OnCommand, which ends the dialog through EndWith or runs the disk search first.
// RunStartupDialog goes through g_runner when one is set, otherwise through DoModal.
StartupDialogRunner g_runner = nullptr;

} // namespace

StartupDialogRunner SetStartupDialogRunner(StartupDialogRunner runner)
{
    const StartupDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

INT_PTR RunStartupDialog(CStartupDlg& dlg) { return g_runner ? g_runner(dlg) : dlg.DoModal(); }

CStartupDlg::CStartupDlg(CWnd* parent) : CKyvDialog(IDD_STARTUP, parent) {}

BOOL CStartupDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    m_title.Apply(::GetDlgItem(m_hWnd, IDC_STARTUP_TITLE), 6);
    return TRUE;
}

void CStartupDlg::EndWith(int result)
{
    // Undoes the Apply of OnInitDialog before the dialog ends, whichever way it is left.
    m_title.Restore();
    EndDialog(result);
}

void CStartupDlg::OnCancel() { EndWith(IDCANCEL); }

// The dialog has no OK button: Enter arrives as IDOK and stands for the
// button with the focus (none: nothing happens).
void CStartupDlg::OnOK()
{
    // The base OnOK is not called, so Enter by itself does not close the dialog.
    HWND focus = ::GetFocus();
    const int id = focus && ::IsChild(m_hWnd, focus) ? ::GetDlgCtrlID(focus) : 0;
    if (id == IDC_STARTUP_OPEN || id == IDC_STARTUP_NEW || id == IDC_STARTUP_SEARCH)
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)focus);
}

BOOL CStartupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_STARTUP_OPEN:
        case IDC_STARTUP_NEW:
            // The button's id is itself the result the caller gets.
            EndWith(LOWORD(wParam));
            return TRUE;
        case IDC_STARTUP_SEARCH:
            if (FindFamilyFiles(m_strPath, this, m_roots))
                EndWith(IDOK);
            return TRUE;
        default:
            break;
        }
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}
