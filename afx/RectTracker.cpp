// afx/RectTracker.cpp
// The rubber band; see RectTracker.h.
#include "afx/RectTracker.h"

namespace {

// Draws (or, drawn twice, erases) the dotted band on the window.
void DrawBand(HWND hwnd, const CRect& band)
{
    // DrawFocusRect XORs, so a second call with the same rectangle erases the first. Only this
    // copy is normalised, so m_rect keeps its direction.
    CRect r = band;
    r.NormalizeRect();
    if (r.IsRectEmpty()) return;
    HDC dc = ::GetDC(hwnd);
    if (!dc) return;
    ::DrawFocusRect(dc, &r);
    ::ReleaseDC(hwnd, dc);
}

} // namespace

void CRectTracker::AdjustRect(int, LPRECT) {}
void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    if (!pWnd || !pWnd->m_hWnd) return FALSE;
    const HWND hwnd = pWnd->m_hWnd;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    ::SetCapture(hwnd);
    ::UpdateWindow(hwnd);
    bool drawn = false;
    BOOL accepted = FALSE;
    for (;;) {
        MSG msg;
        if (::GetCapture() != hwnd) break;  // capture lost: cancelled
        // WM_QUIT ends this loop and is posted again, so that the outer message loop sees it too.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE) {
            // With the mouse captured the pointer can be left of or above the client area; the
            // casts to short keep the sign, so 0xFFFB is read as -5 and not as 65531.
            POINT p{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            if (msg.hwnd != hwnd) ::MapWindowPoints(msg.hwnd, hwnd, &p, 1);
            const CRect old = m_rect;
            // The old band has to be erased before m_rect changes, because only the same rectangle
            // undoes the XOR.
            if (drawn) DrawBand(hwnd, m_rect);
            drawn = false;
            m_rect.right = p.x;
            m_rect.bottom = p.y;
            AdjustRect(hitBottomRight, &m_rect);
            if (!bAllowInvert) m_rect.NormalizeRect();
            if (old != m_rect) OnChangedRect(old);
            if (msg.message == WM_LBUTTONUP) {
                // IsRectEmpty also holds for a rectangle with right below left, so a band dragged
                // up or left is normalised before the test. A plain click gives no width and
                // returns FALSE.
                CRect n = m_rect;
                n.NormalizeRect();
                accepted = !n.IsRectEmpty();
                break;
            }
            DrawBand(hwnd, m_rect);
            drawn = true;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (drawn) DrawBand(hwnd, m_rect);  // keeps (1)
    if (::GetCapture() == hwnd) ::ReleaseCapture();
    return accepted;
}
