// ui/WindowPaths.h
// Window helpers around paths and placement: a path shown in a control
// shortened to the control's width, a child moved by an offset, a window
// centred over its parent.
// Calls: base/Paths.h (FitPathToWidth), user32.
#ifndef KYV_UI_WINDOWPATHS_H
#define KYV_UI_WINDOWPATHS_H

#include <windows.h>

#include "afx/afxwin.h"

// Sets the control's text to the path fitted to the control's width.
void SetDlgItemPathText(CWnd* pDialog, int controlId, const wchar_t* path);
// SetDlgItemPathText for a bare window handle.
void SetWindowPathText(HWND hwnd, int controlId, const wchar_t* path);
// Moves the child by the offsets in the parent's client coordinates,
// keeping its size, without repainting.
void MoveChildWindowBy(HWND parent, HWND child, int dy, int dx);
// Places the window over its parent (or owner, or the desktop): x rounded
// down to a multiple of 8.
void CenterWindowOnParent(HWND hwnd);

#endif
