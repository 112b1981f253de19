// ui/PageMetrics.cpp
// Printer page metrics (see the header; keeps (1), (2)).
#include "ui/PageMetrics.h"

#include <commdlg.h>
#include <stdlib.h>

namespace {

// Device units of one axis to thousandths of an inch.
int32_t DeviceToMils(int value, int pixelsPerInch)
{
    // MulDiv multiplies in 64 bits and rounds, so large pages don't overflow: 300 units at 600 per
    // inch give 500. A resolution of zero yields 0 instead of a division by zero.
    return pixelsPerInch > 0 ? MulDiv(abs(value), 1000, pixelsPerInch) : 0;
}

// Frees the two global blocks a print dialog hands out.
struct PrintDefaults {
    // Zeroed first, so the destructor frees only handles the dialog call filled in, also when the
    // caller returns early.
    PRINTDLGW pd = {};
    ~PrintDefaults()
    {
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            GlobalFree(pd.hDevNames);
        if (pd.hDC)
            DeleteDC(pd.hDC);
    }
};

} // namespace

void GetPhysicalPageSize(SIZE& size, HDC dc)
{
    // Two corners are converted and subtracted, so the origin of the mapping cancels out. The
    // absolute value covers mapping modes whose y axis points up.
    POINT pts[2] = { { 0, 0 }, { GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT) } };
    DPtoLP(dc, pts, 2);
    size.cx = abs(pts[1].x - pts[0].x);
    size.cy = abs(pts[1].y - pts[0].y);
}

void ReadPrinterGeometry(HDC dc, PrinterGeometry& g)
{
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    g.paperWidth = DeviceToMils(GetDeviceCaps(dc, PHYSICALWIDTH), dpiX);
    g.paperHeight = DeviceToMils(GetDeviceCaps(dc, PHYSICALHEIGHT), dpiY);
    // HORZSIZE and VERTSIZE are whole millimetres and the product is cut off, not rounded: 203 mm
    // gives 7992. The printable size is therefore coarser than the values derived from device
    // units.
    g.printableWidth = (int32_t)(GetDeviceCaps(dc, HORZSIZE) * 39.370078740157474);
    g.printableHeight = (int32_t)(GetDeviceCaps(dc, VERTSIZE) * 39.370078740157474);
    g.offsetX = DeviceToMils(GetDeviceCaps(dc, PHYSICALOFFSETX), dpiX);
    g.offsetY = DeviceToMils(GetDeviceCaps(dc, PHYSICALOFFSETY), dpiY);
}

void MinMarginsFromGeometry(const PrinterGeometry& g, int paperSize, int orientation,
                            MarginRecord& m)
{
    m.left = g.offsetX;
    m.top = g.offsetY;
    // The right and bottom borders are what remains of the paper: width 8500, printable width 7992
    // and offset 250 leave 258. A remainder below 250, even a negative one, is raised by the loop.
    m.right = g.paperWidth - g.printableWidth - m.left;
    m.bottom = g.paperHeight - m.top - g.printableHeight;
    int32_t* sides[] = { &m.left, &m.top, &m.right, &m.bottom };
    for (int32_t* side : sides)
        if (*side < kMinPrinterMargin)
            *side = kMinPrinterMargin;
    if (paperSize == DMPAPER_A4) {
        if (orientation == DMORIENT_PORTRAIT && m.bottom < kMinA4Margin)
            m.bottom = kMinA4Margin;
        else if (orientation == DMORIENT_LANDSCAPE && m.left < kMinA4Margin)
            m.left = kMinA4Margin;
    }
}

void GetPrinterMinMarginsOfDC(HDC dc, const DEVMODEW* devMode, MarginRecord& margins)
{
    PrinterGeometry g;
    ReadPrinterGeometry(dc, g);
    // Zero matches neither A4 nor an orientation, so a value the device mode does not mark as
    // valid in dmFields switches the A4 rule off.
    int paper = 0, orientation = 0;
    if (devMode) {
        if (devMode->dmFields & DM_PAPERSIZE)
            paper = devMode->dmPaperSize;
        if (devMode->dmFields & DM_ORIENTATION)
            orientation = devMode->dmOrientation;
    }
    MinMarginsFromGeometry(g, paper, orientation, margins);
}

void GetPrinterMinMargins(MarginRecord& margins)
{
    // Set before the printer is asked, so the early return leaves usable margins.
    margins = { kMinPrinterMargin, kMinPrinterMargin, kMinPrinterMargin, kMinPrinterMargin };
    PrintDefaults defaults;
    defaults.pd.lStructSize = sizeof(defaults.pd);
    // PD_RETURNDEFAULT fetches the default printer without showing a dialog; both handle members
    // must be null on entry.
    defaults.pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgW(&defaults.pd) || !defaults.pd.hDC)
        return;
    // The block stays locked while devMode is in use and is unlocked before defaults is destroyed
    // and frees it.
    const DEVMODEW* devMode = defaults.pd.hDevMode ? (const DEVMODEW*)GlobalLock(defaults.pd.hDevMode) : nullptr;
    GetPrinterMinMarginsOfDC(defaults.pd.hDC, devMode, margins);
    if (devMode)
        GlobalUnlock(defaults.pd.hDevMode);
}

int ClampMarginsTo(MarginRecord& m, const MarginRecord& minimum, int32_t slack)
{
    int raised = 0;
    int32_t* sides[] = { &m.left, &m.top, &m.right, &m.bottom };
    const int32_t mins[] = { minimum.left, minimum.top, minimum.right, minimum.bottom };
    // Slack decides only whether a margin is raised, not how far. With minimum 250 and slack 10, a
    // margin of 245 stays, while 235 becomes 250.
    for (int i = 0; i < 4; ++i)
        if (*sides[i] + slack < mins[i]) {
            *sides[i] = mins[i];
            raised = 1;
        }
    return raised;
}

int ClampMarginsToPrinter(MarginRecord& m, int32_t slack)
{
    MarginRecord minimum;
    GetPrinterMinMargins(minimum);
    return ClampMarginsTo(m, minimum, slack);
}

int PrintableAreaFromGeometry(const PrinterGeometry& g, const MarginRecord& minimum,
                              int32_t left, int32_t top, int32_t right, int32_t bottom,
                              PrintableAreaRecord& area, int errorCode)
{
    // The calculation runs in hundredths of an inch.
    MarginRecord m = { left, top, right, bottom };
    // The extra 10 is one hundredth of an inch and matches the + 1 on the offsets below. With
    // offset and minimum both 250, a requested 0 becomes 260, then 26, and area.x is 26 - 26 = 0,
    // not negative.
    const MarginRecord lowest = { minimum.left + 10, minimum.top + 10, minimum.right + 10, minimum.bottom + 10 };
    ClampMarginsTo(m, lowest, 0);
    m.left /= 10; m.top /= 10; m.right /= 10; m.bottom /= 10;

    int32_t paperW = g.paperWidth / 10, paperH = g.paperHeight / 10;
    int32_t ox = g.offsetX / 10 + 1, oy = g.offsetY / 10 + 1;
    // The position counts from the printable origin, the size from the paper. Paper 8500 wide,
    // offset 250 and side margins of 500 give x = 50 - 26 = 24 and width = 850 - 50 - 50 = 750,
    // returned as 240 and 7500.
    area.x = m.left - ox;
    area.y = m.top - oy;
    area.width = paperW - m.right - m.left;
    area.height = paperH - m.bottom - m.top;
    // An errorCode of 0 turns the limit off, and the area is then always converted.
    if (errorCode && (area.x + area.width > kMaxPrintableExtent || area.y + area.height > kMaxPrintableExtent))
        return errorCode;
    area.x *= 10; area.y *= 10; area.width *= 10; area.height *= 10;
    return 0;
}

int GetPrintableArea(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     PrintableAreaRecord& area, int errorCode)
{
    PrinterGeometry g;
    // The page geometry comes from dc, the minimum margins from the default printer.
    ReadPrinterGeometry(dc, g);
    MarginRecord minimum;
    GetPrinterMinMargins(minimum);
    return PrintableAreaFromGeometry(g, minimum, left, top, right, bottom, area, errorCode);
}
