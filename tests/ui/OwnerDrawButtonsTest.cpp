// tests/ui/OwnerDrawButtonsTest.cpp
// The script push button and the toggle check box on real windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/KyvDialog.h"
#include "ui/OwnerDrawButtons.h"

namespace {

const UINT kToggleId = 900;

class ButtonsDialog : public CKyvDialog {
public:
    ButtonsDialog() : CKyvDialog(IDD_VALUE_INPUT) {}
    CScriptButton m_ok, m_cancel;
    CToggleButton m_toggle;
    std::vector<int> m_checkAtClick;   // the toggle's state each time the owner heard a click
protected:
    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        m_ok.SubclassDlgItem(IDOK, this);
        m_cancel.SubclassDlgItem(IDCANCEL, this);
        m_toggle.Create(L"Living", BS_CHECKBOX | WS_VISIBLE | WS_TABSTOP, CRect(10, 80, 160, 100), this, kToggleId);
        return TRUE;
    }
    void OnToggle() { m_checkAtClick.push_back(m_toggle.GetCheck()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonsDialog, CKyvDialog)
    ON_BN_CLICKED(kToggleId, OnToggle)
END_MESSAGE_MAP()

UINT ButtonType(HWND hwnd) { return (UINT)GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK; }

// Distance of two colours, channel by channel.
int ColourDistance(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b));
}

// Left and right ends of the caption's pixels inside the button's edges:
// those nearer the ink than the face (a smoothed face, as the dialog font of
// a CJK code page is, has few pixels of the ink itself).
bool InkSpan(HWND hwnd, COLORREF ink, int& left, int& right)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HDC dc = GetDC(hwnd);
    left = INT_MAX;
    right = -1;
    const int frame = 3;   // the button's edges are no caption
    for (int y = frame; y < rc.bottom - frame; ++y)
        for (int x = frame; x < rc.right - frame; ++x)
            if (ColourDistance(GetPixel(dc, x, y), ink) < ColourDistance(GetPixel(dc, x, y), face)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ReleaseDC(hwnd, dc);
    return right >= 0;
}

} // namespace

TEST(OwnerDrawButtons, PushButtonBecomesOwnerDrawnOnlyWithACaption)
{
    uitest::UseEnglishLibrary();
    ButtonsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_VALUE_INPUT));
    dlg.ShowWindow(SW_SHOW);
    uitest::Pump(30);

    EXPECT_NE((UINT)BS_OWNERDRAW, ButtonType(dlg.m_cancel));   // never given a caption
    CString text;
    dlg.m_cancel.GetWindowText(text);
    EXPECT_STREQ(L"Cancel", text);

    EXPECT_EQ(1, dlg.m_ok.SendMessage(WM_SETTEXTU, 0, (LPARAM)L"Accept \x05E9\x05DC\x05D5\x05DD"));
    EXPECT_EQ((UINT)BS_OWNERDRAW, ButtonType(dlg.m_ok));
    EXPECT_EQ(0, dlg.m_ok.m_bFirstCaptionPending);
    EXPECT_STREQ(L"Accept \x05E9\x05DC\x05D5\x05DD", dlg.m_ok.m_strCaption);

    // A centred caption: its ink is centred in the button.
    dlg.m_ok.SendMessage(WM_SETTEXTU, 0, (LPARAM)L"MMMM");
    dlg.m_ok.ModifyStyle(BS_LEFT | BS_RIGHT, BS_CENTER);
    ::RedrawWindow(dlg.m_ok, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    uitest::Pump(30);
    RECT rc;
    GetClientRect(dlg.m_ok, &rc);
    int left, right;
    ASSERT_TRUE(InkSpan(dlg.m_ok, GetSysColor(COLOR_BTNTEXT), left, right));
    EXPECT_NEAR(rc.right / 2, (left + right) / 2, 3);

    EXPECT_EQ(1, dlg.m_ok.SendMessage(WM_SETTEXTU, 0, 0));   // null: no caption
    EXPECT_TRUE(dlg.m_ok.m_strCaption.IsEmpty());
    dlg.DestroyWindow();
}

TEST(OwnerDrawButtons, ToggleTakesItsTemplateCaptionAndFlipsBeforeTheClick)
{
    uitest::UseEnglishLibrary();
    ButtonsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_VALUE_INPUT));
    dlg.ShowWindow(SW_SHOW);
    dlg.m_toggle.UpdateWindow();
    EXPECT_STREQ(L"Living", dlg.m_toggle.m_strCaption);
    EXPECT_EQ((UINT)BS_OWNERDRAW, ButtonType(dlg.m_toggle));
    EXPECT_EQ(0, dlg.m_toggle.m_bFirstPaintPending);
    RECT update;

    // A mouse click flips the state before the owner hears of it.
    for (int expected : { 1, 0 }) {
        dlg.m_toggle.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        dlg.m_toggle.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        uitest::Pump(20);
        ASSERT_FALSE(dlg.m_checkAtClick.empty());
        EXPECT_EQ(expected, dlg.m_checkAtClick.back());
        EXPECT_EQ(expected, dlg.m_toggle.GetCheck());
    }

    // SetCheck repaints only on a change.
    dlg.m_toggle.ValidateRect(nullptr);
    dlg.m_toggle.SetCheck(0);
    EXPECT_FALSE(GetUpdateRect(dlg.m_toggle, &update, FALSE));
    dlg.m_toggle.SetCheck(5);
    EXPECT_EQ(1, dlg.m_toggle.GetCheck());
    EXPECT_TRUE(GetUpdateRect(dlg.m_toggle, &update, FALSE));

    // A new caption through the private message.
    dlg.m_toggle.SendMessage(WM_SETTEXTU, 0, (LPARAM)L"Deceased");
    EXPECT_STREQ(L"Deceased", dlg.m_toggle.m_strCaption);
    dlg.DestroyWindow();
}
