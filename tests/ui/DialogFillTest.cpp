// tests/ui/DialogFillTest.cpp
// Dialog controls filled from the language library.
#include <gtest/gtest.h>

#include "afx/afxwin.h"
#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColumnComboBox.h"
#include "ui/DialogFill.h"

TEST(DialogFill, FillListFromStringResource)
{
    uitest::UseEnglishLibrary();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CColumnComboBox box;
    ASSERT_TRUE(box.Create(WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 200, 150), &host, 301));
    FillListFromStringResource(&host, 301, IDS_LETTER_INDIVIDUAL);   // one item
    FillListFromStringResource(&host, 301, 0xBEEF);                  // missing string: nothing
    FillListFromStringResource(&host, 302, IDS_LETTER_INDIVIDUAL);   // no such control: nothing
    ASSERT_EQ(box.SendMessage(CB_GETCOUNT), 1);
    CString text;
    box.GetLBText(0, text);
    EXPECT_STREQ(text, L"Individual");
    box.DestroyWindow();
    host.DestroyWindow();
}
