// afx/ViewPrint.cpp
// The print command of views: preparation with the print dialog and the
// page loop.
// Invariants of the page loop (RunPrintLoop):
//  (1) OnBeginPrinting runs before the first page and OnEndPrinting after
//      the last, also when the job cannot start or a page fails;
//  (2) the main window is disabled for the run and enabled again after it
//      (unless it was disabled before);
//  (3) each page: OnPrepareDC (the run stops when it clears
//      m_bContinuePrinting), the drawing rectangle set to the printable
//      area in logical units, the page started, OnPrepareDC again (a new
//      page resets the context), OnPrint, the page ended, the abort
//      procedure, then the progress window (a Cancel there ends the run
//      normally after this page);
//  (4) a failure (no progress window, a page that cannot start or end)
//      aborts the job and shows message AFX_IDP_FAILED_TO_START_PRINT; a
//      run without error or stopped by the user ends the job, so pages
//      printed before a Cancel still come out;
//  (5) in raw mode nothing is sent to the printer: no job, no pages.
#include "afx/View.h"

#include <memory>

#include "afx/Document.h"
#include "afx/FileDialog.h"
#include "afx/Print.h"
#include "afx/WinApp.h"
#include "lang/ids/afx.h"

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

CPrintProgress* CView::CreatePrintProgress(CPrintInfo*) { return new CPrintingDialog; }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* pd = pInfo->m_pPD;
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    const bool noDialog = pInfo->m_bPreview || pInfo->m_bDirect ||
                          (pInfo->m_bDocObject && !(pInfo->m_dwFlags & PRINTFLAG_PROMPTUSER));
    if (noDialog) {
        if (!pd->m_pd.hDC) {
            if (!app || !app->GetPrinterDeviceDefaults(&pd->m_pd) || !pd->CreatePrinterDC())
                return FALSE;
        }
    } else {
        if (!app || app->DoPrintDialog(pd) != IDOK)
            return FALSE;
        if (!pd->m_pd.hDC)
            pd->CreatePrinterDC();
    }
    if (!pd->m_pd.hDC)
        return FALSE;
    pInfo->m_nNumPreviewPages = app ? app->m_nNumPreviewPages : 0;
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG* msg = GetCurrentMessage();
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    CString output;
    if (info.m_pPD->PrintToFile() && !info.m_bDocObject && !AskPrintOutputFile(output))
        return;
    RunPrintLoop(&info, FALSE, output.IsEmpty() ? nullptr : (LPCWSTR)output);
}

BOOL CView::AskPrintOutputFile(CString& rPath)
{
    CString ext, name, filter, caption;
    ext.LoadString(AFX_IDS_PRINTDEFAULTEXT);
    name.LoadString(AFX_IDS_PRINTDEFAULT);
    filter.LoadString(AFX_IDS_PRINTFILTER);
    caption.LoadString(AFX_IDS_PRINTCAPTION);
    std::unique_ptr<CFileDialog> dlg(CreatePrintOutputDialog(ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter));
    dlg->m_ofn.lpstrTitle = caption;
    if (dlg->DoModal() != IDOK)
        return FALSE;
    rPath = dlg->GetPathName();
    return TRUE;
}

CFileDialog* CView::CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                            LPCWSTR lpszFilter)
{
    return new CFileDialog(FALSE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, this);
}

BOOL CView::RunPrintLoop(CPrintInfo* pInfo, BOOL bRaw, LPCWSTR lpszOutput)
{
    HDC hdc = pInfo->m_pPD->m_pd.hDC;
    if (!hdc)
        return FALSE;
    CString docName;
    if (m_pDocument)
        docName = m_pDocument->GetTitle();
    else if (CFrameWnd* frame = GetParentFrame())
        frame->GetWindowText(docName);
    if (docName.GetLength() > 31)
        docName = docName.Left(31);
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = docName;
    info.lpszOutput = lpszOutput;

    const AFX_PRINTJOB_PROCS& job = AfxPrintJob();
    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, pInfo);   // keeps (1)
    if (!bRaw)
        ::SetAbortProc(hdc, AfxAbortProc);
    CWnd* pMain = AfxGetMainWnd();
    HWND hMain = pMain ? pMain->m_hWnd : nullptr;
    const bool reenable = AfxBeginModalOwner(hMain);   // keeps (2)

    if (!bRaw && job.pfnStartDoc(hdc, &info) <= 0) {
        if (reenable)
            ::EnableWindow(hMain, TRUE);
        OnEndPrinting(&dc, pInfo);
        dc.Detach();
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }
    // Keeps (3).
    const AFX_PRINTRANGE range = AfxPrintRange(pInfo->GetFromPage(), pInfo->GetToPage(), pInfo->GetMinPage(),
                                               pInfo->GetMaxPage());
    std::unique_ptr<CPrintProgress> progress(CreatePrintProgress(pInfo));
    BOOL error = !progress || !progress->Begin(this, pInfo, docName);
    for (pInfo->m_nCurPage = range.nFrom; !error && pInfo->m_nCurPage != range.nEnd;
         pInfo->m_nCurPage = (UINT)((int)pInfo->m_nCurPage + range.nStep)) {
        OnPrepareDC(&dc, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        progress->OnPage(pInfo->m_nCurPage);
        pInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&pInfo->m_rectDraw);
        if (!bRaw) {
            if (job.pfnStartPage(hdc) <= 0) {
                error = TRUE;
                break;
            }
            OnPrepareDC(&dc, pInfo);
        }
        OnPrint(&dc, pInfo);
        if (!bRaw && (job.pfnEndPage(hdc) <= 0 || !AfxAbortProc(hdc, 0))) {
            error = TRUE;
            break;
        }
        if (progress->PageDone()) {
            pInfo->m_bContinuePrinting = FALSE;
            break;
        }
    }
    if (progress)
        progress->End();
    progress.reset();
    // Keeps (4) and (5).
    if (!bRaw) {
        if (error)
            job.pfnAbortDoc(hdc);
        else
            job.pfnEndDoc(hdc);
    }
    if (reenable)
        ::EnableWindow(hMain, TRUE);
    OnEndPrinting(&dc, pInfo);
    dc.Detach();
    if (error)
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    if (m_hWnd)
        SetFocus();
    return !error;
}
