// tests/maint/Screenshot.cpp
// See Screenshot.h.
#include "tests/maint/Screenshot.h"

#include "tests/support/ScreenCapture.h"
#include "tests/ui/UiTestSupport.h"

namespace crkit {

// Repaints the window with its frame and children, pumps messages briefly, then captures its
// screen rectangle and saves it; false when the rectangle, the capture or the save fails.
bool SaveWindowPng(HWND hwnd, const std::wstring& name)
{
    RECT r;
    if (!GetWindowRect(hwnd, &r)) return false;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    uitest::Pump(100);
    screencapture::Shot shot;
    return screencapture::Capture(r, shot) && screencapture::SavePng(shot, uitest::ArtefactDir() + L"\\" + name);
}

} // namespace crkit
