// views/PrintObject.h
// CPrintObject: what a view prints, previews or writes to an RTF file. The
// Reports dialog builds one, hands it to the active view's print host
// (PrintHost.h: the view owns it from then on and deletes it through the
// virtual destructor) and starts the print or preview through it; the view's
// print hooks call the object's hooks of the same name.
// Hooks in slot order: end of preview, prepare printing (0 refuses the
// job), begin printing, prepare the device context, print a page, end
// printing. End printing is also called once with no device context and
// no print information when printing was prepared but never ran.
// The root also keeps the printer page of the run: begin printing computes
// it from the print dialog's device mode and the printer's device context
// (GetPaperSize), in inches.
// Calls: the program's file dialog (the RTF output file) and message function.
#ifndef KYV_VIEWS_PRINTOBJECT_H
#define KYV_VIEWS_PRINTOBJECT_H

#include "afx/afxwin.h"

class CPreviewView;
class CPrintInfo;

// What the page metrics read of a printer's device context.
struct PrinterCaps {
    int logPixelsX = 0, logPixelsY = 0;            // LOGPIXELSX, LOGPIXELSY
    int physOffsetX = 0, physOffsetY = 0;          // PHYSICALOFFSETX, PHYSICALOFFSETY, dots
    int horzRes = 0, vertRes = 0;                  // HORZRES, VERTRES, dots
    int physWidth = 0, physHeight = 0;             // PHYSICALWIDTH, PHYSICALHEIGHT, dots
};
PrinterCaps ReadPrinterCaps(HDC dc);

// The printer page in inches, scale included.
struct PageMetrics {
    int landscape = 0;                             // width and height were swapped
    double width = 0, height = 0;                  // inches
    double left = 0, top = 0, right = 0, bottom = 0;   // printable area, inches from the paper's edges
    double dpiX = 0, dpiY = 0;                     // scaled resolution
    int offsetX = 0, offsetY = 0;                  // dots from the paper's edges to the printable area
};
// Width and height in inches of a paper-size code; false for a code the
// table does not know.
bool PaperSizeOfCode(int code, double& width, double& height);
// The page of a device mode on a printer: the paper fields (tenths of a
// millimetre) when both are valid, else the paper-size code's size, else
// (no field, or a code the table does not know) the device's physical
// page; scale and orientation applied; printable area from the device.
PageMetrics ComputePageMetrics(const DEVMODEW* devMode, const PrinterCaps& caps, const PageMetrics& previous);

class CPrintObject {
public:
    virtual ~CPrintObject() = default;

    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {}
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) = 0;
    // Computes the page metrics (GetPaperSize).
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { GetPaperSize(pDC, pInfo); }
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}

    // The save dialog of the RTF output file (filter string 7325, "*.rtf",
    // starting in the reports folder); 1 with the chosen path, 0 when the
    // user cancelled.
    virtual int ShowSaveRtfDialog(CString& path);
    // Tells the user that prepare printing refused the job (nothing to
    // print with the chosen options): the program's message function; an
    // object whose run has a host of its own tells it there.
    virtual void TellRefused();
    // The page metrics of the run's printer into m_page; 0 (m_page as it
    // was) without a device context, print information or device mode.
    int GetPaperSize(CDC* pDC, CPrintInfo* pInfo);

    int m_bPrintToFile = 0;       // RTF output instead of the printer
    int m_bPreview = 0;           // set by the view before each preparation
    CString m_strOutputPath;      // the RTF file, set by the view
    PageMetrics m_page;           // the printer page of the last run
};

#endif
