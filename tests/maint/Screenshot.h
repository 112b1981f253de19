// tests/maint/Screenshot.h
// Saves what a window shows on the screen as a PNG file in the build's
// artefacts folder (through the Windows Imaging Component).
#ifndef KYV_TESTS_MAINT_SCREENSHOT_H
#define KYV_TESTS_MAINT_SCREENSHOT_H

#include <windows.h>
#include <string>

namespace crkit {

// True when build/artefacts/<name> was written.
bool SaveWindowPng(HWND hwnd, const std::wstring& name);

} // namespace crkit

#endif
