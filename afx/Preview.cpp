// afx/Preview.cpp
// CPreviewView: the pages of the print view drawn through metafiles, the
// toolbar's commands, zoom and scrolling, and the end of the preview (see
// Preview.h, (1) to (4)).
#include "afx/Preview.h"

#include <algorithm>

#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "lang/ids/afx.h"

// Shows print pages on screen by recording them once through the print view and then replaying the
// recordings at whatever size the zoom asks for. SetPrintView must succeed before anything can be
// drawn, since it supplies the printer context and the run information that the other methods test
// or use. PageMetafile is the source of pages: painting, page changes, the description text and
// the Next button all go through it, and it learns the last page as it meets refusals. Scale and
// GetPageRect turn the zoom state, the client size and the scroll offset into positions, so a
// change of state is followed by UpdateScrollBars and a repaint. Closing hands the frame back at
// once but destroys the window only through a posted message.
IMPLEMENT_DYNCREATE(CPreviewView, CView)

namespace {

const int kMargin = 8;   // pixels around the pages and between them
const int kShadow = 3;   // pixels of a page's shadow
const int kFinerBy = 3;  // a page smaller than its real size is drawn this many times finer, then averaged
// The limit applies to the enlarged bitmap, at four bytes a pixel, so it holds at most 96 million
// bytes. A 900 by 1200 target becomes 2700 by 3600, which is 9.72 million pixels and passes.
const long long kMostFinePixels = 24LL * 1000 * 1000;

// Plays a page drawn smaller than its real size into a bitmap kFinerBy
// times as large and averages each block of pixels down to one, so text a
// few pixels high keeps its strokes (as shades of grey) instead of losing
// them to the screen's pixel grid. False when the bitmap cannot be made.
bool PlayAveraged(HDC dc, HENHMETAFILE page, const RECT& target)
{
    const int w = target.right - target.left, h = target.bottom - target.top;
    const int k = kFinerBy, bw = w * k, bh = h * k;
    // A false return is no error for OnDraw, which then plays the metafile straight onto the
    // screen. The product is taken in 64 bits, so a large target cannot overflow before it meets
    // the limit.
    if (w <= 0 || h <= 0 || (long long)bw * bh > kMostFinePixels)
        return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bw;
    // A negative height makes the bitmap top-down, so row 0 comes first in memory as the averaging
    // loop expects. At 32 bits a pixel the rows need no padding, so one row is exactly bw * 4
    // bytes.
    bi.bmiHeader.biHeight = -bh;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* fineBits = nullptr;
    HBITMAP fine = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &fineBits, nullptr, 0);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    void* shownBits = nullptr;
    // Each object is made only when the one before it exists, so a null mem stands for a failure
    // at any of the three steps, and the branch below deletes just what was made.
    HBITMAP shown = fine ? ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &shownBits, nullptr, 0) : nullptr;
    HDC mem = shown ? ::CreateCompatibleDC(dc) : nullptr;
    if (!mem) {
        if (shown)
            ::DeleteObject(shown);
        if (fine)
            ::DeleteObject(fine);
        return false;
    }
    HGDIOBJ old = ::SelectObject(mem, fine);
    ::PatBlt(mem, 0, 0, bw, bh, WHITENESS);
    const RECT whole = {0, 0, bw, bh};
    ::PlayEnhMetaFile(mem, page, &whole);
    ::GdiFlush();
    // The flush above has to come before this read: GDI may batch drawing calls, and the memory of
    // a DIB section is complete only when the batch has been carried out.
    const auto* src = static_cast<const unsigned char*>(fineBits);
    auto* dst = static_cast<unsigned char*>(shownBits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Three sums, one for each colour byte of the block. With k at 3 a block has 9 pixels,
            // so a sum reaches at most 2295. A block with 3 black and 6 white pixels gives 1530 /
            // 9 = 170, a light grey.
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy) {
                // The start of row dy of the block, in bytes. With w = 100, bw is 300; for x = 2,
                // y = 1 and dy = 1 the pixel index is 4 * 300 + 6 = 1206, at byte 4824.
                const unsigned char* p = src + ((size_t)(y * k + dy) * bw + (size_t)x * k) * 4;
                for (int dx = 0; dx < k; ++dx, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            unsigned char* q = dst + ((size_t)y * w + x) * 4;
            for (int c = 0; c < 3; ++c)
                q[c] = (unsigned char)(sum[c] / (k * k));
            q[3] = 0;
        }
    ::SelectObject(mem, shown);
    ::BitBlt(dc, target.left, target.top, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(shown);
    ::DeleteObject(fine);
    return true;
}

// Screen pixels per printer pixel with the page shown at its printed size.
double RealSizeScale(HDC printer)
{
    HDC screen = ::GetDC(nullptr);
    // A 96 dpi screen and a 600 dpi printer give 0.16. The lower bound of 1 keeps a context that
    // reports no resolution from causing a division by zero.
    const double real = (double)::GetDeviceCaps(screen, LOGPIXELSX) / std::max(::GetDeviceCaps(printer, LOGPIXELSX), 1);
    ::ReleaseDC(nullptr, screen);
    return real;
}

} // namespace

// Both scroll messages share OnScroll, which looks at the current message to tell the bars apart.
// WM_DESTROYPREVIEW is the message ClosePreview posts to have the window destroyed later.
BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_HSCROLL, OnScroll)
    ON_MESSAGE(WM_VSCROLL, OnScroll)
    ON_MESSAGE(WM_DESTROYPREVIEW, OnDestroyPreview)
END_MESSAGE_MAP()

CPreviewView::~CPreviewView()
{
    for (auto& page : m_pages)
        ::DeleteEnhMetaFile(page.second);
    // The context must be let go before the next line: CPrintInfo's destructor deletes that
    // handle, and m_dcPrinter must not still be holding it then.
    m_dcPrinter.Detach();
    delete m_pPreviewInfo;    // with the printer's context
    delete m_pPreviewState;   // keeps (4)
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    if (!pPrintView)
        return FALSE;
    m_pPrintView = pPrintView;
    delete m_pPreviewInfo;
    m_pPreviewInfo = new CPrintInfo;
    // Set before OnPreparePrinting, so that the print view can already tell a preview from a real
    // print run while it prepares.
    m_pPreviewInfo->m_bPreview = TRUE;
    // On failure the run information stays in m_pPreviewInfo, and the destructor or the next call
    // deletes it. OnBeginPrinting has not been called at this point.
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC)
        return FALSE;
    m_dcPrinter.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_dcPrinter.m_bPrinting = TRUE;
    // The page range is read after OnPreparePrinting, which may have changed it. A maximum of
    // 0xFFFF means the end is unknown until PageMetafile finds a page refused.
    m_nLastPage = m_pPreviewInfo->GetMaxPage();
    m_nCurrentPage = m_pPreviewInfo->GetMinPage();
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages == 2 ? 2 : 1;
    pPrintView->OnBeginPrinting(&m_dcPrinter, m_pPreviewInfo);   // keeps (3)
    return TRUE;
}

// All sizes are in printer device units. On a 600 dpi printer, Letter paper is 5100 by 6600; with
// an unprintable edge of 100 on each side, printable starts at (100, 100) and measures 4900 by
// 6400.
void CPreviewView::PrinterGeometry(CSize& paper, CRect& printable) const
{
    HDC dc = m_dcPrinter.m_hDC;
    const int width = ::GetDeviceCaps(dc, HORZRES), height = ::GetDeviceCaps(dc, VERTRES);
    int paperWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH), paperHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int x = ::GetDeviceCaps(dc, PHYSICALOFFSETX), y = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    // A context that is no printer has no paper of its own: the printable
    // area is the page.
    if (paperWidth < width || paperHeight < height) {
        paperWidth = width;
        paperHeight = height;
    }
    // Scale divides by both paper sizes, so neither may be zero.
    paper = CSize(std::max(paperWidth, 1), std::max(paperHeight, 1));
    printable = CRect(CPoint(x, y), CSize(width, height));
}

// A metric or English mapping mode chosen by the view is replaced on the
// metafile's context by the same mapping as the printer's context computes
// it: a metafile context may map those modes with the screen's resolution
// (so under Wine), which drew the page at the screen-to-printer ratio (about
// a third) of its printed size. The origins set by the view are kept.
void CPreviewView::MapAsPrinter(HDC meta) const
{
    const int mode = ::GetMapMode(meta);
    // These modes need no translation: MM_TEXT maps units to device pixels one to one, and the
    // other two carry extents the view has set itself, which must not be overwritten.
    if (mode == MM_TEXT || mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC || !m_dcPrinter.m_hDC)
        return;
    HDC printer = m_dcPrinter.m_hDC;
    // The printer's context is only borrowed to compute the extents; saving and restoring it
    // leaves its own mapping as it was.
    const int saved = ::SaveDC(printer);
    ::SetMapMode(printer, mode);
    // The extents are copied with their signs, so a mode whose y axis points up keeps doing so.
    // The metafile has to be switched to MM_ANISOTROPIC before they are set, because the fixed
    // modes ignore new extents.
    SIZE window, viewport;
    ::GetWindowExtEx(printer, &window);
    ::GetViewportExtEx(printer, &viewport);
    ::RestoreDC(printer, saved);
    ::SetMapMode(meta, MM_ANISOTROPIC);
    ::SetWindowExtEx(meta, window.cx, window.cy, nullptr);
    ::SetViewportExtEx(meta, viewport.cx, viewport.cy, nullptr);
}

// Looks in the cache first, then rejects pages outside the known range, and only then has the
// print view draw. A page is thus drawn once however often it is shown, but the first request for
// it runs the print view's hooks, even when it comes from a paint or a button update.
HENHMETAFILE CPreviewView::PageMetafile(UINT nPage)
{
    auto it = m_pages.find(nPage);
    if (it != m_pages.end())
        return it->second;
    if (!m_pPrintView || !m_dcPrinter.m_hDC || nPage < m_pPreviewInfo->GetMinPage() ||
        (m_nLastPage != 0xFFFF && nPage > m_nLastPage))
        return nullptr;
    CSize paper;
    CRect printable;
    PrinterGeometry(paper, printable);
    // The frame size comes from the printer's resolution: 4900 units at 600 dpi give 4900 * 2540 /
    // 600 = 20743 hundredths of a millimetre. MulDiv keeps the product in 64 bits.
    HDC ref = m_dcPrinter.m_hDC;
    // The metafile covers the printable area, in 0.01 mm.
    RECT frame = {0, 0, ::MulDiv(printable.Width(), 2540, std::max(::GetDeviceCaps(ref, LOGPIXELSX), 1)),
                  ::MulDiv(printable.Height(), 2540, std::max(::GetDeviceCaps(ref, LOGPIXELSY), 1))};
    HDC meta = ::CreateEnhMetaFileW(ref, nullptr, &frame, nullptr);
    if (!meta)
        return nullptr;
    CDC dc;
    dc.Attach(meta);
    dc.m_bPrinting = TRUE;
    CPrintInfo* info = m_pPreviewInfo;
    info->m_nCurPage = nPage;
    // The run information is shared by all pages, so a refusal of an earlier page would still
    // stand here if this were not set again.
    info->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&dc, info);
    // Must follow OnPrepareDC, where the view picks its mapping mode, and precede DPtoLP, which
    // converts the drawing rectangle with the mapping in force.
    MapAsPrinter(meta);
    const bool exists = info->m_bContinuePrinting != FALSE;
    if (exists) {
        info->m_rectDraw.SetRect(0, 0, printable.Width(), printable.Height());
        dc.DPtoLP(&info->m_rectDraw);
        m_pPrintView->OnPrint(&dc, info);
    }
    // Detached first, because CloseEnhMetaFile ends the context and the CDC must not keep a dead
    // handle. The close is needed for a refused page too; its metafile is then deleted.
    dc.Detach();
    HENHMETAFILE page = ::CloseEnhMetaFile(meta);
    if (!exists) {
        ::DeleteEnhMetaFile(page);
        // When the view refuses page 4 of a run starting at 1, the last page becomes 3, and later
        // requests for page 4 or above stop at the range check. The value never drops below the
        // first page.
        m_nLastPage = nPage > info->GetMinPage() ? nPage - 1 : info->GetMinPage();
        return nullptr;
    }
    m_pages[nPage] = page;
    return page;
}

double CPreviewView::Scale() const
{
    CSize paper;
    CRect printable;
    PrinterGeometry(paper, printable);
    CRect client;
    GetClientRect(&client);
    const int slots = m_nZoomState == ZOOM_OUT ? (int)m_nPages : 1;
    // The room for one page once the margins on both sides of every slot and each page's shadow
    // are taken off. A client 1000 pixels wide leaves 981 for one page, or (1000 - 24 - 6) / 2 =
    // 485 for each of two.
    const double width = (double)(client.Width() - kMargin * (slots + 1) - kShadow * slots) / slots;
    const double height = (double)(client.Height() - 2 * kMargin - kShadow);
    // The tighter direction decides. A 1000 by 800 client and paper of 5100 by 6600 give min(981 /
    // 5100, 781 / 6600), about 0.118. The floor of 0.01 covers a window so small that the room
    // turns negative.
    const double fit = std::max(std::min(width / paper.cx, height / paper.cy), 0.01);
    switch (m_nZoomState) {
    case ZOOM_MIDDLE:
        // With those numbers, 1.5 times the fit is 0.178 and the full width 0.192, so the width
        // wins. In ZOOM_IN at 600 dpi, three times the fit, 0.355, beats the real size of 0.16.
        return std::max(fit * 1.5, width / paper.cx);   // the page's width fills the view
    case ZOOM_IN:
        // The page at its real size, at least twice the fitted size.
        return std::max(RealSizeScale(m_dcPrinter.m_hDC), fit * 3);
    default:
        return fit;
    }
}

CRect CPreviewView::GetPageRect(UINT nSlot) const
{
    const UINT slots = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    if (nSlot >= slots || !m_dcPrinter.m_hDC)
        return CRect();
    CSize paper;
    CRect printable;
    PrinterGeometry(paper, printable);
    const double scale = Scale();
    const int w = std::max(1, (int)(paper.cx * scale)), h = std::max(1, (int)(paper.cy * scale));
    CRect client;
    GetClientRect(&client);
    const int total = (int)slots * (w + kShadow) + ((int)slots + 1) * kMargin;
    // Centres the whole row of pages. With a page 603 wide in a client of 1000, total is 622 and
    // left is 189 + 8 = 197. When the page is wider than the view the margin wins, and the scroll
    // offset then moves it.
    int left = std::max(kMargin, (client.Width() - total) / 2 + kMargin) - m_ptScroll.x;
    int top = std::max(kMargin, (client.Height() - h - kShadow) / 2) - m_ptScroll.y;
    left += (int)nSlot * (w + kShadow + kMargin);
    return CRect(left, top, left + w, top + h);
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
    if (!m_dcPrinter.m_hDC)
        return;
    CSize paper;
    CRect printable;
    PrinterGeometry(paper, printable);
    const double scale = Scale();
    const UINT slots = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    for (UINT slot = 0; slot < slots; ++slot) {
        // A missing page ends the loop, so with two slots and the last page on the left, the right
        // half stays plain background.
        HENHMETAFILE page = PageMetafile(m_nCurrentPage + slot);
        if (!page)
            break;
        CRect r = GetPageRect(slot);
        CRect shadow = r;
        shadow.OffsetRect(kShadow, kShadow);
        pDC->FillSolidRect(&shadow, ::GetSysColor(COLOR_3DDKSHADOW));
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
        ::FrameRect(pDC->m_hDC, &r, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        // The metafile covers only the printable area, so it is placed inside the paper at the
        // printer's own offset, not stretched over the whole sheet.
        RECT target = {r.left + (int)(printable.left * scale), r.top + (int)(printable.top * scale),
                       r.left + (int)((printable.left + printable.Width()) * scale),
                       r.top + (int)((printable.top + printable.Height()) * scale)};
        // The clip keeps a print view that draws beyond its area from painting over the
        // neighbouring page or the background; the restore removes it before the next slot.
        const int saved = ::SaveDC(pDC->m_hDC);
        ::IntersectClipRect(pDC->m_hDC, r.left, r.top, r.right, r.bottom);
        // Averaging serves only pages shown below their real size. At or above it, or when no
        // bitmap can be made, the metafile is played directly.
        if (scale >= RealSizeScale(m_dcPrinter.m_hDC) || !PlayAveraged(pDC->m_hDC, page, target))
            ::PlayEnhMetaFile(pDC->m_hDC, page, &target);
        ::RestoreDC(pDC->m_hDC, saved);
    }
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }   // OnDraw fills everything

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate && pActivateView == this)
        ShowPageDescription();
}

void CPreviewView::ShowPageDescription()
{
    if (!m_pPreviewInfo)
        return;
    // The wording for two pages is used only when the second page really exists, and finding that
    // out may record it. From page 3 the text is formatted with 3 and 4.
    const bool two = m_nZoomState == ZOOM_OUT && m_nPages == 2 && PageMetafile(m_nCurrentPage + 1);
    CString format, text;
    AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, two ? 1 : 0);
    if (two)
        text.Format(format, m_nCurrentPage, m_nCurrentPage + 1);
    else
        text.Format(format, m_nCurrentPage);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(text);
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (!m_pPreviewInfo)
        return;
    nPage = std::max(nPage, m_pPreviewInfo->GetMinPage());
    // A refused page leaves page, scroll position and text untouched. The current page skips the
    // test, so asking for it again simply returns to its top left corner.
    if (nPage != m_nCurrentPage && !PageMetafile(nPage))
        return;   // no such page
    m_nCurrentPage = nPage;
    m_ptScroll = CPoint(0, 0);
    UpdateScrollBars();
    ShowPageDescription();
    Invalidate(FALSE);
}

void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint)
{
    if (nNewState > ZOOM_IN)
        return;
    // The state is stored before SetCurrentPage, whose scroll bars and page text depend on it. The
    // calls below are still needed, as SetCurrentPage is skipped for the same page and returns
    // early for a missing one.
    m_nZoomState = nNewState;
    m_ptScroll = CPoint(0, 0);
    if (nPage != m_nCurrentPage)
        SetCurrentPage(nPage, TRUE);
    UpdateScrollBars();
    ShowPageDescription();
    Invalidate(FALSE);
}

void CPreviewView::UpdateScrollBars()
{
    CRect client;
    GetClientRect(&client);
    CRect page = GetPageRect(0);
    page.OffsetRect(m_ptScroll.x, m_ptScroll.y);
    const int contentW = m_nZoomState == ZOOM_OUT ? 0 : page.Width() + 2 * kMargin + kShadow;
    const int contentH = m_nZoomState == ZOOM_OUT ? 0 : page.Height() + 2 * kMargin + kShadow;
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS};
    // Scroll ranges are inclusive, hence the minus one. Content of 1300 in a view of 1000 gives
    // nMax 1299 and a page of 1000. A range of 0 tells Windows that the bar is not needed.
    si.nMax = contentW > client.Width() ? contentW - 1 : 0;
    si.nPage = (UINT)client.Width();
    si.nPos = m_ptScroll.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    si.nMax = contentH > client.Height() ? contentH - 1 : 0;
    si.nPage = (UINT)client.Height();
    si.nPos = m_ptScroll.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

LRESULT CPreviewView::OnScroll(WPARAM wParam, LPARAM)
{
    const MSG* msg = GetCurrentMessage();
    const int bar = msg->message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si{sizeof(si), SIF_ALL};
    ::GetScrollInfo(m_hWnd, bar, &si);
    int pos = si.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= (int)si.nPage; break;
    case SB_PAGEDOWN: pos += (int)si.nPage; break;
    case SB_THUMBTRACK:
    // nTrackPos carries the full 32-bit position, whereas the one packed into wParam has only 16
    // bits.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return 0;
    }
    // The highest position shows the end of the content at the edge of the view: 1299 - 1000 + 1 =
    // 300, which is also where SB_BOTTOM ends up. When everything fits, the result is 0.
    pos = std::max(si.nMin, std::min(pos, si.nMax - (int)si.nPage + 1));
    pos = std::max(pos, 0);
    (bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y) = pos;
    ::SetScrollPos(m_hWnd, bar, pos, TRUE);
    Invalidate(FALSE);
    return 0;
}

void CPreviewView::OnSize(UINT, int, int)
{
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    // A click zooms in one step, and out again from the closest view.
    SetZoomState(m_nZoomState == ZOOM_IN ? (UINT)ZOOM_OUT : m_nZoomState + 1, m_nCurrentPage, point);
}

void CPreviewView::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_NEXT: OnNextPage(); break;
    case VK_PRIOR: OnPrevPage(); break;
    case VK_ESCAPE: OnPreviewClose(); break;
    case VK_HOME: SetCurrentPage(m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1, TRUE); break;
    default: Default(); break;
    }
}

// ---- Toolbar commands -----------------------------------------------------------------

void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + (m_nZoomState == ZOOM_OUT ? m_nPages : 1), TRUE); }

void CPreviewView::OnPrevPage()
{
    const UINT step = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    const UINT first = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
    // The comparison is made by adding because the page numbers are unsigned and a subtraction
    // could wrap. With first = 1 and step = 2, page 4 goes to 2, while page 2 goes to 1.
    SetCurrentPage(m_nCurrentPage > first + step ? m_nCurrentPage - step : first, TRUE);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    // Two pages are laid out only in ZOOM_OUT, so the view returns there for the switch to be
    // visible. The current page stays as the left one.
    if (m_nZoomState != ZOOM_OUT)
        m_nZoomState = ZOOM_OUT;
    UpdateScrollBars();
    ShowPageDescription();
    Invalidate(FALSE);
}

void CPreviewView::OnZoomIn() { SetZoomState(std::min<UINT>(m_nZoomState + 1, ZOOM_IN), m_nCurrentPage, CPoint()); }

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, m_nCurrentPage, CPoint());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    const UINT step = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    // Existence is tested by recording the page, so the first update after a page change may run
    // the print view; later ones are answered from the cache or, past the known end, by the range
    // check.
    pCmdUI->Enable(PageMetafile(m_nCurrentPage + step) != nullptr);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    CString text;
    // The text names the layout that a click would switch to, not the one on show.
    text.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(text);
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT);
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState < ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState > ZOOM_OUT); }

// ---- The end (3) ----------------------------------------------------------------------------

void CPreviewView::OnPreviewClose()
{
    if (m_bClosing || !m_pPrintView)
        return;
    // PageMetafile leaves the number of the last page it drew here, which may be one ahead of the
    // page on show, so the visible page is put back before the print view sees it.
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    m_pPrintView->OnEndPrintPreview(&m_dcPrinter, m_pPreviewInfo, CPoint(0, 0), this);
    // A print view whose end of preview forgot the base still ends it.
    if (!m_bClosing)
        ClosePreview();
}

void CPreviewView::OnPreviewPrint()
{
    // This object is still alive afterwards because its destruction is only posted. The print
    // command may run its own message loop, so nothing after the send may touch a member.
    OnPreviewClose();
    // The original view is active again: the print command goes to it.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::ClosePreview()
{
    if (m_bClosing)
        return;
    // Set before anything is torn down, so that a call arriving through the messages sent below
    // returns at once. OnPreviewClose also reads it to see whether the print view has already
    // ended the preview.
    m_bClosing = TRUE;
    if (m_pToolBar && m_pToolBar->m_hWnd)
        m_pToolBar->DestroyWindow();   // the bar deletes itself
    m_pToolBar = nullptr;
    ShowWindow(SW_HIDE);
    // The pane's id goes back to the frame's own client.
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, 0);
    if (CFrameWnd* frame = GetParentFrame()) {
        // The frame must drop its pointer to this view before it restores its own state, since
        // this view is about to go.
        frame->SetActiveView(nullptr, FALSE);
        frame->OnSetPreviewMode(FALSE, m_pPreviewState);
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    if (m_pOrigView && m_pOrigView->m_hWnd)
        m_pOrigView->SetFocus();
    // Posted, not done here, because the callers further up the stack, OnPreviewClose among them,
    // still use this object after the return.
    PostMessage(WM_DESTROYPREVIEW);
}

LRESULT CPreviewView::OnDestroyPreview(WPARAM, LPARAM)
{
    DestroyWindow();   // the object goes in PostNcDestroy
    return 0;
}
