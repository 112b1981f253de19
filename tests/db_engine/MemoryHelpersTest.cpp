// tests/db_engine/MemoryHelpersTest.cpp
// The block store's memory helpers against plain models. The page cache:
// random reads and writes in every mode (write-through, write-back, a hold
// committed or dropped) with a cache far smaller than the file, so pages
// are dropped and read again all the time; the bound of an open family
// file's cache, and its setting. The decoded-text cache: random
// puts, finds and forgets. And the walk guard past its small list.
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/engine/PageCacheFile.h"
#include "db/engine/TextCache.h"

#include "db/engine/CommitJournal.h"
#include "tests/db_engine/CrashReplay.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

namespace {

// A file in memory; counts the writes that reach it.
class CMemoryFile : public IFileAccess {
public:
    explicit CMemoryFile(std::string* bytes) : m_bytes(bytes) {}
    uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override
    {
        if (pos < 0 || pos >= (int64_t)m_bytes->size()) return 0;
        const uint32_t n = (uint32_t)std::min<int64_t>(len, (int64_t)m_bytes->size() - pos);
        memcpy(buf, m_bytes->data() + pos, n);
        return n;
    }
    bool WriteAt(int64_t pos, const void* buf, uint32_t len) override
    {
        if (m_bytes->size() < (size_t)pos + len) m_bytes->resize((size_t)pos + len, '\0');
        memcpy(&(*m_bytes)[(size_t)pos], buf, len);
        return true;
    }
    bool Flush() override { return true; }
    int64_t Size() override { return (int64_t)m_bytes->size(); }
    bool Truncate(int64_t size) override
    {
        if (size < (int64_t)m_bytes->size()) m_bytes->resize((size_t)size);
        return true;
    }

private:
    std::string* m_bytes;
};

enum class Mode { WriteThrough, WriteBack, HoldCommitted, HoldDropped };

// 6000 random reads and writes through the cache, mirrored on model (the
// file as it should read): mostly small accesses, some across page ends,
// some past the end. Every read must give the model's bytes; check runs
// after each step.
template <class Check>
void RandomAccesses(CPageCacheFile& cache, std::string& model, std::mt19937& rng, Check check)
{
    constexpr int kPage = CPageCacheFile::kPageSize;
    std::string buf;
    for (int step = 0; step < 6000; ++step) {
        const int64_t pos = (int64_t)(rng() % (model.size() + 2 * kPage));
        const uint32_t len = rng() % 8 == 0 ? rng() % (3 * kPage) : 1 + rng() % 300;
        if (rng() % 3 == 0) {
            buf.assign(len, '\0');
            for (char& c : buf) c = (char)rng();
            ASSERT_TRUE(cache.WriteAt(pos, buf.data(), len));
            if (model.size() < (size_t)pos + len) model.resize((size_t)pos + len, '\0');
            model.replace((size_t)pos, len, buf);
        } else {
            buf.assign(len, '\x55');
            const uint32_t expected =
                pos >= (int64_t)model.size() ? 0 : (uint32_t)std::min<int64_t>(len, (int64_t)model.size() - pos);
            ASSERT_EQ(cache.ReadAt(pos, &buf[0], len), expected) << step;
            if (expected > 0) {
                ASSERT_EQ(buf.substr(0, expected), model.substr((size_t)pos, expected)) << step;
            }
        }
        ASSERT_EQ(cache.Size(), (int64_t)model.size());
        check(step);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(PageCache, AgreesWithTheFileInEveryModeWhilePagesAreDropped)
{
    constexpr int kPage = CPageCacheFile::kPageSize;
    constexpr size_t kCachePages = 64;
    for (Mode mode : {Mode::WriteThrough, Mode::WriteBack, Mode::HoldCommitted, Mode::HoldDropped}) {
        SCOPED_TRACE((int)mode);
        std::mt19937 rng(7 + (int)mode);
        std::string disk(300 * kPage + 123, '\0');
        for (char& c : disk) c = (char)rng();
        const std::string before = disk;
        std::string model = disk;
        CPageCacheFile cache(std::unique_ptr<IFileAccess>(new CMemoryFile(&disk)), kCachePages * kPage);
        if (mode == Mode::WriteBack) cache.SetWriteBack(true);
        if (mode == Mode::HoldCommitted || mode == Mode::HoldDropped) {
            ASSERT_TRUE(cache.BeginHold());
        }

        RandomAccesses(cache, model, rng, [&](int step) {
            if (mode == Mode::WriteThrough) {
                ASSERT_EQ(disk, model) << step;
            }
            if (mode == Mode::WriteThrough || mode == Mode::WriteBack) {
                ASSERT_LE(cache.CachedPages(), kCachePages);
            }
        });
        if (::testing::Test::HasFatalFailure()) return;
        if (mode == Mode::HoldDropped) {
            EXPECT_EQ(disk, before);  // nothing reached the file during the hold
            cache.DropHold();
            model = before;
            EXPECT_EQ(cache.Size(), (int64_t)before.size());
            // What the cache reads now is the file as it was.
            std::string all(model.size(), '\0');
            ASSERT_EQ(cache.ReadAt(0, &all[0], (uint32_t)all.size()), (uint32_t)all.size());
            EXPECT_EQ(all, before);
        } else if (mode == Mode::HoldCommitted) {
            EXPECT_EQ(disk, before);
            ASSERT_TRUE(cache.CommitHold());
        }
        ASSERT_TRUE(cache.WriteBack());
        EXPECT_EQ(disk, model);
    }
}

// With a commit journal a hold keeps the cache's bound: changed pages beyond
// it are written out early, their old contents journalled first. The hold
// then committed gives the changed file; dropped, the file as before; and
// a power cut at any write, the hold's or its commit's, leaves files whose
// journal, played back as an open does, gives the file as before (or, once
// the commit's journal is gone, the changed file).
TEST(PageCache, AJournalledHoldKeepsItsBoundAndComesBackWhole)
{
    constexpr int kPage = CPageCacheFile::kPageSize;
    constexpr size_t kCachePages = 64;
    const std::wstring path = L"f.kyv";
    for (Mode mode : {Mode::HoldCommitted, Mode::HoldDropped}) {
        SCOPED_TRACE((int)mode);
        std::mt19937 rng(11 + (int)mode);
        std::string before(300 * kPage + 123, '\0');
        for (char& c : before) c = (char)rng();
        std::string model = before;
        crash::RecordingOpener disk;
        disk.files[path] = before;
        const crash::Files start = disk.files;
        CCommitJournal journal;
        journal.Attach(&disk, path);
        {
            CPageCacheFile cache(disk.Open(path, FileOpenMode::ReadWrite), kCachePages * kPage);
            cache.SetJournal(&journal);
            disk.recording = true;
            ASSERT_TRUE(cache.BeginHold());
            RandomAccesses(cache, model, rng, [&](int) { ASSERT_LE(cache.CachedPages(), kCachePages); });
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_TRUE(cache.HoldSpilled());
            EXPECT_NE(disk.files[path], before) << "pages were written out during the hold";
            if (mode == Mode::HoldDropped) {
                cache.DropHold();
                EXPECT_FALSE(cache.Failed());
                EXPECT_EQ(disk.files[path], before);
                std::string all(before.size(), '\0');
                ASSERT_EQ(cache.Size(), (int64_t)before.size());
                ASSERT_EQ(cache.ReadAt(0, &all[0], (uint32_t)all.size()), (uint32_t)all.size());
                EXPECT_EQ(all, before);
            } else {
                ASSERT_TRUE(cache.CommitHold());
                EXPECT_EQ(disk.files[path], model);
            }
            EXPECT_FALSE(journal.Exists());
            disk.recording = false;
        }
        const std::vector<crash::Op> ops = disk.ops;
        size_t journalGone = ops.size() + 1;  // the commit's end: its journal removed
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == crash::Op::kRemove) journalGone = i + 1;
        ASSERT_TRUE(mode == Mode::HoldDropped || journalGone <= ops.size());
        // Cuts spread over the whole run, and at every change of the commit's end.
        const size_t stride = 1 + ops.size() / 40;
        for (size_t k = 0; k <= ops.size(); k += (k + 24 >= journalGone && k <= journalGone + 2) ? 1 : stride) {
            for (crash::Cut cut : {crash::Cut::kLoseUnflushed, crash::Cut::kKeepAll, crash::Cut::kKeepEveryOther}) {
                SCOPED_TRACE("cut after " + std::to_string(k) + " of " + std::to_string(ops.size()) +
                             ", outcome " + std::to_string((int)cut));
                crash::RecordingOpener after;
                after.files = crash::AfterCut(start, ops, k, cut);
                CCommitJournal reopened;
                reopened.Attach(&after, path);
                std::unique_ptr<IFileAccess> file = after.Open(path, FileOpenMode::ReadWrite);
                ASSERT_TRUE(file);
                ASSERT_GE(reopened.PlayBack(*file), 0);
                const bool committed = mode == Mode::HoldCommitted && k >= journalGone;
                EXPECT_TRUE(after.files[path] == (committed ? model : before));
            }
        }
    }
}

// An open family file keeps at most its bound of itself in the page cache
// however much is read; the bound is 256 MB unless set, and the setting
// (in megabytes) is kept within 16..4096.
TEST(PageCache, AnOpenFileKeepsWithinItsBound)
{
    kit::MemStore m;
    for (int i = 0; i < 6000; ++i) m.Person();
    m.store.CloseHandleAndSaveHeader();
    ASSERT_GT(m.Bytes().size(), (size_t)1200 << 10);
    EXPECT_EQ(m.store.PageCacheBytes(), (size_t)256 << 20);
    const size_t bound = 512 << 10;
    m.store.SetPageCacheBytes(bound);
    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    uint8_t rec[kMaxRecordSize];
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t n = 1; n <= 6000; ++n) ASSERT_EQ(m.store.GetRecordState(kTypeIndividual, n, rec), 1);
    EXPECT_GT(m.store.CachedBytes(), bound / 2);
    EXPECT_LE(m.store.CachedBytes(), bound);
    m.store.CloseHandleAndSaveHeader();

    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    for (const auto& c : {std::pair<int, int>{512, 512}, {8, 16}, {100000, 4096}}) {
        K5_SetPageCacheLimit(c.first);
        EXPECT_EQ(engine.PageCacheBytes(), (size_t)c.second << 20) << c.first;
    }
    K5_SetEngine(previous);
}

// A run's bound (a bulk import) lowers the open file's cache: the pages
// held go at once and reads keep within it; a run's bound above the
// setting's, or none, is the setting's. In a transaction the pages waiting
// stay, and the commit writes them all.
TEST(PageCache, ARunBoundsTheOpenFileAndKeepsWaitingPages)
{
    kit::MemStore m;
    for (int i = 0; i < 6000; ++i) m.Person();
    m.store.CloseHandleAndSaveHeader();
    const size_t bound = 512 << 10, run = 256 << 10;
    m.store.SetPageCacheBytes(bound);
    ASSERT_EQ(m.store.OpenStore(m.path, 0), 1);
    uint8_t rec[kMaxRecordSize];
    auto readAll = [&]() {
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t n = 1; n <= 6000; ++n) ASSERT_EQ(m.store.GetRecordState(kTypeIndividual, n, rec), 1);
    };
    readAll();
    ASSERT_GT(m.store.CachedBytes(), run);
    m.store.SetRunCacheBytes(run);
    EXPECT_EQ(m.store.CachedBytes(), 0u);
    readAll();
    EXPECT_GT(m.store.CachedBytes(), run / 2);
    EXPECT_LE(m.store.CachedBytes(), run);
    for (size_t wide : {bound * 4, (size_t)0}) {
        m.store.SetRunCacheBytes(run);
        m.store.SetRunCacheBytes(wide);
        readAll();
        EXPECT_GT(m.store.CachedBytes(), run) << wide;
        EXPECT_LE(m.store.CachedBytes(), bound) << wide;
    }
    m.store.CloseHandleAndSaveHeader();

    kit::MemoryOpener disk;
    const int kPage = CPageCacheFile::kPageSize;
    CPageCacheFile cache(disk.Open(L"held", FileOpenMode::CreateAlways), 1 << 20);
    ASSERT_TRUE(cache.BeginHold());
    std::string page(kPage, 'x');
    for (int i = 0; i < 100; ++i) {
        page[0] = (char)i;
        ASSERT_TRUE(cache.WriteAt((int64_t)i * kPage, page.data(), kPage));
    }
    cache.SetBound(0);   // 64 pages, fewer than wait
    EXPECT_EQ(cache.CachedPages(), 100u);
    ASSERT_TRUE(cache.CommitHold());
    const std::string bytes = disk.Get(L"held");
    ASSERT_EQ(bytes.size(), (size_t)100 * kPage);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[(size_t)i * kPage], (char)i) << i;
}

// Misses in file order are read ahead; a page written to the file after
// its read-ahead, by a write-through or a write-back, reads back as
// written, however it left the cache.
TEST(PageCache, AReadAheadNeverOutlivesAWriteToTheFile)
{
    const int kPage = CPageCacheFile::kPageSize, kPages = 200;
    kit::MemoryOpener disk;
    {
        std::unique_ptr<IFileAccess> file = disk.Open(L"ahead", FileOpenMode::CreateAlways);
        for (int i = 0; i < kPages; ++i) {
            const std::string page(kPage, (char)i);
            ASSERT_TRUE(file->WriteAt((int64_t)i * kPage, page.data(), kPage));
        }
    }
    CPageCacheFile cache(disk.Open(L"ahead", FileOpenMode::ReadWrite), 0);   // 64 pages
    auto byteOf = [&cache, kPage](int page) {
        char c = 0;
        cache.ReadAt((int64_t)page * kPage + 7, &c, 1);
        return c;
    };
    // Pages in reverse order are misses out of file order: each read alone.
    auto evictAll = [&]() {
        for (int i = kPages - 1; i >= 100; --i) byteOf(i);
    };
    for (bool writeBack : {false, true}) {
        SCOPED_TRACE(writeBack ? "write-back" : "write-through");
        ASSERT_TRUE(cache.SetWriteBack(writeBack));
        evictAll();
        for (int i = 0; i <= 20; ++i) ASSERT_EQ(byteOf(i), (char)i);
        const char mark = writeBack ? 'b' : 'w';
        ASSERT_TRUE(cache.WriteAt(25 * kPage + 7, &mark, 1));
        ASSERT_TRUE(cache.WriteBack());
        evictAll();
        EXPECT_EQ(byteOf(25), mark);
        EXPECT_EQ(byteOf(26), (char)26);
    }
    ASSERT_TRUE(cache.SetWriteBack(false));
    EXPECT_EQ(disk.Get(L"ahead")[25 * kPage + 7], 'b');
}

TEST(TextCache, AgreesWithAMapAndKeepsEveryTextInPlace)
{
    std::mt19937 rng(99);
    CTextCache cache;
    std::unordered_map<int32_t, std::wstring> model;
    std::unordered_map<int32_t, const wchar_t*> where;  // the pointer a put gave
    for (int step = 0; step < 200000; ++step) {
        const int32_t pos = 1 + (int32_t)(rng() % 5000);
        const unsigned op = rng() % 10;
        if (op < 4) {
            std::wstring text((size_t)(rng() % 300), L'a');
            for (wchar_t& c : text) c = (wchar_t)(L'a' + rng() % 26);
            const CTextCache::Text held = cache.Put(pos, text.c_str(), (int)text.size());
            ASSERT_EQ(std::wstring(held.text, (size_t)held.length), text);
            ASSERT_EQ(held.text[held.length], 0);
            model[pos] = text;
            where[pos] = held.text;
        } else if (op < 5) {
            cache.Forget(pos);
            model.erase(pos);
        } else {
            const CTextCache::Text held = cache.Find(pos);
            auto it = model.find(pos);
            if (it == model.end()) {
                ASSERT_EQ(held.text, nullptr) << step;
            } else {
                ASSERT_EQ(held.text, where[pos]) << step;  // never moved
                ASSERT_EQ(std::wstring(held.text, (size_t)held.length), it->second) << step;
            }
        }
        ASSERT_EQ(cache.Size(), model.size());
    }
    EXPECT_EQ(cache.Find(0).text, nullptr);
    EXPECT_EQ(cache.Put(0, L"x", 1).text, nullptr);
    EXPECT_EQ(cache.Put(-1, L"x", 1).text, nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find(model.begin()->first).text, nullptr);
}

TEST(ChainGuard, RefusesARepeatAndAnOutOfRangeValueAtAnyLength)
{
    for (int length : {1, 47, 48, 49, 200, 5000}) {
        SCOPED_TRACE(length);
        CChainGuard guard(1, 100000);
        std::mt19937 rng(length);
        std::vector<int64_t> seen;
        for (int i = 0; i < length; ++i) {
            int64_t v;
            do v = 1 + rng() % 100000;
            while (std::find(seen.begin(), seen.end(), v) != seen.end());
            ASSERT_TRUE(guard.Visit(v)) << i;
            seen.push_back(v);
        }
        for (int64_t v : seen) ASSERT_FALSE(guard.Visit(v));
        EXPECT_FALSE(guard.Visit(0));
        EXPECT_FALSE(guard.Visit(100001));
    }
}

} // namespace
