// tests/app/SplashTest.cpp
// The splash: its position rule, a topmost window that never takes the
// activation and goes after its time, and no window without the bitmap.
#include <gtest/gtest.h>

#include "afx/AfxModule.h"
#include "app/SplashWnd.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ui/UiTestSupport.h"

TEST(Splash, PositionTable)
{
    // Each origin is half the leftover space, with x then rounded down to a multiple of 8. In the
    // last row the picture is larger than the screen: (300 - 448) / 2 = -74 becomes -80, while y
    // stays at -36.
    const struct { int sw, sh, w, h, x, y; } cases[] = {
        {1024, 768, 450, 300, 280, 234},   // 287 with the low three bits cleared
        {1280, 1024, 448, 272, 416, 376},
        {1280, 1024, 451, 272, 408, 376},
        {300, 200, 448, 272, -80, -36},
    };
    for (const auto& c : cases) {
        POINT p = SplashPosition(c.sw, c.sh, c.w, c.h);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.x & 7, 0);
    }
}

TEST(Splash, TopmostForItsTimeThenGone)
{
    uitest::UseEnglishLibrary();
    // Gives the foreground to an ordinary window first, so a splash that activated itself would
    // show up in the check below.
    HWND other = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    CSplashWnd* splash = CSplashWnd::Show(700);
    ASSERT_NE(splash, nullptr);
    // The handle is copied now because the splash object deletes itself, after which its pointer
    // must not be used.
    HWND h = splash->m_hWnd;
    uitest::Pump(100);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetForegroundWindow(), h) << "never activated";
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, SplashPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 448, 272).x);
    EXPECT_EQ(r.right - r.left, 448);
    EXPECT_GT(uitest::CountInkPixels(h, RGB(255, 255, 255)), 1000) << "the picture is painted";
    windowshot::Screenshot(h, L"splash.png");
    // Pumps messages for up to 40 x 50 = 2000 ms, well past the 700 asked for, and stops early
    // once the window is gone.
    for (int i = 0; i < 40 && IsWindow(h); ++i)
        uitest::Pump(50);
    EXPECT_FALSE(IsWindow(h)) << "gone after its time (the object deleted itself)";
    DestroyWindow(other);
}

TEST(Splash, NoBitmapNoSplash)
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleHandleW(nullptr));   // the test program has no bitmap 137
    // EXPECT rather than ASSERT, so a failure still reaches the line that restores the resource
    // handle for later tests.
    EXPECT_EQ(CSplashWnd::Show(), nullptr);
    AfxSetResourceHandle(previous);
}
