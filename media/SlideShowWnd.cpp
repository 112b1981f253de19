// media/SlideShowWnd.cpp
// The slide show; see SlideShowWnd.h.
#include "media/SlideShowWnd.h"

#include "media/MediaItems.h"
#include "media/MediaPlayback.h"
#include "media/MediaServices.h"

namespace {

// Runs a full-screen popup window through a list of media items. Start builds the window and takes
// the first step; after that a timer tick takes the next one. A step asks NextSlide to load a
// picture and give its time, paints it and sets the timer again, while a negative time leads to
// End. Keys and clicks go to End too, which destroys the window or, while NextSlide is inside
// PlayMediaFile, leaves a request for the step to act on.
constexpr UINT_PTR kSlideTimer = 1;
constexpr uint16_t kFlagSlideShow = 0x0002;

} // namespace

SIZE SlideFitSize(SIZE picture, SIZE screen, int slideSizeFlag, const RECT& slideRect)
{
    // One side is enough: 3000 by 1000 on a 1920 by 1080 screen counts as larger by its width, and
    // then the screen is the target even with the flag on.
    const bool larger = picture.cx > screen.cx || picture.cy > screen.cy;
    if (!slideSizeFlag && !larger) return picture;
    RECT target = larger ? RECT{0, 0, screen.cx, screen.cy} : slideRect;
    CMediaImage::FitRectToAspect(target, picture.cx, picture.cy, 5);
    return SIZE{target.right - target.left, target.bottom - target.top};
}

RECT SlideRectangle(SIZE screen, int slideSizeFlag, int ratio)
{
    if (!slideSizeFlag) return RECT{};
    // The casts drop the fraction: 50 percent of a 1365 by 768 screen gives 682 by 384.
    return RECT{0, 0, LONG(ratio * 0.01 * screen.cx), LONG(ratio * 0.01 * screen.cy)};
}

BEGIN_MESSAGE_MAP(CSlideShowWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSlideShowWnd::CSlideShowWnd(const std::vector<CMediaItem*>& items, int soundLine)
    : m_items(items), m_nSoundLine(soundLine), m_background(GetMultimediaSlideColor()),
      m_bSlideSize(GetMultimediaSlideSize())
{
    m_screen = SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    LPCWSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(BLACK_BRUSH), nullptr);
    if (!CreateEx(0, cls, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, m_screen.cx, m_screen.cy}, nullptr, 0)) return;
    SetFocus();
    m_slideRect = SlideRectangle(m_screen, m_bSlideSize, m_bSlideSize ? GetMultimediaSlideRatio() : 0);
    if (m_nSoundLine >= 0 && size_t(m_nSoundLine) < m_items.size() && m_items[size_t(m_nSoundLine)])
        PlayMediaFile(ResolveMediaPath(*m_items[size_t(m_nSoundLine)]), 0);
}

HWND CSlideShowWnd::Start(const std::vector<CMediaItem*>& items, int soundLine)
{
    CSlideShowWnd* show = new CSlideShowWnd(items, soundLine);
    // The handle is copied because the step below may delete the object; after it only the handle
    // may be used.
    const HWND hwnd = show->m_hWnd;
    if (!hwnd) {
        delete show;
        return nullptr;
    }
    show->Step(false);  // may end the show at once (and delete it)
    return ::IsWindow(hwnd) ? hwnd : nullptr;
}

// Keeps (3).
void CSlideShowWnd::Step(bool fromTimer)
{
    // A window timer repeats, so without this a tick could arrive during a video's wait and start
    // a second step inside the first.
    if (fromTimer) KillTimer(kSlideTimer);
    if (m_nSlideTime >= 0) m_nSlideTime = NextSlide();
    if (m_nSlideTime < 0) {
        // End may delete this object, so nothing after it may touch a member.
        End();
        return;
    }
    Invalidate();
    UpdateWindow();
    // Tenths of a second become milliseconds: 50 gives 5000. Painting comes first, so the time
    // runs from when the slide is visible.
    SetTimer(kSlideTimer, UINT(m_nSlideTime) * 100);
}

// The next slide's time in tenths of a second, or -1 when none is left.
int CSlideShowWnd::NextSlide()
{
    while (m_nNext < m_items.size()) {
        CMediaItem* item = m_items[m_nNext++];
        if (!item) continue;
        const CString path = ResolveMediaPath(*item);
        if (item->m_cType != 'P' || !(item->m_nFlags & kFlagSlideShow)) {
            // Sounds play on under the next slides; a video is played to
            // its end on the bare background; other pictures do nothing.
            const bool video = item->m_cType == 'V';
            if (video) {
                // With no image loaded OnPaint draws nothing, which leaves the bare background.
                m_image.Free();
                Invalidate();
                UpdateWindow();
            }
            m_bPlaying = 1;
            PlayMediaFile(path, video ? 1 : 0);
            m_bPlaying = 0;
            // The -1 makes Step call End again, now with m_bPlaying at 0, so the window is really
            // destroyed.
            if (m_bEndAsked) return -1;  // a key or click during the video ends the show
            continue;
        }
        const SIZE wanted{m_slideRect.right - m_slideRect.left, m_slideRect.bottom - m_slideRect.top};
        const bool sized = wanted.cx > 0 && wanted.cy > 0;
        if (m_image.Load(path, nullptr, 0, sized ? &wanted : nullptr, 1)) {
            SetTransformsFromItem(m_image, *item);
            m_image.ApplyTransforms();
            // Measured after the transforms, so a change of size they make is counted in the fit.
            const SIZE pic{m_image.GetWidth(), m_image.GetHeight()};
            const SIZE fit = SlideFitSize(pic, m_screen, m_bSlideSize, m_slideRect);
            if (fit.cx != pic.cx || fit.cy != pic.cy) m_image.Resize(fit.cx, fit.cy);
        }
        return item->m_nSlideTime ? item->m_nSlideTime : GetMultimediaSlideTime();
    }
    return -1;
}

void CSlideShowWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_image.IsLoaded())
        m_image.PaintAt(dc.m_hDC, (m_screen.cx - m_image.GetWidth()) / 2, (m_screen.cy - m_image.GetHeight()) / 2);
}

BOOL CSlideShowWnd::OnEraseBkgnd(CDC* pDC)
{
    RECT clip;
    ::GetClipBox(pDC->m_hDC, &clip);
    HBRUSH brush = ::CreateSolidBrush(m_background);
    ::FillRect(pDC->m_hDC, &clip, brush);
    ::DeleteObject(brush);
    // TRUE tells Windows the erasing is done, so the black class brush is not used over
    // `SlideColor`.
    return TRUE;
}

void CSlideShowWnd::OnTimer(UINT_PTR id)
{
    if (id == kSlideTimer)
        Step(true);
    else
        Default();
}

void CSlideShowWnd::End()
{
    if (m_bPlaying) {
        // Inside a video's wait: the step ends the show when it returns.
        m_bEndAsked = 1;
        return;
    }
    KillTimer(kSlideTimer);
    DestroyWindow();
}

void CSlideShowWnd::OnKeyDown(UINT, UINT, UINT)
{
    // Default comes before End, since End may delete the object.
    Default();
    End();
}

void CSlideShowWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
    End();
}

void CSlideShowWnd::OnDestroy()
{
    StopMediaPlayback();  // keeps (1)
    // Wakes a message loop that waits for the show to end.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
    Default();
}
