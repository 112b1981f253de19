// tests/app/SingleInstanceTest.cpp
// The hand-over's checks, the per-user mutex name, and a second start that
// finds the first one's window and hands it its path.
#include <gtest/gtest.h>

#include "app/SingleInstance.h"
#include "tests/ui/UiTestSupport.h"

namespace {

std::wstring g_received;

LRESULT CALLBACK Receiver(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COPYDATA) {
        std::wstring path;
        if (ReadHandOver(reinterpret_cast<const COPYDATASTRUCT*>(l), path))
            g_received = path;
        return 1;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace

TEST(SingleInstance, HandOverBlocksAreChecked)
{
    std::wstring text = L"C:\\Famille\\Lefèvre.kyv";
    COPYDATASTRUCT good = {kHandOverKind, (DWORD)((text.size() + 1) * 2), (void*)text.c_str()};
    std::wstring path;
    EXPECT_TRUE(ReadHandOver(&good, path));
    EXPECT_EQ(path, text);
    const struct { ULONG_PTR kind; DWORD bytes; const char* why; } bad[] = {
        {0x1234, good.cbData, "another kind"},
        {kHandOverKind, 3, "odd size"},
        {kHandOverKind, 2, "nothing but a terminator"},
        {kHandOverKind, 70000, "too long"},
    };
    for (const auto& b : bad) {
        COPYDATASTRUCT c = {b.kind, b.bytes, (void*)text.c_str()};
        EXPECT_FALSE(ReadHandOver(&c, path)) << b.why;
    }
    EXPECT_FALSE(ReadHandOver(nullptr, path));
    EXPECT_NE(GetInstanceMutexName().find(L"S-1-"), std::wstring::npos) << "the user's security id";
}

TEST(SingleInstance, SecondStartHandsItsPathToTheFirst)
{
    // The first instance: its mutex and class, and a window of that class.
    CSingleInstance first;
    ASSERT_FALSE(first.Check(L"", GetModuleHandleW(nullptr), nullptr, 0));
    ASSERT_TRUE(first.RegisteredClass());
    HWND main = CreateWindowExW(0, kMainWindowClass, L"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(main, nullptr);
    SetWindowLongPtrW(main, GWLP_WNDPROC, (LONG_PTR)Receiver);
    ShowWindow(main, SW_MINIMIZE);
    // The second start finds it, hands the path over and restores it.
    g_received.clear();
    CSingleInstance second;
    EXPECT_TRUE(second.Check(L"D:\\Αρχείο.kyv", GetModuleHandleW(nullptr), nullptr, 0));
    EXPECT_FALSE(second.RegisteredClass());
    EXPECT_EQ(g_received, L"D:\\Αρχείο.kyv");
    uitest::Pump(100);
    EXPECT_FALSE(IsIconic(main)) << "restored";
    DestroyWindow(main);
}
