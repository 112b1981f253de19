// ui/WindowPaths.cpp
// Window helpers around paths and placement (see WindowPaths.h).
#include "ui/WindowPaths.h"
#include "base/ScopedHandles.h"

#include "base/Paths.h"

void SetWindowPathText(HWND hwnd, int controlId, const wchar_t* path)
{
    HWND control = GetDlgItem(hwnd, controlId);
    if (!control)
        return;
    RECT rc;
    GetWindowRect(control, &rc);
    scoped::WindowDc dcOwner(control);
    HDC dc = dcOwner.Get();
    // Measured in the font the control draws with: a window's own context
    // holds the system font, wider than the dialog's, which would shorten
    // a path that fits.
    scoped::Select font(dc, (HGDIOBJ)SendMessageW(control, WM_GETFONT, 0, 0));
    wchar_t fitted[MAX_PATH];
    FitPathToWidth(path, fitted, dc, rc.right - rc.left);
    SetDlgItemTextW(hwnd, controlId, fitted);
}

void SetDlgItemPathText(CWnd* pDialog, int controlId, const wchar_t* path)
{
    if (pDialog)
        SetWindowPathText(pDialog->m_hWnd, controlId, path);
}

void MoveChildWindowBy(HWND parent, HWND child, int dy, int dx)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
    MoveWindow(child, rc.left + dx, rc.top + dy, rc.right - rc.left, rc.bottom - rc.top, FALSE);
}

void CenterWindowOnParent(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        parent = GetWindow(hwnd, GW_OWNER);
    if (!parent)
        parent = GetDesktopWindow();
    RECT p, w;
    GetWindowRect(parent, &p);
    GetWindowRect(hwnd, &w);
    int width = w.right - w.left, height = w.bottom - w.top;
    int x = p.left + ((p.right - p.left) - width) / 2 + 4;
    x -= ((x % 8) + 8) % 8;   // down to a multiple of 8, also for negative x
    int y = p.top + ((p.bottom - p.top) - height) / 2;
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        POINT pt{x, y};
        ScreenToClient(GetParent(hwnd), &pt);
        x = pt.x;
        y = pt.y;
    }
    MoveWindow(hwnd, x, y, width, height, FALSE);
}
