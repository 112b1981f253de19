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
    uitest::UseEnglishLibrary();
    const int w = ViewTabWidth();
    ASSERT_GE(w, 98);
    struct Case {
        int x, y, tab;
        const char* why;
    } const cases[] = {
        {7 + w + 5, 5, 1, "inside the second tab"},
        {7 + 3 * w - 5, 5, 2, "inside the third tab"},
        {7 + 3 * w, 5, -1, "right of the last tab"},
        {5, 5, -1, "left of the first tab"},
        {7, 2, 0, "the first tab's top-left corner"},
        {6 + w, 22, 0, "the first tab's last pixel"},
        {7 + w, 10, 1, "the second tab starts where the first ends"},
        {50, 23, -1, "below the tabs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestViewTab(c.x, c.y), c.tab) << c.why;
}

// Every caption fits inside its tab with its padding ("Individual List" in
// the bold strip font is wider than the tabs' least width).
TEST(ViewTabs, CaptionsFitTheirTabs)
{
    uitest::UseEnglishLibrary();
    HDC screen = ::GetDC(nullptr);
    HFONT font = CreateViewTabFont();
    HGDIOBJ old = ::SelectObject(screen, font);
    for (int tab = 0; tab < kViewTabCount; ++tab) {
        wchar_t caption[64] = L"";
        const UINT ids[] = {IDS_TAB_FAMILY, IDS_TAB_PEDIGREE, IDS_TAB_INDIVIDUAL_LIST};
        ::LoadStringW(AfxGetResourceHandle(), ids[tab], caption, 64);
        ASSERT_NE(caption[0], 0) << tab;
        SIZE extent = {};
        ::GetTextExtentPoint32W(screen, caption, (int)wcslen(caption), &extent);
        const RECT r = ViewTabRect(tab);
        // The inside of a tab: 2 pixels in from the left, 1 from the right.
        EXPECT_LE(extent.cx + 2 * kViewTabPadding, r.right - r.left - 3) << tab;
    }
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, screen);
}

// Clicks on another tab send its view command to the main window; a click
// on the current tab or beside the tabs sends nothing.
TEST(ViewTabs, ClickRunsTheOtherTabsCommand)
{
    EXPECT_EQ(ViewTabCommand(0), (UINT)ID_VIEW_FAMILY);
    EXPECT_EQ(ViewTabCommand(1), (UINT)ID_VIEW_PEDIGREE);
    EXPECT_EQ(ViewTabCommand(2), (UINT)ID_VIEW_INDIVIDUAL_LIST);
    EXPECT_EQ(ViewTabCommand(-1), 0u);
    const RECT second = ViewTabRect(1), third = ViewTabRect(2);
    EXPECT_EQ(OnViewTabClick(1, second.left + 5, 5), 0);   // the current tab
    EXPECT_EQ(OnViewTabClick(1, 5, 5), 0);                 // no tab
    EXPECT_EQ(OnViewTabClick(0, third.left + 5, 5), 1);    // without a main window nothing is sent, yet it was a click
}

// The selected tab is drawn 2 pixels larger on every side: the strip's
// pixel just above a tab's top edge belongs to it only when it is selected.
TEST(ViewTabs, SelectedTabStandsAbove)
{
    uitest::UseEnglishLibrary();
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 420, 30);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    const RECT strip = {0, 0, 420, 30};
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
