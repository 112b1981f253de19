// views/ViewPrinting.cpp
// See ViewPrinting.h.
#include "views/ViewPrinting.h"

#include "afx/WinApp.h"
#include "lang/KyvRes.h"
#include "ui/FileDialogU.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"
#include "ui/Progress.h"
#include "views/KyvView.h"

// Drives a view's print object through printing, preview and RTF output. FilePrint and
// FilePrintPreview start a run; the framework then calls back into the view, whose hooks come here
// and are passed on to the object. PreparePrinting must come first, since it clears the ended flag
// and decides between the normal print dialog and the silent default printer. The object pointer
// and the flag are references to the view's own members, so a change made here is seen by the view
// at once.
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
        // Without print information the range collapses to 0.
        m_dlg.SetRange(0, pInfo ? (int)pInfo->GetMaxPage() : 0);
        m_dlg.SetStep(1);
        return TRUE;
    }
    void OnPage(UINT) override {}
    BOOL PageDone() override
    {
        m_dlg.StepIt();
        // The cancel state is checked after each page, so a cancelled run stops between pages.
        return m_dlg.CheckCancel();
    }
    void End() override
    {
        // The window may not exist if Create failed in Begin.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }

private:
    CPrintProgressDlg m_dlg{IDS_PRINTING_CAPTION};
};

} // namespace

CPrintProgress* CViewPrinting::NewProgress() { return new CPrintProgressWindow; }

CFileDialog* CViewPrinting::NewOutputDialog(CWnd* owner, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                            LPCWSTR lpszFilter)
{
    return new CFileDialogU(FALSE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, owner);
}

// The cross-cast works for a window class that also derives from IPrintHost; a null window or
// another class gives null.
IPrintHost* PrintHostOf(CWnd* window) { return dynamic_cast<IPrintHost*>(window); }

void CViewPrinting::SetObject(CPrintObject* object)
{
    // Handing over the object already held must not delete it, or the view would keep a dangling
    // pointer.
    if (object != m_pObject) {
        delete m_pObject;
        m_pObject = object;
    }
}

// The object sets up mapping and origin itself; a screen paint (no print
// information) is not a printing hook.
void CViewPrinting::PrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pObject && pInfo)
        m_pObject->OnPrepareDC(pDC, pInfo);
}

BOOL CViewPrinting::PreparePrinting(CPrintInfo* pInfo)
{
    // Cleared before anything can fail, so FilePrint can tell that a refused or cancelled run
    // still needs its end hook.
    m_bEnded = 0;
    if (!m_pObject)
        return FALSE;
    m_pObject->m_bPreview = pInfo->m_bPreview;
    if (!m_pObject->OnPreparePrinting(pInfo)) {
        m_pObject->TellRefused();
        return FALSE;
    }
    // The flags must be set before DoPreparePrinting, which is what opens the dialog they affect.
    if (m_bLimitPrintToFile && !GetAllowRawPrintToFile())
        pInfo->m_pPD->m_pd.Flags |= PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE;
    if (!pInfo->m_bPreview && m_pObject->m_bPrintToFile)
        return PrepareDefaultPrinter(pInfo);
    return m_view.DoPreparePrinting(pInfo);
}

BOOL CViewPrinting::PrepareDefaultPrinter(CPrintInfo* pInfo)
{
    CPrintDialog* pd = pInfo->m_pPD;
    // Keeps the page range from being reversed: minimum 1 with maximum 0 becomes 1 to 1.
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage)
        pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    const bool frameworkRules = pInfo->m_bPreview || pInfo->m_bDirect ||
                                (pInfo->m_bDocObject && !(pInfo->m_dwFlags & PRINTFLAG_PROMPTUSER));
    if (frameworkRules)
        return m_view.DoPreparePrinting(pInfo);
    // No dialog asks for a range here, so the whole document is selected.
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    CWinApp* app = AfxGetApp();
    if (!app || !app->GetPrinterDeviceDefaults(&pd->m_pd)) {
        // The pages of a file are laid out on the printer's page: without a
        // printer nothing could be written, and the user is told so.
        ShowMessageId(IDS_RTF_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The device context is needed even though no job is printed, because the page layout is
    // measured on it.
    if (!pd->CreatePrinterDC())
        return FALSE;
    pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CViewPrinting::BeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pObject)
        m_pObject->OnBeginPrinting(pDC, pInfo);
}

void CViewPrinting::Print(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pObject)
        m_pObject->OnPrint(pDC, pInfo);
}

void CViewPrinting::EndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Set before the hook is called, and even without an object, so FilePrint does not end the
    // same run twice.
    m_bEnded = 1;
    if (m_pObject)
        m_pObject->OnEndPrinting(pDC, pInfo);
}

void CViewPrinting::EndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    if (m_pObject)
        m_pObject->OnEndPrintPreview(pDC, pInfo, point, pView);
}

// With no report prepared there is nothing to print or preview: the user is
// taken to the Reports and Charts sheet, where one is chosen. True when so.
bool CViewPrinting::OpenReportsWhenNothingPrepared()
{
    if (m_pObject)
        return false;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_REPORTS);
    return true;
}

void CViewPrinting::FilePrint()
{
    if (OpenReportsWhenNothingPrepared())
        return;
    if (m_pObject->m_bPrintToFile) {
        CString path;
        // Cancelling here leaves before any preparation, so there is no run to end and the end
        // hook is not called.
        if (!m_pObject->ShowSaveRtfDialog(path))
            return;
        m_pObject->m_strOutputPath = path;
        PrintPages(TRUE);
    } else {
        PrintPages(FALSE);
    }
    if (!m_bEnded)   // keeps (3)
        m_view.OnEndPrinting(nullptr, nullptr);
}

BOOL CViewPrinting::PrintPages(BOOL bRaw)
{
    CPrintInfo info;
    // The direct print command shares this path; it is recognised from the message being handled
    // and marks the run as direct.
    const MSG* msg = CWnd::GetCurrentMessage();
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!m_view.OnPreparePrinting(&info))
        return FALSE;
    CString output;
    // A raw run already has its path in the object, so only a normal run asks for an output file.
    if (!bRaw && info.m_pPD->PrintToFile() && !m_view.AskPrintOutputFile(output))
        return FALSE;
    return m_view.RunPrintLoop(&info, bRaw, output.IsEmpty() ? nullptr : (LPCWSTR)output);
}

void CViewPrinting::FilePrintPreview()
{
    if (OpenReportsWhenNothingPrepared())
        return;
    // Allocated on the heap because the preview stays open after this function returns. When
    // DoPrintPreview succeeds the framework deletes the state; on failure it must be deleted here.
    CPrintPreviewState* state = new CPrintPreviewState;
    if (!m_view.DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, &m_view, RUNTIME_CLASS(CPreviewViewJX), state)) {
        ShowMessageId(AFX_IDP_FAILED_TO_START_PREVIEW, MB_OK | MB_ICONEXCLAMATION);
        delete state;
    }
}
