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
    ::SetActiveWindow(screen.m_hWnd);
    Pump();
    EXPECT_EQ(CWnd::GetSafeOwner_(nullptr, &top), screen.m_hWnd);
    EXPECT_EQ(top, m_hFrame) << "the top-level window stays the main window";
    // A parent that is given is kept as it is.
    EXPECT_EQ(CWnd::GetSafeOwner_(m_hFrame, nullptr), m_hFrame);
    screen.DestroyWindow();
}
