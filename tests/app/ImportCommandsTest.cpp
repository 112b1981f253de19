// tests/app/ImportCommandsTest.cpp
// The application's roads into the GEDCOM reader on the started
// application: a GEDCOM file named while no family file is open makes a new
// family file first (string 3998, the New command), imports into it with
// the options dialog, and shows the first person read; a second import
// leaves the change log on and without entries; the file's submitter is
// the one the Preferences then show.
#include <gtest/gtest.h>

#include <dlgs.h>
#include <htmlhelp.h>

#include "afx/MDIWnd.h"
#include "app/FamilyFileDialogs.h"
#include "app/ImportCommands.h"
#include "app/MainFrame.h"
#include "edit/EditIndividualDlg.h"
#include "db/engine/K5.h"
#include "exchange/GedcomImportLog.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyFileSettings.h"
#include "winshim/PrivateMessages.h"

namespace {

const char kTwoGenerations[] =
    "\xEF\xBB\xBF"
    "0 HEAD\n1 SOUR test\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Σπύρος /Παπαδόπουλος/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME 花子 /山田/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Анна /Пападопулу/\n1 SEX F\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 @U1@ SUBM\n1 NAME Ελένη Σταύρου\n"
    "0 TRLR\n";

std::wstring g_newFile;

// True when window `a` lies above window `b` among the top-level windows.
bool Above(HWND a, HWND b)
{
    for (HWND h = ::GetWindow(b, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == a)
            return true;
    return false;
}

} // namespace

TEST(ImportCommands, NamedFileWithoutAFamilyFileGoesIntoANewOne)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring ged = dir.File(L"Παπαδόπουλος family.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, kTwoGenerations));
    g_newFile = dir.File(L"Papadopoulos.kyv");
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(L"");
    ASSERT_TRUE(s.started);
    ASSERT_FALSE(s.app.m_bFileOpen);
    const FamilyFileDialogFn previous = SetFamilyFileDialogHook([](const FamilyFileDialogRequest&, std::wstring& path) {
        path = g_newFile;
        return true;
    });
    // New opens the Preferences on the submitter page first: closed as is.
    uitest::RunSoon([] {
        for (HWND sheet : uitest::ThreadDialogs())
            if (SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0))
                SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    dialogwait::WhenUpAfterWork(IDC_IMPOPT_REUSE, [](HWND options) {
        ASSERT_NE(options, nullptr);
        PostMessageW(options, WM_COMMAND, IDOK, 0);
    });
    ImportGedcomFile(ged);
    SetFamilyFileDialogHook(previous);
    CloseAllTextViewers();

    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text, FormatImportMessage(IDS_IMPORT_NAMED_NEEDS_FILE, {ged}));
    ASSERT_TRUE(s.app.m_bFileOpen);
    EXPECT_EQ(s.app.m_strFilePath, g_newFile);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 3);
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_GT(child->GetActiveView()->SendMessage(kMsgSelectedIndividual, 0, 0), 0) << "the view shows a person read";
    // The new file had no submitter: the file's own is now the one the
    // Preferences show and write back.
    ASSERT_NE(s.app.m_pFileSettings, nullptr);
    EXPECT_EQ(s.app.m_pFileSettings->m_submitter[0], L"Ελένη Σταύρου");

    // Into the file that now has people, with the change log on: it stays
    // on and gets no entries for the records read.
    K5_SetChangeLogEnabled(1);
    const std::wstring log = g_newFile.substr(0, g_newFile.size() - 4) + L".pal";
    const size_t logged = testpaths::ReadFileBytes(log).size();
    // New opens the Preferences on the submitter page first: closed as is.
    uitest::RunSoon([] {
        for (HWND sheet : uitest::ThreadDialogs())
            if (SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0))
                SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    dialogwait::WhenUpAfterWork(IDC_IMPOPT_REUSE, [](HWND options) {
        ASSERT_NE(options, nullptr);
        PostMessageW(options, WM_COMMAND, IDOK, 0);
    });
    ImportGedcomFile(ged);
    CloseAllTextViewers();
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 6);
    EXPECT_EQ(K5_GetChangeLogEnabled(), 1);
    EXPECT_EQ(testpaths::ReadFileBytes(log).size(), logged);
}

// File > Import on a file that has people, as the user runs it: the file
// chosen, the options confirmed, the follow-up question answered either
// way (OK opens the linking help). The report's viewer is then in front of
// the main window, the active window unless the help took the activation,
// and an edit screen opened afterwards stays in front of the viewer for as
// long as it is up.
TEST(ImportCommands, TheReportStaysInFrontOfTheMainWindowAndBehindALaterEditScreen)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(apptest::SampleFileName());
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    const std::wstring ged = dir.File(L"Παπαδόπουλος family.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, kTwoGenerations));
    uitest::MessageBoxCapture boxes(IDOK);
    uitest::HelpCapture help;
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    HWND main = s.Frame()->m_hWnd;
    for (UINT answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer == IDOK ? "help wanted" : "no help");
        const LONG people = K5_GetActiveRecordCount(kKindIndividual);
        auto linkingHelp = [&] {
            size_t n = 0;
            for (const auto& call : help.Calls())
                if (call.command == HH_HELP_CONTEXT && call.data == (DWORD_PTR)IDH_IMPORT_LINKING) ++n;
            return n;
        };
        const size_t helpCalls = linkingHelp();
        bool asked = false;
        screendriving::WhenDialogUp([&](HWND frame) {
            if (!::GetDlgItem(frame, edt1) && !::GetDlgItem(frame, cmb13)) return false;
            ::SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)ged.c_str());
            ::SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)ged.c_str());
            ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(frame, IDOK));
            dialogwait::WhenUpAfterWork(IDC_IMPOPT_REUSE, [&](HWND options) {
                ASSERT_NE(options, nullptr);
                dialogwait::WhenUpAfterWork(IDC_IMPQ_DONT_ASK, [&](HWND question) {
                    ASSERT_NE(question, nullptr);
                    asked = true;
                    ::PostMessageW(question, WM_COMMAND, answer, 0);
                });
                ::PostMessageW(options, WM_COMMAND, IDOK, 0);
            });
            return true;
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_GEDCOM_IMPORT);
        uitest::Pump(300);
        ASSERT_EQ(K5_GetActiveRecordCount(kKindIndividual), people + 3);
        EXPECT_TRUE(asked);
        EXPECT_EQ(linkingHelp(), helpCalls + (answer == IDOK ? 1 : 0));
        CTextViewerDlg* report = GetTextViewer(0);
        ASSERT_NE(report, nullptr) << "the report opens in the text viewer";
        HWND viewer = report->m_hWnd;
        EXPECT_TRUE(::IsWindowVisible(viewer));
        EXPECT_TRUE(uitest::ActiveUnlessElsewhere(viewer)) << "the report is the window the user reads";
        EXPECT_TRUE(Above(viewer, main)) << "the report is in front of the main window";

        // The user goes back to the main window and opens an edit screen:
        // the report stays behind it however long the screen is up.
        ::SetForegroundWindow(main);
        ::SetActiveWindow(main);
        uitest::Pump(100);
        bool screenUp = false, screenInFront = true;
        screendriving::WhenDialogUp([&](HWND h) {
            if (!dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(h))) return false;
            screenUp = true;
            ::SetForegroundWindow(h);
            screendriving::PumpUntil([&] {
                if (!Above(h, viewer) || !uitest::ActiveUnlessElsewhere(h)) screenInFront = false;
                return !screenInFront;
            }, 800);
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_EDIT_INDIVIDUAL);
        EXPECT_TRUE(screenUp);
        EXPECT_TRUE(screenInFront) << "the report never comes in front of the edit screen";
        CloseAllTextViewers();
    }
}
