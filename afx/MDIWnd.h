// afx/MDIWnd.h
// The multiple-document frames: CMDIFrameWnd, the main window with the MDI
// client in which the documents' frames live, and CMDIChildWnd, the frame of
// one view inside it.
// Invariants:
//  (1) the MDI client is the frame's child AFX_IDW_PANE_FIRST and fills what
//      the control bars leave (RecalcLayout, never the system's default
//      sizing of the client);
//  (2) while a child is active the menu bar is the child's shared menu (its
//      template's), with the window list in that menu's Window popup; with
//      no child active it is the frame's own menu;
//  (3) keys are translated with the active child's accelerators first, then
//      the MDI keys (Ctrl+F4, Ctrl+F6), then the frame's own table; the
//      commands go to the MDI frame, which routes them to the active child
//      (view, document, child) before itself and the application;
//  (4) a child's view hears OnActivateView(TRUE) when the child becomes the
//      active child and OnActivateView(FALSE) when it stops being it.
// Calls: user32 (the MDI client's messages).
#ifndef KYV_AFX_MDIWND_H
#define KYV_AFX_MDIWND_H

#include "afx/FrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    HWND m_hWndMDIClient = nullptr;   // the MDI client window, null before creation

    // Creates the MDI client (after the frame's own creation); pWindowMenu
    // is the popup that lists the children (null: none).
    virtual BOOL CreateClient(LPCREATESTRUCTW lpcs, CMenu* pWindowMenu);
    // The popup of a menu bar holding the window commands (ID_WINDOW_*), or
    // null.
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

    // ---- The children ----
    void MDIActivate(CWnd* pWndActivate);
    // The active child (null when none); *pbMaximized tells whether it is
    // maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile(int nType = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // Sets the menu bar and its window popup; returns the previous bar.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                  AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext) override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    BOOL OnWindowCommand(UINT nID);
    void OnUpdateWindowCommand(CCmdUI* pCmdUI);

    friend class CMDIChildWnd;
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    HMENU m_hMenuShared = nullptr;   // the menu bar while this child is active (its template's)

    using CFrameWnd::Create;
    // Creates the child in pParentWnd's MDI client (null: the main window).
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr);
    // The icon and title come from nIDResource; menu and accelerators from
    // the creation context's template. FALSE on failure.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL DestroyWindow() override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CCreateContext* GetCreateContext(LPCREATESTRUCTW lpcs) override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    // Puts this child's menu (or, on deactivation, the frame's) on the bar.
    void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd);

    DECLARE_MESSAGE_MAP()
};

#endif
