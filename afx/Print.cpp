// afx/Print.cpp
// The print dialog, the run information, the "Printing" progress dialog,
// the abort procedure and the job table (see Print.h, (1) to (3)).
#include "afx/Print.h"

#include "afx/WinThread.h"
#include "lang/ids/afx.h"

// Holds what a print run needs around the drawing itself: choosing a printer, describing the run,
// showing progress and reaching the spooler. CPrintDialog wraps the system's PRINTDLGW and can
// make a printer context from it, while CPrintInfo owns one such dialog and deletes the context
// with it. During a job, AfxAbortProc and CPrintingDialog::PageDone both pump messages through the
// same function and share a per-thread flag that records a WM_QUIT. The job functions are reached
// through a replaceable table, so a caller can put its own in place of the GDI ones.
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

// ---- Print dialog ----------------------------------------------------------------

// Attaches the dialog object to the system's dialog at WM_INITDIALOG so its
// map sees the messages, then lets the system's own procedure go on.
UINT_PTR CALLBACK AfxPrintDialogHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    const PRINTDLGW* pd = reinterpret_cast<const PRINTDLGW*>(lParam);
    CPrintDialog* dlg = pd ? reinterpret_cast<CPrintDialog*>(pd->lCustData) : nullptr;
    // A window that already has a permanent object is left alone, since a second one must not be
    // attached to the same handle.
    if (!dlg || CWnd::FromHandlePermanent(hwnd))
        return 0;
    // The window is attached first, so that OnInitDialog can already reach the controls through
    // the object.
    dlg->SubclassWindow(hwnd);
    return dlg->OnInitDialog() ? 1 : 0;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CDialog()
{
    m_pParentWnd = pParentWnd;
    m_pd = PRINTDLGW{};
    m_pd.lStructSize = sizeof(m_pd);
    // Only the print form asks for a device context; the setup form just lets the user choose a
    // printer.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog()
{
    // The system's dialog window is gone after DoModal; only an object
    // still attached is let go here.
    if (m_hWnd)
        UnsubclassWindow();
}

INT_PTR CPrintDialog::DoModal()
{
    HWND owner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr);
    m_pd.hwndOwner = owner;
    m_pd.hInstance = nullptr;
    m_pd.Flags |= PD_ENABLEPRINTHOOK;
    m_pd.lpfnPrintHook = AfxPrintDialogHook;
    // The hook is a plain function, so the object travels in lCustData and is picked up again at
    // WM_INITDIALOG.
    m_pd.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL ok = ::PrintDlgW(&m_pd);
    m_pd.Flags &= ~PD_ENABLEPRINTHOOK;
    m_pd.lpfnPrintHook = nullptr;
    // The system has already destroyed its dialog when PrintDlgW returns, so the object just
    // forgets the handle.
    if (m_hWnd)
        Detach();
    // A failure of the call and a press of Cancel both come back as IDCANCEL.
    return ok ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    const DWORD flags = m_pd.Flags;
    // With this flag PrintDlgW shows no dialog and fills in the default printer's blocks; it
    // requires hDevMode and hDevNames to be null on entry. The flags are put back afterwards so
    // that a later DoModal shows the dialog.
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.Flags &= ~PD_ENABLEPRINTHOOK;
    m_pd.hwndOwner = nullptr;
    const BOOL ok = ::PrintDlgW(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

namespace {

// One of the three names in the device names block; empty without one.
CString DevNamesText(HGLOBAL hDevNames, WORD DEVNAMES::*offset)
{
    if (!hDevNames)
        return CString();
    const DEVNAMES* names = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    if (!names)
        return CString();
    const SIZE_T size = ::GlobalSize(hDevNames);
    CString text;
    // The offsets count characters, not bytes: an offset of 8 is byte 16. The name is read only if
    // it starts inside the block, and wcsnlen stops at the block's end even without a terminator.
    const SIZE_T at = (SIZE_T)(names->*offset) * sizeof(wchar_t);
    if (at < size) {
        const wchar_t* p = reinterpret_cast<const wchar_t*>(names) + names->*offset;
        const SIZE_T room = (size - at) / sizeof(wchar_t);
        text = CString(p, (int)wcsnlen(p, room));
    }
    ::GlobalUnlock(hDevNames);
    return text;
}

} // namespace

CString CPrintDialog::GetDriverName() const { return DevNamesText(m_pd.hDevNames, &DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetDeviceName() const { return DevNamesText(m_pd.hDevNames, &DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetPortName() const { return DevNamesText(m_pd.hDevNames, &DEVNAMES::wOutputOffset); }

// The block is returned locked, so whoever gets a non-null pointer must call GlobalUnlock on
// m_pd.hDevMode, as GetCopies and CreatePrinterDC do.
LPDEVMODEW CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<LPDEVMODEW>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the number of copies is kept in the device mode, not in nCopies; without a
    // device mode it counts as 1.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEW mode = GetDevMode();
        int copies = mode ? mode->dmCopies : 1;
        if (mode)
            ::GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // An earlier context is deleted first, so repeated calls do not pile them up. Any copy of the
    // old handle is dead after this, and hDC stays null if no device is named.
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    CString driver = GetDriverName(), device = GetDeviceName(), port = GetPortName();
    if (device.IsEmpty())
        return nullptr;
    LPDEVMODEW mode = GetDevMode();
    m_pd.hDC = ::CreateDCW(driver.IsEmpty() ? nullptr : (LPCWSTR)driver, device,
                           port.IsEmpty() ? nullptr : (LPCWSTR)port, mode);
    if (mode)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

// ---- Run information ------------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

// Keeps (1).
CPrintInfo::~CPrintInfo()
{
    // CPrintDialog's own destructor does not delete the context, so it is done here, before the
    // dialog holding the handle goes.
    if (m_pPD && m_pPD->m_pd.hDC)
        ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

// Keeps (2).
AFX_PRINTRANGE AfxPrintRange(UINT nFrom, UINT nTo, UINT nMin, UINT nMax)
{
    if (nMax < nMin)
        nMax = nMin;
    auto clamp = [nMin, nMax](UINT v) { return v < nMin ? nMin : v > nMax ? nMax : v; };
    AFX_PRINTRANGE range;
    range.nFrom = clamp(nFrom);
    const UINT to = clamp(nTo);
    range.nStep = to >= range.nFrom ? 1 : -1;
    // nEnd lies one step past the last page. Pages 2 to 5 give step 1 and end 6; 5 to 2 give step
    // -1 and end 1. An open end stays 0xFFFF, with no step added.
    range.nEnd = to == 0xFFFF ? 0xFFFF : (UINT)((int)to + range.nStep);
    return range;
}

// ---- Message servicing and the abort procedure ------------------------------------------

namespace {

thread_local BOOL t_quitSeen = FALSE;   // a WM_QUIT met while printing, posted again

// Lets every waiting message through the library's pre-translation (the
// progress window's keys, its Cancel); FALSE once WM_QUIT came.
BOOL ServiceWaitingMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            t_quitSeen = TRUE;
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return !t_quitSeen;
}

} // namespace

BOOL CALLBACK AfxAbortProc(HDC, int)
{
    // FALSE makes GDI cancel the job, and here only WM_QUIT leads to that. A press of Cancel is
    // handled in the pump but reported later, by PageDone.
    return ServiceWaitingMessages();
}

// ---- The "Printing" dialog ------------------------------------------------------------------

BOOL CPrintingDialog::Begin(CWnd* pOwner, CPrintInfo* pInfo, LPCWSTR lpszDocName)
{
    // The flag outlives a job, so one left set would make the next job on this thread stop at
    // once.
    t_quitSeen = FALSE;
    if (!m_dlg.Create(AFX_IDD_PRINTDLG, pOwner))
        return FALSE;
    m_dlg.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, lpszDocName);
    if (pInfo && pInfo->m_pPD) {
        m_dlg.SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, pInfo->m_pPD->GetDeviceName());
        CString port;
        port.FormatMessage(AFX_IDS_PRINTTOPORT, (LPCWSTR)pInfo->m_pPD->GetPortName());
        m_dlg.SetDlgItemText(AFX_IDC_PRINT_PORTNAME, port);
    }
    m_dlg.ShowWindow(SW_SHOW);
    // Paints the window now, since the job that follows may keep the thread busy before it next
    // looks at its messages.
    m_dlg.UpdateWindow();
    return TRUE;
}

void CPrintingDialog::OnPage(UINT nPage)
{
    if (!m_dlg.m_hWnd)
        return;
    CString text;
    text.Format(AFX_IDS_PRINTPAGENUM, nPage);
    m_dlg.SetDlgItemText(AFX_IDC_PRINT_PAGENUM, text);
}

BOOL CPrintingDialog::PageDone()
{
    ServiceWaitingMessages();
    // Cancel is cleared once reported, whereas a quit stays set and is reported after each page
    // until the next Begin.
    BOOL cancel = m_dlg.m_bCancel || t_quitSeen;
    m_dlg.m_bCancel = FALSE;
    return cancel;
}

void CPrintingDialog::End()
{
    if (m_dlg.m_hWnd)
        m_dlg.DestroyWindow();
}

// ---- Job table (3) ------------------------------------------------------------------------------

namespace {

// The entries are matched by position, so their order must follow the members of
// AFX_PRINTJOB_PROCS. Lambdas without captures convert to plain function pointers.
const AFX_PRINTJOB_PROCS kSystemJob = {
    [](HDC hdc, const DOCINFOW* di) { return ::StartDocW(hdc, di); },
    [](HDC hdc) { return ::StartPage(hdc); },
    [](HDC hdc) { return ::EndPage(hdc); },
    [](HDC hdc) { return ::EndDoc(hdc); },
    [](HDC hdc) { return ::AbortDoc(hdc); },
};
const AFX_PRINTJOB_PROCS* g_pJob = &kSystemJob;

} // namespace

const AFX_PRINTJOB_PROCS* AfxSetPrintJobProcs(const AFX_PRINTJOB_PROCS* pProcs)
{
    const AFX_PRINTJOB_PROCS* old = g_pJob;
    // Only the pointer is kept, so the caller's table must live as long as it is in use. Null
    // brings back the system's table, which keeps AfxPrintJob's dereference valid; the returned
    // old table lets a caller restore it.
    g_pJob = pProcs ? pProcs : &kSystemJob;
    return old;
}

const AFX_PRINTJOB_PROCS& AfxPrintJob() { return *g_pJob; }
