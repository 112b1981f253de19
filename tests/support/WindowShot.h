// tests/support/WindowShot.h
// The screenshot artefacts of the tests (build/artefacts/*.png): a window's
// picture read from what the window itself drew, never from the shared
// display, so that windows of other test programs running at the same time
// never show in it. Every picture is checked before it is kept:
//  (1) it holds more than one colour (a window that never painted is one
//      flat colour, often black);
//  (2) a window with a caption shows its caption bar in the caption colours.
// A picture that fails a check is still saved (to be looked at) and fails
// the running test.
// Calls: GDI (the window's own device context), the imaging component.
#ifndef KYV_TESTS_SUPPORT_WINDOWSHOT_H
#define KYV_TESTS_SUPPORT_WINDOWSHOT_H

#include <windows.h>

#include <initializer_list>
#include <string>

namespace windowshot {

// Pixels of a picture: rows top first, 24-bit BGR, each row padded to a
// multiple of four bytes.
struct Shot {
    int width = 0, height = 0;
    std::string bits;
    unsigned Stride() const { return ((unsigned)width * 3 + 3) & ~3u; }
    COLORREF At(int x, int y) const;
};

// The window (frame included) as it drew itself, after a repaint of the
// window, its frame and its children. False for a window that is gone,
// hidden or empty.
bool Capture(HWND hwnd, Shot& out);
// What is wrong with a window's picture by (1) and (2); empty when nothing.
std::string Fault(const Shot& shot, HWND hwnd);
bool SavePng(const Shot& shot, const std::wstring& path);

// Takes the window's picture, checks it by (1) and (2) and saves it as
// build/artefacts/<name>. A fault fails the running test (naming the
// picture); returns true when the picture was saved and has no fault.
bool Screenshot(HWND hwnd, const std::wstring& name);
// Several of the program's windows in one picture, each at its place on
// the screen over the area they span (a margin around), the first
// undermost; each window is checked as above.
bool Screenshot(std::initializer_list<HWND> windows, const std::wstring& name);

} // namespace windowshot

#endif
