// views/ViewShell.cpp
// See ViewShell.h.
#include "views/ViewShell.h"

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
