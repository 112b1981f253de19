// tests/afx/FrameFixture.cpp
// The test program of FrameFixture.h: its classes, their logging handlers
// and the fixture that starts and ends it.
#include "tests/afx/FrameFixture.h"

#include "tests/support/TestPaths.h"

namespace frametest {

// Builds a small MDI program whose handlers write what they did to one shared log, which the tests
// compare with the order they expect. SetUp loads the resources first, then makes the application,
// the templates, the main frame and one document of each template; TearDown undoes this and also
// copes with a start that broke off or a window that a test closed. Commands sent to the frame run
// through the message maps here, and ID_TEST_ETA has a handler at each level, so the log shows who
// comes first. Pump and PressKey move the thread's messages, the second through the library's own
// loop.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Compares only the start of an entry, so "viewA:act" finds "viewA:active" but not
// "viewA:inactive". The copies keep the order of the log.
std::vector<std::string> LogOf(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& e : Log())
        if (e.compare(0, prefix.size(), prefix) == 0)
            out.push_back(e);
    return out;
}

namespace {
// Joins the parts to one entry: "view", "B" and "alpha" give "viewB:alpha". The main frame and the
// application pass an empty tag, as in "main:delta".
void Note(const std::string& who, const char* tag, const char* what)
{
    Log().push_back(who + tag + ":" + what);
}
} // namespace

// The order fixes the pane numbers: 0 is the message pane, 1 gets its width in OnCreate, 2 is caps
// lock and 3 num lock.
const UINT kIndicators[4] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};

// ---- Documents ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestDocA, CDocument)
IMPLEMENT_DYNCREATE(TestDocB, CDocument)

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(ID_TEST_BETA, OnBeta)
    ON_COMMAND(ID_TEST_ETA, OnEta)
END_MESSAGE_MAP()

BOOL TestDoc::OnNewDocument()
{
    ++m_nNew;
    Note("doc", Tag(), "new");
    return CDocument::OnNewDocument();
}

void TestDoc::OnCloseDocument()
{
    // Logged before the base call, which can delete this document along with its last frame; Tag()
    // and the members must not be used after it.
    Note("doc", Tag(), "close");
    CDocument::OnCloseDocument();
}

void TestDoc::Serialize(CArchive& ar)
{
    // The text is stored as it is, without a length, and read back as one line, so m_strData must
    // not contain a line break.
    if (ar.IsStoring())
        ar.WriteString(m_strData);
    else
        ar.ReadString(m_strData);
}

void TestDoc::OnBeta() { Note("doc", Tag(), "beta"); }
void TestDoc::OnEta() { Note("doc", Tag(), "eta"); }

// ---- Views ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestViewA, CView)
IMPLEMENT_DYNCREATE(TestViewB, CView)

BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND(ID_TEST_ALPHA, OnAlpha)
    ON_COMMAND(ID_TEST_ETA, OnEta)
    ON_UPDATE_COMMAND_UI(ID_TEST_ALPHA, OnUpdateAlpha)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

const char* TestView::Tag() const
{
    // The letter comes from the document, not from the view's class: a TestViewB created on
    // document A logs as "viewA". Without a TestDoc the cast gives null and the tag is "?".
    const TestDoc* doc = dynamic_cast<const TestDoc*>(GetDocument());
    return doc ? doc->Tag() : "?";
}

void TestView::OnDraw(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(250, 250, 240));
    pDC->TextOut(10, 10, CString(L"View ") + Tag());
}

void TestView::OnInitialUpdate()
{
    // Noted before the base call, which itself leads to OnUpdate, so the log reads "initial" and
    // then "update".
    Note("view", Tag(), "initial");
    CView::OnInitialUpdate();
}

void TestView::OnUpdate(CView* pSender, LPARAM lHint, CObject*)
{
    // The hint 7 gets an entry of its own, so a test can tell its own UpdateAllViews call from the
    // updates the library makes.
    Note("view", Tag(), lHint == 7 ? "update7" : "update");
    CView::OnUpdate(pSender, lHint, nullptr);
}

void TestView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    Note("view", Tag(), bActivate ? "active" : "inactive");
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL TestView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(2);
    // The context has to be in place before DoPreparePrinting, which would otherwise need one from
    // a printer.
    pInfo->m_pPD->m_pd.hDC = ::CreateCompatibleDC(nullptr);
    return DoPreparePrinting(pInfo);
}

void TestView::OnAlpha() { Note("view", Tag(), "alpha"); }
void TestView::OnEta() { Note("view", Tag(), "eta"); }
void TestView::OnUpdateAlpha(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }

LRESULT TestView::OnCommandHelp(WPARAM, LPARAM)
{
    // Returning 0 says the help request was not handled, so it goes on to the frame; 1 ends it
    // here. The std::string makes this a comparison of text instead of two pointers.
    if (std::string(Tag()) != "A")
        return 0;
    Note("view", Tag(), "help");
    return 1;
}

// ---- Child frames ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)

BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
    ON_COMMAND(ID_TEST_GAMMA, OnGamma)
    ON_COMMAND(ID_TEST_ETA, OnEta)
END_MESSAGE_MAP()

std::string TestChild::Tag()
{
    // A child whose view was destroyed has no active document; the cast of null is null, and the
    // tag becomes "?".
    const TestDoc* doc = dynamic_cast<const TestDoc*>(GetActiveDocument());
    return doc ? doc->Tag() : "?";
}

void TestChild::OnGamma() { Note("child", Tag().c_str(), "gamma"); }
void TestChild::OnEta() { Note("child", Tag().c_str(), "eta"); }

// ---- Main frame ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(TestMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_DELTA, OnDelta)
    ON_COMMAND(ID_TEST_ETA, OnEta)
    ON_UPDATE_COMMAND_UI(ID_TEST_DELTA, OnUpdateDelta)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
END_MESSAGE_MAP()

// The bars as the program's main frame makes them: a flat toolbar with
// tips and prompts in a rebar band, a status bar with indicator panes.
int TestMainFrame::OnCreate(LPCREATESTRUCTW lpcs)
{
    // Returning -1 from here or from a later step makes the creation of the window fail, and with
    // it LoadFrame in SetUp.
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                            AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(IDR_TEST_FRAME))
        return -1;
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    // The toolbar must already exist with its buttons when AddBar takes it into a band. From then
    // on the rebar is its parent window, while the frame stays its owner.
    if (!m_reBar.Create(this, RBS_BANDBORDERS,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP, AFX_IDW_REBAR) ||
        !m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, 4))
        return -1;
    // Pane 1 was a separator; it becomes a plain pane with id 0, no style and a width of 90.
    m_statusBar.SetPaneInfo(1, 0, 0, 90);
    return 0;
}

void TestMainFrame::OnDelta() { Note("main", "", "delta"); }
void TestMainFrame::OnEta() { Note("main", "", "eta"); }
// Disabling delta while it still has a handler lets the tests tell a disabled command from an
// unhandled one: its key F7 must log nothing.
void TestMainFrame::OnUpdateDelta(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ---- Application ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_TEST_EPSILON, OnEpsilon)
    ON_COMMAND(ID_TEST_ETA, OnEta)
    ON_UPDATE_COMMAND_UI(ID_TEST_EPSILON, OnUpdateEpsilon)
    ON_COMMAND_RANGE(ID_TEST_RECENT, ID_TEST_RECENT + 3, OnRecent)
    ON_UPDATE_COMMAND_UI(ID_TEST_RECENT, OnUpdateRecent)
END_MESSAGE_MAP()

BOOL TestApp::ProcessMessageFilter(int nCode, LPMSG lpMsg)
{
    // Counts only what comes from the library's loop and hands each call on to the base class, so
    // the filter's result stays the same.
    if (nCode == AFX_MSGF_LIBRARY_LOOP && lpMsg)
        ++m_nLibraryLoopMessages;
    return CWinApp::ProcessMessageFilter(nCode, lpMsg);
}

void TestApp::OnEpsilon() { Note("app", "", "epsilon"); }
void TestApp::OnEta() { Note("app", "", "eta"); }
void TestApp::OnUpdateEpsilon(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
// Only the first id of the range logs "recent1"; the other three log "recentN".
void TestApp::OnRecent(UINT nID) { Note("app", "", nID == ID_TEST_RECENT ? "recent1" : "recentN"); }

void TestApp::OnUpdateRecent(CCmdUI* pCmdUI)
{
    // The list is null until a test creates one.
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

// ---- Fixture --------------------------------------------------------------------------------

void FrameTest::SetUp()
{
    Log().clear();
    std::wstring path = testpaths::BinDir() + L"\\afxtest.dll";
    // Loaded as data, the DLL only serves its resources; none of its code runs.
    m_hModule = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m_hModule, nullptr) << "missing " << std::string(path.begin(), path.end());
    // The handle has to be switched before the templates and the frame are made, since they find
    // their menus, keys and strings through it. The old one is kept for TearDown.
    m_hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hModule);

    m_app = std::make_unique<TestApp>();
    m_pTemplateA = new CMultiDocTemplate(IDR_TEST_DOC_A, RUNTIME_CLASS(TestDocA), RUNTIME_CLASS(TestChild),
                                         RUNTIME_CLASS(TestViewA));
    m_app->AddDocTemplate(m_pTemplateA);
    m_pTemplateB = new CMultiDocTemplate(IDR_TEST_DOC_B, RUNTIME_CLASS(TestDocB), RUNTIME_CLASS(TestChild),
                                         RUNTIME_CLASS(TestViewB));
    m_app->AddDocTemplate(m_pTemplateB);

    m_pFrame = new TestMainFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME));
    // Kept apart from m_pFrame, because the frame object may be gone once its window is destroyed,
    // while a window handle can still be tested with IsWindow.
    m_hFrame = m_pFrame->m_hWnd;
    m_app->m_pMainWnd = m_pFrame;
    m_pFrame->SetWindowPos(nullptr, 20, 20, 760, 520, SWP_NOZORDER);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
    ::SetForegroundWindow(m_hFrame);

    // A null path makes a new, untitled document. A is opened before B, so B's child ends up
    // active, and many tests start from that.
    m_pDocA = m_pTemplateA->OpenDocumentFile(nullptr);
    ASSERT_NE(m_pDocA, nullptr);
    m_pDocB = m_pTemplateB->OpenDocumentFile(nullptr);
    ASSERT_NE(m_pDocB, nullptr);
    Pump();
}

void FrameTest::TearDown()
{
    // TearDown also runs when an assertion ended SetUp early; without the DLL there is no
    // application yet.
    if (m_app) {
        if (::IsWindow(m_hFrame)) {
            m_app->CloseAllDocuments(FALSE);
            m_app->m_pMainWnd = nullptr;
            ::DestroyWindow(m_hFrame);
        }
        // The end of a main window posts WM_QUIT; it must not reach the
        // next test's loops.
        MSG msg;
        // The filter WM_QUIT to WM_QUIT takes out only this message and leaves others in the
        // queue.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_app->OnIdle(0);
        m_app.reset();
    }
    // Tests set keys such as num lock, and this state belongs to the thread, so it would carry
    // over into the next test.
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
    // Restored before the DLL is freed, so the library does not keep the handle of an unloaded
    // module.
    AfxSetResourceHandle(m_hPrevious);
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

void FrameTest::Pump(int milliseconds)
{
    // The loop condition looks at the signed difference to this time, which stays right when the
    // tick count wraps: with the end at 0x10 and the clock at 0xFFFFFFF0 it is -32, so the loop
    // goes on. The body runs at least once, even for 0 milliseconds.
    DWORD end = ::GetTickCount() + (DWORD)milliseconds;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PM_REMOVE has already taken the message out, so it is posted again for whoever waits
            // for it, and pumping stops.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while ((LONG)(::GetTickCount() - end) < 0);
}

void FrameTest::PressKey(HWND hwnd, UINT vk, bool control)
{
    BYTE keys[256] = {};
    // Accelerators read Ctrl from the thread's key state, not from the message; the high bit 0x80
    // means the key is down.
    if (control)
        keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
    // The library's loop takes it: filter, pre-translation, dispatch.
    MSG msg;
    // PumpMessage would wait on an empty queue, so a look without removing comes first. WM_QUIT is
    // left in place, and 200 rounds are the limit in case messages keep coming.
    for (int i = 0; i < 200 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT; ++i)
        if (!m_app->PumpMessage())
            break;
    BYTE none[256] = {};
    ::SetKeyboardState(none);
}

// Goes by the document's first view, so with two frames on one document it gives that view's
// frame. A null document or one without views gives null.
TestChild* FrameTest::ChildOf(CDocument* pDoc) const
{
    TestView* view = ViewOf(pDoc);
    return view ? dynamic_cast<TestChild*>(view->GetParentFrame()) : nullptr;
}

TestView* FrameTest::ViewOf(CDocument* pDoc) const
{
    // A null document and a document without views both end in a null position, and so in a null
    // result.
    POSITION pos = pDoc ? pDoc->GetFirstViewPosition() : nullptr;
    return pos ? dynamic_cast<TestView*>(pDoc->GetNextView(pos)) : nullptr;
}

} // namespace frametest
