// tests/ui/ControlsScreenshotTest.cpp
// A dialog holding each shared control with CJK and accented text, drawn
// on the real display: the owner-drawn list and combo box must put ink on
// the screen, and the picture is kept as a build artefact
// (artefacts/controls-dialog.bmp). A caption, a plain edit, a rich edit, a
// list view and a combo box keep Hangul, Cyrillic, Latin Extended-A and
// Greek under every code page (artefacts/scripts-in-controls.png). Then a
// fixed table of names in every
// script of the family files, drawn by a dialog's push button and check box,
// a column list box and the views' line output at the program's list, field
// and view sizes, each compared region by region with the same name drawn by
// the platform's DrawTextW (font linking) into a bitmap of its own; kept as
// artefacts/scripts-table.png. Last, plain edit fields in the CJK
// libraries' dialog faces, whose CJK must be as dark as the dialog face's
// Latin (artefacts/edit-fields-cjk.png).
#include <gtest/gtest.h>

#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/WindowShot.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "text/ScriptText.h"
#include "ui/AppServices.h"
#include "ui/ColumnComboBox.h"
#include "ui/ColumnListBox.h"
#include "ui/EditFieldFont.h"
#include "ui/FontFaces.h"
#include "ui/KyvDialog.h"
#include "ui/Options.h"
#include "ui/OwnerDrawButtons.h"
#include "ui/RichEditField.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The face of the program's dialogs (their templates name it); the
// prefix's font links give it Greek, Cyrillic, CJK and Hangul.
const wchar_t* DialogFace() { return L"MS Shell Dlg"; }

// The sample dialog's face: one that holds CJK and Hangul itself, hinted for
// small sizes, since rich-edit fields under Wine take no glyph from linked
// faces; the dialog face when it is not installed.
const wchar_t* SampleFace()
{
    static const wchar_t* face = nullptr;
    if (!face) {
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"Noto Sans CJK JP");
        HDC dc = GetDC(nullptr);
        bool found = false;
        EnumFontFamiliesExW(dc, &lf, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM l) -> int {
            *reinterpret_cast<bool*>(l) = true;
            return 0;
        }, (LPARAM)&found, 0);
        ReleaseDC(nullptr, dc);
        face = found ? L"Noto Sans CJK JP" : DialogFace();
    }
    return face;
}

// An empty dialog template (controls are created in code).
std::vector<WORD> EmptyTemplate(const wchar_t* title, short cx, short cy, WORD points = 9,
                                const wchar_t* face = SampleFace())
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
    t.push_back(points);
    for (const wchar_t* p = face; *p; ++p) t.push_back(*p);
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
    // Set before the field existed, the text reaches it whole, also where
    // the code page has no Î (test_ui_1251).
    CString place;
    dlg.places.GetWindowText(place);
    EXPECT_STREQ(place, L"Île-de-France");
    EXPECT_GT(uitest::CountInkPixels(dlg.list.m_hWnd, GetSysColor(COLOR_WINDOW)), 500) << "items drawn";
    EXPECT_GT(uitest::CountInkPixels(dlg.name.m_hWnd, GetSysColor(COLOR_WINDOW)), 200) << "field text drawn";
    windowshot::Screenshot(dlg.m_hWnd, L"controls-dialog.png");
    dlg.DestroyWindow();
}

namespace {

// Hangul, Cyrillic, Latin Extended-A and Greek: outside the Cyrillic and
// the Japanese code pages together (932 lacks Hangul and Ł, 1251 lacks all
// but the Cyrillic).
const wchar_t kFourScripts[] = L"김지우 Фёдор Łukasiewicz Dvořák Ελένη";

// A dialog of the program with a plain edit, a rich edit, a list view and a
// combo box, all created by the program's own window code.
class FourScriptsDialog : public CKyvDialog {
public:
    CEdit edit;
    CRichEditField rich;
    CWnd listView;
    CWnd combo;

    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(12, 12, 420, 36), this, 10);
        rich.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(12, 44, 420, 68), this, 11);
        listView.CreateEx(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER,
                          CRect(12, 76, 420, 140), this, 12);
        combo.CreateEx(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_HASSTRINGS,
                       CRect(12, 148, 420, 260), this, 13);
        for (CWnd* w : std::initializer_list<CWnd*>{&edit, &listView, &combo})
            w->SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
        rich.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);

        SetWindowText(kFourScripts);
        edit.SetWindowText(kFourScripts);
        rich.SetText(kFourScripts);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = 400;
        listView.SendMessage(LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<LPWSTR>(kFourScripts);
        listView.SendMessage(LVM_INSERTITEMW, 0, (LPARAM)&item);
        combo.SendMessage(CB_ADDSTRING, 0, (LPARAM)kFourScripts);
        combo.SetWindowText(kFourScripts);
        return TRUE;
    }
};

// A window's text as its wide text message gives it.
std::wstring WideText(HWND h)
{
    wchar_t buf[128] = {};
    const LRESULT n = SendMessageW(h, WM_GETTEXT, 128, (LPARAM)buf);
    return std::wstring(buf, n > 0 ? (size_t)n : 0);
}

} // namespace

// The caption and each control give the text back whole and draw it, under
// every code page the tests run (test_ui_1251 and test_ui_932 run as
// Windows 98 with those code pages, where captions and the system's
// controls once kept only what the code page holds: "????????").
// Kept as artefacts/scripts-in-controls.png.
TEST(ControlsScreenshot, EveryControlKeepsHangulCyrillicLatinAndGreek)
{
    uitest::UseEnglishLibrary();
    std::vector<WORD> tmpl = EmptyTemplate(L"", 300, 100, 9, DialogFace());
    FourScriptsDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr));
    dlg.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    SetForegroundWindow(dlg.m_hWnd);
    RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    uitest::Pump(300);

    const std::wstring text = kFourScripts;
    EXPECT_EQ(WideText(dlg.m_hWnd), text) << "caption";
    EXPECT_EQ(WideText(dlg.edit.m_hWnd), text) << "plain edit";
    EXPECT_EQ(WideText(dlg.rich.m_hWnd), text) << "rich edit";
    EXPECT_EQ(WideText(dlg.combo.m_hWnd), text) << "combo box's field";
    wchar_t buf[128] = {};
    EXPECT_EQ(dlg.combo.SendMessage(CB_GETLBTEXT, 0, (LPARAM)buf), (LRESULT)text.size());
    EXPECT_EQ(std::wstring(buf), text) << "combo box's list";
    LVITEMW item{};
    item.pszText = buf;
    item.cchTextMax = 128;
    wmemset(buf, 0, 128);
    EXPECT_EQ(dlg.listView.SendMessage(LVM_GETITEMTEXTW, 0, (LPARAM)&item), (LRESULT)text.size());
    EXPECT_EQ(std::wstring(buf), text) << "list view";
    for (CWnd* w : std::initializer_list<CWnd*>{&dlg.edit, &dlg.rich, &dlg.listView})
        EXPECT_GT(uitest::CountInkPixels(w->m_hWnd, GetSysColor(COLOR_WINDOW)), 200) << "text drawn";
    windowshot::Screenshot(dlg.m_hWnd, L"scripts-in-controls.png");
    dlg.DestroyWindow();
}

namespace {

// The table of names: Latin with its accented letters, polytonic Greek,
// Cyrillic, Japanese kanji and kana, Chinese and Korean.
const wchar_t* const kScriptNames[] = {
    L"Dvořák Straße-Ångström", L"Ἀλέξανδρος Ἑλένη Γεωργίου ᾶ", L"Фёдор Ёлкин Щукина",
    L"山田 花子 やまだ はなこ 長男", L"张伟 李娜 北京", L"김지우 박민준 부산",
};

// A 32-bit top-down bitmap of its own with a memory context; pixels are
// read from it, never from the screen.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : m_w(width), m_h(height), m_back(background)
    {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB};
        m_dc = CreateCompatibleDC(nullptr);
        m_bmp = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bmp);
        Clear();
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bmp);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void Clear()
    {
        HBRUSH brush = CreateSolidBrush(m_back);
        RECT r{0, 0, m_w, m_h};
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
        GdiFlush();
    }
    HDC Dc() const { return m_dc; }
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    COLORREF Back() const { return m_back; }
    uint32_t Pixel(int x, int y) const { return m_bits[(size_t)y * (size_t)m_w + (size_t)x]; }
    uint32_t* Row(int y) { return m_bits + (size_t)y * (size_t)m_w; }

private:
    int m_w, m_h;
    COLORREF m_back;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

int Luma(uint32_t bgr) { return (int)((bgr >> 16 & 0xFF) * 3 + (bgr >> 8 & 0xFF) * 6 + (bgr & 0xFF)) / 10; }
int Luma(COLORREF c) { return (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10; }

// The ink of a region (dark text on a light background): pixels darker than
// the background by more than a third of the background's brightness, as a
// mask cropped to their bounding box.
struct Ink {
    int left = 0, top = 0, width = 0, height = 0, count = 0;
    std::vector<char> mask;   // width x height, 1 for ink
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && mask[(size_t)(y * width + x)]; }
};

Ink InkOf(const Canvas& c, const RECT& r)
{
    const int back = Luma(c.Back()), limit = back - back / 3;
    int l = r.right, t = r.bottom, rt = r.left - 1, b = r.top - 1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Luma(c.Pixel(x, y)) < limit) {
                l = std::min(l, x), t = std::min(t, y), rt = std::max(rt, x), b = std::max(b, y);
            }
    Ink ink;
    if (rt < l)
        return ink;
    ink.left = l, ink.top = t, ink.width = rt - l + 1, ink.height = b - t + 1;
    ink.mask.assign((size_t)(ink.width * ink.height), 0);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= rt; ++x)
            if (Luma(c.Pixel(x, y)) < limit) {
                ink.mask[(size_t)((y - t) * ink.width + x - l)] = 1;
                ++ink.count;
            }
    return ink;
}

// Share of the reference's ink that the other drawing misses or adds, the
// two aligned on their bounding boxes' top left corners (0 = the same).
double Mismatch(const Ink& reference, const Ink& other)
{
    if (reference.count == 0)
        return 1.0;
    int differ = 0;
    const int w = std::max(reference.width, other.width), h = std::max(reference.height, other.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differ += reference.At(x, y) != other.At(x, y);
    return (double)differ / reference.count;
}

struct TableSize {
    const char* what;
    std::wstring face;
    int pixels;     // character height (negative font height)
    BYTE quality;
};

// The program's sizes: its dialogs' and lists' font (the templates' face at
// 8 points), its fields' (the face it chooses, at its default 10 points)
// and the family view's text (that face at its full 15 pixels, smoothed).
std::vector<TableSize> ProgramSizes()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::wstring face = ChooseFace(ANSI_CHARSET, FaceScoreKind::Primary, false);
    if (face.empty())
        face = L"Arial";
    return {{"list", DialogFace(), MulDiv(8, dpi, 72), DEFAULT_QUALITY},
            {"field", face, MulDiv(10, dpi, 72), DEFAULT_QUALITY},
            {"view", face, 15, CLEARTYPE_QUALITY}};
}

// The dialog of the table: a push button, a check box and a column list
// box, all the program's own controls, in the program's dialog face.
class TableDialog : public CKyvDialog {
public:
    CScriptButton button;
    CToggleButton check;
    CColumnListBox list;

    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_LEFT, CRect(8, 8, 408, 40), this, 20);
        check.Create(L"", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(8, 44, 408, 76), this, 21);
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT, CRect(8, 80, 408, 300), this, 22);
        return TRUE;
    }
};

} // namespace

TEST(ScriptsTable, ControlsDrawEveryScriptAsThePlatformDoes)
{
    if (testpaths::RunsAsNineX())
        GTEST_SKIP() << "the reference is the platform's wide text output, which the 8-bit path converts";
    uitest::UseEnglishLibrary();
    std::vector<WORD> tmpl = EmptyTemplate(L"Scripts", 300, 220, 8, DialogFace());
    TableDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr));
    uitest::Pump(100);

    const int nNames = (int)(sizeof kScriptNames / sizeof kScriptNames[0]);
    const int kCell = 400, kRow = 30;
    const char* const kColumns[] = {"DrawTextW", "push button", "check box", "list", "view line"};
    const std::vector<TableSize> sizes = ProgramSizes();
    // The picture: one row per size and name, one column per drawing.
    Canvas table(kCell * 5, kRow * nNames * (int)sizes.size(), RGB(255, 255, 255));

    for (size_t si = 0; si < sizes.size(); ++si) {
        const TableSize& size = sizes[si];
        HFONT font = CreateFontW(-size.pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, size.quality, 0,
                                 size.face.c_str());
        ASSERT_TRUE(font);
        for (CWnd* w : std::initializer_list<CWnd*>{&dlg.button, &dlg.check, &dlg.list})
            w->SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
        dlg.list.ResetContent();
        for (const wchar_t* name : kScriptNames)
            dlg.list.AddString(name);

        Canvas reference(kCell, kRow, RGB(255, 255, 255)), boxes(kCell, kRow, RGB(255, 255, 255));
        Canvas button(kCell, kRow + 12, GetSysColor(COLOR_BTNFACE)), check(kCell, kRow, GetSysColor(COLOR_BTNFACE));
        Canvas list(kCell + 8, 240, GetSysColor(COLOR_WINDOW)), view(kCell, kRow, RGB(255, 255, 255));
        list.Clear();
        dlg.list.SendMessage(WM_PRINTCLIENT, (WPARAM)list.Dc(), PRF_CLIENT);
        GdiFlush();
        for (int i = 0; i < nNames; ++i) {
            const wchar_t* name = kScriptNames[i];
            const int n = (int)wcslen(name);
            SCOPED_TRACE(testing::Message() << size.what << " size, name " << i);
            const RECT cell{0, 0, kCell, kRow};

            // The platform's own output with font linking.
            reference.Clear();
            HGDIOBJ old = SelectObject(reference.Dc(), font);
            SetBkMode(reference.Dc(), TRANSPARENT);
            RECT r = cell;
            DrawTextW(reference.Dc(), name, n, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(reference.Dc(), old);
            // As many characters missing from every face: the box glyphs.
            boxes.Clear();
            old = SelectObject(boxes.Dc(), font);
            SetBkMode(boxes.Dc(), TRANSPARENT);
            std::wstring missing((size_t)n, L'\x0378');
            r = cell;
            DrawTextW(boxes.Dc(), missing.c_str(), n, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(boxes.Dc(), old);
            // The program's drawings: the push button and the check box
            // drawn into bitmaps of their own (their draw-item record's
            // context), the list's item, the views' line.
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_BUTTON;
            dis.itemAction = ODA_DRAWENTIRE;
            dlg.button.SendMessage(WM_SETTEXTU, 0, (LPARAM)name);   // their owners' way
            button.Clear();
            dis.hDC = button.Dc();
            dlg.button.DrawItem(&dis);
            dlg.check.SendMessage(WM_SETTEXTU, 0, (LPARAM)name);
            check.Clear();
            dis.hDC = check.Dc();
            dlg.check.GetClientRect(&dis.rcItem);
            dlg.check.DrawItem(&dis);
            view.Clear();
            old = SelectObject(view.Dc(), font);
            SetBkMode(view.Dc(), TRANSPARENT);
            DrawTextInRectScript(view.Dc(), name, cell, 0);
            SelectObject(view.Dc(), old);
            GdiFlush();

            RECT item{};
            dlg.list.SendMessage(LB_GETITEMRECT, (WPARAM)i, (LPARAM)&item);
            item.bottom = std::min<LONG>(item.bottom, list.Height());
            const Ink ref = InkOf(reference, cell);
            ASSERT_GT(ref.count, 0) << "the platform draws the name";
            EXPECT_GT(Mismatch(ref, InkOf(boxes, cell)), 0.3)
                << "the platform's output shows the name, not box glyphs: the prefix's fallback faces are there";
            // Inside the button's frame (its client is kCell by 32) and right
            // of the check box.
            const Ink drawn[4] = {InkOf(button, RECT{4, 4, kCell - 4, 28}), InkOf(check, RECT{16, 0, kCell, kRow}),
                                  InkOf(list, item), InkOf(view, cell)};
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(kColumns[k + 1]);
                ASSERT_GT(drawn[k].count, 0) << "ink drawn";
                EXPECT_NEAR(drawn[k].width, ref.width, std::max(2.0, ref.width * 0.05))
                    << "no letter-spacing or overprint: the width is the platform's within 5 %";
                EXPECT_LE(Mismatch(ref, drawn[k]), 0.25) << "the same glyphs as the platform's (no box glyph)";
            }

            // Into the picture: each drawing's ink box with a margin.
            const Canvas* from[5] = {&reference, &button, &check, &list, &view};
            const Ink* inks[5] = {&ref, &drawn[0], &drawn[1], &drawn[2], &drawn[3]};
            const int y = ((int)si * nNames + i) * kRow;
            for (int k = 0; k < 5; ++k)
                BitBlt(table.Dc(), k * kCell + 4, y + 4, std::min(inks[k]->width + 4, kCell - 8),
                       std::min(inks[k]->height + 4, kRow - 6), from[k]->Dc(), inks[k]->left - 2,
                       inks[k]->top - 2, SRCCOPY);
        }
        for (CWnd* w : std::initializer_list<CWnd*>{&dlg.button, &dlg.check, &dlg.list})
            w->SendMessage(WM_SETFONT, 0, FALSE);
        DeleteObject(font);
    }
    dlg.DestroyWindow();

    GdiFlush();
    windowshot::Shot shot;
    shot.width = table.Width();
    shot.height = table.Height();
    shot.bits.assign((size_t)shot.Stride() * (size_t)shot.height, '\0');
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = table.Row(y)[x];
            char* out = &shot.bits[(size_t)y * shot.Stride() + (size_t)x * 3];
            out[0] = (char)(p & 0xFF), out[1] = (char)(p >> 8 & 0xFF), out[2] = (char)(p >> 16 & 0xFF);
        }
    EXPECT_TRUE(windowshot::SavePng(shot, uitest::ArtefactDir() + L"\\scripts-table.png"));
}

namespace {

// Share of a region's ink that is dark (under 40 % of the background's
// brightness): 1 for text drawn plain and black, low for pale grey strokes.
double DarkShare(const Canvas& c, const RECT& r)
{
    const int back = Luma(c.Back()), ink = back - back / 3, dark = back * 2 / 5;
    int inked = 0, darkened = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int l = Luma(c.Pixel(x, y));
            inked += l < ink;
            darkened += l < dark;
        }
    return inked ? (double)darkened / inked : 0.0;
}

} // namespace

// Plain edit fields in the dialog faces of the Japanese, Chinese and Korean
// libraries, at their 9 points: the CJK characters are as dark as the
// Latin letters of the program's own dialog face beside them (Noto Sans CJK,
// which the prefix gives those faces, smoothed in grey drew its upright
// strokes pale and 七 like 十). Kept as artefacts/edit-fields-cjk.png.
TEST(ScriptsTable, CjkInEditFieldsIsAsDarkAsLatin)
{
    if (testpaths::RunsAsNineX())
        GTEST_SKIP() << "the 8-bit path converts the fields' text to the code page";
    HDC screen = GetDC(nullptr);
    const int pixels = MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    const struct {
        const wchar_t* face;
        const wchar_t* text;   // CJK, then Latin from kLatin on
    } fields[] = {
        {DialogFace(), L"Lukas M\u00FCller Dvo\u0159\u00E1k"},
        {L"MS UI Gothic", L"\u4E03\u5341 \u5C71\u7530\u592A\u90CE \u7D9A\u67C4 Lukas"},
        {L"PMingLiU", L"\u4E03\u5341 \u5F35\u5049 \u90ED\u5FB7\u8F1D Lukas"},
        {L"Gulim", L"\uAE40\uC9C0\uC6B0 \uBC15\uBBFC\uC900 \u4E03\u5341 Lukas"},
    };
    const int kWidth = 320, kHeight = 26;
    HWND frame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, kWidth + 16,
                                 (kHeight + 8) * 4 + 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame);
    std::vector<HFONT> fonts;
    std::vector<double> shares;
    for (int i = 0; i < 4; ++i) {
        HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                                 fields[i].face);
        fonts.push_back(font);
        HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", fields[i].text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                    8, 8 + i * (kHeight + 8), kWidth, kHeight, frame, nullptr, nullptr, nullptr);
        SendMessageW(edit, WM_SETFONT, (WPARAM)font, TRUE);
        RECT client;
        GetClientRect(edit, &client);
        Canvas c(client.right, client.bottom, GetSysColor(COLOR_WINDOW));
        SendMessageW(edit, WM_PRINTCLIENT, (WPARAM)c.Dc(), PRF_CLIENT);
        GdiFlush();
        // The CJK characters end where the Latin word begins.
        const std::wstring text = fields[i].text;
        const size_t latin = i == 0 ? text.size() : text.rfind(L' ');
        LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, (WPARAM)latin, 0);
        const int end = i == 0 ? client.right : (short)LOWORD(at);
        ASSERT_GT(end, 0) << testing::PrintToString(text);
        shares.push_back(DarkShare(c, RECT{0, 0, end, client.bottom}));
    }
    uitest::Pump(100);
    windowshot::Screenshot(frame, L"edit-fields-cjk.png");
    DestroyWindow(frame);
    for (HFONT f : fonts)
        DeleteObject(f);
    ASSERT_GT(shares[0], 0.5) << "the dialog face's Latin letters are dark";
    for (int i = 1; i < 4; ++i)
        EXPECT_GE(shares[(size_t)i], shares[0] * 0.8)
            << testing::PrintToString(std::wstring(fields[i].face)) << " dark share " << shares[(size_t)i]
            << " against " << shares[0];
}

// The language a plain edit field's text is drawn in, from its scripts, the
// interface's language and the user's.
TEST(EditFieldFont, TextLanguageFromKanaHangulAndTheLanguages)
{
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const struct {
        const wchar_t* text;
        BYTE interfaceSet;
        LANGID user;
        BYTE expected;
        const char* why;
    } cases[] = {
        {L"\u5C71\u7530 \u3084\u307E\u3060", ANSI_CHARSET, english, SHIFTJIS_CHARSET, "kana is Japanese"},
        {L"\uAE40\uC9C0\uC6B0", ANSI_CHARSET, english, HANGUL_CHARSET, "Hangul is Korean"},
        {L"\u4E03 \uAE40 \u30AB", ANSI_CHARSET, english, SHIFTJIS_CHARSET, "kana before Hangul"},
        {L"\u4E03\u5341 \uAE40", SHIFTJIS_CHARSET, english, HANGUL_CHARSET, "Hangul before the interface"},
        {L"\u4E03\u5341", SHIFTJIS_CHARSET, english, SHIFTJIS_CHARSET, "Han in the Japanese interface"},
        {L"\u5F35\u5049", CHINESEBIG5_CHARSET, english, CHINESEBIG5_CHARSET, "Han in the Chinese interface"},
        {L"\u5F20\u4F1F", ANSI_CHARSET, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), GB2312_CHARSET,
         "Han of a simplified-Chinese user"},
        {L"\u4E03\u5341", ANSI_CHARSET, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SHIFTJIS_CHARSET,
         "Han of a Japanese user"},
        {L"\u4E03\u5341", ANSI_CHARSET, english, 0, "Han alone with no CJK language: the dialog face"},
        {L"Dvo\u0159\u00E1k \u0395\u03BB\u03AD\u03BD\u03B7 \u0424\u0451\u0434\u043E\u0440", SHIFTJIS_CHARSET,
         english, 0, "no CJK character"},
        {L"", SHIFTJIS_CHARSET, english, 0, "empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CjkCharsetOfText(c.text, c.interfaceSet, c.user), c.expected) << c.why;
}

namespace {

// A dialog of the program with three plain edit fields, there before the
// dialog font is applied, as a template's fields are.
class EditFacesDialog : public CKyvDialog {
public:
    CEdit fields[3];
    const wchar_t* filled = L"";

    BOOL OnInitDialog() override
    {
        for (int i = 0; i < 3; ++i)
            fields[i].Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(12, 12 + 32 * i, 360, 38 + 32 * i), this,
                             (UINT)(20 + i));
        // Filled before the dialog font is set, as a dialog's data are.
        fields[1].SetWindowText(filled);
        return CKyvDialog::OnInitDialog();
    }
};

std::wstring FaceOf(HWND field)
{
    LOGFONTW lf{};
    GetObjectW((HFONT)SendMessageW(field, WM_GETFONT, 0, 0), sizeof lf, &lf);
    return lf.lfFaceName;
}

} // namespace

// A plain field takes the face of its text's language when its text
// changes, and gives it back for Latin text: Japanese in a Japanese face
// (七 with its hook) whatever the dialog face and the code page, Korean in
// a Korean face. Kept as artefacts/edit-field-faces.png.
TEST(EditFieldFont, PlainFieldsTakeTheFaceOfTheirTextsLanguage)
{
    const std::wstring japanese = CjkFieldFace(SHIFTJIS_CHARSET), korean = CjkFieldFace(HANGUL_CHARSET);
    if (japanese.empty() || korean.empty())
        GTEST_SKIP() << "no Japanese or no Korean face installed";
    uitest::UseEnglishLibrary();
    std::vector<WORD> tmpl = EmptyTemplate(L"Fields", 250, 80, 8, DialogFace());
    EditFacesDialog dlg;
    dlg.filled = L"\u660E\u6CBB41\u5E74 \u3084\u307E\u3060";
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr));
    const std::wstring dialogFace = FaceOf(dlg.fields[0].m_hWnd);
    EXPECT_EQ(FaceOf(dlg.fields[1].m_hWnd), japanese) << "a field filled before the dialog font was set";
    const struct {
        const wchar_t* text;
        std::wstring face;
    } steps[] = {
        {L"\u4E03\u5341 \u5C71\u7530\u592A\u90CE \u3084\u307E\u3060 Lukas", japanese},
        {L"Lukas M\u00FCller", dialogFace},
        {L"\uAE40\uC9C0\uC6B0 \uBC15\uBBFC\uC900 Lukas", korean},
    };
    for (const auto& s : steps) {
        dlg.fields[0].SetWindowText(s.text);
        EXPECT_EQ(FaceOf(dlg.fields[0].m_hWnd), s.face) << testing::PrintToString(std::wstring(s.text));
    }
    // The picture: Japanese, Korean and Latin, one field each.
    dlg.fields[0].SetWindowText(steps[0].text);
    dlg.fields[1].SetWindowText(steps[2].text);
    dlg.fields[2].SetWindowText(L"Dvo\u0159\u00E1k \u0395\u03BB\u03AD\u03BD\u03B7 \u0424\u0451\u0434\u043E\u0440");
    EXPECT_EQ(FaceOf(dlg.fields[2].m_hWnd), dialogFace) << "Latin, Greek and Cyrillic keep the dialog face";
    dlg.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    uitest::Pump(200);
    windowshot::Screenshot(dlg.m_hWnd, L"edit-field-faces.png");
    dlg.DestroyWindow();
}

namespace {

// A dialog of the program with a plain field and a drop-down combo box, both
// filled before the dialog font is applied, as a template's are.
class ComboFacesDialog : public CKyvDialog {
public:
    CEdit field;
    CComboBox combo;
    std::vector<const wchar_t*> items;
    const wchar_t* filled = L"";

    BOOL OnInitDialog() override
    {
        field.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(12, 12, 360, 38), this, 20);
        combo.CreateEx(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                       CRect(12, 50, 360, 200), this, 21);
        for (const wchar_t* item : items)
            combo.AddString(item);
        field.SetWindowText(filled);
        combo.SetCurSel(0);
        return CKyvDialog::OnInitDialog();
    }
};

HWND FieldOfCombo(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

} // namespace

// A combo box's edit field takes the face of its text's language as a plain
// field does, so a Japanese date or address keeps its digits on the line
// of its kanji: filled before the dialog font, an item chosen from the list
// with the arrow key, text typed. The Japanese library is the resource
// module, as in the program run in Japanese. Kept as
// artefacts/combo-field-faces-ja.png.
TEST(EditFieldFont, ComboBoxFieldsTakeTheFaceOfTheirTextsLanguage)
{
    const std::wstring japanese = CjkFieldFace(SHIFTJIS_CHARSET), korean = CjkFieldFace(HANGUL_CHARSET);
    if (japanese.empty() || korean.empty())
        GTEST_SKIP() << "no Japanese or no Korean face installed";
    LanguageLibraryScope lang(L"JA");
    ASSERT_TRUE(lang.Loaded());
    COptions& options = GetOptions();
    const COptions saved = options;
    options.InitFontFaces();
    options.SetDefaultFonts();
    SetDialogCharset(GetCharsetForCodePage());
    {
        std::vector<WORD> tmpl = EmptyTemplate(L"\u5834\u6240", 250, 90, 9, DialogFace());
        ComboFacesDialog dlg;
        // さいたま市 浦和区 3丁目12番; Lukas Müller 1872; 김지우 서울 1990
        dlg.items = {L"\u3055\u3044\u305F\u307E\u5E02 \u6D66\u548C\u533A 3\u4E01\u76EE12\u756A",
                     L"Lukas M\u00FCller 1872", L"\uAE40\uC9C0\uC6B0 \uC11C\uC6B8 1990"};
        // 明治41年3月5日 やまだ はなこ
        dlg.filled = L"\u660E\u6CBB41\u5E743\u67085\u65E5 \u3084\u307E\u3060 \u306F\u306A\u3053";
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr));
        const HWND comboField = FieldOfCombo(dlg.combo.m_hWnd);
        ASSERT_NE(comboField, nullptr);
        const std::wstring dialogFace = FaceOf((HWND)dlg.combo.m_hWnd);
        EXPECT_EQ(FaceOf(dlg.field.m_hWnd), japanese) << "the plain field";
        EXPECT_EQ(FaceOf(comboField), japanese) << "a combo box filled before the dialog font was set";

        // The user steps through the list with the arrow key, then types.
        const auto key = [&](WPARAM vk) {
            SendMessageW(comboField, WM_KEYDOWN, vk, 0);
            SendMessageW(comboField, WM_KEYUP, vk, 0xC0000000);
        };
        const auto type = [&](const wchar_t* text) {
            SendMessageW(comboField, EM_SETSEL, 0, -1);
            for (const wchar_t* p = text; *p; ++p)
                SendMessageW(comboField, WM_CHAR, *p, 0);
        };
        const struct {
            const char* step;
            std::function<void()> act;
            std::wstring face;
        } steps[] = {
            {"the Latin item chosen", [&] { key(VK_DOWN); }, dialogFace},
            {"the Korean item chosen", [&] { key(VK_DOWN); }, korean},
            {"Latin typed", [&] { type(L"Dvo\u0159\u00E1k"); }, dialogFace},
            {"kana typed", [&] { type(L"\u3061\u3088\u3060 1\u756A"); }, japanese},
            {"the first item chosen", [&] { key(VK_UP); key(VK_UP); key(VK_UP); }, japanese},
        };
        for (const auto& s : steps) {
            s.act();
            EXPECT_EQ(FaceOf(comboField), s.face) << s.step;
        }
        EXPECT_EQ(FaceOf((HWND)dlg.combo.m_hWnd), dialogFace) << "the combo box itself and its list keep the dialog font";
        dlg.combo.SetCurSel(0);
        dlg.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        uitest::Pump(200);
        windowshot::Screenshot(dlg.m_hWnd, L"combo-field-faces-ja.png");
        dlg.DestroyWindow();
    }
    SetDialogCharset(DEFAULT_CHARSET);
    options = saved;
}
