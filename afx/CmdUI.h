// afx/CmdUI.h
// CCmdUI: the state of one user-interface item of a command (a menu item, a
// toolbar button, a status pane, a dialog control) handed to the update
// handlers (ON_UPDATE_COMMAND_UI) along the command route. Menus are
// updated when they open (WM_INITMENUPOPUP), bars at idle time
// (WM_IDLEUPDATECMDUI).
// Invariants:
//  (1) an update handler changes the item only through the CCmdUI; the kind
//      of item decides what Enable, SetCheck, SetRadio and SetText do;
//  (2) DoUpdate with bDisableIfNoHndler disables an item that no update
//      handler enabled or disabled and whose command no target on the route
//      handles;
//  (3) menu updating visits every item of the popup once, also when an
//      update handler inserts or deletes items meanwhile (the recent-file
//      list rebuilds its entries from its first item's handler).
// Calls: user32 (menus, windows).
#ifndef KYV_AFX_CMDUI_H
#define KYV_AFX_CMDUI_H

#include "afx/CmdTarget.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;                 // the command id
    UINT m_nIndex = 0;              // position in the menu, bar or pane list
    CMenu* m_pMenu = nullptr;       // the menu of a menu item, else null
    CMenu* m_pSubMenu = nullptr;    // the submenu a menu item opens, else null
    CWnd* m_pOther = nullptr;       // the bar or control of other items
    UINT m_nIndexMax = 0;           // number of items at the start of the update
    BOOL m_bEnableChanged = FALSE;  // an update handler called Enable
    BOOL m_bContinueRouting = FALSE;// the handler asked to go on along the route

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (a menu item shows it checked).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCWSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's route for an update handler and applies (2). TRUE
    // when a handler took the update.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Runs the update of every item of a popup menu through pTarget, keeping
// (3). Items of submenus, separators and system or MDI window-list ids
// (0xF000 and above) are left alone; with bAutoMenuEnable, items without
// any handler are disabled.
void AfxUpdateMenuCmdUI(CCmdTarget* pTarget, HMENU hPopup, BOOL bAutoMenuEnable);

#endif
