// tests/app/ApplicationTest.cpp
// The application object started in the test process on a scratch profile
// with the sample family file: the main frame (window class, toolbar in
// the rebar, seven status panes, the private messages, the minimum size,
// the ordinance commands), the maximised child with its view and
// ReplaceView, the caps-lock pane, the screenshot main-frame.png; then
// closing writes the Start Up keys and ExitInstance ends in order. The
// commands of the maintenance and search layers reach their screens.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "afx/AfxMessages.h"
#include "afx/Document.h"
#include "afx/View.h"
#include "app/JXApp.h"
#include "views/JXDoc.h"
#include "app/JXMDIChildWnd.h"
#include "app/MainFrame.h"
#include "app/ShellBackupHost.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/engine/FamilyFile.h"
#include "app/AppServicesInstall.h"
#include "base/Progress.h"
#include "ui/Progress.h"
#include "db/model/RecordKinds.h"
#include "edit/DittoList.h"
#include "lang/KyvRes.h"
#include "search/SearchServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "views/IndividualView.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MessageBox.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyView.h"
#include "views/PedigreeView.h"

#include <htmlhelp.h>

namespace {

// Starts the application object in the test process on a scratch profile, drives its frame with
// window messages and commands, and checks the windows, registry values and captured message boxes
// that result. Tests that need a family file copy the shared sample into their own folder, so
// their changes do not reach other tests. The order of the locals matters: they are destroyed in
// reverse, so a profile or box capture declared before the application is still there when the
// application ends. Modal dialogs are answered by a step queued before the command that opens
// them, because the command does not return while the dialog is up.
const std::wstring kStartUp = apptest::StartUpKey();

using apptest::StartedApp;

// Copies the pane's text into a std::wstring, so that it is compared by content with the literals
// in the tables of the tests.
std::wstring PaneText(CMainFrame* f, int pane)
{
    return std::wstring((const wchar_t*)f->m_wndStatusBar.GetPaneText(pane));
}

} // namespace

// The copy gets a name with è in it, so the stored path and the child's title are both checked
// with a letter outside ASCII.
TEST(Application, StartsOnTheSampleFileWithItsFrame)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"Lefèvre family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);

    wchar_t cls[64] = {};
    GetClassNameW(f->m_hWnd, cls, 64);
    EXPECT_STREQ(cls, L"Kyv5MainWndXQW");
    EXPECT_EQ(s.app.m_strFilePath, file);
    EXPECT_TRUE(s.app.m_bFileOpen);
    EXPECT_EQ(GetParent(f->m_wndToolBar.m_hWnd), f->m_wndReBar.m_hWnd) << "the toolbar is the rebar's band";
    EXPECT_EQ(f->m_wndToolBar.GetToolBarCtrl().GetButtonCount(), 16);
    EXPECT_EQ(f->m_wndStatusBar.GetCount(), 7);
    // The array starts at pane 1, hence the index i - 1: pane 3 is checked against widths[2],
    // which is 31. Panes 0 and 6 are counted above but not measured.
    const int widths[] = {90, 90, 31, 31, 31};
    for (int i = 1; i <= 5; ++i) {
        UINT id = 0, style = 0;
        int cx = 0;
        f->m_wndStatusBar.GetPaneInfo(i, id, style, cx);
        EXPECT_EQ(cx, widths[i - 1]) << "pane " << i;
    }
    RECT r;
    GetWindowRect(f->m_hWnd, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right - r.left, 1100);

    // The child is maximised and shows the family view.
    BOOL maximized = FALSE;
    CMDIChildWnd* child = f->MDIGetActive(&maximized);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(s.app.m_nViewType, 0);
    EXPECT_NE(dynamic_cast<CJXView2*>(child->GetActiveView()), nullptr);
    EXPECT_EQ(apptest::WindowTitle(child->m_hWnd), L"Lefèvre family.kyv");
    // With one child open, the search from the start finds it and the search after it finds
    // nothing. The third call shows that the call before left no position behind, or it would not
    // find the child again.
    EXPECT_EQ(f->GetNextChildFrame(), child);
    EXPECT_EQ(f->GetNextChildFrame(child), nullptr);
    EXPECT_EQ(f->GetNextChildFrame(), child) << "every search starts at the first child";

    // The frame is topmost only while its picture is taken, so that other windows do not cover it,
    // and the pump lets it paint first.
    SetWindowPos(f->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    uitest::Pump(300);
    windowshot::Screenshot(f->m_hWnd, L"main-frame.png");
    SetWindowPos(f->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // The view switch keeps the document; the same class keeps the view.
    auto* jxChild = dynamic_cast<CJXMDIChildWnd*>(child);
    ASSERT_NE(jxChild, nullptr);
    // Kept to compare by address: asking for the class already shown must answer 1 and leave this
    // very view in place.
    CView* before = jxChild->GetActiveView();
    EXPECT_EQ(jxChild->ReplaceView(RUNTIME_CLASS(CJXView2), TRUE), 1);
    EXPECT_EQ(jxChild->GetActiveView(), before);
    // The document is read through the old view before the exchange, then compared with the one
    // the new view holds. Equal pointers show that the exchange did not load the file a second
    // time.
    CDocument* doc = before->GetDocument();
    EXPECT_EQ(jxChild->ReplaceView(RUNTIME_CLASS(CIndividualView), FALSE), 1);
    EXPECT_NE(dynamic_cast<CIndividualView*>(jxChild->GetActiveView()), nullptr);
    EXPECT_EQ(jxChild->GetActiveView()->GetDocument(), doc);
    // The view type follows the class shown: it was 0 with CJXView2 above and is 2 with
    // CIndividualView.
    EXPECT_EQ(s.app.m_nViewType, 2);
    EXPECT_TRUE(s.app.m_bFileOpen) << "the file stays open across the exchange";
}

// One running application serves all these message checks, so what a step leaves behind is seen by
// the next: the pane texts, the list of captured boxes and the accelerator window. A new step has
// to allow for that, or put its own state back.
TEST(Application, FrameMessages)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);

    // 0x8064: numbers into panes 1-4, a text into pane 0, -1 empties.
    struct { WPARAM w; LPARAM l; LRESULT result; int pane; const wchar_t* text; } status[] = {
        {1, 23, 1, 1, L"RIN 23"}, {2, 6, 1, 2, L"MRIN 6"}, {3, 2, 1, 3, L"M 2"}, {4, 10, 1, 4, L"C 10"},
        {100, (LPARAM)L"Ναι, 准备好了", 1, 0, L"Ναι, 准备好了"}, {2, -1, 1, 2, L""},
    };
    // The last row empties pane 2 after an earlier row put MRIN 6 there, so the empty text shows
    // that something was taken away. In the row with 100, the LPARAM is a pointer to the text and
    // the pane to check is 0.
    for (const auto& c : status) {
        EXPECT_EQ(f->SendMessage(kMsgSetStatusText, c.w, c.l), c.result);
        EXPECT_EQ(PaneText(f, c.pane), c.text);
    }
    // With -1 the 100 counts as a pane number and not as the sign for a text, so the answer is 0.
    // The check for no boxes further down shows that this case passes without a message.
    EXPECT_EQ(f->SendMessage(kMsgSetStatusText, 100, -1), 0) << "there is no pane 100";

    // Prompts into pane 0: a string is cut before its line feed (its tip
    // follows), one without a line feed goes whole, a text as passed; each
    // answer is the id before.
    const struct { WPARAM id; const wchar_t* text; const wchar_t* shown; } prompts[] = {
        {ID_FAMILY_FILE_OPEN, nullptr, L"Opens a family file"},
        {IDS_NOT_BUILT_YET, nullptr, L"%s is not built yet."},
        {0, L"Γειά\nσου", L"Γειά\nσου"},
        {ID_FAMILY_FILE_OPEN, nullptr, L"Opens a family file"},
    };
    for (size_t i = 0; i < std::size(prompts); ++i) {
        LRESULT before = f->SendMessage(WM_SETMESSAGESTRING, prompts[i].id, (LPARAM)prompts[i].text);
        // The first answer depends on what start-up last showed, so it is not checked. From then
        // on it must be the id of the row before: the third prompt answers IDS_NOT_BUILT_YET, and
        // the fourth answers 0, the id sent with the plain text.
        if (i > 0) {
            EXPECT_EQ(before, (LRESULT)prompts[i - 1].id) << i;
        }
        EXPECT_EQ(PaneText(f, 0), prompts[i].shown) << i;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // The seven panes are numbered 0 to 6, so 7 is the first number out of range. Unlike the 100
    // with -1 above, this one raises a box.
    EXPECT_EQ(f->SendMessage(kMsgSetStatusText, 7, 1), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Programmer: Invalid status bar index");

    // 0x8065 the accelerator window; 0x8066/0x8067 ditto records.
    EXPECT_EQ(f->SendMessage(kMsgSetAccelWindow, (WPARAM)f->m_hWnd), 0);
    EXPECT_EQ(s.app.m_hAccelWindow, f->m_hWnd);
    f->SendMessage(kMsgSetAccelWindow, 0);
    // The filter of every modal loop translates the application's keys
    // for that window only while one is set.
    HWND screen = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, f->m_hWnd, nullptr, nullptr, nullptr);
    // The same key message goes through the filter twice. It is refused while no accelerator
    // window is set, and translated once the popup it is addressed to has been set.
    MSG f5 = {screen, WM_KEYDOWN, VK_F5, 0};
    EXPECT_FALSE(s.app.ProcessMessageFilter(MSGF_DIALOGBOX, &f5));
    f->SendMessage(kMsgSetAccelWindow, (WPARAM)screen);
    EXPECT_TRUE(s.app.ProcessMessageFilter(MSGF_DIALOGBOX, &f5));
    // Cleared before the popup is destroyed, so that the application does not keep the handle of a
    // window that is gone.
    f->SendMessage(kMsgSetAccelWindow, 0);
    DestroyWindow(screen);
    // Record 77 stored under type 2 comes back from type 2. An answer of 0 alone does not tell a
    // refused type from an empty one, so the text of the box is checked too; back() takes the
    // newest, because the status bar's box is still in the list.
    EXPECT_EQ(f->SendMessage(kMsgSetDittoRecord, 2, 77), 0);
    EXPECT_EQ(f->SendMessage(kMsgGetDittoRecord, 2), 77);
    EXPECT_EQ(f->SendMessage(kMsgGetDittoRecord, 0), 0);
    EXPECT_EQ(f->SendMessage(kMsgGetDittoRecord, 3), 0);
    EXPECT_EQ(boxes.Boxes().back().text, L"Programmer: Invalid ditto rin type");
    EXPECT_EQ(f->SendMessage(kMsgFlushFamilyFile), 0);

    // 0x809A from a closing text viewer empties its slot.
    CTextViewerDlg* viewer = OpenTextViewer(nullptr);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(GetTextViewer(0), viewer);
    viewer->SendMessage(WM_CLOSE);
    // The pump lets the messages of the closing viewer be handled before slot 0 is read again.
    uitest::Pump(200);
    EXPECT_EQ(GetTextViewer(0), nullptr);

    // Minimum tracking size; the ordinance commands follow ShowORV.
    MINMAXINFO mmi = {};
    // The structure is sent zeroed, so the sizes read afterwards can only have been filled in
    // while the frame handled the message.
    f->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 400);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 350);
    HMENU bar = GetMenu(f->m_hWnd);
    // Finds a command one level down in the main menu and gives popup * 100 + item, or -1 when it
    // is in none. Item 7 of popup 0 gives 7 and item 3 of popup 2 gives 203, so neighbours in one
    // popup differ by 1. This holds while a popup has fewer than 100 items.
    auto positionOf = [&](UINT id) {
        for (int p = 0; p < GetMenuItemCount(bar); ++p) {
            HMENU sub = GetSubMenu(bar, p);
            for (int i = 0; sub && i < GetMenuItemCount(sub); ++i)
                if (GetMenuItemID(sub, i) == id)
                    return p * 100 + i;
        }
        return -1;
    };
    // Setting the option is followed by UpdateOrdinanceCommands each time, which brings menu and
    // toolbar into line with it. The position of the GEDCOM export is read after the update, so
    // the two commands are compared with the menu as it now stands.
    s.app.m_options.m_nShowORV = 1;
    s.app.UpdateOrdinanceCommands();
    const int gedcom = positionOf(ID_GEDCOM_EXPORT);
    EXPECT_EQ(positionOf(ID_ORDINANCE_EXPORT), gedcom + 1);
    EXPECT_EQ(positionOf(ID_ORDINANCE_IMPORT), gedcom + 2);
    EXPECT_FALSE(f->m_wndToolBar.GetToolBarCtrl().IsButtonHidden(ID_ORDINANCE_EXPORT));
    s.app.m_options.m_nShowORV = 0;
    s.app.UpdateOrdinanceCommands();
    EXPECT_EQ(positionOf(ID_ORDINANCE_EXPORT), -1);
    EXPECT_EQ(positionOf(ID_ORDINANCE_IMPORT), -1);
    EXPECT_TRUE(f->m_wndToolBar.GetToolBarCtrl().IsButtonHidden(ID_ORDINANCE_EXPORT));

    // Caps lock shows in pane 5 as it changes.
    BYTE keys[256];
    GetKeyboardState(keys);
    // The low bit is the toggle; the high bit would only say that the key is held down. The state
    // is read and not set, so the check works with caps lock on or off.
    const bool capsOn = keys[VK_CAPITAL] & 1;
    EXPECT_EQ(PaneText(f, 5), capsOn ? L"CAP" : L"");
}

TEST(Application, ClosingWritesStartUpAndANewStartTakesIt)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    {
        // The inner scope destroys this application before the second one starts in the same
        // process and on the same profile.
        StartedApp s(file);
        ASSERT_TRUE(s.started);
        CMainFrame* f = s.Frame();
        f->MoveWindow(60, 50, 900, 640);
        s.app.OpenFamilyView(-1);   // a second child; closing handles both
        uitest::MessageBoxCapture boxes(IDNO);   // no backup now
        f->SendMessage(WM_CLOSE);
        uitest::Pump(100);
        // These values come from the MoveWindow above: left edge 60 and width 900, with the frame
        // not maximised.
        EXPECT_EQ(testpaths::ScratchProfile::Int(kStartUp, L"Maximized"), 0);
        EXPECT_EQ(testpaths::ScratchProfile::Int(kStartUp, L"Window x"), 60);
        EXPECT_EQ(testpaths::ScratchProfile::Int(kStartUp, L"Window cx"), 900);
        EXPECT_EQ(testpaths::ScratchProfile::Text(kStartUp, L"FamilyFile"), file);
        EXPECT_FALSE(s.app.m_bFileOpen) << "the last view closed the file";
    }
    // A stored placement off every monitor comes back onto one.
    {
        testpaths::ScratchProfile::SetInt(kStartUp, L"Maximized", 0);
        testpaths::ScratchProfile::SetInt(kStartUp, L"Window x", 30000);
        testpaths::ScratchProfile::SetInt(kStartUp, L"Window y", 30000);
        uitest::MessageBoxCapture boxes(IDOK);
        CJXApp app;
        // Loaded as data, which is enough to read resources without running the program. The
        // handle is handed to m_start, so it is freed only after ExitInstance.
        HMODULE era = LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        app.m_start.languagePrefix = testpaths::BinDir() + L"\\Kyvolon";
        app.m_start.eraModule = era;
        // m_lpCmdLine is a bare pointer to writable characters, so the text is kept in a local
        // string that lives until the application has ended.
        std::wstring cmd = L"-s";
        app.m_lpCmdLine = &cmd[0];
        ASSERT_TRUE(app.InitInstance());
        RECT r;
        GetWindowRect(app.m_pMainWnd->m_hWnd, &r);
        // The stored 30000 would fail both comparisons on a screen smaller than that, so passing
        // them means the frame was moved. The far edges of the window are not checked.
        EXPECT_LT(r.left, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LT(r.top, GetSystemMetrics(SM_CYSCREEN));
        app.m_pMainWnd->SendMessage(WM_CLOSE);
        app.ExitInstance();
        FreeLibrary(era);
    }
}

TEST(Application, DittoListsComeFromTheProfileAndGoBackAtExit)
{
    testpaths::ScratchProfile profile;
    const std::wstring places = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Ditto\\Places";
    const std::wstring surnames = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Ditto\\Surnames";
    testpaths::ScratchProfile::SetInt(places, L"MaxEntries", 3);
    testpaths::ScratchProfile::SetText(places, L"Places0", L"Lyon, Rhône, France");
    testpaths::ScratchProfile::SetText(places, L"Places1", L"");   // a gap closes up
    testpaths::ScratchProfile::SetText(places, L"Places2", L"東京都新宿区");
    testpaths::ScratchProfile::SetText(surnames, L"Surnames0", L"Παππάς");
    {
        // The lists go back to the profile when the application ends, so this scope has to close
        // before the keys are read below.
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        CDittoList& list = GetPlacesDitto();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetHead(), CString(L"Lyon, Rhône, France"));
        EXPECT_EQ(list.GetTail(), CString(L"東京都新宿区"));
        EXPECT_EQ(GetSurnamesDitto().GetCount(), 1);
        // Add puts an entry at the head. The list goes from Lyon, 東京都新宿区 to Sevilla, Lyon, 東京都新宿区,
        // which is full at MaxEntries 3. Thessaloniki makes a fourth, so 東京都新宿区 drops off the tail
        // and the rest are written as Places0 to Places2.
        list.Add(L"Sevilla");
        list.Add(L"Thessaloniki");   // the oldest of four goes
    }
    EXPECT_EQ(testpaths::ScratchProfile::Text(places, L"Places0"), L"Thessaloniki");
    EXPECT_EQ(testpaths::ScratchProfile::Text(places, L"Places1"), L"Sevilla");
    EXPECT_EQ(testpaths::ScratchProfile::Text(places, L"Places2"), L"Lyon, Rhône, France");
    // Nothing was added to the surnames, and the test stored no MaxEntries for them: the one entry
    // still has to survive being read and written back.
    EXPECT_EQ(testpaths::ScratchProfile::Text(surnames, L"Surnames0"), L"Παππάς");
}

TEST(Application, LanguageSwitchIsStoredOnlyWhenItsLibraryLoads)
{
    testpaths::ScratchProfile profile;
    const std::wstring options = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options";
    const struct { const wchar_t* cmd; const wchar_t* stored; const wchar_t* after; const wchar_t* used; } cases[] = {
        {L"-s -lfr", L"DE", L"fr", L"FR"},       // stored as typed, read back in capitals
        {L"-s -lqq", L"DE", L"DE", L"DE"},       // no such library: the stored language stays
        {L"-s -l..", L"SV", L"SV", L"SV"},       // not two letters: ignored
    };
    for (const auto& c : cases) {
        // All the cases share one profile, so the stored language is set anew each time; otherwise
        // a case would start from what the one before it left.
        testpaths::ScratchProfile::SetText(options, L"LanguageUI", c.stored);
        uitest::MessageBoxCapture boxes(IDOK);
        StartedApp s(L"", c.cmd);
        ASSERT_TRUE(s.started) << c.cmd;
        // The stored text and the language in use are checked apart because they can differ: after
        // -lfr the profile holds fr while the application uses FR.
        EXPECT_EQ(testpaths::ScratchProfile::Text(options, L"LanguageUI"), c.after) << c.cmd;
        EXPECT_EQ(s.app.m_strLanguage, c.used) << c.cmd;
        EXPECT_FALSE(s.app.m_bFileOpen);
    }
}

TEST(Application, FirstStartTakesTheSystemLanguageAndTheSwitchTakesABlank)
{
    testpaths::ScratchProfile profile;
    const std::wstring options = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options";
    const struct {
        const wchar_t* cmd;
        const wchar_t* stored;   // empty: a first start
        LANGID system;
        const wchar_t* after;
        const wchar_t* used;
        const char* why;
    } cases[] = {
        {L"-s", L"", 0x0407, L"DE", L"DE", "first start on a German system"},
        {L"-s", L"", 0x0416, L"PT", L"PT", "Brazilian Portuguese"},
        {L"-s", L"", 0x0419, L"", L"EN", "Russian has no library: English, nothing stored"},
        {L"-s", L"SV", 0x0407, L"SV", L"SV", "a stored language stays"},
        {L"-s -l fr", L"", 0x0407, L"fr", L"FR", "the switch with a blank wins over the system"},
        {L"-s -l ko", L"DE", 0x0409, L"ko", L"KO", "and over the stored language"},
    };
    // The system language is passed to StartedApp, so the result does not depend on the machine.
    // The low ten bits of a LANGID are its primary language: 0x0416 & 0x3ff is 0x16, Portuguese of
    // whatever country.
    for (const auto& c : cases) {
        testpaths::ScratchProfile::SetText(options, L"LanguageUI", c.stored);
        uitest::MessageBoxCapture boxes(IDOK);
        StartedApp s(L"", c.cmd, true, c.system);
        ASSERT_TRUE(s.started) << c.why;
        EXPECT_EQ(testpaths::ScratchProfile::Text(options, L"LanguageUI"), c.after) << c.why;
        EXPECT_EQ(s.app.m_strLanguage, c.used) << c.why;
        // The windows speak the language taken: the main menu's first title.
        CMenu* menu = s.Frame() ? s.Frame()->GetMenu() : nullptr;
        ASSERT_TRUE(menu) << c.why;
        CString title;
        menu->GetMenuString(0, title, MF_BYPOSITION);
        wchar_t expected[64] = {};
        // The expected title is read from the language library itself, so a changed translation
        // needs no change here. GetMenuStringW copies it into the local buffer, which is why the
        // menu and the library can go before the comparison.
        HMODULE lib = LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon" + c.used + L".dll").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(lib) << c.why;
        HMENU own = LoadMenuW(lib, MAKEINTRESOURCEW(IDR_MAINFRAME));
        GetMenuStringW(own, 0, expected, 64, MF_BYPOSITION);
        DestroyMenu(own);
        FreeLibrary(lib);
        EXPECT_EQ(std::wstring((const wchar_t*)title), expected) << c.why;
    }
}

TEST(Application, BackupHostClosesAndReopensThroughTheShell)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // Stored before the application starts and read back further down through the host's
    // FolderSetting. The test's own folder is used because its path is known.
    testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Folders", L"Backup",
                                       dir.Path());
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CShellBackupHost host(s.app);
    EXPECT_EQ(host.OpenFamilyFilePath(), file);
    EXPECT_EQ(host.FolderSetting(L"Backup"), dir.Path());
    host.CloseFamilyFileWithoutBackupOffer();
    EXPECT_FALSE(s.app.m_bFileOpen);
    EXPECT_EQ(s.Frame()->MDIGetActive(), nullptr) << "the views went with the file";
    EXPECT_EQ(host.OpenFamilyFilePath(), L"");
    // The path comes from the test's own string, because the host gives an empty one once the file
    // is closed. Opening must bring back both the open flag and a child window.
    ASSERT_TRUE(host.OpenFamilyFile(file));
    EXPECT_TRUE(s.app.m_bFileOpen);
    EXPECT_NE(s.Frame()->MDIGetActive(), nullptr) << "the file is shown again";
}

TEST(Application, MaintenanceAndSearchCommandsReachTheirScreens)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    std::optional<uitest::MessageBoxCapture> boxes;   // outlives the application
    // The capture sits in an optional so that the answer can be changed later: emplace destroys
    // the old capture and then makes a new one, whose list of boxes starts empty.
    boxes.emplace(IDNO);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);

    // On the menus: check and repair with capitalisation, the calculator
    // with search and replace; the two that read individuals need some.
    HMENU bar = GetMenu(f->m_hWnd);
    // Gives the popup of the main menu that holds a command, or null. GetMenuState answers -1 for
    // a command it cannot find there. Two commands are on the same menu exactly when the handles
    // returned are equal.
    auto popupOf = [&](UINT id) -> HMENU {
        for (int p = 0; p < GetMenuItemCount(bar); ++p)
            if (HMENU sub = GetSubMenu(bar, p))
                if (GetMenuState(sub, id, MF_BYCOMMAND) != (UINT)-1)
                    return sub;
        return nullptr;
    };
    ASSERT_NE(popupOf(ID_CHECK_REPAIR), nullptr);
    EXPECT_EQ(popupOf(ID_CAPITALISE), popupOf(ID_CHECK_REPAIR));
    ASSERT_NE(popupOf(ID_RELATIONSHIP), nullptr);
    EXPECT_EQ(popupOf(ID_SEARCH_REPLACE), popupOf(ID_RELATIONSHIP));
    for (int open : {1, 0}) {
        s.app.m_bFileOpen = open;   // the rule reads the flag and the engine's count
        for (UINT id : {ID_CAPITALISE, ID_RELATIONSHIP}) {
            // The update that normally comes as a menu opens is run by hand here, because the
            // state is read without opening the menu. The item must then be grey exactly when the
            // flag is 0.
            AfxUpdateMenuCmdUI(f, popupOf(id), TRUE);
            EXPECT_EQ((GetMenuState(popupOf(id), id, MF_BYCOMMAND) & MF_GRAYED) != 0, !open) << id << " " << open;
        }
    }
    // Puts the flag back in step with the file, which stayed open all along; the commands below
    // rely on it.
    s.app.m_bFileOpen = 1;

    // Each command opens its dialog on the open file; Cancel ends it.
    const struct { UINT command; int control; } screens[] = {
        {ID_CHECK_REPAIR, IDC_CR_PATH},
        {ID_RELATIONSHIP, IDC_REL_RESULTS},
        {ID_SEARCH_REPLACE, IDC_REPLACE_FIND},
    };
    for (const auto& c : screens) {
        bool shown = false;
        wchar_t title[128] = L"";
        // Queued before the command, because SendMessage does not return until the dialog has
        // ended. The step runs while the dialog is up, looks for a control that belongs to the
        // expected screen and then cancels; without the cancel the test would wait for ever. The
        // locals it captures by reference are still alive then.
        uitest::RunSoon([&] {
            std::vector<HWND> dialogs = uitest::ThreadDialogs();
            ASSERT_FALSE(dialogs.empty()) << c.command;
            GetWindowTextW(dialogs.front(), title, 128);
            shown = GetDlgItem(dialogs.front(), c.control) != nullptr;
            // Posted and not sent, so this step returns before the dialog starts to close.
            PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
        });
        f->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(shown) << c.command << " showed " << title;
        EXPECT_TRUE(s.app.m_bFileOpen) << c.command;
    }

    // Capitalisation asks first; No changes nothing, Yes runs and the
    // view reads its family again (a dropped person comes back).
    auto* view = dynamic_cast<CJXView2*>(f->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_family.m_primary.Present());
    boxes.emplace(IDNO);
    // The missing person is a marker for a refresh: it stays away until the view reads its family
    // again. It must therefore still be missing after No and be back after Yes.
    view->m_family.m_primary.person.reset();
    f->SendMessage(WM_COMMAND, ID_CAPITALISE);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, LoadStringText(IDS_CR_CAP_QUESTION));
    EXPECT_FALSE(view->m_family.m_primary.Present());
    boxes.emplace(IDYES);
    f->SendMessage(WM_COMMAND, ID_CAPITALISE);
    // Yes gives the question as box 0 and the result as box 1. More boxes are allowed, so only a
    // lower bound is checked.
    ASSERT_GE(boxes->Boxes().size(), 2u);
    EXPECT_NE(boxes->Boxes()[1].text.find(L"were changed"), std::wstring::npos) << boxes->Boxes()[1].text;
    EXPECT_TRUE(view->m_family.m_primary.Present()) << "the view was refreshed";

    // The search layer's hooks reach the view and the options record.
    view->m_family.m_primary.person.reset();
    RefreshActiveView();
    EXPECT_TRUE(view->m_family.m_primary.Present());
    // Both values are tried, so an answer that ignored the option would fail in one of the two
    // rounds.
    for (int show : {1, 0}) {
        s.app.m_options.m_nShowORV = show;
        EXPECT_EQ(GetShowOrdinances(), show);
    }

    // The capitalisation's changes make closing offer a backup: No closes
    // without one.
    boxes.emplace(IDNO);
}

TEST(Application, ClosingKeepsOrWritesEachStartUpKey)
{
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // Stored before closing: Window x 77 and ViewType 5 show what the close left alone.
    const struct { bool withFile; CRuntimeClass* view; bool minimised; int windowX; int viewType; const char* why; } cases[] = {
        {true, nullptr, false, 20, 5, "the family view's type is not written by the frame"},
        {true, RUNTIME_CLASS(CJXView), true, 77, 1, "minimised: no placement, the rest written"},
        {false, nullptr, false, 20, -1, "no view: -1"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that keys written by one close are not taken for the work of
        // the next.
        testpaths::ScratchProfile profile;
        uitest::MessageBoxCapture boxes(IDOK);
        StartedApp s(c.withFile ? file : L"");
        ASSERT_TRUE(s.started) << c.why;
        CMainFrame* f = s.Frame();
        if (c.view) {
            ASSERT_EQ(dynamic_cast<CJXMDIChildWnd*>(f->MDIGetActive())->ReplaceView(c.view, FALSE), 1) << c.why;
        }
        if (c.minimised)
            f->ShowWindow(SW_MINIMIZE);
        uitest::Pump(50);
        // Planted after the start, so that it is the close that meets them. The minimised case
        // leaves 77 alone and the others write 20; the family view leaves 5 alone, while CJXView
        // writes 1 and a frame without a view writes -1.
        testpaths::ScratchProfile::SetInt(kStartUp, L"Window x", 77);
        testpaths::ScratchProfile::SetInt(kStartUp, L"ViewType", 5);
        f->SendMessage(WM_CLOSE);
        EXPECT_EQ(testpaths::ScratchProfile::Int(kStartUp, L"Window x"), c.windowX) << c.why;
        EXPECT_EQ(testpaths::ScratchProfile::Int(kStartUp, L"ViewType"), c.viewType) << c.why;
        EXPECT_EQ(testpaths::ScratchProfile::Text(kStartUp, L"FamilyFile"), c.withFile ? file : L"") << c.why;
    }
}

TEST(Application, FirstFileThatCannotBeShownIsForgotten)
{
    testpaths::ScratchDir dir;
    // A family file of a format word this version does not know (kind 106).
    const std::wstring newer = dir.File(L"newer.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), newer.c_str(), FALSE));
    {
        // Opened without sharing and closed again within this block, so the application can open
        // the file afterwards.
        HANDLE h = CreateFileW(newer.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const BYTE word[2] = {5, 0};
        DWORD n = 0;
        // Only two bytes at offset 12 are overwritten; 5, 0 is the little-endian word 5. The rest
        // remains a good copy of the sample, so the refusal can only come from this word.
        SetFilePointer(h, 12, nullptr, FILE_BEGIN);
        WriteFile(h, word, 2, &n, nullptr);
        CloseHandle(h);
    }
    // One path leads to a file that exists but cannot be read, the other to a file that was never
    // made. Both have to end the same way, each on a profile of its own.
    for (const std::wstring& path : {newer, dir.File(L"gone.kyv")}) {
        testpaths::ScratchProfile profile;
        uitest::MessageBoxCapture boxes(IDOK);
        // The quotes keep a path with blanks in its folder names together as one argument.
        const std::wstring cmd = L"-s \"" + path + L"\"";
        StartedApp s(L"C:\\earlier.kyv", cmd.c_str());
        ASSERT_TRUE(s.started);
        EXPECT_FALSE(s.app.m_bFileOpen);
        // Text gives this marker for a value that is not there, so the entry has been removed and
        // not merely emptied.
        EXPECT_EQ(testpaths::ScratchProfile::Text(kStartUp, L"FamilyFile"), L"<missing>");
    }
    // Maximized 0 without window keys: at 0,0 with the screen's size.
    testpaths::ScratchProfile profile;
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(L"", L"-s", false);
    ASSERT_TRUE(s.started);
    RECT r;
    GetWindowRect(s.Frame()->m_hWnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // With the top left corner at 0,0, the right and bottom edges are equal to the width and
    // height of the screen.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
}

// A version-2 file named on the command line is refused with the open
// command's own words for such a file; nothing is opened.
TEST(Application, AVersionTwoFileOnTheCommandLineIsRefused)
{
    testpaths::ScratchDir dir;
    const std::wstring old = dir.File(L"indiv2.dat");
    // 64 bytes of 1 are enough to bring about the refusal; no real version-2 data is needed.
    ASSERT_TRUE(testpaths::WriteFileBytes(old, std::string(64, '\x01')));
    testpaths::ScratchProfile profile;
    uitest::MessageBoxCapture boxes(IDOK);
    const std::wstring cmd = L"-s \"" + old + L"\"";
    StartedApp s(L"", cmd.c_str());
    ASSERT_TRUE(s.started);
    EXPECT_FALSE(s.app.m_bFileOpen);
    CString expected;
    expected.Format(L"The file %s is a KYV 2.x file and cannot be read by KYV 5.0", old.c_str());
    // Exactly one box is expected, so a further general message after the specific one would fail
    // here.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::wstring((const wchar_t*)expected));
}

// Start-up gives the engine the window of its order rebuilds: in a large
// file a rebuild of the alphabetical order that lasts shows it with the
// rebuild's caption and status, without Cancel, while it runs; a quick one
// shows nothing.
TEST(Application, OrderRebuildsOfALargeFileShowTheirWindow)
{
    testpaths::ScratchProfile profile;
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(L"");
    ASSERT_TRUE(s.started);
    // The test takes the display the engine holds and makes the calls of a rebuild itself, from
    // Begin to End. That way it sets the timing and needs no file with 100001 entries.
    IProgress* display = K5_GetEngine()->OrderProgress();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display, GetOrderRebuildDisplay());
    display->Begin(IDS_ALPHA_INDEX_CAPTION);
    display->SetRange(0, 100001);
    display->SetStatusId(IDS_ALPHA_INDEX_READING);
    display->SetPosition(50000);
    // Finds the window by its caption among the dialogs of this thread, and gives null while it is
    // not up.
    auto window = [] {
        HWND shown = nullptr;
        for (HWND h : uitest::ThreadDialogs())
            if (apptest::WindowTitle(h) == LoadStringText(IDS_ALPHA_INDEX_CAPTION)) shown = h;
        return shown;
    };
    EXPECT_EQ(window(), nullptr) << "no window in the first seconds of a run";
    ::Sleep(CProgressRunDisplay::kShowAfterMs + 100);
    EXPECT_EQ(window(), nullptr) << "nor while the run reports nothing";
    display->SetPosition(60000);
    HWND shown = window();
    ASSERT_NE(shown, nullptr) << "the rebuild's window";
    EXPECT_EQ(apptest::WindowTitle(::GetDlgItem(shown, IDC_PROGRESS_TEXT)), LoadStringText(IDS_ALPHA_INDEX_READING))
        << "the status given before the window came";
    EXPECT_TRUE(::IsWindowVisible(shown));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(shown, IDCANCEL))) << "a rebuild has no Cancel";
    uitest::Pump(20);   // the window was made just now: its frame is drawn by messages
    windowshot::Screenshot(shown, L"order-rebuild-progress.png");
    // Positions come every hundred entries; the window takes them as its bar
    // can show them, and always the last.
    display->SetPosition(100000);
    // A step of one in 100001 is too small for the bar to show, but this is the end of the range
    // and has to be taken, or the bar would stop at 100000.
    display->SetPosition(100001);
    EXPECT_EQ(::SendDlgItemMessageW(shown, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0), 100001);
    display->End();
    EXPECT_FALSE(::IsWindow(shown)) << "gone at the end of the run";
}

TEST(Application, HelpOpensTheLanguagesHelpFile)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(L"");
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    uitest::HelpCapture help;
    // Gives the calls recorded since the last time and empties the record, so each use sees only
    // what is new. HH_CLOSE_ALL is left out, and the other calls must name the frame as their
    // caller.
    auto shown = [&] {
        std::vector<std::pair<UINT, DWORD_PTR>> calls;
        for (const auto& c : help.Calls())
            if (c.command != HH_CLOSE_ALL) {
                EXPECT_EQ(c.caller, f->m_hWnd);
                calls.push_back({c.command, c.data});
            }
        help.Clear();
        return calls;
    };

    // Without the help file: the missing file is named.
    AfxSetHelpFilePath(dir.File(L"none.chm").c_str());
    f->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    EXPECT_TRUE(shown().empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Cannot find \"" + dir.File(L"none.chm") + L"\".");

    // With it: the contents, a topic by number; the index opens nothing.
    const std::wstring chm = dir.File(L"Kyvolon.chm");
    // An empty file will do, because the help calls are recorded and only its presence counts. The
    // handle is closed at once.
    CloseHandle(CreateFileW(chm.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    AfxSetHelpFilePath(chm.c_str());
    f->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    f->WinHelp(147, HELP_CONTEXT);
    f->SendMessage(WM_COMMAND, ID_HELP_INDEX);
    // Three requests give two calls: the contents with data 0 and topic 147, while the index adds
    // none. The count of boxes stays at the one raised for the missing file.
    const std::vector<std::pair<UINT, DWORD_PTR>> expected = {{HH_DISPLAY_TOC, 0}, {HH_HELP_CONTEXT, 147}};
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Puts the application's own path back, so that the setting does not go on naming a file in
    // the folder this test removes.
    AfxSetHelpFilePath(s.app.m_pszHelpFilePath);
}

// File > Import GEDCOM (32791) on the open file asks for the GEDCOM file in
// the open dialog; Cancel there reads nothing.
TEST(Application, GedcomImportCommandAsksForTheFile)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    std::optional<uitest::MessageBoxCapture> boxes;
    boxes.emplace(IDNO);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);
    // Counted before the command, so that the same number afterwards shows that nothing was
    // imported.
    const LONG people = K5_GetActiveRecordCount(kKindIndividual);
    const std::wstring title = LoadStringText(IDS_IMPORT_CHOOSE_TITLE);
    std::wstring seen;
    // Looks for the dialog by its title and cancels it. A try that finds nothing sleeps 20 ms and
    // queues the next with one try fewer, so 300 tries wait about 6 seconds and then give up. It
    // is a std::function because it has to call itself by name.
    std::function<void(int)> cancelWhenUp = [&](int tries) {
        // tries is captured by value because the parameter is gone by the time the queued step
        // runs; the other names are locals of the test, which are still alive.
        uitest::RunSoon([&, tries] {
            for (HWND h : uitest::ThreadDialogs()) {
                wchar_t text[128] = {};
                GetWindowTextW(h, text, 128);
                if (title == text) {
                    seen = text;
                    PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
            }
            if (tries > 0) {
                Sleep(20);
                cancelWhenUp(tries - 1);
            }
        });
    };
    // Started before the command, which returns only when the dialog has ended. If no dialog with
    // this title comes, seen stays empty and the comparison below fails.
    cancelWhenUp(300);
    f->SendMessage(WM_COMMAND, ID_GEDCOM_IMPORT);
    EXPECT_EQ(seen, title) << "the GEDCOM file is chosen in the open dialog";
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people);
    EXPECT_TRUE(s.app.m_bFileOpen);
}
