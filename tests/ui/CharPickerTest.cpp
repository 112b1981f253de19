// tests/ui/CharPickerTest.cpp
// The special-character picker on a real dialog: the grid filled from the
// font's character map with its blocks and count, keys moving the current
// cell, the block combo moving the grid, and the dialog kept inside the
// work area.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/ControlsHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CharPickerDlg.h"
#include "ui/RichEditField.h"

#include <string>

namespace {

std::wstring ItemText(HWND dlg, int id)
{
    wchar_t buf[128] = L"";
    GetDlgItemTextW(dlg, id, buf, 128);
    return buf;
}

} // namespace

TEST(CharPicker, FitsTheWorkArea)
{
    const RECT work = {0, 0, 1280, 1000};
    struct Case { POINT at; POINT expected; };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{1200, 100}, {880, 100}},    // right edge pulled in
        {{100, 900}, {100, 700}},     // bottom edge pulled in
        {{1250, 990}, {880, 700}},
        {{-50, -20}, {-50, -20}},     // left and top are not checked
    };
    for (const Case& c : cases) {
        POINT p = FitDialogToWorkArea(c.at, SIZE{400, 300}, work);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(CharPicker, ShowsTheFontsCharactersByBlock)
{
    uitest::UseEnglishLibrary();
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE, CRect(10, 10, 300, 34), &host, 100));
    CCharPickerDlg::s_lastChar = L'\u00E9';
    CCharPickerDlg dlg(&host, &field, 1270, 1010);   // near the bottom-right corner
    dlg.m_strFaceName = L"Tahoma";
    bool ran = false;
    wchar_t first = 0;
    uitest::RunSoon([&] {
        ran = true;
        HWND h = dlg.m_hWnd;
        CCharGrid& grid = dlg.m_grid;
        RECT rc, work;
        GetWindowRect(h, &rc);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_LE(rc.right, work.right);
        EXPECT_LE(rc.bottom, work.bottom);

        EXPECT_TRUE(grid.m_bHasCmap);
        int count = grid.m_model.GetCount();
        EXPECT_GT(count, 224);
        EXPECT_EQ(grid.GetCurrentChar(), L'\u00E9') << "reopens on the character chosen last";
        int blocks = (int)dlg.m_blocks.SendMessage(CB_GETCOUNT);
        EXPECT_GE(blocks, 3);
        EXPECT_EQ(ItemText(h, IDC_PICKER_COUNT), std::to_wstring(count) + L" characters in Tahoma");
        grid.UpdateWindow();
        EXPECT_EQ(ItemText(h, IDC_PICKER_CODE), L"U+00E9");
        EXPECT_EQ(dlg.m_blocks.SendMessage(CB_GETCURSEL), 1) << "Latin-1 Supplement";

        grid.SendMessage(WM_KEYDOWN, VK_END);
        EXPECT_EQ(grid.m_model.GetFirst() + grid.m_model.GetCurrent(), count - 1);
        grid.SendMessage(WM_KEYDOWN, VK_HOME);
        EXPECT_EQ(grid.GetCurrentChar(), grid.m_model.GetChars().front());

        // Choosing the second block moves the grid to its first character
        // (U+00A0 in the Western form of the face; the face the Japanese
        // character set gets under that name starts the block later).
        for (wchar_t c : grid.m_model.GetChars())
            if (c >= L'\u00A0') {
                first = c;
                break;
            }
        dlg.m_blocks.DefWindowProc(CB_SETCURSEL, 1, 0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PICKER_BLOCKS, CBN_SELCHANGE), (LPARAM)dlg.m_blocks.m_hWnd);
        EXPECT_EQ(grid.GetCurrentChar(), first);
        if (GetACP() != 932) {
            EXPECT_EQ(first, L'\u00A0');
        }
        grid.UpdateWindow();
        wchar_t code[8];
        swprintf(code, 8, L"U+%04X", (unsigned)first);
        EXPECT_EQ(ItemText(h, IDC_PICKER_CODE), code);

        dlg.SendMessage(WM_COMMAND, IDOK, (LPARAM)GetDlgItem(h, IDOK));
        EXPECT_TRUE(IsWindowVisible(h)) << "the dialog stays open after a choice";
        uitest::Pump(30);
        dlg.SendMessage(WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
    uitest::Pump(30);
    CString text;
    field.GetText(text);
    EXPECT_EQ(std::wstring(text), std::wstring(1, first));
    EXPECT_EQ(CCharPickerDlg::s_lastChar, first);
}
