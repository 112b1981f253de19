// tests/afx/SafeOwnerTest.cpp
// The owner of a window opened with no parent: the main window's last
// active popup (a modal screen open over the main window), so that screen
// is disabled while the new window runs.
#include "tests/afx/FrameFixture.h"

using namespace frametest;

TEST_F(FrameTest, WindowWithoutParentIsOwnedByTheMainWindowsLastActivePopup)
{
    HWND top = nullptr;
    EXPECT_EQ(CWnd::GetSafeOwner_(nullptr, &top), m_hFrame) << "nothing open over the main window";
    EXPECT_EQ(top, m_hFrame);

    CWnd screen;
    ASSERT_TRUE(screen.CreateEx(0, nullptr, L"edit screen", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                CRect(60, 60, 360, 300), m_pFrame, 0));
    // Focus events from other programs on the same display can hand the
    // activation back to the main window for a moment; activate the screen
    // again until the window system has settled with it active.
    HWND owner = nullptr;
    for (int attempt = 0; attempt < 40 && owner != screen.m_hWnd; ++attempt) {
        ::SetActiveWindow(screen.m_hWnd);
        Pump(50);
        if (::GetActiveWindow() == screen.m_hWnd)
            owner = CWnd::GetSafeOwner_(nullptr, &top);
    }
    EXPECT_EQ(owner, screen.m_hWnd);
    EXPECT_EQ(top, m_hFrame) << "the top-level window stays the main window";
    // A parent that is given is kept as it is.
    EXPECT_EQ(CWnd::GetSafeOwner_(m_hFrame, nullptr), m_hFrame);
    screen.DestroyWindow();
}
