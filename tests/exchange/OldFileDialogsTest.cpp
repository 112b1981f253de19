// tests/exchange/OldFileDialogsTest.cpp
// The conversion with its real dialogs on the display: the question 419
// and the progress window 471 (kept as screenshots), the final wait ended
// by pressing Close, and Cancel in the question.
#include "exchange/OldFileDialogs.h"

#include "db/engine/K5.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/exchange/OldFamilyFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dialogwait::ItemText;
using dialogwait::WhenUp;

// The window host with the save dialog answered by the test.
class TestWindowHost : public COldFileWindowHost {
public:
    // Set by the test before converting; ChooseNewPath hands it over as if the user had picked it.
    std::wstring path;
    std::wstring progressText[4];
    bool ChooseNewPath(std::wstring& p) override
    {
        p = path;
        return true;
    }
    void Finish() override
    {
        // Queued before the base Finish, which waits for Close: queued after it, nothing would be
        // there to end that wait.
        PressCloseWhenFinished(200);
        COldFileWindowHost::Finish();
    }

private:
    void PressCloseWhenFinished(int tries)
    {
        // Each run looks once and queues the next with one try less, so 200 allows at most 201
        // looks. When the tries run out with a window still unfinished, the code goes on and
        // presses Close anyway, so the test fails on the texts instead of hanging.
        uitest::RunSoon([this, tries] {
            COldFileProgressDlg* dlg = Progress();
            if ((!dlg || !dlg->m_finished) && tries > 0) {
                PressCloseWhenFinished(tries - 1);
                return;
            }
            if (!dlg) return;
            uitest::Pump(100);
            // The order fixes the indexes of progressText that the test checks: version, people,
            // status, button caption. They are read before the button is pressed because the
            // window is gone afterwards.
            const int ids[4] = {IDC_OLDP_VERSION, IDC_OLDP_PEOPLE, IDC_OLDP_STATUS, IDCANCEL};
            for (int i = 0; i < 4; ++i) progressText[i] = ItemText(dlg->m_hWnd, ids[i]);
            windowshot::Screenshot(dlg->m_hWnd, L"older-file-progress.png");
            ::PostMessageW(dlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
    }
};

} // namespace

TEST(OldFileDialogs, QuestionAndProgressOnTheDisplay)
{
    uitest::UseEnglishLibrary();
    oldfix::StartDates();
    K5_InstallRecordCalls();
    testpaths::ScratchDir dir;
    const std::wstring old = dir.File(L"Famille Lefèvre.kyv");
    testsupport::OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    ASSERT_TRUE(family.Write(old));
    TestWindowHost host;
    host.path = dir.File(L"Famille Lefèvre 2026.kyv");
    std::wstring version, people;
    // Set up before Convert, which doesn't return until the question is answered. A failed ASSERT
    // in here leaves only the lambda, not the test.
    WhenUp(IDC_OLDQ_PEOPLE, [&](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        version = ItemText(dlg, IDC_OLDQ_VERSION);
        people = ItemText(dlg, IDC_OLDQ_PEOPLE);
        uitest::Pump(100);
        windowshot::Screenshot(dlg, L"older-file-question.png");
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    COldFileConverter converter(host);
    ASSERT_TRUE(converter.Convert(old));
    EXPECT_EQ(version, L"4.x");
    // The fixture's highest individual is 10 and one record is deleted, so 9 live people are
    // shown.
    EXPECT_EQ(people, L"9");
    EXPECT_EQ(host.progressText[0], L"4.x");
    EXPECT_EQ(host.progressText[1], L"9");
    EXPECT_EQ(host.progressText[2], LoadStringText(IDS_OLD_DONE));
    EXPECT_EQ(host.progressText[3], LoadStringText(IDS_OLD_CLOSE));
    EXPECT_EQ(host.Progress(), nullptr);  // hidden and destroyed after Close
    EXPECT_EQ(K5_ProbeFileKind(host.path.c_str()), kFileCurrent);
}

TEST(OldFileDialogs, CancelInTheQuestionMakesNothing)
{
    uitest::UseEnglishLibrary();
    oldfix::StartDates();
    testpaths::ScratchDir dir;
    std::wstring old = dir.File(L"Ahnen.kyv");
    testsupport::OldFamilyFileBuilder family = oldfix::MakeFamily("300");
    ASSERT_TRUE(family.Write(old));
    WhenUp(IDC_OLDQ_PEOPLE, [](HWND dlg) {
        ASSERT_NE(dlg, nullptr);
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(ConvertOlderFamilyFile(old, false));
    // The string passed in is compared with a freshly built path, so a cancelled conversion that
    // altered it would fail here.
    EXPECT_EQ(old, dir.File(L"Ahnen.kyv"));
    // Invalid attributes mean that no file of this name was left in the folder.
    EXPECT_EQ(GetFileAttributesW(dir.File(L"Ahnen(KYV4).kyv").c_str()), INVALID_FILE_ATTRIBUTES);
}
