// views/ViewShell.cpp
// See ViewShell.h.
#include "views/ViewShell.h"

#include <windows.h>

#include "db/engine/K5.h"
#include "ui/AppServices.h"

namespace {
IViewShell* g_shell = nullptr;
}

IViewShell* SetViewShell(IViewShell* shell)
{
    IViewShell* old = g_shell;
    g_shell = shell;
    return old;
}

IViewShell* GetViewShell() { return g_shell; }

bool IsFamilyFileShown() { return g_shell ? g_shell->IsFamilyFileOpen() : K5_GetFileName() != nullptr; }

void SendStatusPane(int pane, long value)
{
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, 0x8064, (WPARAM)pane, (LPARAM)value);
}
