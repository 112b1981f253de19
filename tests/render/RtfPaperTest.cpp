// tests/render/RtfPaperTest.cpp
// The paper an RTF file's page takes from a printer context of the
// session's PDF printer: standard papers in both orientations get their
// exact size in twips, not the context's size rounded to its dots or to a
// mapping mode's millimetres; a paper-size code that is not the device's
// paper leaves the device's own page.
#include <gtest/gtest.h>

#include "base/ScopedHandles.h"
#include "reports/framework/Report.h"
#include "tests/render/RenderSupport.h"

namespace {

using namespace rendertest;

TEST(RtfPaper, StandardPapersInBothOrientationsAreExact)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    struct Case {
        short paper, orientation;
        int code;             // the code the report's device mode gives
        LONG width, height;   // twips
        const char* why;
    };
    const Case cases[] = {
        {DMPAPER_A4, DMORIENT_PORTRAIT, DMPAPER_A4, 11906, 16838, "A4: 210 x 297 mm"},
        {DMPAPER_A4, DMORIENT_LANDSCAPE, DMPAPER_A4, 16838, 11906, "A4 turned"},
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, DMPAPER_LETTER, 12240, 15840, "Letter: 8.5 x 11 in"},
        {DMPAPER_LETTER, DMORIENT_LANDSCAPE, DMPAPER_LETTER, 15840, 12240, "Letter turned"},
        {DMPAPER_LEGAL, DMORIENT_PORTRAIT, DMPAPER_LEGAL, 12240, 20160, "Legal: 8.5 x 14 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const scoped::CreatedDc dc(PrinterWithPaper(c.paper, c.orientation));
        ASSERT_NE(dc.Get(), nullptr);
        const SIZE paper = RtfPaperTwips(dc.Get(), c.code);
        EXPECT_EQ(paper.cx, c.width);
        EXPECT_EQ(paper.cy, c.height);
        // A code that is not this device's paper: the device's own page,
        // which the driver may round to its dots or to points.
        const SIZE device = RtfPaperTwips(dc.Get(), c.paper == DMPAPER_A4 ? DMPAPER_LETTER : DMPAPER_A4);
        EXPECT_NEAR(device.cx, c.width, 72);
        EXPECT_NEAR(device.cy, c.height, 72);
    }
}

} // namespace
