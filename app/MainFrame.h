// app/MainFrame.h
// CMainFrame: the program's one top-level window, an MDI frame of window
// class "Kyv5MainWndXQW" with the toolbar (resource 101) in a rebar and a
// status bar of seven panes. It is the post office of the shell: views,
// dialogs and the application send it the private messages below. Closing
// it stores its placement, the family file and the view type in section
// "Start Up". The help commands end in its WinHelp (HTML Help).
// Status panes: 0 prompts and texts (rest of the bar), 1 the selected
// individual's number (90 px), 2 the current marriage's number (90), 3 the
// marriage count (31), 4 the child count (31), 5 caps lock (31), 6 num lock.
// Invariants:
//  (1) pane 5 always shows whether caps lock is on (checked for every
//      message the frame translates);
//  (2) messages kMsgGetDittoRecord and kMsgSetDittoRecord act only on an active family document;
//      without one they answer 0 and change nothing;
//  (3) the frame is never smaller than 400 x 350 pixels.
// Calls: the class library's frames and control bars, the application.
#ifndef KYV_APP_MAINFRAME_H
#define KYV_APP_MAINFRAME_H

#include "afx/ControlBar.h"
#include "afx/MDIWnd.h"
#include "winshim/PrivateMessages.h"

class CJXApp;
class CJXDoc;

// Private messages to the main frame.
// (The messages the views and the application send it: winshim/PrivateMessages.h.)
const UINT kMsgOpenHandedOver = 0x81FF;   // posted to itself; lParam a new std::wstring path

const int kStatusPaneCount = 7;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CJXApp* m_pApp;
    DWORD_PTR m_nHelpCookie = 0;
    int m_bActive = 1;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBar m_wndReBar;
    int m_bCapsShown = 0;

    // The MDI child frame after `after` (null: the first), skipping the
    // titles of minimised children and windows that are not child frames;
    // null at the end. It keeps no cursor, so every search starts at the
    // first child however the one before it ended.
    CMDIChildWnd* GetNextChildFrame(CMDIChildWnd* after = nullptr);
    void UpdateCapsLockPane(BOOL force);
    void ShowToolbarButton(UINT id, bool show);
    // Opens a family file handed over by a second start.
    void OnHandOver(const std::wstring& path);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // HTML Help on the language's help file: HELP_CONTEXT opens topic
    // `data`, HELP_FINDER the contents; other commands do nothing. Without
    // the help file the help is reported as not built yet.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO* mmi);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnSysColorChange();
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM, LPARAM) { return 1; }
    void OnDefaultHelp() { WinHelp(0, HELP_FINDER); }
    LRESULT OnSetStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetAccelWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDittoRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetDittoRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnFlushFamilyFile(WPARAM wParam, LPARAM lParam);
    LRESULT OnTextViewerClosed(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenHandedOver(WPARAM wParam, LPARAM lParam);
    CJXDoc* ActiveFamilyDocument();
    DECLARE_MESSAGE_MAP()
};

#endif
