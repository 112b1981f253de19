// app/AddOnWaitDlg.cpp
// See AddOnWaitDlg.h.
#include "app/AddOnWaitDlg.h"

#include "lang/ids/apptools.h"

// Polls with a timer instead of blocking, so the dialog keeps handling messages while the tool
// runs.
BEGIN_MESSAGE_MAP(CAddOnWaitDlg, CKyvDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAddOnWaitDlg::CAddOnWaitDlg(CWnd* parent) : CKyvDialog(IDD_ADDON_WAIT, parent) {}

BOOL CAddOnWaitDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    SetTimer(kTimer, m_nFirstMs);
    return TRUE;
}

bool CAddOnWaitDlg::StillBusy() const
{
    if (m_bWatchWindow && ::FindWindowW(L"ORVVSWin", nullptr))
        return true;
    // The zero timeout only asks for the state: a timeout means still running, and any other
    // result, a failed wait included, counts as finished.
    return m_hProcess && ::WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

void CAddOnWaitDlg::OnTimer(UINT_PTR id)
{
    if (id != kTimer)
        return;
    KillTimer(kTimer);
    if (StillBusy())
        SetTimer(kTimer, m_nNextMs);
    else
        EndDialog(IDOK);
}
