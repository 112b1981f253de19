// tests/app/StartupChecksTest.cpp
// The start's clock check and the version texts of modules.
#include <gtest/gtest.h>

#include "app/ClockCheck.h"
#include "app/VersionText.h"
#include "tests/support/TestPaths.h"

namespace {

// Gives midnight UTC at the start of the date. The date has to exist in the calendar, as the
// conversion's result is not looked at.
FILETIME At(WORD year, WORD month, WORD day)
{
    // Zeroed so that the hour, minute, second and millisecond are 0 and two equal dates give equal
    // stamps.
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

} // namespace

TEST(StartupChecks, ClockTable)
{
    // The year is handed over beside `now` and agrees with it in each row. The last two rows hold
    // the limit: 2105 still runs, 2106 stops.
    const struct { FILETIME program, now; int year; bool future, stop; const char* why; } cases[] = {
        {At(2024, 5, 1), At(2025, 1, 1), 2025, false, false, "an ordinary clock"},
        {At(2026, 5, 1), At(2025, 1, 1), 2025, true, false, "the program is newer than the clock: a warning"},
        {At(2024, 5, 1), At(2040, 1, 1), 2040, false, false, "after 2037 the stamps still fit"},
        {At(2024, 5, 1), At(2105, 12, 31), 2105, false, false, "the last year that fits"},
        {At(2024, 5, 1), At(2106, 3, 1), 2106, false, true, "2106 stops the program"},
    };
    for (const auto& c : cases) {
        ClockVerdict v = CheckClock(c.program, c.now, c.year);
        EXPECT_EQ(v.programInFuture, c.future) << c.why;
        EXPECT_EQ(v.stop, c.stop) << c.why;
    }
}

TEST(StartupChecks, VersionTexts)
{
    const std::wstring exe = testpaths::BinDir() + L"\\Kyvolon.exe";
    wchar_t text[32] = L"x";
    EXPECT_EQ(GetFileVersionText(exe.c_str(), text, 32), 7);
    EXPECT_STREQ(text, L"5.0.0.0");
    EXPECT_EQ(GetProductVersionText(exe.c_str(), text, 32), 7);
    wchar_t small[16] = L"x";
    // The array has 16 places but 15 are announced, the largest capacity still refused. A refusal
    // returns 0 and also empties the text, so the "x" must be gone.
    EXPECT_EQ(GetFileVersionText(exe.c_str(), small, 15), 0) << "capacity must exceed 15";
    EXPECT_STREQ(small, L"");
    EXPECT_EQ(GetFileVersionText((testpaths::BinDir() + L"\\missing.dll").c_str(), text, 32), 0);
    int major = 0, minor = 0;
    // Only the first two numbers are taken; 2900 and 2180 are passed over.
    EXPECT_TRUE(ParseMajorMinor(L"5.82.2900.2180", major, minor));
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 82);
    EXPECT_FALSE(ParseMajorMinor(L"", major, minor));
}
