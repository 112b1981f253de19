// views/PrintObject.h
// CPrintObject: what a view prints, previews or writes to an RTF file. The
// Reports dialog builds one, hands it to the active view with message
// 0x8092 (the view owns it from then on and deletes it through the virtual
// destructor) and sends the view the print or preview command; the view's
// print hooks call the object's hooks of the same name.
// Hooks in slot order: end of preview, prepare printing (0 refuses the
// job), begin printing, prepare the device context, print a page, end
// printing. End printing is also called once with no device context and
// no print information when printing was prepared but never ran.
// Calls: the program's file dialog (the RTF output file).
#ifndef KYV_VIEWS_PRINTOBJECT_H
#define KYV_VIEWS_PRINTOBJECT_H

#include "afx/afxwin.h"

class CPreviewView;
class CPrintInfo;

class CPrintObject {
public:
    virtual ~CPrintObject() = default;

    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {}
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}

    // The save dialog of the RTF output file (filter string 7325, "*.rtf",
    // starting in the reports folder); 1 with the chosen path, 0 when the
    // user cancelled.
    virtual int ShowSaveRtfDialog(CString& path);

    int m_bPrintToFile = 0;       // RTF output instead of the printer
    int m_bPreview = 0;           // set by the view before each preparation
    CString m_strOutputPath;      // the RTF file, set by the view
};

#endif
