// tests/winshim/WinshimTestKit.h
// What the wide-API layer's tests share: the platform and code page the
// run expects (the 8-bit copies of the test run as Windows 98 with a given
// ANSI code page), and a window that records the messages it gets.
#ifndef KYV_TESTS_WINSHIM_WINSHIMTESTKIT_H
#define KYV_TESTS_WINSHIM_WINSHIMTESTKIT_H

#include <string>
#include <vector>

#include "winshim/AnsiPaths.h"

namespace winshimtest {

// True when this run was started as Windows 95/98/Me (KYV_EXPECT_PLATFORM=9x).
bool ExpectNineX();
// The ANSI code page the run was started with (KYV_EXPECT_ACP), 0 if none.
UINT ExpectedCodePage();

// The test-only override of the platform word (the fallback where Wine as
// Windows 98 lacks what a test needs): with KYV_FORCE_8BIT set in the
// environment, the entry points take their 8-bit paths while the object
// lives, though Wine runs as the NT family; otherwise it changes nothing.
class ForcedEightBit {
public:
    ForcedEightBit();
    ~ForcedEightBit();
    ForcedEightBit(const ForcedEightBit&) = delete;
    ForcedEightBit& operator=(const ForcedEightBit&) = delete;

private:
    DWORD m_saved;
};

// True when the process's ANSI code page has every character of the text.
bool AcpHas(const wchar_t* text);

// A message as a wide procedure got it.
struct Got {
    UINT message;
    WPARAM wParam;
    std::wstring text;   // lParam read as UTF-16 for the text messages
};

// A top-level window of a class registered through the layer, whose wide
// procedure records WM_CHAR, WM_SETTEXT and the private text messages, and
// answers WM_GETTEXT with `answer`.
class RecordingWindow {
public:
    RecordingWindow();
    ~RecordingWindow();
    HWND Handle() const { return m_hwnd; }
    std::vector<Got> got;
    std::wstring answer = L"Ярослава 山田";

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l);
    HWND m_hwnd = nullptr;
};

// Lets waiting messages through.
void Pump(int milliseconds = 30);

} // namespace winshimtest

#endif
