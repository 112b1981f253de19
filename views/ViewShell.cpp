// views/ViewShell.cpp
// See ViewShell.h.
#include "views/ViewShell.h"

#include <windows.h>

#include "afx/AfxMessages.h"
#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "afx/View.h"
#include "db/engine/K5.h"
#include "ui/AppServices.h"
#include "winshim/PrivateMessages.h"

namespace {
// Gives the views access to the application shell through one replaceable pointer, which is not
// owned here. With no shell installed, IsFamilyFileShown asks the database engine instead.
// ReplaceFrameView swaps a frame's active view while keeping its document.
IViewShell* g_shell = nullptr;
}

IViewShell* SetViewShell(IViewShell* shell)
{
    IViewShell* old = g_shell;
    g_shell = shell;
    return old;
}

IViewShell* GetViewShell() { return g_shell; }

bool IsFamilyFileShown() { return g_shell ? g_shell->IsFamilyFileOpen() : K5_GetFileName() != nullptr; }

void SendStatusPane(int pane, long value)
{
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, kMsgSetStatusText, (WPARAM)pane, (LPARAM)value);
}

CView* ReplaceFrameView(CFrameWnd* frame, CRuntimeClass* viewClass)
{
    CView* old = frame ? frame->GetActiveView() : nullptr;
    if (!old)
        return nullptr;
    CDocument* doc = old->GetDocument();
    // The document outlives its last view for the moment of the exchange.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // A document with auto-delete set destroys itself when its last view goes, which would leave
    // doc dangling below.
    doc->m_bAutoDelete = FALSE;
    // Deactivated first so the frame does not keep a pointer to the destroyed view.
    frame->SetActiveView(nullptr, FALSE);
    if (old->m_hWnd)
        old->DestroyWindow();
    doc->m_bAutoDelete = autoDelete;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = doc;
    context.m_pCurrentFrame = frame;
    CView* view = dynamic_cast<CView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST));
    if (!view)
        return nullptr;
    frame->RecalcLayout();
    // CreateView does not send the initial update, so the new view gets it here, before it is
    // activated.
    view->SendMessage(WM_INITIALUPDATE);
    frame->SetActiveView(view);
    return view;
}
