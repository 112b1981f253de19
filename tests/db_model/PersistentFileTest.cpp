// tests/db_model/PersistentFileTest.cpp
// Sorted runs in temp files, the ordered temp-file store and the paged
// sorted list: file contents, merge order, read-back, and that no temp file
// is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

#include "db/model/PagedObjectList.h"
#include "db/model/PersistentFile.h"
#include "db/model/TempFileObjectStore.h"
#include "tests/db_model/TestEntries.h"
#include "tests/support/TestPaths.h"
#include "base/Progress.h"

namespace {

// An empty path counts as no file, so a name that was never set can be passed without a check by
// the caller.
bool Exists(const CString& path)
{
    return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Keys and texts of everything a reader yields, the objects destroyed.
template <class Reader>
std::vector<std::wstring> Drain(CObject* first, Reader next)
{
    // The first object comes from the call that opens the read and the rest from next, until null.
    // The reader hands over ownership, so each object is deleted once its key and text are noted.
    std::vector<std::wstring> out;
    for (CObject* p = first; p; p = next()) {
        // An object of another class is listed as a question mark, so it shows up as a difference
        // in the comparison instead of being misread.
        CTestEntry* e = dynamic_cast<CTestEntry*>(p);
        out.push_back(e ? std::to_wstring(e->m_key) + L":" + std::wstring(e->m_text) : L"?");
        delete p;
    }
    return out;
}

// Reads the run from its start. The run must have been written already, by reaching its capacity,
// by Flush or by a merge.
std::vector<std::wstring> DrainRun(CPersistentFile& f)
{
    return Drain(f.OpenAndRead(-1), [&] { return f.ReadNext(); });
}

} // namespace

TEST(PersistentFile, BuffersSortedAndWritesAtCapacityLessOne)
{
    // Capacity 5 means the run writes itself on the fourth add, 5 less 1. TRUE marks the file for
    // deletion.
    CPersistentFile run(5, TRUE);
    CString path = run.GetPath();
    ASSERT_TRUE(Exists(path)) << "the empty temp file exists from construction";
    EXPECT_NE(wcsstr(path, L"\\~"), nullptr);
    // Add takes over the object. It returns 1 while the objects are only buffered and 0 on the add
    // that writes them out.
    EXPECT_EQ(run.Add(new CTestEntry(3, L"c")), 1);
    EXPECT_EQ(run.Add(new CTestEntry(1, L"a")), 1);
    EXPECT_EQ(run.Add(new CTestEntry(2, L"b")), 1);
    EXPECT_EQ(run.Add(new CTestEntry(2, L"b2")), 0);   // the fourth add writes
    EXPECT_TRUE(run.IsWritten());
    EXPECT_EQ(run.GetCount(), 4);

    std::string bytes = testpaths::ReadFileBytes(std::wstring(path));
    ASSERT_GE(bytes.size(), 4u);
    // The file opens with the number of objects, 4, low byte first. The explicit length is needed
    // because the expected bytes contain zeros, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\0\0\0", 4));
    // 2:b2 goes after the equal element the search met.
    EXPECT_EQ(DrainRun(run), (std::vector<std::wstring>{L"1:a", L"2:b", L"2:b2", L"3:c"}));
    // Reading past the end gives null again.
    EXPECT_EQ(run.ReadNext(), nullptr);
}

TEST(PersistentFile, MergePrefersTheSecondRunOnTiesAndDeletesMarkedInputs)
{
    // The count of live entries is compared at the end, so an entry lost or kept by a merge is
    // noticed.
    const int live = g_liveEntries;
    auto* a = new CPersistentFile(0, TRUE);
    // Only the first run is marked for deletion, so one merge shows both outcomes for an input
    // file.
    auto* b = new CPersistentFile(0, FALSE);
    for (LONG k : {1, 3, 5}) a->Add(new CTestEntry(k, L"a"));
    for (LONG k : {3, 4}) b->Add(new CTestEntry(k, L"b"));
    // The merge reads the files, so entries still in the buffers have to be written first.
    a->Flush();
    b->Flush();
    // The paths are copied now because they are still needed after the run objects are deleted.
    CString pathA = a->GetPath(), pathB = b->GetPath();

    CPersistentFile out(0, TRUE);
    EXPECT_EQ(out.Merge(a, b), 0);
    EXPECT_FALSE(Exists(pathA)) << "marked for deletion";
    EXPECT_TRUE(Exists(pathB)) << "kept";
    // On the shared key 3 the entry of the second run comes first: 1:a, then 3:b before 3:a, then
    // 4:b and 5:a.
    EXPECT_EQ(DrainRun(out), (std::vector<std::wstring>{L"1:a", L"3:b", L"3:a", L"4:b", L"5:a"}));
    EXPECT_EQ(out.GetCount(), 5);

    // A run that was never written (a file of length 0) counts as empty.
    CPersistentFile empty(0, TRUE), three(0, TRUE), out2(0, TRUE);
    for (LONG k : {7, 8, 9}) three.Add(new CTestEntry(k, L""));
    three.Flush();
    out2.Merge(&empty, &three);
    EXPECT_EQ(DrainRun(out2).size(), 3u);
    EXPECT_EQ(out2.GetCount(), 3);
    // A missing input is accepted and also returns 0, the value of the full merge above. The
    // result of a merge is therefore judged by its contents.
    EXPECT_EQ(out.Merge(nullptr, b), 0);

    delete a;
    delete b;
    ::DeleteFileW(pathB);
    // The files are gone by now, and the number of live entries must be back where it began.
    EXPECT_EQ(g_liveEntries, live);
}

TEST(PersistentFile, MergingManyRunsInOnePassKeepsThePairwiseOrderOfEqualKeys)
{
    // Runs full of equal keys, each object named by its run and place: the
    // one-pass merge must give what merging them pair by pair, level by
    // level (an odd level padded with an empty run) gives.
    const int live = g_liveEntries;
    // The counts cover a single run, even numbers and odd ones that need padding on several
    // levels. Nine runs are padded to 10 and give 5, padded to 6 give 3, padded to 4 give 2, and
    // then 1.
    for (int count : {1, 2, 3, 5, 8, 9, 13}) {
        std::vector<std::unique_ptr<CPersistentFile>> runs;
        std::vector<CString> paths;
        for (int r = 0; r < count; ++r) {
            // These runs are not marked for deletion, because the same files are read twice: first
            // by the pairwise merge and then by the one-pass merge.
            runs.emplace_back(new CPersistentFile(0, FALSE));
            // Six entries share four possible keys, so each run repeats some of them. Run 0 gets
            // 0, 3, 2, 1, 0, 3 and run 1 gets 3, 2, 1, 0, 3, 2. The text, such as 1.4, tells
            // entries with equal keys apart.
            for (int i = 0; i < 6; ++i)
                runs.back()->Add(new CTestEntry((r * 7 + i * 3) % 4, (std::to_wstring(r) + L"." + std::to_wstring(i)).c_str()));
            runs.back()->Flush();
            paths.push_back(runs.back()->GetPath());
        }
        // Pair by pair, level by level, through Merge.
        std::vector<std::unique_ptr<CPersistentFile>> made;
        // These are plain pointers. The objects belong to runs and made, which must outlive the
        // level.
        std::vector<CPersistentFile*> level;
        for (auto& run : runs)
            level.push_back(run.get());
        // The body runs at least once, so a single run is also padded and merged, and the result
        // read below is always a merged file.
        do {
            // The padding run goes last and holds nothing, so it evens out the level without
            // changing the order.
            if (level.size() & 1) {
                made.emplace_back(new CPersistentFile(0, TRUE));
                made.back()->Flush();
                level.push_back(made.back().get());
            }
            std::vector<CPersistentFile*> next;
            for (size_t i = 0; i + 1 < level.size(); i += 2) {
                made.emplace_back(new CPersistentFile(0, TRUE));
                made.back()->Merge(level[i], level[i + 1]);
                next.push_back(made.back().get());
            }
            level = next;
        } while (level.size() > 1);
        // The result must be read before made is cleared, because the last run of the level
        // belongs to it.
        const std::vector<std::wstring> pairwise = DrainRun(*level[0]);
        made.clear();

        std::vector<CPersistentFile*> inputs;
        for (auto& run : runs)
            inputs.push_back(run.get());
        CPersistentFile once(0, TRUE);
        LONG lastWritten = 0, lastTotal = 0;
        // The step is told how many entries are written and how many there are in all, and returns
        // true to go on. A completed merge returns 1, and its last report has both numbers at
        // count times 6.
        EXPECT_EQ(once.MergeRuns(inputs, [&](LONG written, LONG total) {
            lastWritten = written;
            lastTotal = total;
            return true;
        }), 1);
        EXPECT_EQ(DrainRun(once), pairwise) << count << " runs";
        EXPECT_EQ(pairwise.size(), (size_t)count * 6);
        EXPECT_EQ(lastWritten, count * 6);
        EXPECT_EQ(lastTotal, count * 6);
        EXPECT_EQ(once.GetCount(), count * 6);
        // The run objects go first, so the check below shows that neither the merge nor the
        // destructor removed their files.
        runs.clear();
        for (const CString& path : paths) {
            EXPECT_TRUE(Exists(path)) << "a run not marked for deletion stays";
            ::DeleteFileW(path);
        }
    }

    // A merge stopped by its step leaves no file and every object freed.
    auto* a = new CPersistentFile(0, TRUE);
    auto* b = new CPersistentFile(0, TRUE);
    for (LONG k : {1, 2, 3}) a->Add(new CTestEntry(k, L"a"));
    for (LONG k : {1, 2, 3}) b->Add(new CTestEntry(k, L"b"));
    a->Flush();
    b->Flush();
    const CString pathA = a->GetPath(), pathB = b->GetPath();
    {
        // This run is not marked for deletion, yet its file must be gone after the stop: an
        // unfinished result is not kept.
        CPersistentFile stopped(0, FALSE);
        const CString path = stopped.GetPath();
        // The step refuses once two of the six entries are written, and the merge then returns 0.
        EXPECT_EQ(stopped.MergeRuns({a, b}, [](LONG written, LONG) { return written < 2; }), 0);
        EXPECT_FALSE(Exists(path));
    }
    // The marked inputs are removed by the stopped merge itself, as their objects are still alive
    // here.
    EXPECT_FALSE(Exists(pathA));
    EXPECT_FALSE(Exists(pathB));
    delete a;
    delete b;
    EXPECT_EQ(g_liveEntries, live);
}

TEST(PersistentFile, FilesMarkedForDeletionGoWithTheirObject)
{
    CString kept, dropped;
    {
        // Both runs are alive at once, so their file names must differ.
        CPersistentFile k(3, FALSE), d(3, TRUE);
        kept = k.GetPath();
        dropped = d.GetPath();
        EXPECT_NE(kept, dropped);
    }
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(dropped));
    ::DeleteFileW(kept);
}

TEST(TempFileObjectStore, ReadsBackInOrderAndStartsAfreshAfterAReadStart)
{
    CString path;
    {
        // Marked for deletion, so the file checked at the end must go with the store.
        CTempFileObjectStore store(TRUE);
        path = store.GetFileName();
        EXPECT_EQ(store.GetFirst(-1), nullptr);
        store.Add(new CTestEntry(2, L"second added first"));
        // A null is ignored: the read below finds two records.
        store.Add(nullptr);
        // Key 1 follows key 2 and is read back in that order. Unlike a run, the store does not
        // sort.
        store.Add(new CTestEntry(1, L"then this"));
        EXPECT_EQ(Drain(store.GetFirst(-1), [&] { return store.GetNext(); }),
                  (std::vector<std::wstring>{L"2:second added first", L"1:then this"}));

        // Remember where the second record starts and read from there.
        CObject* p = store.GetFirst(-1);
        // After one record is read, the position is the start of the second, so it must be taken
        // before reading on.
        LONGLONG second = store.GetPosition();
        delete p;
        EXPECT_EQ(Drain(store.GetFirst(second), [&] { return store.GetNext(); }),
                  (std::vector<std::wstring>{L"1:then this"}));

        // Adding after a read has started discards the old records: only 9:new is left, and the
        // count is 1.
        store.Add(new CTestEntry(9, L"new"));
        EXPECT_EQ(Drain(store.GetFirst(-1), [&] { return store.GetNext(); }),
                  (std::vector<std::wstring>{L"9:new"}));
        EXPECT_EQ(store.GetCount(), 1);
    }
    EXPECT_FALSE(Exists(path));
}

// A store emptied between rounds (a report's page lists) keeps its one file:
// nothing of the last round is read back, the first record of a round names
// its class again, and a store that was never filled is made by its next add.
TEST(TempFileObjectStore, ClearEmptiesInPlaceForTheNextRound)
{
    CTempFileObjectStore never(TRUE);
    // Clearing before the first add must leave the store usable.
    never.Clear();
    never.Add(new CTestEntry(5, L"after a clear of nothing"));
    EXPECT_EQ(Drain(never.GetFirst(-1), [&] { return never.GetNext(); }),
              (std::vector<std::wstring>{L"5:after a clear of nothing"}));

    CTempFileObjectStore store(TRUE);
    const CString path = store.GetFileName();
    // Several rounds are needed to show that nothing from an earlier one returns. Each round has
    // its own text, so a leftover record would be recognised.
    for (int round = 0; round < 3; ++round) {
        const std::wstring text = L"round " + std::to_wstring(round);
        store.Add(new CTestEntry(round, text.c_str()));
        store.Add(new CTestEntry(round + 10, text.c_str()));
        EXPECT_EQ(Drain(store.GetFirst(-1), [&] { return store.GetNext(); }),
                  (std::vector<std::wstring>{std::to_wstring(round) + L":" + text,
                                             std::to_wstring(round + 10) + L":" + text}));
        store.Clear();
        EXPECT_EQ(store.GetCount(), 0);
        EXPECT_EQ(store.GetFirst(-1), nullptr) << "round " << round << " is gone";
        EXPECT_EQ(store.GetFileName(), path);
        EXPECT_EQ(testpaths::ReadFileBytes(std::wstring(path)).size(), 0u) << "emptied at once";
    }
    store.Add(new CTestEntry(7, L"x"));
    CObject* first = store.GetFirst(-1);   // hands the buffered bytes to the file
    EXPECT_NE(first, nullptr);
    delete first;
    const std::string bytes = testpaths::ReadFileBytes(std::wstring(path));
    ASSERT_GE(bytes.size(), 2u);
    // The length is given because the second byte is zero.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\0", 2)) << "the first record names its class";
}

TEST(PagedObjectList, MergeSteps)
{
    // The number of merges when blocks are joined in pairs and an odd level is padded. Five blocks
    // become 6 and take 3 merges, the 3 results become 4 and take 2, then 1 more: 6 in all. A
    // single block is still merged once.
    const int expected[][2] = {{1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 6}, {8, 7}, {9, 11}};
    for (const auto& e : expected)
        EXPECT_EQ(CPagedObjectList::GetMergeSteps(e[0]), e[1]) << e[0] << " blocks";
}

TEST(PagedObjectList, SortsAcrossBlocksAndLeavesNoTempFiles)
{
    struct Case { int blockSize; int n; const char* why; };
    const Case cases[] = {
        {1000, 2500, "three blocks, padded to four"},
        {10, 5, "one block"},
        {4, 40, "many levels"},
    };
    for (const Case& c : cases) {
        const int live = g_liveEntries;
        // Declared outside the block so that the file can be looked for after the list is
        // destroyed.
        CString finalFile;
        {
            CPagedObjectList list(c.blockSize);
            LONG x = 17;
            for (int i = 0; i < c.n; ++i) {
                x = (x * 1103515245 + 12345) & 0x7FFFFFFF;
                // Keys run from 0 to 999, so 2500 entries must contain repeats. The order check
                // below therefore allows equal neighbours.
                list.Add(new CTestEntry(x % 1000, L""));
            }
            EXPECT_EQ(list.GetFirst(-1), nullptr) << c.why << ": nothing before sorting";
            EXPECT_EQ(list.Sort(nullptr, 0, 100), 1) << c.why;
            finalFile = list.GetFileName();
            std::string before = testpaths::ReadFileBytes(std::wstring(finalFile));
            // A second Sort returns 0 and must leave the file byte for byte the same. A cancelled
            // Sort also returns 0, so the value alone does not tell the two apart.
            EXPECT_EQ(list.Sort(nullptr, 0, 100), 0) << c.why << ": sorted before";
            EXPECT_EQ(testpaths::ReadFileBytes(std::wstring(finalFile)), before) << c.why;

            std::vector<LONG> keys;
            for (CObject* p = list.GetFirst(-1); p; p = list.GetNext()) {
                keys.push_back(static_cast<CTestEntry*>(p)->m_key);
                delete p;
            }
            // The number is checked as well as the order, since a list that lost entries could
            // still be sorted.
            ASSERT_EQ(keys.size(), (size_t)c.n) << c.why;
            for (size_t i = 1; i < keys.size(); ++i)
                ASSERT_LE(keys[i - 1], keys[i]) << c.why;
            CObject* again = list.GetFirst(-1);
            EXPECT_NE(again, nullptr) << c.why << ": a second read starts over";
            delete again;
        }
        EXPECT_FALSE(Exists(finalFile)) << c.why;
        EXPECT_EQ(g_liveEntries, live) << c.why;
    }
}

TEST(PagedObjectList, ProgressMovesByTheShareAndCancelStopsTheMerge)
{
    // Moves the display and cancels once asked `cancelAfter` times.
    struct Display : IProgress {
        void SetRange(int, int) override {}
        void SetPosition(int pos) override { positions.push_back(pos); }
        void SetStatusId(UINT) override {}
        // Every question counts, so cancelAfter = 1 cancels at the first one, while the default is
        // far beyond what these lists ask.
        int IsCancelled() override { return ++asked >= cancelAfter; }
        std::vector<int> positions;
        int asked = 0, cancelAfter = 1 << 30;
    };
    {
        Display display;
        CPagedObjectList list(3);
        // The keys are added from 20 down to 1, the reverse of the sorted order.
        for (LONG k = 0; k < 20; ++k)
            list.Add(new CTestEntry(20 - k, L""));
        // The share starts at 10 and is 90 wide, so the display has to end at 100.
        ASSERT_EQ(list.Sort(&display, 10, 90), 1);
        // An empty list of positions would make the front and back calls below invalid, so the
        // test stops here in that case.
        ASSERT_FALSE(display.positions.empty());
        EXPECT_EQ(display.positions.back(), 100) << "the whole share is moved";
        EXPECT_TRUE(std::is_sorted(display.positions.begin(), display.positions.end()));
        EXPECT_GT(display.positions.front(), 10);
    }
    {
        Display display;
        display.cancelAfter = 1;
        CPagedObjectList list(3);
        for (LONG k = 0; k < 20; ++k)
            list.Add(new CTestEntry(20 - k, L""));
        // After a cancel the list has neither a file name nor anything to read.
        EXPECT_EQ(list.Sort(&display, 0, 90), 0);
        EXPECT_TRUE(list.GetFileName().IsEmpty());
        EXPECT_EQ(list.GetFirst(-1), nullptr);
    }
}
