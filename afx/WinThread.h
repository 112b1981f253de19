// afx/WinThread.h
// The GUI thread object: its main window, the message loop with idle
// processing and the PreTranslateMessage chain. The application object
// derives from it; there is one GUI thread, so one current thread object.
// Invariants:
//  (1) the current thread object is the last one constructed and still
//      alive (null when none); AfxGetMainWnd is its main window;
//  (2) every message the library's loops take passes the chain
//      AfxPreTranslateMessage before it is translated and dispatched;
//  (3) idle processing (count 0 call) first sends WM_IDLEUPDATECMDUI to a
//      visible main window and its descendants that have objects (bars,
//      frames update their items and titles), then frees the temporary
//      handle maps;
//  (4) ProcessMessageFilter sees every message before the chain of (2):
//      the library's loops pass AFX_MSGF_LIBRARY_LOOP, the system's modal
//      loops (menus, message boxes, system dialogs) their MSGF_* code
//      through a message-filter hook held while the thread object lives.
// Calls: user32; the window layer's handle maps.
#ifndef KYV_AFX_WINTHREAD_H
#define KYV_AFX_WINTHREAD_H

#include "afx/CmdTarget.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    CWnd* m_pMainWnd = nullptr;   // the main window, null before it exists
    MSG m_msgCur{};               // the message last taken by PumpMessage

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance();
    // The message loop: pumps until WM_QUIT, running OnIdle while no
    // message waits; returns ExitInstance().
    virtual int Run();
    // Takes and dispatches one message (waiting for one); FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work; TRUE while more is wanted. Count 0 frees temporary maps.
    virtual BOOL OnIdle(LONG lCount);
    // The first half of (3) on its own: the main window's bars and frames
    // bring their items up to date now (before a modal dialog, whose loop
    // runs no idle processing, shows over them).
    void UpdateCommandStates();
    // The chain of (2): the windows from the message's window up to the
    // main window, then this object. ProcessMessageFilter comes first, (4).
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // A message of a modal loop (nCode MSGF_*) or of the library's loops
    // (AFX_MSGF_LIBRARY_LOOP); TRUE when it was handled and must not be
    // dispatched. The default handles nothing.
    virtual BOOL ProcessMessageFilter(int nCode, LPMSG lpMsg);
    // Messages after which idle processing runs again.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // The main window (for frames: the active one).
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

private:
    HHOOK m_hMsgFilterHook = nullptr;   // (4)
};

CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// One message through the current thread (or the chain alone when there is
// no thread object); FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// The PreTranslateMessage chain of the windows from pMsg->hwnd up to the
// top level; TRUE when one of them took the message.
BOOL AfxPreTranslateMessage(MSG* pMsg);

#endif
