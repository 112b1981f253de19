// tests/support/ScreenCapture.h
// Pictures of what the display shows, for the screenshot artefacts of the
// tests: an area of the screen (which may span several windows) captured,
// saved as BMP or as PNG (through the Windows Imaging Component).
#ifndef KYV_TESTS_SUPPORT_SCREENCAPTURE_H
#define KYV_TESTS_SUPPORT_SCREENCAPTURE_H

#include <windows.h>

#include <string>

namespace screencapture {

// Pixels of a screen area: rows top first, 24-bit BGR, each row padded to
// a multiple of four bytes.
struct Shot {
    int width = 0, height = 0;
    std::string bits;
    unsigned Stride() const { return ((unsigned)width * 3 + 3) & ~3u; }
};

// False for an empty area.
bool Capture(const RECT& area, Shot& out);
bool SaveBmp(const Shot& shot, const std::wstring& path);
bool SavePng(const Shot& shot, const std::wstring& path);

} // namespace screencapture

#endif
