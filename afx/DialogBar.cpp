// afx/DialogBar.cpp
// CDialogBar: a control bar made from a dialog template (see ControlBar.h).
#include "afx/ControlBar.h"

#include "afx/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

namespace {

// The bar's dialog procedure: the map handles everything, and the bar
// takes no focus when it appears (FALSE for WM_INITDIALOG too).
INT_PTR CALLBACK DialogBarProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(nIDTemplate), RT_DIALOG);
    HGLOBAL data = res ? ::LoadResource(module, res) : nullptr;
    LPCDLGTEMPLATEW tmpl = data ? static_cast<LPCDLGTEMPLATEW>(::LockResource(data)) : nullptr;
    if (!tmpl || !pParentWnd)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    AfxHookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamW(module, tmpl, pParentWnd->m_hWnd, DialogBarProc, 0);
    AfxUnhookWindowCreate();
    if (!h) {
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    // A child of the frame whatever the template says, with the bar's id.
    ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD);
    ::SetWindowLongPtrW(h, GWLP_ID, (LONG_PTR)nID);
    SetOwner(pParentWnd);
    CRect r;
    GetWindowRect(&r);
    m_sizeDefault = r.Size();
    if (nStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CDialogBar::GetCount() const
{
    int n = 0;
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return StretchToParent(m_sizeDefault, bStretch, bHorz);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        UINT id = (UINT)::GetDlgCtrlID(c);
        if (id == 0 || id == 0xFFFF)
            continue;
        state.m_nID = id;
        state.m_pOther = CWnd::FromHandle(c);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
