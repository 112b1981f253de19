// tests/ui/DialogFillTest.cpp
// Dialog controls filled from the language library.
#include <gtest/gtest.h>

#include "afx/afxwin.h"
#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColumnComboBox.h"
#include "ui/DialogFill.h"
#include "db/model/Temple.h"

#include <cwctype>
#include <string>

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

// A temple chooser: the table's temples after an empty item; a text shown
// selects the item it begins, a short one only an equal item, and any
// other text is added once.
TEST(DialogFill, TempleComboAndTextChoice)
{
    uitest::UseEnglishLibrary();
    const bool loaded = GetTempleCount() > 0;
    if (!loaded)
        LoadTempleTable();
    ASSERT_GT(GetTempleCount(), 1);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    HWND combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VSCROLL | CBS_DROPDOWN,
                                   10, 10, 200, 150, host.m_hWnd, (HMENU)301, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    FillTempleCombo(combo);
    FillTempleCombo(nullptr);
    const int temples = GetTempleCount();
    ASSERT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), temples + 1);
    auto item = [&](int i) {
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        return std::wstring(text);
    };
    EXPECT_EQ(item(0), L"") << "no temple";
    const CTemple* first = GetTempleAt(0);
    ASSERT_GE(first->GetCode().GetLength(), 4);
    EXPECT_EQ(item(1), std::wstring((first->GetCode() + L" - " + first->GetName()).GetString()));

    std::wstring lower = first->GetCode().GetString();
    for (wchar_t& c : lower)
        c = (wchar_t)towlower(c);
    struct Case {
        std::wstring text;
        int added;              // items added by this step
        std::wstring shown;     // the edit text afterwards
    } cases[] = {
        {lower, 0, item(1)},                    // a code selects its temple, case ignored
        {L"Qx", 1, L"Qx"},                      // short and unknown: added
        {L"qX", 0, L"Qx"},                      // short, equal to an item: that item, not again
        {L"Zzzzz - nowhere", 1, L"Zzzzz - nowhere"},
        {L"zzzzz", 0, L"Zzzzz - nowhere"},      // begins the added item
        {L"", 0, L""},                          // emptied
    };
    int count = temples + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << std::string(c.text.begin(), c.text.end()) << "\"");
        SelectOrAddComboText(combo, c.text.c_str());
        count += c.added;
        EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), count);
        wchar_t shown[256] = {};
        ::GetWindowTextW(combo, shown, 256);
        EXPECT_EQ(std::wstring(shown), c.shown);
    }
    SelectOrAddComboText(nullptr, L"ABCDE");
    host.DestroyWindow();
    if (!loaded)
        FreeTempleTable();
}
