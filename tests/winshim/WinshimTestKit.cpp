// tests/winshim/WinshimTestKit.cpp
// See WinshimTestKit.h.
#include "WinshimTestKit.h"

#include <cstdlib>

#include "winshim/AnsiText.h"
#include "winshim/PrivateMessages.h"

namespace winshimtest {

// Gives the tests their shared tools: expectations read from environment variables, switches for
// the layer's platform words, a code page probe, a window that records text messages and a message
// pump. ForcedEightBit changes the platform word for its own lifetime only, while g_kyvWideWindows
// is cleared before main for the whole run. The recording window's static procedure finds its
// object through g_current, which holds one object at a time.
bool ExpectNineX()
{
    const char* v = getenv("KYV_EXPECT_PLATFORM");
    return v && std::string(v) == "9x";
}

UINT ExpectedCodePage()
{
    const char* v = getenv("KYV_EXPECT_ACP");
    return v ? (UINT)atoi(v) : 0;
}

ForcedEightBit::ForcedEightBit() : m_saved(g_kyvPlatformWord)
{
    if (getenv("KYV_FORCE_8BIT"))
        g_kyvPlatformWord |= 0x8000;
}

ForcedEightBit::~ForcedEightBit() { g_kyvPlatformWord = m_saved; }

namespace {

// The layer's own tests run its 8-bit window paths as Windows 98 itself
// runs them: that system answers the wide window functions "not
// implemented", where Wine set to Windows 98 answers them (Platform.h (4)).
// Set before main, as the layer reads its words.
const bool g_windowsAsNineX = [] {
    if (ExpectNineX())
        g_kyvWideWindows = 0;
    return true;
}();

} // namespace

bool AcpHas(const wchar_t* text)
{
    char buf[256];
    bool exact = false;
    // exact starts as false, so a conversion that fails before setting it also counts as not held.
    return winshim::WideToAnsi(text, -1, buf, sizeof buf, true, &exact) > 0 && exact;
}

namespace {
RecordingWindow* g_current = nullptr;
}

RecordingWindow::RecordingWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = L"KyvRecordingWindow";
    KyvRegisterClassW(&wc);
    // Set before the window is created, because creation already sends messages to Proc.
    g_current = this;
    m_hwnd = KyvCreateWindowExW(0, L"KyvRecordingWindow", L"Окно", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
}

RecordingWindow::~RecordingWindow()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    g_current = nullptr;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    RecordingWindow* self = g_current;
    switch (m) {
    case WM_CHAR:
    case WM_SETTEXT:
    case WM_GETTEXTU:
    case WM_SETTEXTU:
        if (self) {
            bool text = m == WM_SETTEXT || m == WM_SETTEXTU;
            self->got.push_back({m, w, text && l ? std::wstring((const wchar_t*)l) : std::wstring()});
        }
        if (m == WM_CHAR)
            return 0;
        break;
    case WM_GETTEXT:
        if (self && w > 0) {
            // w counts the terminator: an answer of 5 units with w = 4 copies 3 and ends at index
            // 3. The test for w > 0 keeps w - 1 from wrapping round.
            size_t n = self->answer.size() < w - 1 ? self->answer.size() : w - 1;
            wmemcpy((wchar_t*)l, self->answer.c_str(), n);
            ((wchar_t*)l)[n] = 0;
            return (LRESULT)n;
        }
        return 0;
    case WM_GETTEXTLENGTH:
        return self ? (LRESULT)self->answer.size() : 0;
    }
    return KyvDefWindowProcW(h, m, w, l);
}

void Pump(int milliseconds)
{
    DWORD end = GetTickCount() + (DWORD)milliseconds;
    do {
        MSG msg;
        while (KyvPeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            KyvDispatchMessageW(&msg);
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

} // namespace winshimtest
