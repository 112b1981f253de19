// app/SplashWnd.cpp
// See SplashWnd.h; keeps (1)-(3).
#include "app/SplashWnd.h"

// Loads a bitmap, shows it in a pop-up window in the middle of the screen and removes it after a
// timer. Show works in a fixed order: bitmap, window, position, first paint, timer. OnPaint copies
// m_bitmap to the window, and OnTimer destroys the window and with it the object.
BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

POINT SplashPosition(int screenW, int screenH, int w, int h)
{
    // A 1920 pixel screen and a 500 pixel picture give 710, which the mask lowers to x = 704; y is
    // not rounded.
    return POINT{((screenW - w) / 2) & ~7, (screenH - h) / 2};
}

CSplashWnd* CSplashWnd::Show(UINT milliseconds)
{
    HBITMAP bmp = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSplashBitmapId));
    if (!bmp)
        return nullptr;   // (1)
    CSplashWnd* splash = new CSplashWnd;
    splash->m_bitmap.Attach(bmp);
    BITMAP info = {};
    ::GetObjectW(bmp, sizeof info, &info);
    splash->m_nWidth = info.bmWidth;
    splash->m_nHeight = info.bmHeight;
    LPCWSTR cls = AfxRegisterWndClass(0);
    if (!splash->CreateEx(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP, CRect(0, 0, info.bmWidth, info.bmHeight),
                          nullptr, 0)) {
        delete splash;
        return nullptr;
    }
    POINT at = SplashPosition(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), info.bmWidth,
                              info.bmHeight);
    ::SetWindowPos(splash->m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    ::SetWindowPos(splash->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);   // (3)
    ::ShowWindow(splash->m_hWnd, SW_SHOWNOACTIVATE);
    // Paints at once instead of waiting for a message loop to deliver WM_PAINT.
    splash->UpdateWindow();
    if (!splash->SetTimer(1, milliseconds))
        splash->OnTimer(1);   // as if it had fired: the object is gone after this
    return splash;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC mem;
    if (mem.CreateCompatibleDC(&dc)) {
        CSelectGuard keep(mem.m_hDC, m_bitmap.m_hObject);
        dc.BitBlt(0, 0, m_nWidth, m_nHeight, &mem, 0, 0, SRCCOPY);
    }
    ValidateRect(nullptr);
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    // The timer is stopped while the window still exists; after DestroyWindow no member may be
    // touched.
    KillTimer(1);
    DestroyWindow();   // PostNcDestroy deletes the object
}
