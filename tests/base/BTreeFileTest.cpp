// tests/base/BTreeFileTest.cpp
// CBTreeFile: lookups and the in-order walk over trees deep enough to split,
// balance and evict pages; the big-endian file format of header and pages as
// found on disk; the 16-bit page limit; damaged pages refused on read.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "base/BTreeFile.h"
#include "afx/AfxBytes.h"

namespace {

// Drives the tree through its public calls and then checks it from two sides: through Lookup and
// ForEach, and by parsing the raw bytes of its file. Keys are numbers and each value is computed
// from its key, so a stored item can be verified without a table of what was inserted. Small pages
// and a small cache force splits and page writes with few keys. The file has to be read while the
// tree is still open, because closing removes it. The last test skips the tree and feeds hand-made
// page images straight to the page reader.
std::string Key(uint32_t k)
{
    std::string s(4, '\0');
    PutU32BE((uint8_t*)&s[0], k);   // big-endian, so byte order is number order
    return s;
}

std::string ValueOf(uint32_t k)
{
    std::string s(4, '\0');
    PutU32LE((uint8_t*)&s[0], k ^ 0xA5A5A5A5u);
    return s;
}

// What one ForEach pass saw. Set keySize before the walk, since the callback receives bare
// pointers without lengths.
struct Walk {
    std::vector<std::string> keys;
    std::vector<uint32_t> pages;
    int keySize = 4;
    bool valuesMatch = true;
};

int Collect(CBTreePage* page, void* context, const uint8_t* key, const uint8_t* value)
{
    Walk* w = static_cast<Walk*>(context);
    w->keys.emplace_back((const char*)key, (size_t)w->keySize);
    // A page is noted only when it differs from the previous one, so the list shows the leaves in
    // walk order, and a leaf left and visited again would appear twice.
    if (w->pages.empty() || w->pages.back() != page->GetNumber()) w->pages.push_back(page->GetNumber());
    if (w->keySize == 4 && memcmp(value, ValueOf(GetU32BE(key)).data(), 4) != 0) w->valuesMatch = false;
    // The running count makes the final result of ForEach equal to the number of items visited.
    return (int)w->keys.size();
}

// Checks every page written to the file so far against the page layout;
// returns how many leaves and branches were found written.
void CheckWrittenPages(const std::string& file, int pageSize, int keySize, int valueSize,
                       int* leaves, int* branches)
{
    *leaves = *branches = 0;
    const uint8_t* base = (const uint8_t*)file.data();
    // Page 0 is the header, so nodes start at 1. The bound admits whole pages only, leaving out a
    // partial page at the end of the file.
    for (size_t n = 1; (n + 1) * pageSize <= file.size(); ++n) {
        const uint8_t* p = base + n * pageSize;
        if (p[0] == 0) continue;   // a gap: this page was never evicted
        // A node starts with a kind byte and a two-byte count, and its keys are packed from offset
        // 3. Strict ascent between neighbours also rules out duplicates.
        int count = GetU16BE(p + 1);
        for (int i = 1; i < count; ++i)
            ASSERT_LT(memcmp(p + 3 + (i - 1) * keySize, p + 3 + i * keySize, keySize), 0) << "page " << n;
        if (p[0] == 2) {
            ++*leaves;
            ASSERT_LE(count * (keySize + valueSize), pageSize - 3);
            // Values are packed against the end of the page, so their start moves with the count:
            // 7 four-byte values in a 64-byte page begin at offset 36, and bytes 31 to 35 lie
            // unused after the keys.
            const uint8_t* values = p + pageSize - count * valueSize;
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(memcmp(values + i * valueSize, ValueOf(GetU32BE(p + 3 + i * keySize)).data(), 4), 0)
                    << "page " << n << " item " << i;
        } else {
            ASSERT_EQ(p[0], 1) << "page " << n;
            ++*branches;
            // A branch has one more child than keys. With 4-byte keys in a 64-byte page, 9 keys
            // need 36 + 20 = 56 of the 61 bytes after the node's head, while 10 would need 62.
            ASSERT_LE(count * keySize + 2 * count + 2, pageSize - 3);
            // n + 1 child numbers ending exactly at the page's last byte.
            const uint8_t* children = p + pageSize - (2 * count + 2);
            for (int i = 0; i <= count; ++i) {
                uint32_t child = GetU16BE(children + 2 * i);
                // Child 0 would point at the header, and a child equal to n would send a descent
                // round in a loop.
                ASSERT_GE(child, 1u);
                ASSERT_NE(child, n);
            }
        }
    }
}

} // namespace

TEST(BTreeFile, NewFileHoldsOnlyTheHeader)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"tree.tmp");
    CBTreeFile tree;
    ASSERT_TRUE(tree.Create(path.c_str(), 2048, 46, 216));
    // The length 18 must be given, because the text starts with a zero byte and would otherwise
    // end there. The arguments of Create appear as big-endian 16-bit numbers: 2048 is 08 00, 46 is
    // 00 2E and 216 is 00 D8.
    const std::string expected("\x00\x00\x00\x02" "\x00\x00\x00\x00" "\x08\x00" "\x00\x2E" "\x00\xD8"
                               "\x00\x01" "\x00\x00", 18);
    EXPECT_EQ(testpaths::ReadFileBytes(path), expected);
    EXPECT_EQ(tree.GetRecordCount(), 0u);

    // Created new: a second tree on the same name is refused.
    CBTreeFile other;
    EXPECT_FALSE(other.Create(path.c_str(), 2048, 4, 4));
    tree.Close();
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "removed on close";
    EXPECT_FALSE(other.Create(nullptr, 2048, 4, 4));
}

TEST(BTreeFile, RefusesSizesThatCannotHoldATree)
{
    testpaths::ScratchDir dir;
    // A leaf must hold at least three items. With 4 + 4 bytes, page size 32 leaves 29 bytes,
    // enough for 3, while 26 leaves 23, enough for 2. Keys of 200 bytes in a page of 512 also fit
    // just twice.
    struct Case { int page, key, value; bool ok; };
    const Case cases[] = {
        {2048, 4, 4, true}, {8192, 46, 216, true}, {32, 4, 4, true},
        {26, 4, 4, false},      // a leaf would hold two items
        {65536, 4, 4, false},   // the header keeps the page size in 16 bits
        {2048, 0, 4, false}, {2048, 4, -1, false}, {512, 200, 0, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        CBTreeFile tree;
        // Each case gets its own name, so a refusal can't come from a file that already exists.
        std::wstring path = dir.File(L"t" + std::to_wstring(i++));
        EXPECT_EQ(tree.Create(path.c_str(), c.page, c.key, c.value), c.ok) << c.page << "/" << c.key << "/" << c.value;
    }
}

TEST(BTreeFile, InsertUpdateLookupAndRefusals)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"tree.tmp");
    CBTreeFile tree;
    char value[4];
    EXPECT_EQ(tree.Insert(Key(1).data(), ValueOf(1).data()), 0);   // closed
    EXPECT_EQ(tree.Lookup(Key(1).data(), value), 0);
    ASSERT_TRUE(tree.Create(path.c_str(), 2048, 4, 4));

    EXPECT_EQ(tree.Insert(Key(5).data(), ValueOf(5).data()), 1);
    EXPECT_EQ(tree.Insert(Key(5).data(), ValueOf(6).data()), 0);   // exists
    EXPECT_EQ(tree.GetRecordCount(), 1u);
    EXPECT_EQ(tree.Update(Key(6).data(), ValueOf(6).data()), 0);   // absent
    EXPECT_EQ(tree.Lookup(Key(6).data(), value), 0);
    // The key is present here, so it is the missing output buffer that is refused.
    EXPECT_EQ(tree.Lookup(Key(5).data(), nullptr), 0);

    ASSERT_EQ(tree.Lookup(Key(5).data(), value), 1);
    // This also shows that the refused second Insert of key 5 left the first value alone.
    EXPECT_EQ(std::string(value, 4), ValueOf(5));
    EXPECT_EQ(tree.Update(Key(5).data(), ValueOf(9).data()), 1);
    ASSERT_EQ(tree.Lookup(Key(5).data(), value), 1);
    EXPECT_EQ(std::string(value, 4), ValueOf(9));

    // The buffer still holds the value of key 9 at this point, so the zeros compared below must
    // come from Lookup.
    EXPECT_EQ(tree.Insert(Key(7).data(), nullptr), 1);             // zero value
    ASSERT_EQ(tree.Lookup(Key(7).data(), value), 1);
    EXPECT_EQ(std::string(value, 4), std::string(4, '\0'));
}

TEST(BTreeFile, RootLeafSplitsIntoNewRootAndUpperLeaf)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"tree.tmp");
    CBTreeFile tree;
    const int pageSize = 64;                       // 7 items of 4 + 4 bytes per leaf
    ASSERT_TRUE(tree.Create(path.c_str(), pageSize, 4, 4));
    // The 64-byte page has 61 bytes for items, so seven fit in 56 bytes and the eighth insert
    // forces the split.
    for (uint32_t k = 1; k <= 8; ++k)
        ASSERT_EQ(tree.Insert(Key(k).data(), ValueOf(k).data()), 1);
    Walk w;
    tree.ForEach(Collect, &w);
    // Eight items split 4 + 4: page 1 keeps keys 1-4, page 3 takes 5-8, and
    // page 2 became the branch root above them.
    EXPECT_EQ(w.pages, (std::vector<uint32_t>{1, 3}));
    ASSERT_EQ(w.keys.size(), 8u);
    EXPECT_EQ(w.keys[4], Key(5));
    char value[4];
    EXPECT_EQ(tree.Lookup(Key(4).data(), value), 1);
    EXPECT_EQ(tree.Lookup(Key(5).data(), value), 1);   // the separator lives on the right
}

TEST(BTreeFile, ManyKeysInAnyOrderWalkAscendingAndMatchTheFormat)
{
    testpaths::ScratchDir dir;
    struct Case { int pageSize; uint32_t n; uint32_t stride; const char* why; };
    const Case cases[] = {
        {64, 3000, 7919, "tiny pages: deep tree, splits and balancing at every level"},
        {64, 2000, 1, "ascending keys"},
        {2048, 40000, 104729, "ordinary pages: evictions of dirty pages and rereads"},
    };
    int t = 0;
    for (const Case& c : cases) {
        std::wstring path = dir.File(L"tree" + std::to_wstring(t++));
        CBTreeFile tree(32 * c.pageSize);   // a cache of 32 pages, so pages travel to disk
        ASSERT_TRUE(tree.Create(path.c_str(), c.pageSize, 4, 4)) << c.why;
        // Key i * 3 for a permutation of i, so every other number is absent.
        for (uint32_t j = 0; j < c.n; ++j) {
            // The stride shares no factor with n, so each i comes up once; a repeat would make
            // Insert return 0. With n 3000 and stride 7919, j = 1 gives 1919 and key 5757, and j =
            // 2 gives 838 and key 2514.
            uint32_t k = (uint32_t)((uint64_t)j * c.stride % c.n) * 3;
            ASSERT_EQ(tree.Insert(Key(k).data(), ValueOf(k).data()), 1) << c.why << " key " << k;
        }
        EXPECT_EQ(tree.GetRecordCount(), c.n) << c.why;
        char value[4];
        for (uint32_t i = 0; i < c.n; ++i) {
            ASSERT_EQ(tree.Lookup(Key(i * 3).data(), value), 1) << c.why << " key " << i * 3;
            ASSERT_EQ(std::string(value, 4), ValueOf(i * 3)) << c.why;
            // These absent keys fall in each gap between stored keys, and the last one lies beyond
            // the largest.
            ASSERT_EQ(tree.Lookup(Key(i * 3 + 1).data(), value), 0) << c.why;
        }
        Walk w;
        EXPECT_EQ(tree.ForEach(Collect, &w), (int)c.n) << c.why;   // the last callback result
        ASSERT_EQ(w.keys.size(), c.n) << c.why;
        for (uint32_t i = 0; i < c.n; ++i)
            ASSERT_EQ(w.keys[i], Key(i * 3)) << c.why;
        EXPECT_TRUE(w.valuesMatch) << c.why;

        int leaves = 0, branches = 0;
        // The tree is still open, so this sees just the pages already written out, which is why
        // gaps are allowed.
        CheckWrittenPages(testpaths::ReadFileBytes(path), c.pageSize, 4, 4, &leaves, &branches);
        EXPECT_GT(leaves, 0) << c.why;
        // With tiny pages 3000 keys need at least 429 leaves and so 43 branches, more than the 32
        // cached pages. Pages of 2048 bytes need so few branches that they may all stay in the
        // cache, so none is demanded there.
        if (c.pageSize == 64) {
            EXPECT_GT(branches, 0) << c.why;
        }
    }
}

TEST(BTreeFile, StopsAtTheLastSixteenBitPageNumber)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"tree.tmp");
    CBTreeFile tree(32 * 32);
    ASSERT_TRUE(tree.Create(path.c_str(), 32, 4, 4));   // 3 items per leaf
    uint32_t k = 0;
    // The bound only ends a runaway loop: 65535 node pages of 3 items hold at most 196605 keys.
    while (k < 400000 && tree.Insert(Key(k).data(), ValueOf(k).data()))
        ++k;
    ASSERT_LT(k, 400000u) << "the tree never ran out of page numbers";
    // Keys run from 0, so k is both the first refused key and the number stored; the refused
    // insert must not be counted.
    EXPECT_EQ(tree.GetRecordCount(), k);
    // What was stored before the refusal is intact and the tree still answers.
    char value[4];
    for (uint32_t i = 0; i < k; i += 997) {
        ASSERT_EQ(tree.Lookup(Key(i).data(), value), 1) << i;
        ASSERT_EQ(std::string(value, 4), ValueOf(i));
    }
    // Overwriting a value needs no new page, so it must still work when inserts are refused.
    EXPECT_EQ(tree.Update(Key(0).data(), ValueOf(1).data()), 1);
    std::string file = testpaths::ReadFileBytes(path);
    // Page numbers 0 to 65535, header included, bound the file at 65536 pages.
    EXPECT_LE(file.size(), (size_t)65536 * 32);
}

TEST(BTreePage, DamagedPagesAreRefused)
{
    testpaths::ScratchDir dir;
    const int pageSize = 64, keySize = 4, valueSize = 4;
    // A page image at page 1 of a file of two pages; limit 3 page numbers.
    auto image = [&](uint8_t kind, uint16_t count, std::vector<uint16_t> children) {
        // Keys and values stay zero. The full leaf is accepted like that, so Read does not judge
        // key order.
        std::string f(2 * pageSize, '\0');
        uint8_t* p = (uint8_t*)&f[pageSize];
        p[0] = kind;
        PutU16BE(p + 1, count);
        for (size_t i = 0; i < children.size(); ++i)
            PutU16BE(p + pageSize - 2 * children.size() + 2 * i, children[i]);
        return f;
    };
    struct Case { std::string file; uint32_t page; bool ok; const char* why; };
    // The count limits follow from the 61 usable bytes: 7 leaf items take 56 and 8 would take 64.
    // With limit 3, page and child numbers must be 1 or 2.
    const Case cases[] = {
        {image(2, 7, {}), 1, true, "full leaf"},
        {image(1, 1, {1, 2}), 1, true, "branch"},
        {image(2, 8, {}), 1, false, "leaf count past the page"},
        {image(1, 10, {}), 1, false, "branch count past the page"},
        {image(3, 0, {}), 1, false, "unknown kind"},
        {image(0, 0, {}), 1, false, "never written"},
        {image(1, 1, {1, 0}), 1, false, "child 0"},
        {image(1, 1, {1, 3}), 1, false, "child not yet allocated"},
        {image(2, 1, {}).substr(0, pageSize + 10), 1, false, "short page"},
        {image(2, 1, {}), 0, false, "the header is no node"},
        {image(2, 1, {}), 3, false, "page not allocated"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::wstring path = dir.File(L"page" + std::to_wstring(i++));
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.file));
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::vector<uint8_t> io(pageSize);
        CBTreePage page(h, pageSize, keySize, valueSize, io.data());
        EXPECT_EQ(page.Read(c.page, 3), c.ok) << c.why;
        if (!c.ok) {
            // Number 0 marks an object that holds no page, which works because page 0 is never a
            // node.
            EXPECT_EQ(page.GetNumber(), 0u) << c.why;
        }
        CloseHandle(h);
    }
}
