// tests/text/ScriptTextTest.cpp
// Measuring and drawing through script-string analyses.
#include <gtest/gtest.h>

#include "text/ScriptText.h"

namespace {

// A memory context with a bitmap and the GUI font, white background.
struct Canvas {
    HDC dc;
    HBITMAP bmp;
    // What the context held at first. The destructor selects these again, because a bitmap should
    // not be deleted while a context still holds it.
    HGDIOBJ oldBmp, oldFont;
    Canvas()
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made to match the screen, not dc: a new memory context holds a monochrome bitmap of one
        // pixel, and a bitmap made to match that would be monochrome too.
        bmp = CreateCompatibleBitmap(screen, 400, 100);
        ReleaseDC(nullptr, screen);
        oldBmp = SelectObject(dc, bmp);
        // A stock object belongs to the system, so the destructor deselects the font but does not
        // delete it.
        oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        // Ink counts whatever is not white, so the canvas must be painted before the first count.
        Clear();
    }
    ~Canvas()
    {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBmp);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    void Clear()
    {
        RECT r{0, 0, 400, 100};
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    // Counts the pixels that are not pure white; right and bottom are exclusive, as usual for a
    // RECT. GetPixel gives CLR_INVALID outside the bitmap, which would count as ink, so r must
    // stay within 400 by 100.
    int Ink(const RECT& r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                    ++n;
        return n;
    }
};

} // namespace

TEST(ScriptText, Extents)
{
    Canvas c;
    SIZE s{};
    EXPECT_TRUE(GetTextExtentScript(c.dc, L"Genealogy", 0, &s)) << "length 0: up to the terminator";
    SIZE gdi{};
    GetTextExtentPoint32W(c.dc, L"Genealogy", 9, &gdi);
    EXPECT_EQ(s.cx, gdi.cx);
    EXPECT_GT(s.cy, 0);
    // An empty text and a missing context are both reported as failure.
    EXPECT_FALSE(GetTextExtentScript(c.dc, L"", 0, &s));
    EXPECT_FALSE(GetTextExtentScript(nullptr, L"x", 1, &s));
    // The form that returns a size has no flag for failure; 0 by 0 takes its place.
    EXPECT_EQ(GetTextExtentScriptSize(nullptr, L"x", 1), CSize(0, 0));
    // An explicit length stops the measuring early: four characters of "Genealogy" are as large as
    // "Gene".
    EXPECT_EQ(GetTextExtentScriptString(c.dc, CString(L"Gene")), GetTextExtentScriptSize(c.dc, L"Genealogy", 4));
}

TEST(ScriptText, MultilineMeasure)
{
    Canvas c;
    SIZE line = {}, out = {};
    GetTextExtentScript(c.dc, L"Family", 6, &line);
    // Integer division rounds down, which keeps the ratio at 2.5 or a little above. A width of 36
    // gives 360 / 25 = 14, and 36 / 14 is about 2.57, still three lines.
    int max = line.cx * 10 / 25;   // the line is 2.5 times the maximum
    ASSERT_TRUE(MeasureMultilineTextScript(c.dc, L"Family", max, &out));
    // A wrapped text reports the maximum as its width, not the widest line. The 8 in width and the
    // 4 in height are added once, whatever the number of lines.
    EXPECT_EQ(out.cx, max + 8);
    EXPECT_EQ(out.cy, 3 * line.cy + 4) << "ceil(2.5) = 3 lines";
    ASSERT_TRUE(MeasureMultilineTextScript(c.dc, L"Family\n", 1000, &out));
    EXPECT_EQ(out.cy, 2 * line.cy + 4) << "an empty line counts as a space";
    EXPECT_EQ(out.cx, line.cx + 8);
    ASSERT_TRUE(MeasureMultilineTextScript(c.dc, L"Family", 0, &out));
    EXPECT_EQ(out.cy, line.cy + 4) << "a maximum of 0 wraps nothing";
}

TEST(ScriptText, DrawingAndAlignment)
{
    Canvas c;
    CRect r(0, 0, 400, 100);
    EXPECT_EQ(DrawTextInRectScript(c.dc, CString(L" "), r, 0), 0);
    EXPECT_EQ(DrawTextInRectScript(c.dc, CString(L""), r, 0), 0);
    EXPECT_EQ(c.Ink(r), 0) << "a single space draws nothing";

    // The result is the height of the drawn text, so with bottom alignment the ink must lie in the
    // strip from 100 - h to 100.
    int h = DrawTextInRectScript(c.dc, CString(L"Right"), r, kScriptRight | kScriptBottom);
    EXPECT_GT(h, 0);
    EXPECT_EQ(c.Ink(CRect(0, 0, 300, 100)), 0) << "right-aligned text stays at the right";
    EXPECT_GT(c.Ink(CRect(300, 100 - h, 400, 100)), 0) << "and at the bottom";
    // A new context starts with this alignment, and drawing must leave it as found, or later
    // output on the same context would be shifted.
    EXPECT_EQ(GetTextAlign(c.dc), (UINT)(TA_LEFT | TA_TOP)) << "alignment restored";

    c.Clear();
    // The middle of the canvas is at 200, 50. The ink is looked for in the box around it, from 150
    // to 250 and from 30 to 70.
    DrawTextInRectScript(c.dc, CString(L"Centre"), r, kScriptCenter | kScriptVCenter);
    EXPECT_EQ(c.Ink(CRect(0, 0, 150, 100)), 0);
    EXPECT_GT(c.Ink(CRect(150, 30, 250, 70)), 0);

    c.Clear();
    CRect narrow(0, 0, 60, 30);
    // Without clipping nothing hides an overrun, so ink to the right of 60 would mean that the
    // shortened text itself is too wide.
    DrawTextInRectScript(c.dc, CString(L"Papadopoulou-Georgiou"), narrow, kScriptEllipsis | kScriptNoClip);
    EXPECT_GT(c.Ink(narrow), 0);
    EXPECT_EQ(c.Ink(CRect(60, 0, 400, 30)), 0) << "a text too wide is cut with dots that fit, even unclipped";

    c.Clear();
    CRect clip(0, 0, 20, 100);
    TextOutScript(c.dc, 0, 0, &clip, L"Clipped text here", 0, true);
    EXPECT_EQ(c.Ink(CRect(20, 0, 400, 100)), 0) << "clipped to the rectangle";
}

TEST(ScriptText, TabsBecomeSpace)
{
    Canvas c;
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc, &tm);
    CSize withTab = ScriptTextOutSize(c.dc, 0, 0, L"A\tB", 3);
    // The stop lies eight average character widths from the start. With an average of 6, B begins
    // at 48 however wide A is, and the total is 48 plus the width of B.
    EXPECT_EQ(withTab.cx, 8 * tm.tmAveCharWidth + GetTextExtentScriptSize(c.dc, L"B", 1).cx)
        << "the tab reaches the first default stop";
    c.Clear();
    ScriptTextOut(c.dc, 0, 0, L"\tB", 2);
    EXPECT_EQ(c.Ink(CRect(0, 0, 8 * tm.tmAveCharWidth, 40)), 0) << "a leading tab moves the start";
    // The size comes back packed in one DWORD, width in the low word and height in the high word,
    // so each has 16 bits.
    DWORD packed = ScriptTextOut(c.dc, 0, 40, L"A\tB", 3);
    EXPECT_EQ((int)LOWORD(packed), withTab.cx);
    EXPECT_EQ((int)HIWORD(packed), withTab.cy);
    // A length of 0 means no text here, while for GetTextExtentScript it means up to the
    // terminator.
    EXPECT_EQ(ScriptTextOut(c.dc, 0, 0, L"x", 0), 0u);
}
