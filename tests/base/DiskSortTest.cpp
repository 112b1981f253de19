// tests/base/DiskSortTest.cpp
// The disk sort: order and tie order across runs in both modes, runs in the
// work file (its bytes too), the bound on runs kept in memory, the work
// file created new and removed, slot estimates, and the in-place sort of a
// file.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "afx/AfxBytes.h"
#include "lang/KyvRes.h"
#include "tests/support/TestPaths.h"
#include "base/DiskSort.h"
#include "base/TempFiles.h"

namespace {

// 64-byte records: a 4-byte big-endian key that the comparator reads, then
// the input sequence number, which it ignores, then filler.
const int kSize = 64;
const int kCapacity = 63 * 1024 / kSize;   // records per buffer of 63 KB

struct Rec {
    uint8_t b[kSize];
};

int CompareKeys(const void* a, const void* b)
{
    return memcmp(a, b, 4);
}

Rec Make(uint32_t key, uint32_t seq)
{
    Rec r;
    memset(r.b, (int)(seq & 0xFF), kSize);
    PutU32BE(r.b, key);
    PutU32LE(r.b + 4, seq);
    return r;
}

uint32_t KeyOf(const void* p) { return GetU32BE((const uint8_t*)p); }
uint32_t SeqOf(const void* p) { return GetU32LE((const uint8_t*)p + 4); }

// Drains the sort; every record delivered, in order.
std::vector<Rec> Drain()
{
    std::vector<Rec> out;
    while (const void* p = DiskSortNext()) {
        Rec r;
        memcpy(r.b, p, kSize);
        out.push_back(r);
    }
    return out;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Checks ascending keys, that nothing was lost, and that equal keys come in
// the order of the runs they were gathered in (seq / perRun).
void CheckOrder(const std::vector<Rec>& out, uint32_t n, uint32_t perRun)
{
    ASSERT_EQ(out.size(), n);
    std::vector<bool> seen(n);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t seq = SeqOf(out[i].b);
        ASSERT_LT(seq, n);
        ASSERT_FALSE(seen[seq]) << "record " << seq << " delivered twice";
        seen[seq] = true;
        if (i == 0) continue;
        ASSERT_LE(KeyOf(out[i - 1].b), KeyOf(out[i].b)) << "at " << i;
        if (KeyOf(out[i - 1].b) == KeyOf(out[i].b)) {
            ASSERT_LE(SeqOf(out[i - 1].b) / perRun, seq / perRun) << "tie out of run order at " << i;
        }
    }
}

struct MemoryRunLimit {
    explicit MemoryRunLimit(int n) { disksort::SetMemoryRunLimit(n); }
    ~MemoryRunLimit() { disksort::SetMemoryRunLimit(-1); DiskSortCleanup(); }
};

} // namespace

TEST(DiskSort, PlainModeOrdersAndKeepsRunOrderOnTies)
{
    struct Case { uint32_t n; uint32_t keys; const char* why; };
    const Case cases[] = {
        {0, 1, "nothing added"},
        {1, 1, "one record"},
        {(uint32_t)kCapacity, 50, "exactly one full buffer"},
        {(uint32_t)kCapacity * 5 + 17, 37, "several runs and a short last one, many ties"},
        {(uint32_t)kCapacity * 3, 0xFFFFFFFF, "distinct-ish keys"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0) << c.why;
        uint32_t x = 99;
        for (uint32_t i = 0; i < c.n; ++i) {
            x = x * 1664525u + 1013904223u;
            Rec r = Make(c.keys == 0xFFFFFFFF ? x : x % c.keys, i);
            ASSERT_EQ(DiskSortAdd(r.b, 0), 1) << c.why;
        }
        DiskSortFinish();
        CheckOrder(Drain(), c.n, kCapacity);
        EXPECT_EQ(DiskSortNext(), nullptr) << c.why << ": stays at the end";
        EXPECT_EQ(DiskSortAdd(Make(1, 0).b, 0), 0) << c.why << ": input has ended";
        DiskSortCleanup();
    }
}

TEST(DiskSort, NextEndsTheInputItselfAndNothingRunsAfterCleanup)
{
    ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0);
    for (uint32_t k : {5u, 3u, 9u})
        ASSERT_EQ(DiskSortAdd(Make(k, k).b, 0), 1);
    const void* p = DiskSortNext();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(KeyOf(p), 3u);
    EXPECT_EQ(DiskSortAdd(Make(1, 1).b, 0), 0);
    DiskSortCleanup();
    EXPECT_EQ(DiskSortNext(), nullptr);
    EXPECT_EQ(DiskSortAdd(Make(1, 1).b, 0), 0);
    EXPECT_EQ(DiskSortInit(0, kDiskSortPlain, CompareKeys), -1);
    EXPECT_EQ(DiskSortInit(kSize, 2, CompareKeys), -1);
}

// Keys in the order the context asks for: ascending or descending.
int CompareKeysBy(const void* a, const void* b, void* descending)
{
    const int c = memcmp(a, b, 4);
    return *static_cast<const bool*>(descending) ? -c : c;
}

TEST(DiskSort, ContextComparatorGetsItsContextAcrossRuns)
{
    // Three buffers' worth: the merge of the runs compares with the context too.
    for (bool descending : {false, true}) {
        ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeysBy, &descending), 0);
        const uint32_t n = 3 * kCapacity + 5;
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ(DiskSortAdd(Make((i * 7919u) % n, i).b, 0), 1);
        const std::vector<Rec> out = Drain();
        ASSERT_EQ(out.size(), n);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ(KeyOf(out[i].b), descending ? n - 1 - i : i) << "descending " << descending;
        DiskSortCleanup();
    }
    bool unused = false;
    EXPECT_EQ(DiskSortInit(kSize, kDiskSortPlain, (DiskSortContextCompare) nullptr, &unused), -1);
}

TEST(DiskSort, SlotHintedModeOrdersWhateverTheHints)
{
    struct Case { uint32_t n; int hintKind; const char* why; };
    const Case cases[] = {
        {(uint32_t)kCapacity / 2 - 1, 0, "less than a half, estimated hints"},
        {(uint32_t)kCapacity * 4 + 3, 0, "several runs, estimated hints"},
        {(uint32_t)kCapacity * 2 + kCapacity / 2 + 1, 1, "every hint the same slot"},
        {(uint32_t)kCapacity * 2, 2, "hints past both ends"},
    };
    for (const Case& c : cases) {
        int capacity = DiskSortInit(kSize, kDiskSortSlotHinted, CompareKeys);
        ASSERT_EQ(capacity, kCapacity) << c.why;
        uint32_t x = 7;
        for (uint32_t i = 0; i < c.n; ++i) {
            x = x * 1664525u + 1013904223u;
            uint32_t key = x % 500000;
            int hint = c.hintKind == 0 ? (int)((uint64_t)key * capacity / 500000)
                       : c.hintKind == 1 ? capacity - 1
                                         : (i % 2 ? -5 : capacity + 10);
            ASSERT_EQ(DiskSortAdd(Make(key, i).b, hint), 1) << c.why;
        }
        std::vector<Rec> out = Drain();
        // Ties are not checked: within one buffer the halves come from two
        // stretches of input.
        ASSERT_EQ(out.size(), c.n) << c.why;
        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_LE(KeyOf(out[i - 1].b), KeyOf(out[i].b)) << c.why << " at " << i;
        DiskSortCleanup();
    }
}

TEST(DiskSort, RunsInTheWorkFileAreSortedBlocksBackToBack)
{
    MemoryRunLimit limit(1);
    ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0);
    const uint32_t n = kCapacity * 3 + 5;   // run 1 in memory, runs 2 and 3 on disk, a last one in memory
    std::vector<Rec> input;
    uint32_t x = 3;
    for (uint32_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        input.push_back(Make(x % 1000, i));
        ASSERT_EQ(DiskSortAdd(input.back().b, 0), 1);
    }
    std::wstring work = disksort::WorkFilePath();
    std::string bytes = testpaths::ReadFileBytes(work);
    ASSERT_EQ(bytes.size(), (size_t)2 * kCapacity * kSize);
    for (int run = 0; run < 2; ++run) {
        // The run holds exactly the records of its stretch of input, sorted.
        std::vector<uint32_t> expect, got;
        for (int i = 0; i < kCapacity; ++i) {
            expect.push_back(KeyOf(input[(size_t)(run + 1) * kCapacity + i].b));
            const uint8_t* rec = (const uint8_t*)bytes.data() + ((size_t)run * kCapacity + i) * kSize;
            got.push_back(KeyOf(rec));
            ASSERT_EQ(memcmp(rec, input[SeqOf(rec)].b, kSize), 0) << "record bytes unchanged";
            ASSERT_EQ(SeqOf(rec) / kCapacity, (uint32_t)run + 1);
        }
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(got, expect) << "run " << run;
    }
    CheckOrder(Drain(), n, kCapacity);
    DiskSortCleanup();
    EXPECT_FALSE(Exists(work)) << "work file removed";
}

TEST(DiskSort, MemoryRunsStopAtSixteenMegabytesAndTheRestGoToTheWorkFile)
{
    // More full buffers than 16 MB of memory runs hold: the runs beyond the
    // bound are in the work file, and the merge still delivers everything.
    ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0);
    const uint32_t runs = 300, n = kCapacity * runs + 7;
    uint32_t x = 11;
    for (uint32_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        ASSERT_EQ(DiskSortAdd(Make(x % 5000, i).b, 0), 1);
    }
    const size_t runBytes = (size_t)kCapacity * kSize;
    const size_t inMemory = ((size_t)16 << 20) / runBytes;
    const std::wstring work = disksort::WorkFilePath();
    EXPECT_EQ(testpaths::ReadFileBytes(work).size(), (runs - inMemory) * runBytes);
    CheckOrder(Drain(), n, kCapacity);
    DiskSortCleanup();
}

TEST(DiskSort, WorkFileIsCreatedNewAndRemoved)
{
    wchar_t folder[MAX_PATH];
    ChooseTempFolder(folder, MAX_PATH, 65535);
    const std::wstring fixed = std::wstring(folder) + L"kyvwsort.tmp";
    ASSERT_FALSE(Exists(fixed)) << "left over from an earlier run";

    ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0);
    EXPECT_EQ(disksort::WorkFilePath(), fixed);
    EXPECT_TRUE(Exists(fixed));
    DiskSortCleanup();
    EXPECT_FALSE(Exists(fixed));

    // A file of that name belongs to someone else: it is neither opened nor
    // overwritten, and the sort works in a fresh name beside it.
    ASSERT_TRUE(testpaths::WriteFileBytes(fixed, "not ours"));
    {
        MemoryRunLimit limit(0);
        ASSERT_EQ(DiskSortInit(kSize, kDiskSortPlain, CompareKeys), 0);
        std::wstring work = disksort::WorkFilePath();
        EXPECT_NE(work, fixed);
        EXPECT_EQ(work.compare(0, wcslen(folder), folder), 0);
        for (uint32_t i = 0; i < (uint32_t)kCapacity + 1; ++i)
            ASSERT_EQ(DiskSortAdd(Make(i % 7, i).b, 0), 1);
        CheckOrder(Drain(), kCapacity + 1, kCapacity);
        DiskSortCleanup();
        EXPECT_FALSE(Exists(work));
    }
    EXPECT_EQ(testpaths::ReadFileBytes(fixed), "not ours");
    DeleteFileW(fixed.c_str());
}

TEST(DiskSort, EstimateSlot)
{
    struct Case { int capacity; int alphabet; const wchar_t* key; int slot; };
    const Case cases[] = {
        {1000, 0, L"A", 35},     // 1000 x 784 / 21952
        {1000, 0, L"a", 35},     // upper-cased first
        {1000, 0, L"", 0},
        {1000, 0, nullptr, 0},
        {1000, 0, L"ZZZ", 962},
        {1000, 0, L"A B", 35},
        {1000, 0, L"{", 964},    // above Z
        {1000, 1, L"a1", 309},
        {1000, 1, L"@", 282},
        {1728, 2, L"5", 864},
        {1000, 4, L"a", 509},    // not upper-cased
        {1000, 4, L"_", 490},
        {1000, 5, L"z", 984},
        {1000, 5, L"_", 590},
        {1000, 3, L"A", 0},      // no such alphabet
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskSortEstimateSlot(c.capacity, c.alphabet, c.key), c.slot)
            << c.alphabet << " " << (c.key ? c.key : L"(null)");
}

TEST(DiskSort, SortsAFileInPlace)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"records.bin");
    const uint32_t n = kCapacity * 2 + 300;
    std::string bytes;
    uint32_t x = 11;
    for (uint32_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        Rec r = Make(x % 5000, i);
        bytes.append((const char*)r.b, kSize);
    }
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Rec one;
    struct StatusLog : IProgress {
        std::vector<UINT> ids;
        void SetRange(int, int) override {}
        void SetPosition(int) override {}
        void SetStatusId(UINT id) override { ids.push_back(id); }
        int IsCancelled() override { return 0; }
    } progress;
    DiskSortFileInfo info = {h, n, one.b, kSize, CompareKeys, &progress};
    EXPECT_EQ(DiskSortFile(info), 1);
    EXPECT_EQ(progress.ids, std::vector<UINT>{IDS_DISK_SORTING}) << "the sort names itself to whoever watches";
    CloseHandle(h);

    std::string sorted = testpaths::ReadFileBytes(path);
    ASSERT_EQ(sorted.size(), bytes.size());
    std::vector<Rec> out(n);
    memcpy(out.data(), sorted.data(), sorted.size());
    CheckOrder(out, n, kCapacity);
    EXPECT_EQ(disksort::WorkFilePath(), L"") << "cleaned up";
}
