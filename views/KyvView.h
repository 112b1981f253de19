// views/KyvView.h
// CKyvView: the base of the family and pedigree views. It draws nothing of
// its own; its job is printing. As a print host (PrintHost.h) it takes the
// print object the Reports dialog made and is started on the print (57607)
// or preview (57609) command; the view runs the class library's print loop or preview and
// forwards every printing hook to the object (views/ViewPrinting.h, whose
// invariants the view keeps). With the object in print-to-file mode the
// same page loop runs on the printer's device context without a print job,
// and the object writes an RTF file.
// CPreviewViewJX is the preview view of these runs; its Print button sets
// the report state to PrintFromPreview before the preview's own print.
// Calls: views/ViewPrinting, the view shell.
#ifndef KYV_VIEWS_KYVVIEW_H
#define KYV_VIEWS_KYVVIEW_H

#include "afx/Preview.h"
#include "afx/View.h"
#include "views/PrintHost.h"
#include "views/PrintObject.h"
#include "views/ViewPrinting.h"

class CKyvView : public CView, public IPrintHost {
    DECLARE_DYNCREATE(CKyvView)
public:
    CKyvView() = default;
    ~CKyvView() override;

    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Forwarding hooks.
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
    BOOL PrepareDefaultPrinter(CPrintInfo* pInfo) { return m_printing.PrepareDefaultPrinter(pInfo); }
    // The page loop; bRaw: only the hooks run, nothing reaches the printer.
    BOOL PrintPages(BOOL bRaw) { return m_printing.PrintPages(bRaw); }

    // The print host, keeps (1) of PrintHost.h through ViewPrinting.h's (1).
    void SetPrintObject(CPrintObject* object) override { m_printing.SetObject(object); }
    CPrintObject* GetPrintObject() const override { return m_pPrintObject; }
    void StartPrintRun(UINT command) override { PostMessage(WM_COMMAND, command, 0); }
    int IsPrintingEnded() const { return m_bPrintingEnded; }

    // The print progress dialog (template 449, caption 7327) owned by the
    // view.
    CPrintProgress* CreatePrintProgress(CPrintInfo* pInfo) override;
    // The print-to-file output is chosen in the program's save dialog.
    CFileDialog* CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                         LPCWSTR lpszFilter) override;

protected:
    void OnFilePrintCommand() { FilePrint(); }
    void OnFilePrintPreviewCommand() { FilePrintPreview(); }

    CPrintObject* m_pPrintObject = nullptr;   // owned
    int m_bPrintingEnded = 1;
    CViewPrinting m_printing{*this, m_pPrintObject, m_bPrintingEnded, true};

    DECLARE_MESSAGE_MAP()
};

class CPreviewViewJX : public CPreviewView {
    DECLARE_DYNCREATE(CPreviewViewJX)
protected:
    void OnPreviewPrintJX();
    DECLARE_MESSAGE_MAP()
};

#endif
