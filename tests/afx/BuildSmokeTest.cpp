// tests/afx/BuildSmokeTest.cpp
// The cross-built test executable runs under Wine with 16-bit wchar_t.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Build, WideCharIsUtf16)
{
    EXPECT_EQ(sizeof(wchar_t), 2u);
    wchar_t buf[MAX_PATH];
    EXPECT_GT(GetModuleFileNameW(nullptr, buf, MAX_PATH), 0u);
}
