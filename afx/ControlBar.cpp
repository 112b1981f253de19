// afx/ControlBar.cpp
// The control bar base, the rebar and the wrappers of the bar controls (see
// ControlBar.h, (1) and (2)).
#include "afx/ControlBar.h"

#include <algorithm>

#include "afx/FrameWnd.h"

// Bars are created as child windows, give up strips of a frame's client area, and pass commands
// and idle updates to the frame they serve. CreateBar splits the style and sets the owner, and
// that owner is how OnCommand and GetDockingFrame later find the frame. Layout goes through
// PlaceInFrame, which asks the virtual CalcFixedLayout for a size and shrinks the caller's
// rectangle. The rebar adds bars as bands and, when its height may have changed, posts
// WM_RECALCPARENT to the frame.
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CReBar, CControlBar)

namespace {

// The bar and rebar classes of comctl32, registered once per process.
void InitBarControls()
{
    // The initialiser runs on the first call only, and C++ makes concurrent first callers wait for
    // it.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

} // namespace

// ---- Control wrappers ----------------------------------------------------

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitBarControls();
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // A toolbar made through CreateWindowEx must learn the TBBUTTON size before the first button
    // is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitBarControls();
    return CWnd::CreateEx(0, STATUSCLASSNAMEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    // The low word is the text length, the high word the drawing type: 0x01000005 means five
    // characters and type 0x0100.
    DWORD r = (DWORD)SendMessage(SB_GETTEXTLENGTHW, (WPARAM)nPane);
    int len = LOWORD(r);
    if (pType)
        *pType = HIWORD(r);
    CString text;
    wchar_t* p = text.GetBuffer(len + 1);
    // If the message writes nothing, the buffer still holds a terminated empty string for
    // ReleaseBuffer to measure.
    p[0] = 0;
    SendMessage(SB_GETTEXTW, (WPARAM)nPane, (LPARAM)p);
    p[len] = 0;
    text.ReleaseBuffer();
    return text;
}

// ---- CControlBar -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar() = default;

// Keeps (1).
BOOL CControlBar::CreateBar(LPCWSTR lpszClass, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    InitBarControls();
    // WS_CHILD | WS_VISIBLE | CBRS_TOP is 0x50002800: m_dwStyle gets 0x2800 and the window keeps
    // 0x50000000. Control styles come separately because their bits overlap, as CCS_NODIVIDER and
    // CBRS_SIZE_DYNAMIC (both 0x40) do.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD style = (dwStyle & ~(DWORD)CBRS_ALL) | dwCtrlStyle | WS_CHILD;
    if (!CWnd::CreateEx(0, lpszClass, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetOwner(pParentWnd);
    return TRUE;
}

void CControlBar::PostNcDestroy()
{
    // Auto-delete needs an object made with new, and nothing may touch a member afterwards.
    if (m_bAutoDelete)
        delete this;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands of the bar's children (buttons of a band) belong to the
    // frame the bar serves.
    CWnd* pOwner = GetOwner();
    // Without the test against this, a bar that is its own owner would send itself the command
    // endlessly.
    if (pOwner && pOwner != this && pOwner->m_hWnd) {
        pOwner->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    // The owner is asked first because the parent of a bar inside a rebar is the rebar, not the
    // frame.
    if (CFrameWnd* f = dynamic_cast<CFrameWnd*>(GetOwner()))
        return f;
    return GetParentFrame();
}

// Only one dimension changes: 120x26 in an 800x600 client becomes 800x26 when bHorz, else 120x600.
CSize CControlBar::StretchToParent(CSize size, BOOL bStretch, BOOL bHorz) const
{
    if (!bStretch)
        return size;
    CRect client;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&client);
    if (bHorz)
        size.cx = client.Width();
    else
        size.cy = client.Height();
    return size;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect r;
    GetWindowRect(&r);
    return StretchToParent(r.Size(), bStretch, bHorz);
}

// Call order decides the nesting, since each bar takes its strip from what earlier ones left. From
// (0,0,800,600), a top bar 28 high leaves 28..600, then a bottom bar 20 high gets 580..600 and
// leaves 28..580. A bar thicker than the room left is cut to it, and one with no alignment bits
// goes to the top.
void CControlBar::PlaceInFrame(CRect& rcRemaining)
{
    const BOOL horz = (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    CSize size = CalcFixedLayout(TRUE, horz);
    CRect r = rcRemaining;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        r.top = std::max(rcRemaining.top, rcRemaining.bottom - (LONG)size.cy);
        rcRemaining.bottom = r.top;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        r.right = std::min(rcRemaining.right, rcRemaining.left + (LONG)size.cx);
        rcRemaining.left = r.right;
    } else if (m_dwStyle & CBRS_ALIGN_RIGHT) {
        r.left = std::max(rcRemaining.left, rcRemaining.right - (LONG)size.cx);
        rcRemaining.right = r.left;
    } else {
        r.bottom = std::min(rcRemaining.bottom, rcRemaining.top + (LONG)size.cy);
        rcRemaining.top = r.bottom;
    }
    // The rectangle is in the parent's client coordinates, as SetWindowPos expects for a child
    // window.
    SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Keeps (2).
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    if (CFrameWnd* pTarget = GetDockingFrame())
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

// ---- CReBar ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // CCS_NOPARENTALIGN keeps the control from moving itself to the parent's edge, so the place
    // set by PlaceInFrame holds.
    if (!CreateBar(REBARCLASSNAMEW, dwCtrlStyle | CCS_NODIVIDER | CCS_NOPARENTALIGN, dwStyle, pParentWnd, nID))
        return FALSE;
    m_ctrl.m_hWnd = m_hWnd;
    REBARINFO info{};
    info.cbSize = sizeof(info);
    SendMessage(RB_SETBARINFO, 0, (LPARAM)&info);
    return TRUE;
}

void CReBar::PostNcDestroy()
{
    // Cleared before the base call, which may delete this object and m_ctrl with it.
    m_ctrl.m_hWnd = nullptr;
    CControlBar::PostNcDestroy();
}

// Keeps (1): a control bar adopted as a band still serves its frame.
BOOL CReBar::AddBar(CWnd* pBar, LPCWSTR pszText, CBitmap* pbmp, DWORD dwStyle)
{
    if (!m_hWnd || !pBar || !pBar->m_hWnd)
        return FALSE;
    CSize size;
    if (CControlBar* bar = dynamic_cast<CControlBar*>(pBar)) {
        size = bar->CalcFixedLayout(FALSE, TRUE);
        // TB_SETPARENT keeps the toolbar's notifications going to its owner, although the rebar
        // becomes its parent window.
        if (CWnd* owner = bar->GetOwner())
            if (dynamic_cast<CToolBar*>(bar))
                bar->SendMessage(TB_SETPARENT, (WPARAM)owner->m_hWnd);
    } else {
        CRect r;
        pBar->GetWindowRect(&r);
        size = r.Size();
    }
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = dwStyle;
    band.hwndChild = pBar->m_hWnd;
    band.wID = (UINT)pBar->GetDlgCtrlID();
    // The natural size is both the band's minimum and its starting width, so a 120x26 bar cannot
    // be squeezed below that.
    band.cxMinChild = (UINT)size.cx;
    band.cyMinChild = (UINT)size.cy;
    band.cx = (UINT)size.cx;
    if (pszText) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPWSTR>(pszText);
    }
    if (pbmp && pbmp->m_hObject) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = (HBITMAP)pbmp->m_hObject;
    }
    // Index -1 appends the band after the existing ones.
    if (!SendMessage(RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&band))
        return FALSE;
    if (CFrameWnd* frame = GetDockingFrame())
        frame->PostMessage(WM_RECALCPARENT);
    return TRUE;
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The bands' height plus the window's own borders: 52 for the bands and a 4 pixel border
    // difference give 56.
    size.cy = (LONG)m_ctrl.GetBarHeight() + (window.Height() - client.Height());
    return size;
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posting delays the layout until the rebar has finished the resize it is reporting.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->PostMessage(WM_RECALCPARENT);
}
