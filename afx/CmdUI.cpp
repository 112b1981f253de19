// afx/CmdUI.cpp
// CCmdUI for menu items and plain controls, and the update of a popup menu
// (see CmdUI.h, (1) to (3)).
#include "afx/CmdUI.h"

#include <set>

#include "afx/Menu.h"
#include "afx/Wnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther && m_pOther->m_hWnd) {
        // A control losing the focus hands it on first, as dialogs do.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
            ::SendMessageW(::GetParent(m_pOther->m_hWnd), WM_NEXTDLGCTL, 0, FALSE);
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && m_pOther->m_hWnd) {
        if (::SendMessageW(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        if (bOn)
            m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCWSTR lpszText)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // The item keeps its id and its enabled and checked state.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                     (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther && m_pOther->m_hWnd) {
        AfxSetWindowText(m_pOther->m_hWnd, lpszText, TRUE);
    }
}

// Keeps (2).
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || !pTarget)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

// Keeps (3): items are found again by position after each handler, and an
// id already updated is not updated twice.
void AfxUpdateMenuCmdUI(CCmdTarget* pTarget, HMENU hPopup, BOOL bAutoMenuEnable)
{
    CMenu* pMenu = CMenu::FromHandle(hPopup);
    if (!pMenu || !pTarget)
        return;
    std::set<UINT> done;
    CCmdUI state;
    state.m_pMenu = pMenu;
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i) {
        UINT id = pMenu->GetMenuItemID(i);
        if (id == 0 || id == (UINT)-1 || id >= 0xF000 || !done.insert(id).second)
            continue;
        state.m_nID = id;
        state.m_nIndex = (UINT)i;
        state.m_nIndexMax = (UINT)pMenu->GetMenuItemCount();
        state.m_pSubMenu = nullptr;
        state.DoUpdate(pTarget, bAutoMenuEnable);
        // A handler that rebuilt items leaves m_nIndex on the last item it
        // handled; the walk goes on after it.
        if ((int)state.m_nIndex > i && (int)state.m_nIndex < pMenu->GetMenuItemCount())
            i = (int)state.m_nIndex;
    }
}
