// tests/ui/WinAppTest.cpp
// The application object as the GUI thread: start-up through AfxWinMain,
// the message loop with idle processing, the PreTranslateMessage chain and
// the message pump of long operations.
#include <gtest/gtest.h>

#include "afx/afxwin.h"
#include "ui/MessageBox.h"

namespace {

// Drives a small application object and records its start-up, loop and shutdown in counters. The
// window counts a kPing in PreTranslateMessage and again in its handler, and the first idle call
// posts the quit that ends the loop. A test either lets AfxWinMain run the whole sequence or
// creates the window itself and calls PumpMessages.
const UINT kPing = WM_APP + 5;

class MainWindow : public CWnd {
public:
    int m_pretranslated = 0;
    int m_handled = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == kPing)
            ++m_pretranslated;
        // FALSE lets the message go on to dispatch; TRUE would mark it as consumed and OnPing
        // would not run.
        return FALSE;
    }
protected:
    LRESULT OnPing(WPARAM, LPARAM) { ++m_handled; return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

class LoopApp : public CWinApp {
public:
    MainWindow m_main;
    int m_idleCalls = 0;
    bool m_initFails = false;
    BOOL InitInstance() override
    {
        if (m_initFails)
            return FALSE;
        m_main.CreateEx(0, nullptr, L"main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
        m_pMainWnd = &m_main;
        m_main.PostMessage(kPing);
        m_main.PostMessage(kPing);
        return TRUE;
    }
    BOOL OnIdle(LONG count) override
    {
        CWinApp::OnIdle(count);
        // Only the first idle call posts the quit. Idle work waits for an empty queue, so both
        // pings are served before it.
        if (++m_idleCalls == 1)
            PostQuitMessage(7);
        return FALSE;
    }
    int ExitInstance() override
    {
        // After a failed start-up there is no window, so the handle is checked first.
        if (m_main.m_hWnd)
            m_main.DestroyWindow();
        return m_initFails ? 3 : CWinApp::ExitInstance();
    }
};

} // namespace

TEST(WinApp, RunsTheLoopWithIdleAndTheChain)
{
    LoopApp app;
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(AfxWinMain(nullptr), 7) << "the quit message's code";
    EXPECT_EQ(app.m_main.m_pretranslated, 2);
    EXPECT_EQ(app.m_main.m_handled, 2);
    EXPECT_GE(app.m_idleCalls, 1);
    EXPECT_EQ(AfxGetMainWnd(), &app.m_main);
}

TEST(WinApp, FailedStartUpSkipsTheLoop)
{
    LoopApp app;
    app.m_initFails = true;
    EXPECT_EQ(AfxWinMain(nullptr), 3);
    EXPECT_EQ(app.m_idleCalls, 0);
}

TEST(WinApp, PumpMessagesServesWindowsAndKeepsTheQuit)
{
    LoopApp app;
    app.m_main.CreateEx(0, nullptr, L"main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    app.m_pMainWnd = &app.m_main;
    app.m_main.PostMessage(kPing);
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(app.m_main.m_handled, 1);
    EXPECT_GE(app.m_idleCalls, 1) << "idle work runs when the queue is empty";
    // The first idle call posted a quit: the pump reports it and posts it again.
    EXPECT_EQ(PumpMessages(), 0);
    MSG msg;
    // Removing the quit also keeps it out of the loops of later tests on this thread.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit stays for the main loop";
    EXPECT_EQ(GetMessageBoxOwner(), app.m_main.m_hWnd);
    app.m_main.DestroyWindow();
}
