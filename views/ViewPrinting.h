// views/ViewPrinting.h
// The printing that every view of the program shares, whatever window it
// is (the box views and the list views): a print object handed to the
// view as a print host (PrintHost.h) is printed through the class library's print loop,
// previewed, or, in print-to-file mode, laid out on the default printer's
// device context without a print job while the object writes an RTF file.
// The view keeps the object and the printing-ended flag; this class works
// on them for the view's hooks.
// Printing-ended flag: 1 -> 0 when printing is prepared -> 1 when the
// object's end hook has run (by the loop, or by FilePrint itself when the
// run never started).
// Invariants:
//  (1) the view owns its print object: a new one deletes the old one, the
//      view's destruction deletes the last one;
//  (2) every hook does nothing without a print object;
//  (3) a run whose print dialog (or RTF output preparation) was cancelled
//      calls the object's end hook exactly once, with no device context
//      and no print information.
// Calls: the class library's print loop and preview, the print progress
// dialog, the program's message box and file dialog.
#ifndef KYV_VIEWS_VIEWPRINTING_H
#define KYV_VIEWS_VIEWPRINTING_H

#include "afx/Preview.h"
#include "afx/View.h"
#include "views/PrintHost.h"
#include "views/PrintObject.h"
#include "winshim/PrivateMessages.h"


// Key AllowRawPrintToFile of section Reports (default 0): 1 lets the print
// dialog offer its print-to-file box.
int GetAllowRawPrintToFile();

class CViewPrinting {
public:
    // object and ended are the view's own members; with limitPrintToFile
    // the print dialog's print-to-file box follows AllowRawPrintToFile.
    CViewPrinting(CView& view, CPrintObject*& object, int& ended, bool limitPrintToFile)
        : m_view(view), m_pObject(object), m_bEnded(ended), m_bLimitPrintToFile(limitPrintToFile) {}

    // The print host's SetPrintObject; keeps (1).
    void SetObject(CPrintObject* object);
    // The view's hooks, keep (2).
    void PrepareDC(CDC* pDC, CPrintInfo* pInfo);
    BOOL PreparePrinting(CPrintInfo* pInfo);
    void BeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    void Print(CDC* pDC, CPrintInfo* pInfo);
    void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
    void EndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // Print-to-file preparation: the application's printer without a
    // dialog. FALSE (after a message) without a printer.
    BOOL PrepareDefaultPrinter(CPrintInfo* pInfo);
    // Commands 57607 and 57609; FilePrint keeps (3).
    void FilePrint();
    void FilePrintPreview();
    // No print object held: posts the Reports command (the Reports and
    // Charts sheet) to the main window and returns true.
    bool OpenReportsWhenNothingPrepared();
    // The page loop; bRaw: only the hooks run, nothing reaches the printer.
    BOOL PrintPages(BOOL bRaw);

    // The print progress dialog (template 449, caption 7327) of a view's run.
    static CPrintProgress* NewProgress();
    // The program's save dialog for a print-to-file output.
    static CFileDialog* NewOutputDialog(CWnd* owner, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                        LPCWSTR lpszFilter);

private:
    CView& m_view;
    CPrintObject*& m_pObject;
    int& m_bEnded;
    bool m_bLimitPrintToFile;
};

#endif
