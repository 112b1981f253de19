// tests/app/HelpCallsTest.cpp
// The help the started program asks for, as a user asks: Help > Help
// Topics, the Help Topic command, F1 in the family and the pedigree view,
// the edit screen's Help button, F1 and the help item of the context menu
// on one of its fields, a right click ("What's This?") on one of its
// buttons, the Help button of the Reports window, and the Yes of the
// question after a GEDCOM file opened by name is imported into the family
// (how to link them), and F1 in a report's font list, itself and under the
// font window it opened. Each call names the program's help file and the
// topic or pop-up the window stands for. The calls are written to
// <build>/help-calls.txt, one line each with the window that asked; the
// test help_file (doc/check_chm.py) checks every id there against the map
// and pop-ups of the built Kyvolon.chm, and that each topic a dialog opens
// is that dialog's. The same again in every other language whose help file
// the build made (Kyvolon<CODE>.chm), started with that language: start-up
// chooses the language's own help file, and the calls go to it
// (<build>/help-calls-<CODE>.txt, checked against that file).
#include <gtest/gtest.h>

#include <commctrl.h>
#include <htmlhelp.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/FontListDlg.h"
#include "app/ImportCommands.h"
#include "base/CoreServices.h"
#include "app/LanguageLibrary.h"
#include "edit/EditIndividualDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/commands.h"
#include "lang/ids/editscreens.h"
#include "lang/ids/exchange.h"
#include "lang/ids/reports.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/KyvDialog.h"
#include "ui/TextViewerDlg.h"

using apptest::StartedApp;

namespace {

// The calls of interest: closing the windows of an earlier asker is not one.
std::vector<uitest::CapturedHelp> Asked(uitest::HelpCapture& help)
{
    std::vector<uitest::CapturedHelp> out;
    for (const auto& c : help.Calls())
        if (c.command != HH_CLOSE_ALL)
            out.push_back(c);
    help.Clear();
    return out;
}

void FocusActiveView(CMainFrame* f)
{
    CMDIChildWnd* child = f->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    ::SetFocus(view->m_hWnd);
}

// Removes a file when it goes.
struct FileGone {
    std::wstring path;
    ~FileGone() { ::DeleteFileW(path.c_str()); }
};

// The help file the build made for a language.
std::wstring BuiltHelpFile(const std::wstring& code)
{
    return testpaths::BinDir() + L"\\Kyvolon" + (code == L"EN" ? L"" : code) + L".chm";
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The help calls of the started program in one language (see the top);
// the language's help file is there.
void RecordHelpCalls(const std::wstring& code)
{
    const bool english = code == L"EN";
    const std::wstring chm = BuiltHelpFile(code);
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(apptest::SampleFileName());
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // This test program stands in for Kyvolon.exe: the language's help file
    // lies beside it under the program's name, where start-up looks for it.
    FileGone beside{english ? L"" : GetLanguageFilePath(code, L".chm")};
    if (!english) {
        ASSERT_TRUE(CopyFileW(chm.c_str(), beside.path.c_str(), FALSE));
    }
    uitest::MessageBoxCapture boxes(IDOK);
    const std::wstring cmd = L"-s -l" + code;
    StartedApp s(file, cmd.c_str());
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.app.m_strLanguage, CString(code.c_str()));
    CMainFrame* f = s.Frame();
    // Start-up chose the help file of the language, beside the program.
    ASSERT_NE(s.app.m_pszHelpFilePath, nullptr);
    EXPECT_EQ(std::wstring(s.app.m_pszHelpFilePath), GetLanguageFilePath(code, L".chm"));
    if (english)   // the built file takes the place of Kyvolon.chm
        AfxSetHelpFilePath(chm.c_str());
    const std::wstring asked = english ? chm : std::wstring(s.app.m_pszHelpFilePath);
    uitest::HelpCapture help;
    std::vector<uitest::CapturedHelp> all;
    auto expectOne = [&](const char* what, UINT command, DWORD id) {
        const auto calls = Asked(help);
        ASSERT_EQ(calls.size(), 1u) << what;
        EXPECT_EQ(calls[0].command, command) << what;
        EXPECT_EQ(uitest::HelpIdOf(calls[0]), id) << what;
        EXPECT_EQ(calls[0].file, asked) << what;
        all.push_back(calls[0]);
    };

    f->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    expectOne("Help Topics", HH_DISPLAY_TOC, 0);
    f->SendMessage(WM_COMMAND, ID_HELP_TOPIC);
    expectOne("Help Topic", HH_HELP_CONTEXT, IDH_HELP_TOPIC);

    // F1 (the accelerator's ID_HELP) where the focus is in a view.
    f->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    uitest::Pump(100);
    FocusActiveView(f);
    f->SendMessage(WM_COMMAND, ID_HELP);
    expectOne("F1 in the family view", HH_HELP_CONTEXT, IDH_FAMILY_VIEW);
    f->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
    uitest::Pump(100);
    FocusActiveView(f);
    f->SendMessage(WM_COMMAND, ID_HELP);
    expectOne("F1 in the pedigree view", HH_HELP_CONTEXT, IDH_PEDIGREE_VIEW);
    f->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    uitest::Pump(100);

    // The edit screen of the selected person.
    bool onScreen = false;
    screendriving::OnScreen<CEditIndividualDlg>(
        [&](CEditIndividualDlg& dlg) {
            onScreen = true;
            help.Clear();
            uitest::ClickButton(dlg.m_hWnd, ID_HELP);
            expectOne("the edit screen's Help button", HH_HELP_CONTEXT, 0x20000 + IDD_EDIT_INDIVIDUAL);

            CAttribute* name = dlg.m_person.FindNameAttribute(kNamePrimary);
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(dlg.m_list.OpenField(1, dlg.m_list.RowOfAttribute(name), TRUE));
            ASSERT_TRUE(name->GetControl(1) && name->GetControl(1)->GetWindow());
            HWND field = name->GetControl(1)->GetWindow()->m_hWnd;
            HELPINFO hi{sizeof(hi), HELPINFO_WINDOW, ::GetDlgCtrlID(field), field, 0, {0, 0}};
            ::SendMessageW(field, WM_HELP, 0, (LPARAM)&hi);
            expectOne("F1 in the name field", HH_TP_HELP_WM_HELP, MakeControlHelpId(103, IDHF_FULL_NAME));
            ::SendMessageW(field, WM_COMMAND, IDS_MENU_FIELD_HELP, 0);
            expectOne("the name field's help item", HH_TP_HELP_CONTEXTMENU, MakeControlHelpId(103, IDHF_FULL_NAME));
            dlg.m_list.CloseCurrent(1, 0);

            HWND ok = ::GetDlgItem(dlg.m_hWnd, IDOK);
            RECT r;
            ::GetWindowRect(ok, &r);
            dlg.SendMessage(WM_CONTEXTMENU, (WPARAM)ok, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            expectOne("What's This? on OK", HH_TP_HELP_CONTEXTMENU, MakeControlHelpId(IDD_EDIT_INDIVIDUAL, IDOK));
        },
        0, IDCANCEL);
    f->SendMessage(WM_COMMAND, ID_EDIT_INDIVIDUAL);
    EXPECT_TRUE(onScreen) << "the edit screen came up";

    // The Help button of the Reports window: the topic of the tab shown.
    UINT tab = 0;
    screendriving::WhenDialogUp([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        auto* pageDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(page));
        if (!pageDlg)
            return false;
        tab = pageDlg->GetTemplateId();
        help.Clear();
        uitest::ClickButton(sheet, IDHELP);
        expectOne("the Reports window's Help button", HH_HELP_CONTEXT, 0x20000 + tab);
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
        return true;
    });
    f->SendMessage(WM_COMMAND, ID_REPORTS);
    EXPECT_NE(tab, 0u) << "the Reports window came up";
    EXPECT_TRUE(boxes.Boxes().empty()) << "no message: the help file is there";

    // A GEDCOM file opened by name into the family: its question offers how
    // to link the imported individuals, and Yes opens that topic.
    const std::wstring gedcom = dir.File(L"more.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(gedcom, "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Zoé /Marchand/\r\n0 TRLR\r\n"));
    screendriving::WhenDialogUp([](HWND options) {
        if (!::GetDlgItem(options, IDC_IMPOPT_REUSE))
            return false;
        ::PostMessageW(options, WM_COMMAND, IDOK, 0);
        return true;
    });
    boxes.QueueAnswers({IDYES});
    help.Clear();
    ImportGedcomFile(gedcom);
    CloseAllTextViewers();
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the question about linking";
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_IMPORT_LINK_HELP));
    expectOne("the import's link help", HH_HELP_CONTEXT, IDH_IMPORT_LINKING);

    // A report's font list: F1 on the list itself opens its topic; with a
    // window of its own over it (the font window), the topic of choosing a font.
    CFontListDlg fonts(f);
    fonts.m_strCaption = LoadStringText(IDS_RPT_FONTS_PEDIGREE).c_str();   // as the Reports window names it
    auto* entry = new CFontListEntry;
    entry->label = L"Notes";
    entry->description = entry->defaultDescription = L"Arial;Normal;10pt";
    fonts.AddEntry(entry);
    bool fontWindow = false;
    screendriving::WhenDialogUp([&](HWND h) {
        if (h != fonts.m_hWnd)
            return false;
        ::SetActiveWindow(h);
        help.Clear();
        HELPINFO hi{sizeof(hi), HELPINFO_WINDOW, 0, h, 0, {0, 0}};
        ::SendMessageW(h, WM_HELP, 0, (LPARAM)&hi);
        expectOne("F1 on the font list", HH_HELP_CONTEXT, IDH_FONT_LIST);
        HWND over = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, h, nullptr,
                                      nullptr, nullptr);
        ::SetActiveWindow(over);
        fontWindow = ::GetActiveWindow() == over;
        help.Clear();
        fonts.SendMessage(WM_COMMANDHELP);
        expectOne("help under the font window", HH_HELP_CONTEXT, IDH_FONT_LIST_FONT);
        ::DestroyWindow(over);
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    fonts.DoModal();
    EXPECT_TRUE(fontWindow) << "a window over the font list was active";
    AfxSetHelpFilePath(s.app.m_pszHelpFilePath);

    // For the help file's check: each call with the window that asked.
    EXPECT_TRUE(uitest::WriteHelpCalls(
        testpaths::BinDir() + L"\\..\\help-calls" + (english ? L"" : L"-" + code) + L".txt", all));
}

} // namespace

TEST(HelpCalls, EachHelpCommandAsksForTheHelpFileAtItsTopic)
{
    if (!Exists(BuiltHelpFile(L"EN")))
        GTEST_SKIP() << "the build made no help file (chmcmd or extract_chmLib missing)";
    RecordHelpCalls(L"EN");
}

// Every language whose help file the build made opens its own.
TEST(HelpCalls, EachLanguageOpensItsOwnHelpFile)
{
    int made = 0;
    for (const wchar_t* code : {L"DE", L"SV", L"FR", L"ES", L"PT", L"JA", L"ZH", L"KO"}) {
        if (!Exists(BuiltHelpFile(code)))
            continue;   // no sources for it: that language opens the English file
        SCOPED_TRACE(std::string(code, code + 2));
        RecordHelpCalls(code);
        ++made;
    }
    if (!made)
        GTEST_SKIP() << "the build made no help file of another language";
}

namespace {

// True when window `a` lies above window `b` among the top-level windows.
bool Above(HWND a, HWND b)
{
    for (HWND h = ::GetWindow(b, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == a)
            return true;
    return false;
}

} // namespace

// A report's text viewer opened while a dialog of the program is up (the
// Reports window, a progress window) is in front of the main window once
// that dialog has closed, not hidden behind it.
TEST(HelpCalls, ATextViewerOpenedFromADialogStaysInFrontOfTheMainWindow)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(apptest::SampleFileName());
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    const std::wstring report = dir.File(L"report.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(report, "Report\r\nLine two\r\n"));
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    HWND viewer = nullptr;
    screendriving::WhenDialogUp([&](HWND dlg) {
        ::SetForegroundWindow(dlg);
        ::SetActiveWindow(dlg);
        CTextViewerDlg* v = OpenTextViewer(report.c_str());
        viewer = v ? v->m_hWnd : nullptr;
        uitest::Pump(100);
        ::SetActiveWindow(dlg);   // the user goes back to the dialog, then closes it
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    f->SendMessage(WM_COMMAND, ID_DATE_CALCULATOR);
    uitest::Pump(300);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(::IsWindowVisible(viewer));
    EXPECT_TRUE(Above(viewer, f->m_hWnd)) << "the viewer is in front of the main window";
    CloseAllTextViewers();
}
