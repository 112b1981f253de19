// render/ChartBox.cpp
// Chart boxes and the wall charts' box sizes (see ChartBox.h; keeps its
// invariants (1)-(3)).
#include "render/ChartBox.h"

#include "afx/afxwin.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/UserEvent.h"
#include "reports/framework/Report.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box-drawing constants, thousandths / hundredths.
struct BoxUnits {
    // A gap separates the two lines of a double outline and a shadow is an offset. The insets hold
    // text off the frame. DrawChartBoxShape converts each to device units before use.
    int inch, gap, shadow, insetSquare, insetRounded;
};
// Both tables describe the same physical sizes: a gap of 20 in thousandths and of 2 in hundredths
// are both 0.02 inch. A change to one needs the same change in the other, or boxes will differ
// between the two resolutions.
const BoxUnits kHigh{1000, 20, 80, 50, 20};
const BoxUnits kLow{100, 2, 8, 5, 2};

// The corner growth factor of a length in inches: H^0.33 above one inch,
// the square root below.
double CornerFactor(double inches)
{
    // A zero or negative length gives no corner; it also keeps std::pow and std::sqrt away from
    // negative arguments, which would yield NaN.
    if (inches <= 0)
        return 0;
    return inches > 1 ? std::pow(inches, 0.33) : std::sqrt(inches);
}

// The context's mapping, saved whole: switching to MM_TEXT and back to an
// anisotropic mode would lose its extents (the preview's metafile).
struct SavedMapping {
    HDC dc = nullptr;
    int mode = 0;
    SIZE wExt{}, vExt{};
    POINT wOrg{}, vOrg{};
    explicit SavedMapping(HDC d) : dc(d)
    {
        // Everything is read before the caller changes the mode. The copy is plain data, so
        // nothing is put back until Restore is called.
        mode = ::GetMapMode(dc);
        ::GetWindowExtEx(dc, &wExt);
        ::GetViewportExtEx(dc, &vExt);
        ::GetWindowOrgEx(dc, &wOrg);
        ::GetViewportOrgEx(dc, &vOrg);
    }
    void Restore() const
    {
        ::SetMapMode(dc, mode);
        // The other modes have fixed extents, so only these two need them written back. The mode
        // must be set first because GDI ignores extent calls in a fixed mode, and the window
        // extent goes before the viewport extent, as isotropic mode requires.
        if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
            ::SetWindowExtEx(dc, wExt.cx, wExt.cy, nullptr);
            ::SetViewportExtEx(dc, vExt.cx, vExt.cy, nullptr);
        }
        ::SetWindowOrgEx(dc, wOrg.x, wOrg.y, nullptr);
        ::SetViewportOrgEx(dc, vOrg.x, vOrg.y, nullptr);
    }
};

// Device length of a logical length along x or y (positive).
int DevLength(HDC dc, int length, bool vertical)
{
    if (!dc || length == 0)
        return std::abs(length);
    // Transforming two points and subtracting cancels the window and viewport origins, leaving the
    // scale alone. The absolute value covers mappings whose y axis points up.
    POINT p[2] = {{0, 0}, {vertical ? 0 : length, vertical ? length : 0}};
    ::LPtoDP(dc, p, 2);
    return vertical ? std::abs(p[1].y - p[0].y) : std::abs(p[1].x - p[0].x);
}

// The box shape as a region in device units (y down): square, rounded
// (corner-inscribed ellipses) or notched (corner-centred ellipses cut out).
HRGN BoxRegion(const RECT& b, int corner, const ChartBoxRadii& r)
{
    // A radius of zero on either axis would make degenerate ellipses, so such a box falls back to
    // a plain rectangle, as OutlinePath does under the same test.
    if (corner == kCornerSquare || r.rh <= 0 || r.rv <= 0)
        return ::CreateRectRgn(b.left, b.top, b.right, b.bottom);
    if (corner == kCornerRounded) {
        // The rounded shape is a union: this upright strip between the corners, the level band in
        // parts[0], and one ellipse of full width 2 * rh and height 2 * rv in each corner. The
        // caller owns the returned region and must delete it.
        HRGN all = ::CreateRectRgn(b.left + r.rh, b.top, b.right - r.rh, b.bottom);
        const RECT parts[5] = {{b.left, b.top + r.rv, b.right, b.bottom - r.rv},
                               {b.left, b.top, b.left + 2 * r.rh + 1, b.top + 2 * r.rv + 1},
                               {b.right - 2 * r.rh, b.top, b.right + 1, b.top + 2 * r.rv + 1},
                               {b.left, b.bottom - 2 * r.rv, b.left + 2 * r.rh + 1, b.bottom + 1},
                               {b.right - 2 * r.rh, b.bottom - 2 * r.rv, b.right + 1, b.bottom + 1}};
        for (int i = 0; i < 5; ++i) {
            scoped::Region piece(i == 0 ? ::CreateRectRgnIndirect(&parts[i])
                                        : ::CreateEllipticRgnIndirect(&parts[i]));
            ::CombineRgn(all, all, piece.Get(), RGN_OR);
        }
        // The ellipses reach one unit past the box for the outline's pixels.
        scoped::Region clip(::CreateRectRgn(b.left, b.top, b.right, b.bottom));
        ::CombineRgn(all, all, clip.Get(), RGN_AND);
        return all;
    }
    HRGN all = ::CreateRectRgn(b.left, b.top, b.right, b.bottom);
    const POINT corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    for (const POINT& c : corners) {
        // GDI leaves out the right and bottom edges of an ellipse's bounds, so the extra unit
        // keeps the cut symmetrical about the corner point. Only the quarter lying inside the box
        // removes anything.
        scoped::Region cut(::CreateEllipticRgn(c.x - r.rh, c.y - r.rv, c.x + r.rh + 1, c.y + r.rv + 1));
        ::CombineRgn(all, all, cut.Get(), RGN_DIFF);
    }
    return all;
}

// The outline of the box as one closed path (device units, y down), so
// that its corners stay joined to its sides on paper and in the word
// processor: clockwise from the top edge's left end, each corner a quarter
// of an ellipse of radii rh, rv in kCornerSteps straight pieces, centred
// inside the box (rounded) or on the box's corner (notched).
const int kCornerSteps = 8;

std::vector<POINT> OutlinePath(const RECT& b, int corner, const ChartBoxRadii& r)
{
    if (corner == kCornerSquare || r.rh <= 0 || r.rv <= 0)
        return {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    const int rh = r.rh, rv = r.rv;
    // Each corner: where the side before it ends (a), the corner (c) and
    // where the side after it begins (e).
    const POINT corners[4][3] = {
        {{b.right - rh, b.top}, {b.right, b.top}, {b.right, b.top + rv}},
        {{b.right, b.bottom - rv}, {b.right, b.bottom}, {b.right - rh, b.bottom}},
        {{b.left + rh, b.bottom}, {b.left, b.bottom}, {b.left, b.bottom - rv}},
        {{b.left, b.top + rv}, {b.left, b.top}, {b.left + rh, b.top}},
    };
    std::vector<POINT> path;
    path.reserve(4 * (kCornerSteps + 1));
    const double quarter = std::acos(0.0);
    for (const auto& k : corners) {
        const POINT a = k[0], c = k[1], e = k[2];
        // For a rounded corner a + e - c is the fourth point of the rectangle spanned by the
        // corner: at the top right, (right - rh, top + rv). A notch turns about the corner itself,
        // which bends the same quarter inward.
        const POINT centre = corner == kCornerRounded ? POINT{a.x + e.x - c.x, a.y + e.y - c.y} : c;
        for (int i = 0; i <= kCornerSteps; ++i) {
            // The angle runs from a (i = 0) to e (i = 8), so both ends meet the straight sides
            // exactly. With both radii 100, the middle step i = 4 lies 29 units in from each side
            // when rounded and 71 when notched.
            const double t = quarter * i / kCornerSteps, ca = std::cos(t), sa = std::sin(t);
            path.push_back(POINT{centre.x + (LONG)std::lround((a.x - centre.x) * ca + (e.x - centre.x) * sa),
                                 centre.y + (LONG)std::lround((a.y - centre.y) * ca + (e.y - centre.y) * sa)});
        }
    }
    return path;
}

void DrawOutline(CReport* report, CDC* pDC, const RECT& b, int corner, const ChartBoxRadii& r)
{
    // The path gives 4 points for a square box and 36 otherwise, and does not repeat its first
    // point at the end.
    const std::vector<POINT> path = OutlinePath(b, corner, r);
    report->Polyline(pDC, path.data(), (int)path.size(), true);
}

} // namespace

// Works out the corner radii (rh, rv) and their 45 degree offsets (ch, cv), each about the radius
// divided by the square root of 2. A positive radius replaces only the vertical one; the
// horizontal one still follows the width. For a rounded or notched box 1000 high and 999 wide at
// 1000 units per inch, rv and rh are 141, cv is 99 and ch is 100.
ChartBoxRadii ComputeChartBoxRadii(int height, int width, int inch, int radius, int corner)
{
    ChartBoxRadii r;
    if (inch <= 0)
        return r;
    const double root2 = std::sqrt(2.0);
    r.rv = radius > 0 ? radius : (int)(root2 * 0.1 * CornerFactor((double)height / inch) * inch);
    if (corner == kCornerRounded || corner == kCornerNotched) {
        r.cv = (int)std::sqrt((double)r.rv * r.rv / 2);
        if (width > 0) {   // a zero width keeps square corners
            const double f = CornerFactor((double)(width + 1) / inch);
            r.ch = (int)(0.1 * f * inch);
            r.rh = (int)(root2 * 0.1 * f * inch);
        }
    }
    return r;
}

// Works in device units throughout: converts the rectangle, takes off the shadow, derives the
// radii, draws if asked, then insets the text rectangle and converts it back. With draw zero it
// only measures, and since the geometry is shared, the measured text rectangle equals the drawn
// one.
void DrawChartBoxShape(CReport* report, CDC* pDC, int left, int top, int right, int bottom, int line, int corner,
                       int shadow, int shade, int radius, HPEN pen, RECT* textRect, int draw, HBRUSH shadeBrush,
                       HBRUSH shadowBrush, int lowRes, int forcePen)
{
    const BoxUnits& u = lowRes ? kLow : kHigh;
    const HDC dc = pDC ? pDC->m_hDC : nullptr;
    corner = std::max(0, std::min(2, corner));
    line = std::max(0, std::min(2, line));
    // Logical to device units; without a context they are the same.
    POINT p[2] = {{left, top}, {right, bottom}};
    if (dc)
        ::LPtoDP(dc, p, 2);
    // Sorting the converted corners gives a top smaller than the bottom whichever way the caller's
    // y axis points; the regions and insets below rely on that.
    RECT b{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
    const int inch = std::max(1, DevLength(dc, u.inch, false));
    const int gap = DevLength(dc, u.gap, false);
    const int gapV = DevLength(dc, u.gap, true);
    const int offX = DevLength(dc, u.shadow, false), offY = DevLength(dc, u.shadow, true);
    // A notched box's text keeps the rounded box's inset too: the corner
    // of its text rectangle would otherwise lie on the notch's curve.
    const int inset = corner == kCornerSquare ? u.insetSquare : u.insetRounded;
    const int insetX = DevLength(dc, inset, false), insetY = DevLength(dc, inset, true);
    const int radiusDev = radius > 0 ? DevLength(dc, radius, true) : 0;

    // The box shrinks by the shadow's offset, so box and shadow together stay inside the rectangle
    // that was passed in. This must precede the radii, which follow the reduced size.
    if (shadow) {
        b.right -= offX;
        b.bottom -= offY;
    }
    const ChartBoxRadii r = ComputeChartBoxRadii(b.bottom - b.top, b.right - b.left, inch, radiusDev, corner);

    if (draw && dc && report) {
        // With the mode at MM_TEXT and both origins at zero, logical units equal device units, so
        // the converted coordinates can be drawn as they are.
        const SavedMapping saved(dc);
        ::SetMapMode(dc, MM_TEXT);
        ::SetWindowOrgEx(dc, 0, 0, nullptr);
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
        // Device coordinates were taken with the origins in force.
        const HGDIOBJ oldPen = pen ? ::SelectObject(dc, pen) : ::GetCurrentObject(dc, OBJ_PEN);
        // The given pen serves only thick lines, or any line when forcePen is set; otherwise the
        // pen that was already in the context draws the outline.
        if (pen && line != kLineThick && !forcePen)
            ::SelectObject(dc, oldPen);
        scoped::Region shape(BoxRegion(b, corner, r));
        if (shadow && shadowBrush) {
            // The shadow is the shape moved by the offset minus the shape itself. Without the
            // subtraction it would fill most of the interior of a box that has no shade.
            // CombineRgn needs an existing destination region, hence the empty rectangle.
            scoped::Region moved(::CreateRectRgn(0, 0, 0, 0));
            ::CombineRgn(moved.Get(), shape.Get(), nullptr, RGN_COPY);
            ::OffsetRgn(moved.Get(), offX, offY);
            ::CombineRgn(moved.Get(), moved.Get(), shape.Get(), RGN_DIFF);
            report->FillRgn(pDC, moved.Get(), shadowBrush);
        }
        if (shade && shadeBrush) {
            if (corner == kCornerSquare)
                report->FillRect(pDC, b, shadeBrush);
            else
                report->FillRgn(pDC, shape.Get(), shadeBrush);
        }
        // The outline comes after the fills, which would otherwise cover its inner pixels.
        DrawOutline(report, pDC, b, corner, r);
        if (line == kLineDouble) {
            const RECT inner{b.left + gap, b.top + gapV, b.right - gap, b.bottom - gapV};
            DrawOutline(report, pDC, inner, corner, r);
        }
        ::SelectObject(dc, oldPen);
        saved.Restore();
    }
    // This stands outside the drawing block so that a measuring call also keeps the text inside
    // the inner line.
    if (line == kLineDouble)
        b = RECT{b.left + gap, b.top + gapV, b.right - gap, b.bottom - gapV};
    RECT t{b.left + insetX, b.top + insetY, b.right - insetX, b.bottom - insetY};
    // The text rectangle's corner is put on the curve's 45 degree point. With rh 141 and ch 100, a
    // rounded box moves its sides in by 41 and a notched one by 100, besides the plain inset.
    if (corner == kCornerRounded) {
        t.left += r.rh - r.ch;
        t.right -= r.rh - r.ch;
        t.top += r.rv - r.cv;
        t.bottom -= r.rv - r.cv;
    } else if (corner == kCornerNotched) {
        t.left += r.ch;
        t.right -= r.ch;
        t.top += r.cv;
        t.bottom -= r.cv;
    }
    if (!textRect)
        return;
    // The conversion back relies on the caller's mapping, which Restore has already reinstated if
    // anything was drawn. In a mapping with y upward the resulting top is greater than the bottom.
    POINT q[2] = {{t.left, t.top}, {t.right, t.bottom}};
    if (dc)
        ::DPtoLP(dc, q, 2);
    *textRect = RECT{q[0].x, q[0].y, q[1].x, q[1].y};
}

std::wstring ChartBoxCellWords(int line, int shadow, int shadeColor)
{
    // Twips as printed: the thin pen about half a point, the thick one
    // 0.01 inch; a double line two thin ones.
    const wchar_t* style = line == kLineThick ? L"\\brdrs\\brdrw15" : line == kLineDouble ? L"\\brdrdb\\brdrw10"
                                                                                         : L"\\brdrs\\brdrw10";
    std::wstring words;
    // In RTF a border's style words apply to the side named just before them, so style and shadow
    // are repeated for all four sides.
    for (const wchar_t* side : {L"\\clbrdrl", L"\\clbrdrt", L"\\clbrdrr", L"\\clbrdrb"}) {
        words += side;
        words += style;
        if (shadow)
            words += L"\\brdrsh";
    }
    // The number is an index into the RTF colour table; zero or less leaves the cell without a
    // background.
    if (shadeColor > 0)
        words += L"\\clcbpat" + std::to_wstring(shadeColor);
    return words;
}

// ---- Box sizes ------------------------------------------------------------------------

ChartBoxSettings ReadChartBoxSettings(const ReportSettingsSnapshot& run, bool descendancy)
{
    const wchar_t* s = descendancy ? L"DescRpt" : L"AncRpt";
    ChartBoxSettings c;
    // The chart width is divided by this, so it is held to at least 1.
    c.gensPg = std::max(1, run.Int(s, L"GensPg", 3));
    c.box = run.Int(s, L"Box");
    c.boxLine = run.Int(s, L"BoxLine");
    c.boxCorner = run.Int(s, L"BoxCorner");
    c.boxShadow = run.Int(s, L"BoxShadow");
    c.photoOpt = run.Int(s, L"PhotoOpt");
    c.photoX = run.Int(s, L"PhotoX", 1000);
    c.photoY = run.Int(s, L"PhotoY", 1000);
    c.photoPlace = run.Int(s, L"PhotoPlace", 3);
    c.wcBirth = run.Int(s, L"WCBirth");
    c.wcChr = run.Int(s, L"WCChr");
    c.wcBorC = run.Int(s, L"WCBorC");
    c.wcDeath = run.Int(s, L"WCDeath");
    c.wcBurial = run.Int(s, L"WCBurial");
    c.wcDorBu = run.Int(s, L"WCDorBu");
    c.wcMar = run.Int(s, L"WCMar");
    c.wcDate = run.Int(s, L"WCDate");
    c.wcPlace = run.Int(s, L"WCPlace");
    c.wcDNP = run.Int(s, L"WCDNP");
    c.wcDescr = run.Int(s, L"WCDescr");
    c.wcID = run.Int(s, L"WCID");
    c.wcDthCs = run.Int(s, L"WCDthCs");
    c.wcCVN = run.Int(s, L"WCCVN");
    c.wcORV = run.Int(s, L"WCORV");
    c.wcLpt = run.Int(s, L"WCLpt", descendancy ? 1 : 0);
    // Counts the note settings that are filled in, 0 to 2; the height calculation multiplies by
    // it.
    c.notes = !run.Text(s, L"WCNote1").empty() + !run.Text(s, L"WCNote2").empty();
    for (const wchar_t* key : {L"WCEvent1", L"WCEvent2"}) {
        const std::wstring title = run.Text(s, key);
        CEventType type;
        // An event setting that is empty or matches no event type takes no room. The two keys are
        // counted separately, so the same title in both counts twice.
        if (title.empty() || K5_FindEventTypeByTitle(title.c_str(), &type) <= 0)
            continue;
        ++c.customEvents;
        if (c.wcDescr && type.GetFlag(1))
            ++c.customDescriptions;
    }
    c.showOrv = run.Options.m_nShowOrvRpt;
    return c;
}

// Estimates the box width first, because it limits the photo and sets the horizontal corner loss,
// then the height from text, photo and corners, and last how many such boxes share a page. Lengths
// are in thousandths of an inch, or hundredths with lowRes.
ChartBoxLayout ComputeChartBoxLayout(const ChartBoxSettings& s, int printableWidth, int printableHeight,
                                     const int points[4], int lowRes, bool halfSlots, int nameLines)
{
    const int U = lowRes ? 100 : 1000;
    const int S = lowRes ? 10 : 100;
    auto k = [lowRes](int high) { return lowRes ? high / 10 : high; };
    int pt[4];
    for (int i = 0; i < 4; ++i)
        pt[i] = std::max(1, points[i]);   // keeps (3): a 0-point font has a pitch too
    ChartBoxLayout out;
    // Events and their lines.
    int events = s.customEvents;
    int linesPerEvent = 0;
    // The switches are added up as counts, which presumes each is 0 or 1.
    const int chosen = s.wcBirth + s.wcChr + s.wcBorC + s.wcDeath + s.wcBurial + s.wcDorBu + s.wcMar;
    if (chosen > 0 || events > 0) {
        events += chosen;
        linesPerEvent = s.wcDate + s.wcPlace + s.wcDNP;
    }
    const int orvLine = s.wcORV && s.showOrv;
    const int lpt = std::max(0, s.wcLpt);
    if (!linesPerEvent && !s.wcCVN && !orvLine && !s.notes && !s.photoOpt && !s.box)
        return out;   // one-line entries
    const int gensPg = std::max(1, s.gensPg);
    const int photoX = std::max(1, lowRes ? s.photoX / 10 : s.photoX);
    const int photoY = lowRes ? s.photoY / 10 : s.photoY;
    int width = printableWidth / gensPg - k(200);
    int allowance = 0;
    if (s.box) {
        if (s.boxShadow) {
            width -= k(80);
            allowance += k(80);
        }
        if (s.boxCorner == kCornerRounded || s.boxCorner == kCornerNotched) {
            // Only the horizontal radius is wanted, so the height is 0. The function adds 1 to its
            // width, which the width - 1 cancels.
            const ChartBoxRadii r = ComputeChartBoxRadii(0, width - 1, U, 0, s.boxCorner);
            // r and c of the width: rh and its corner offset.
            const int c = (int)std::sqrt((double)r.rh * r.rh / 2);
            allowance += k(40);   // both text insets (DrawChartBoxShape)
            width -= (s.boxCorner == kCornerRounded ? 2 * (r.rh - c) : 2 * c) + k(40);
        } else {
            allowance += k(100);
            width -= k(100);
        }
        if (s.boxLine) {
            allowance += k(60);
            width -= k(60);
        }
    }
    // A photo wider than the box is scaled down in proportion: 1000 by 1500 in a width of 800
    // becomes 1200 high. The 64-bit product avoids overflow, and a negative width counts as 0.
    const int photoH = width < photoX ? (int)((long long)photoY * std::max(0, width) / photoX) : photoY;
    // The point size is turned into units and truncated before the line count and the 1.3 line
    // spacing apply: 3 lines of 10 points in thousandths give 138 * 3 * 13 / 10 = 538.
    auto lines = [U](int points, int n) { return points * U / 72 * n * 13 / 10; };
    int other = s.customDescriptions + events * linesPerEvent + s.wcDthCs + s.wcID + s.wcCVN;
    // This item gets a line of its own only when there is neither a wcCVN line nor an event date
    // line to count it with.
    if (orvLine && !s.wcCVN && (!s.wcDate || events == 0))
        ++other;
    const int text = allowance + lines(pt[2], std::max(1, nameLines)) + lines(pt[3], other + s.notes * (lpt + 1));
    int height = text;
    // Below 3 the photo stands beside the text and the taller of the two decides; from 3 on their
    // heights add up, with a 0.05 inch gap.
    if (s.photoOpt)
        height = s.photoPlace < 3 ? std::max(text, allowance + photoH) : text + photoH + k(50);
    if (s.box && (s.boxCorner == kCornerRounded || s.boxCorner == kCornerNotched)) {
        const int shadowAllowance = s.boxShadow ? k(80) : 0;
        // Width 0 leaves out the horizontal radii, and the rounded style serves both cases because
        // rv and cv come out the same for a notch. The radius is kept in out.radius because one
        // recomputed from the enlarged height would be bigger.
        const ChartBoxRadii r = ComputeChartBoxRadii(height - shadowAllowance, 0, U, 0, kCornerRounded);
        height += s.boxCorner == kCornerRounded ? 2 * (r.rv - r.cv) : 2 * r.cv;
        out.radius = r.rv;
    }
    out.height = std::max(2, height);
    const int P = std::max(0, printableHeight);
    const int heading = (pt[0] * U / 72 + pt[1] * U / 72) * 15 / 10;
    const int factor = halfSlots ? 2 : 1;
    // The truncating division counts whole slots, and the pitch then spreads the remainder over
    // them. With P 10000, height 1100 and S 100 there are 8 slots at a pitch of 1250. Half slots
    // double the count to 16 while the pitch stays 1250, the spacing of whole boxes.
    out.slotsPerPage = factor * P / (out.height + S);
    if (out.slotsPerPage <= 0) {
        out.fits = false;   // keeps (3): the caller refuses the chart
        out.slotsPerPage = 1;
    }
    out.pitch = std::max(1, factor * P / out.slotsPerPage);
    // The heading's height comes off the page before the slots are counted: with 498 units of
    // heading in that example, 9502 / 1250 leaves 7 usable slots, or 15 half slots.
    out.usableSlots = std::max(0, factor * (P - heading) / out.pitch);
    if (out.usableSlots <= 0)
        out.fits = false;
    return out;
}

namespace {

ChartBoxLayout LayoutChartBoxes(const ReportSettingsSnapshot& run, CDC* pDC, bool descendancy, int nameLines, int gensPg)
{
    ChartBoxSettings s = ReadChartBoxSettings(run, descendancy);
    if (gensPg > 0)
        s.gensPg = gensPg;
    const COptions& o = run.Options;
    // The order matters: ComputeChartBoxLayout uses the first two sizes for the heading, the third
    // for the names and the fourth for the other lines.
    const int fonts[4] = {descendancy ? kFontDescMain : kFontAncMain, descendancy ? kFontDescGen : kFontAncGen,
                          descendancy ? kFontDescPrim : kFontAncPrim, descendancy ? kFontDescOther : kFontAncOther};
    int points[4];
    for (int i = 0; i < 4; ++i) {
        CString face;
        // Set before parsing, so 10 points stands if the description supplies no size.
        points[i] = 10;
        ParseFontDescription(o.m_fonts[fonts[i]], face, &points[i]);
    }
    PrintableAreaRecord area{};
    int lowRes = 0;
    if (pDC && pDC->m_hAttribDC) {
        const HDC dc = pDC->m_hAttribDC;
        // The unit reported here must agree with the mapping mode set next: hundredths go with
        // MM_LOENGLISH, thousandths with MM_HIENGLISH. The mode is not put back, so the caller's
        // context keeps it after the call.
        lowRes = GetPrintableArea(dc, run.DescRptWCPageLM, run.DescRptWCPageTM, run.DescRptWCPageRM,
                                  run.DescRptWCPageBM, area, 1) ? 1 : 0;
        ::SetMapMode(pDC->m_hDC, lowRes ? MM_LOENGLISH : MM_HIENGLISH);
        // In print preview the attribute context differs from the output one, and both need the
        // same units.
        if (pDC->m_hAttribDC != pDC->m_hDC)
            ::SetMapMode(dc, lowRes ? MM_LOENGLISH : MM_HIENGLISH);
    }
    // Ancestry charts count in half slots and descendancy charts in whole ones.
    return ComputeChartBoxLayout(s, area.width, area.height, points, lowRes, !descendancy, nameLines);
}

} // namespace

ChartBoxLayout LayoutAncestryChartBoxes(const ReportSettingsSnapshot& run, CDC* pDC, int nameLines, int gensPg)
{
    return LayoutChartBoxes(run, pDC, false, nameLines, gensPg);
}
ChartBoxLayout LayoutDescendancyChartBoxes(const ReportSettingsSnapshot& run, CDC* pDC, int nameLines, int gensPg)
{
    return LayoutChartBoxes(run, pDC, true, nameLines, gensPg);
}
