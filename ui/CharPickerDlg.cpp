// ui/CharPickerDlg.cpp
// The special-character picker and its grid (invariants in CharPickerDlg.h).
#include "ui/CharPickerDlg.h"
#include "base/ScopedHandles.h"

#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/FontCmap.h"

#include <algorithm>

// Shows the characters of a font in a grid and posts the chosen one to a target window as WM_CHAR.
// The dialog's set-up attaches the controls, creates the fonts and gives the grid its font, which
// makes the grid read the character list into its model and fill the block list, scroll bar and
// count text. Keys, clicks, scrolling and block choices then move the model, and Changed asks for
// a repaint. Each paint ends in ShowCurrent, which brings the code text, the preview and the block
// list into step with the current cell.
wchar_t CCharPickerDlg::s_lastChar = 0;

namespace {
const int kCols = CCharGridModel::kColumns;
const int kRows = CCharGridModel::kRows;
} // namespace

POINT FitDialogToWorkArea(POINT at, SIZE size, const RECT& workArea)
{
    // Only the right and bottom edges are tested: a dialog 400 wide opened at x 1800 in a work
    // area ending at 1920 moves to 1520.
    if (at.x + size.cx > workArea.right) at.x = workArea.right - size.cx;
    if (at.y + size.cy > workArea.bottom) at.y = workArea.bottom - size.cy;
    return at;
}

// ---- the grid ------------------------------------------------------------------

BOOL CCharGrid::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent)) return FALSE;
    CRect rc;
    GetClientRect(&rc);
    // SBS_RIGHTALIGN gives the bar the system's standard width at the right edge of the rectangle
    // passed, so the whole client area can be given here. The bar must exist before SetFont, which
    // sets its range through BuildCharList.
    m_hScrollBar = ::CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN,
                                     rc.left, rc.top, rc.Width(), rc.Height(), m_hWnd,
                                     (HMENU)(UINT_PTR)kScrollBarId, nullptr, nullptr);
    return TRUE;
}

void CCharGrid::SetFont(CFont* pFont, BOOL bRedraw)
{
    // The grid keeps the pointer and selects the font again in each paint, so the CFont must
    // outlive its use here. It is stored first because BuildCharList reads it.
    m_pFont = pFont;
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? (HFONT)*pFont : nullptr), bRedraw);
    BuildCharList();
}

void CCharGrid::BuildCharList()
{
    std::vector<wchar_t> chars;
    scoped::WindowDc dcOwner(m_hWnd);
    HDC dc = dcOwner.Get();
    // ReadFontCharList works on the font selected in the context, so the grid's font goes in for
    // the call and the old one comes back after it.
    HGDIOBJ old = m_pFont ? ::SelectObject(dc, (HFONT)*m_pFont) : nullptr;
    m_bHasCmap = ReadFontCharList(dc, chars);
    if (old) ::SelectObject(dc, old);
    std::vector<CharBlockEntry> blocks;
    // Must run before SetChars, which takes over the contents of chars. Without a character table
    // in the font the block list stays empty.
    if (m_bHasCmap) blocks = ListCharBlocks(chars);
    m_model.SetChars(std::move(chars));

    CWnd* pDlg = GetParent();
    if (HWND combo = pDlg ? ::GetDlgItem(pDlg->m_hWnd, IDC_PICKER_BLOCKS) : nullptr) {
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const CharBlockEntry& b : blocks) {
            std::wstring name = LoadStringText(b.nameId);
            LRESULT at = ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)name.c_str());
            // The item data is the list index that OnBlockChange scrolls to. It is set at the
            // position the combo box returned, which in a sorting combo box need not be the last;
            // a negative result means the entry was not added.
            if (at >= 0) ::SendMessageW(combo, CB_SETITEMDATA, (WPARAM)at, b.firstIndex);
        }
        if (!blocks.empty()) ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    }
    // The bar counts pages: 500 characters give the range 0..2.
    if (m_hScrollBar) {
        ::SetScrollRange(m_hScrollBar, SB_CTL, 0, m_model.GetScrollMax(), FALSE);
        ::SetScrollPos(m_hScrollBar, SB_CTL, m_model.GetScrollPos(), TRUE);
    }
    if (pDlg) {
        CString face;
        if (m_pFont) {
            LOGFONTW lf = {};
            m_pFont->GetLogFont(&lf);
            face = lf.lfFaceName;
        }
        CString text;
        text.FormatMessage(LoadStringText(IDS_PICKER_COUNT).c_str(), m_model.GetCount(), face);
        ::SendMessageW(::GetDlgItem(pDlg->m_hWnd, IDC_PICKER_COUNT), WM_SETTEXT, 0, (LPARAM)(LPCWSTR)text);
    }
    Invalidate();
}

void CCharGrid::ScrollToIndex(int index)
{
    // An index outside the list leaves the model as it was; the repaint follows in either case.
    m_model.ScrollToIndex(index);
    Changed();
}

void CCharGrid::SelectChar(wchar_t ch)
{
    m_model.SelectChar(ch);
    Changed();
}

void CCharGrid::Changed()
{
    // The repaint does more than draw: the code, preview and block controls are updated at its
    // end, so a move of the model without this call would leave them behind.
    Invalidate();
    if (m_hScrollBar) ::SetScrollPos(m_hScrollBar, SB_CTL, m_model.GetScrollPos(), TRUE);
}

// Runs at the end of OnPaint, so it must not cause another grid paint, or the two would go on
// without end.
void CCharGrid::ShowCurrent()
{
    CWnd* pDlg = GetParent();
    if (!pDlg) return;
    wchar_t ch = GetCurrentChar();
    bool none = ch == (wchar_t)0xFFFF;
    wchar_t code[32] = L"";
    if (!none) swprintf(code, 32, LoadStringText(IDS_PICKER_CODE).c_str(), (unsigned)ch);
    ::SendMessageW(::GetDlgItem(pDlg->m_hWnd, IDC_PICKER_CODE), WM_SETTEXT, 0, (LPARAM)code);

    std::wstring preview;
    if (!none) {
        // A combining mark attaches to the character before it, so the preview gives it a space to
        // stand on.
        if (UniIsCombining(ch)) preview = L" ";
        preview += ch;
    }
    ::SendMessageW(::GetDlgItem(pDlg->m_hWnd, IDC_PICKER_PREVIEW), WM_SETTEXTU, 0, (LPARAM)preview.c_str());

    HWND combo = ::GetDlgItem(pDlg->m_hWnd, IDC_PICKER_BLOCKS);
    int block = none ? -1 : FindUnicodeBlock(ch);
    int entry = -1;
    if (block >= 0) {
        std::wstring name = LoadStringText(kUnicodeBlocks[block].nameId);
        // Searched by name because the combo box lists only blocks with characters in the font, so
        // its positions differ from the table's indexes. No match gives -1, which clears the
        // selection below.
        entry = (int)::SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name.c_str());
    }
    // Set only on a difference, so that repeated paints don't redraw the combo box. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so OnBlockChange does not run and scroll the grid.
    if (entry != (int)::SendMessageW(combo, CB_GETCURSEL, 0, 0))
        ::SendMessageW(combo, CB_SETCURSEL, (WPARAM)entry, 0);
}

void CCharGrid::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    int scrollWidth = 0;
    if (m_hScrollBar) {
        RECT sb;
        ::GetWindowRect(m_hScrollBar, &sb);
        scrollWidth = sb.right - sb.left;
    }
    // The sizes are kept in members because the mouse handler turns click positions into cells
    // with them; they must match what was last drawn.
    CCharGridModel::CellSize(rc.Width(), rc.Height(), scrollWidth, m_nCellWidth, m_nCellHeight);
    const int w = m_nCellWidth, h = m_nCellHeight;
    RECT area = {0, 0, rc.Width() - scrollWidth, rc.Height()};
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));
    // The saved state brings back the context's own font, pen and colours before EndPaint,
    // whatever was selected in between.
    int saved = ::SaveDC(dc);
    if (m_pFont) ::SelectObject(dc, (HFONT)*m_pFont);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SelectObject(dc, ::GetStockObject(DC_PEN));
    ::SetDCPenColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    // One line more than there are rows, and likewise for columns, to close the grid at the bottom
    // and right.
    for (int r = 0; r <= kRows; ++r) {
        ::MoveToEx(dc, 0, r * h, nullptr);
        ::LineTo(dc, kCols * w, r * h);
    }
    for (int c = 0; c <= kCols; ++c) {
        ::MoveToEx(dc, c * w, 0, nullptr);
        ::LineTo(dc, c * w, kRows * h);
    }
    ::SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int cell = 0; cell < CCharGridModel::kPage; ++cell) {
        wchar_t ch = m_model.GetCellChar(cell);
        // The page shows a consecutive part of the list, so the first empty cell means that the
        // rest are empty too.
        if (ch == (wchar_t)0xFFFF) break;
        int x = (cell % kCols) * w + w / 2, y = (cell / kCols) * h + 2;
        if (UniIsCombining(ch)) ::TextOutW(dc, x, y, L" ", 1);
        ::TextOutW(dc, x, y, &ch, 1);
    }
    int cur = m_model.GetCurrent();
    if (cur >= 0) {
        // Starts one pixel inside the grid lines and ends before the next ones, as a RECT's right
        // and bottom are exclusive: cell 0 at 20 x 24 is {1, 1, 20, 24}, and the lines at 0, 20
        // and 24 keep their colour.
        RECT cell = {(cur % kCols) * w + 1, (cur / kCols) * h + 1, (cur % kCols + 1) * w, (cur / kCols + 1) * h};
        ::InvertRect(dc, &cell);
    }
    ::RestoreDC(dc, saved);
    ::EndPaint(m_hWnd, &ps);
    ShowCurrent();
}

void CCharGrid::OnKey(UINT vk)
{
    bool moved = false;
    switch (vk) {
    case VK_PRIOR: moved = m_model.ScrollBy(-CCharGridModel::kPage); break;
    case VK_NEXT: moved = m_model.ScrollBy(CCharGridModel::kPage); break;
    case VK_HOME: moved = m_model.Home(); break;
    case VK_END: moved = m_model.End(); break;
    case VK_LEFT: moved = m_model.Left(); break;
    case VK_RIGHT: moved = m_model.Right(); break;
    case VK_UP: moved = m_model.Up(); break;
    case VK_DOWN: moved = m_model.Down(); break;
    default: return;
    }
    // A key that moved nothing causes no repaint.
    if (moved) Changed();
}

void CCharGrid::OnVScroll(UINT code, int pos)
{
    switch (code) {
    case SB_LINEUP: m_model.ScrollBy(-kCols); break;
    case SB_LINEDOWN: m_model.ScrollBy(kCols); break;
    case SB_PAGEUP: m_model.ScrollBy(-CCharGridModel::kPage); break;
    case SB_PAGEDOWN: m_model.ScrollBy(CCharGridModel::kPage); break;
    // Unlike the Home and End keys, the bar's top and bottom commands try to keep the current
    // cell.
    case SB_TOP: m_model.ScrollToTop(); break;
    case SB_BOTTOM: m_model.ScrollToBottom(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_model.ThumbTo(pos); break;
    default: return;
    }
    // Called even if the model refused the step, so the thumb is put back to the page the model
    // really shows.
    Changed();
}

LRESULT CCharGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since OnPaint fills the area itself; erasing first
        // would flicker.
        return 1;
    case WM_GETDLGCODE:
        // Without this the dialog would use the arrow keys to move between controls. Enter is not
        // asked for, so it still reaches the default button.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKey((UINT)wParam);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts keep the sign of the coordinates, so a negative position reaches Click as such
        // and is refused.
        if (m_model.Click((short)LOWORD(lParam), (short)HIWORD(lParam), m_nCellWidth, m_nCellHeight)) Changed();
        SetFocus();
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click acts as the OK button; the first press of the pair has already made the
        // cell current.
        if (CWnd* pDlg = GetParent())
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(pDlg->m_hWnd, IDOK));
        return 0;
    case WM_VSCROLL:
        // The thumb position has only 16 bits in this message, which is ample for pages: 65536
        // characters end at page 292.
        OnVScroll(LOWORD(wParam), (short)HIWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW));
        return TRUE;
    case WM_SETFOCUS:
        Invalidate();
        break;
    case WM_SIZE:
        // Keeps the bar at the right edge with its present width and full height; the message then
        // goes on to the base class.
        if (m_hScrollBar) {
            RECT sb;
            ::GetWindowRect(m_hScrollBar, &sb);
            int sw = sb.right - sb.left;
            ::MoveWindow(m_hScrollBar, LOWORD(lParam) - sw, 0, sw, HIWORD(lParam), TRUE);
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the dialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCharPickerDlg, CKyvDialog)
    ON_CBN_SELCHANGE(IDC_PICKER_BLOCKS, OnBlockChange)
END_MESSAGE_MAP()

CCharPickerDlg::CCharPickerDlg(CWnd* pParent, CWnd* pTarget, int x, int y)
    : CKyvDialog(IDD_CHAR_PICKER, pParent), m_pTarget(pTarget)
{
    POINT p = {x, y};
    // x and y are relative to the parent's client area when it has a window, and are taken as
    // screen coordinates otherwise.
    if (pParent && pParent->m_hWnd) ::ClientToScreen(pParent->m_hWnd, &p);
    m_ptOpen = p;
}

BOOL CCharPickerDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_PICKER_PREVIEW, this);
    m_blocks.SubclassDlgItem(IDC_PICKER_BLOCKS, this);
    m_grid.SubclassDlgItem(IDC_PICKER_GRID, this);

    // If either coordinate is 0 the dialog stays where it was first placed.
    if (m_ptOpen.x != 0 && m_ptOpen.y != 0) {
        CRect rc;
        GetWindowRect(&rc);
        // The full screen stands in should the query for the work area fail.
        RECT work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        POINT at = FitDialogToWorkArea(m_ptOpen, SIZE{rc.Width(), rc.Height()}, work);
        SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The fonts are members and are made once, so showing the same object again reuses them.
    if (!m_bFontsCreated) {
        LOGFONTW dialogFont = {};
        if (CFont* pFont = GetFont()) pFont->GetLogFont(&dialogFont);
        // A face name set beforehand wins, then the face of the target window's font, then the
        // dialog's own.
        if (m_strFaceName.IsEmpty()) {
            LOGFONTW target = {};
            HFONT hTarget = m_pTarget && m_pTarget->m_hWnd ? (HFONT)m_pTarget->SendMessage(WM_GETFONT) : nullptr;
            if (hTarget && ::GetObjectW(hTarget, sizeof target, &target))
                m_strFaceName = target.lfFaceName;
            else
                m_strFaceName = dialogFont.lfFaceName;
        }
        int h = dialogFont.lfHeight;
        // Font heights may have either sign, so the step goes away from zero to enlarge both
        // kinds: -11 becomes -13, and the preview font gets -26.
        int height = h < 0 ? h - 2 : h + 2;
        m_gridFont.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_strFaceName);
        m_previewFont.CreateFont(2 * height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_strFaceName);
        m_bFontsCreated = true;
    }
    m_grid.SetFont(&m_gridFont, TRUE);
    m_preview.SetFont(&m_previewFont, TRUE);
    // Must follow SetFont, which loads the list and resets the position. The character is the one
    // current when a picker was last cancelled; if the font lacks it, the first character stays
    // current.
    m_grid.SelectChar(s_lastChar);
    return TRUE;
}

// Does not call the base class, so the dialog stays open and more characters can be sent.
void CCharPickerDlg::OnOK()
{
    wchar_t ch = m_grid.GetCurrentChar();
    if (ch != (wchar_t)0xFFFF && m_pTarget && m_pTarget->m_hWnd)
        m_pTarget->PostMessage(WM_CHAR, (WPARAM)ch, 0);
}

void CCharPickerDlg::OnCancel()
{
    wchar_t ch = m_grid.GetCurrentChar();
    // Kept in a static member, so the next picker starts there even if it is a new object; an
    // empty grid leaves the earlier value.
    if (ch != (wchar_t)0xFFFF) s_lastChar = ch;
    CKyvDialog::OnCancel();
}

void CCharPickerDlg::OnBlockChange()
{
    int sel = (int)m_blocks.SendMessage(CB_GETCURSEL);
    if (sel < 0) return;
    m_grid.ScrollToIndex((int)m_blocks.SendMessage(CB_GETITEMDATA, (WPARAM)sel));
    // Moves the focus to the grid so that the arrow keys go on from the block's first character
    // instead of changing the block.
    m_grid.SetFocus();
}
