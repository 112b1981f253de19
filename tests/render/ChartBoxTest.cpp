// tests/render/ChartBoxTest.cpp
// The chart boxes on the PDF printer's context: every corner, line, shadow
// and shading choice with the draw flag on and off, in thousandths and in
// hundredths of an inch; the text rectangles, the context's mapping and pen
// left as they were, the shapes an RTF file receives; the box sizes of the
// wall charts from their settings; and one page of all box styles printed
// and written as RTF (artefacts chart-box-styles.png, -rtf.png).
#include <gtest/gtest.h>

#include "base/ScopedHandles.h"
#include "collect/CollectProtocol.h"
#include "reports/framework/ReportSettings.h"
#include "reports/rtf/RTFShapes.h"
#include "render/ChartBox.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"

#include <climits>
#include <cmath>
#include <memory>
#include <vector>
#include <string>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

TEST(ChartBox, RadiiGrowSlowlyAboveOneInch)
{
    // The expected radii are listed as rv, rh, cv, ch. Below one inch a radius follows the square
    // root of the side (250 high: 141.4 x 0.5, cut to 70), above it only the power 0.33, so that a
    // 4-inch side gives 223 and not 282.
    struct Case {
        // inch is the number of units in an inch, so the same rule must give 141 at 1000 and 14 at
        // 100. A radius of 0 asks for the computed rv; a given one replaces rv and with it cv (60
        // gives 42), while rh still comes from the width. With corner 0 just rv is filled in.
        int height, width, inch, radius, corner;
        ChartBoxRadii expected;
        const char* why;
    } cases[] = {
        {1000, 0, 1000, 0, 0, {141, 0, 0, 0}, "a 1-inch box: rv = 0.1414 inch"},
        {1000, 3999, 1000, 0, 1, {141, 223, 99, 158}, "4 inches wide: rh = sqrt 2 x 0.1 x 4^0.33 inch"},
        {250, 999, 1000, 0, 2, {70, 141, 49, 100}, "a quarter inch high: the square root"},
        {100, 99, 100, 0, 1, {14, 14, 9, 10}, "hundredths"},
        {1000, 999, 1000, 60, 1, {60, 141, 42, 100}, "a radius given is taken as rv"},
        {0, 0, 1000, 0, 2, {0, 0, 0, 0}, "an empty box degenerates to square corners"},
    };
    // cv and ch come to about 0.707 of rv and rh, the point at 45 degrees on the corner's curve.
    // The text insets checked in EveryStyleInBothScales are built on them.
    for (const Case& c : cases) {
        const ChartBoxRadii r = ComputeChartBoxRadii(c.height, c.width, c.inch, c.radius, c.corner);
        EXPECT_EQ(r.rv, c.expected.rv) << c.why;
        EXPECT_EQ(r.rh, c.expected.rh) << c.why;
        EXPECT_EQ(r.cv, c.expected.cv) << c.why;
        EXPECT_EQ(r.ch, c.expected.ch) << c.why;
    }
}

// A table cell framed as a box: each side in the box's line, shadowed
// with the shadow, the shading's colour behind it.
TEST(ChartBox, CellWordsFollowTheBoxStyle)
{
    // The side words are RTF border words: single or double line, width, and the shadow word last.
    // The shade number is carried straight into the fill word, so 17 must come out as \clcbpat17.
    struct Case {
        int line, shadow, shade;
        const wchar_t* side;   // each of the four sides' words
        const wchar_t* fill;   // the shading's word, or null for none
    } cases[] = {
        {0, 0, 0, L"\\brdrs\\brdrw10", nullptr},
        {1, 1, 0, L"\\brdrs\\brdrw15\\brdrsh", nullptr},
        {2, 0, 17, L"\\brdrdb\\brdrw10", L"\\clcbpat17"},
    };
    for (const Case& c : cases) {
        const std::wstring words = ChartBoxCellWords(c.line, c.shadow, c.shade);
        const std::string what = "line " + std::to_string(c.line);
        // Side and style are searched for as one string, so the style words must follow directly
        // on the side they belong to. A side with the right words elsewhere in the text would not
        // match.
        for (const wchar_t* side : {L"\\clbrdrl", L"\\clbrdrt", L"\\clbrdrr", L"\\clbrdrb"})
            EXPECT_NE(words.find(std::wstring(side) + c.side), std::wstring::npos) << what;
        // The search above accepts extra words after a match, so a shadow word on an unshadowed
        // box would slip through it. This line and the next ask for the word exactly when the
        // style wants it.
        EXPECT_EQ(words.find(L"\\brdrsh") != std::wstring::npos, c.shadow != 0) << what;
        EXPECT_EQ(words.find(L"\\clcbpat") != std::wstring::npos, c.fill != nullptr) << what;
        // The fill has to be the last word, after all four sides.
        if (c.fill)
            EXPECT_EQ(words.substr(words.size() - wcslen(c.fill)), c.fill) << what;
    }
}

// What one box left in an RTF drawing, counted by kind. The outline is kept so that its width and
// corners can be measured.
struct ShapeCount {
    int lines = 0, arcs = 0, paths = 0, fills = 0;
    std::vector<POINT> outline;   // the first path's points, twips, y down
};
// Counts the shapes and deletes them on the way, so a drawing can be counted once, after all
// drawing into it is done.
ShapeCount CountShapes(CRTFDocument& doc)
{
    ShapeCount n;
    for (CRTFObject* o = doc.GetFirstChild(); o; o = doc.GetNextChild()) {
        // The object is owned from here and deleted at the end of each pass, before GetNextChild
        // is called. Its points must therefore be copied out, not pointed to.
        const std::unique_ptr<CRTFObject> owned(o);
        n.lines += dynamic_cast<CRTFLine*>(o) != nullptr;
        n.arcs += dynamic_cast<CRTFArc*>(o) != nullptr;
        if (auto* p = dynamic_cast<CRTFPolyline*>(o)) {
            // An open path adds 100, so that it can never be mistaken for the one or two closed
            // outlines the caller expects.
            n.paths += p->m_bClosed ? 1 : 100;   // an open outline would leave a gap
            if (n.outline.empty())
                n.outline = p->m_points;
        }
        n.fills += dynamic_cast<CRTFRectangle*>(o) != nullptr;
    }
    return n;
}

// Every style on the printer's context, both scales, drawn and not, on the
// printer and into RTF shapes.
TEST(ChartBox, EveryStyleInBothScales)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const HDC printer = PrinterWithPaper(DMPAPER_LETTER, DMORIENT_PORTRAIT);
    ASSERT_NE(printer, nullptr);
    // The CDC only wraps the printer's handle. If an ASSERT leaves the test early, its destructor
    // deletes the context; on the normal way out it is detached first.
    CDC dc;
    dc.Attach(printer);
    const scoped::Pen pen(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    const scoped::Pen thin(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const scoped::Brush shade(::CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
    const scoped::Brush shadowBrush(::CreateSolidBrush(RGB(0xD8, 0xD8, 0xD8)));
    // All 36 styles run once in each scale. Each is measured, drawn, and drawn again into RTF, and
    // the three text rectangles must agree.
    for (int low = 0; low <= 1; ++low) {
        // Sizes are written in thousandths of an inch and divided by k: the left edge 1200 becomes
        // 120 in MM_LOENGLISH. In both mapping modes y grows upward, so the top (-1500) is greater
        // than the bottom (-2700).
        const int k = low ? 10 : 1;   // thousandths per unit
        ::SetMapMode(printer, low ? MM_LOENGLISH : MM_HIENGLISH);
        ::SelectObject(printer, thin.Get());
        // A box 3 by 1.2 inches, y upward.
        const int L = 1200 / k, T = -1500 / k, R = 4200 / k, B = -2700 / k;
        const int inchDev = ::GetDeviceCaps(printer, LOGPIXELSX);
        // At 600 dots per inch this is 0.6 pixels per unit in thousandths and 6 in hundredths. It
        // serves for heights as well as widths, so the test takes both resolutions of the printer
        // to be equal.
        const double unit = (double)inchDev * k / 1000;   // device pixels per logical unit
        for (int corner = 0; corner <= 2; ++corner)
            for (int line = 0; line <= 2; ++line)
                for (int shadow = 0; shadow <= 1; ++shadow)
                    for (int shading = 0; shading <= 1; ++shading) {
                        const std::string what = std::string(low ? "hundredths" : "thousandths") + ", corner " +
                                                 std::to_string(corner) + ", line " + std::to_string(line) +
                                                 (shadow ? ", shadow" : "") + (shading ? ", shaded" : "");
                        RECT drawn{}, measured{};
                        for (int draw = 0; draw <= 1; ++draw) {
                            // A fresh report for each call, so that the child count below belongs
                            // to this call alone.
                            CReport report;
                            const HGDIOBJ penBefore = ::GetCurrentObject(printer, OBJ_PEN);
                            DrawChartBoxShape(&report, &dc, L, T, R, B, line, corner, shadow, shading, 0, pen.Get(),
                                              draw ? &drawn : &measured, draw, shade.Get(), shadowBrush.Get(), low, 0);
                            EXPECT_EQ(::GetMapMode(printer), low ? MM_LOENGLISH : MM_HIENGLISH) << what;
                            // The thin pen was selected before the loops and differs from the pen
                            // passed in, so a drawing pen left selected would show here.
                            EXPECT_EQ(::GetCurrentObject(printer, OBJ_PEN), penBefore) << what;
                            EXPECT_EQ(report.m_pageDrawing.GetChildCount(), 0) << what << ": printer mode adds no RTF";
                        }
                        EXPECT_TRUE(EqualRect(&drawn, &measured)) << what << ": the draw flag changes nothing";
                        // Expected text rectangle: the box less the shadow, the
                        // double-line gap, the corner's inset and its radii.
                        const int shadowOff = shadow ? 80 / k : 0, gap = line == 2 ? 20 / k : 0;
                        // The radii are computed in device pixels from the box without its shadow,
                        // and divided by unit again below. Taking the full box would give slightly
                        // larger radii than expected here.
                        const int boxH = (int)std::lround((T - B - shadowOff) * unit);
                        const int boxW = (int)std::lround((R - L - shadowOff) * unit);
                        const ChartBoxRadii r = ComputeChartBoxRadii(boxH, boxW, inchDev, 0, corner);
                        int insetX = corner == 0 ? 50 / k : 20 / k, insetY = insetX;
                        if (corner == 1) {
                            // A rounded corner's curve passes, at 45 degrees, rh - ch from the
                            // side and rv - cv from the top. The text's corner goes to that point
                            // plus the 20 thousandths.
                            insetX += (int)std::lround((r.rh - r.ch) / unit);
                            insetY += (int)std::lround((r.rv - r.cv) / unit);
                        } else if (corner == 2) {
                            // A notch curves around the box's own corner, so its 45-degree point
                            // lies ch and cv away from that corner, further in than for a rounded
                            // one.
                            insetX += (int)std::lround(r.ch / unit);
                            insetY += (int)std::lround(r.cv / unit);
                        }
                        const int tol = low ? 1 : 4;   // one device pixel
                        EXPECT_NEAR(drawn.left, L + gap + insetX, tol) << what;
                        EXPECT_NEAR(drawn.right, R - shadowOff - gap - insetX, tol) << what;
                        EXPECT_NEAR(drawn.top, T - gap - insetY, tol) << what;
                        EXPECT_NEAR(drawn.bottom, B + shadowOff + gap + insetY, tol) << what;
                        if (corner == 2) {
                            // The text's corner stands clear of the notch's curve.
                            const double dx = (drawn.left - L - gap) * unit, dy = (T - gap - drawn.top) * unit;
                            // This is the distance from the box's corner measured in radii: 1 lies
                            // on the notch's curve. ch and cv alone would give about 1, so it is
                            // the extra 20 thousandths that brings the result above 1.05.
                            EXPECT_GT(std::hypot(dx / r.rh, dy / r.rv), 1.05) << what << ": text clear of the notch";
                        }

                        // Print to file: the same figure as RTF shapes.
                        CReport rtf;
                        // This flag sends the drawing to m_pageDrawing as shapes. The printer's
                        // context is still passed in, as the measuring needs its mapping.
                        rtf.m_bPrintToFile = 1;
                        RECT inRtf{};
                        DrawChartBoxShape(&rtf, &dc, L, T, R, B, line, corner, shadow, shading, 0, pen.Get(), &inRtf,
                                          1, shade.Get(), shadowBrush.Get(), low, 0);
                        EXPECT_TRUE(EqualRect(&inRtf, &drawn)) << what;
                        const ShapeCount n = CountShapes(rtf.m_pageDrawing);
                        // A double line is two complete outlines, one inside the other.
                        const int outlines = line == 2 ? 2 : 1;
                        // Each outline one closed path: corners joined to the sides.
                        EXPECT_EQ(n.paths, outlines) << what;
                        EXPECT_EQ(n.lines + n.arcs, 0) << what;
                        // The outline keeps inside the box, and the middle of
                        // its top-right corner bends out toward the corner
                        // (rounded) or in, away from it (notched).
                        ASSERT_FALSE(n.outline.empty()) << what;
                        // The extremes start reversed so that the first point sets all four. The
                        // points have y downward, so y0 is the top edge, unlike the logical
                        // coordinates above.
                        LONG x0 = LONG_MAX, y0 = LONG_MAX, x1 = LONG_MIN, y1 = LONG_MIN;
                        for (const POINT& q : n.outline) {
                            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
                        }
                        // There are 1440 twips to the inch: 3000 thousandths give 4320, and with
                        // the shadow taken off 2920 give 4204. The tolerance of 10 also tells the
                        // two lines of a double box apart, as one set in by 20 thousandths on each
                        // side would be about 57 twips narrower.
                        const LONG boxTwips = (R - L - shadowOff) * k * 1440 / 1000;
                        EXPECT_NEAR(x1 - x0, boxTwips, 10) << what;
                        if (corner) {
                            // Four corners of nine points each, with the straight sides formed by
                            // joining one corner to the next. The first nine belong to the
                            // top-right corner, so index 4 is its middle.
                            ASSERT_EQ(n.outline.size(), 36u) << what;
                            const POINT mid = n.outline[4];
                            const double toCorner = std::hypot(double(x1 - mid.x), double(mid.y - y0));
                            // The curve's first point is one radius away from the box's corner. On
                            // a circular corner the middle is about 0.41 of that away when rounded
                            // and a full radius when notched, so the limits 0.5 and 0.6 separate
                            // the two.
                            const double toStart = std::hypot(double(x1 - n.outline[0].x), double(n.outline[0].y - y0));
                            if (corner == 1)
                                EXPECT_LT(toCorner, 0.5 * toStart) << what << ": rounded";
                            else
                                EXPECT_GT(toCorner, 0.6 * toStart) << what << ": notched";
                        }
                        // The second branch is reached only with shading on, since an unshadowed,
                        // unshaded box has been dealt with. A shadow or a curved edge makes the
                        // filled area more than one plain rectangle.
                        if (!shadow && !shading)
                            EXPECT_EQ(n.fills, 0) << what;
                        else if (corner == 0 && !shadow)
                            EXPECT_EQ(n.fills, 1) << what << ": a square shade is one rectangle";
                        else
                            EXPECT_GT(n.fills, 1) << what << ": a region becomes several rectangles";
                    }
    }
    // Detached first so that the handle is deleted once, by the call below, and not again by the
    // CDC's destructor.
    dc.Detach();
    ::DeleteDC(printer);
}

// The box sizes: one-line entries when nothing asks for a box, heights from
// the fonts, half-slots for the ancestry chart, and the refusal when a box
// cannot fit.
TEST(ChartBox, WallChartBoxSizes)
{
    // Point sizes become units as points / 72 of an inch, cut to a whole number: 10 pt is 138 and
    // 8 pt is 111 thousandths. A line of text then takes 13/10 of that.
    const int fonts[4] = {14, 10, 10, 8};
    const int noFonts[4] = {0, 0, 0, 0};
    // Starts from the default settings and changes only what a row names, so a changed default can
    // alter the expected sizes.
    auto with = [](void (*set)(ChartBoxSettings&)) {
        ChartBoxSettings s;
        set(s);
        return s;
    };
    // A height of 1 stands for a one-line entry without a box. In the boxed rows the 100 added to
    // the text is 50 above and 50 below, the square corner's inset, and the divisor for the slots
    // adds another 100 between boxes (10 in hundredths). 0-point fonts work out as 1 point: 13 x
    // 13 / 10 = 16.
    struct Case {
        ChartBoxSettings s;
        const int* points;
        int width, height, lowRes;
        bool half;
        int boxHeight, slots, usable;
        bool fits;
        const char* why;
    } cases[] = {
        {with([](ChartBoxSettings& s) { s.wcID = 1; s.wcDthCs = 1; s.wcBirth = 1; }), fonts, 10000, 7500, 0, true,
         1, 0, 0, true, "ID, cause of death and an event without date or place: one-line entries"},
        {with([](ChartBoxSettings& s) { s.wcORV = 1; }), fonts, 10000, 7500, 0, true, 1, 0, 0, true,
         "the ORV line counts only with the ORV display option"},
        // name 10 pt: 138 x 13 / 10 = 179; birth and death with date and
        // place: 4 lines of 8 pt = 111 x 4 x 13 / 10 = 577; square box: + 100.
        {with([](ChartBoxSettings& s) { s.box = 1; s.wcBirth = 1; s.wcDeath = 1; s.wcDate = 1; s.wcPlace = 1; }),
         fonts, 10000, 7500, 0, true, 856, 15000 / 956, 0, true, "a square box, two events of two lines"},
        {with([](ChartBoxSettings& s) { s.box = 1; s.wcBirth = 1; s.wcDeath = 1; s.wcDate = 1; s.wcPlace = 1; }),
         fonts, 10000, 7500, 0, false, 856, 7500 / 956, 0, true, "the descendancy chart counts whole slots"},
        {with([](ChartBoxSettings& s) { s.wcCVN = 1; s.wcORV = 1; s.showOrv = 1; }), fonts, 1000, 750, 1, false,
         16 + 14, 750 / (30 + 10), 0, true, "hundredths: name 16, the CVN line carrying the letters 14"},
        {with([](ChartBoxSettings& s) { s.box = 1; s.photoOpt = 1; s.photoY = 9000; }), fonts, 10000, 7500, 0,
         false, 100 + 179 + 9000 + 50, 1, 0, false, "a box taller than the page is refused"},
        {with([](ChartBoxSettings& s) { s.box = 1; s.gensPg = 0; }), noFonts, 10000, 7500, 0, true,
         100 + 16, 15000 / (100 + 16 + 100), 0, true,
         "GensPg 0 and 0-point fonts are clamped"},
    };
    for (const Case& c : cases) {
        // With half set the page is counted in half-slots, twice its height: 15000 / 956 gives 15,
        // where whole slots give 7500 / 956 = 7.
        const ChartBoxLayout L = ComputeChartBoxLayout(c.s, c.width, c.height, c.points, c.lowRes, c.half);
        EXPECT_EQ(L.height, c.boxHeight) << c.why;
        // One-line entries are checked for their height and fit alone; slots and pitch are
        // compared only for real boxes.
        if (c.boxHeight > 1) {
            // A refused box still reports its full height (9329 on a page of 7500) and one slot,
            // so a caller has to look at fits and cannot tell from the slots.
            EXPECT_EQ(L.slotsPerPage, c.fits ? c.slots : 1) << c.why;
            EXPECT_GT(L.pitch, 0) << c.why;
            const int factor = c.half ? 2 : 1;
            if (c.fits) {
                // The pitch spreads the remainder over the page: 15 half-slots give 15000 / 15 =
                // 1000 where 956 were needed, and 7 whole slots give 1071.
                EXPECT_EQ(L.pitch, factor * c.height / L.slotsPerPage) << c.why;
                EXPECT_LT(L.usableSlots, L.slotsPerPage + 1) << c.why;
            }
        }
        EXPECT_EQ(L.fits, c.fits) << c.why;
    }
    // A box that keeps two lines for a wrapped name line is one name line
    // (10 pt: 179) taller.
    ChartBoxSettings twoLines;
    // The same box as the 856 row above, so that the last argument, 2, is the only difference.
    twoLines.box = twoLines.wcBirth = twoLines.wcDeath = twoLines.wcDate = twoLines.wcPlace = 1;
    EXPECT_EQ(ComputeChartBoxLayout(twoLines, 10000, 7500, fonts, 0, true, 2).height, 856 + 179);
    // Rounded corners grow the box by 2 (rv - cv) and give the common radius.
    ChartBoxSettings s;
    s.box = 1;
    s.boxCorner = 1;
    s.wcBirth = 1;
    s.wcDate = 1;
    // The default settings ask for no box, so this one gives the height 1 of a one-line entry.
    const ChartBoxLayout square = ComputeChartBoxLayout(ChartBoxSettings{}, 10000, 7500, fonts, 0, true);
    const ChartBoxLayout rounded = ComputeChartBoxLayout(s, 10000, 7500, fonts, 0, true);
    // A rounded box has 20 above and below instead of 50, then the name line and one line for the
    // birth's date: 40 + 179 + 144 = 363.
    const int text = 40 + 179 + 111 * 13 / 10;
    // The radii follow from the height of the text before the corners are added; taking the grown
    // height would give larger ones. For 363 rv is about 85 and cv about 60, so the box grows by
    // about 50.
    const ChartBoxRadii r = ComputeChartBoxRadii(text, 0, 1000, 0, 1);
    EXPECT_EQ(square.height, 1);
    EXPECT_EQ(rounded.height, text + 2 * (r.rv - r.cv));
    EXPECT_EQ(rounded.radius, r.rv);
}

// A page of every box style, as the printer and an RTF file show it.
class CBoxStylesPage : public CReport {
public:
    CString GetTitle() override { return L"Chart box styles"; }
    int CollectData(CPrintInfo*, int, int, CDC*, int) override { return 1; }
    // Answers with the path set beforehand instead of opening a dialog, so the test runs
    // unattended. m_rtfPath has to be filled before the report is written as RTF.
    int ShowSaveRtfDialog(CString& path) override
    {
        path = m_rtfPath.c_str();
        return 1;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        CReport::OnBeginPrinting(pDC, pInfo);
        // Without a context there is nothing to measure the page by, and the flag keeps a second
        // call from making the font again.
        if (!pDC || m_bResourcesCreated)
            return;
        SetRtfPageFromPrinter(pDC);
        // A negative height asks for the size of the characters without the font's internal
        // leading; 90 thousandths of an inch is about 6.5 points.
        m_font.Reset(::CreateFontW(-90, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        m_bResourcesCreated = 1;
    }
    void RenderPage(CDC* pDC, CPrintInfo*) override
    {
        const scoped::Pen pen(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
        const scoped::Brush shade(::CreateSolidBrush(GetReportsWallShadeColor()));
        const scoped::Brush shadow(::CreateSolidBrush(GetReportsWallShadowColor()));
        const HDC dc = pDC->m_hDC;
        ::SelectObject(dc, m_font.Get());
        ::SetTextAlign(dc, TA_TOP | TA_LEFT);
        ::SetBkMode(dc, TRANSPARENT);
        OutputText(pDC, 500, -300, L"Chart box styles: corners square, rounded, notched; lines thin, thick, double");
        static const wchar_t* corners[3] = {L"square", L"rounded", L"notched"};
        static const wchar_t* lines[3] = {L"thin", L"thick", L"double"};
        // Nine rows by four columns show all 36 styles.
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 4; ++col) {
                // Rows run through the three lines within each corner, columns through shadow and
                // shade: row 5, column 3 is rounded (5 / 3), double (5 % 3), with shadow and
                // shade.
                const int corner = row / 3, line = row % 3, shadowOn = col & 1, shadeOn = col >> 1;
                // Boxes of 1750 by 900 leave gaps of 150 and 180. The last one ends at 7950 across
                // and 10140 down, inside a Letter page of 8500 by 11000.
                const int x = 500 + col * 1900, y = -600 - row * 1080;
                RECT text{};
                DrawChartBoxShape(this, pDC, x, y, x + 1750, y - 900, line, corner, shadowOn, shadeOn, 0, pen.Get(),
                                  &text, 1, shade.Get(), shadow.Get(), 0, 0);
                // The label starts at the text rectangle the drawing returned, so a wrong inset
                // shows on the page as text touching the line or the notch.
                OutputText(pDC, text.left, text.top,
                           CString(corners[corner]) + L", " + lines[line]);
                // y grows upward, so the second line is 130 lower by subtraction.
                OutputText(pDC, text.left, text.top - 130,
                           CString(shadowOn ? L"shadow" : L"no shadow") + (shadeOn ? L", shaded" : L""));
            }
    }
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override { WriteRtfFileAndOpen(pDC, pInfo); }
    scoped::Font m_font;
    std::wstring m_rtfPath;
};

// Takes the place of the step that opens a finished RTF file, so that no other program starts
// during the test.
void NoOpen(const wchar_t*) {}

TEST(ChartBox, AllStylesPrintedOnOnePage)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->MDIGetActive()->GetActiveView();
    PrintThroughView(view, frame, new CBoxStylesPage);
    // The hook is shared by the whole program: it must be in place before the file is written, and
    // the old one is put back for the tests that follow.
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    auto* rtf = new CBoxStylesPage;
    // Any file from an earlier run is deleted before writing, so that the bytes read below can
    // only come from this one.
    rtf->m_rtfPath = CheckFolder() + L"\\chart-box-styles.rtf";
    ::DeleteFileW(rtf->m_rtfPath.c_str());
    WriteRtfThroughView(view, frame, rtf);
    SetRtfOpenHook(old);
    const std::string bytes = testpaths::ReadFileBytes(CheckFolder() + L"\\chart-box-styles.rtf");
    EXPECT_NE(bytes.find("\\shp"), std::string::npos) << "the boxes are RTF shapes";
    ExpectedTexts expect;
    expect.key = L"chart-box-styles";
    // The same words as GetTitle returns; the two have to be changed together.
    expect.job = L"Chart box styles";
    expect.artefact = L"chart-box-styles";
    // Each text is a label as RenderPage puts it together, one for each corner and one for the
    // second line, so a change of wording there has to be made here too.
    expect.pdfTexts = {L"square, thin", L"rounded, double", L"notched, thick", L"shadow, shaded"};
    expect.rtfTexts = expect.pdfTexts;
    WriteExpectedTexts(expect);
}

} // namespace
