// app/JXMDIChildWnd.cpp
// See JXMDIChildWnd.h.
#include "app/JXMDIChildWnd.h"

#include "afx/View.h"
#include "views/ViewShell.h"

// Keeps child frames maximised with a sunken edge and swaps their view by class.
IMPLEMENT_DYNCREATE(CJXMDIChildWnd, CMDIChildWnd)

void CJXMDIChildWnd::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

BOOL CJXMDIChildWnd::OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext)
{
    BOOL ok = CMDIChildWnd::OnCreateClient(lpcs, pContext);
    // SWP_FRAMECHANGED makes the window recalculate its frame, so the new edge shows.
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return ok;
}

int CJXMDIChildWnd::ReplaceView(CRuntimeClass* pViewClass, BOOL keepIfSame)
{
    CView* old = GetActiveView();
    if (!old)
        return 0;
    // IsKindOf also accepts a view of a derived class, which then stays.
    if (keepIfSame && old->IsKindOf(pViewClass))
        return 1;
    return ReplaceFrameView(this, pViewClass) ? 1 : 0;
}
