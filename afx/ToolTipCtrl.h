// afx/ToolTipCtrl.h
// The common tooltip control: one tip text per child window of its owner,
// shown while the mouse rests on that window. The owner relays its mouse
// messages through RelayEvent, so the tips work in dialogs whose controls
// never see the tooltip themselves.
#ifndef KYV_AFX_TOOLTIPCTRL_H
#define KYV_AFX_TOOLTIPCTRL_H

#include "afx/Wnd.h"

#include <commctrl.h>

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A tooltip window owned by the parent; FALSE when it cannot be made.
    BOOL Create(CWnd* pParent, DWORD style = 0);
    // Adds (or replaces) the tip of a child window of the owner.
    BOOL AddTool(CWnd* pTool, LPCWSTR text);
    // The tip text of a child window; empty when it has none.
    CString GetToolText(CWnd* pTool) const;
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, (WPARAM)active); }
    // Hands a mouse message of the owner's windows to the tooltip.
    void RelayEvent(MSG* pMsg);
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }

private:
    void FillInfo(TTTOOLINFOW& info, CWnd* pTool) const;
};

#endif
