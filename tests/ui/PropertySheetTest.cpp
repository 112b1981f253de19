// tests/ui/PropertySheetTest.cpp
// Property sheets and pages on real windows: tabbed and wizard sheets run
// modally, the page rectangle after tab changes and wizard steps, page
// notifications and data exchange, the sheet font and control help.
#include <gtest/gtest.h>

#include <windows.h>
#include <htmlhelp.h>

#include "afx/AfxModule.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/EditFieldFont.h"
#include "ui/KyvDialog.h"
#include "ui/PropertySheetU.h"

namespace {

// Makes the test library (two page templates) the resource module.
class PageTemplates {
public:
    // The current resource handle is saved before it is replaced, and it is replaced only if the
    // library loaded. Tests can therefore check m_lib for null with the old handle still in place.
    PageTemplates()
    {
        // Loaded as a data file, the library gives its dialog templates but none of its code runs.
        m_lib = LoadLibraryExW((testpaths::BinDir() + L"\\uitest.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        m_previous = AfxGetResourceHandle();
        if (m_lib)
            AfxSetResourceHandle(m_lib);
    }
    // The old handle goes back before the library is freed, so the resource handle never names an
    // unloaded module. Declare this object before the sheet and its pages: locals are destroyed in
    // reverse order, and the templates then outlast them.
    ~PageTemplates()
    {
        AfxSetResourceHandle(m_previous);
        if (m_lib)
            FreeLibrary(m_lib);
    }
    HMODULE m_lib;
    HINSTANCE m_previous;
};

// A page that counts its notifications and exchanges one text field.
class CountingPage : public CPropertyPageU {
public:
    // The id chooses the page template, and field names the control in it that is exchanged with
    // m_text.
    CountingPage(UINT id, int field) : CPropertyPageU(id), m_field(field) {}
    int m_field;
    CString m_text;
    int m_active = 0, m_killed = 0, m_applied = 0;
    // FALSE makes the page refuse to be left, which also keeps the sheet from closing on OK.
    BOOL m_allowLeave = TRUE;
    BOOL OnSetActive() override { ++m_active; return CPropertyPageU::OnSetActive(); }
    // The attempt is counted before the flag is tested, so m_killed rises on a refusal too. The
    // base class is not called then, because && stops at a false m_allowLeave.
    BOOL OnKillActive() override { ++m_killed; return m_allowLeave && CPropertyPageU::OnKillActive(); }
    BOOL OnApply() override { ++m_applied; return CPropertyPageU::OnApply(); }
protected:
    // Runs in both directions: m_text fills the control when the page comes up, and the control's
    // text is stored back when the page is left. A test sets m_text before the sheet runs and
    // reads it afterwards.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, m_field, m_text); }
};

// Gives the child's outer rectangle in the parent's client coordinates, the system in which
// m_rcPage is compared. A null source window means screen coordinates, and the count of 2 maps
// both corners of the rectangle.
CRect ClientRectOf(HWND child, HWND parent)
{
    CRect r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    return r;
}

// Clicks the tab of the given index as a user would.
void ClickTab(HWND tab, int index)
{
    // The item rectangle is in the tab control's own client coordinates, as the mouse messages
    // expect, so its centre needs no conversion. An item from 2 to 50 across is clicked at 26.
    // Both messages are sent, so the control has handled the click on return, but anything posted
    // in response still needs a Pump.
    RECT item;
    SendMessageW(tab, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
    LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tab, WM_LBUTTONUP, 0, at);
}

} // namespace

TEST(PropertySheets, TabbedSheetKeepsPagesInTheDisplayAreaAndApplies)
{
    PageTemplates templates;
    ASSERT_NE(templates.m_lib, nullptr);
    CountingPage first(9001, 1001), second(9002, 1003);
    first.m_text = L"Smith";
    // 300 is the help id base of the sheet; the F1 check further down expects it in the id of a
    // control on a page.
    CPropertySheetU sheet(L"Options", nullptr, 0, 300);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    uitest::HelpCapture help;
    uitest::RunSoon([&] {
        HWND h = sheet.m_hWnd;
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        // The controls of the sheet and of its pages show the sheet font.
        HFONT font = (HFONT)sheet.m_sheetFont.m_hObject;
        EXPECT_NE(font, nullptr);
        EXPECT_EQ((HFONT)SendMessageW(GetDlgItem(h, IDOK), WM_GETFONT, 0, 0), font);
        EXPECT_EQ((HFONT)SendMessageW(GetDlgItem(first.m_hWnd, 1001), WM_GETFONT, 0, 0), font);
        HWND tab = sheet.GetTabControl()->m_hWnd;
        // The area starts as the whole tab control in sheet coordinates. TCM_ADJUSTRECT with FALSE
        // then shrinks it to the part below the tabs, where a page belongs.
        CRect area = ClientRectOf(tab, h);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
        EXPECT_EQ(sheet.m_rcPage, area) << "page rectangle = the tab's display area";
        EXPECT_EQ(ClientRectOf(first.m_hWnd, h), sheet.m_rcPage);
        CString name;
        first.GetDlgItemText(1001, name);
        EXPECT_EQ(name, L"Smith");
        // Typed into the control only; first.m_text still holds the old name until the page is
        // left by the tab click below.
        first.SetDlgItemText(1001, L"Jones");

        // A user's tab click: the second page ends in the page rectangle
        // once the posted repositioning has run.
        ClickTab(tab, 1);
        // The tab click leaves the repositioning in the message queue, so the page's place can't
        // be judged until the queue has been pumped.
        uitest::Pump(100);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        ASSERT_NE(second.m_hWnd, nullptr);
        // The page is put in a wrong place on purpose. Going to the first tab and back must then
        // move it, so the check can't pass just because the page was created in the right spot.
        MoveWindow(second.m_hWnd, 0, 0, 10, 10, TRUE);
        ClickTab(tab, 0);
        ClickTab(tab, 1);
        uitest::Pump(100);
        EXPECT_EQ(ClientRectOf(second.m_hWnd, h), sheet.m_rcPage) << "moved back after the tab change";

        // F1 on a control: help id of the sheet, no range test.
        HELPINFO hi = {sizeof hi};
        hi.iContextType = HELPINFO_WINDOW;
        hi.iCtrlId = 1003;
        hi.hItemHandle = GetDlgItem(second.m_hWnd, 1003);
        help.Clear();
        SendMessageW(h, WM_HELP, 0, (LPARAM)&hi);
        ASSERT_FALSE(help.Calls().empty());
        // The help table is a list of pairs, control id and then help id, so index 1 is the help
        // id for the control asked about.
        const uitest::CapturedHelp& call = help.Calls().back();
        EXPECT_EQ(call.command, (UINT)HH_TP_HELP_WM_HELP);
        ASSERT_GE(call.table.size(), 2u);
        EXPECT_EQ(call.table[1], MakeControlHelpId(300, 1003));

        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.m_text, L"Jones") << "read when the page was left";
    EXPECT_GE(first.m_killed, 1);
    // One OK applies both pages once each, including the one that is not showing any more or has
    // not been edited.
    EXPECT_EQ(first.m_applied, 1);
    EXPECT_EQ(second.m_applied, 1);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
}

// A page's plain field takes the face of its text's language when its text
// changes, as a dialog's does, so its digits are drawn in the face of its
// kanji and Hangul and share their baseline; Latin text gives the sheet
// font back. Kept as artefacts/sheet-field-faces.png.
TEST(PropertySheets, PageFieldsTakeTheFaceOfTheirTextsLanguage)
{
    // An empty name means that no suitable face is installed. The faces can't be compared then, so
    // the test is skipped rather than failed.
    const std::wstring japanese = CjkFieldFace(SHIFTJIS_CHARSET), korean = CjkFieldFace(HANGUL_CHARSET);
    if (japanese.empty() || korean.empty())
        GTEST_SKIP() << "no Japanese or no Korean face installed";
    PageTemplates templates;
    ASSERT_NE(templates.m_lib, nullptr);
    CountingPage first(9001, 1001), second(9002, 1003);
    first.m_text = L"\u660E\u6CBB41\u5E74 \u3084\u307E\u3060";   // filled as the page comes up
    CPropertySheetU sheet(L"Options", nullptr, 0, 300);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    uitest::RunSoon([&] {
        // The handle stays the same throughout while the font set on it changes, so the helpers
        // below ask the control for its font afresh.
        const HWND field = GetDlgItem(first.m_hWnd, 1001);
        ASSERT_NE(field, nullptr);
        const HFONT sheetFont = (HFONT)sheet.m_sheetFont.m_hObject;
        auto faceOf = [&] {
            LOGFONTW lf{};
            GetObjectW((HFONT)SendMessageW(field, WM_GETFONT, 0, 0), sizeof lf, &lf);
            return std::wstring(lf.lfFaceName);
        };
        EXPECT_EQ(faceOf(), japanese) << "the field the page filled";
        auto heightOf = [&](HFONT f) {
            LOGFONTW lf{};
            GetObjectW(f, sizeof lf, &lf);
            return lf.lfHeight;
        };
        // An empty face stands for Latin text. That step compares font handles, because the field
        // must get the sheet's own font object back, not merely one with the same face.
        const struct {
            const wchar_t* text;
            std::wstring face;
        } steps[] = {
            {L"\u660E\u6CBB41\u5E743\u670815\u65E5 \u3084\u307E\u3060", japanese},
            {L"Lukas M\u00FCller 1908", L""},
            {L"1908\uB144 3\uC6D4 15\uC77C \uAE40\uC9C0\uC6B0", korean},
        };
        for (const auto& s : steps) {
            SetWindowTextW(field, s.text);
            const HFONT now = (HFONT)SendMessageW(field, WM_GETFONT, 0, 0);
            // The steps run on one field in this order, so Korean is reached from the sheet font
            // and the sheet font from a Japanese face. A font left over from the step before would
            // show up.
            if (s.face.empty()) {
                EXPECT_EQ(now, sheetFont) << "Latin text gives the sheet font back";
            } else {
                EXPECT_EQ(faceOf(), s.face) << testing::PrintToString(std::wstring(s.text));
                // Only the face may differ: a changed lfHeight would make the field's text larger
                // or smaller than its neighbours.
                EXPECT_EQ(heightOf(now), heightOf(sheetFont)) << "at the sheet font's size";
            }
        }
        // The last step left Korean text in the field. The Japanese text is put back for the
        // picture, and the pump lets it be painted first.
        SetWindowTextW(field, steps[0].text);
        uitest::Pump(100);
        windowshot::Screenshot(sheet.m_hWnd, L"sheet-field-faces.png");
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST(PropertySheets, RefusedPageKeepsTheSheetAndCancelEndsIt)
{
    PageTemplates templates;
    CountingPage first(9001, 1001), second(9002, 1003);
    // OK asks the active page to let go first. The refusal leaves the window open and OnApply
    // uncalled, while Cancel ends the sheet in spite of it.
    first.m_allowLeave = FALSE;
    CPropertySheetU sheet(L"Options", nullptr, 0, 300);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    uitest::RunSoon([&] {
        sheet.PressButton(PSBTN_OK);
        uitest::Pump(100);
        EXPECT_NE(sheet.m_hWnd, nullptr);
        EXPECT_EQ(first.m_applied, 0) << "a page that refuses to be left blocks OK";
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST(PropertySheets, WizardPagesEndAboveNextAndComeBackAfterEachStep)
{
    PageTemplates templates;
    CountingPage first(9001, 1001), second(9002, 1003);
    CPropertySheetU sheet(L"Wizard", nullptr, 0, 300);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Set before DoModal, since the mode decides how the sheet window is built.
    sheet.SetWizardMode();
    uitest::RunSoon([&] {
        HWND h = sheet.m_hWnd;
        ASSERT_NE(h, nullptr);
        // A wizard may have no tab control or a hidden one, and either is accepted.
        HWND tab = (HWND)sheet.SendMessage(PSM_GETTABCONTROL);
        EXPECT_TRUE(!tab || !IsWindowVisible(tab)) << "a wizard shows no tabs";
        CRect next = ClientRectOf(GetDlgItem(h, ID_WIZNEXT), h);
        // Without tabs the page rectangle is bounded by the Next button instead, ending 2 pixels
        // above its top edge.
        EXPECT_EQ(sheet.m_rcPage.bottom, next.top - 2);
        EXPECT_EQ(ClientRectOf(first.m_hWnd, h), sheet.m_rcPage);
        // The buttons must be enabled before they are clicked, so the queue is pumped between the
        // change and the click.
        sheet.SetWizardButtons(PSWIZB_NEXT);
        uitest::Pump(50);
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), (LPARAM)GetDlgItem(h, ID_WIZNEXT));
        uitest::Pump(100);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(ClientRectOf(second.m_hWnd, h), sheet.m_rcPage);
        // The second page is the last, so Finish takes the place of Next, and Back stays available
        // for the return step.
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        uitest::Pump(50);
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED), (LPARAM)GetDlgItem(h, ID_WIZBACK));
        uitest::Pump(100);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(ClientRectOf(first.m_hWnd, h), sheet.m_rcPage);
        // The Back step left the first page showing. The sheet goes forward again by index, so
        // that it is finished from its last page.
        sheet.SetActivePage(1);
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        uitest::Pump(50);
        sheet.PressButton(PSBTN_FINISH);
    });
    // A wizard ends with the id of its Finish button, not with IDOK as a tabbed sheet does.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
}

TEST(PropertySheets, ModelessSheetAndPageHelp)
{
    PageTemplates templates;
    CountingPage first(9001, 1001);
    CPropertySheetU sheet(L"Modeless", nullptr, 0, 300);
    sheet.AddPage(&first);
    // A modeless Create returns at once, so the checks can follow in line without RunSoon, and the
    // test has to destroy the sheet itself.
    ASSERT_TRUE(sheet.Create());
    uitest::Pump(50);
    ASSERT_NE(first.m_hWnd, nullptr);
    uitest::HelpCapture help;
    HELPINFO hi = {sizeof hi};
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = 1002;
    hi.hItemHandle = GetDlgItem(first.m_hWnd, 1002);
    // Sent to the page and not to the sheet, so the help id is built from the page's template id
    // 9001 rather than from the sheet's 300.
    SendMessageW(first.m_hWnd, WM_HELP, 0, (LPARAM)&hi);
    ASSERT_EQ(help.Calls().size() >= 1, true);
    EXPECT_EQ(help.Calls().back().table[1], MakeControlHelpId(9001, 1002)) << "the page's template id";
    help.Clear();
    // The control handle is unchanged; the id alone takes the request out of range. The capture
    // was cleared first, so an empty list means that this request called nothing.
    hi.iCtrlId = 0xFFFF;
    SendMessageW(first.m_hWnd, WM_HELP, 0, (LPARAM)&hi);
    EXPECT_TRUE(help.Calls().empty()) << "out of range: nothing happens on a page";
    sheet.DestroyWindow();
    EXPECT_EQ(first.m_hWnd, nullptr);
}
