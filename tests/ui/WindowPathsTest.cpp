// tests/ui/WindowPathsTest.cpp
// Window placement helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <windows.h>

#include "ui/WindowPaths.h"

// Centres a 203 by 101 pop-up without a parent on the desktop: the left edge goes to a multiple of
// 8, so it may be up to 8 pixels off centre, while top and size are exact.
TEST(WindowPaths, CentreOnDesktopAlignsToEight)
{
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 3, 5, 203, 101, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    CenterWindowOnParent(w);
    RECT r, desk;
    GetWindowRect(w, &r);
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(r.left % 8, 0);
    EXPECT_EQ(r.right - r.left, 203) << "size kept";
    EXPECT_EQ(r.top, desk.top + (desk.bottom - desk.top - 101) / 2);
    EXPECT_LE(abs(r.left - (desk.left + (desk.right - desk.left - 203) / 2)), 8);
    DestroyWindow(w);
}
