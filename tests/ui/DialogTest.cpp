// tests/ui/DialogTest.cpp
// The dialog base on real windows: a template of the language library
// opens in the configured dialog font with its controls rescaled, exchanges
// data both ways, validates numbers, ends with IDOK or IDCANCEL, and gives
// context help with the computed ids.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"

#include <htmlhelp.h>

namespace {

// Uses the 12-point Tahoma dialog font of the options record for one test.
struct FontSetting {
    // Initialised before the constructor body runs, so it still holds the user's setting when the
    // body replaces it. The destructor puts it back even if a failed ASSERT leaves the test early.
    CString m_previous = GetOptions().m_fonts[kFontDialogs];
    FontSetting() { GetOptions().m_fonts[kFontDialogs] = L"Tahoma;Normal;12pt"; }
    ~FontSetting() { GetOptions().m_fonts[kFontDialogs] = m_previous; }
};

// The value input template: prompt 1837, field 1838 (a plain edit).
class TextDialog : public CKyvDialog {
public:
    TextDialog() : CKyvDialog(IDD_VALUE_INPUT) {}
    CString m_value;
    std::function<void(TextDialog&)> m_onInit;
protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE_FIELD, m_value); }
    BOOL OnInitDialog() override
    {
        // The base goes first because the hook depends on its work: by then the controls hold the
        // member values and the dialog font has been applied, and text the hook sets is not
        // overwritten by the initial exchange.
        CKyvDialog::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        return TRUE;
    }
};

// Checks a number against 1..m_max, and m_max is a member so that a test can narrow the range
// before opening the dialog.
class NumberDialog : public CKyvDialog {
public:
    NumberDialog() : CKyvDialog(IDD_VALUE_INPUT) {}
    int m_number = 3;
    int m_max = 100;
protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE_FIELD, m_number);
        // The range check comes straight after the exchange of the same control, since a failed
        // check returns the focus to the control last exchanged. Text that is no number fails in
        // DDX_Text already and never gets here.
        DDV_MinMaxInt(pDX, m_number, 1, m_max);
    }
};

// The same template without the dialog base (template font, unscaled).
class PlainDialog : public CDialog {
public:
    PlainDialog() : CDialog(IDD_VALUE_INPUT) {}
};

CRect ChildRect(HWND dlg, int id)
{
    CRect r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // A RECT is passed as two points, turning screen into client coordinates. Rectangles from
    // dialogs at different places on the screen can then be compared.
    MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    return r;
}

// The font's metrics, with tmAveCharWidth the width dialogs scale by: the
// letters A-Z and a-z averaged, rounded.
TEXTMETRICW Metrics(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // Dividing by 26 gives twice the average of the 52 letters, and adding 1 before halving rounds
    // it. A total of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
    tm.tmAveCharWidth = (letters.cx / 26 + 1) / 2;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm;
}

void Click(HWND dlg, int id)
{
    // Posted, not sent, so the button is handled by the dialog's message loop after the calling
    // code has returned.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

} // namespace

TEST(DialogFont, HeightAndCharsetTables)
{
    // The height is points * dpi / 72 rounded to the nearest pixel: 8 pt at 96 dpi is 10.67 and
    // gives 11, 10 pt at 120 dpi is 16.67 and gives 17.
    const struct { int points, dpi, height; } heights[] = {{8, 96, 11}, {9, 96, 12}, {10, 120, 17}, {12, 96, 16}};
    for (const auto& c : heights)
        EXPECT_EQ(DialogFontHeight(c.points, c.dpi), c.height) << c.points << "pt at " << c.dpi;
    const struct { UINT cp; BYTE set; } sets[] = {{932, 128}, {936, 134}, {949, 129}, {950, 136}, {1252, 0},
                                                  {1251, 204}, {874, 222}, {1361, 130}, {437, 255}};
    for (const auto& c : sets)
        EXPECT_EQ(GetCharsetForCodePage(c.cp), c.set) << c.cp;
}

TEST(ContextHelp, IdArithmeticAndRange)
{
    // The top bit marks the id, the dialog id is shifted into the upper word and the control id
    // fills the lower one: 490 is 0x1EA and 1838 is 0x72E, giving 0x81EA072E.
    EXPECT_EQ(MakeControlHelpId(490, 1838), 0x80000000u + (490u << 16) + 1838u);
    EXPECT_EQ(MakeControlHelpId(0, 0), 0x80000000u);
    // Both ends of each range are probed: dialog ids run from 1 to 327669, control ids from 1 to
    // 0xFFFE.
    const struct { uint32_t t, c; bool valid; } cases[] = {
        {0, 1, false}, {1, 1, true}, {327669, 1, true}, {327670, 1, false},
        {1, 0, false}, {1, 0xFFFE, true}, {1, 0xFFFF, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsControlHelpValid(c.t, c.c), c.valid) << c.t << "/" << c.c;
}

TEST(Dialog, OpensInDialogFontWithControlsRescaled)
{
    uitest::UseEnglishLibrary();
    FontSetting font;
    CRect plainEdit;
    HFONT templateFont = nullptr;
    TEXTMETRICW oldTm{}, newTm{};
    LOGFONTW lf{};

    PlainDialog plain;
    // Queued before DoModal, which returns only when the dialog has ended. The window handle is
    // read inside the callback because no window exists yet at this point.
    uitest::RunSoon([&] {
        HWND dlg = plain.m_hWnd;
        plainEdit = ChildRect(dlg, IDC_VALUE_FIELD);
        templateFont = (HFONT)SendMessageW(dlg, WM_GETFONT, 0, 0);
        oldTm = Metrics(dlg, templateFont);
        plain.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(plain.DoModal(), IDCANCEL);

    TextDialog dlg;
    CRect scaledEdit;
    dlg.m_onInit = [&](TextDialog& d) {
        HFONT f = (HFONT)d.m_font.m_hObject;
        GetObjectW(f, sizeof(lf), &lf);
        newTm = Metrics(d.m_hWnd, f);
        scaledEdit = ChildRect(d.m_hWnd, IDC_VALUE_FIELD);
        EXPECT_EQ((HFONT)SendDlgItemMessageW(d.m_hWnd, IDC_VALUE_FIELD, WM_GETFONT, 0, 0), f);
        EXPECT_EQ(d.m_bFontApplied, 1);
        // Posted so that OnInitDialog can finish before the dialog is cancelled. Font and
        // rectangles are taken above, while the window still exists.
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);

    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative lfHeight asks for a character height without internal leading; 12 pt at 96 dpi
    // gives -16.
    EXPECT_EQ(lf.lfHeight, -DialogFontHeight(12, dpi));
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    ASSERT_GT(oldTm.tmAveCharWidth, 0);
    int aO = oldTm.tmAveCharWidth, aN = newTm.tmAveCharWidth;
    int lO = oldTm.tmHeight + oldTm.tmExternalLeading, lN = newTm.tmHeight + newTm.tmExternalLeading;
    EXPECT_EQ(scaledEdit.left, aN * plainEdit.left / aO);
    // Left and right edges are scaled and truncated separately, then subtracted. With widths 6 to
    // 7 and edges 10 and 111 that is 129 - 11 = 118, whereas scaling the width 101 directly would
    // give 117.
    EXPECT_EQ(scaledEdit.right - scaledEdit.left, plainEdit.right * aN / aO - aN * plainEdit.left / aO);
    EXPECT_EQ(scaledEdit.top, plainEdit.top * lN / lO);
    // A 12-point font widens the field where its characters are wider than
    // the template's (not so under a code page whose dialog font is wider).
    EXPECT_EQ(scaledEdit.Width() > plainEdit.Width(), aN > aO);
}

TEST(Dialog, SameFontMovesNothing)
{
    uitest::UseEnglishLibrary();
    PlainDialog plain;
    ASSERT_TRUE(plain.Create(IDD_VALUE_INPUT));
    CRect before, after, field = ChildRect(plain.m_hWnd, IDC_VALUE_FIELD);
    plain.GetWindowRect(&before);
    // The dialog already uses this font, so old and new metrics agree and neither the frame nor
    // the field may move by a pixel.
    ScaleWindowToFont(plain.m_hWnd, (HFONT)plain.SendMessage(WM_GETFONT), 0);
    plain.GetWindowRect(&after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(ChildRect(plain.m_hWnd, IDC_VALUE_FIELD), field);
    plain.DestroyWindow();
}

TEST(Dialog, ExchangesTextBothWaysAndEnds)
{
    uitest::UseEnglishLibrary();
    TextDialog dlg;
    dlg.m_value = L"Вологда";   // a system edit: Cyrillic stays on the wide and on the 8-bit path
    CString shown, title;
    dlg.m_onInit = [&](TextDialog& d) {
        d.GetDlgItemText(IDC_VALUE_FIELD, shown);
        d.GetWindowText(title);   // the dialog frame does not answer the private messages
        d.SetWindowText(L"Renamed");
        d.SetDlgItemText(IDC_VALUE_FIELD, L"Bergen");
        // The click waits until initialisation is over. Capturing d by reference works because the
        // dialog object is a local of the test and outlives DoModal.
        uitest::RunSoon([&d] { Click(d.m_hWnd, IDOK); });
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, L"Вологда") << "members to controls";
    EXPECT_EQ(title, L"Input") << "a plain window's text is read, not empty";
    EXPECT_EQ(dlg.m_value, L"Bergen") << "controls to members";

    TextDialog cancelled;
    cancelled.m_value = L"kept";
    cancelled.m_onInit = [](TextDialog& d) {
        d.SetDlgItemText(IDC_VALUE_FIELD, L"typed");
        uitest::RunSoon([&d] { Click(d.m_hWnd, IDCANCEL); });
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancel ends the dialog without the exchange from controls to members, so the typed text is
    // dropped.
    EXPECT_EQ(cancelled.m_value, L"kept");
}

TEST(Dialog, NumberExchangeValidatesAndKeepsTheDialogOpen)
{
    uitest::UseEnglishLibrary();
    // Sends the messages of the exchange routines through the program's message box, where the
    // capture can record them; the last line of the test removes the hook again.
    InstallClassLibraryMessageBox();
    uitest::MessageBoxCapture capture;
    NumberDialog dlg;
    dlg.m_max = 5;
    CString shown;
    int okPresses = 0;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        dlg.GetDlgItemText(IDC_VALUE_FIELD, shown);
        dlg.SetDlgItemText(IDC_VALUE_FIELD, L"x");
        Click(h, IDOK);
        // Each step queues the next one after its own click, so the rejection is dealt with before
        // new text is entered. The handle is captured by value because it is a local of a callback
        // that has returned by then.
        uitest::RunSoon([&, h] {
            ++okPresses;
            EXPECT_TRUE(IsWindowVisible(h)) << "a bad number leaves the dialog open";
            dlg.SetDlgItemText(IDC_VALUE_FIELD, L"9");
            Click(h, IDOK);
            uitest::RunSoon([&, h] {
                ++okPresses;
                dlg.SetDlgItemText(IDC_VALUE_FIELD, L"4");
                Click(h, IDOK);
            });
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Counts the steps reached after a rejected number, not the clicks: "x" and "9" are refused,
    // and the third click, with "4", closes the dialog.
    EXPECT_EQ(okPresses, 2);
    EXPECT_EQ(shown, L"3");
    EXPECT_EQ(dlg.m_number, 4);
    ASSERT_EQ(capture.Boxes().size(), 2u);
    EXPECT_EQ(capture.Boxes()[0].text, L"Please enter an integer.");
    EXPECT_EQ(capture.Boxes()[1].text, L"Please enter an integer between 1 and 5.");
    AfxSetMessageBoxProc(nullptr);
}

TEST(Dialog, ContextHelpIdsAndCloseAll)
{
    uitest::UseEnglishLibrary();
    uitest::HelpCapture help;
    TextDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_VALUE_INPUT));
    HWND field = GetDlgItem(dlg.m_hWnd, IDC_VALUE_FIELD);
    HELPINFO hi{sizeof(hi), HELPINFO_WINDOW, IDC_VALUE_FIELD, field, 0, {0, 0}};
    dlg.SendMessage(WM_HELP, 0, (LPARAM)&hi);
    // The same request again shows that the close-all call is made only before the first help.
    dlg.SendMessage(WM_HELP, 0, (LPARAM)&hi);
    const auto& calls = help.Calls();
    ASSERT_EQ(calls.size(), 3u) << "close-all once, then two calls from the same window";
    EXPECT_EQ(calls[0].command, (UINT)HH_CLOSE_ALL);
    EXPECT_EQ(calls[1].command, (UINT)HH_TP_HELP_WM_HELP);
    EXPECT_EQ(calls[1].caller, field);
    // The table holds pairs of control id and help id and ends with a pair of zeros.
    EXPECT_EQ(calls[1].table, (std::vector<DWORD>{IDC_VALUE_FIELD, MakeControlHelpId(IDD_VALUE_INPUT, IDC_VALUE_FIELD), 0, 0}));
    EXPECT_EQ(calls[2].command, (UINT)HH_TP_HELP_WM_HELP);

    help.Clear();
    // 0xFFFF is the id of a control without one of its own and lies just outside the valid range,
    // so no control help id can be formed.
    HELPINFO noId{sizeof(noId), HELPINFO_WINDOW, 0xFFFF, GetDlgItem(dlg.m_hWnd, IDC_VALUE_PROMPT), 0, {0, 0}};
    dlg.SendMessage(WM_HELP, 0, (LPARAM)&noId);
    ASSERT_FALSE(help.Calls().empty());
    EXPECT_EQ(help.Calls().back().command, (UINT)HH_HELP_CONTEXT) << "a control without id: the dialog's help";
    // 0x20000 is the base the class library adds to a dialog's resource id for command help.
    EXPECT_EQ(help.Calls().back().data, (DWORD_PTR)(0x20000 + IDD_VALUE_INPUT));

    help.Clear();
    HELPINFO menu{sizeof(menu), HELPINFO_MENUITEM, 5, nullptr, 0, {0, 0}};
    dlg.SendMessage(WM_HELP, 0, (LPARAM)&menu);
    EXPECT_TRUE(help.Calls().empty()) << "menu help is ignored";

    // A right-click on the dialog's own background: the child under the
    // point, else the dialog itself, whose missing id gives command help.
    CRect fr;
    GetWindowRect(field, &fr);
    // The message names the dialog as the clicked window, but the point, in screen coordinates,
    // lies two pixels inside the field. The handler has to find the child from the point.
    dlg.SendMessage(WM_CONTEXTMENU, (WPARAM)dlg.m_hWnd, MAKELPARAM(fr.left + 2, fr.top + 2));
    ASSERT_FALSE(help.Calls().empty());
    EXPECT_EQ(help.Calls().back().command, (UINT)HH_TP_HELP_CONTEXTMENU);
    EXPECT_EQ(help.Calls().back().table[1], MakeControlHelpId(IDD_VALUE_INPUT, IDC_VALUE_FIELD));
    dlg.DestroyWindow();
}
