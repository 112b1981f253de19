// ui/PageMetrics.h
// Printer page metrics for the report renderers and the report option
// dialogs: the paper size of a device context, the unprintable border of the
// default printer, and the printable area left by the user's margins. All
// lengths are in thousandths of an inch unless a comment says otherwise.
// Invariants:
//  (1) minimum margins are never below 250 (a quarter inch); on A4 paper
//      the bottom (portrait) or left (landscape) margin is at least 800;
//  (2) requested margins are raised to the minimum + 10 before the area is
//      computed; the caller's margins are never changed.
// Calls: GDI device capabilities; the common print dialog for the default
// printer.
#ifndef KYV_UI_PAGEMETRICS_H
#define KYV_UI_PAGEMETRICS_H

#include <windows.h>
#include <stdint.h>

struct MarginRecord {
    int32_t left;     // 0.001 inch
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct PrintableAreaRecord {
    int32_t x;        // top-left corner from the printer's printable origin
    int32_t y;
    int32_t width;
    int32_t height;
};

// Geometry of a printer page read from a device context, 0.001 inch.
struct PrinterGeometry {
    int32_t paperWidth, paperHeight;         // physical page
    int32_t printableWidth, printableHeight; // from the size in millimetres
    int32_t offsetX, offsetY;                // physical offsets of the printable area
};

const int32_t kMinPrinterMargin = 250;       // 0.001 inch
const int32_t kMinA4Margin = 800;            // bottom (portrait) or left (landscape) on A4
const int32_t kMaxPrintableExtent = 3200;    // 0.01 inch: 32 inches

// Paper width and height of dc in its logical units (both positive).
void GetPhysicalPageSize(SIZE& size, HDC dc);

// Reads the page geometry of a printer context in thousandths of an inch.
void ReadPrinterGeometry(HDC dc, PrinterGeometry& g);

// Minimum margins of a page geometry. paperSize and orientation are the
// device mode's (DMPAPER_A4 = 9; DMORIENT_PORTRAIT 1, DMORIENT_LANDSCAPE 2).
void MinMarginsFromGeometry(const PrinterGeometry& g, int paperSize, int orientation,
                            MarginRecord& margins);

// Minimum margins of a printer context with its device mode (may be null).
void GetPrinterMinMarginsOfDC(HDC dc, const DEVMODEW* devMode, MarginRecord& margins);

// The unprintable border of the default printer; 250 on every side when
// there is no default printer or its context cannot be had.
void GetPrinterMinMargins(MarginRecord& margins);

// Raises each margin of m to the printer's minimum when m + slack is below
// it; 1 when one was raised.
int ClampMarginsToPrinter(MarginRecord& m, int32_t slack);
// The same against given minimum margins.
int ClampMarginsTo(MarginRecord& m, const MarginRecord& minimum, int32_t slack);

// The printable area of dc for the requested margins. Returns 0 and the
// area in thousandths of an inch, or errorCode (not 0) when the area
// reaches beyond 32 inches; the area then stays in hundredths.
int GetPrintableArea(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     PrintableAreaRecord& area, int errorCode);
// The arithmetic of GetPrintableArea on a geometry and given minimums.
int PrintableAreaFromGeometry(const PrinterGeometry& g, const MarginRecord& minimum,
                              int32_t left, int32_t top, int32_t right, int32_t bottom,
                              PrintableAreaRecord& area, int errorCode);

#endif
