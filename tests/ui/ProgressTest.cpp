// tests/ui/ProgressTest.cpp
// Progress displays on real windows: the cancel flag stops a loop that
// polls it, a press is reported once, owners are disabled and enabled
// again, the printing percent and its bar steps, the meter's cancel.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Progress.h"

namespace {

struct Owner {
    CWnd wnd;
    Owner() { wnd.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0); }
    ~Owner() { wnd.DestroyWindow(); }
};

void PressCancel(HWND dlg)
{
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
}

} // namespace

TEST(ProgressWindow, CancelStopsAPollingLoopOnce)
{
    uitest::UseEnglishLibrary();
    Owner owner;
    CProgressWindow progress(IDS_APP_TITLE);
    ASSERT_TRUE(progress.Create(&owner.wnd));
    EXPECT_FALSE(owner.wnd.IsWindowEnabled()) << "the owner is kept out while the work runs";
    progress.SetRange(0, 50);
    int stoppedAt = -1;
    for (int i = 0; i < 50; ++i) {
        progress.SetPos(i);
        if (i == 7) {
            PressCancel(progress.m_hWnd);
            PressCancel(progress.m_hWnd);   // two presses before one poll
        }
        if (progress.PollCancel()) {
            stoppedAt = i;
            break;
        }
    }
    EXPECT_EQ(stoppedAt, 7);
    EXPECT_EQ(progress.PollCancel(), 0) << "a press is reported once";
    EXPECT_EQ(progress.m_bar.GetPos(), 7);
    CString title;
    progress.GetWindowText(title);
    EXPECT_EQ(title, L"Kyvolon");
    EXPECT_TRUE(IsWindow(progress.m_hWnd)) << "Cancel leaves the window open";
    progress.DestroyWindow();
    EXPECT_TRUE(owner.wnd.IsWindowEnabled());
}

TEST(ProgressWindow, OwnerDisabledBeforeStaysDisabled)
{
    uitest::UseEnglishLibrary();
    Owner owner;
    owner.wnd.EnableWindow(FALSE);   // as a modal dialog would have it
    {
        CProgressWindow progress(0);
        ASSERT_TRUE(progress.Create(&owner.wnd));
        CString title;
        progress.GetWindowText(title);
        EXPECT_TRUE(title.IsEmpty()) << "caption id 0 gives an empty title";
    }
    EXPECT_FALSE(owner.wnd.IsWindowEnabled());
}

TEST(PrintProgress, PercentTextAndBarSteps)
{
    uitest::UseEnglishLibrary();
    Owner owner;
    CPrintProgressDlg dlg(IDS_APP_TITLE);
    ASSERT_TRUE(dlg.Create(&owner.wnd));
    std::vector<std::wstring> shown;
    for (int i = 0; i < 11; ++i) {
        dlg.StepIt();
        CString text;
        dlg.GetDlgItemText(IDC_PRINT_PERCENT, text);
        shown.push_back((LPCWSTR)text);
    }
    const std::vector<std::wstring> expected = {L"10%", L"20%", L"30%", L"40%", L"50%", L"60%",
                                                L"70%", L"80%", L"90%", L"100%", L"10%"};
    EXPECT_EQ(shown, expected);
    dlg.DestroyWindow();

    CPrintProgressDlg fine(0);
    ASSERT_TRUE(fine.Create(&owner.wnd));
    fine.SetRange(0, 1000);
    fine.SetStep(1);
    int moves = 0;
    for (int i = 1; i <= 30; ++i) {
        int before = fine.m_bar.GetPos();
        fine.StepIt();
        if (fine.m_bar.GetPos() != before)
            ++moves;
        if (i == 15) {
            EXPECT_EQ(fine.m_bar.GetPos(), 10) << "only every tenth step moves the bar";
        }
    }
    EXPECT_EQ(moves, 4) << "steps 1, 10, 20 and 30";
    fine.SetStatus(L"Page 3");
    CString status;
    fine.GetDlgItemText(IDC_PRINT_STATUS, status);
    EXPECT_EQ(status, L"Page 3");
    // A poll looks at the queue once its time has come: the press waits
    // there until then and is reported once.
    PressCancel(fine.m_hWnd);
    Sleep(2 * CPrintProgressDlg::kServiceMs);
    EXPECT_EQ(fine.CheckCancel(), 1);
    Sleep(2 * CPrintProgressDlg::kServiceMs);
    EXPECT_EQ(fine.CheckCancel(), 0);
}

TEST(PrintProgress, ALoopPollingEveryEntryStopsSoonAfterAPress)
{
    // A list polls after every entry; the window is serviced only now and
    // then, but no press is lost and the loop stops at the first poll
    // after the window has been serviced.
    uitest::UseEnglishLibrary();
    Owner owner;
    CPrintProgressDlg dlg(0);
    ASSERT_TRUE(dlg.Create(&owner.wnd));
    int stoppedAt = -1;
    for (int entry = 0; entry < 5000 && stoppedAt < 0; ++entry) {
        if (entry == 3)
            PressCancel(dlg.m_hWnd);
        if (dlg.CheckCancel())
            stoppedAt = entry;
        Sleep(1);   // an entry's work
    }
    EXPECT_GE(stoppedAt, 3) << "stopped after the press (-1: it was never reported)";
    Sleep(2 * CPrintProgressDlg::kServiceMs);
    EXPECT_EQ(dlg.CheckCancel(), 0) << "reported once";
    dlg.DestroyWindow();
    EXPECT_TRUE(owner.wnd.IsWindowEnabled());
}

TEST(ProgressMeter, CancelDisablesTheButtonForGood)
{
    uitest::UseEnglishLibrary();
    CProgressMeter meter(IDS_APP_TITLE, IDS_FILE_COPY, 0, 10);
    EXPECT_FALSE(meter.Show());
    EXPECT_TRUE(meter.Show());
    CString text;
    meter.m_pDlg->GetDlgItemText(IDC_PROGRESS_TEXT, text);
    EXPECT_EQ(text, L"The file could not be copied:");
    meter.SetStep(3);
    meter.StepIt();
    meter.OffsetPos(2);
    EXPECT_EQ(SendDlgItemMessageW(meter.m_pDlg->m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0), 5);
    EXPECT_FALSE(meter.IsCancelled());
    PressCancel(meter.m_pDlg->m_hWnd);
    uitest::Pump(20);
    EXPECT_TRUE(meter.IsCancelled());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(meter.m_pDlg->m_hWnd, IDCANCEL)));
    uitest::Pump(20);
    EXPECT_TRUE(meter.IsCancelled()) << "never cleared";
}

TEST(SimpleProgress, AdvancesOnlyForward)
{
    uitest::UseEnglishLibrary();
    CSimpleProgressDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create(IDD_SIMPLE_PROGRESS));
    dlg.AdvanceTo(40);
    dlg.AdvanceTo(20);
    EXPECT_EQ(dlg.m_bar.GetPos(), 40);
    dlg.SetTextFormatted(7);
    CString text;
    dlg.GetDlgItemText(IDC_SIMPLE_TEXT, text);
    EXPECT_EQ(text, L"Page 7");
    dlg.DestroyWindow();
}
