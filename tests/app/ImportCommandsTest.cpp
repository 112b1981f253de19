// tests/app/ImportCommandsTest.cpp
// The application's roads into the GEDCOM reader on the started
// application: a GEDCOM file named while no family file is open makes a new
// family file first (string 3998, the New command), imports into it with
// the options dialog, and shows the first person read; a second import
// leaves the change log on and without entries; the file's submitter is
// the one the Preferences then show.
#include <gtest/gtest.h>

#include "afx/MDIWnd.h"
#include "app/FamilyFileDialogs.h"
#include "app/ImportCommands.h"
#include "db/engine/K5.h"
#include "exchange/GedcomImportLog.h"
#include "lang/KyvRes.h"
#include "tests/app/StartedApp.h"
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
