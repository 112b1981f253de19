// tests/ui/ControlsScreenshotTest.cpp
// A dialog holding each shared control with CJK and accented text, drawn
// on the real display: the owner-drawn list and combo box must put ink on
// the screen, and the picture is kept as a build artefact
// (artefacts/controls-dialog.bmp).
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/ColumnComboBox.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

#include <string>
#include <vector>

namespace {

// A face that holds CJK as well as Latin, Greek and Cyrillic, so the picture
// shows every script; Tahoma when it is not installed.
const wchar_t* SampleFace()
{
    static const wchar_t* face = nullptr;
    if (!face) {
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"WenQuanYi Zen Hei");
        HDC dc = GetDC(nullptr);
        bool found = false;
        EnumFontFamiliesExW(dc, &lf, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM l) -> int {
            *reinterpret_cast<bool*>(l) = true;
            return 0;
        }, (LPARAM)&found, 0);
        ReleaseDC(nullptr, dc);
        face = found ? L"WenQuanYi Zen Hei" : L"Tahoma";
    }
    return face;
}

// An empty dialog template (controls are created in code).
std::vector<WORD> EmptyTemplate(const wchar_t* title, short cx, short cy)
{
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
    d->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME;
    d->x = 10;
    d->y = 10;
    d->cx = cx;
    d->cy = cy;
    t.push_back(0);   // no menu
    t.push_back(0);   // default class
    for (const wchar_t* p = title; *p; ++p) t.push_back(*p);
    t.push_back(0);
    t.push_back(9);   // point size
    for (const wchar_t* p = SampleFace(); *p; ++p) t.push_back(*p);
    t.push_back(0);
    return t;
}

class SampleDialog : public CKyvDialog {
public:
    CRichEditField name, notes;
    CColumnListBox list;
    CColumnComboBox places;
    CColumnComboBox kinds;

    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        name.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(12, 12, 420, 36), this, 10);
        notes.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL, CRect(12, 44, 420, 110), this, 11);
        list.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_USETABSTOPS | LBS_NOTIFY,
                    CRect(12, 118, 420, 250), this, 12);
        places.Create(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, CRect(12, 258, 420, 400), this, 13);
        kinds.Create(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | 0x80, CRect(12, 292, 420, 420), this, 14);
        for (CWnd* w : std::initializer_list<CWnd*>{&name, &notes, &list, &places, &kinds})
            w->SendMessage(WM_SETFONT, (WPARAM)font, TRUE);

        name.SetText(L"山田 太郎 — José Müller-Łukasiewicz");
        notes.SetText(L"Geboren in Åkersberga; 結婚 1923年5月。\r\nZoë Ñúñez, Dvořák, 김민준, Ελένη, Иван");
        // An empty first column, the record number right-aligned at the
        // first stop, then name and date.
        int stops[] = {20, 30, 150};
        int aligns[] = {kColumnLeft, kColumnRight, kColumnLeft, kColumnLeft};
        list.SetTabStopsEx(3, stops, aligns);
        for (const wchar_t* row : {L"\t12\t山田 太郎\t1890年3月4日", L"\t7\tJosé Müller\t12 Mar 1901",
                                   L"\t105\tZoë Ñúñez\tabt 1875", L"\t3\t김민준\t1950",
                                   L"\t48\tΕλένη Παπαδοπούλου\t1933", L"\t9\tИван Петров\t1899"})
            list.AddString(row);
        list.SetCurSel(1);
        for (const wchar_t* p : {L"Åkersberga, Sverige", L"東京都, 日本", L"Zürich", L"Kraków"}) places.AddString(p);
        places.SetWindowText(L"Île-de-France");
        kinds.SetTabStop(60);
        for (const wchar_t* k : {L"B\tBirth 誕生", L"D\tDeath 死亡"}) kinds.AddString(k);
        kinds.SetCurSel(0);
        return TRUE;
    }
};

} // namespace

TEST(ControlsScreenshot, DialogWithWideTextIsDrawnAndSaved)
{
    uitest::UseEnglishLibrary();
    std::vector<WORD> tmpl = EmptyTemplate(L"Shared controls — 共用コントロール", 300, 230);
    SampleDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr));
    // Rescaling to the dialog font keeps the centre; the picture needs the
    // whole dialog on the screen.
    dlg.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    SetForegroundWindow(dlg.m_hWnd);
    dlg.name.SetFocus();
    RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(300);
    RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(200);

    EXPECT_TRUE(dlg.places.HasField()) << "the combo box's edit part is a rich-edit field";
    EXPECT_GT(uitest::CountInkPixels(dlg.list.m_hWnd, GetSysColor(COLOR_WINDOW)), 500) << "items drawn";
    EXPECT_GT(uitest::CountInkPixels(dlg.name.m_hWnd, GetSysColor(COLOR_WINDOW)), 200) << "field text drawn";
    // The display shows the dialog once a window-coloured pixel of the list
    // reaches the screen; then the picture is taken.
    RECT lr;
    GetWindowRect(dlg.list.m_hWnd, &lr);
    for (int i = 0; i < 60; ++i) {
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, lr.right - 4, lr.bottom - 4);
        ReleaseDC(nullptr, screen);
        if (c == GetSysColor(COLOR_WINDOW)) break;
        uitest::Pump(50);
    }
    std::wstring path = uitest::ArtefactDir() + L"\\controls-dialog.bmp";
    EXPECT_TRUE(uitest::SaveWindowBitmap(dlg.m_hWnd, path)) << "screenshot saved";
    dlg.DestroyWindow();
}
