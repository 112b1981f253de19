// tests/app/EventTypeCommandsTest.cpp
// The application's event-type and merge-duplicates commands on a copy of
// the sample family file: each list opens in management mode for its owner
// letter, and the merge ends with its counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

TEST(EventTypeCommands, ListsOpenForTheirOwnerAndMergeReportsItsCounts)
{
    testpaths::ScratchProfile profile;
    // No backup offer at closing.
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);

    struct Case {
        UINT command;
        const wchar_t* caption;
    } cases[] = {{ID_INDIVIDUAL_EVENT_TYPES, L"Individual Event Types"},
                 {ID_MARRIAGE_EVENT_TYPES, L"Marriage Event Types"}};
    for (const Case& c : cases) {
        std::wstring caption;
        bool okHidden = false;
        dialogwait::WhenUpAfterWork(IDC_ETL_LIST, [&](HWND d) {
            if (!d) {   // never came: close what is up so the command returns
                for (HWND up : uitest::ThreadDialogs()) PostMessageW(up, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            wchar_t text[100] = L"";
            GetWindowTextW(d, text, 100);
            caption = text;
            okHidden = !IsWindowVisible(GetDlgItem(d, IDOK));
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
        });
        s.Frame()->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(okHidden) << "management mode";
    }

    // Two equal sources: the merge keeps one and says so.
    SourceRecord copy;
    copy.m_title = L"Registre des baptêmes de Québec";
    ASSERT_GT(K5_AddRecord(kKindSource, 0, RecordRef(&copy)), 0);
    ASSERT_GT(K5_AddRecord(kKindSource, 0, RecordRef(&copy)), 0);
    const size_t before = boxes.Boxes().size();
    s.Frame()->SendMessage(WM_COMMAND, ID_MERGE_SOURCES);
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    EXPECT_EQ(boxes.Boxes().back().text.find(L"Merged repositories: "), 0u);
    EXPECT_NE(boxes.Boxes().back().text.find(L"Merged sources: "), std::wstring::npos);
    EXPECT_EQ(boxes.Boxes().back().text.find(L"Merged sources: 0"), std::wstring::npos) << "the copy was merged";
}
