// render/ChartBox.h
// The boxes of the wall charts: DrawChartBoxShape draws one box (corner
// style, line style, shading, drop shadow) through a report's drawing
// primitives and gives back the rectangle free for text; the box-size
// computation gives the wall charts the height of one box, the slots of a
// page, their pitch and the common corner radius. The scrapbook, the event
// calendar and the box-style preview of the Reports sheet draw their boxes
// with the same routine.
//
// Units: logical units of the report's context, 0.001 inch (MM_HIENGLISH)
// or, in low-resolution mode, 0.01 inch (MM_LOENGLISH); y grows upward, so
// a box's top is its larger y. Every length constant has both values.
// Invariants:
//  (1) DrawChartBoxShape leaves the context's mapping (mode, extents,
//      origins) and its pen as it found them, and deletes its regions;
//  (2) the text rectangle does not depend on the draw flag;
//  (3) the box-size computation never divides by zero: generations per
//      page, font sizes and the slot count are at least 1, and a box or
//      line that does not fit the page is reported (fits = false).
// Calls: the report primitives (polylines, rectangle and region fills),
// the report settings, the event types, the page metrics.
#ifndef KYV_RENDER_CHARTBOX_H
#define KYV_RENDER_CHARTBOX_H

#include <windows.h>

#include <string>

struct ReportSettingsSnapshot;

class CReport;
class CDC;

// Corner styles (BoxCorner) and line styles (BoxLine).
enum ChartBoxCorner { kCornerSquare = 0, kCornerRounded = 1, kCornerNotched = 2 };
enum ChartBoxLine { kLineThin = 0, kLineThick = 1, kLineDouble = 2 };

// The radii of a box in device units: rv the vertical corner radius, rh
// the horizontal one (corners 1 and 2), cv and ch the offsets of the
// corner arc's middle (see ComputeChartBoxRadii).
struct ChartBoxRadii {
    int rv = 0, rh = 0, cv = 0, ch = 0;
};
// Radii of a box `height` by `width` device units with `inch` device units
// to the inch; radius > 0 is taken as rv. rv = sqrt 2 x 0.1 x f(H) inch,
// f = H^0.33 above one inch, else sqrt H; rh likewise from the width plus
// one; cv = sqrt(rv^2 / 2), ch = 0.1 x f(W) inch, all truncated.
ChartBoxRadii ComputeChartBoxRadii(int height, int width, int inch, int radius, int corner);

// Draws one chart box. (left, top, right, bottom): the whole area, shadow
// included, in logical units. pen: the pen of line style 1 (or of every
// style with forcePen). textRect receives the text rectangle in logical
// units. draw 0 only computes it. lowRes selects the hundredths values.
// Without a context, logical units are taken as device units (y down).
void DrawChartBoxShape(CReport* report, CDC* pDC, int left, int top, int right, int bottom, int line, int corner,
                       int shadow, int shade, int radius, HPEN pen, RECT* textRect, int draw, HBRUSH shadeBrush,
                       HBRUSH shadowBrush, int lowRes, int forcePen);

// The RTF words that frame a table cell as a chart box of the line style
// (thin, thick or double border on each side, shadowed with shadow) and
// shaded in the RTF colour shadeColor (0: no shading). A word processor's
// cell has square corners: the corner style stays the printed page's.
std::wstring ChartBoxCellWords(int line, int shadow, int shadeColor);

// ---- Box sizes of the wall charts ------------------------------------------------------

// The wall-chart settings of one chart section (AncRpt or DescRpt).
struct ChartBoxSettings {
    int gensPg = 3, box = 0, boxLine = 0, boxCorner = 0, boxShadow = 0;
    int photoOpt = 0, photoX = 1000, photoY = 1000, photoPlace = 3;
    int wcBirth = 0, wcChr = 0, wcBorC = 0, wcDeath = 0, wcBurial = 0, wcDorBu = 0, wcMar = 0;
    int wcDate = 0, wcPlace = 0, wcDNP = 0, wcDescr = 0;
    int wcID = 0, wcDthCs = 0, wcCVN = 0, wcORV = 0;
    int wcLpt = 0;
    int notes = 0;              // non-empty WCNote1, WCNote2
    int customEvents = 0;       // WCEvent1, WCEvent2 naming an existing event type
    int customDescriptions = 0; // of those, types carrying a description (with WCDescr)
    int showOrv = 0;            // the ORV display option
};
// Reads the section's settings (descendancy: DescRpt) of a run's settings
// and looks the two custom event titles up.
ChartBoxSettings ReadChartBoxSettings(const ReportSettingsSnapshot& run, bool descendancy);

// What the box-size computation gives.
struct ChartBoxLayout {
    int height = 1;             // box height without the spacing, 1: one-line entries
    int usableSlots = 0;        // slots below the heading of a column's first page
    int slotsPerPage = 0;
    int pitch = 0;              // slot pitch
    int radius = 0;             // common corner radius (rv), logical units
    bool fits = true;           // false: one box is taller than the page
};
// The computation on plain numbers: printable width and height and the
// four font sizes (points: title, generation heading, name, other text)
// in the chart's units (lowRes: hundredths); halfSlots for the ancestry
// chart; nameLines: the name-font lines the box keeps for its name line.
ChartBoxLayout ComputeChartBoxLayout(const ChartBoxSettings& s, int printableWidth, int printableHeight,
                                     const int points[4], int lowRes, bool halfSlots, int nameLines = 1);
// LayoutAncestryChartBoxes / LayoutDescendancyChartBoxes: the settings
// of the chart's section in the run's settings, its wall fonts and the wall-chart printable
// area of the context; the context is left in the chart's mapping mode.
// nameLines: the lines the box keeps for its name line, which wraps into
// the box when it is wider (1 or more); gensPg: the generations a sheet
// holds when the chart puts more on it than the setting (0: the setting).
ChartBoxLayout LayoutAncestryChartBoxes(const ReportSettingsSnapshot& run, CDC* pDC, int nameLines = 1, int gensPg = 0);
ChartBoxLayout LayoutDescendancyChartBoxes(const ReportSettingsSnapshot& run, CDC* pDC, int nameLines = 1,
                                           int gensPg = 0);

#endif
