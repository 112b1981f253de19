// afx/PropertySheet.cpp
// Property sheets and pages over the system's property-sheet control (see
// PropertySheet.h, (1) to (4)).
#include "afx/PropertySheet.h"

#include "afx/WinThread.h"

// Shows a set of dialog pages in one comctl32 sheet window and turns the control's notifications
// into virtual calls on the page objects. Showing starts in Create, which builds the page entries,
// hooks window creation and calls PropertySheetW; DoModal wraps Create in a message loop of its
// own. The control then sends WM_INITDIALOG to AfxPropPageProc, which attaches the page object,
// and PSN_ codes that end in CPropertyPage::OnNotify. Pages report the outcome by writing their
// sheet's m_nModalResult, which DoModal returns. The sheet holds plain pointers, so the pages must
// outlive its window.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

namespace {

// The dialog procedure of every page: attaches the page object on
// WM_INITDIALOG (1); everything else goes through the object's window
// procedure first, so nothing is left to answer here.
INT_PTR CALLBACK AfxPropPageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // For a page, the control passes its PROPSHEETPAGEW in lParam; the lParam inside that holds
    // the object FillPageEntry stored.
    const PROPSHEETPAGEW* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    CPropertyPage* pPage = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
    if (!pPage)
        return TRUE;
    // Attaching must come before OnInitDialog, which needs the page's window handle. A window
    // already mapped to this page is not subclassed again.
    if (CWnd::FromHandlePermanent(hwnd) != pPage)
        pPage->SubclassWindow(hwnd);
    return pPage->OnInitDialog();
}

// Fills a page's sheet entry from its template in the resource module and
// keeps it as the page's m_psp; false when the page has no template.
bool FillPageEntry(CPropertyPage* pPage, HINSTANCE module, PROPSHEETPAGEW* entry)
{
    LPCDLGTEMPLATEW tmpl = pPage->LoadTemplate();
    if (!tmpl)
        return false;
    // Starts from the page's own m_psp, so flags a derived class set before showing survive; the
    // fields assigned below are overwritten each time.
    PROPSHEETPAGEW psp = pPage->m_psp;
    psp.dwSize = sizeof psp;
    psp.dwFlags |= PSP_DLGINDIRECT;
    psp.pResource = tmpl;
    psp.hInstance = module;
    psp.pfnDlgProc = AfxPropPageProc;
    psp.lParam = (LPARAM)pPage;
    // The title points into m_strCaption without a copy, so the caption must stay unchanged until
    // the control has read the entry.
    if (!pPage->m_strCaption.IsEmpty()) {
        psp.dwFlags |= PSP_USETITLE;
        psp.pszTitle = pPage->m_strCaption;
    }
    pPage->m_psp = psp;
    *entry = psp;
    return true;
}

} // namespace

// ---- CPropertyPage ------------------------------------------------------

CPropertyPage::CPropertyPage() { memset(&m_psp, 0, sizeof m_psp); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate, nullptr)
{
    memset(&m_psp, 0, sizeof m_psp);
    if (nIDCaption)
        m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

// Gives null for a page without a template name as well as for a missing resource, and
// FillPageEntry then leaves the page out. The memory belongs to the module, so nobody frees it.
LPCDLGTEMPLATEW CPropertyPage::LoadTemplate() const
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC res = m_lpszTemplateName ? ::FindResourceW(module, m_lpszTemplateName, RT_DIALOG) : nullptr;
    HGLOBAL data = res ? ::LoadResource(module, res) : nullptr;
    return data ? (LPCDLGTEMPLATEW)::LockResource(data) : nullptr;
}

// The cast gives null when the parent is not a sheet with a permanent object, which is why
// OnNotify tests pSheet before it stores a result.
CPropertySheet* CPropertyPage::GetParentSheet() const
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessageW(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // BuildPropPageArray sets this flag again for each showing, because each showing makes new
    // page windows and runs OnInitDialog anew.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;   // OnInitDialog has just filled the controls
    else
        UpdateData(FALSE);
    return TRUE;
}

// The control also asks the active page this before it sends PSN_APPLY, so by OnApply the members
// already hold the checked values.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Keeps (4) and the result of (3).
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications of the page's own controls carry another hwndFrom and take the normal dialog
    // route; their codes must not be read as PSN_ codes.
    if (!hdr || hdr->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    CPropertySheet* pSheet = GetParentSheet();
    switch (hdr->code) {
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *pResult = OnKillActive() ? FALSE : TRUE; return TRUE;
    case PSN_APPLY: {
        BOOL ok = OnApply();
        *pResult = ok ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        // A finished wizard keeps ID_WIZFINISH even if PSN_APPLY follows. IDOK is also noted when
        // the user presses just Apply; a later Cancel replaces it with IDCANCEL through PSN_RESET.
        if (ok && pSheet && pSheet->m_nModalResult != ID_WIZFINISH)
            pSheet->m_nModalResult = IDOK;
        return TRUE;
    }
    case PSN_RESET:
        OnReset();
        if (pSheet)
            pSheet->m_nModalResult = IDCANCEL;
        return TRUE;
    case PSN_QUERYCANCEL: *pResult = OnQueryCancel() ? FALSE : TRUE; return TRUE;
    case PSN_WIZBACK: *pResult = OnWizardBack(); return TRUE;
    case PSN_WIZNEXT: *pResult = OnWizardNext(); return TRUE;
    case PSN_WIZFINISH: {
        BOOL ok = OnWizardFinish();
        *pResult = ok ? FALSE : TRUE;
        if (ok && pSheet)
            pSheet->m_nModalResult = ID_WIZFINISH;
        return TRUE;
    }
    case PSN_HELP: SendMessage(WM_COMMANDHELP); return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

// ---- CPropertySheet -----------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption ? pszCaption : L"";
}

// Sets what all constructors share. PSH_PROPSHEETPAGE tells the control that the header carries an
// array of page entries, not of page handles.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    if (!m_hWnd)
        return;
    // A page added to a shown sheet gets its own entry at once.
    PROPSHEETPAGEW psp;
    if (!FillPageEntry(pPage, AfxGetResourceHandle(), &psp))
        return;
    // The control takes over the page handle only when PSM_ADDPAGE succeeds; after a refusal it
    // still belongs to this method and has to be destroyed here.
    if (HPROPSHEETPAGE h = ::CreatePropertySheetPageW(&psp))
        if (!SendMessage(PSM_ADDPAGE, 0, (LPARAM)h))
            ::DestroyPropertySheetPage(h);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[(size_t)nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return (int)i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return (int)m_psh.nStartPage;
    HWND page = (HWND)SendMessage(PSM_GETCURRENTPAGEHWND);
    return page ? (int)SendMessage(PSM_HWNDTOINDEX, (WPARAM)page) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Asks for the page window's object first and falls back on the index, which also serves a
    // sheet that is not shown yet.
    if (m_hWnd)
        if (HWND page = (HWND)SendMessage(PSM_GETCURRENTPAGEHWND))
            if (CPropertyPage* p = dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(page)))
                return p;
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Before showing, the choice is only recorded; BuildPropPageArray later checks it against the
    // pages that really have a template.
    if (!m_hWnd) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)SendMessage(PSM_SETCURSEL, (WPARAM)nPage, 0);
}

CWnd* CPropertySheet::GetTabControl() const
{
    return m_hWnd ? CWnd::FromHandle((HWND)SendMessage(PSM_GETTABCONTROL)) : nullptr;
}

// Keeps (2).
void CPropertySheet::BuildPropPageArray()
{
    m_pageArray.clear();
    HINSTANCE module = AfxGetResourceHandle();
    for (CPropertyPage* pPage : m_pages) {
        PROPSHEETPAGEW psp;
        if (!FillPageEntry(pPage, module, &psp))
            continue;
        pPage->m_bFirstSetActive = true;
        m_pageArray.push_back(psp);
    }
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    // The header points into m_pageArray, so the vector must not change between here and
    // PropertySheetW.
    m_psh.ppsp = m_pageArray.empty() ? nullptr : m_pageArray.data();
    m_psh.nPages = (UINT)m_pageArray.size();
    m_psh.hInstance = module;
    m_psh.pszCaption = m_strCaption;
    // The start page can be out of range once pages were left out: start page 2 with only 2
    // entries falls back to 0.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    BuildPropPageArray();
    if (m_pageArray.empty())
        return FALSE;
    // PSH_MODELESS goes into a copy, so m_psh keeps the flags the caller set. DoModal comes
    // through here too, as its loop needs a modeless control.
    PROPSHEETHEADERW psh = m_psh;
    psh.dwFlags |= PSH_MODELESS;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // Only a modeless sheet falls back on the main window; DoModal has already settled the owner,
    // even if there is none.
    if (!hParent && !m_bModal)
        if (CWnd* pMain = AfxGetMainWnd())
            hParent = pMain->m_hWnd;
    psh.hwndParent = hParent;
    // The hook attaches this object while PropertySheetW is still creating the window, so it must
    // be removed right after the call, whatever the result.
    AfxHookWindowCreate(this);
    INT_PTR h = ::PropertySheetW(&psh);
    AfxUnhookWindowCreate();
    // For a modeless sheet the result is the window handle; 0 and -1 both mean failure. The object
    // may have been attached by then and must let go of the handle.
    if (h == 0 || h == -1) {
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return TRUE;
}

// Keeps (3).
INT_PTR CPropertySheet::DoModal()
{
    HWND hOwner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr);
    CWnd* pSavedParent = m_pParentWnd;
    // Create reads the owner from m_pParentWnd, so the resolved owner stands there for that call
    // only and the caller's value is put back.
    m_pParentWnd = CWnd::FromHandle(hOwner);
    m_bModal = true;
    m_bEndRequested = false;
    m_nModalResult = IDCANCEL;
    BOOL created = Create();
    m_pParentWnd = pSavedParent;
    if (!created) {
        m_bModal = false;
        return -1;
    }
    // The owner is disabled only after Create succeeded, so the early return above has nothing to
    // undo.
    const bool enableOwner = AfxBeginModalOwner(hOwner);
    ShowWindow(SW_SHOWNORMAL);
    // The conditions are tested again after each message. The m_hWnd test comes first, since
    // HasCurrentPage sends a message to that window.
    while (m_hWnd && !m_bEndRequested && HasCurrentPage()) {
        MSG msg;
        // Peeking without removing keeps a copy of the message, whose wParam is needed below if it
        // turns out to be WM_QUIT.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        // The pump has consumed the quit message, so it is posted again with the same exit code
        // for the outer loop to end as well.
        if (!AfxPumpMessage()) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
    }
    m_bModal = false;
    AfxEndModalWindow(this, hOwner, enableOwner);
    return m_nModalResult;
}

// During a modal run the window is not destroyed here: the loop leaves by the flag, and DoModal
// does the closing. A modeless sheet has no such loop and is destroyed at once.
void CPropertySheet::EndDialog(int nEndID)
{
    m_nModalResult = nEndID;
    if (m_bModal) {
        m_bEndRequested = true;
        PostMessage(WM_NULL);   // wakes the modal loop
    } else if (m_hWnd) {
        DestroyWindow();
    }
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    LRESULT result = Default();   // the control builds the tabs and the first page
    OnInitDialog();
    return result;
}

// Command help of a sheet is the active page's.
LRESULT CPropertySheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* pPage = GetActivePage();
    return pPage && pPage->m_hWnd ? pPage->SendMessage(WM_COMMANDHELP, wParam, lParam) : FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Takes only keys meant for the sheet or a window inside it; thread messages have no window
    // and are passed over.
    if (!m_hWnd || !pMsg->hwnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The control handles the dialog keys for tabs, buttons and page together; TRUE means the
    // message is used up and must not be dispatched again.
    return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}
