// tests/winshim/TextMessagesTest.cpp
// The senders of the private text messages pass their arguments through
// unchanged, and a window that does not answer gives 0.
#include <gtest/gtest.h>

#include <windows.h>

#include "winshim/TextMessages.h"

namespace {

// Sends the private text messages to message-only windows and compares what was sent with what
// arrived. Recorder keeps the arguments of the latest such message in g_seen and answers with
// fixed numbers; the second test puts DefWindowProcW in its place and expects 0 and an untouched
// buffer. Each recorded message overwrites g_seen, so it has to be read before the next send.
struct Seen {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
Seen g_seen;

LRESULT CALLBACK Recorder(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_GETTEXTU || m == WM_GETTEXTLENGTHU || m == WM_SETTEXTU) {
        g_seen = {m, w, l};
        // 42 matches neither the 7-unit buffer nor the 11-unit window text, so a sender that
        // returns 42 must have passed this answer back.
        return m == WM_SETTEXTU ? 1 : 42;
    }
    return DefWindowProcW(h, m, w, l);
}

HWND MakeWindow(WNDPROC proc, const wchar_t* cls)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, L"window text", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

} // namespace

TEST(TextMessages, ValuesAndPassThrough)
{
    EXPECT_EQ(WM_GETTEXTU, 0x808E);
    EXPECT_EQ(WM_GETTEXTLENGTHU, 0x808F);
    EXPECT_EQ(WM_SETTEXTU, 0x8090);
    HWND h = MakeWindow(Recorder, L"KyvRecorder");
    ASSERT_TRUE(h);
    wchar_t buf[7];
    EXPECT_EQ(GetWindowTextU(h, buf, 7), 42);
    EXPECT_EQ(g_seen.message, (UINT)WM_GETTEXTU);
    EXPECT_EQ(g_seen.wParam, 7u);
    EXPECT_EQ(g_seen.lParam, (LPARAM)buf) << "the caller's buffer itself";
    EXPECT_EQ(GetWindowTextLengthU(h), 42);
    EXPECT_EQ(g_seen.wParam, 0u);
    const wchar_t* text = L"ÆØÅ 漢字";
    EXPECT_EQ(SetWindowTextU(h, text), 1);
    EXPECT_EQ(g_seen.lParam, (LPARAM)text);
    DestroyWindow(h);
}

TEST(TextMessages, AWindowThatDoesNotAnswerGivesZero)
{
    HWND h = MakeWindow(DefWindowProcW, L"KyvPlain");
    ASSERT_TRUE(h);
    wchar_t buf[4] = {L'a', L'b', L'c', 0};
    EXPECT_EQ(GetWindowTextLengthU(h), 0);
    EXPECT_EQ(GetWindowTextU(h, buf, 4), 0);
    EXPECT_STREQ(buf, L"abc") << "the buffer is left as it was";
    EXPECT_EQ(SetWindowTextU(h, L"new"), 0);
    wchar_t title[32];
    // Read with the standard call: the title given at creation must still be there after the
    // unanswered set.
    GetWindowTextW(h, title, 32);
    EXPECT_STREQ(title, L"window text");
    DestroyWindow(h);
}
