// afx/FrameWnd.cpp
// CFrameWnd: creation from resources, views, layout of bars and client,
// title, command routing, menu updating and status prompts (see
// FrameWnd.h, (1) to (5)).
#include "afx/FrameWnd.h"

#include "afx/ControlBar.h"
#include "afx/Dialog.h"
#include "afx/DocTemplate.h"
#include "afx/Document.h"
#include "afx/Preview.h"
#include "afx/View.h"
#include "afx/WinApp.h"

// Carries a frame from creation to self-deletion. LoadFrame gathers the resources and calls
// Create, during which OnCreate makes the client view and does the first layout. From then on
// m_pViewActive is shared state: command routing, focus, the title and the choice of document to
// close all start from it. Title changes are only flagged in m_bTitlePending and written out by
// OnIdleUpdateCmdUI, while prompts from menus and callers meet in OnSetMessageString. Preview mode
// lends out the menu, accelerators, bars and client, and must be left with the same state object
// it was entered with.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The tool tip range spans all ids because idFrom may hold a window handle instead of a command
// id. The bar commands use the EX form so that OnBarCheck can return FALSE and let the command
// travel on.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_RECALCPARENT, OnRecalcParent)
    ON_NOTIFY_RANGE(TTN_GETDISPINFOW, 0, 0xFFFFFFFF, OnToolTipText)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // A default menu that was not on the bar when the window went (put
    // away by a preview) goes here; one on the bar went with the window.
    if (m_hMenuDefault && !m_hWnd)
        ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Only a caller that names no class gets this one; LoadFrame brings its own, which carries the
    // icon.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    // Frame styles live in the object, not in the window style.
    m_dwFrameStyle = (DWORD)cs.style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    // Cleared only after the copy above. For example 0x00CF8000, an overlapped window with
    // FWS_ADDTOTITLE, leaves 0x8000 in m_dwFrameStyle and reaches the system as 0x02CF0000 once
    // WS_CLIPCHILDREN is added.
    cs.style &= ~(LONG)(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    // Keeps the frame's background erase from painting over the bars and the client.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCWSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU menu = nullptr;
    if (lpszMenuName) {
        menu = ::LoadMenuW(AfxGetResourceHandle(), lpszMenuName);
        // Fails before any window exists, so the object simply stays with the caller.
        if (!menu)
            return FALSE;
    }
    m_strTitle = lpszWindowName;
    // The menu handle travels in the id argument, which for a window that is not a child names its
    // menu.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, (UINT_PTR)menu, pContext)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// Only a failed Create makes this fail; a missing menu, icon or accelerator table just leaves the
// frame without it. A string "Editor\nText" gives the title "Editor".
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    HINSTANCE module = AfxGetResourceHandle();
    CString strings;
    strings.LoadString(nIDResource);
    CString title;
    AfxExtractSubString(title, strings, 0);
    HICON icon = ::LoadIconW(module, MAKEINTRESOURCEW(nIDResource));
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      (HBRUSH)(COLOR_WINDOW + 1), icon);
    // Looked up first because Create treats a menu name it cannot load as a failure.
    const bool hasMenu = ::FindResourceW(module, MAKEINTRESOURCEW(nIDResource), RT_MENU) != nullptr;
    if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd,
                hasMenu ? MAKEINTRESOURCEW(nIDResource) : nullptr, 0, pContext))
        return FALSE;
    // These two members are set only after Create has returned, so handlers that run during
    // creation still find them null.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    m_hAccelTable = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(nIDResource));
    // With a context the update is left to InitialUpdateFrame, which runs once the document is
    // ready.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

CCreateContext* CFrameWnd::GetCreateContext(LPCREATESTRUCTW lpcs)
{
    return lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (Default() == -1)
        return -1;
    // Returning -1 from WM_CREATE makes the system destroy the window, so a view that cannot be
    // made fails the whole frame.
    if (!OnCreateClient(lpcs, GetCreateContext(lpcs)))
        return -1;
    // The status bar starts with the idle text once the bars exist.
    if (!(GetStyle() & WS_CHILD))
        PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // Gives the view its real size, since CreateView makes it with an empty rectangle.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTW, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    // No view class is not an error: the frame is created without a client.
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = dynamic_cast<CWnd*>(object);
    // The runtime class may make an object that is not a window; it is deleted through the CObject
    // pointer so that it does not leak. Deleting null does nothing.
    if (!pView) {
        delete object;
        return nullptr;
    }
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete pView;   // keeps (1) of View.h: a view without a window is still ours
        return nullptr;
    }
    return pView;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Null while the old view is told, so a handler that asks for the active view finds neither
    // the old nor the new one.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld && pViewOld->m_hWnd) {
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
        // The old view has now heard of its loss, so a later NotifyViewActivation(FALSE) does not
        // tell it again.
        m_pViewNotified = nullptr;
    }
    m_pViewActive = pViewNew;
    // Without bNotify, m_pViewNotified keeps its former value, so NotifyViewActivation(TRUE) can
    // still tell the new view later. InitialUpdateFrame depends on this.
    if (bNotify && pViewNew) {
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
        m_pViewNotified = pViewNew;
    }
    DelayUpdateFrameTitle();
}

// Compares the active view with m_pViewNotified, the view told last, so two TRUE calls in a row
// for the same view produce one OnActivateView.
void CFrameWnd::NotifyViewActivation(BOOL bActivate)
{
    CView* view = m_pViewActive;
    if (bActivate) {
        if (view && m_pViewNotified != view) {
            // Recorded before the call, so an activation nested inside the handler does not notify
            // the view a second time.
            m_pViewNotified = view;
            view->OnActivateView(TRUE, view, view);
        }
    } else if (m_pViewNotified) {
        CView* was = m_pViewNotified;
        m_pViewNotified = nullptr;
        // A view that was told but is no longer the active one is only forgotten, not called.
        if (was == view)
            was->OnActivateView(FALSE, view, view);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    // Asks the active frame rather than this one, so an MDI frame reports the document of its
    // active child.
    CFrameWnd* frame = GetActiveFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (!pView) {
        // Finds the view by its pane id at any depth below the frame. It is made active silently
        // because it has not had its initial update yet.
        pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        if (pView)
            SetActiveView(pView, FALSE);
    }
    if (bMakeVisible) {
        // Sent before the frame is shown, so views are set up from the document before they first
        // paint.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        ActivateFrame(-1);
        // A top-level frame's view is active now; an MDI child's view hears
        // it when the child becomes the active child ((4) of MDIWnd.h).
        CFrameWnd* top = GetTopLevelFrame();
        if (pView && top && top->GetActiveFrame() == this)
            NotifyViewActivation(TRUE);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    // Written at once instead of waiting for idle time, after the frame counts are up to date.
    OnUpdateFrameTitle(TRUE);
}

int CFrameWnd::ChooseShowCommand(int nCmdShow, int nFirstShow) const
{
    if (nCmdShow != -1)
        return nCmdShow;
    if (!IsWindowVisible())
        return nFirstShow;
    // ActivateFrame takes -1 to mean no ShowWindow call, so a maximized frame stays maximized.
    return IsIconic() ? SW_RESTORE : -1;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    nCmdShow = ChooseShowCommand(nCmdShow, SW_SHOWNORMAL);
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    BringWindowToTop();
    RecalcLayout();
}

// Keeps (3).
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    // Moving bars and the client can send messages that lead back here; the flag turns such nested
    // calls into no-ops.
    m_bInRecalcLayout = TRUE;
    CRect rc;
    GetClientRect(&rc);
    // Each visible bar takes its strip off rc in z-order, so the child order decides which bar
    // gets the outer edge. From an 800 by 600 client area, a 30 high bar on top and a 20 high one
    // below leave the client 800 by 550 at y 30.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        CControlBar* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        if (bar && ::IsWindowVisible(child))
            bar->PlaceInFrame(rc);
    }
    // If the bars take more room than there is, the size is held at 0 instead of going negative.
    if (HWND client = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::SetWindowPos(client, nullptr, rc.left, rc.top, std::max<LONG>(rc.Width(), 0),
                       std::max<LONG>(rc.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    // No default handling: the client is placed by RecalcLayout, keeps (3).
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM)
{
    // The delayed path of ShowControlBar arrives here.
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Hands the focus on so that typing reaches the view; the frame keeps it only while no view
    // window is active.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        Default();
}

// ---- Title (5) -------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(m_dwFrameStyle & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    // Without a document the null name makes the caption the frame's own title alone.
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? (LPCWSTR)pDoc->GetTitle() : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCWSTR lpszDocName)
{
    // With the frame title "Editor" and the document "Notes" the result is "Editor - Notes", or
    // "Notes - Editor" under FWS_PREFIXTITLE. If either part is empty the dash is left out.
    CString title;
    if (!lpszDocName || !*lpszDocName)
        title = m_strTitle;
    else if (m_strTitle.IsEmpty())
        title = lpszDocName;
    else if (m_dwFrameStyle & FWS_PREFIXTITLE)
        title = CString(lpszDocName) + L" - " + m_strTitle;
    else
        title = m_strTitle + L" - " + lpszDocName;
    // Skips the call when the caption is unchanged, which avoids needless redraws. m_bTitleShown
    // forces the first write even if the title is empty, because m_strShownTitle starts out empty
    // too.
    if (title != m_strShownTitle || !m_bTitleShown) {
        m_strShownTitle = title;
        m_bTitleShown = TRUE;
        ::SetWindowTextW(m_hWnd, title);
    }
}

// ---- Routing (2) ------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first handler that returns TRUE ends the route, so a view's handler wins over the
    // frame's for the same id.
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (!(GetStyle() & WS_CHILD))
        if (CWinApp* app = AfxGetApp())
            return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Accelerators rest during a preview and while the frame is disabled, as it is behind a modal
    // dialog. The table comes from the virtual getter, so a derived frame can supply another one.
    if (!m_bPreviewMode && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsWindowEnabled(m_hWnd)) {
        HACCEL accel = GetDefaultAccelerator();
        if (accel && ::TranslateAcceleratorW(m_hWnd, accel, pMsg))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Closing (1) --------------------------------------------------------------

void CFrameWnd::OnClose()
{
    // Closing a frame that shows a print preview ends the preview only.
    if (m_bPreviewMode) {
        if (CView* preview = GetActiveView())
            preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    CWinApp* app = AfxGetApp();
    // Kept in a local because this object may be deleted while the documents close; the check
    // below compares only the handle and the pointer value and reads no member.
    HWND self = m_hWnd;
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have closed this frame too.
        if (!::IsWindow(self) || FromHandlePermanent(self) != this)
            return;
    } else if (CDocument* pDoc = GetActiveDocument()) {
        if (!pDoc->CanCloseFrame(this))
            return;
        // The document's last frame closes the document (and so itself).
        bool other = false;
        // Stops at the first view that lives in another frame. Two panes of this same frame leave
        // other false, so the document still counts as being in its last frame.
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos && !other;) {
            CView* v = pDoc->GetNextView(pos);
            other = v->GetParentFrame() != this;
        }
        if (!other && pDoc->m_bAutoDelete) {
            pDoc->OnCloseDocument();
            // Returns at once because this object may already be deleted.
            return;
        }
        // The document stays open in another frame or is not auto-deleted, so it only hears that
        // this frame is going.
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // A menu on the bar goes with the window: the destructor must not
    // destroy its handle again (it may name another menu by then).
    if (m_hMenuDefault && ::GetMenu(m_hWnd) == m_hMenuDefault)
        m_hMenuDefault = nullptr;
    // The main window's end ends the message loop.
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd == this) {
            // Cleared so that the application does not keep a pointer to a frame that
            // PostNcDestroy is about to delete.
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
    Default();
}

void CFrameWnd::PostNcDestroy()
{
    // While creation is still running the caller holds the object, so a failed Create must not
    // delete it here.
    if (!m_bCreating)
        delete this;   // keeps (1)
}

// ---- Menus and prompts (4) ------------------------------------------------------

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    Default();
    // The system menu is left out because its items are not commands with update handlers.
    if (!bSysMenu && pPopupMenu)
        AfxUpdateMenuCmdUI(this, pPopupMenu->m_hMenu, m_bAutoMenuEnable);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // Flags of 0xFFFF with a null menu are the system's signal that the menu has closed.
    if (nFlags == 0xFFFF && !hSysMenu) {
        SendMessage(WM_POPMESSAGESTRING, 0, 0);   // the menu closed
        return;
    }
    // Separators, submenus and system commands have no prompt, so the text is blanked. The Close
    // item, 0xF060, is caught by the 0xF000 limit.
    if ((nFlags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU)) || nItemID == 0 || nItemID >= 0xF000)
        SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)L"");
    else
        SendMessage(WM_SETMESSAGESTRING, nItemID, 0);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString full;
    full.LoadString(nID);
    // "Open a file\nOpen" gives the prompt "Open a file"; OnToolTipText takes part 1, "Open".
    AfxExtractSubString(rMessage, full, 0);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCWSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText); }

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The former id is returned so that the sender can put that prompt back later.
    UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = m_nIDTracking = (UINT)wParam;
    CString text;
    // An id wins over a text, and when both are zero the bar is emptied.
    if (wParam)
        GetMessageString((UINT)wParam, text);
    else if (lParam)
        text = reinterpret_cast<LPCWSTR>(lParam);
    if (CWnd* bar = GetMessageBar()) {
        // A status bar shows the prompt in pane 0; any other window with the status bar's id gets
        // it as window text.
        if (CStatusBar* status = dynamic_cast<CStatusBar*>(bar))
            status->SetPaneText(0, text);
        else
            bar->SetWindowText(text);
    }
    return previous;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // Sent as a message instead of a direct call, keeps (4). Zero means back to the idle text.
    return SendMessage(WM_SETMESSAGESTRING, wParam ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

void CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    UINT_PTR id = pNMHDR->idFrom;
    // The tool is identified by its window here, so the handle is turned into the control id that
    // names the string.
    if (info->uFlags & TTF_IDISHWND)
        id = (UINT_PTR)::GetDlgCtrlID((HWND)id);
    m_strTipText.Empty();
    if (id != 0 && id < 0xF000) {
        CString full;
        full.LoadString((UINT)id);
        AfxExtractSubString(m_strTipText, full, 1);
    }
    // Points into a member because the tool tip reads the text after this handler has returned; a
    // local string would be gone by then.
    info->lpszText = const_cast<LPWSTR>((LPCWSTR)m_strTipText);
    info->szText[0] = 0;
    info->hinst = nullptr;
    *pResult = 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_bTitlePending) {
        // Cleared before the update, so a request made during it is kept for the next idle time.
        m_bTitlePending = FALSE;
        OnUpdateFrameTitle(TRUE);
    }
    return 0;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
            : pCmdUI->m_nID == ID_INDICATOR_NUM  ? VK_NUMLOCK
                                                 : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state, so the indicator follows the lock and not
    // whether the key is held down.
    pCmdUI->Enable(::GetKeyState(key) & 1);
}

// ---- Control bars -----------------------------------------------------------------

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    return dynamic_cast<CControlBar*>(GetDescendantWindow((int)nID, TRUE));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    // Shown without activation, so the focus stays where the user is working.
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay)
        PostMessage(WM_RECALCPARENT);
    else
        RecalcLayout();
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // No such bar here, so another handler on the route may answer.
        pCmdUI->ContinueRouting();
        return;
    }
    // Reads the bar's own style bit because IsWindowVisible is also false when a parent is hidden.
    // OnBarCheck uses the same test, so the check mark and the toggle agree.
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0);
    return TRUE;
}

// ---- Help and the wait cursor ----------------------------------------------------------

void CFrameWnd::OnHelp()
{
    // Climbs from the focus window and stops at the first one that answers, at this frame, or at a
    // window that is not a child, such as a dialog.
    for (HWND h = ::GetFocus(); h; h = ::GetParent(h)) {
        if (::SendMessageW(h, WM_COMMANDHELP, 0, 0))
            return;
        if (h == m_hWnd || !(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    // Resource id 128 gives topic 0x20080.
    WinHelp(AFX_HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

BOOL CFrameWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    if (AfxIsWaitCursor()) {
        // Puts the wait cursor back; default handling would restore the class cursor at the next
        // mouse move.
        AfxDoWaitCursor(0);
        return TRUE;
    }
    return (BOOL)Default();
}

// ---- Print preview ----------------------------------------------------------------------

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // A repeated call for the same mode is ignored; entering twice would overwrite the saved menu
    // and bars with the emptied ones.
    if (!pState || !m_hWnd || bPreview == m_bPreviewMode)
        return;
    if (bPreview) {
        m_bPreviewMode = TRUE;
        pState->hMenu = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, nullptr);
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        pState->hiddenBars.clear();
        // Only bars visible now are listed, so one the user had hidden stays hidden after the
        // preview.
        for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT))
            if (dynamic_cast<CControlBar*>(FromHandlePermanent(child)) && ::IsWindowVisible(child))
                pState->hiddenBars.push_back(child);
        for (HWND bar : pState->hiddenBars)
            ::ShowWindow(bar, SW_HIDE);
        // The client gives up its id so that the preview's window can take AFX_IDW_PANE_FIRST, the
        // child that RecalcLayout fills.
        pState->hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
        if (pState->hWndPane) {
            ::SetWindowLongPtrW(pState->hWndPane, GWLP_ID, AFX_IDW_PANE_SAVE);
            ::ShowWindow(pState->hWndPane, SW_HIDE);
        }
        pState->pViewActiveOld = m_pViewActive;
        m_pViewActive = nullptr;
    } else {
        m_bPreviewMode = FALSE;
        m_hAccelTable = pState->hAccelTable;
        // The client and the bars may have been destroyed during the preview, so each handle is
        // checked before use.
        if (pState->hWndPane && ::IsWindow(pState->hWndPane)) {
            ::SetWindowLongPtrW(pState->hWndPane, GWLP_ID, AFX_IDW_PANE_FIRST);
            ::ShowWindow(pState->hWndPane, SW_SHOW);
        }
        for (HWND bar : pState->hiddenBars)
            if (::IsWindow(bar))
                ::ShowWindow(bar, SW_SHOWNOACTIVATE);
        ::SetMenu(m_hWnd, pState->hMenu);
        ::DrawMenuBar(m_hWnd);
        CView* old = pState->pViewActiveOld;
        // Cleared first so that no pointer to the preview's view remains when the old view has
        // lost its window.
        m_pViewActive = nullptr;
        if (old && old->m_hWnd)
            SetActiveView(old, FALSE);
    }
    // Needed both ways, since bars and client have just been hidden or shown.
    RecalcLayout();
}
