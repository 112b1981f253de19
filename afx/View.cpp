// afx/View.cpp
// CView: creation on a document, painting, updates, activation and the
// command route into the document (see View.h, (1) to (3)).
#include "afx/View.h"

#include "afx/Document.h"
#include "afx/MDIWnd.h"

// Ties a window to a document and a frame for as long as the window lives. Creation reads the
// context passed by the frame and joins the document, painting runs OnPrepareDC before OnDraw, and
// a click moves activation here. On the way down OnDestroy clears the frame's pointer,
// PostNcDestroy deletes the object and the destructor leaves the document.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);   // keeps (1)
}

BOOL CView::PreCreateWindow(CREATESTRUCTW& cs)
{
    // A system colour used as a class brush must be passed as its index plus one.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void CView::PostNcDestroy()
{
    // While m_bCreating is set the object outlives its window, so that whoever called Create can
    // delete it, as DoPrintPreview does; deleting it here as well would free it twice.
    if (!m_bCreating)
        delete this;   // keeps (1)
}

int CView::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (Default() == -1)
        return -1;
    // The cast is unchecked: the create parameter must be null or a CCreateContext.
    CCreateContext* context = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Must happen before PostNcDestroy deletes the view, or the frame would keep a dangling
    // pointer.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() == this) {
            frame->m_pViewNotified = frame->m_pViewNotified == this ? nullptr : frame->m_pViewNotified;
            frame->SetActiveView(nullptr, FALSE);   // keeps (1)
        }
    Default();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    int result = (int)Default();
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    // A click makes this the active view of its frame and its MDI child
    // the active child.
    if (CFrameWnd* frame = GetParentFrame()) {
        if (CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(frame))
            if (CMDIFrameWnd* mdi = child->GetMDIFrame())
                if (mdi->MDIGetActive() != child)
                    child->MDIActivate();
        if (frame->GetActiveView() != this)
            frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();   // keeps (3)
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (!bActivate || pActivateView != this || !m_hWnd)
        return;
    // The focus follows the active view while its frame is the active one.
    CFrameWnd* frame = GetParentFrame();
    CFrameWnd* top = frame ? frame->GetTopLevelFrame() : nullptr;
    // GetActiveWindow covers only the calling thread, so a view made active in a background frame
    // does not pull the focus to itself.
    if (top && top->GetActiveFrame() == frame && ::GetActiveWindow() == top->m_hWnd)
        SetFocus();
}

// Keeps (2).
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
