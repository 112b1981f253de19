// afx/MDIWnd.cpp
// The MDI frame and its children: the MDI client, menu switching, window
// commands, accelerators and view activation (see MDIWnd.h, (1) to (4)).
#include "afx/MDIWnd.h"

#include "afx/DocTemplate.h"
#include "afx/Document.h"
#include "afx/View.h"
#include "afx/WinApp.h"

// Runs a frame window whose documents sit in child windows of a system MDI client. The client
// decides which child is active: MDIGetActive asks it afresh, and command routing, accelerators
// and the frame title follow the answer. The client reports a change as WM_MDIACTIVATE to the
// child, which swaps the frame's menu and notifies its view. The client must exist before a child
// can be created, and children are created through messages to it, and destroyed that way while
// their frame can be found.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

// ---- CMDIFrameWnd -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND_EX_RANGE(ID_WINDOW_NEW, ID_WINDOW_NEXT, OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_NEXT, OnUpdateWindowCommand)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext*)
{
    // The client lists the open children in this popup; without one it starts with no window menu.
    HMENU popup = GetWindowMenuPopup(::GetMenu(m_hWnd));
    return CreateClient(lpcs, popup ? CMenu::FromHandle(popup) : nullptr);
}

// Keeps (1): the client's place comes from RecalcLayout.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTW, CMenu* pWindowMenu)
{
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    // The client numbers its children upward from this ID, and the entries of the window menu use
    // the same numbers as command IDs.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // MDIS_ALLCHILDSTYLES lets a child keep the styles it is created with instead of the client's
    // default set.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL |
                        MDIS_ALLCHILDSTYLES;
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr, style, 0, 0, 0, 0, m_hWnd,
                                        (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

// Finds the popup by its commands, not by position or title, so translated or rearranged menus
// still work. Only the items directly in each top-level popup are looked at: a nested submenu
// reports (UINT)-1 as its ID and a separator 0, and neither matches.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    const int n = ::GetMenuItemCount(hMenuBar);
    for (int i = 0; i < n; ++i) {
        HMENU sub = ::GetSubMenu(hMenuBar, i);
        if (!sub)
            continue;
        const int m = ::GetMenuItemCount(sub);
        for (int j = 0; j < m; ++j) {
            UINT id = ::GetMenuItemID(sub, j);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_NEXT)
                return sub;
        }
    }
    return nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProcW needs the client handle to pass on what belongs to the client, such as a child
    // picked from the window menu.
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy()
{
    // The children's shared menus belong to their templates: the frame's
    // own menu goes back on the bar before the window (and its bar) goes.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CFrameWnd::OnDestroy();
}

// Only asks the client. The menu and view work follows in CMDIChildWnd::OnMDIActivate, when the
// client sends WM_MDIACTIVATE to the children concerned.
void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (m_hWndMDIClient && pWndActivate)
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->m_hWnd, 0);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    HWND h = m_hWndMDIClient ? (HWND)::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&maximized)
                             : nullptr;
    // An active window that is not a CMDIChildWnd object counts as no active child, and the
    // maximised flag is then reported as FALSE.
    CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(h));
    if (pbMaximized)
        *pbMaximized = child ? maximized : FALSE;
    return child;
}

// A wParam of 0 starts from the active child; lParam 0 moves to the next child and 1 to the
// previous one.
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->m_hWnd, 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->m_hWnd, 0);
}

// A null argument leaves that menu as it is. The bar has to be redrawn by hand, since
// WM_MDISETMENU does not do it. The result wraps the frame menu that was replaced.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU old = (HMENU)::SendMessageW(m_hWndMDIClient, WM_MDISETMENU,
                                      (WPARAM)(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
                                      (LPARAM)(pWindowMenu ? pWindowMenu->m_hMenu : nullptr));
    ::DrawMenuBar(m_hWnd);
    return CMenu::FromHandle(old);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    // In preview mode the frame itself counts as the active frame, even with children open.
    CMDIChildWnd* child = m_bPreviewMode ? nullptr : MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

// Keeps (3): the active child's route, then the frame's own.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A print preview holds the frame: its view comes first, (2) of Preview.h.
    if (m_bPreviewMode)
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // A command the child does not take falls through to the frame, so a handler in the child
    // hides one for the same ID in the frame.
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Keeps (3) for the keys.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // A disabled frame, as under a modal dialog, translates no keys. Both accelerator tables post
    // to the frame's window, not the child's; the command then gets to the child through OnCmdMsg.
    // FALSE leaves the message to normal dispatch.
    if (!m_bPreviewMode && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsWindowEnabled(m_hWnd)) {
        CMDIChildWnd* child = MDIGetActive();
        if (child && child->m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, child->m_hAccelTable, pMsg))
            return TRUE;
        // The frame's own keys come before the system's MDI keys, so a key
        // the program gives a command (Ctrl+Tab) runs that command.
        if (m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
        if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(m_dwFrameStyle & FWS_ADDTOTITLE))
        return;
    // A maximised child has no caption of its own: the frame's title names
    // it in brackets ("Kyvolon - [family.kyv]"). The child's size changes
    // stay with the frame layout (keeps (3)), so the system never learns of
    // the maximised child and this title is the only one.
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CDocument* pDoc = child ? child->GetActiveDocument() : nullptr;
    // The child's caption is preferred to the document title because
    // CMDIChildWnd::OnUpdateFrameTitle adds a window number to it, so two windows on one document
    // can be told apart. The document title serves when the caption is empty.
    if (bAddToTitle && pDoc && maximized) {
        CString childTitle;
        child->GetWindowText(childTitle);
        UpdateFrameTitleForDocument(L"[" + (childTitle.IsEmpty() ? pDoc->GetTitle() : childTitle) + L"]");
        return;
    }
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? (LPCWSTR)pDoc->GetTitle() : nullptr);
}

// TRUE ends the routing of the command; FALSE, for an ID in the range without a case here, lets it
// go on to other handlers.
BOOL CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    switch (nID) {
    // Opens a second window on the active child's document. If the child, document or template is
    // missing, the nulls carry through, nothing opens, and the command still counts as handled.
    case ID_WINDOW_NEW: {
        CMDIChildWnd* active = MDIGetActive();
        CDocument* pDoc = active ? active->GetActiveDocument() : nullptr;
        CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
        if (CFrameWnd* frame = pTemplate ? pTemplate->CreateNewFrame(pDoc, active) : nullptr)
            pTemplate->InitialUpdateFrame(frame, pDoc);
        return TRUE;
    }
    case ID_WINDOW_ARRANGE:   MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT: {
        // A maximised child is restored first, so it is arranged with the
        // others (the client leaves a maximised one as it is).
        BOOL maximized = FALSE;
        if (CMDIChildWnd* active = MDIGetActive(&maximized))
            if (maximized)
                MDIRestore(active);
        if (nID == ID_WINDOW_CASCADE)
            MDICascade();
        else
            MDITile(nID == ID_WINDOW_TILE_HORZ ? MDITILE_HORIZONTAL : MDITILE_VERTICAL);
        return TRUE;
    }
    case ID_WINDOW_NEXT:      MDINext(); return TRUE;
    default:                  return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* pCmdUI)
{
    // These IDs have no case in OnWindowCommand, so their state is left to other handlers. The
    // remaining commands are enabled only while a child is active.
    if (pCmdUI->m_nID > ID_WINDOW_TILE_VERT && pCmdUI->m_nID != ID_WINDOW_NEXT) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---- CMDIChildWnd -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()


BOOL CMDIChildWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a parent the application's main window is used; creation fails if that is no MDI
    // frame or its client is not made yet.
    CMDIFrameWnd* frame = pParentWnd ? pParentWnd : dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!frame || !frame->m_hWndMDIClient)
        return FALSE;
    // This structure exists so that PreCreateWindow can adjust it. Only the class, title,
    // instance, place, size and style are copied on to MDICREATESTRUCTW below; a change to another
    // field, such as dwExStyle, does not reach the window.
    CREATESTRUCTW cs{};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)(dwStyle | WS_CHILD);
    // Only left is tested, and it makes both place and size default. Otherwise the corners become
    // a size: left 10, top 20, right 310, bottom 220 give 300 by 200 at (10, 20).
    if (rect.left == CW_USEDEFAULT) {
        cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    } else {
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    cs.hwndParent = frame->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_strTitle = lpszWindowName;
    // Created hidden; ActivateFrame shows it (maximised when the active
    // child is).
    MDICREATESTRUCTW mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = (DWORD)cs.style & ~(DWORD)(WS_MAXIMIZE | WS_VISIBLE);
    // GetCreateContext reads this back while the window is being created.
    mcs.lParam = (LPARAM)pContext;
    m_bCreating = true;
    // The client creates the window inside the send, so this object gets its handle through the
    // hook. The hook is removed straight after, or it would still be set when another window is
    // created.
    AfxHookWindowCreate(this);
    HWND h = (HWND)::SendMessageW(frame->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    AfxUnhookWindowCreate();
    m_bCreating = false;
    if (!h) {
        // The window may have been attached before its creation failed; detaching keeps the object
        // from holding a dead handle.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    HINSTANCE module = AfxGetResourceHandle();
    CString strings, title;
    strings.LoadString(nIDResource);
    // The first part of the resource string is the child's title.
    AfxExtractSubString(title, strings, 0);
    // The menu and keys of the kind of document, before the child can
    // become active, keeps (2).
    if (CMultiDocTemplate* tmpl = pContext ? dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate) : nullptr) {
        // The handles are copied just below, so the template has to load them first. With no
        // CMultiDocTemplate both members stay as they were, and OnUpdateFrameMenu uses the frame's
        // default menu when there is no shared one.
        tmpl->LoadTemplate();
        m_hMenuShared = tmpl->m_hMenuShared;
        m_hAccelTable = tmpl->m_hAccelTable;
    }
    HICON icon = ::LoadIconW(module, MAKEINTRESOURCEW(nIDResource));
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      (HBRUSH)(COLOR_WINDOW + 1), icon);
    return Create(cls, title, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

// The context lies two steps away: for an MDI child lpCreateParams points to the MDICREATESTRUCTW,
// whose lParam holds what Create put there. This holds only for windows made with WM_MDICREATE.
CCreateContext* CMDIChildWnd::GetCreateContext(LPCREATESTRUCTW lpcs)
{
    const MDICREATESTRUCTW* mcs = lpcs ? static_cast<const MDICREATESTRUCTW*>(lpcs->lpCreateParams) : nullptr;
    return mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The direct parent is the MDI client, and the frame is the client's parent.
    HWND client = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The client has to do the destroying so that its active child and window list stay right.
    // Plain destruction is used only when no frame or client can be found.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame || !frame->m_hWndMDIClient)
        return CFrameWnd::DestroyWindow();
    // No member may be touched after this call.
    MDIDestroy();   // the object may be gone now
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // A new child shows maximised when the active one is.
    BOOL maximized = FALSE;
    // Read before MDIActivate below, after which this child would be the active one and the
    // other's state lost. The test against this keeps a child from taking its own maximised state
    // as the default.
    CMDIChildWnd* active = frame ? frame->MDIGetActive(&maximized) : nullptr;
    nCmdShow = ChooseShowCommand(nCmdShow, active && active != this && maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // A command of -1 leaves the show state alone; activation and layout still follow.
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    MDIActivate();
    RecalcLayout();
    if (frame) {
        frame->DelayUpdateFrameTitle();
        // The child was made hidden, so the window menu's list left it out:
        // the list is made again now that it shows.
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        ::DrawMenuBar(frame->m_hWnd);
    }
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    // The child's keys are the MDI frame's to translate, (3).
    return FALSE;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_dwFrameStyle & FWS_ADDTOTITLE) {
        CDocument* pDoc = GetActiveDocument();
        if (bAddToTitle && pDoc) {
            CString title = pDoc->GetTitle();
            // Window number 2 on a document titled Plan gives Plan:2; a number of 0 or less adds
            // nothing.
            if (m_nWindow > 0)
                title.AppendFormat(L":%d", m_nWindow);
            UpdateFrameTitleForDocument(title);
        } else {
            UpdateFrameTitleForDocument(nullptr);
        }
    }
    // Comes after the child's own caption is set, because the frame reads that caption when the
    // child is maximised.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(bAddToTitle);
}

// Keeps (2) and (4).
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    // The default handling runs first, so the system has finished its part of the switch before
    // the menu and the view change.
    Default();
    OnUpdateFrameMenu(bActivate, pActivateWnd);
    NotifyViewActivation(bActivate);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return;
    // An activated child shows its shared menu, or the frame's default if it has none. A child
    // that loses activation to another leaves the menu null and returns, since the other sets its
    // own; with no successor the default menu comes back.
    HMENU menu = nullptr;
    if (bActivate)
        menu = m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault;
    else if (!pActivateWnd)
        menu = frame->m_hMenuDefault;
    if (!menu || ::GetMenu(frame->m_hWnd) == menu)
        return;
    // The client has to be given the popup of the new menu, or it would go on listing the children
    // in the old one.
    HMENU popup = frame->GetWindowMenuPopup(menu);
    frame->MDISetMenu(CMenu::FromHandle(menu), popup ? CMenu::FromHandle(popup) : nullptr);
}
