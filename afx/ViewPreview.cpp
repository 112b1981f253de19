// afx/ViewPreview.cpp
// The print preview command of views: the main frame handed to a preview
// view with its toolbar, and the default end of the preview (see
// Preview.h, (1) to (4)).
#include "afx/View.h"

#include "afx/Preview.h"
#include "afx/WinApp.h"
#include "lang/ids/afx.h"

// Runs the preview command: it lends the main frame to a preview view with a toolbar, and undoes
// each step taken if a later one fails. The state block starts with the command handler and passes
// to the preview view only once everything is in place, so a FALSE from DoPrintPreview leaves it
// to be deleted here. OnEndPrintPreview is the way back.
void CView::OnFilePrintPreview()
{
    CPrintPreviewState* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PREVIEW);
        delete state;   // keeps (4)
    }
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // The printing hooks finish while the preview is still open, since closing it comes last.
    OnEndPrinting(pDC, pInfo);
    if (pView)
        pView->ClosePreview();
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame)
        frame = GetTopLevelFrame();
    // Nothing has been changed up to here, so a refusal needs no undoing.
    if (!frame || !pState || !pPrintView || !pPreviewViewClass || frame->IsInPreviewMode())
        return FALSE;
    CObject* object = pPreviewViewClass->CreateObject();
    // The cast gives null both for a failed creation and for a class of another kind; deleting a
    // null object is harmless.
    CPreviewView* view = dynamic_cast<CPreviewView*>(object);
    if (!view) {
        delete object;
        return FALSE;
    }
    view->m_pOrigView = this;

    frame->OnSetPreviewMode(TRUE, pState);   // keeps (1)
    CDialogBar* bar = new CDialogBar;
    bar->m_bAutoDelete = TRUE;
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pLastView = this;
    const bool barMade = bar->Create(frame, nIDResource, CBRS_TOP | WS_VISIBLE, AFX_IDW_PREVIEW_BAR) != FALSE;
    if (!barMade)
        delete bar;
    // A failed bar short-circuits the test, so the view's Create is tried only with a toolbar in
    // place.
    if (!barMade || !view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), frame,
                                  AFX_IDW_PANE_FIRST, &context)) {
        // Destroying the window also frees the bar, through m_bAutoDelete; a bar that was never
        // made was deleted above.
        if (barMade)
            bar->DestroyWindow();
        delete view;
        frame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    view->m_pToolBar = bar;
    if (!view->SetPrintView(pPrintView)) {
        bar->DestroyWindow();
        view->m_pToolBar = nullptr;
        ::SetWindowLongPtrW(view->m_hWnd, GWLP_ID, 0);
        view->DestroyWindow();   // deletes the view, not the state: it is not the view's yet
        frame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    view->m_pPreviewState = pState;   // keeps (4)
    frame->RecalcLayout();
    frame->SetActiveView(view);
    view->SetFocus();
    frame->UpdateWindow();
    return TRUE;
}
