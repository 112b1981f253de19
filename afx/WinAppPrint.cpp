// afx/WinAppPrint.cpp
// The application's printer: the system's default until the user picks
// another in the print or print set-up dialog (see WinApp.h).
#include "afx/WinApp.h"

#include "afx/Gdi.h"
#include "afx/Print.h"

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld) {
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = (HGLOBAL)hDevNames;
    m_hDevMode = (HGLOBAL)hDevMode;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (m_hDevNames && !bForceDefaults)
        return;
    CPrintDialog dlg(FALSE);
    if (dlg.GetDefaults()) {
        if (dlg.m_pd.hDC)
            ::DeleteDC(dlg.m_pd.hDC);
        SelectPrinter(dlg.m_pd.hDevNames, dlg.m_pd.hDevMode, TRUE);
    }
}

BOOL CWinApp::GetPrinterDeviceDefaults(tagPDW* pPrintDlg)
{
    UpdatePrinterSelection(FALSE);
    if (!m_hDevNames || !pPrintDlg)
        return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevNames = m_hDevNames;
    pPD->m_pd.hDevMode = m_hDevMode;
    INT_PTR result = pPD->DoModal();
    // The system may have replaced the handles (it frees the ones it
    // replaced itself).
    m_hDevNames = pPD->m_pd.hDevNames;
    m_hDevMode = pPD->m_pd.hDevMode;
    return result;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    CPrintDialog dlg(FALSE);
    if (!GetPrinterDeviceDefaults(&dlg.m_pd))
        return FALSE;
    HDC hdc = dlg.CreatePrinterDC();
    dlg.m_pd.hDC = nullptr;
    if (!hdc)
        return FALSE;
    dc.Attach(hdc);
    dc.m_bOwns = true;
    return TRUE;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    DoPrintDialog(&dlg);
}
