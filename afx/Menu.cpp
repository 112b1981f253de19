// afx/Menu.cpp
// CMenu and its temporary wrappers (see Menu.h, (1) and (2)).
#include "afx/Menu.h"

#include <memory>
#include <unordered_map>

#include "afx/Wnd.h"

// Wraps menu handles in two ways: owned ones enter through Attach, which the loading and creating
// calls use, and borrowed ones come from FromHandle. The borrowed wrappers sit in a map per
// thread, so one handle yields the same wrapper until AfxDeleteTempMenuMap clears that thread's
// map.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TempMenus()
{
    static thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}

} // namespace

void AfxDeleteTempMenuMap() { TempMenus().clear(); }

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    auto& map = TempMenus();
    auto it = map.find(hMenu);
    if (it != map.end())
        return it->second.get();
    auto p = std::make_unique<CMenu>();
    p->m_hMenu = hMenu;
    p->m_bOwns = false;
    return map.emplace(hMenu, std::move(p)).first->second.get();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // The menu held before goes first, even when the new handle is null after a failed load.
    DestroyMenu();
    m_hMenu = hMenu;
    m_bOwns = true;
    return hMenu != nullptr;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    BOOL ok = TRUE;
    if (m_hMenu && m_bOwns)
        ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return ok;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call, without a buffer, only measures; the second needs one more character for the
    // terminator.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    wchar_t* p = rString.GetBuffer(n + 1);
    n = ::GetMenuStringW(m_hMenu, nIDItem, p, n + 1, nFlags);
    rString.ReleaseBuffer(n > 0 ? n : 0);
    return n;
}

// Submenus report (UINT)-1 as their id and are not entered.
int CMenu::FindMenuItem(UINT nID) const
{
    int n = GetMenuItemCount();
    for (int i = 0; i < n; ++i)
        if (GetMenuItemID(i) == nID)
            return i;
    return -1;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command id, not a success flag.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
