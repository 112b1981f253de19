// afx/Print.h
// Printing in the class library: the system's print dialog (CPrintDialog),
// what a print or preview run knows (CPrintInfo), the window that shows a
// run's progress (CPrintProgress and the library's own "Printing" dialog),
// the abort procedure, and the print-job calls through a replaceable table.
// Invariants:
//  (1) a CPrintInfo owns its CPrintDialog and the printer device context
//      in it (deleted with the CPrintInfo); device mode and device names
//      belong to the application, which frees them;
//  (2) page numbers run from GetMinPage to GetMaxPage; the from and to
//      pages of a run are clamped into that range; 0xFFFF as maximum means
//      "as many as the view prints" (it stops the run through
//      m_bContinuePrinting);
//  (3) every call that starts, pages or ends a print job goes through the
//      job table, so a test can run the print loop on any device context
//      and see the calls.
// Calls: comdlg32 (PrintDlgW), gdi32 (jobs), the dialog and window layers.
#ifndef KYV_AFX_PRINT_H
#define KYV_AFX_PRINT_H

#include "afx/Dialog.h"

#include <commdlg.h>

// ---- Print dialog ------------------------------------------------------------

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // bPrintSetupOnly: the printer set-up form of the dialog.
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLGW m_pd;   // handed to the system; hDC is owned by the caller (CPrintInfo)

    // The system's dialog, hooked so a derived class sees OnInitDialog and
    // its controls' messages. IDOK or IDCANCEL (also on an error of the
    // system dialog, kept by CommDlgExtendedError).
    INT_PTR DoModal() override;
    // The default printer's device mode and names (and a device context
    // with PD_RETURNDC) without showing anything; FALSE without a printer.
    BOOL GetDefaults();
    // A device context for the chosen printer, stored in m_pd.hDC (an
    // earlier one is deleted); null on failure.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    // The device mode, locked (the memory stays the application's).
    LPDEVMODEW GetDevMode() const;
    int GetCopies() const;
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

protected:
    // OK and Cancel belong to the system's dialog.
    void OnOK() override { Default(); }
    void OnCancel() override { Default(); }
    friend UINT_PTR CALLBACK AfxPrintDialogHook(HWND, UINT, WPARAM, LPARAM);
};

// ---- What a run knows --------------------------------------------------------------

#define PRINTFLAG_PROMPTUSER 0x00000002   // a document-object run that still shows the dialog

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;            // owned, (1)
    BOOL m_bDocObject = FALSE;      // run for a document object
    DWORD m_dwFlags = 0;            // PRINTFLAG_*
    int m_nOffsetPage = 0;          // added to page numbers of a document object
    UINT m_nJobNumber = 0;          // the spooler's job number once started
    BOOL m_bPreview = FALSE;        // a preview run
    BOOL m_bDirect = FALSE;         // printing without the dialog
    BOOL m_bContinuePrinting = TRUE;// FALSE ends the run after the current page
    UINT m_nCurPage = 1;            // the page being prepared or printed
    UINT m_nNumPreviewPages = 0;    // 1 or 2 pages side by side in the preview, 0 = as it decides
    CString m_strPageDesc;          // "Page %u\nPages %u-%u\n" of the preview
    LPVOID m_lpUserData = nullptr;  // the view's own data for the run
    CRect m_rectDraw;               // the page's printable area, logical units

    // (2)
    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return (UINT)m_nOffsetPage; }
};

// The pages of a run, keeps (2): from and to clamped into min..max, step
// +1 when to >= from, else -1, end = to + step (0xFFFF stays 0xFFFF).
struct AFX_PRINTRANGE {
    UINT nFrom;
    UINT nEnd;
    int nStep;
};
AFX_PRINTRANGE AfxPrintRange(UINT nFrom, UINT nTo, UINT nMin, UINT nMax);

// ---- Progress ---------------------------------------------------------------------------

// The window that shows a run's progress and takes the user's Cancel. The
// print loop calls Begin once, then OnPage before and PageDone after each
// page, then End.
class CPrintProgress {
public:
    virtual ~CPrintProgress() = default;
    // FALSE when the window could not be made: then no page prints.
    virtual BOOL Begin(CWnd* pOwner, CPrintInfo* pInfo, LPCWSTR lpszDocName) = 0;
    virtual void OnPage(UINT nPage) = 0;
    // TRUE when the user asked to stop (the run then ends normally).
    virtual BOOL PageDone() = 0;
    virtual void End() = 0;
};

// The library's own progress: the "Printing" dialog (template
// AFX_IDD_PRINTDLG) with the document, printer, port, page and Cancel.
class CPrintingDialog : public CPrintProgress {
public:
    CPrintingDialog() = default;
    ~CPrintingDialog() override { End(); }
    BOOL Begin(CWnd* pOwner, CPrintInfo* pInfo, LPCWSTR lpszDocName) override;
    void OnPage(UINT nPage) override;
    BOOL PageDone() override;
    void End() override;
    HWND GetSafeHwnd() const { return m_dlg.m_hWnd; }

private:
    class CDlg : public CDialog {
    public:
        BOOL m_bCancel = FALSE;
    protected:
        void OnCancel() override { m_bCancel = TRUE; }
        void OnOK() override {}
    };
    CDlg m_dlg;
};

// ---- Print jobs (3) -----------------------------------------------------------------------

struct AFX_PRINTJOB_PROCS {
    int (*pfnStartDoc)(HDC hdc, const DOCINFOW* pDocInfo);
    int (*pfnStartPage)(HDC hdc);
    int (*pfnEndPage)(HDC hdc);
    int (*pfnEndDoc)(HDC hdc);
    int (*pfnAbortDoc)(HDC hdc);
};
// Replaces the job table (null: the system's calls); returns the old one.
const AFX_PRINTJOB_PROCS* AfxSetPrintJobProcs(const AFX_PRINTJOB_PROCS* pProcs);
const AFX_PRINTJOB_PROCS& AfxPrintJob();

// The abort procedure of print jobs: lets waiting messages through (the
// progress window's Cancel among them); FALSE once the program is ending.
BOOL CALLBACK AfxAbortProc(HDC hdc, int nCode);

#endif
