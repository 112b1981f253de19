// tests/ui/ColumnComboBoxTest.cpp
// The column combo box on a real window: the rich-edit field that takes
// over the edit part, type-ahead that only scrolls, choosing an item
// without an edit-change notice, deleting and resetting, the suppress flag,
// the popup combo box's kept selection and the tab-stop switch.
#include <gtest/gtest.h>

#include "tests/ui/ControlsHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CharPickerDlg.h"
#include "ui/ColumnComboBox.h"
#include "winshim/TextMessages.h"

#include <string>

namespace {

template <class Combo>
struct ComboFixture {
    uitest::ControlsHost host;
    Combo combo;
    explicit ComboFixture(DWORD style = CBS_DROPDOWN | CBS_SORT)
    {
        combo.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style, CRect(10, 10, 300, 200), &host, 300);
        combo.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    }
    // Paints the combo box, which brings the field into being.
    void Paint()
    {
        ::RedrawWindow(combo.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        uitest::Pump(30);
    }
    void Add(std::initializer_list<const wchar_t*> items)
    {
        for (const wchar_t* t : items) combo.SendMessage(CB_ADDSTRING, 0, (LPARAM)t);
    }
    std::wstring FieldText()
    {
        CString s;
        combo.m_field.GetText(s);
        return std::wstring(s);
    }
    // The user types: characters go to the focused field one by one.
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p) combo.m_field.SendMessage(WM_CHAR, *p, 1);
    }
};

} // namespace

TEST(ColumnComboBox, TextSetBeforePaintingMovesIntoTheField)
{
    ComboFixture<CColumnComboBox> f;
    EXPECT_FALSE(f.combo.HasField());
    f.combo.SetWindowText(L"Müller 山田");
    f.Paint();
    ASSERT_TRUE(f.combo.HasField());
    EXPECT_EQ(f.FieldText(), L"Müller 山田") << "whole, also where the system combo kept only the code page's form";
    EXPECT_FALSE(IsWindowVisible(f.combo.m_hSystemEdit));
    EXPECT_EQ(f.combo.m_field.m_pCompanion, &f.combo);
    // The private text messages now reach the field through the combo box.
    EXPECT_EQ(SetWindowTextU(f.combo.m_hWnd, L"Ωmega"), 1);
    EXPECT_EQ(GetWindowTextLengthU(f.combo.m_hWnd), 5);
    EXPECT_EQ(f.FieldText(), L"Ωmega");
}

TEST(ColumnComboBox, TypingScrollsWithoutSelectingOrCompleting)
{
    ComboFixture<CColumnComboBox> f;
    // Name00 .. Name29, Smith, Smythe, Zed00 .. Zed29: the list can scroll
    // Smythe (31) to its top.
    for (int i = 0; i < 30; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"Name%02d", i);
        f.combo.SendMessage(CB_ADDSTRING, 0, (LPARAM)name);
        swprintf(name, 16, L"Zed%02d", i);
        f.combo.SendMessage(CB_ADDSTRING, 0, (LPARAM)name);
    }
    f.Add({L"Smith", L"Smythe"});
    f.Paint();
    ASSERT_TRUE(f.combo.HasField());
    SetForegroundWindow(f.host.m_hWnd);
    f.combo.m_field.SetFocus();
    f.combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
    uitest::Pump(30);
    ASSERT_TRUE(f.combo.SendMessage(CB_GETDROPPEDSTATE));
    f.host.notices.clear();
    f.Type(L"smy");
    EXPECT_EQ(f.FieldText(), L"smy") << "the typed text is not completed";
    EXPECT_EQ(f.combo.SendMessage(CB_GETCURSEL), CB_ERR);
    // Smythe scrolled up as far as the dropped list can scroll, with the
    // list's caret on it.
    LRESULT top = f.combo.SendMessage(CB_GETTOPINDEX);
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 31);
    ASSERT_NE(f.combo.m_hList, nullptr);
    EXPECT_EQ(SendMessageW(f.combo.m_hList, LB_GETCARETINDEX, 0, 0), 31);
    EXPECT_EQ(f.host.Count(CBN_EDITCHANGE), 3) << "each typed character reported as an edit change";
    ASSERT_TRUE(f.combo.SendMessage(CB_GETDROPPEDSTATE));
    f.combo.m_field.SetSel(0, -1);
    f.combo.m_field.ReplaceSel(L"", TRUE);
    EXPECT_EQ(f.FieldText(), L"");
    EXPECT_EQ(f.combo.SendMessage(CB_GETTOPINDEX), 0) << "an empty text scrolls to the first item";
    f.combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
}

TEST(ColumnComboBox, ChoosingAnItemFillsTheFieldSilently)
{
    ComboFixture<CColumnComboBox> f;
    f.Add({L"Åsa", L"Bo", L"Cecilia"});   // sorted: Bo, Cecilia, Åsa
    f.Paint();
    ASSERT_TRUE(f.combo.HasField());
    f.host.notices.clear();
    // The user picks item 2 in the list: the system combo box selects it and
    // tells the owner, which reflects the notice to the combo box.
    f.combo.DefWindowProc(CB_SETCURSEL, 1, 0);
    f.host.SendMessage(WM_COMMAND, MAKEWPARAM(300, CBN_SELCHANGE), (LPARAM)f.combo.m_hWnd);
    EXPECT_EQ(f.FieldText(), L"Cecilia");
    CString selected;
    f.combo.m_field.GetSelectedText(selected);
    EXPECT_EQ(std::wstring(selected), L"Cecilia");
    EXPECT_EQ(f.host.Count(CBN_EDITCHANGE), 0);
    EXPECT_EQ(f.host.Count(CBN_SELCHANGE), 1) << "the owner still hears of the selection";
    EXPECT_EQ(f.combo.m_field.m_bSuppressChange, 0) << "the suppressed change cleared the flag";

    f.Type(L"x");
    EXPECT_EQ(f.host.Count(CBN_EDITCHANGE), 1) << "the next user change is reported again";

    // Deleting an item empties the field; resetting empties list and field.
    f.combo.SendMessage(CB_SETCURSEL, 0);
    EXPECT_EQ(f.FieldText(), L"Bo");
    EXPECT_EQ(f.combo.SendMessage(CB_DELETESTRING, 0), 2);
    EXPECT_EQ(f.FieldText(), L"");
    EXPECT_EQ(f.combo.SendMessage(CB_GETCURSEL), CB_ERR);
    f.combo.SendMessage(CB_SELECTSTRING, (WPARAM)-1, (LPARAM)L"ce");
    EXPECT_EQ(f.FieldText(), L"Cecilia");
    EXPECT_EQ(f.combo.SendMessage(CB_RESETCONTENT), 0);
    EXPECT_EQ(f.combo.SendMessage(CB_GETCOUNT), 0);
    EXPECT_EQ(f.combo.DefWindowProc(CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(f.FieldText(), L"");
}

TEST(ColumnComboBox, EditSelectionAndStringMessages)
{
    ComboFixture<CColumnComboBox> f;
    EXPECT_EQ(f.combo.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)), 0) << "no field yet";
    f.Add({L"Nakamura 中村", L"Lee"});
    f.Paint();
    ASSERT_TRUE(f.combo.HasField());
    wchar_t buf[32] = L"";
    EXPECT_EQ(f.combo.SendMessage(CB_GETLBTEXTLEN, 1), 11);
    EXPECT_EQ(f.combo.SendMessage(CB_GETLBTEXT, 1, (LPARAM)buf), 11);
    EXPECT_STREQ(buf, L"Nakamura 中村");
    EXPECT_EQ(f.combo.SendMessage(CB_GETLBTEXTLEN, 5), CB_ERR);
    EXPECT_EQ(f.combo.SendMessage(CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"LEE"), 0);
    f.combo.m_field.SetText(L"abcdef");
    EXPECT_EQ(f.combo.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(1, 4)), 1);
    DWORD start = 0, end = 0;
    EXPECT_EQ(f.combo.SendMessage(CB_GETEDITSEL, (WPARAM)&start, (LPARAM)&end), MAKELONG(1, 4));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
}

TEST(ColumnComboBox, TabStopsNeedTheStyleBit)
{
    ComboFixture<CColumnComboBox> plain;
    EXPECT_FALSE(plain.combo.SetTabStop(30));
    EXPECT_FALSE(plain.combo.m_tabs.HasColumns());
    ComboFixture<CColumnComboBox> columns(CBS_DROPDOWN | 0x80);
    EXPECT_TRUE(columns.combo.SetTabStop(30));
    EXPECT_EQ(columns.combo.m_tabs.tabWidth, 30);
    columns.combo.SetDefaultTabStops();
    EXPECT_EQ(columns.combo.m_tabs.tabWidth, 2);
}

TEST(PopupComboBox, PickedCharacterGoesWhereTheCaretWas)
{
    uitest::UseEnglishLibrary();
    if (GetACP() == 932)
        GTEST_SKIP() << "the face the Japanese character set gets for the picker has no combining marks";
    ComboFixture<CPopupComboBox> f;
    f.Paint();
    ASSERT_TRUE(f.combo.HasField());
    f.combo.m_field.SetText(L"Jose Garcia");
    f.combo.m_field.SetSel(4, 4);
    // A combining mark the dialog font (Tahoma) has: comma below.
    CCharPickerDlg::s_lastChar = L'\u0326';
    uitest::RunSoon([] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        ASSERT_FALSE(dialogs.empty());
        HWND dlg = dialogs.back();
        SendMessageW(dlg, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(dlg, IDOK));
        uitest::Pump(30);
        SendMessageW(dlg, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(dlg, IDCANCEL));
    });
    EXPECT_EQ(f.combo.ShowPopup(&f.combo, 0, 20), 1);
    uitest::Pump(30);
    EXPECT_EQ(f.FieldText(), L"Jose\u0326 Garcia") << "just the mark, no space";
}
