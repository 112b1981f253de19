// tests/app/StartupServicesTest.cpp
// The program's own start-up (CJXApp::InitInstance) on the sample family:
// every service and hook the lower layers declare is installed by it (what
// they bind at link time cannot be missing: the program would not link), every
// list the screens read is filled, and the message route shows the
// program's real message box, which a capture replaces only at the screen.
#include <gtest/gtest.h>

#include <functional>

#include "afx/RecentFileList.h"
#include "base/CoreServices.h"
#include "base/MessageCapture.h"
#include "dates/DateServices.h"
#include "db/model/RecordAccess.h"
#include "db/model/BuiltInTables.h"
#include "db/model/Temple.h"
#include "edit/DittoList.h"
#include "edit/EditServices.h"
#include "edit/SourceListCache.h"
#include "lang/KyvRes.h"
#include "maint/CheckRepairDlg.h"
#include "maint/MergeDlg.h"
#include "media/MediaServices.h"
#include "search/SearchServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FontDescription.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "sheet/CustomReportPage.h"
#include "reports/framework/ReportDialogs.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/PromptDialogs.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"
#include "ui/AppServices.h"
#include "winshim/TextMessages.h"
#include "views/FamilyViewHost.h"
#include "views/SpouseFamilyChoice.h"
#include "views/ViewShell.h"

namespace {

// A hook whose setter hands back the previous one: what is installed is
// neither null nor what the setter puts in place of null (its default);
// put back at once.
template <typename Fn>
bool Installed(Fn (*set)(Fn))
{
    Fn installed = set(nullptr);
    Fn fallback = set(installed);
    return installed != nullptr && installed != fallback;
}

std::vector<std::wstring> Lines(CStringList& list)
{
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back((const wchar_t*)list.GetNext(pos));
    return out;
}

struct SampleStart {
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    std::wstring file = dir.File(L"family.kyv");
    bool copied = CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE) != FALSE;
};

} // namespace

TEST(Startup, InstallsEveryServiceAndFillsEveryList)
{
    SampleStart start;
    ASSERT_TRUE(start.copied);
    uitest::MessageBoxCapture boxes(IDNO);   // the questions of the program's end
    apptest::StartedApp s(start.file);
    ASSERT_TRUE(s.started);

    // Hooks and services of the lower layers, none left at its default.
    struct Case {
        const char* what;
        std::function<bool()> installed;
    };
    const Case cases[] = {
        {"message function: the program's message box", [] { return GetAppMessageFunction() == &ShowMessageBoxDialog; }},
        {"record model's record calls: the engine's", [] { return GetRecordEngineCalls().getRecord == &K5_GetRecord; }},
        {"edit-password check", [] { return Installed(SetEditPasswordCheckHook); }},
        {"editing lock after refused passwords", [] { return Installed(SetEditingLockedHook); }},
        {"locate-file dialog", [] { return Installed(SetLocateFileHook); }},
        {"family list", [] { return Installed(CFamilyListRequest::SetRunner); }},
        {"search layer's pickers", [] {
             return Installed(CIndividualListDlg::SetRunner) && Installed(CMarriageListDlg::SetRunner) &&
                    Installed(CFindTextDlg::SetRunner);
         }},
        {"views' application shell", [&] { return GetViewShell() == &s.app; }},
        {"family view's host", [] {
             IFamilyViewHost* host = SetFamilyViewHost(nullptr);
             SetFamilyViewHost(host);
             return host != nullptr;
         }},
        {"spouse-family choice", [] { return Installed(SetSpouseFamilyChoice); }},
        {"record store of the record model", [] {
             CRecordStore* store = SetRecordStore(nullptr);
             SetRecordStore(store);
             return store != nullptr;
         }},
        {"merge dialog's edit screen", [] {
             MergeDlgUi ui = SetMergeDlgUi(MergeDlgUi());
             SetMergeDlgUi(ui);
             return ui.EditIndividual != nullptr;
         }},
        {"check and repair's backup", [] { return GetCheckRepairUi().BackUpFamilyFile != nullptr; }},
        {"search layer's selected individual", [] { return GetSelectedIndividual() > 0; }},
        {"document's source-list cache", [] { return GetDocumentSourceCache() != nullptr; }},
        {"open family file's path", [&] { return GetFamilyFilePath() == start.file; }},
        {"dialog font: the options record's", [] {
             CString face;
             ParseFontDescription(GetOptions().m_fonts[kFontDialogs], face);
             std::wstring shown;
             unsigned short points = 0;
             GetDialogFontSetting(shown, points);
             return !GetOptions().m_fonts[kFontDialogs].IsEmpty() && shown == (const wchar_t*)face;
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.installed()) << c.what;

    // The lists the screens read.
    EXPECT_EQ(Lines(GetSexWords()), (std::vector<std::wstring>{L"Unknown", L"Male", L"Female"}));
    EXPECT_EQ(Lines(GetYesNoWords()), (std::vector<std::wstring>{L"Yes", L"No"}));
    const std::vector<std::wstring> temples = Lines(GetTempleChoices());
    ASSERT_GT(GetTempleCount(), 0);
    ASSERT_EQ(temples.size(), (size_t)GetTempleCount() + 1);
    EXPECT_EQ(temples[0], L"") << "the first line chooses no temple";
    EXPECT_NE(temples[1].find(L" - "), std::wstring::npos);
    EXPECT_GT(GetDefaultEventTypeCount(), 0);
    EXPECT_NE(GetResourceNameList(), nullptr);
    EXPECT_NE(s.app.m_pRecentFileList, nullptr);
}

// The program shows its own message box; a capture installed afterwards
// takes the place of the screen only, so the route stays the program's.
TEST(Startup, MessagesAreShownInTheProgramsBoxAndCapturedOnTheSameRoute)
{
    SampleStart start;
    ASSERT_TRUE(start.copied);
    apptest::StartedApp s(start.file);
    ASSERT_TRUE(s.started);

    // The box on the screen is read and answered No as a user would.
    static std::wstring seen;
    seen.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        for (HWND box : uitest::ThreadDialogs()) {
            HWND text = GetDlgItem(box, IDC_MSGBOX_TEXT);
            if (!text || !seen.empty())
                continue;
            wchar_t buffer[256] = {};
            GetWindowTextU(text, buffer, 256);   // the label's own text message
            seen = buffer;
            PostMessageW(box, WM_COMMAND, IDNO, 0);
        }
    });
    EXPECT_EQ(ShowMessageId(IDS_ENTER_INTEGER, MB_YESNO), IDNO);
    KillTimer(nullptr, timer);
    EXPECT_EQ(seen, L"Please enter an integer.");

    uitest::MessageBoxCapture capture(IDNO);   // No to the questions of the program's end
    capture.QueueAnswers({IDYES});
    EXPECT_EQ(ShowMessageId(IDS_ENTER_INTEGER, MB_YESNO), IDYES);
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_EQ(capture.Boxes()[0].text, L"Please enter an integer.");
    EXPECT_EQ(GetAppMessageFunction(), &ShowMessageBoxDialog) << "the capture leaves the route installed";
    s.app.m_pMainWnd->SendMessage(WM_CLOSE);   // its questions answered by the capture
}
