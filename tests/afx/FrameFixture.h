// tests/afx/FrameFixture.h
// A small MDI program on real windows for the frame tests: an application,
// a main frame with toolbar (in a rebar) and status bar loaded from
// afxtest.dll, and two document templates (A with its own menu and keys, B
// without), each document, view and child frame logging what it handles.
#ifndef KYV_TESTS_AFX_FRAMEFIXTURE_H
#define KYV_TESTS_AFX_FRAMEFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "afx/afxext.h"
#include "afx/Print.h"
#include "tests/data/afxtest.h"

namespace frametest {

// What the objects handled, in order ("viewB:alpha", "docA:close", ...).
std::vector<std::string>& Log();
// The entries of Log() that start with prefix.
std::vector<std::string> LogOf(const std::string& prefix);

class TestDoc : public CDocument {
public:
    virtual const char* Tag() const = 0;
    BOOL OnNewDocument() override;
    void OnCloseDocument() override;
    // The document's data in its file: one text.
    void Serialize(CArchive& ar) override;
    int m_nNew = 0;
    CString m_strData;
protected:
    void OnBeta();
    void OnEta();
    DECLARE_MESSAGE_MAP()
};

class TestDocA : public TestDoc {
    DECLARE_DYNCREATE(TestDocA)
public:
    const char* Tag() const override { return "A"; }
};

class TestDocB : public TestDoc {
    DECLARE_DYNCREATE(TestDocB)
public:
    const char* Tag() const override { return "B"; }
};

class TestView : public CView {
public:
    const char* Tag() const;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Pages on a memory context (no printer needed), for the preview.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
protected:
    void OnAlpha();
    void OnEta();
    void OnUpdateAlpha(CCmdUI* pCmdUI);
    // View A answers F1 itself; view B leaves it to the frame.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class TestViewA : public TestView {
    DECLARE_DYNCREATE(TestViewA)
};

class TestViewB : public TestView {
    DECLARE_DYNCREATE(TestViewB)
};

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)
protected:
    std::string Tag();
    void OnGamma();
    void OnEta();
    DECLARE_MESSAGE_MAP()
};

class TestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(TestMainFrame)
public:
    CToolBar m_toolBar;
    CReBar m_reBar;
    CStatusBar m_statusBar;
protected:
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnDelta();
    void OnEta();
    void OnUpdateDelta(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"Frame Test") {}
    int m_nLibraryLoopMessages = 0;   // messages ProcessMessageFilter saw from the library's loop
    BOOL ProcessMessageFilter(int nCode, LPMSG lpMsg) override;
protected:
    void OnEpsilon();
    void OnEta();
    void OnUpdateEpsilon(CCmdUI* pCmdUI);
    void OnRecent(UINT nID);
    void OnUpdateRecent(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// Status-bar indicators of the test frame.
extern const UINT kIndicators[4];

// The running program: resources, application, templates, main frame and
// one document of each template (B opened last, so active).
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets waiting messages through (paints, posted layout) for a while.
    static void Pump(int milliseconds = 30);
    // Posts a key press to the window and takes it through the library's
    // message loop (accelerators and the message filter included).
    void PressKey(HWND hwnd, UINT vk, bool control = false);
    // Sends a command to the main frame as a menu would.
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    TestChild* ChildOf(CDocument* pDoc) const;
    TestView* ViewOf(CDocument* pDoc) const;
    // The frame's current menu bar's popup with that position.
    CMenu* Popup(int nPos) const { return m_pFrame->GetMenu()->GetSubMenu(nPos); }

    HMODULE m_hModule = nullptr;
    HINSTANCE m_hPrevious = nullptr;
    std::unique_ptr<TestApp> m_app;
    CMultiDocTemplate* m_pTemplateA = nullptr;
    CMultiDocTemplate* m_pTemplateB = nullptr;
    TestMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CDocument* m_pDocA = nullptr;
    CDocument* m_pDocB = nullptr;
};

} // namespace frametest

#endif
