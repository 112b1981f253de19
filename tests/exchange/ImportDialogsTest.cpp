// tests/exchange/ImportDialogsTest.cpp
// The import with its dialogs on the display, into a family file that
// already holds a four-generation family: the options dialog (its texts,
// defaults and choices; build/artefacts/gedcom-import-options.png), the
// report in the text viewer (gedcom-import-report.png), the link-help
// question with its "do not ask again" setting and help topic, message
// 3409 in its place for a file opened by name, and Cancel, which reads
// nothing.
#include "exchange/GedcomImportDialogs.h"

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "exchange/GedcomImportCommand.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/exchange/FourGenerations.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/ProfileTestSupport.h"
#include "ui/TextViewerDlg.h"

#include <gtest/gtest.h>

#include <htmlhelp.h>

using dialogwait::ItemText;
using dialogwait::WhenUp;

namespace {

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void Click(HWND dlg, int id) { ::SendMessageW(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }

// English texts, settings in memory, help and messages captured.
class GedcomImportDialogs : public ::testing::Test {
protected:
    GedcomImportDialogs() { uitest::UseEnglishLibrary(); }
    MemoryProfile profile;
    uitest::HelpCapture help;
    uitest::MessageBoxCapture boxes{IDYES};
    testpaths::ScratchDir dir;
};

} // namespace

TEST_F(GedcomImportDialogs, OptionsReportQuestionAndHelp)
{
    const std::wstring ged = dir.File(L"Παπαδόπουλος family.ged");
    // With a record of a kind no family file holds, so the report lists it.
    std::string text = FourGenerations();
    text.insert(text.rfind("0 TRLR"), "0 @L1@ _LOC\n1 NAME Σπάρτη\n2 DATE FROM 1900 TO 1950\n");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, text));
    const std::wstring kyv = dir.File(L"Familie Lefèvre-Dürer.kyv");
    ASSERT_EQ(K5_CreateFile(kyv.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(kyv.c_str(), kFileCurrent), 1);
    IGedcomImportHost quiet;
    ASSERT_EQ(RunGedcomImport(ged, 1, 0, quiet, nullptr), 1);
    ASSERT_EQ(K5_GetActiveRecordCount(kKindIndividual), 96);

    // The command: the options shown and chosen, then the question ticked.
    std::wstring gedText, familyText, highest;
    bool reuse = false, keepUnread = true, asked = false;
    WhenUp(IDC_IMPOPT_REUSE, [&](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        gedText = ItemText(dlg, IDC_IMPOPT_GEDCOM_PATH);
        familyText = ItemText(dlg, IDC_IMPOPT_FAMILY_PATH);
        highest = ItemText(dlg, IDC_IMPOPT_HIGHEST);
        reuse = Checked(dlg, IDC_IMPOPT_REUSE);
        keepUnread = Checked(dlg, IDC_IMPOPT_KEEP_UNREAD);
        Click(dlg, IDC_IMPOPT_KEEP_UNREAD);
        uitest::Pump(100);
        windowshot::Screenshot(dlg, L"gedcom-import-options.png");
        dialogwait::WhenUpAfterWork(IDC_IMPQ_DONT_ASK, [&](HWND q) {
            ASSERT_NE(q, nullptr);
            asked = true;
            Click(q, IDC_IMPQ_DONT_ASK);
            ::PostMessageW(q, WM_COMMAND, IDOK, 0);
        });
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ImportGedcomWithDialogs(ged, GedcomImportStart::Command, nullptr), 1);
    EXPECT_NE(gedText.find(L"Παπαδόπουλος"), std::wstring::npos);
    EXPECT_NE(familyText.find(L"Lefèvre"), std::wstring::npos);
    EXPECT_EQ(highest, L"(highest RIN now 96)");
    EXPECT_TRUE(reuse) << "numbers of deleted individuals first, by default";
    EXPECT_FALSE(keepUnread);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 192);
    EXPECT_TRUE(asked);
    EXPECT_EQ(profile.ints[L"Options/ViewLinkHelpDlg"], 1) << "the tick is kept";
    ASSERT_EQ(help.Calls().size(), 1u);
    EXPECT_EQ(help.Calls()[0].command, (UINT)HH_HELP_CONTEXT);
    EXPECT_EQ(help.Calls()[0].data, (DWORD_PTR)IDH_IMPORT_LINKING);

    CTextViewerDlg* report = GetTextViewer(0);
    ASSERT_NE(report, nullptr) << "the report opens in the text viewer";
    ::SetWindowPos(report->m_hWnd, HWND_TOP, 0, 0, 760, 520, SWP_NOMOVE);
    uitest::Pump(150);
    windowshot::Screenshot(report->m_hWnd, L"gedcom-import-report.png");
    CloseAllTextViewers();

    // Asked not to, the command no longer asks; Cancel in the options reads nothing.
    WhenUp(IDC_IMPOPT_REUSE, [](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ImportGedcomWithDialogs(ged, GedcomImportStart::Command, nullptr), -1);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 192);

    // A file opened by name asks message 3409 instead; Yes opens the same help.
    asked = false;
    WhenUp(IDC_IMPOPT_REUSE, [](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ImportGedcomWithDialogs(ged, GedcomImportStart::NamedFile, nullptr), 1);
    CloseAllTextViewers();
    EXPECT_FALSE(asked);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 288);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"how to link"), std::wstring::npos);
    ASSERT_EQ(help.Calls().size(), 2u);
    EXPECT_EQ(help.Calls()[1].data, (DWORD_PTR)IDH_IMPORT_LINKING);
    K5_CloseFile(kyv.c_str());
}

// Into an empty family file nothing is offered: there is no one to link to.
TEST_F(GedcomImportDialogs, NoHelpOfferAfterAnImportIntoAnEmptyFile)
{
    const std::wstring ged = dir.File(L"family.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, FourGenerations()));
    for (GedcomImportStart start : {GedcomImportStart::Command, GedcomImportStart::NamedFile}) {
        const std::wstring kyv = dir.File(start == GedcomImportStart::Command ? L"command.kyv" : L"named.kyv");
        ASSERT_EQ(K5_CreateFile(kyv.c_str()), 1);
        ASSERT_EQ(K5_OpenFile(kyv.c_str(), kFileCurrent), 1);
        std::wstring highest = L"?";
        WhenUp(IDC_IMPOPT_REUSE, [&](HWND dlg) {
            ASSERT_NE(dlg, nullptr);
            highest = ItemText(dlg, IDC_IMPOPT_HIGHEST);
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(ImportGedcomWithDialogs(ged, start, nullptr), 1);
        CloseAllTextViewers();
        EXPECT_EQ(highest, L"") << "no individual, no label";
        K5_CloseFile(kyv.c_str());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(help.Calls().empty());
}

namespace {
bool g_removable = true;
bool Removable(const wchar_t*) { return g_removable; }
} // namespace

// Both files on one floppy drive are refused before anything is asked.
TEST(GedcomImportFloppy, BothFilesOnOneFloppyDriveAreRefused)
{
    const struct {
        const wchar_t* ged;
        const wchar_t* kyv;
        bool removable, refused;
        const char* why;
    } cases[] = {
        {L"a:\\f.ged", L"A:\\f.kyv", true, true, "A: in either case"},
        {L"B:\\in\\f.ged", L"b:\\f.kyv", true, true, "B:"},
        {L"A:\\f.ged", L"B:\\f.kyv", true, false, "two drives"},
        {L"C:\\f.ged", L"C:\\f.kyv", true, false, "not A: or B:"},
        {L"A:\\f.ged", L"A:\\f.kyv", false, false, "A: is no removable drive here"},
        {L"\\\\server\\A:\\f.ged", L"A:\\f.kyv", true, false, "a network path"},
    };
    for (const auto& c : cases) {
        g_removable = c.removable;
        EXPECT_EQ(OnOneFloppyDrive(c.ged, c.kyv, Removable), c.refused) << c.why;
    }
}
