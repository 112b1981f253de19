// tests/afx/FrameTest.cpp
// The frame classes on real windows: an MDI frame loaded from resources
// with a toolbar in a rebar and a status bar, two children of two
// templates. Creation, command routing, CCmdUI on menus and toolbar
// buttons, status prompts and panes, accelerators, menu switching and the
// documents' life.
#include "tests/afx/FrameFixture.h"

#include <algorithm>
#include <htmlhelp.h>

#include "afx/Preview.h"
#include "tests/support/TestPaths.h"

using namespace frametest;

namespace {

bool ItemEnabled(CMenu* menu, UINT id) { return !(menu->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)); }
bool ItemChecked(CMenu* menu, UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

CString PaneShown(CStatusBar& bar, int pane) { return bar.GetStatusBarCtrl().GetText(pane); }

// The log expected from one action: that entry, or nothing for null.
std::vector<std::string> Only(const char* entry)
{
    return entry ? std::vector<std::string>{entry} : std::vector<std::string>{};
}

} // namespace

TEST_F(FrameTest, CreatedFromResources)
{
    // Title, menu, icon and keys of resource IDR_TEST_FRAME.
    EXPECT_STREQ(m_pFrame->GetTitle(), L"Frame Test");
    EXPECT_NE(m_pFrame->m_hMenuDefault, nullptr);
    EXPECT_NE(m_pFrame->m_hAccelTable, nullptr);
    EXPECT_NE((HICON)::GetClassLongPtrW(m_hFrame, GCLP_HICON), nullptr);
    EXPECT_NE(m_pFrame->m_hWndMDIClient, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(m_pFrame->m_hWndMDIClient), AFX_IDW_PANE_FIRST);

    // Toolbar buttons from the toolbar resource, inside the rebar, still
    // owned by the frame.
    CToolBar& tb = m_pFrame->m_toolBar;
    ASSERT_EQ(tb.GetCount(), 4);
    EXPECT_EQ(tb.GetItemID(0), (UINT)ID_TEST_ALPHA);
    EXPECT_EQ(tb.GetItemID(1), (UINT)ID_SEPARATOR);
    EXPECT_EQ(tb.GetItemID(3), (UINT)ID_TEST_ZETA);
    EXPECT_EQ(tb.CommandToIndex(ID_TEST_BETA), 2);
    EXPECT_EQ(::GetParent(tb.m_hWnd), m_pFrame->m_reBar.m_hWnd);
    EXPECT_EQ(tb.GetOwner(), m_pFrame);
    EXPECT_EQ(tb.GetDockingFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->m_reBar.GetReBarCtrl().GetBandCount(), 1u);
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR), &m_pFrame->m_statusBar);
    EXPECT_EQ(m_pFrame->GetDockStyle(), (DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));

    // Panes by indicator ids.
    CStatusBar& sb = m_pFrame->m_statusBar;
    ASSERT_EQ(sb.GetCount(), 4);
    EXPECT_EQ(sb.CommandToIndex(ID_INDICATOR_NUM), 3);
    EXPECT_STREQ(sb.GetPaneText(2), L"CAP");
    UINT id, style;
    int width;
    sb.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(width, 90);
    sb.GetPaneInfo(0, id, style, width);
    EXPECT_TRUE(style & SBPS_STRETCH);

    // Layout: rebar on top, status bar at the bottom, the MDI client between.
    CRect client, rebar, status, mdi;
    m_pFrame->GetClientRect(&client);
    m_pFrame->m_reBar.GetWindowRect(&rebar);
    m_pFrame->ScreenToClient(&rebar);
    sb.GetWindowRect(&status);
    m_pFrame->ScreenToClient(&status);
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &mdi);
    m_pFrame->ScreenToClient(&mdi);
    EXPECT_EQ(rebar.top, 0);
    EXPECT_GT(rebar.Height(), 15);
    EXPECT_EQ(mdi.top, rebar.bottom);
    EXPECT_EQ(mdi.bottom, status.top);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(mdi.Width(), client.Width());

    // Two children, one document each, B active; views updated once.
    EXPECT_EQ(m_pFrame->MDIGetActive(), ChildOf(m_pDocB));
    EXPECT_NE(ChildOf(m_pDocA), ChildOf(m_pDocB));
    EXPECT_EQ(m_pFrame->GetActiveDocument(), m_pDocB);
    EXPECT_EQ(LogOf("viewA:initial").size(), 1u);
    EXPECT_EQ(LogOf("viewB:initial").size(), 1u);
    EXPECT_EQ(static_cast<TestDoc*>(m_pDocA)->m_nNew, 1);
    EXPECT_EQ(m_pDocA->GetDocTemplate(), m_pTemplateA);
    POSITION pos = m_pTemplateB->GetFirstDocPosition();
    EXPECT_EQ(m_pTemplateB->GetNextDoc(pos), m_pDocB);
    EXPECT_EQ(pos, nullptr);

    // Titles from the templates' document names.
    EXPECT_STREQ(m_pDocA->GetTitle(), L"Alpha1");
    EXPECT_STREQ(m_pDocB->GetTitle(), L"Βήτα1");
    CString caption;
    ChildOf(m_pDocB)->GetWindowText(caption);
    EXPECT_STREQ(caption, L"Βήτα1");
    m_app->OnIdle(0);
    m_pFrame->GetWindowText(caption);
    EXPECT_STREQ(caption, L"Frame Test - Βήτα1");
}

TEST_F(FrameTest, ViewActivationFollowsTheActiveChild)
{
    // Each view heard of its child becoming active, A's also of losing it.
    std::vector<std::string> expect = {"viewA:active", "viewA:inactive", "viewB:active"};
    EXPECT_EQ(LogOf("viewA:act").size() + LogOf("viewA:inact").size() + LogOf("viewB:act").size(), 3u);
    std::vector<std::string> seen;
    for (const std::string& e : Log())
        if (e.find("active") != std::string::npos)
            seen.push_back(e);
    EXPECT_EQ(seen, expect);

    Log().clear();
    m_pFrame->MDIActivate(ChildOf(m_pDocA));
    expect = {"viewB:inactive", "viewA:active"};
    EXPECT_EQ(Log(), expect);
    EXPECT_EQ(m_pFrame->GetActiveFrame(), ChildOf(m_pDocA));
    EXPECT_EQ(m_pFrame->GetActiveFrame()->GetActiveView(), ViewOf(m_pDocA));

    // MDI next goes round the children.
    Log().clear();
    Command(ID_WINDOW_NEXT);
    EXPECT_EQ(m_pFrame->MDIGetActive(), ChildOf(m_pDocB));
}

TEST_F(FrameTest, CommandsRouteViewDocumentChildMainApplication)
{
    struct Case { UINT id; const char* expect; const char* why; };
    const Case cases[] = {
        {ID_TEST_ALPHA, "viewB:alpha", "the active view"},
        {ID_TEST_BETA, "docB:beta", "its document"},
        {ID_TEST_GAMMA, "childB:gamma", "its child frame"},
        {ID_TEST_DELTA, "main:delta", "the main frame"},
        {ID_TEST_EPSILON, "app:epsilon", "the application"},
        {ID_TEST_ETA, "viewB:eta", "handled everywhere: the view first"},
        {ID_TEST_ZETA, nullptr, "handled nowhere"},
    };
    for (const Case& c : cases) {
        Log().clear();
        Command(c.id);
        EXPECT_EQ(Log(), Only(c.expect)) << c.why;
    }
    // The other child's view and document are not on the route.
    m_pFrame->MDIActivate(ChildOf(m_pDocA));
    Log().clear();
    Command(ID_TEST_ALPHA);
    Command(ID_TEST_BETA);
    std::vector<std::string> expect = {"viewA:alpha", "docA:beta"};
    EXPECT_EQ(Log(), expect);

    // A toolbar button's command takes the same route.
    Log().clear();
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_ALPHA, BN_CLICKED), (LPARAM)m_pFrame->m_toolBar.m_hWnd);
    expect = {"viewA:alpha"};
    EXPECT_EQ(Log(), expect);
}

TEST_F(FrameTest, MenuItemsUpdatedWhenTheirMenuOpens)
{
    // B is active and has no menu of its own: the frame's menu is shown.
    ASSERT_EQ(::GetMenu(m_hFrame), m_pFrame->m_hMenuDefault);
    struct Case { UINT id; bool enabled; bool checked; const char* why; };
    const Case cases[] = {
        {ID_TEST_ALPHA, true, true, "the view's update handler checks it"},
        {ID_TEST_BETA, true, false, "the document handles it"},
        {ID_TEST_GAMMA, true, false, "the child frame handles it"},
        {ID_TEST_DELTA, false, false, "the main frame's update handler disables it"},
        {ID_TEST_EPSILON, true, true, "the application's update handler checks it"},
        {ID_TEST_ZETA, false, false, "no handler anywhere"},
        {ID_TEST_ETA, true, false, "handled everywhere"},
    };
    CMenu* commands = Popup(1);
    ASSERT_NE(commands, nullptr);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)commands->m_hMenu, MAKELPARAM(1, FALSE));
    for (const Case& c : cases) {
        EXPECT_EQ(ItemEnabled(commands, c.id), c.enabled) << c.why;
        EXPECT_EQ(ItemChecked(commands, c.id), c.checked) << c.why;
    }
    // Without automatic disabling an item without handler stays enabled.
    m_pFrame->m_bAutoMenuEnable = FALSE;
    commands->EnableMenuItem(ID_TEST_ZETA, MF_BYCOMMAND | MF_ENABLED);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)commands->m_hMenu, MAKELPARAM(1, FALSE));
    EXPECT_TRUE(ItemEnabled(commands, ID_TEST_ZETA));
    m_pFrame->m_bAutoMenuEnable = TRUE;

    // The Window commands need an active child.
    CMenu* window = Popup(2);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)window->m_hMenu, MAKELPARAM(2, FALSE));
    EXPECT_TRUE(ItemEnabled(window, ID_WINDOW_CASCADE));
}

TEST_F(FrameTest, RecentFilesRebuildTheFileMenu)
{
    m_app->m_pRecentFileList = new CRecentFileList(ID_TEST_RECENT, L"Recent File List", L"File%d", 4, 0);
    m_app->AddToRecentFileList(L"C:\\Fam\\Smith & Jones.kyv");
    m_app->AddToRecentFileList(L"C:\\Fam\\Ιωάννης.kyv");
    CMenu* file = Popup(0);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->m_hMenu, MAKELPARAM(0, FALSE));
    ASSERT_EQ(file->GetMenuItemCount(), 5);
    CString text;
    file->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&1 C:\\Fam\\Ιωάννης.kyv");
    file->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&2 C:\\Fam\\Smith && Jones.kyv");
    EXPECT_TRUE(ItemEnabled(file, ID_TEST_RECENT + 1));
    EXPECT_EQ(file->GetMenuItemID(4), (UINT)ID_APP_EXIT);
    Log().clear();
    Command(ID_TEST_RECENT + 1);
    std::vector<std::string> expect = {"app:recentN"};
    EXPECT_EQ(Log(), expect);
}

TEST_F(FrameTest, ToolbarButtonsUpdatedAtIdle)
{
    CToolBarCtrl& ctrl = m_pFrame->m_toolBar.GetToolBarCtrl();
    ASSERT_TRUE(ctrl.IsButtonEnabled(ID_TEST_ZETA));   // as loaded
    m_app->OnIdle(0);
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_TEST_ALPHA));
    EXPECT_TRUE(ctrl.IsButtonChecked(ID_TEST_ALPHA));
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_TEST_BETA));
    EXPECT_FALSE(ctrl.IsButtonChecked(ID_TEST_BETA));
    EXPECT_FALSE(ctrl.IsButtonEnabled(ID_TEST_ZETA));

    // The disabled button is drawn from its image's shape: the image's
    // silver background stays the button face, not a grey square. The bar
    // paints into a bitmap of its own.
    {
        RECT r;
        ASSERT_TRUE(ctrl.SendMessage(TB_GETITEMRECT, ctrl.SendMessage(TB_COMMANDTOINDEX, ID_TEST_ZETA), (LPARAM)&r));
        RECT bar;
        ctrl.GetClientRect(&bar);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, bar.right, bar.bottom);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bmp);
        const COLORREF face = ::GetSysColor(COLOR_3DFACE);
        HBRUSH brush = ::CreateSolidBrush(face);
        ::FillRect(dc, &bar, brush);
        ::DeleteObject(brush);
        ctrl.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        // The image's 16 x 15 pixels in the middle of the button.
        const int x0 = (r.left + r.right - 16) / 2, y0 = (r.top + r.bottom - 15) / 2;
        int faced = 0;
        for (int y = y0; y < y0 + 15; ++y)
            for (int x = x0; x < x0 + 16; ++x) faced += ::GetPixel(dc, x, y) == face;
        ::SelectObject(dc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
        EXPECT_GT(faced, 16 * 15 / 3) << "the disabled button shows a square instead of its image's shape";
    }

    // With no document open the document's command has no handler.
    m_app->CloseAllDocuments(FALSE);
    m_app->OnIdle(0);
    EXPECT_FALSE(ctrl.IsButtonEnabled(ID_TEST_BETA));
    EXPECT_FALSE(ctrl.IsButtonEnabled(ID_TEST_ALPHA));
}

TEST_F(FrameTest, StatusPromptsAndPanes)
{
    CStatusBar& sb = m_pFrame->m_statusBar;
    Pump();
    EXPECT_STREQ(sb.GetPaneText(0), L"Ready");   // posted at creation

    struct Case { WPARAM id; const wchar_t* text; const wchar_t* expect; const char* why; };
    const Case cases[] = {
        {ID_TEST_GAMMA, nullptr, L"Gamma prompt", "prompt cut before the line feed"},
        {ID_TEST_BETA, nullptr, L"Run the beta command", "a string without line feed whole"},
        {0, L"Ιωάννης Παπαδόπουλος — Иван", L"Ιωάννης Παπαδόπουλος — Иван", "a text of its own"},
        {ID_TEST_ZETA, nullptr, L"", "no string"},
    };
    UINT previous = AFX_IDS_IDLEMESSAGE;
    for (const Case& c : cases) {
        LRESULT r = m_pFrame->SendMessage(WM_SETMESSAGESTRING, c.id, (LPARAM)c.text);
        EXPECT_EQ((UINT)r, previous) << c.why;
        previous = (UINT)c.id;
        EXPECT_STREQ(sb.GetPaneText(0), c.expect) << c.why;
        EXPECT_STREQ(PaneShown(sb, 0), c.expect) << c.why;
    }
    m_pFrame->SendMessage(WM_POPMESSAGESTRING);
    EXPECT_STREQ(sb.GetPaneText(0), L"Ready");

    // Menu prompts follow the selection and end with the menu.
    CMenu* commands = Popup(1);
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_DELTA, MF_STRING), (LPARAM)commands->m_hMenu);
    EXPECT_STREQ(sb.GetPaneText(0), L"Delta & co.");
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP), (LPARAM)m_pFrame->GetMenu()->m_hMenu);
    EXPECT_STREQ(sb.GetPaneText(0), L"");
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ(sb.GetPaneText(0), L"Ready");

    // Panes by number; an unknown pane is refused.
    EXPECT_TRUE(sb.SetPaneText(1, L"Nº 42"));
    EXPECT_STREQ(PaneShown(sb, 1), L"Nº 42");
    EXPECT_FALSE(sb.SetPaneText(100, L""));
    EXPECT_FALSE(sb.SetPaneText(-1, L""));

    // The num-lock pane follows the key at idle; its text stays in the list.
    BYTE keys[256] = {};
    keys[VK_NUMLOCK] = 0x01;
    ::SetKeyboardState(keys);
    m_app->OnIdle(0);
    EXPECT_STREQ(PaneShown(sb, 3), L"NUM");
    keys[VK_NUMLOCK] = 0;
    ::SetKeyboardState(keys);
    m_app->OnIdle(0);
    EXPECT_STREQ(PaneShown(sb, 3), L"");
    EXPECT_STREQ(sb.GetPaneText(3), L"NUM");
    EXPECT_TRUE(sb.GetPaneStyle(3) & SBPS_DISABLED);
}

TEST_F(FrameTest, ToolTipsAndFlyByPrompts)
{
    struct Case { UINT id; const wchar_t* tip; };
    const Case cases[] = {
        {ID_TEST_ALPHA, L"Alpha tip"},
        {ID_TEST_GAMMA, L"Gamma tip"},
        {ID_TEST_BETA, L""},
        {ID_TEST_ZETA, L""},
    };
    for (const Case& c : cases) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = m_pFrame->m_toolBar.GetToolBarCtrl().GetToolTips();
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_GETDISPINFOW;
        m_pFrame->SendMessage(WM_NOTIFY, c.id, (LPARAM)&info);
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, c.tip) << c.id;
    }
    EXPECT_NE(m_pFrame->m_toolBar.GetToolBarCtrl().GetToolTips(), nullptr);

    // The hot button's prompt while the mouse is over it.
    CStatusBar& sb = m_pFrame->m_statusBar;
    CToolBarCtrl& ctrl = m_pFrame->m_toolBar.GetToolBarCtrl();
    ctrl.SetHotItem(0);
    EXPECT_STREQ(sb.GetPaneText(0), L"Run the alpha command");
    ctrl.SetHotItem(-1);
    EXPECT_STREQ(sb.GetPaneText(0), L"Ready");
    // Without fly-by the status bar keeps its text.
    m_pFrame->m_toolBar.SetBarStyle(m_pFrame->m_toolBar.GetBarStyle() & ~CBRS_FLYBY);
    ctrl.SetHotItem(2);
    EXPECT_STREQ(sb.GetPaneText(0), L"Ready");
}

TEST_F(FrameTest, AcceleratorsOfChildThenFrame)
{
    HWND viewB = ViewOf(m_pDocB)->m_hWnd;
    struct Case { UINT vk; bool control; const char* expect; const char* why; };
    const Case casesB[] = {
        {VK_F7, false, nullptr, "the frame's table, but the command's update handler disables it"},
        {'A', true, "viewB:alpha", "Ctrl+A through the frame's table to the view"},
        {VK_F8, false, "app:epsilon", "B has no table of its own"},
        {'A', false, nullptr, "A without Ctrl is no key of a table"},
    };
    for (const Case& c : casesB) {
        Log().clear();
        PressKey(viewB, c.vk, c.control);
        EXPECT_EQ(Log(), Only(c.expect)) << c.why;
    }
    // A's template has its own table, which comes first.
    m_pFrame->MDIActivate(ChildOf(m_pDocA));
    Log().clear();
    PressKey(ViewOf(m_pDocA)->m_hWnd, VK_F8);
    std::vector<std::string> expect = {"childA:gamma"};
    EXPECT_EQ(Log(), expect);
    // Every message of the library's loop went through the filter first.
    EXPECT_GT(m_app->m_nLibraryLoopMessages, 0);
    // A disabled frame (a modal dialog is up) translates no keys.
    m_pFrame->EnableWindow(FALSE);
    Log().clear();
    PressKey(ViewOf(m_pDocA)->m_hWnd, 'A', true);
    EXPECT_TRUE(Log().empty());
    m_pFrame->EnableWindow(TRUE);
}

TEST_F(FrameTest, MenuBarFollowsTheActiveChild)
{
    EXPECT_EQ(::GetMenu(m_hFrame), m_pFrame->m_hMenuDefault);
    m_pFrame->MDIActivate(ChildOf(m_pDocA));
    EXPECT_EQ(::GetMenu(m_hFrame), m_pTemplateA->m_hMenuShared);
    m_pFrame->MDIActivate(ChildOf(m_pDocB));
    EXPECT_EQ(::GetMenu(m_hFrame), m_pFrame->m_hMenuDefault);
    // Closing B leaves A active with its menu; closing A too, the frame's.
    ChildOf(m_pDocB)->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(::GetMenu(m_hFrame), m_pTemplateA->m_hMenuShared);
    ChildOf(m_pDocA)->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(::GetMenu(m_hFrame), m_pFrame->m_hMenuDefault);
    m_app->OnIdle(0);
    CString caption;
    m_pFrame->GetWindowText(caption);
    EXPECT_STREQ(caption, L"Frame Test");
}

TEST_F(FrameTest, DocumentsLiveWithTheirViews)
{
    // Updates reach every view of the document but the sender.
    CFrameWnd* secondFrame = m_pTemplateA->CreateNewFrame(m_pDocA, ChildOf(m_pDocA));
    ASSERT_NE(secondFrame, nullptr);
    m_pTemplateA->InitialUpdateFrame(secondFrame, m_pDocA);
    ASSERT_EQ(m_pDocA->GetViewCount(), 2);
    m_app->OnIdle(0);
    CString caption;
    secondFrame->GetWindowText(caption);
    EXPECT_STREQ(caption, L"Alpha1:2");
    Log().clear();
    m_pDocA->UpdateAllViews(ViewOf(m_pDocA), 7);
    std::vector<std::string> expect = {"viewA:update7"};
    EXPECT_EQ(Log(), expect);

    // Closing one of two frames keeps the document.
    secondFrame->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(m_pDocA->GetViewCount(), 1);
    EXPECT_TRUE(LogOf("docA:close").empty());

    // A view exchanged while the document's auto-delete is off: the
    // document survives the loss of its last view and takes the new one.
    TestChild* child = ChildOf(m_pDocA);
    CView* old = ViewOf(m_pDocA);
    m_pDocA->m_bAutoDelete = FALSE;
    old->DestroyWindow();
    m_pDocA->m_bAutoDelete = TRUE;
    EXPECT_EQ(m_pDocA->GetViewCount(), 0);
    EXPECT_EQ(child->GetActiveView(), nullptr);
    EXPECT_TRUE(LogOf("docA:close").empty());
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestViewB);
    context.m_pCurrentDoc = m_pDocA;
    CWnd* view = child->CreateView(&context);
    ASSERT_NE(view, nullptr);
    child->RecalcLayout();
    Log().clear();
    view->SendMessage(WM_INITIALUPDATE);
    child->SetActiveView(static_cast<CView*>(view));
    EXPECT_EQ(m_pDocA->GetViewCount(), 1);
    expect = {"viewA:initial", "viewA:update", "viewA:active"};
    EXPECT_EQ(Log(), expect);

    // The last frame closes its document, which leaves its template.
    child->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(LogOf("docA:close").size(), 1u);
    EXPECT_EQ(m_pTemplateA->GetFirstDocPosition(), nullptr);
    m_pDocA = nullptr;
}

TEST_F(FrameTest, ClosingTheMainWindowClosesEverything)
{
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(m_hFrame));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(LogOf("docA:close").size(), 1u);
    EXPECT_EQ(LogOf("docB:close").size(), 1u);
    EXPECT_EQ(m_pTemplateA->GetFirstDocPosition(), nullptr);
    EXPECT_EQ(m_pTemplateB->GetFirstDocPosition(), nullptr);
    MSG msg;
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

namespace {
struct HelpCall { UINT command; DWORD_PTR data; };
std::vector<HelpCall> g_help;
HWND RecordHelp(HWND, LPCWSTR, UINT command, DWORD_PTR data)
{
    g_help.push_back({command, data});
    return nullptr;
}
} // namespace

TEST_F(FrameTest, HelpGoesToTheFocusedViewElseTheFrame)
{
    AFX_HTMLHELP_PROC previous = AfxSetHtmlHelpProc(RecordHelp);
    g_help.clear();
    m_pFrame->MDIActivate(ChildOf(m_pDocA));
    ViewOf(m_pDocA)->SetFocus();
    Log().clear();
    Command(ID_HELP);
    std::vector<std::string> expect = {"viewA:help"};
    EXPECT_EQ(Log(), expect);
    EXPECT_TRUE(g_help.empty());

    m_pFrame->MDIActivate(ChildOf(m_pDocB));
    ViewOf(m_pDocB)->SetFocus();
    Command(ID_HELP);
    ASSERT_EQ(g_help.size(), 1u);
    EXPECT_EQ(g_help[0].command, (UINT)HH_HELP_CONTEXT);
    EXPECT_EQ(g_help[0].data, (DWORD_PTR)(0x20000 + IDR_TEST_FRAME));
    Command(ID_HELP_FINDER);
    ASSERT_EQ(g_help.size(), 2u);
    EXPECT_EQ(g_help[1].command, (UINT)HH_DISPLAY_TOC);
    AfxSetHtmlHelpProc(previous);
}

TEST_F(FrameTest, WaitCursorNestsAndHoldsOverTheFrame)
{
    EXPECT_FALSE(AfxIsWaitCursor());
    {
        CWaitCursor outer;
        m_pFrame->BeginWaitCursor();
        EXPECT_TRUE(AfxIsWaitCursor());
        m_pFrame->EndWaitCursor();
        EXPECT_TRUE(AfxIsWaitCursor());
        // The frame keeps the wait cursor up for its children.
        EXPECT_TRUE(m_pFrame->SendMessage(WM_SETCURSOR, (WPARAM)ViewOf(m_pDocB)->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    }
    EXPECT_FALSE(AfxIsWaitCursor());
}

TEST_F(FrameTest, PreviewTakesTheMainFrameOverTheChildren)
{
    HMENU menu = ::GetMenu(m_hFrame);
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_pFrame->IsInPreviewMode());
    CView* preview = m_pFrame->GetActiveView();
    ASSERT_NE(dynamic_cast<CPreviewView*>(preview), nullptr);
    EXPECT_FALSE(::IsWindowVisible(m_pFrame->m_hWndMDIClient));
    EXPECT_FALSE(m_pFrame->m_reBar.IsWindowVisible());
    EXPECT_FALSE(m_pFrame->m_statusBar.IsWindowVisible());
    EXPECT_EQ(::GetMenu(m_hFrame), nullptr);
    // The children's views are off the route meanwhile.
    Log().clear();
    Command(ID_TEST_ALPHA);
    Command(ID_TEST_DELTA);
    std::vector<std::string> expect = {"main:delta"};
    EXPECT_EQ(Log(), expect);
    // No keys of the tables either.
    PressKey(preview->m_hWnd, 'A', true);
    EXPECT_EQ(Log(), expect);

    Command(AFX_ID_PREVIEW_CLOSE);
    Pump();
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_TRUE(::IsWindowVisible(m_pFrame->m_hWndMDIClient));
    EXPECT_TRUE(m_pFrame->m_statusBar.IsWindowVisible());
    EXPECT_EQ(::GetMenu(m_hFrame), menu);
    EXPECT_EQ(m_pFrame->MDIGetActive(), ChildOf(m_pDocB));
    Log().clear();
    Command(ID_TEST_ALPHA);
    expect = {"viewB:alpha"};
    EXPECT_EQ(Log(), expect);
    CRect client, mdi;
    m_pFrame->GetClientRect(&client);
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &mdi);
    EXPECT_LT(mdi.Height(), client.Height());   // the bars have their room again
}

namespace {
std::vector<std::wstring> g_questions;
int g_answer = IDNO;
int AnswerBox(HWND, LPCWSTR text, UINT) { g_questions.push_back(text); return g_answer; }
} // namespace

TEST_F(FrameTest, DocumentFilesOpenSaveAndAskBeforeClosing)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"Ahnen Łódź.dat");
    TestDoc* doc = static_cast<TestDoc*>(m_pDocA);
    doc->m_strData = L"Ιωάννης · Иван · 山田";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    m_app->m_pRecentFileList = new CRecentFileList(ID_TEST_RECENT, L"Recent File List", L"File%d", 4, 0);

    // Opening the file makes a new document in a new child, on the recent list.
    CDocument* opened = m_app->OpenDocumentFile(path.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, m_pDocA);
    EXPECT_STREQ(static_cast<TestDoc*>(opened)->m_strData, L"Ιωάννης · Иван · 山田");
    EXPECT_STREQ(opened->GetTitle(), L"Ahnen Łódź.dat");
    EXPECT_EQ(opened->GetPathName().CompareNoCase(path.c_str()), 0);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0].CompareNoCase(path.c_str()), 0);
    EXPECT_EQ(m_pFrame->MDIGetActive(), ChildOf(opened));
    // The same file again (other case) brings that document forward.
    m_pFrame->MDIActivate(ChildOf(m_pDocB));
    CString upper = path.c_str();
    upper.MakeUpper();
    EXPECT_EQ(m_app->OpenDocumentFile(upper), opened);
    EXPECT_EQ(m_pFrame->MDIGetActive(), ChildOf(opened));
    // A file that cannot be read leaves nothing behind.
    AFX_MESSAGEBOX_PROC previous = AfxSetMessageBoxProc(AnswerBox);
    g_questions.clear();
    EXPECT_EQ(m_app->OpenDocumentFile(dir.File(L"missing.dat").c_str()), nullptr);
    EXPECT_EQ(g_questions.size(), 1u);
    int docs = 0;
    for (POSITION pos = m_pTemplateA->GetFirstDocPosition(); pos; m_pTemplateA->GetNextDoc(pos))
        ++docs;
    EXPECT_EQ(docs, 2);

    // A modified document asks before its last frame closes: Cancel keeps
    // it, No closes it.
    opened->SetModifiedFlag();
    g_questions.clear();
    Log().clear();
    g_answer = IDCANCEL;
    ChildOf(opened)->SendMessage(WM_CLOSE);
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_NE(g_questions[0].find(L"Ahnen Łódź.dat"), std::wstring::npos);
    EXPECT_NE(ChildOf(opened), nullptr);
    EXPECT_TRUE(LogOf("docA:close").empty());
    g_answer = IDNO;
    ChildOf(opened)->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(LogOf("docA:close").size(), 1u);
    AfxSetMessageBoxProc(previous);
}
