// app/JXMDIChildWnd.cpp
// See JXMDIChildWnd.h.
#include "app/JXMDIChildWnd.h"

#include "afx/AfxMessages.h"
#include "afx/Document.h"
#include "afx/View.h"

IMPLEMENT_DYNCREATE(CJXMDIChildWnd, CMDIChildWnd)

void CJXMDIChildWnd::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

BOOL CJXMDIChildWnd::OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext)
{
    BOOL ok = CMDIChildWnd::OnCreateClient(lpcs, pContext);
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return ok;
}

int CJXMDIChildWnd::ReplaceView(CRuntimeClass* pViewClass, BOOL keepIfSame)
{
    CView* old = GetActiveView();
    if (!old)
        return 0;
    if (keepIfSame && old->IsKindOf(pViewClass))
        return 1;
    CDocument* doc = old->GetDocument();
    // The document outlives its last view for the moment of the exchange.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    SetActiveView(nullptr, FALSE);
    if (old->m_hWnd)
        old->DestroyWindow();
    doc->m_bAutoDelete = autoDelete;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = doc;
    context.m_pCurrentFrame = this;
    CView* view = dynamic_cast<CView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
    if (!view)
        return 0;
    RecalcLayout();
    view->SendMessage(WM_INITIALUPDATE);
    SetActiveView(view);
    return 1;
}
