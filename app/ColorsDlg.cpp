// app/ColorsDlg.cpp
// The list-colour dialog: sample layout, painting, clicks and saving.
#include "app/DlgItem.h"
#include "app/ColorsDlg.h"

#include "afx/ColorDialog.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "text/ScriptText.h"
#include "ui/Options.h"

ColorSampleLayout LayoutColorSample(const RECT& r)
{
    ColorSampleLayout l;
    l.sample = r;
    const int L = r.left, T = r.top;
    // Integer division drops the remainder: a sample 250 pixels wide gives w = 31 and leaves 2
    // pixels beyond the eighth column. Both boxes are built from these rounded cells, so other
    // code must use w and h too and not divide the rectangle again.
    l.w = (r.right - r.left) / 8;
    l.h = (r.bottom - r.top) / 7;
    l.nameBox = {L + l.w, T + 4 * l.h, L + 5 * l.w, T + 6 * l.h};
    l.selBox = {L + 3 * l.w, T + l.h, L + 7 * l.w, T + 3 * l.h};
    l.nameText = {L + l.w + 10, T + 4 * l.h + 3};
    l.selText = {L + 3 * l.w + 10, T + l.h + 3};
    return l;
}

int ColorSampleItemAt(const ColorSampleLayout& l, POINT pt)
{
    // PtInRect leaves out the right and bottom edges, so a point exactly on them counts as
    // outside.
    if (!::PtInRect(&l.sample, pt))
        return -1;
    const int L = l.sample.left;
    // The left third of the name box stands for its text, the rest for its background. With L = 0
    // and w = 30 the box runs from 30 to 150 and the split lies at 70.
    if (::PtInRect(&l.nameBox, pt))
        return pt.x < L + l.w + 4 * l.w / 3 ? 0 : 1;
    // Here the text part takes two thirds of the box: with L = 0 and w = 30 the box runs from 90
    // to 210 and the split lies at 170.
    if (::PtInRect(&l.selBox, pt))
        return pt.x < L + 3 * l.w + 8 * l.w / 3 ? 2 : 3;
    return 4;
}

namespace {
// The record's colour index of each dialog item (2).
const int kRecordIndex[5] = {kColorNameText, kColorNameBackground, kColorSelectedNameText,
                             kColorSelectedNameBackground, kColorBackground};
// Runs in the same item order as kRecordIndex; a change of order in one table must be made in the
// other, in the sample painting and in ColorSampleItemAt.
const int kSystemIndex[5] = {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_BTNFACE};
} // namespace

BEGIN_MESSAGE_MAP(CColorsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_COLORS_CHOOSE, OnChoose)
    ON_BN_CLICKED(IDC_COLORS_SYSTEM, OnSystem)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColorsDlg::CColorsDlg(CWnd* pParent) : CKyvDialog(IDD_COLORS, pParent)
{
    // The dialog edits its own copy, so Cancel leaves the options record as it was.
    const COptions& o = GetOptions();
    for (int i = 0; i < 5; ++i)
        m_colors[i] = o.m_colors[kRecordIndex[i]];
}

void CColorsDlg::SystemColors(COLORREF out[5])
{
    for (int i = 0; i < 5; ++i)
        out[i] = ::GetSysColor(kSystemIndex[i]);
}

BOOL CColorsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The position in the list is the item number, so the five strings need consecutive ids in
    // item order.
    for (int i = 0; i < 5; ++i)
        ItemMessage(m_hWnd, IDC_COLORS_ITEM, CB_ADDSTRING, 0, (LPARAM)LoadStringText(IDS_COLORS_ITEM0 + i).c_str());
    SelectItem(0);
    CenterWindow();
    return TRUE;
}

int CColorsDlg::GetSelectedItem() const { return (int)ItemMessage(m_hWnd, IDC_COLORS_ITEM, CB_GETCURSEL); }
void CColorsDlg::SelectItem(int item) { ItemMessage(m_hWnd, IDC_COLORS_ITEM, CB_SETCURSEL, item); }

ColorSampleLayout CColorsDlg::Layout() const
{
    RECT r;
    HWND sample = ::GetDlgItem(m_hWnd, IDC_COLORS_SAMPLE);
    ::GetWindowRect(sample, &r);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
    return LayoutColorSample(r);
}

void CColorsDlg::OnChoose()
{
    // CB_GETCURSEL gives -1 when nothing is selected, which must not reach m_colors as an index.
    const int item = GetSelectedItem();
    if (item < 0)
        return;
    CColorDialog dlg(m_colors[item], CC_RGBINIT, this);
    if (dlg.DoModal() == IDOK) {
        m_colors[item] = dlg.GetColor();
        Invalidate();
    }
}

void CColorsDlg::OnSystem()
{
    // Changes only the dialog's copy; the record is written in OnOK.
    SystemColors(m_colors);
    Invalidate();
}

void CColorsDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    const ColorSampleLayout l = Layout();
    // The list background goes down first, since filling it later would cover the boxes and lines.
    HBRUSH back = ::CreateSolidBrush(m_colors[4]);
    ::FillRect(dc, &l.sample, back);
    ::DeleteObject(back);
    HGDIOBJ oldFont = ::SelectObject(dc, (HFONT)SendMessage(WM_GETFONT));
    ::SetBkMode(dc, TRANSPARENT);
    const struct { const RECT* box; COLORREF fill, text; POINT at; UINT id; } boxes[] = {
        {&l.nameBox, m_colors[1], m_colors[0], l.nameText, IDS_COLORS_NAME_SAMPLE},
        {&l.selBox, m_colors[3], m_colors[2], l.selText, IDS_COLORS_SELECTED_SAMPLE},
    };
    for (const auto& b : boxes) {
        HBRUSH brush = ::CreateSolidBrush(b.fill);
        // The old brush is selected back before DeleteObject, because a brush still selected into
        // a device context cannot be deleted.
        HGDIOBJ old = ::SelectObject(dc, brush);
        ::Rectangle(dc, b.box->left, b.box->top, b.box->right, b.box->bottom);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
        ::SetTextColor(dc, b.text);
        const std::wstring text = LoadStringText(b.id);
        TextOutScript(dc, b.at.x, b.at.y, nullptr, text.c_str(), (int)text.size(), false);
    }
    // The first line rises from the top of the name box to row 2, the middle height of the
    // selected box, and turns right to meet its left edge at column 3. The second runs from the
    // bottom of the name box to the sample's edge, taking in the pixels the division left over.
    const int L = l.sample.left, T = l.sample.top;
    ::MoveToEx(dc, L + 2 * l.w, T + 4 * l.h, nullptr);
    ::LineTo(dc, L + 2 * l.w, T + 2 * l.h);
    ::LineTo(dc, L + 3 * l.w, T + 2 * l.h);
    ::MoveToEx(dc, L + 2 * l.w, T + 6 * l.h, nullptr);
    ::LineTo(dc, L + 2 * l.w, l.sample.bottom);
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void CColorsDlg::OnLButtonUp(UINT flags, CPoint point)
{
    const int item = ColorSampleItemAt(Layout(), point);
    if (item < 0) {
        CKyvDialog::OnLButtonUp(flags, point);
        return;
    }
    SelectItem(item);
}

// Stored values are removed first, so colours equal to the system colours
// stay unstored and follow later changes of the system colours.
void CColorsDlg::OnOK()
{
    CKyvDialog::OnOK();
    COptions& o = GetOptions();
    o.ResetColors();
    for (int i = 0; i < 5; ++i)
        o.m_colors[kRecordIndex[i]] = m_colors[i];
    o.SaveColors();
}
