// views/KyvView.h
// CKyvView: the base of the family and pedigree views. It draws nothing of
// its own; its job is printing. The Reports dialog hands it a print object
// (message 0x8092) and then sends the print (57607) or preview (57609)
// command; the view runs the class library's print loop or preview and
// forwards every printing hook to the object. With the object in
// print-to-file mode the same page loop runs on the printer's device
// context without a print job, and the object writes an RTF file.
// CPreviewViewJX is the preview view of these runs; its Print button sets
// the report hand-back state to 4 before the preview's own print.
// Printing-ended flag: 1 -> 0 when printing is prepared -> 1 when the
// object's end hook has run (by the loop, or by FilePrint itself when the
// run never started), so the object can always release what its
// preparation took.
// Invariants:
//  (1) the view owns its print object: a new one deletes the old one, the
//      view's destruction deletes the last one;
//  (2) every hook does nothing without a print object;
//  (3) a run whose print dialog (or RTF output preparation) was cancelled
//      calls the object's end hook exactly once, with no device context
//      and no print information.
// Calls: the class library's print loop and preview, the print progress
// dialog, the program's message box and file dialog, the view shell.
#ifndef KYV_VIEWS_KYVVIEW_H
#define KYV_VIEWS_KYVVIEW_H

#include "afx/Preview.h"
#include "afx/View.h"
#include "views/PrintObject.h"

const UINT kMsgSetPrintObject = 0x8092;   // wParam the object (ownership passes); returns 0
const UINT kMsgGetPrintObject = 0x8093;   // returns the object (ownership stays)

// Key AllowRawPrintToFile of section Reports (default 0): 1 lets the print
// dialog offer its print-to-file box.
int GetAllowRawPrintToFile();

class CKyvView : public CView {
    DECLARE_DYNCREATE(CKyvView)
public:
    CKyvView() = default;
    ~CKyvView() override;   // keeps (1)

    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Forwarding hooks, keep (2).
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

    // Commands 57607 and 57609.
    virtual void FilePrint();
    virtual void FilePrintPreview();

    // Print-to-file preparation: the application's printer without a
    // dialog. FALSE (after a message) without a printer.
    BOOL PrepareDefaultPrinter(CPrintInfo* pInfo);
    // The page loop; bRaw: only the hooks run, nothing reaches the printer.
    BOOL PrintPages(BOOL bRaw);

    CPrintObject* GetPrintObject() const { return m_pPrintObject; }
    int IsPrintingEnded() const { return m_bPrintingEnded; }

    // The print progress dialog (template 449, caption 7327) owned by the
    // view.
    CPrintProgress* CreatePrintProgress(CPrintInfo* pInfo) override;
    // The print-to-file output is chosen in the program's save dialog.
    CFileDialog* CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                         LPCWSTR lpszFilter) override;

protected:
    LRESULT OnSetPrintObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPrintObject(WPARAM wParam, LPARAM lParam);
    void OnFilePrintCommand() { FilePrint(); }
    void OnFilePrintPreviewCommand() { FilePrintPreview(); }

    CPrintObject* m_pPrintObject = nullptr;   // owned, (1)
    int m_bPrintingEnded = 1;

    DECLARE_MESSAGE_MAP()
};

class CPreviewViewJX : public CPreviewView {
    DECLARE_DYNCREATE(CPreviewViewJX)
protected:
    void OnPreviewPrintJX();
    DECLARE_MESSAGE_MAP()
};

#endif
