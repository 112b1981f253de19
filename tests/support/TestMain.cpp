// tests/support/TestMain.cpp
// Entry point of every test executable: starts GoogleTest with the process's
// own command line. Message boxes of the program's own code are captured by
// the layer that owns the message box (tests install the capture they need).
// A copy started as Windows 98 with a given ANSI code page (KYV_EXPECT_*,
// set by the build for the 8-bit copies) first checks that it runs so, and
// fails at once when not: its tests would otherwise pass on the wide path.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool RunsAsStarted()
{
    const char* platform = getenv("KYV_EXPECT_PLATFORM");
    if (!platform || strcmp(platform, "9x") != 0)
        return true;
    const char* acp = getenv("KYV_EXPECT_ACP");
    const bool nineX = (GetVersion() & 0x80000000u) != 0;
    const bool page = !acp || GetACP() == (UINT)atoi(acp);
    if (!nineX || !page)
        fprintf(stderr, "started as Windows 98 with code page %s, but runs %s with code page %u\n",
                acp ? acp : "?", nineX ? "as Windows 95/98/Me" : "on the NT family", GetACP());
    return nineX && page;
}

} // namespace

int main(int argc, char** argv)
{
    if (!RunsAsStarted())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
