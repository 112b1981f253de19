// afx/FrameWnd.h
// CFrameWnd: a window that holds a view (or the MDI client) and control
// bars, loads its menu, icon, accelerators and title from one resource id,
// routes commands and shows the prompts of menus and toolbar buttons in its
// status bar.
// Invariants:
//  (1) a frame is a heap object; it deletes itself after its window is gone
//      (PostNcDestroy), so nobody else deletes a frame that has a window; a
//      failed Create or LoadFrame leaves the object to its caller;
//  (2) commands reach, in this order, the active view (which passes them to
//      its document), the frame itself and, for a top-level frame only, the
//      application; an MDI child frame leaves the application to the MDI
//      frame, so the route is view, document, child frame, main frame,
//      application;
//  (3) the client (the child with id AFX_IDW_PANE_FIRST) always fills what
//      the visible control bars leave of the client area after RecalcLayout;
//  (4) status prompts go through WM_SETMESSAGESTRING sent to the frame, so a
//      program's frame that answers it sees every prompt;
//  (5) the frame's title is updated from the active document at idle time
//      when FWS_ADDTOTITLE is set.
// Calls: user32; the control bars, views and documents of the library.
#ifndef KYV_AFX_FRAMEWND_H
#define KYV_AFX_FRAMEWND_H

#include "afx/Wnd.h"
#include "afx/CmdUI.h"
#include "lang/ids/afx.h"

class CView;
class CDocument;
class CDocTemplate;
class CControlBar;
struct CPrintPreviewState;

// Frame styles (low word of the window style, ignored by the system).
#define FWS_ADDTOTITLE  0x00008000L   // the title shows the active document's title
#define FWS_PREFIXTITLE 0x00004000L   // the document title comes before the frame's
#define FWS_SNAPTOBARS  0x00002000L

// Style of a view made by CFrameWnd::CreateView.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// What a new frame and its view are made of; handed to LoadFrame and on to
// WM_CREATE of the frame and of the view.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;   // class of the view to create, or null
    CDocument* m_pCurrentDoc = nullptr;         // document the view joins, or null
    CDocTemplate* m_pNewDocTemplate = nullptr;  // template that makes the frame, or null
    CView* m_pLastView = nullptr;               // view the new one follows, or null
    CFrameWnd* m_pCurrentFrame = nullptr;       // frame the new one is modelled on, or null
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The system's default place and size.
    static const CRect rectDefault;

    using CWnd::Create;
    // Creates the frame; lpszMenuName names a menu of the resource module.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* pParentWnd = nullptr, LPCWSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource of the resource module:
    // its menu, its icon, its accelerator table and its title (the string
    // up to the first line feed). A frame without a creation context sends
    // WM_INITIALUPDATE to its descendants once created. FALSE on failure.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // ---- Views and documents ----
    CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view; with bNotify both views hear of it
    // through OnActivateView.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The frame whose view is active: this frame, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // The document of the active view, or null.
    virtual CDocument* GetActiveDocument();
    // Creates a view of pContext's view class as child nID. Null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the client; the default creates the context's view.
    virtual BOOL OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext);
    // After the document is ready: makes the view active, sends it
    // WM_INITIALUPDATE and, with bMakeVisible, shows and activates the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows (nCmdShow -1: as it was, restored from an icon) and activates.
    virtual void ActivateFrame(int nCmdShow = -1);
    // The show command for ActivateFrame: nCmdShow itself unless -1; then
    // nFirstShow for a hidden frame, SW_RESTORE for an icon, else -1.
    int ChooseShowCommand(int nCmdShow, int nFirstShow) const;

    // ---- Layout and title ----
    // Places the visible control bars and the client, keeps (3).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCWSTR lpszDocName);
    void SetTitle(LPCWSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    // Asks for a title update at the next idle time.
    void DelayUpdateFrameTitle() { m_bTitlePending = TRUE; }

    // ---- Control bars and prompts ----
    // The directions bars may dock to (CBRS_ALIGN_*); kept for the bars.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
    // The prompt of a command: its string resource up to the first line
    // feed (empty when the string is missing).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // Shows a text or a command's prompt through WM_SETMESSAGESTRING, (4).
    void SetMessageText(LPCWSTR lpszText);
    void SetMessageText(UINT nID);
    // The status bar (descendant with id AFX_IDW_STATUS_BAR), or null.
    CWnd* GetMessageBar();

    // ---- Print preview ----
    // Puts away (bPreview) or brings back what a print preview replaces:
    // menu, accelerators, visible control bars, the client, the active view
    // ((1) of Preview.h).
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    BOOL IsInPreviewMode() const { return m_bPreviewMode; }

    // ---- Routing ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                  AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;
    // Translates the keys of the frame's accelerator table.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The accelerator table translated for this frame (null: none).
    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }

    HACCEL m_hAccelTable = nullptr;   // from LoadFrame (a resource; the system frees it)
    HMENU m_hMenuDefault = nullptr;   // the menu bar loaded by LoadFrame, destroyed with the frame
    UINT m_nIDHelp = 0;               // the resource id of LoadFrame
    BOOL m_bAutoMenuEnable = TRUE;    // menu items without a handler are disabled
    UINT m_nIDTracking = 0;           // id of the prompt being shown
    UINT m_nIDLastMessage = 0;        // id of the prompt shown last
    int m_nWindow = -1;               // number among its document's frames; -1 when the only one

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;   // keeps (1)
    // Tells the active view that it became active (once) or that it stopped
    // being active (once), keeps (4) of MDIWnd.h.
    void NotifyViewActivation(BOOL bActivate);
    // The creation context of WM_CREATE (an MDI child unwraps it).
    virtual CCreateContext* GetCreateContext(LPCREATESTRUCTW lpcs);
    // Closes the frame through its documents; the main window closes them
    // all and ends the message loop. During a print preview only the
    // preview closes.
    void OnClose();
    void OnDestroy();
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnRecalcParent(WPARAM wParam, LPARAM lParam);
    void OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // The library's help commands, for a program's map (ID_HELP_INDEX,
    // ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP): the
    // index, the contents, and F1 help, which the window with the focus
    // (or one of its parents up to the frame) answers to WM_COMMANDHELP,
    // else the frame's own topic (0x20000 + its resource id).
    void OnHelpIndex() { WinHelp(0, HELP_INDEX); }
    void OnHelpFinder() { WinHelp(0, HELP_FINDER); }
    void OnHelp();
    void OnContextHelp() { OnHelp(); }

    CView* m_pViewActive = nullptr;   // the active view, null when none
    CView* m_pViewNotified = nullptr; // the view last told it is active
    CString m_strTitle;               // the frame's own title (before the document's)
    DWORD m_dwFrameStyle = 0;         // FWS_* bits of the creation style
    CString m_strShownTitle;          // the caption set last, (5)
    BOOL m_bTitleShown = FALSE;       // m_strShownTitle holds a caption
    DWORD m_dwDockStyle = 0;          // EnableDocking's directions
    BOOL m_bTitlePending = TRUE;      // (5): a title update is due
    BOOL m_bInRecalcLayout = FALSE;   // guards RecalcLayout against re-entry
    CString m_strTipText;             // the tool tip text handed out last
    BOOL m_bPreviewMode = FALSE;      // a print preview holds the frame

    friend class CView;
    DECLARE_MESSAGE_MAP()
};

#endif
