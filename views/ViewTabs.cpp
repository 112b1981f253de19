// views/ViewTabs.cpp
// See ViewTabs.h.
#include "views/ViewTabs.h"

#include <algorithm>

#include "base/ScopedHandles.h"
#include "lang/KyvRes.h"
#include "text/ScriptText.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"

namespace {

// Both tables are indexed by tab number, so their entries must stay in the same order and match
// kViewTabCount.
const UINT kTabCaption[kViewTabCount] = {IDS_TAB_FAMILY, IDS_TAB_PEDIGREE, IDS_TAB_INDIVIDUAL_LIST};
const UINT kTabCommand[kViewTabCount] = {ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST};

// LineTo leaves out the end pixel, so each line covers its start point but not its end point;
// DrawTab's coordinates rely on this.
void Line(HDC dc, int x1, int y1, int x2, int y2, int sysColor)
{
    scoped::Pen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(sysColor)));
    // Declared after the pen and so destroyed before it: a pen must not be deleted while it is
    // selected into a device context.
    scoped::Select keep(dc, pen.Get());
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// One tab: the bevelled outline with its clipped top-left corner, the
// inside in the background colour, the caption centred.
void DrawTab(HDC dc, RECT r, const CString& caption, COLORREF background)
{
    const int right = r.right - 1, bottom = r.bottom;
    Line(dc, r.left, bottom, r.left, r.top + 2, COLOR_BTNHIGHLIGHT);
    Line(dc, r.left, r.top + 2, r.left + 2, r.top, COLOR_BTNHIGHLIGHT);
    Line(dc, r.left + 2, r.top, right - 1, r.top, COLOR_BTNHIGHLIGHT);
    Line(dc, r.left + 1, bottom, r.left + 1, r.top + 2, COLOR_3DLIGHT);
    Line(dc, r.left + 2, r.top + 1, right - 1, r.top + 1, COLOR_3DLIGHT);
    Line(dc, right - 1, r.top + 1, right - 1, bottom, COLOR_BTNSHADOW);
    Line(dc, right, r.top + 2, right, bottom, COLOR_WINDOWFRAME);
    // The fill covers the rows up to bottom - 1. For the selected tab, grown to bottom 25, that
    // includes rows 23 and 24, so the strip's edge lines vanish beneath it.
    RECT inside = {r.left + 2, r.top + 2, right - 1, bottom};
    scoped::Brush brush(::CreateSolidBrush(background));
    ::FillRect(dc, &inside, brush.Get());
    DrawTextInRectScript(dc, caption, inside, kScriptCenter | kScriptVCenter);
}

} // namespace

// Makes a new font on each call, which the caller must delete. Only the face is taken from the
// description; the height is fixed.
HFONT CreateViewTabFont()
{
    const COptions& options = GetOptions();
    CString face;
    ParseFontDescription(options.m_fonts[kFontPedSized], face);
    return ::CreateFontW(18, 0, 0, 0, FW_BOLD, 0, 0, 0, (BYTE)options.m_nCharSet, 0, 0, 0, 0, face);
}

int ViewTabWidth()
{
    scoped::WindowDc screen(nullptr);
    scoped::Font font(CreateViewTabFont());
    scoped::Select keep(screen.Get(), font.Get());
    // The least width. Captions up to 83 pixels wide keep it (83 + 12 + 3 = 98); one of 100 pixels
    // makes all tabs 115 wide.
    int width = 98;
    for (UINT id : kTabCaption) {
        const std::wstring caption = LoadStringText(id);
        SIZE extent = {};
        ::GetTextExtentPoint32W(screen.Get(), caption.c_str(), (int)caption.size(), &extent);
        width = std::max(width, (int)extent.cx + 2 * kViewTabPadding + 3);
    }
    return width;
}

// Neighbours share an edge: at width 98 tab 0 spans 7 to 105 and tab 1 spans 105 to 203. The index
// is not checked.
RECT ViewTabRect(int tab)
{
    const int width = ViewTabWidth();
    return RECT{7 + width * tab, 2, 7 + width * (tab + 1), 23};
}

// Tests the ungrown rectangles with right and bottom exclusive, so x = 105 at width 98 belongs to
// tab 1, even where a selected tab 0 is drawn over it.
int HitTestViewTab(int x, int y)
{
    for (int tab = 0; tab < kViewTabCount; ++tab) {
        const RECT r = ViewTabRect(tab);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return tab;
    }
    return -1;
}

UINT ViewTabCommand(int tab) { return tab >= 0 && tab < kViewTabCount ? kTabCommand[tab] : 0; }

void DrawViewTabStrip(HDC dc, const RECT& rect, int selected)
{
    const COptions& options = GetOptions();
    const COLORREF background = options.m_colors[kColorBackground];
    scoped::Brush fill(::CreateSolidBrush(background));
    ::FillRect(dc, &rect, fill.Get());
    // Must be the font ViewTabWidth measures with, or the captions may not fit their tabs.
    scoped::Font font(CreateViewTabFont());
    scoped::Select keepFont(dc, font.Get());
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const POINT origin = {rect.left, rect.top};
    Line(dc, rect.left, origin.y + 23, rect.right, origin.y + 23, COLOR_BTNHIGHLIGHT);
    Line(dc, rect.left, origin.y + 24, rect.right, origin.y + 24, COLOR_3DLIGHT);
    auto tabRect = [&](int tab, int grow) {
        RECT r = ViewTabRect(tab);
        ::OffsetRect(&r, origin.x, origin.y);
        ::InflateRect(&r, grow, grow);
        return r;
    };
    for (int tab = 0; tab < kViewTabCount; ++tab)
        if (tab != selected)
            DrawTab(dc, tabRect(tab, 0), CString(LoadStringText(kTabCaption[tab]).c_str()), background);
    // Drawn last so that its 2 extra pixels lie over its neighbours and the edge lines. An index
    // out of range leaves every tab in its normal size.
    if (selected >= 0 && selected < kViewTabCount)
        DrawTab(dc, tabRect(selected, 2), CString(LoadStringText(kTabCaption[selected]).c_str()), background);
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
}

void DrawViewTabs(CDC* pDC, CWnd* pView, int selected)
{
    RECT client = {};
    if (pView)
        pView->GetClientRect(&client);
    // The 2 extra rows hold the edge lines at y = 23 and 24.
    client.bottom = client.top + kViewTabStripHeight + 2;
    DrawViewTabStrip(pDC->m_hDC, client, selected);
}

int OnViewTabClick(int current, int x, int y)
{
    const int tab = HitTestViewTab(x, y);
    if (tab < 0 || tab == current)
        return 0;
    // SendMessageW returns only after the command has been handled, by which time the clicked view
    // may have been replaced; callers should not rely on it afterwards.
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, WM_COMMAND, ViewTabCommand(tab), 0);
    return 1;
}

// ---- CViewTabStripWnd ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CViewTabStripWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CViewTabStripWnd::CreateIn(CWnd* pFrame, int height)
{
    if (!pFrame || !pFrame->m_hWnd)
        return FALSE;
    RECT r = {};
    pFrame->GetClientRect(&r);
    // The width is the frame's client width at creation; nothing here follows later resizing.
    r.bottom = height;
    return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r, pFrame, 0);
}

void CViewTabStripWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT r = {};
    GetClientRect(&r);
    // The whole client area is filled, which is why OnEraseBkgnd can skip erasing.
    DrawViewTabStrip(dc, r, m_nSelected);
    ::EndPaint(m_hWnd, &ps);
}

void CViewTabStripWnd::OnLButtonDown(UINT, CPoint point) { OnViewTabClick(m_nSelected, point.x, point.y); }
