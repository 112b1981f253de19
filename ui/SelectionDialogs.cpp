// ui/SelectionDialogs.cpp
// Runners of the pickers and the find dialog, and window placement at the
// parent's bottom (see SelectionDialogs.h).
#include "ui/SelectionDialogs.h"

#include "ui/RichEditField.h"

namespace {
// One runner per dialog class, shared by all its objects and null until SetRunner is called.
// DoModal hands the dialog object to the runner and returns its result.
CIndividualListDlg::Runner s_individualRunner = nullptr;
CMarriageListDlg::Runner s_marriageRunner = nullptr;
CFindTextDlg::Runner s_findRunner = nullptr;

template <class R> R Swap(R& slot, R runner)
{
    // Returns the replaced runner, so a caller can install its own for a while and put the old one
    // back.
    R previous = slot;
    slot = runner;
    return previous;
}
} // namespace

// Without a runner the call ends like a cancelled dialog, so callers need no case of their own.
INT_PTR CIndividualListDlg::DoModal() { return s_individualRunner ? s_individualRunner(*this) : IDCANCEL; }
CIndividualListDlg::Runner CIndividualListDlg::SetRunner(Runner r) { return Swap(s_individualRunner, r); }

INT_PTR CMarriageListDlg::DoModal() { return s_marriageRunner ? s_marriageRunner(*this) : IDCANCEL; }
CMarriageListDlg::Runner CMarriageListDlg::SetRunner(Runner r) { return Swap(s_marriageRunner, r); }

CFindTextDlg::CFindTextDlg(CRichEditField* pField, CWnd* pParent) : m_pField(pField), m_pParent(pParent)
{
    // The search text is taken when the object is built, so later changes of the selection do not
    // alter it.
    if (m_pField && m_pField->m_hWnd) m_pField->GetSelectedText(m_strFind);
}
INT_PTR CFindTextDlg::DoModal() { return s_findRunner ? s_findRunner(*this) : IDCANCEL; }
CFindTextDlg::Runner CFindTextDlg::SetRunner(Runner r) { return Swap(s_findRunner, r); }

RECT PlaceRectAtParentBottom(const RECT& window, const RECT& parent, const RECT& workArea)
{
    const LONG w = window.right - window.left, h = window.bottom - window.top;
    RECT r;
    // Centred across the parent, with the bottom edges level. A 400 by 300 window on a parent from
    // (100,100) to (900,700) gets left 100 + (800 - 400) / 2 = 300 and top 700 - 300 = 400.
    r.left = parent.left + ((parent.right - parent.left) - w) / 2;
    r.top = parent.bottom - h;
    // The left and top limits are applied last, so a window larger than the work area keeps its
    // upper left corner visible.
    if (r.left + w > workArea.right) r.left = workArea.right - w;
    if (r.left < workArea.left) r.left = workArea.left;
    if (r.top + h > workArea.bottom) r.top = workArea.bottom - h;
    if (r.top < workArea.top) r.top = workArea.top;
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

void PlaceAtParentBottom(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd) return;
    HWND parent = ::GetParent(pWnd->m_hWnd);
    // GetParent gives nothing for an overlapped window, even one with an owner, so the owner is
    // asked for separately.
    if (!parent) parent = ::GetWindow(pWnd->m_hWnd, GW_OWNER);
    if (!parent) return;
    RECT rw, rp;
    ::GetWindowRect(pWnd->m_hWnd, &rw);
    ::GetWindowRect(parent, &rp);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    // The primary screen's size stands in when the monitor's work area cannot be read.
    RECT work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (::GetMonitorInfoW(::MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    RECT r = PlaceRectAtParentBottom(rw, rp, work);
    // SetWindowPos takes a child's position in its parent's client coordinates, while the
    // rectangle so far is in screen coordinates.
    if (::GetWindowLongW(pWnd->m_hWnd, GWL_STYLE) & WS_CHILD)
        ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    ::SetWindowPos(pWnd->m_hWnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
