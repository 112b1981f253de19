// views/KyvView.cpp
// See KyvView.h.
#include "views/KyvView.h"

#include "afx/WinApp.h"
#include "lang/KyvRes.h"
#include "ui/FileDialogU.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"
#include "ui/Progress.h"
#include "views/ViewShell.h"

int GetAllowRawPrintToFile() { return Profile().GetInt(L"Reports", L"AllowRawPrintToFile", 0); }

namespace {

// The print progress dialog as the print loop's progress window: range 0
// to the last page, one step a page; its Cancel ends the run normally.
class CPrintProgressWindow : public CPrintProgress {
public:
    BOOL Begin(CWnd* pOwner, CPrintInfo* pInfo, LPCWSTR) override
    {
        if (!m_dlg.Create(pOwner))
            return FALSE;
        m_dlg.SetRange(0, pInfo ? (int)pInfo->GetMaxPage() : 0);
        m_dlg.SetStep(1);
        return TRUE;
    }
    void OnPage(UINT) override {}
    BOOL PageDone() override
    {
        m_dlg.StepIt();
        return m_dlg.CheckCancel();
    }
    void End() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }

private:
    CPrintProgressDlg m_dlg{IDS_PRINTING_CAPTION};
};

} // namespace

IMPLEMENT_DYNCREATE(CKyvView, CView)

BEGIN_MESSAGE_MAP(CKyvView, CView)
    ON_MESSAGE(kMsgSetPrintObject, OnSetPrintObject)
    ON_MESSAGE(kMsgGetPrintObject, OnGetPrintObject)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreviewCommand)
END_MESSAGE_MAP()

CKyvView::~CKyvView() { delete m_pPrintObject; }

LRESULT CKyvView::OnSetPrintObject(WPARAM wParam, LPARAM)
{
    CPrintObject* object = reinterpret_cast<CPrintObject*>(wParam);
    if (object != m_pPrintObject) {
        delete m_pPrintObject;
        m_pPrintObject = object;
    }
    return 0;
}

LRESULT CKyvView::OnGetPrintObject(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_pPrintObject); }

void CKyvView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate && pActivateView == this)
        if (IViewShell* shell = GetViewShell())
            shell->SyncViewDocument(this);
}

// The object sets up mapping and origin itself; a screen paint (no print
// information) is not a printing hook.
void CKyvView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrintObject && pInfo)
        m_pPrintObject->OnPrepareDC(pDC, pInfo);
}

BOOL CKyvView::OnPreparePrinting(CPrintInfo* pInfo)
{
    m_bPrintingEnded = 0;
    if (!m_pPrintObject)
        return FALSE;
    m_pPrintObject->m_bPreview = pInfo->m_bPreview;
    if (!m_pPrintObject->OnPreparePrinting(pInfo)) {
        ShowMessageId(IDS_PRINT_REFUSED, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (!GetAllowRawPrintToFile())
        pInfo->m_pPD->m_pd.Flags |= PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE;
    if (!pInfo->m_bPreview && m_pPrintObject->m_bPrintToFile)
        return PrepareDefaultPrinter(pInfo);
    return DoPreparePrinting(pInfo);
}

BOOL CKyvView::PrepareDefaultPrinter(CPrintInfo* pInfo)
{
    CPrintDialog* pd = pInfo->m_pPD;
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    const bool frameworkRules = pInfo->m_bPreview || pInfo->m_bDirect ||
                                (pInfo->m_bDocObject && !(pInfo->m_dwFlags & PRINTFLAG_PROMPTUSER));
    if (frameworkRules)
        return DoPreparePrinting(pInfo);
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    CWinApp* app = AfxGetApp();
    if (!app || !app->GetPrinterDeviceDefaults(&pd->m_pd)) {
        // The pages of a file are laid out on the printer's page: without a
        // printer nothing could be written, and the user is told so.
        ShowMessageId(IDS_RTF_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!pd->CreatePrinterDC())
        return FALSE;
    pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CKyvView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrintObject)
        m_pPrintObject->OnBeginPrinting(pDC, pInfo);
}

void CKyvView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrintObject)
        m_pPrintObject->OnPrint(pDC, pInfo);
}

void CKyvView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_bPrintingEnded = 1;
    if (m_pPrintObject)
        m_pPrintObject->OnEndPrinting(pDC, pInfo);
}

void CKyvView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    // The preview closes and this view comes back first; the object may
    // then reopen the Reports dialog.
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    if (m_pPrintObject)
        m_pPrintObject->OnEndPrintPreview(pDC, pInfo, point, pView);
}

void CKyvView::FilePrint()
{
    if (!m_pPrintObject)
        return;
    if (m_pPrintObject->m_bPrintToFile) {
        CString path;
        if (!m_pPrintObject->ShowSaveRtfDialog(path))
            return;
        m_pPrintObject->m_strOutputPath = path;
        PrintPages(TRUE);
    } else {
        PrintPages(FALSE);
    }
    if (!m_bPrintingEnded)   // keeps (3)
        OnEndPrinting(nullptr, nullptr);
}

BOOL CKyvView::PrintPages(BOOL bRaw)
{
    CPrintInfo info;
    const MSG* msg = GetCurrentMessage();
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return FALSE;
    CString output;
    if (!bRaw && info.m_pPD->PrintToFile() && !AskPrintOutputFile(output))
        return FALSE;
    return RunPrintLoop(&info, bRaw, output.IsEmpty() ? nullptr : (LPCWSTR)output);
}

CPrintProgress* CKyvView::CreatePrintProgress(CPrintInfo*) { return new CPrintProgressWindow; }

CFileDialog* CKyvView::CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                              LPCWSTR lpszFilter)
{
    return new CFileDialogU(FALSE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, this);
}

void CKyvView::FilePrintPreview()
{
    CPrintPreviewState* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewViewJX), state)) {
        ShowMessageId(AFX_IDP_FAILED_TO_START_PREVIEW, MB_OK | MB_ICONEXCLAMATION);
        delete state;
    }
}

// ---- CPreviewViewJX ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CPreviewViewJX, CPreviewView)

BEGIN_MESSAGE_MAP(CPreviewViewJX, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrintJX)
END_MESSAGE_MAP()

void CPreviewViewJX::OnPreviewPrintJX()
{
    if (IViewShell* shell = GetViewShell())
        shell->SetReportHandBack(4);
    OnPreviewPrint();
}
