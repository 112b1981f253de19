// afx/WinThread.cpp
// The GUI thread object and the library's message loop (see WinThread.h).
#include "afx/WinThread.h"

#include "afx/Wnd.h"

// Runs the GUI thread's message loop and gives windows a chance to take a message before it is
// dispatched. Run alternates OnIdle calls with PumpMessage, which fetches into m_msgCur, offers
// the message to PreTranslateMessage and dispatches only what was not taken. The constructor
// publishes the object in g_pThread, which the filter hook and the free functions read, so they
// must cope with null before and after its lifetime.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

CWinThread* g_pThread = nullptr;

// Keeps (4) for the system's modal loops.
LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    CWinThread* thread = AfxGetThread();
    // A negative code must go straight to the next hook. Returning 1 tells the modal loop that the
    // message is dealt with and must not be dispatched.
    if (code >= 0 && thread && thread->ProcessMessageFilter(code, reinterpret_cast<LPMSG>(lParam)))
        return 1;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

CWinThread::CWinThread()
{
    g_pThread = this;
    m_hMsgFilterHook = ::SetWindowsHookExW(WH_MSGFILTER, MsgFilterHook, nullptr, ::GetCurrentThreadId());
}

CWinThread::~CWinThread()
{
    if (m_hMsgFilterHook)
        ::UnhookWindowsHookEx(m_hMsgFilterHook);
    // A thread object constructed later may have taken the slot, and it must stay current.
    if (g_pThread == this)
        g_pThread = nullptr;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

CWinThread* AfxGetThread() { return g_pThread; }

CWnd* AfxGetMainWnd()
{
    CWinThread* t = AfxGetThread();
    return t ? t->GetMainWnd() : nullptr;
}

int CWinThread::ExitInstance()
{
    // When PumpMessage has returned FALSE, m_msgCur is the WM_QUIT message and its wParam is the
    // exit code given to PostQuitMessage.
    return (int)m_msgCur.wParam;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves and the caret's blink come too often to restart idle work.
    return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE &&
           pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

int CWinThread::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        MSG msg;
        // With the default OnIdle, count 0 does the idle work and returns FALSE, so the loop goes
        // on to block in PumpMessage. An override returning TRUE is called again with 1, 2 and so
        // on while the queue stays empty.
        while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// Keeps (3).
BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        UpdateCommandStates();
        AfxDeleteTempMaps();
    }
    return lCount < 0;
}

void CWinThread::UpdateCommandStates()
{
    CWnd* pMain = m_pMainWnd;
    if (pMain && pMain->m_hWnd && pMain->IsWindowVisible()) {
        pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        pMain->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (ProcessMessageFilter(AFX_MSGF_LIBRARY_LOOP, pMsg))
        return TRUE;
    return AfxPreTranslateMessage(pMsg);
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    // The walk asks the first window that is not a child and then stops, because GetParent would
    // go on from a popup to its owner.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    // The main window also gets a say over messages for windows outside its own tree, such as
    // popups. For windows inside the tree the walk above has already climbed towards it.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd && pMsg->hwnd && pMain->m_hWnd != pMsg->hwnd &&
        !::IsChild(pMain->m_hWnd, pMsg->hwnd) && pMain->PreTranslateMessage(pMsg))
        return TRUE;
    return FALSE;
}

BOOL AfxPumpMessage()
{
    if (CWinThread* t = AfxGetThread())
        return t->PumpMessage();
    MSG msg;
    if (!::GetMessageW(&msg, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}
