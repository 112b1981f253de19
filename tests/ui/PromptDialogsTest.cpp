// tests/ui/PromptDialogsTest.cpp
// The question dialog and the value input, and the time stamp.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PromptDialogs.h"
#include "dates/TimeStamp.h"
#include "winshim/TextMessages.h"

TEST(ChoiceDialog, AnswersAndTheMissingThirdButton)
{
    // DoModal blocks until the dialog ends, so each case hands its checks to RunSoon beforehand.
    // The click posted at their end is what lets DoModal return.
    uitest::UseEnglishLibrary();
    struct Case { int third; int click; INT_PTR result; };
    // A leading 0 builds the dialog without its third button. The first, second and third buttons
    // end it with 0, 1 and 2, Cancel with -1.
    const Case cases[] = {{1, IDC_CHOICE_THIRD, 2}, {1, IDC_CHOICE_FIRST, 0}, {0, IDC_CHOICE_SECOND, 1}, {0, IDCANCEL, -1}};
    int heightWith = 0, heightWithout = 0;
    for (const Case& c : cases) {
        CChoiceDlg dlg(L"Smith, John", IDS_ENTER_INT_RANGE, c.third, nullptr);
        EXPECT_EQ(dlg.m_strQuestion, L"Please enter an integer between Smith, John and %2.")
            << "only the first placeholder is replaced";
        uitest::RunSoon([&] {
            HWND h = dlg.m_hWnd;
            CRect r;
            GetWindowRect(h, &r);
            (c.third ? heightWith : heightWithout) = r.Height();
            // IsWindowVisible is also FALSE for a null handle, so a hidden button and an absent
            // one both count as missing here.
            EXPECT_EQ(IsWindowVisible(GetDlgItem(h, IDC_CHOICE_THIRD)) != FALSE, c.third != 0);
            wchar_t q[128] = L"";
            GetWindowTextU(GetDlgItem(h, IDC_CHOICE_QUESTION), q, 128);
            EXPECT_EQ(std::wstring(q), std::wstring((LPCWSTR)dlg.m_strQuestion));
            // Posted rather than sent, so the checks have returned before the dialog handles the
            // click and closes.
            PostMessageW(h, WM_COMMAND, MAKEWPARAM(c.click, BN_CLICKED), (LPARAM)GetDlgItem(h, c.click));
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
    EXPECT_LT(heightWithout, heightWith) << "shorter by one button step";
}

TEST(ValueInputDialog, GivesBackTheTypedValue)
{
    uitest::UseEnglishLibrary();
    CValueInputDlg dlg(IDS_APP_TITLE, IDS_FILE_COPY, L"old", nullptr);
    uitest::RunSoon([&] {
        CString prompt, title, value;
        dlg.GetDlgItemText(IDC_VALUE_PROMPT, prompt);
        dlg.GetWindowText(title);
        dlg.GetDlgItemText(IDC_VALUE_FIELD, value);
        EXPECT_EQ(prompt, L"The file could not be copied:");
        EXPECT_EQ(title, L"Kyvolon");
        EXPECT_EQ(value, L"old");
        dlg.SetDlgItemText(IDC_VALUE_FIELD, L"new value");
        // Without this posted OK the DoModal below would never return.
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strValue, L"new value");
}

TEST(TimeStamp, BreakdownAndEightDigitDay)
{
    CTimeStamp stamp;
    EXPECT_EQ(stamp.SetTime(946728000), 946728000);   // 1 January 2000, noon UTC
    // Years count from 1900 and months from 0, so January 2000 reads as 100 and 0.
    EXPECT_EQ(stamp.m_nYear, 100);
    EXPECT_EQ(stamp.m_nMon, 0);
    // The day is left out because noon UTC is already 2 January in the zones furthest east, while
    // year and month are the same in each zone.
    EXPECT_EQ(stamp.FormatYYYYMMDD().Left(6), L"200001");
    EXPECT_EQ(stamp.SetTime(-1), 0) << "a time without breakdown stores zeros";
    EXPECT_EQ(stamp.m_nYear, 0);
    EXPECT_EQ(stamp.m_nTime, 0);
}
