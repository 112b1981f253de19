// tests/ui/PageMetricsTest.cpp
// Minimum printer margins and the printable area from a page geometry.
#include <gtest/gtest.h>

#include "ui/PageMetrics.h"
#include "tests/support/TestPaths.h"

namespace {

// Letter paper, 8.5 x 11 inches, with a border of the given width on every side.
PrinterGeometry Bordered(int32_t paperW, int32_t paperH, int32_t border)
{
    // Sizes are in thousandths of an inch, so 8500 is 8.5 inches.
    PrinterGeometry g;
    g.paperWidth = paperW;
    g.paperHeight = paperH;
    // The border comes off both sides: 8500 with a border of 100 leaves 8300 printable. The
    // offsets are the same border measured from the left and top edges.
    g.printableWidth = paperW - 2 * border;
    g.printableHeight = paperH - 2 * border;
    g.offsetX = border;
    g.offsetY = border;
    return g;
}

} // namespace

// Right and bottom borders are not given directly but follow from the rest. In the uneven row the
// right is 8500 - 7800 - 300 = 400 and is kept, while the bottom is 11000 - 10300 - 500 = 200 and
// is raised to 250. For A4 the 800 minimum sits at the bottom in portrait and moves to the left in
// landscape.
TEST(PageMetrics, MinimumMarginsFromTheGeometryAndPaper)
{
    struct {
        PrinterGeometry g;
        int paper, orientation;
        MarginRecord expected;
        const char* why;
    } cases[] = {
        { Bordered(8500, 11000, 100), DMPAPER_LETTER, DMORIENT_PORTRAIT, { 250, 250, 250, 250 }, "0.1 inch border raised" },
        { Bordered(8268, 11693, 100), DMPAPER_A4, DMORIENT_PORTRAIT, { 250, 250, 250, 800 }, "A4 portrait bottom" },
        { Bordered(11693, 8268, 100), DMPAPER_A4, DMORIENT_LANDSCAPE, { 800, 250, 250, 250 }, "A4 landscape left" },
        { Bordered(8500, 11000, 400), DMPAPER_LETTER, DMORIENT_PORTRAIT, { 400, 400, 400, 400 }, "wide border kept" },
        { { 8500, 11000, 7800, 10300, 300, 500 }, DMPAPER_LETTER, DMORIENT_PORTRAIT, { 300, 500, 400, 250 }, "uneven border" },
    };
    for (const auto& c : cases) {
        MarginRecord m;
        MinMarginsFromGeometry(c.g, c.paper, c.orientation, m);
        EXPECT_EQ(c.expected.left, m.left) << c.why;
        EXPECT_EQ(c.expected.top, m.top) << c.why;
        EXPECT_EQ(c.expected.right, m.right) << c.why;
        EXPECT_EQ(c.expected.bottom, m.bottom) << c.why;
    }
}

TEST(PageMetrics, ClampRaisesOnlyMarginsBelowTheMinimum)
{
    const MarginRecord minimum = { 250, 250, 250, 800 };
    MarginRecord m = { 300, 100, 250, 700 };
    // Top 100 and bottom 700 lie below their minimum and are raised; left is above and right
    // exactly at it, so both stay. The result 1 tells that something changed.
    EXPECT_EQ(1, ClampMarginsTo(m, minimum, 0));
    EXPECT_EQ(300, m.left);
    EXPECT_EQ(250, m.top);
    EXPECT_EQ(250, m.right);
    EXPECT_EQ(800, m.bottom);
    // Each margin is short by exactly the slack of 50, as 200 + 50 = 250 and 750 + 50 = 800, so
    // the limit itself still passes.
    MarginRecord slack = { 200, 200, 200, 750 };
    EXPECT_EQ(0, ClampMarginsTo(slack, minimum, 50));   // within the slack
    EXPECT_EQ(200, slack.left);
}

TEST(PageMetrics, PrintableAreaRaisesMarginsToMinimumPlusTen)
{
    PrinterGeometry g = Bordered(8500, 11000, 100);
    const MarginRecord minimum = { 250, 250, 250, 250 };
    PrintableAreaRecord area = {};
    // The zero margins requested are raised first. The code 7 is not returned, because the page is
    // not oversized.
    EXPECT_EQ(0, PrintableAreaFromGeometry(g, minimum, 0, 0, 0, 0, area, 7));
    // Margins of 260 (26 hundredths); origin 10 + 1 hundredths.
    EXPECT_EQ((26 - 11) * 10, area.x);
    EXPECT_EQ((26 - 11) * 10, area.y);
    EXPECT_EQ((850 - 52) * 10, area.width);
    EXPECT_EQ((1100 - 52) * 10, area.height);

    // Margins above the minimum are used as given: x is 100 - 11 = 89 hundredths, or 890, and the
    // width is 850 - 200 = 650 hundredths, or 6500.
    EXPECT_EQ(0, PrintableAreaFromGeometry(g, minimum, 1000, 500, 1000, 500, area, 0));
    EXPECT_EQ((100 - 11) * 10, area.x);
    EXPECT_EQ((850 - 200) * 10, area.width);
}

TEST(PageMetrics, OversizedPageReportsTheCallersCode)
{
    PrinterGeometry g = Bordered(36000, 11000, 100);
    const MarginRecord minimum = { 250, 250, 250, 250 };
    PrintableAreaRecord area = {};
    // On a page 36 inches wide the caller's code comes back and the width stays at 3548, without
    // the last multiplication by ten. With code 0 the same page gives 35480.
    EXPECT_EQ(42, PrintableAreaFromGeometry(g, minimum, 0, 0, 0, 0, area, 42));
    EXPECT_EQ(3600 - 52, area.width);   // left in hundredths
    EXPECT_EQ(0, PrintableAreaFromGeometry(g, minimum, 0, 0, 0, 0, area, 0));   // no check asked
    EXPECT_EQ((3600 - 52) * 10, area.width);
}

TEST(PageMetrics, DefaultPrinterMarginsAreLowerBounds)
{
    if (testpaths::RunsAsNineX())
        GTEST_SKIP() << "Wine as Windows 98 has no printer driver: its print dialog fails on the default printer";
    MarginRecord m;
    // The default printer differs between machines, so only the lower bound can be checked.
    GetPrinterMinMargins(m);   // with or without a default printer
    EXPECT_GE(m.left, kMinPrinterMargin);
    EXPECT_GE(m.top, kMinPrinterMargin);
    EXPECT_GE(m.right, kMinPrinterMargin);
    EXPECT_GE(m.bottom, kMinPrinterMargin);
}
