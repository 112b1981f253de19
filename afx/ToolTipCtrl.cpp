// afx/ToolTipCtrl.cpp
// See ToolTipCtrl.h.
#include "afx/ToolTipCtrl.h"

// Wraps the system tooltip window and keeps no list of tips of its own. Create must succeed first;
// until then adding, reading and relaying do nothing. A tip is identified by its window and that
// window's parent, which FillInfo fills in alike for adding and reading.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParent, DWORD style)
{
    HWND owner = pParent ? pParent->m_hWnd : nullptr;
    // TTS_ALWAYSTIP shows tips even while the owner window is inactive.
    HWND hwnd = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return FALSE;
    // Subclassed, so the object lets go of the window when its owner
    // destroys it.
    return SubclassWindow(hwnd);
}

void CToolTipCtrl::FillInfo(TTTOOLINFOW& info, CWnd* pTool) const
{
    info = {};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    // Uses the tool's parent at the time of the call, so a tool moved to another parent is no
    // longer found. Callers check pTool first.
    info.hwnd = ::GetParent(pTool->m_hWnd);
    info.uId = (UINT_PTR)pTool->m_hWnd;
}

BOOL CToolTipCtrl::AddTool(CWnd* pTool, LPCWSTR text)
{
    if (!m_hWnd || !pTool || !pTool->m_hWnd)
        return FALSE;
    TTTOOLINFOW info;
    FillInfo(info, pTool);
    // Removes an earlier tip, so a second call replaces it; with none present this has no effect.
    SendMessage(TTM_DELTOOLW, 0, (LPARAM)&info);
    info.lpszText = const_cast<LPWSTR>(text ? text : L"");
    return (BOOL)SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&info);
}

CString CToolTipCtrl::GetToolText(CWnd* pTool) const
{
    if (!m_hWnd || !pTool || !pTool->m_hWnd)
        return CString();
    // Starts zeroed, so a tool without a tip reads as empty text.
    wchar_t buffer[256] = {};
    TTTOOLINFOW info;
    FillInfo(info, pTool);
    info.lpszText = buffer;
    SendMessage(TTM_GETTEXTW, 256, (LPARAM)&info);
    return CString(buffer);
}

void CToolTipCtrl::RelayEvent(MSG* pMsg)
{
    if (!m_hWnd || !pMsg)
        return;
    switch (pMsg->message) {
    // Only mouse moves and button messages are passed on, so a caller may relay its whole message
    // stream.
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        SendMessage(TTM_RELAYEVENT, 0, (LPARAM)pMsg);
        break;
    default:
        break;
    }
}
