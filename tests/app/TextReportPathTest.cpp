// tests/app/TextReportPathTest.cpp
// The text report of a long job through the started program: the search
// and replace command, answered in its dialog, shows its report in the
// text viewer (the title block, the change, the count) and its temporary
// file is gone afterwards; a temp folder that cannot take the file and a
// write that fails each give one file error, the count in a message box
// and no viewer. Keeps search-replace-report.png.
#include <gtest/gtest.h>

#include <string>

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/TextReportFile.h"
#include "ui/TextViewerDlg.h"

namespace {

// The viewers open now.
std::vector<CTextViewerDlg*> Viewers()
{
    std::vector<CTextViewerDlg*> out;
    for (int i = 0; i < kTextViewerSlots; ++i)
        if (CTextViewerDlg* v = GetTextViewer(i))
            if (v->m_hWnd && ::IsWindow(v->m_hWnd))
                out.push_back(v);
    return out;
}

// Runs the search and replace command as a user does: the dialog comes up,
// the user picks places, types the texts, keeps the report and presses OK.
void ReplacePlaces(apptest::StartedApp& s, const wchar_t* find, const wchar_t* with)
{
    bool answered = false;
    dialogwait::WhenUpAfterWork(IDC_REPLACE_FIND, [&](HWND d) {
        if (!d)
            return;
        SendDlgItemMessageW(d, IDC_REPLACE_KIND, CB_SETCURSEL, 1, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_REPLACE_KIND, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, IDC_REPLACE_KIND));
        SetDlgItemTextW(d, IDC_REPLACE_FIND, find);
        SetDlgItemTextW(d, IDC_REPLACE_WITH, with);
        CheckDlgButton(d, IDC_REPLACE_REPORT, BST_CHECKED);
        answered = true;
        PostMessageW(d, WM_COMMAND, IDOK, 0);
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_SEARCH_REPLACE);
    EXPECT_TRUE(answered) << "the dialog came up";
}

} // namespace

TEST(TextReportPath, SearchAndReplaceShowsItsReportInTheViewer)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    CloseAllTextViewers();

    LONG rin = 0;
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(1, kKindIndividual, &ind, 0, kNavThisOrNext), 1);
        rin = ind.GetRecordNumber();
        ind.GetBirth().GetPlace().SetText(L"京都市, Japón");
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }

    // The report in the viewer: the title centred in 80 columns (15
    // characters after 32 blanks), an empty line, the subtitle, the rule,
    // the change, the count, and the closing line end.
    ReplacePlaces(s, L"Japón", L"日本");
    std::vector<CTextViewerDlg*> shown = Viewers();
    ASSERT_EQ(shown.size(), 1u) << "the report is shown in a viewer";
    const std::wstring expected = std::wstring(32, L' ') + L"Places Replaced\r\n\r\n" +
                                  L"Replace \"Japón\" with \"日本\"\r\n" + std::wstring(80, L'-') + L"\r\n" +
                                  L"RIN " + std::to_wstring(rin) + L": \"京都市, Japón\" became \"京都市, 日本\"\r\n" +
                                  L"\r\n1 places were changed.\r\n\r\n";
    EXPECT_EQ(shown[0]->m_text, expected);
    EXPECT_FALSE(shown[0]->m_strPath.IsEmpty());
    EXPECT_EQ(GetFileAttributesW(shown[0]->m_strPath), INVALID_FILE_ATTRIBUTES) << "the temporary file is deleted";
    EXPECT_TRUE(boxes.Boxes().empty()) << "no message box beside the report";
    windowshot::Screenshot(shown[0]->m_hWnd, L"search-replace-report.png");
    CloseAllTextViewers();

    // No temp folder to make the file in, then a write that fails as on a
    // full disk: each tells the file error once, the job goes on and its
    // count comes in a message box; no viewer.
    wchar_t tmp[MAX_PATH] = L"", temp[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH);
    GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
    const std::wstring missing = dir.File(L"no-such-folder");
    struct Case {
        const wchar_t* why;
        bool noFolder;
    } cases[] = {{L"no temp folder", true}, {L"a failed write", false}};
    for (const Case& c : cases) {
        if (c.noFolder) {
            SetEnvironmentVariableW(L"TMP", missing.c_str());
            SetEnvironmentVariableW(L"TEMP", missing.c_str());
        } else {
            CTextReportFile::SetWriteLimit(100);
        }
        const size_t before = boxes.Boxes().size();
        ReplacePlaces(s, L"日本", L"Japan");
        SetEnvironmentVariableW(L"TMP", tmp);
        SetEnvironmentVariableW(L"TEMP", temp);
        CTextReportFile::SetWriteLimit(UINT64_MAX);
        EXPECT_TRUE(Viewers().empty()) << c.why;
        ASSERT_EQ(boxes.Boxes().size(), before + 2) << c.why;
        EXPECT_EQ(boxes.Boxes()[before].text.find(L"Places Replaced failed on the Temp File."), 0u) << c.why;
        EXPECT_EQ(boxes.Boxes()[before + 1].text, L"1 places were changed.")
            << c.why << ": the change is made all the same";
        ReplacePlaces(s, L"Japan", L"日本");   // back for the next case
        CloseAllTextViewers();
    }
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
    EXPECT_STREQ(ind.GetBirth().GetPlace().GetText(), L"京都市, 日本");
}
