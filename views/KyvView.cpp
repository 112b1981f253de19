// views/KyvView.cpp
// See KyvView.h.
#include "views/KyvView.h"

#include "views/ViewShell.h"

// Hands printing over to the CViewPrinting member: the menu commands start a run through FilePrint
// or FilePrintPreview, and the hooks the class library then calls are passed on in the same way.
// The print object is deleted with the view. Apart from printing, activation makes the shell
// follow this view's document. The preview view's Print button first leaves a report state with
// the shell, then runs the inherited print.
IMPLEMENT_DYNCREATE(CKyvView, CView)

BEGIN_MESSAGE_MAP(CKyvView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreviewCommand)
END_MESSAGE_MAP()

CKyvView::~CKyvView() { delete m_pPrintObject; }

void CKyvView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // A deactivation, or an activation that names another view, must not make the shell switch to
    // this document, so both conditions are tested.
    if (bActivate && pActivateView == this)
        if (IViewShell* shell = GetViewShell())
            shell->SyncViewDocument(this);
}

void CKyvView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrepareDC(pDC, pInfo); }
BOOL CKyvView::OnPreparePrinting(CPrintInfo* pInfo) { return m_printing.PreparePrinting(pInfo); }
void CKyvView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { m_printing.BeginPrinting(pDC, pInfo); }
void CKyvView::OnPrint(CDC* pDC, CPrintInfo* pInfo) { m_printing.Print(pDC, pInfo); }
void CKyvView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { m_printing.EndPrinting(pDC, pInfo); }

void CKyvView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    // The preview closes and this view comes back first; the object may
    // then reopen the Reports dialog.
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    m_printing.EndPrintPreview(pDC, pInfo, point, pView);
}

void CKyvView::FilePrint() { m_printing.FilePrint(); }
void CKyvView::FilePrintPreview() { m_printing.FilePrintPreview(); }

CPrintProgress* CKyvView::CreatePrintProgress(CPrintInfo*) { return CViewPrinting::NewProgress(); }

CFileDialog* CKyvView::CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                              LPCWSTR lpszFilter)
{
    return CViewPrinting::NewOutputDialog(this, lpszDefExt, lpszFileName, dwFlags, lpszFilter);
}

// ---- CPreviewViewJX ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CPreviewViewJX, CPreviewView)

BEGIN_MESSAGE_MAP(CPreviewViewJX, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrintJX)
END_MESSAGE_MAP()

void CPreviewViewJX::OnPreviewPrintJX()
{
    // A missing shell skips the report state but does not stop the print.
    if (IViewShell* shell = GetViewShell())
        shell->SetReportHandBack(ReportState::PrintFromPreview);
    OnPreviewPrint();
}
