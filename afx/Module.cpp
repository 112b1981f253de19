// afx/Module.cpp
// The instance and resource module handles of the program.
#include "afx/AfxModule.h"

namespace {
HINSTANCE g_hInstance = nullptr;   // null: the process module
HINSTANCE g_hResource = nullptr;   // null: the instance handle
} // namespace

HINSTANCE AfxGetInstanceHandle()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE hInst) { g_hInstance = hInst; }

HINSTANCE AfxGetResourceHandle()
{
    return g_hResource ? g_hResource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hRes) { g_hResource = hRes; }
