// tests/maint/CheckRepairCleanTest.cpp
// A sound family file built through K5_ (every record kind, names in
// several scripts, a married person of unknown sex, deleted records): a
// check and a repair find nothing, and neither changes a byte.
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"

#include <gtest/gtest.h>

TEST(CheckRepairClean, ASoundFileHasNoFindingsAndKeepsItsBytes)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    for (int repair : {0, 1}) {
        const crkit::RunResult r = crkit::RunCheck(f.path, repair);
        EXPECT_EQ(r.result, 1);
        EXPECT_TRUE(r.capture.FindingIds().empty()) << "repair " << repair << ": " << r.capture.Dump();
        EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == f.bytes) << "repair " << repair << " changed the file";
    }
}

