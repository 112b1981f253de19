// tests/db_engine/TimeStampsTest.cpp
// Record time stamps are seconds since 1970 kept in four bytes read
// unsigned: a change made after 2038 is stamped and read back as it was.
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// Drives the engine's clock by hand and checks that individuals and marriages carry the exact
// second they were changed in. Each pass of the loop sets the time, adds an individual, gives it a
// marriage, updates both and reads their stamps back, all in one open file. The clock hook
// captures nothing and reads g_now, so the time has to live outside Clock.
uint32_t g_now = 0;

class Clock {
public:
    explicit Clock(uint32_t seconds)
    {
        g_now = seconds;
        EngineServices s = {};
        s.Seconds = []() -> uint32_t { return g_now; };
        SetEngineServices(s);
    }
    ~Clock() { SetEngineServices(EngineServices{}); }
};

} // namespace

TEST(TimeStamps, ChangesAfter2038AreStampedUnsigned)
{
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    const std::wstring path = dir.File(L"stamps.kyv");
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    // Read as signed 32-bit numbers the last two would turn negative: 0x80000000 is 2147483648
    // unsigned but -2147483648 signed.
    const struct { uint32_t seconds; const char* why; } cases[] = {
        {0x7FFFFFFFu, "the last second of a signed stamp (19 January 2038)"},
        {0x80000000u, "one second later"},
        {0xF0000000u, "the year 2097"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Clock clock(c.seconds);
        CIndividual ind;
        ind.AddName(new CName(L"Ada /Byron/", kNamePrimary));
        LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
        ASSERT_GT(n, 0);
        CIndividual back;
        ASSERT_EQ(K5_GetRecord(n, kKindIndividual, &back, 0, kNavExact), 1);
        ASSERT_EQ(K5_UpdateRecord(n, kKindIndividual, &back, 0), 1);
        CIndividual again;
        ASSERT_EQ(K5_GetRecord(n, kKindIndividual, &again, 0, kNavExact), 1);
        EXPECT_EQ(again.GetTimeStamp(), c.seconds);
        // The 0 leaves the other spouse out; the number returned is that of the marriage record
        // read below.
        LONG m = K5_SetRelation(n, 0, kRelHusband, 0);
        ASSERT_GT(m, 0);
        CMarriage mar;
        ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
        ASSERT_EQ(K5_UpdateRecord(m, kKindMarriage, &mar, 0), 1);
        CMarriage marBack;
        ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &marBack, 0, kNavExact), 1);
        EXPECT_EQ(marBack.GetTimeStamp(), c.seconds);
    }
    K5_CloseFile(nullptr);
    // The engine is a local, so the K5_ functions must let go of it before it is destroyed, but
    // after the close that still goes through it.
    K5_SetEngine(previous);
}
