// tests/views/ViewTabsTest.cpp
// The view tab strip: which tab a point hits and which command a click
// runs, and the strip drawn with the selected tab standing above the
// others.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "views/ViewTabs.h"

namespace {

TEST(ViewTabs, HitTest)
{
    struct Case {
        int x, y, tab;
        const char* why;
    } const cases[] = {
        {110, 5, 1, "inside the second tab"},
        {300, 5, 2, "inside the third tab"},
        {305, 5, -1, "right of the last tab"},
        {5, 5, -1, "left of the first tab"},
        {7, 2, 0, "the first tab's top-left corner"},
        {104, 22, 0, "the first tab's last pixel"},
        {105, 10, 1, "the second tab starts where the first ends"},
        {50, 23, -1, "below the tabs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestViewTab(c.x, c.y), c.tab) << c.why;
}

// Clicks on another tab send its view command to the main window; a click
// on the current tab or beside the tabs sends nothing.
TEST(ViewTabs, ClickRunsTheOtherTabsCommand)
{
    EXPECT_EQ(ViewTabCommand(0), (UINT)ID_VIEW_FAMILY);
    EXPECT_EQ(ViewTabCommand(1), (UINT)ID_VIEW_PEDIGREE);
    EXPECT_EQ(ViewTabCommand(2), (UINT)ID_VIEW_INDIVIDUAL_LIST);
    EXPECT_EQ(ViewTabCommand(-1), 0u);
    EXPECT_EQ(OnViewTabClick(1, 110, 5), 0);   // the current tab
    EXPECT_EQ(OnViewTabClick(1, 5, 5), 0);     // no tab
    EXPECT_EQ(OnViewTabClick(0, 300, 5), 1);   // without a main window nothing is sent, yet it was a click
}

// The selected tab is drawn 2 pixels larger on every side: the strip's
// pixel just above a tab's top edge belongs to it only when it is selected.
TEST(ViewTabs, SelectedTabStandsAbove)
{
    uitest::UseEnglishLibrary();
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 320, 30);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    const RECT strip = {0, 0, 320, 30};
    auto aboveTab = [&](int selected, int tab) {
        DrawViewTabStrip(dc, strip, selected);
        const RECT r = ViewTabRect(tab);
        return ::GetPixel(dc, r.left + 40, r.top - 1);
    };
    const COLORREF plain = aboveTab(0, 1);
    const COLORREF raised = aboveTab(1, 1);
    EXPECT_NE(plain, raised);
    EXPECT_EQ(aboveTab(2, 1), plain);
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
}

} // namespace
