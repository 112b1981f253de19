// media/PictureWnd.cpp
// The picture window; see PictureWnd.h.
#include "media/PictureWnd.h"

#include "afx/AfxModule.h"
#include "base/Paths.h"
#include "media/MediaItems.h"

namespace {

// Shows one media item in a popup window that wraps itself around the picture. ShowPictureInWindow
// loads the item into a new or still open window, and FitToScreen then sizes picture and window
// together. OnSize answers a change by the user with a fresh load from m_path and another fit. The
// picture must be loaded before Create, because the fit already runs inside OnCreate. The
// m_bFitted flag keeps the window's own moves from being taken for the user's.
constexpr UINT kSmallIconId = 101;

HICON SmallAppIcon()
{
    const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    // LR_SHARED leaves the icon owned by the system, so nobody here destroys it.
    HICON icon = (HICON)::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSmallIconId), IMAGE_ICON, cx, cy,
                                     LR_SHARED);
    if (!icon)
        icon = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSmallIconId), IMAGE_ICON, cx, cy,
                                   LR_SHARED);
    return icon;
}

// Loads an item's picture into the window's picture object with the item's
// transforms applied; 1 loaded.
int LoadItemPicture(CPictureWnd& wnd, const CMediaItem& item)
{
    const CString path = ResolveMediaPath(item);
    const CString disc = GetMediaVolumeId(item.m_path);
    if (!wnd.m_image.Load(path, disc.IsEmpty() ? nullptr : (const wchar_t*)disc, item.m_nRecord, nullptr, 1))
        return 0;
    // The path is replaced after a successful load, so a failed one leaves the old path for later
    // reloads.
    wnd.m_path = path;
    SetTransformsFromItem(wnd.m_image, item);
    wnd.m_image.ApplyTransforms();
    return 1;
}

} // namespace

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPictureWnd::CPictureWnd(CWnd* pParent) : m_pParent(pParent)
{
    // With a 1024 by 768 screen, frames of 4 and a caption and menu of 19 each, the limit is 1016
    // by 722.
    m_maxClient.cx = ::GetSystemMetrics(SM_CXSCREEN) - 2 * ::GetSystemMetrics(SM_CXSIZEFRAME);
    m_maxClient.cy = ::GetSystemMetrics(SM_CYSCREEN) - 2 * ::GetSystemMetrics(SM_CYSIZEFRAME) -
                     ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYMENU);
}

BOOL CPictureWnd::Create()
{
    if (m_title.IsEmpty()) SplitPathString(m_path, nullptr, &m_title);
    LPCWSTR cls = AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH), nullptr);
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                        WS_MAXIMIZEBOX;
    // The empty rectangle is enough: OnCreate runs during this call and gives the window its real
    // size and place.
    if (!CreateEx(0, cls, m_title, style, RECT{0, 0, 0, 0}, m_pParent, 0)) return FALSE;
    if (HICON icon = SmallAppIcon()) SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    return TRUE;
}

int CPictureWnd::OnCreate(LPCREATESTRUCTW)
{
    if (Default() == -1) return -1;
    FitToScreen();
    CenterWindow();
    return 0;
}

// Keeps (2) and (3).
void CPictureWnd::FitToScreen()
{
    // MoveWindow below sends WM_SIZE before it returns. With the flag cleared OnSize ignores that
    // message; otherwise it would reload the picture and call this method again.
    m_bFitted = 0;
    if (m_image.GetWidth() > m_maxClient.cx || m_image.GetHeight() > m_maxClient.cy) {
        RECT fit{0, 0, m_maxClient.cx, m_maxClient.cy};
        m_image.FitRectToImage(fit, 0);
        m_image.Resize(fit.right - fit.left, fit.bottom - fit.top);
    }
    // The client's corner stays where it is unless the picture fills the
    // width or the height; the frame then grows around the client.
    POINT corner{0, 0};
    ::ClientToScreen(m_hWnd, &corner);
    // This is the wanted client area in screen coordinates; AdjustWindowRect turns it into the
    // outer window rectangle that MoveWindow expects.
    RECT r{corner.x, corner.y, corner.x + m_image.GetWidth(), corner.y + m_image.GetHeight()};
    if (m_image.GetWidth() >= m_maxClient.cx) ::OffsetRect(&r, -r.left, 0);
    if (m_image.GetHeight() >= m_maxClient.cy) ::OffsetRect(&r, 0, -r.top);
    ::AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    m_bFitted = 1;
}

void CPictureWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
    // A minimised window reports a size of 0 by 0, for which no picture can be loaded.
    if (cx <= 0 || cy <= 0 || !m_bFitted) return;
    if (m_bFirstSize) {
        m_bFirstSize = 0;
        return;
    }
    CWaitCursor wait;
    // When one side alone has grown, the other grows by as many pixels, or the unchanged side
    // would hold the fitted picture at its old size. A 400 by 300 picture pulled down to 350 is
    // fitted into 450 by 350.
    int w = cx, h = cy;
    if (w == m_image.GetWidth() && h > m_image.GetHeight())
        w += h - m_image.GetHeight();
    else if (h == m_image.GetHeight() && w > m_image.GetWidth())
        h += w - m_image.GetWidth();
    // Crop, turns and flip are carried over the load in locals and applied again to the fresh
    // bitmap, not to one that already has them.
    const RECT crop = m_image.m_crop;
    const int turns = m_image.m_nTurns, flip = m_image.m_nFlip;
    const SIZE wanted{w, h};
    if (!m_image.Load(m_path, nullptr, 0, &wanted, 1)) return;
    m_image.m_crop = crop;
    m_image.m_nTurns = turns;
    m_image.m_nFlip = flip;
    m_image.ApplyTransforms();
    RECT fit{0, 0, w, h};
    m_image.FitRectToImage(fit, 0);
    m_image.Resize(fit.right - fit.left, fit.bottom - fit.top);
    Invalidate();
    FitToScreen();
    (void)nType;
}

void CPictureWnd::OnPaint()
{
    // The paint context is made even without a picture, since it validates the window; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CWaitCursor wait;
    if (m_image.IsLoaded()) m_image.PaintToDC(nullptr, &dc, 0, 0);
}

HWND ShowPictureInWindow(CWnd* owner, const CMediaItem& item, const CString& title, HWND& window)
{
    if (window && ::IsWindow(window) && ::IsWindowVisible(window)) {
        // A handle that now belongs to some other kind of window gives null here, and a new
        // picture window is made instead.
        CPictureWnd* wnd = dynamic_cast<CPictureWnd*>(CWnd::FromHandlePermanent(window));
        if (wnd) {
            // A failed load returns the open window with its caption and size untouched.
            if (!LoadItemPicture(*wnd, item)) return window;
            wnd->FitToScreen();
            wnd->Invalidate();
            wnd->ShowWindow(SW_RESTORE);
            CString caption = title;
            if (caption.IsEmpty()) SplitPathString(wnd->m_path, nullptr, &caption);
            wnd->m_title = caption;
            wnd->SetWindowText(caption);
            ::SetActiveWindow(window);
            return window;
        }
    }
    window = nullptr;
    CPictureWnd* wnd = new CPictureWnd(owner);
    wnd->m_title = title;
    if (!LoadItemPicture(*wnd, item) || !wnd->Create()) {
        if (wnd->m_hWnd)
            wnd->DestroyWindow();  // deletes the object
        else
            delete wnd;
        return nullptr;
    }
    window = wnd->m_hWnd;
    return window;
}
