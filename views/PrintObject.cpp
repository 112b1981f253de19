// views/PrintObject.cpp
// See PrintObject.h.
#include "views/PrintObject.h"

#include <utility>

#include "afx/Print.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/SaveDlg.h"

// Supplies what print objects share: the prompts shown to the user and the geometry of the printer
// page. GetPaperSize takes the device mode from the print dialog and the device figures from
// ReadPrinterCaps, and hands both to ComputePageMetrics, which works on plain values and touches
// no device. The result replaces m_page, which is also passed in as the starting point of the next
// computation.
int CPrintObject::ShowSaveRtfDialog(CString& path)
{
    CString filter;
    filter.LoadString(IDS_RTF_FILTER);
    // The program's save dialog: it completes ".rtf" and asks before an
    // existing file is replaced; the folder of the chosen path must exist.
    CSaveDlg dlg(L".rtf", L"*.rtf", OFN_PATHMUSTEXIST, filter, AfxGetMainWnd());
    return RunSaveDlgInReportFolder(dlg, path) ? 1 : 0;
}

void CPrintObject::TellRefused() { ShowMessageId(IDS_PRINT_REFUSED, MB_OK | MB_ICONINFORMATION); }

PrinterCaps ReadPrinterCaps(HDC dc)
{
    PrinterCaps c;
    c.logPixelsX = GetDeviceCaps(dc, LOGPIXELSX);
    c.logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
    c.physOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    c.physOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    c.horzRes = GetDeviceCaps(dc, HORZRES);
    c.vertRes = GetDeviceCaps(dc, VERTRES);
    c.physWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    c.physHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    return c;
}

// Looks for an exact match in the table; for an unknown code width and height keep the caller's
// values.
bool PaperSizeOfCode(int code, double& width, double& height)
{
    struct Size {
        int code;
        double w, h;
    };
    static const Size sizes[] = {
        {1, 8.5, 11}, {2, 8.5, 11}, {3, 11, 17}, {4, 17, 11}, {5, 8.5, 14}, {6, 5.5, 8.5}, {7, 7.25, 10.5},
        {8, 11.692913385826772, 16.535433070866144}, {9, 8.267716535433072, 11.692913385826772},
        {10, 8.267716535433072, 11.692913385826772}, {11, 5.826771653543307, 8.267716535433072},
        {12, 9.84251968503937, 13.937007874015748}, {13, 7.165354330708662, 10.118110236220472}, {14, 8.5, 13},
        {15, 8.46456692913386, 10.826771653543307}, {16, 10, 14}, {17, 11, 17}, {18, 8.5, 11}, {19, 3.875, 8.875},
        {20, 4.125, 9.5}, {21, 4.5, 10.375}, {22, 4.75, 11}, {23, 5, 11.5}, {24, 17, 22}, {25, 22, 34}, {26, 34, 44},
        {27, 4.330708661417323, 8.661417322834646}, {28, 6.377952755905512, 9.015748031496063},
        {29, 12.755905511811024, 18.031496062992126}, {30, 9.015748031496063, 12.755905511811024},
        {31, 4.488188976377953, 6.377952755905512}, {32, 4.488188976377953, 9.015748031496063},
        {33, 9.84251968503937, 13.89763779527559}, {34, 6.929133858267717, 9.84251968503937},
        {35, 6.929133858267717, 4.921259842519685}, {36, 4.330708661417323, 9.05511811023622},
        {37, 3.875, 7.5}, {38, 3.625, 6.5}, {39, 14.875, 11}, {40, 8.5, 12}, {41, 8.5, 13},
    };
    for (const Size& s : sizes) {
        if (s.code == code) {
            width = s.w;
            height = s.h;
            return true;
        }
    }
    return false;
}

PageMetrics ComputePageMetrics(const DEVMODEW* dm, const PrinterCaps& caps, const PageMetrics& previous)
{
    // Starting from the previous page lets a null device mode return the earlier metrics
    // unchanged.
    PageMetrics m = previous;
    if (!dm)
        return m;
    // dmScale is a percentage: 50 gives 0.5, and a missing or non-positive value counts as full
    // size.
    const double scale = (dm->dmFields & DM_SCALE) && dm->dmScale > 0 ? dm->dmScale * 0.01 : 1.0;
    double w = 0, h = 0;
    bool fromDevice = false;   // the device's page is already in its orientation
    // Explicit dimensions win over the paper code, but only as a pair: if either side is missing
    // or zero, the next source is tried.
    if ((dm->dmFields & DM_PAPERLENGTH) && (dm->dmFields & DM_PAPERWIDTH) && dm->dmPaperWidth > 0 &&
        dm->dmPaperLength > 0) {
        // An inch has 254 tenths of a millimetre, so a width of 2100 at full scale gives about
        // 8.27.
        m.width = dm->dmPaperWidth * scale / 254.0;
        m.height = dm->dmPaperLength * scale / 254.0;
    } else if ((dm->dmFields & DM_PAPERSIZE) && PaperSizeOfCode(dm->dmPaperSize, w, h)) {
        m.width = w * scale;
        m.height = h * scale;
    } else if (caps.logPixelsX > 0 && caps.logPixelsY > 0 && caps.physWidth > 0 && caps.physHeight > 0) {
        // No usable paper field: the page the printer itself reports.
        m.width = (double)caps.physWidth / caps.logPixelsX * scale;
        m.height = (double)caps.physHeight / caps.logPixelsY * scale;
        // The physical pixel counts already follow the device's orientation, so swapping them
        // below would turn a landscape page back to portrait.
        fromDevice = true;
    }
    m.landscape = 0;
    if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE) {
        if (!fromDevice)
            std::swap(m.width, m.height);
        m.landscape = 1;
    }
    m.dpiX = scale * caps.logPixelsX;
    m.dpiY = scale * caps.logPixelsY;
    // Both resolutions are divisors below, so a device that reports none gets 300 dots per inch,
    // scaled.
    if (m.dpiX <= 0)
        m.dpiX = 300 * scale;
    if (m.dpiY <= 0)
        m.dpiY = 300 * scale;
    m.offsetX = caps.physOffsetX;
    m.offsetY = caps.physOffsetY;
    // With an offset of 99 dots at 600 dpi, left is 100/600, about 0.167 inch.
    m.left = (m.offsetX + 1) / m.dpiX;
    m.top = (m.offsetY + 1) / m.dpiY;
    // With 4802 dots across at 600 dpi, the area is 4800/600 = 8 inches wide, measured from left.
    m.right = (caps.horzRes - 2) / m.dpiX + m.left;
    m.bottom = (caps.vertRes - 2) / m.dpiY + m.top;
    return m;
}

int CPrintObject::GetPaperSize(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo || !pInfo->m_pPD)
        return 0;
    // GetDevMode locks the hDevMode block, so dm is valid only until the GlobalUnlock below, and
    // each path past the null check must reach it.
    const LPDEVMODEW dm = pInfo->m_pPD->GetDevMode();
    if (!dm)
        return 0;
    // In a preview the output context is the screen, while the attribute context still describes
    // the printer, so the attribute one is preferred.
    const HDC dc = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    m_page = ComputePageMetrics(dm, ReadPrinterCaps(dc), m_page);
    ::GlobalUnlock(pInfo->m_pPD->m_pd.hDevMode);
    return 1;
}
