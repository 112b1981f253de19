// afx/Dialog.cpp
// Template dialogs, the modal loop and dialog data exchange (see Dialog.h,
// (1) to (3)), and where a dialog opens:
//  (4) a top-level dialog opens centred on the window that owns it (on the
//      work area of its screen when it has none), whatever its template's
//      position; a template with DS_ABSALIGN keeps its screen position, and
//      OnInitDialog may still place the dialog elsewhere.
#include "afx/Dialog.h"

#include <htmlhelp.h>
#include <cwchar>

#include "afx/WinThread.h"
#include "lang/KyvRes.h"
#include "winshim/TextMessages.h"

// Attaches a dialog object to a window built from a template and runs it, modal or modeless.
// DoModal and Create both pass through CreateFromTemplate and CreateIndirect; during that call
// WM_INITDIALOG reaches AfxDlgProc, which centres the dialog and calls OnInitDialog. The modal
// loop and EndDialog share m_bInModalLoop and m_nModalResult: clearing the flag ends the loop, and
// DoModal then returns the result. In data exchange each DDX function notes its control in the
// CDataExchange, so a DDV check must directly follow the DDX call of the same field for Fail to
// find it.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

namespace {

// The dialog procedure of every library dialog: the window procedure
// (AfxWndProc, then the dialog class's own) calls it for what the map left
// over; it only answers WM_INITDIALOG.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The create hook has attached the object by now, so the permanent handle map finds it. A
    // window without a CDialog object gets TRUE, which leaves the initial focus to the system.
    CDialog* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!pDlg)
        return TRUE;
    // Keeps (4): centred before the dialog's own initialisation, which may
    // still place it elsewhere; a font that rescales it keeps its centre.
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN))
        pDlg->CenterWindow();
    // The result goes back to the system: TRUE lets it focus the first control, FALSE keeps the
    // focus OnInitDialog has set.
    return pDlg->OnInitDialog();
}

} // namespace

// OnOK and OnCancel are virtual, so a derived class that overrides them is reached through these
// entries without repeating them in its own map.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
}

CDialog::~CDialog()
{
    // Derived parts are already destroyed here, so virtual calls made while the window goes reach
    // CDialog's versions, not a derived class's.
    if (m_hWnd)
        DestroyWindow();
}

UINT CDialog::GetTemplateId() const
{
    return m_lpszTemplateName && IS_INTRESOURCE(m_lpszTemplateName) ? (UINT)(UINT_PTR)m_lpszTemplateName : 0;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd)
{
    // Reset before the window exists, because OnInitDialog runs inside the create call and may
    // already store a result with EndDialog.
    m_nModalResult = -1;
    // The hook must be in place just for this one create call: it ties the next window to this
    // object, so WM_INITDIALOG already finds it.
    AfxHookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), lpDialogTemplate,
                                          pParentWnd ? pParentWnd->m_hWnd : nullptr, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!h) {
        // The hook may have attached a window before creation failed; detaching keeps the
        // destructor from destroying a stale handle.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::CreateFromTemplate(LPCWSTR name, CWnd* pParentWnd)
{
    HINSTANCE module = AfxGetResourceHandle();
    // Each step runs only if the one before succeeded, so a null name or a missing template ends
    // in FALSE with no window made.
    HRSRC res = name ? ::FindResourceW(module, name, RT_DIALOG) : nullptr;
    HGLOBAL data = res ? ::LoadResource(module, res) : nullptr;
    LPCDLGTEMPLATEW tmpl = data ? (LPCDLGTEMPLATEW)::LockResource(data) : nullptr;
    return tmpl ? CreateIndirect(tmpl, pParentWnd) : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help id set earlier, by the constructor or the caller, wins over the template id.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    // Makes EndDialog hide the window instead of ending a loop.
    m_bInModalLoop = false;
    // Without a parent a modeless dialog belongs to the main window.
    return CreateFromTemplate(lpszTemplateName, m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
}

bool AfxBeginModalOwner(HWND hOwner)
{
    // An owner that is already disabled, say by an outer modal window, reports false, so that
    // AfxEndModalWindow does not enable it too early.
    if (!hOwner || !::IsWindowEnabled(hOwner))
        return false;
    ::EnableWindow(hOwner, FALSE);
    return true;
}

void AfxEndModalWindow(CWnd* pWnd, HWND hOwner, bool enableOwner)
{
    if (pWnd->m_hWnd)
        pWnd->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner must be enabled before the window is destroyed: the system does not activate a
    // disabled window and could bring another program to the front.
    if (enableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (hOwner && pWnd->m_hWnd && ::GetActiveWindow() == pWnd->m_hWnd)
        ::SetActiveWindow(hOwner);
    if (pWnd->m_hWnd)
        pWnd->DestroyWindow();
}

// Keeps (2).
INT_PTR CDialog::DoModal()
{
    HWND hOwner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr);
    const bool enableOwner = AfxBeginModalOwner(hOwner);
    // Set before creation so that EndDialog works inside OnInitDialog. The flag is then false on
    // return, the dialog is never shown, the loop makes no pass and the stored result is returned.
    m_bInModalLoop = true;
    m_nModalResult = -1;
    bool created = CreateFromTemplate(m_lpszTemplateName, CWnd::FromHandle(hOwner)) != FALSE;
    if (created) {
        if (m_bInModalLoop)
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    m_bInModalLoop = false;
    AfxEndModalWindow(this, hOwner, enableOwner);
    return created ? m_nModalResult : -1;
}

int CDialog::RunModalLoop()
{
    // Testing m_hWnd ends the loop too when the window is destroyed without EndDialog; the result
    // then stays -1.
    while (m_bInModalLoop && m_hWnd) {
        MSG msg;
        // The message is only looked at here and stays in the queue for AfxPumpMessage to take.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        // WM_QUIT was taken from the queue by this inner loop; posting it again with the same exit
        // code lets the outer loops end as well.
        if (!AfxPumpMessage()) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
    }
    return (int)m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // Stored before the flag is cleared, as DoModal reads it once the loop has ended. The window
    // is not destroyed here: DoModal does that.
    m_nModalResult = nResult;
    if (m_bInModalLoop) {
        m_bInModalLoop = false;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);   // wakes the modal loop
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation has already shown its message and set the focus; returning keeps the
    // dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || !pMsg->hwnd)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // Only keyboard messages are offered to IsDialogMessageW, which handles Tab, arrows, Enter and
    // Esc; mouse and other messages take the normal path.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // A context given in lParam is used as it stands; otherwise it comes from the help id. Help id
    // 130 gives 0x20000 + 130 = 131202. With neither, FALSE says no help was shown.
    DWORD context = lParam ? (DWORD)lParam : (m_nIDHelp ? AFX_HID_BASE_RESOURCE + m_nIDHelp : 0);
    if (!context)
        return FALSE;
    AfxHtmlHelp(m_hWnd, AfxGetHelpFilePath(), HH_HELP_CONTEXT, context);
    return TRUE;
}

void CDialog::OnHelp() { SendMessage(WM_COMMANDHELP, 0, 0); }

LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nIDHelp ? AFX_HID_BASE_RESOURCE + m_nIDHelp : 0;
}

// ---- Data exchange ------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = h;
    return h;
}

void CDataExchange::Fail()
{
    // Without a remembered control only the exception is thrown. The class check keeps EM_SETSEL,
    // here selecting the whole text, away from controls that are not edit fields.
    if (m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        wchar_t cls[16];
        if (::GetClassNameW(m_hWndLastControl, cls, 16) && _wcsicmp(cls, L"Edit") == 0)
            ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CDataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        AfxGetWindowText(h, value);
    else
        AfxSetWindowText(h, value, TRUE);
}

namespace {

// Reads at most 31 units of a number field.
void ReadNumberText(HWND h, wchar_t (&buf)[32])
{
    // If reading fails the buffer is still an empty string, which both parsers refuse.
    buf[0] = 0;
    if (AfxWindowAnswersTextU(h))
        GetWindowTextU(h, buf, 32);
    else
        ::GetWindowTextW(h, buf, 32);
}

bool OnlyBlanksFrom(const wchar_t* p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    return *p == 0;
}

bool ParseSigned(const wchar_t* text, long long& v)
{
    int used = 0;
    // The %n count is not part of swscanf's result, so 1 means a number was read. "12 " stops at 2
    // with only a blank left and passes; "12a" leaves "a" and fails, as does an empty field.
    return swscanf(text, L" %lld%n", &v, &used) == 1 && OnlyBlanksFrom(text + used);
}

bool ParseUnsigned(const wchar_t* text, unsigned long long& v)
{
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t')
        ++p;
    // %llu accepts a minus sign and wraps around: "-18446744073709551615" would be read as 1, so
    // the sign is refused first.
    if (*p == L'-')
        return false;
    int used = 0;
    return swscanf(p, L"%llu%n", &v, &used) == 1 && OnlyBlanksFrom(p + used);
}

template <class T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        wchar_t buf[32];
        ReadNumberText(h, buf);
        long long v = 0;
        if (!ParseSigned(buf, v) || v < lo || v > hi) {
            // The message comes before Fail, so the focus set there is not disturbed by the
            // closing box. Fail throws, which leaves value unchanged.
            AfxMessageBox(IDS_ENTER_INTEGER, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        wchar_t buf[32];
        swprintf(buf, 32, L"%lld", (long long)value);
        AfxSetWindowText(h, buf, TRUE);
    }
}

template <class T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        wchar_t buf[32];
        ReadNumberText(h, buf);
        unsigned long long v = 0;
        // Parsing in 64 bits makes the limit testable before the cast: 4294967296 is refused
        // instead of becoming 0.
        if (!ParseUnsigned(buf, v) || v > 0xFFFFFFFFull) {
            AfxMessageBox(IDS_ENTER_POSITIVE_INTEGER, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        wchar_t buf[32];
        swprintf(buf, 32, L"%lu", (unsigned long)value);
        AfxSetWindowText(h, buf, TRUE);
    }
}

} // namespace

// int and long have the same range on Windows but are distinct types, so each needs its own
// overload.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeSigned(pDX, nIDC, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeUnsigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { ExchangeUnsigned(pDX, nIDC, value); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageW(h, BM_GETCHECK, 0, 0);
    else
        ::SendMessageW(h, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Data exchange runs many times in a dialog's life; a control already bound is left alone, so
    // it is subclassed once.
    if (rControl.m_hWnd)
        return;
    pDX->PrepareCtrl(nIDC);
    rControl.SubclassDlgItem((UINT)nIDC, pDX->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both bounds are allowed. The preceding DDX_Text has already stored the value, so the member
    // keeps a refused number.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text, lo, hi;
    lo.Format(L"%d", minVal);
    hi.Format(L"%d", maxVal);
    text.FormatMessage(IDS_ENTER_INT_RANGE, (LPCWSTR)lo, (LPCWSTR)hi);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString text, n;
            n.Format(L"%d", nChars);
            text.FormatMessage(IDS_ENTER_MAX_CHARS, (LPCWSTR)n);
            AfxMessageBox(text, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl) {
        ::SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}
