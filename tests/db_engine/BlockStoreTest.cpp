// tests/db_engine/BlockStoreTest.cpp
// The block store on disk: the exact bytes of a new file, where blocks and
// records land, opening damaged files, read-only mode, the save time.
#include "db/engine/FamilyFileStore.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using kit::Short;
using kit::Word;

constexpr int64_t kBlock1 = 20480;  // block 1 of segment 0

TEST(BlockStore, NewFileIsTheExactEmptyImage)
{
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"new.kyv");
    CFamilyFileStore store;
    ASSERT_EQ(store.CreateNew(path), 1);
    EXPECT_FALSE(store.IsOpen());

    std::string expected(20480, '\0');
    memcpy(&expected[0], "500\0" "500\0" "KYV\0", 12);
    expected[12] = 4;                // format word
    expected[14] = 1;                // one used block (the map)
    expected[18] = 1;                // one segment
    expected[730] = 1;
    expected[1626] = 1;
    expected[12288] = 11;            // segment 0's map block
    EXPECT_EQ(testpaths::ReadFileBytes(path), expected);

    // Opening and closing an unmodified file writes the header back unchanged.
    ASSERT_EQ(store.OpenStore(path, 0), 1);
    EXPECT_EQ(store.CloseHandleAndSaveHeader(), 1);
    EXPECT_EQ(testpaths::ReadFileBytes(path), expected);
    EXPECT_EQ(store.CloseHandleAndSaveHeader(), 0);
}

TEST(BlockStore, FirstIndividualLandsInBlockOne)
{
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"one.kyv");
    CFamilyFileStore store;
    ASSERT_EQ(store.CreateNew(path), 1);
    ASSERT_EQ(store.OpenStore(path, 0), 1);
    uint8_t rec[221];
    int reused = -1;
    ASSERT_EQ(store.NewIndividualNumber(1, rec, &reused), 1);
    EXPECT_EQ(reused, 0);
    rec[100] = 0x5A;
    ASSERT_EQ(store.WriteRecord(kTypeIndividual, 1, rec), 1);
    store.CloseHandleAndSaveHeader();

    const std::string f = testpaths::ReadFileBytes(path);
    ASSERT_EQ(f.size(), 20480u + 2 * 8192);   // individuals' block, then index nodes'
    EXPECT_EQ(f[12288 + 1], 2);               // map: block 1 holds individuals
    EXPECT_EQ(f[12288 + 2], 10);              // block 2 index nodes
    EXPECT_EQ(Short(f, 4096 + 2 * (2 - 1)), 1);   // table entry (0, 2)
    EXPECT_EQ(Short(f, 4096 + 2 * (10 - 1)), 1);  // table entry (0, 10)
    EXPECT_EQ(Word(f, 14), 3);                // used blocks: map + 2
    EXPECT_EQ(Word(f, 22), 1);                // highest individual
    EXPECT_EQ(Word(f, 26), 1);                // individual blocks
    EXPECT_EQ(Word(f, 42), 1);                // highest index node
    EXPECT_EQ(Word(f, 46), 1);                // index-node blocks
    EXPECT_EQ((uint8_t)f[kBlock1 + 100], 0x5A);
    EXPECT_EQ(f[kBlock1 + 202], 'U');         // blank individual
    EXPECT_EQ(Word(f, kBlock1 + 8192), 1);    // blank index node 1: links to itself
    EXPECT_EQ(Word(f, kBlock1 + 8192 + 4), 1);
}

TEST(BlockStore, RecordsFillBlocksThenMoveOn)
{
    kit::MemStore m;
    uint8_t rec[221];
    for (int32_t n = 1; n <= 38; ++n) {
        ASSERT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), n);
        kit::PutWord(rec + 60, 1000 + n);
        ASSERT_EQ(m.store.WriteRecord(kTypeIndividual, n, rec), 1);
    }
    // Block 1 individuals (1..37), block 2 index nodes, block 3 individual 38.
    const int64_t block3 = kBlock1 + 2 * 8192;
    EXPECT_EQ(m.store.RecordOffset(37, kTypeIndividual, 221, 37), kBlock1 + 7956);
    EXPECT_EQ(m.store.RecordOffset(38, kTypeIndividual, 221, 37), block3);
    const std::string f = m.Bytes();
    EXPECT_EQ(Word(f, kBlock1 + 7956 + 60), 1037);
    EXPECT_EQ(Word(f, block3 + 60), 1038);
    EXPECT_EQ(f[12288 + 3], 2);
    EXPECT_EQ(Short(f, 4096 + 2), 2);
}

TEST(BlockStore, FullSegmentStartsANewOne)
{
    kit::MemStore m;
    m.store.BeginBatch();
    for (int b = 1; b < 8191; ++b) ASSERT_NE(m.store.AllocateBlock(kTypeEvent), 0);
    // Block 8191 is the last of segment 0; the next goes to segment 1, block 1.
    EXPECT_EQ(m.store.AllocateBlock(kTypeMarriage), geo::BlockPosition(0, 8191));
    EXPECT_EQ(m.store.HeaderWord(hdr::kUsedBlocks), 8192);
    const int64_t next = m.store.AllocateBlock(kTypeEvent);
    EXPECT_EQ(next, geo::BlockPosition(1, 1));
    EXPECT_EQ(m.store.HeaderWord(hdr::kSegments), 2);
    EXPECT_EQ(m.store.HeaderWord(hdr::kUsedBlocks), 2);
    m.store.EndBatch();
    m.store.CloseHandleAndSaveHeader();

    const std::string f = m.Bytes();
    const int64_t map1 = geo::BlockPosition(1, 0);
    EXPECT_EQ(f[map1], 11);
    EXPECT_EQ(f[map1 + 1], kTypeEvent);
    EXPECT_EQ(Short(f, 4096 + 2 * (32 + kTypeEvent - 1)), 1);  // table entry (1, 12)
    EXPECT_EQ(Word(f, 290 + 4), 8191);                          // event blocks
    // Event record 138 * 8190 + 1 is the first of segment 1.
    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    EXPECT_EQ(m.store.RecordOffset(138 * 8190 + 1, kTypeEvent, 59, 138), next);
    EXPECT_EQ(m.store.RecordOffset(138 * 8190, kTypeEvent, 59, 138),
              geo::BlockPosition(0, 8190) + 137 * 59);
}

// A file that is no family file does not open; one whose header counts
// cannot be true opens read-only with its damage noted.
TEST(BlockStore, DamagedFilesOpenReadOnlyOrNotAtAll)
{
    struct Case {
        const char* why;
        size_t at;        // byte to change, or the length to cut to
        int value;        // new byte value; -1 cuts the file at `at`
        int expected;
        bool damaged;     // opened, with a damaged header
    };
    const Case cases[] = {
        {"magic", 10, 'X', -1, false},
        {"magic not zero-terminated", 11, 'Z', -1, false},
        {"map byte", 12288, 12, -1, false},
        {"short header", 1000, -1, -1, false},
        {"short block-count table", 8000, -1, -1, false},
        {"missing map block", 12288 + 100, -1, -1, false},
        {"no segments", 18, 0, 1, true},
        {"too many segments", 18, 40, 1, true},
        {"segment counted but absent", 18, 2, 1, true},
        {"used blocks beyond a segment", 15, 0x40, 1, true},
        {"used blocks beyond the file", 14, 2, 1, true},
        {"intact", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        kit::MemStore m;
        m.store.CloseHandleAndSaveHeader();
        std::string f = m.Bytes();
        if (c.value < 0)
            f.resize(c.at);
        else if (c.at != 0)
            f[c.at] = (char)c.value;
        m.files.Set(m.path, f);
        EXPECT_EQ(m.store.OpenStore(m.path, 0), c.expected) << c.why;
        EXPECT_EQ(m.store.IsOpen(), c.expected == 1) << c.why;
        EXPECT_EQ(m.store.IsDamaged(), c.damaged) << c.why;
        EXPECT_EQ(m.store.IsReadOnly(), c.damaged) << c.why;
        if (c.damaged) {
            // The engine works from what the file holds: one segment, its
            // map block the one block in use.
            EXPECT_EQ(m.store.HeaderWord(hdr::kSegments), 1) << c.why;
            EXPECT_EQ(m.store.HeaderWord(hdr::kUsedBlocks), 1) << c.why;
            m.store.CloseHandleAndSaveHeader();
            EXPECT_EQ(m.Bytes(), f) << c.why << ": nothing written back";
            // Opened for repair, the same file is writable.
            EXPECT_EQ(m.store.OpenStore(m.path, 0, true), 1) << c.why;
            EXPECT_TRUE(m.store.IsDamaged()) << c.why;
            EXPECT_FALSE(m.store.IsReadOnly()) << c.why;
        }
        m.store.CloseHandleAndSaveHeader();
    }
    CFamilyFileStore store;
    EXPECT_EQ(store.OpenStore(L"Z:\\no\\such\\folder\\x.kyv", 0), -2);
}

TEST(BlockStore, BlockCountsBeyondTheMapAreNotFollowed)
{
    kit::MemStore m;
    uint8_t rec[221];
    ASSERT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), 1);
    m.store.WriteRecord(kTypeIndividual, 1, rec);
    m.store.CloseHandleAndSaveHeader();
    // The table claims five blocks of individuals; the map knows one.
    std::string f = m.Bytes();
    f[4096 + 2] = 5;
    kit::PutWord(f, 22, 5 * 37);
    m.files.Set(m.path, f);
    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    EXPECT_TRUE(m.store.IsDamaged());
    EXPECT_EQ(m.store.HighestIndividual(), 37) << "what the one block holds";
    EXPECT_EQ(m.store.RecordOffset(38, kTypeIndividual, 221, 37), 0);
    memset(rec, 0x77, sizeof rec);
    EXPECT_EQ(m.store.GetRecordState(kTypeIndividual, 38, rec), 0);
    EXPECT_EQ(rec[0], 0);
    EXPECT_EQ(m.store.WriteRecord(kTypeIndividual, 38, rec), 0);
    EXPECT_EQ(m.Bytes().size(), f.size());
}

TEST(BlockStore, ReadOnlyWritesNothing)
{
    kit::MemStore m;
    uint8_t rec[221];
    ASSERT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), 1);
    m.store.WriteRecord(kTypeIndividual, 1, rec);
    m.store.CloseHandleAndSaveHeader();
    const std::string before = m.Bytes();

    ASSERT_EQ(m.store.OpenStore(m.path, 1), 1);
    rec[202] = 'F';
    EXPECT_EQ(m.store.WriteRecord(kTypeIndividual, 1, rec), 1);
    EXPECT_EQ(m.store.WriteHeader(), 0);
    m.store.SetModificationCount(9);
    EXPECT_EQ(m.store.CloseHandleAndSaveHeader(), 1);
    EXPECT_EQ(m.Bytes(), before);
}

TEST(BlockStore, SaveTimeAndCountersOnClose)
{
    kit::FixedClock clock;
    kit::MemStore m;
    m.store.CloseHandleAndSaveHeader();
    std::string f = m.Bytes();
    EXPECT_EQ(Short(f, 1637), 0) << "an unmodified close stamps no time";
    EXPECT_EQ(Short(f, 1631), 0);

    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    uint8_t rec[221];
    ASSERT_EQ(m.store.NewIndividualNumber(0, rec, nullptr), 1);
    m.store.WriteRecord(kTypeIndividual, 1, rec);
    EXPECT_TRUE(m.store.IsModified());
    m.store.SetModificationCount(m.store.GetModificationCount() + 1);
    m.store.CloseHandleAndSaveHeader();
    f = m.Bytes();
    const int expected[8] = {2002, 3, 2, 5, 9, 7, 30, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Short(f, 1637 + 2 * i), expected[i]) << i;
    EXPECT_EQ(Short(f, 1631), 1);
    EXPECT_EQ(Word(f, kBlock1 + 20), kit::FixedClock::kSeconds) << "change time stamped";
}

TEST(BlockStore, BatchHoldsBackHeaderWrites)
{
    kit::MemStore m;
    const int before = m.files.writes;
    m.store.BeginBatch();
    EXPECT_EQ(m.store.WriteHeader(), 0);
    EXPECT_EQ(m.store.WriteHeaderCounters(), 1);
    EXPECT_EQ(m.files.writes, before);
    ASSERT_NE(m.store.AllocateBlock(kTypeSource), 0);
    EXPECT_EQ(Word(m.Bytes(), 14), 1) << "header not yet written";
    m.store.EndBatch();
    EXPECT_EQ(Word(m.Bytes(), 14), 2);
    EXPECT_EQ(Word(m.Bytes(), 194), 1);
}

TEST(BlockStore, FailedWritesLeaveTheFileConsistent)
{
    kit::MemStore m;
    m.files.sizeLimit = 20480 + 8192;   // room for exactly one more block
    ASSERT_EQ(m.store.AllocateBlock(kTypeSource), 20480);
    EXPECT_EQ(m.store.AllocateBlock(kTypeSource), 0);
    EXPECT_EQ(m.store.HeaderWord(hdr::kUsedBlocks), 2);
    EXPECT_EQ(m.store.HeaderWord(190 + 4), 1);
    m.files.sizeLimit = -1;
    m.store.CloseHandleAndSaveHeader();
    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    // The block that failed is taken again by the next allocation.
    EXPECT_EQ(m.store.AllocateBlock(kTypeEvent), 20480 + 8192);
    EXPECT_EQ(m.Bytes()[12288 + 2], kTypeEvent);
}

// Room is made for one new record at a time: at most the one block it
// needs, never a run of blocks to reach a number far beyond the last.
TEST(BlockStore, CapacityGrowsByOneBlockAtMost)
{
    kit::MemStore m;
    ASSERT_TRUE(m.store.EnsureCapacity(37, kTypeIndividual, 37));
    const struct {
        int32_t n;
        bool made;
        const char* why;
    } cases[] = {
        {INT32_MAX, false, "the largest number"},
        {0, false, "no record"},
        {37 + 38, false, "two blocks away"},
        {37 + 37 + 37, false, "three blocks away"},
        {37, true, "already there"},
        {37 + 37, true, "the next block"},
        {37 + 38, true, "the block after it, once that one is there"},
    };
    for (const auto& c : cases) {
        const size_t size = m.Bytes().size();
        EXPECT_EQ(m.store.EnsureCapacity(c.n, kTypeIndividual, 37), c.made) << c.why;
        EXPECT_LE(m.Bytes().size(), size + 8192) << c.why;
        if (c.n >= 1) {
            EXPECT_EQ(m.store.CapacityOf(kTypeIndividual) >= c.n, c.made) << c.why;
        }
    }
}

TEST(BlockStore, SetBlockCountRepairsCounters)
{
    kit::MemStore m;
    struct Case {
        int type;
        int32_t count;
        int offset;         // word that takes the count
        int highest;        // word derived from it, -1 none
        int32_t derived;
    } cases[] = {
        {kTypeIndividual, 2, 26, 22, 2 * 37},
        {kTypePoolA, 3, 94, 90, 3 * 4096},
        {kTypeNote, 1, 154, 150, 32},
        {kTypeMap, 1, 18, -1, 0},
        {100, 9, 14, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.store.SetBlockCount(c.type, c.count, 1), 1) << c.type;
        EXPECT_EQ(Word(m.Bytes(), c.offset), c.count) << c.type;
        if (c.highest >= 0) {
            EXPECT_EQ(Word(m.Bytes(), c.highest), c.derived) << c.type;
        }
    }
    EXPECT_EQ(m.store.SetBlockCount(30, 1, 1), -1);
}

} // namespace
