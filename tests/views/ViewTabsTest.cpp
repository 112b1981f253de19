// tests/views/ViewTabsTest.cpp
// The view tab strip: which tab a point hits and which command a click
// runs, and the strip drawn with the selected tab standing above the
// others.
#include <gtest/gtest.h>

#include <string>

#include "lang/KyvRes.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "text/ScriptText.h"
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

// Pixel rows of a bitmap area holding anything but its background.
int InkRows(HDC dc, const RECT& area, COLORREF background)
{
    int rows = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (::GetPixel(dc, x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// An accent on a capital ("Árbol", "Árvore") sits in the top rows of the
// font's cell: the tab shows the caption as tall as the font draws it
// anywhere else, the accent not cut down to a dot by the tab's top.
TEST(ViewTabs, AccentsOnCapitalsAreDrawnWhole)
{
    for (const wchar_t* code : {L"ES", L"PT"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(code)));
        HMODULE lib = ::LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon" + code + L".dll").c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(lib, nullptr);
        AfxSetResourceHandle((HINSTANCE)lib);
        wchar_t caption[64] = L"";
        ::LoadStringW(lib, IDS_TAB_PEDIGREE, caption, 64);
        ASSERT_TRUE(caption[0] == L'\u00C1') << "the caption starts with an accented capital";

        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        const int width = 7 + 3 * ViewTabWidth() + 10;
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, width, 80);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ oldBitmap = ::SelectObject(dc, bmp);
        // The pedigree tab, not selected, inside its outline.
        const RECT strip = {0, 0, width, 30};
        DrawViewTabStrip(dc, strip, 0);
        const RECT tab = ViewTabRect(1);
        const RECT inside = {tab.left + 3, tab.top + 2, tab.right - 3, tab.bottom};
        const COLORREF background = ::GetPixel(dc, inside.left, inside.bottom - 1);
        const int inTab = InkRows(dc, inside, background);
        // The same caption in the same font, drawn with room all round.
        const RECT free = {0, 35, width, 80};
        HBRUSH fill = ::CreateSolidBrush(background);
        ::FillRect(dc, &free, fill);
        ::DeleteObject(fill);
        HFONT font = CreateViewTabFont();
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        DrawTextInRectScript(dc, caption, free, kScriptCenter | kScriptVCenter | kScriptNoClip);
        const int alone = InkRows(dc, free, background);
        EXPECT_GT(alone, 0);
        EXPECT_EQ(inTab, alone) << "rows of \"" << testing::PrintToString(std::wstring(caption)) << "\"";
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
        ::FreeLibrary(lib);
    }
    uitest::UseEnglishLibrary();
}

} // namespace
