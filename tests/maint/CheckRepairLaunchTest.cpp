// tests/maint/CheckRepairLaunchTest.cpp
// Starting check and repair: K5_CheckAndRepair with the installed run (a
// check opens read-only and writes nothing; a repair of a read-only file is
// refused; a repair without its report is not started), the command's
// flows over the options dialog and the choosers, the dialog itself on a
// real window (with its screenshot), and the offer after opening an older
// file.
#include "db/engine/K5.h"
#include "db/engine/K5FileHooks.h"
#include "lang/KyvRes.h"
#include "maint/CheckMessages.h"
#include "maint/CheckRepairDlg.h"
#include "maint/CheckRepairLaunch.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/TextViewerDlg.h"

#include <gtest/gtest.h>

namespace {

// Makes its own engine the one behind the K5_ functions for the length of a test. The member order
// matters: engine comes first, so it is built before its address goes to K5_SetEngine, and
// previous keeps the engine that was replaced.
struct OwnEngine {
    CFamilyFile engine;
    CFamilyFile* previous;
    OwnEngine() : previous(K5_SetEngine(&engine)) {}
    ~OwnEngine()
    {
        // Closing comes before the switch back, because K5_CloseFile acts on the engine in use.
        // The other way round it would reach the former engine and leave this one's file open.
        K5_CloseFile(nullptr);
        K5_SetEngine(previous);
    }
};

bool BoxContaining(const uitest::MessageBoxCapture& boxes, const std::wstring& part)
{
    // A part of the text is enough, so a test can look for a phrase without knowing the file path
    // or other words around it. The comparison is case-sensitive.
    for (const auto& b : boxes.Boxes())
        if (b.text.find(part) != std::wstring::npos) return true;
    return false;
}

// The scripted application pieces of the command.
struct Script {
    // The hooks below capture nothing and find their script through this one static pointer, so
    // only one Script may live at a time. It is returned by reference so that the constructor and
    // destructor can set it.
    static Script*& Current()
    {
        static Script* s = nullptr;
        return s;
    }
    // Empty strings are the starting state: an empty chooseFile or reportPath plays Cancel in that
    // chooser, and an empty dialogPath keeps the path the command passed in.
    std::wstring chooseFile, reportPath, dialogPath, backedUp;
    INT_PTR dialogResult = IDOK;
    int dialogs = 0, chooses = 0;
    CheckRepairUi previous;
    Script()
    {
        // Set before the hooks are installed, so none of them can run while the pointer is null.
        Current() = this;
        CheckRepairUi ui;
        ui.ChooseFamilyFile = [](UINT, UINT) { ++Current()->chooses; return Current()->chooseFile; };
        ui.ChooseReportPath = [](const std::wstring&, const std::wstring&, UINT) { return Current()->reportPath; };
        // Only the path is noted and success reported; no backup is made.
        ui.BackUpFamilyFile = [](const std::wstring& path) { Current()->backedUp = path; return 1; };
        ui.RunOptionsDialog = [](std::wstring& path) {
            ++Current()->dialogs;
            // The path goes in and out: the command offers one, and the dialog may replace it, as
            // a user choosing another file would.
            if (!Current()->dialogPath.empty()) path = Current()->dialogPath;
            return Current()->dialogResult;
        };
        previous = SetCheckRepairUi(ui);
    }
    ~Script()
    {
        // The hooks go first and the pointer after them, since an installed hook would read
        // through a null Current().
        SetCheckRepairUi(previous);
        Current() = nullptr;
    }
};

} // namespace

TEST(CheckRepairLaunch, ACheckReadsOnlyAndARepairNeedsAWritableFileAndItsReport)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    const std::string damaged = crkit::WithBadSex(f);
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, damaged));
    InstallCheckRepair();
    OwnEngine k5;
    {
        uitest::MessageBoxCapture boxes(IDOK);
        // The last argument selects the mode, 0 for a check and 1 for a repair. A result of 1 says
        // that the run went through, not that the file has no findings: this one has a bad sex.
        EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), dir.File(L"a.rpt").c_str(), 0), 1);
        EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == damaged) << "a check writes nothing";
        // A run with findings leaves its report open in a viewer, which would otherwise stay for
        // the next tests.
        CloseAllTextViewers();
    }
    {
        // A read-only file: the repair is refused before anything runs.
        uitest::MessageBoxCapture boxes(IDOK);
        ASSERT_TRUE(SetFileAttributesW(f.path.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), dir.File(L"b.rpt").c_str(), 1), 0);
        // The attribute is removed before the next block, which must fail because of its report
        // and not because of the file.
        SetFileAttributesW(f.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_TRUE(BoxContaining(boxes, L"cannot be written, so it cannot be repaired"));
        EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == damaged);
        EXPECT_EQ(GetFileAttributesW(dir.File(L"b.rpt").c_str()), INVALID_FILE_ATTRIBUTES) << "no report";
    }
    {
        // No report file can be made: the repair does not start.
        uitest::MessageBoxCapture boxes(IDOK);
        // The folder "missing" does not exist, so creating the report in it fails, although the
        // family file is writable again.
        EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), dir.File(L"missing\\c.rpt").c_str(), 1), 0);
        // The order counts: first the error about the file, then the text that a repair needs its
        // report. Asserting the size protects the two index accesses.
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"ERROR");
        EXPECT_EQ(boxes.Boxes()[1].text, LoadStringText(IDS_CR_NEEDS_REPORT));
        EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == damaged);
    }
}

TEST(CheckRepairLaunch, TheCommandRepairsTheChosenFileAndReopensTheOpenOne)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    const crkit::Family open = crkit::BuildFamily(dir, L"open.kyv");
    const crkit::Family other = crkit::BuildFamily(dir, L"other.kyv");
    const std::string damaged = crkit::WithBadSex(other);
    ASSERT_TRUE(testpaths::WriteFileBytes(other.path, damaged));
    InstallCheckRepair();
    OwnEngine k5;
    K5_InstallFileHooks();
    ASSERT_EQ(K5_OpenFile(open.path.c_str(), kFileCurrent), 1);
    Script script;
    // The dialog moves the command from the open file to the damaged one, so the two can be told
    // apart afterwards.
    script.dialogPath = other.path;
    script.reportPath = dir.File(L"checkfix.rpt");

    // Cancel in the options dialog, then in the report's save dialog: nothing runs.
    script.dialogResult = IDCANCEL;
    EXPECT_EQ(CheckRepairCommand(), 0);
    script.dialogResult = IDC_CR_REPAIR;
    script.reportPath.clear();
    EXPECT_EQ(CheckRepairCommand(), 0);
    EXPECT_TRUE(testpaths::ReadFileBytes(other.path) == damaged);
    EXPECT_EQ(script.chooses, 0) << "a file is open: no chooser first";

    // Check only, then check and repair.
    script.reportPath = dir.File(L"checkfix.rpt");
    script.dialogResult = IDOK;
    EXPECT_EQ(CheckRepairCommand(), 1);
    EXPECT_TRUE(testpaths::ReadFileBytes(other.path) == damaged);
    script.dialogResult = IDC_CR_REPAIR;
    EXPECT_EQ(CheckRepairCommand(), 1);
    CloseAllTextViewers();
    EXPECT_EQ(std::wstring(K5_GetFileName()), open.path) << "the open file is open again";
    EXPECT_TRUE(crkit::RunCheck(other.path, 0).capture.FindingIds().empty());
    // Closing and reopening must not write to the open file either, so it is compared with the
    // bytes it was built with.
    EXPECT_TRUE(testpaths::ReadFileBytes(open.path) == open.bytes);

    // The edit-password check refuses: a repair stops after the choice and
    // changes nothing; a check only, which writes nothing, still runs.
    ASSERT_TRUE(testpaths::WriteFileBytes(other.path, damaged));
    SetEditPasswordCheckHook([] { return 0; });
    script.dialogResult = IDC_CR_REPAIR;
    EXPECT_EQ(CheckRepairCommand(), 0);
    EXPECT_TRUE(testpaths::ReadFileBytes(other.path) == damaged);
    script.dialogResult = IDOK;
    EXPECT_EQ(CheckRepairCommand(), 1);
    CloseAllTextViewers();
    // The hook is not tied to the Script, so the test removes it itself; a later repair would be
    // refused otherwise.
    SetEditPasswordCheckHook(nullptr);
    EXPECT_TRUE(testpaths::ReadFileBytes(other.path) == damaged);
}

TEST(CheckRepairLaunch, WithoutAnOpenFileTheChooserComesFirst)
{
    uitest::UseEnglishLibrary();
    OwnEngine k5;
    K5_InstallFileHooks();
    Script script;
    EXPECT_EQ(CheckRepairCommand(), 0);
    EXPECT_EQ(script.chooses, 1);
    EXPECT_EQ(script.dialogs, 0) << "Cancel in the chooser ends the command";
}

TEST(CheckRepairDlg, ChoosesBacksUpTheShownFileAndEnds)
{
    uitest::UseEnglishLibrary();
    Script script;
    script.chooseFile = L"C:\\Familien\\Müller Οικογένεια.kyv";
    for (INT_PTR button : {(INT_PTR)IDOK, (INT_PTR)IDC_CR_REPAIR, (INT_PTR)IDCANCEL}) {
        CCheckRepairDlg dlg;
        dlg.m_path = L"C:\\Familien\\open.kyv";
        // Queued before DoModal, which does not return until the dialog ends. The window handle is
        // therefore read inside the lambda, when the window exists.
        uitest::RunSoon([&dlg, button] {
            HWND h = dlg.m_hWnd;
            auto click = [h](int id) {
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(h, id));
            };
            // SendMessage returns after the click is handled, so the new path is in place before
            // the backup button is pressed.
            click(IDC_CR_CHOOSE);
            click(IDC_CR_BACKUP);
            if (button == IDC_CR_REPAIR) windowshot::Screenshot(h, L"check-repair.png");
            click((int)button);
        });
        EXPECT_EQ(dlg.DoModal(), button);
        // This holds for Cancel too: the choice changes m_path at once, and the caller has to go
        // by the dialog's result.
        EXPECT_EQ(dlg.m_path, script.chooseFile);
        EXPECT_EQ(script.backedUp, script.chooseFile) << "the file shown is backed up, not the open one";
    }
}

TEST(CheckRepairLaunch, AnOlderFileIsOfferedTheCheck)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    uitest::MessageBoxCapture boxes(IDNO);
    EXPECT_EQ(OfferCheckAfterOpen(f.path.c_str()), 0);
    EXPECT_TRUE(boxes.Boxes().empty()) << "a current file is not offered";
    std::string older = f.bytes;
    // The file now begins with the characters 490, which marks it as older.
    older[2] = '0', older[1] = '9', older[0] = '4';
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, older));
    // The answer No also gives 0, so the result alone does not show whether the question came; the
    // captured box does.
    EXPECT_EQ(OfferCheckAfterOpen(f.path.c_str()), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_CR_OFFER_OLD_VERSION));
}
