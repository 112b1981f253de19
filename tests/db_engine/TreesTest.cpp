// tests/db_engine/TreesTest.cpp
// Sorted trees on disk: sort names, the alphabetical index in order, removal,
// navigation, the source and event-type trees, and damaged links.
#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStore.h"
#include "db/engine/IndexLayout.h"
#include "db/engine/TextKeys.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SortNames, SurnameCommaGivenSuffix)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* sortName;
    } cases[] = {
        {L"Anna /Berg/", L"Berg, Anna"},
        {L"Anna", L", Anna"},
        {L"  Anna  / Berg /  ", L"Berg, Anna"},
        {L"John Henry /Smith/ Jr.", L"Smith, John Henry Jr."},
        {L"J /Smith/ Jr.", L"Smith, JJr."},
        {L"Anna /Berg", L", Anna Berg"},
        {L"/Berg/", L"Berg, "},
        {L"", L", "},
        {L"A /B/ /C/", L"B/ /C, A"},
        {L" / B / III", L"B, III"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatIndexSortName(c.name), c.sortName) << c.name;
}

// An individual with a primary name, placed in the alphabetical index.
int32_t Named(kit::MemStore& m, const char* name)
{
    const int32_t n = m.Person();
    std::vector<uint8_t> rec(namerec::kBufferSize, 0);
    memcpy(rec.data() + namerec::kText, name, strlen(name));
    const int32_t pos = m.store.AppendNameRecord(rec.data(), 1, n, 0, 0);
    m.SetWordOf(kTypeIndividual, n, 0, pos);
    m.store.InsertIndexNode(n, pos);
    return n;
}

// Every node of the index in order, from the smallest (at most 100 steps
// each way, so that a damaged tree cannot hold the test).
std::vector<int32_t> InOrder(kit::MemStore& m)
{
    std::vector<int32_t> out;
    int32_t n = m.store.HeaderWord(50);
    int steps = 0;
    for (int32_t p = n; p > 0 && ++steps < 100; p = m.store.IndexPrevious(p)) n = p;
    for (; n > 0 && out.size() < 100; n = m.store.IndexNext(n)) out.push_back(n);
    return out;
}

TEST(AlphabeticalIndex, WalksInSortNameOrder)
{
    kit::MemStore m;
    const int32_t lund = Named(m, "Per /Lund/");
    EXPECT_EQ(m.store.HeaderWord(30), lund);
    EXPECT_EQ(m.store.HeaderWord(50), lund);
    const int32_t berg = Named(m, "Anna /Berg/");
    const int32_t oberg = Named(m, "Olof /\xc3\x96" "berg/");  // Öberg sorts with O
    const int32_t ahl = Named(m, "Eva /Ahl/");
    const int32_t bergB = Named(m, "Bo /berg/");
    const int32_t nils = Named(m, "Nils /Nord/");
    EXPECT_EQ(InOrder(m), (std::vector<int32_t>{ahl, berg, bergB, lund, nils, oberg}));
    EXPECT_EQ(m.WordOf(kTypeIndexNode, berg, 8), lund) << "parent of a child of the root";

    // Re-inserting after a name change moves the node.
    uint8_t rec[namerec::kBufferSize];
    const int32_t pos = m.WordOf(kTypeIndividual, ahl, 0);
    m.store.ReadNameRecord(pos, rec);
    std::vector<uint8_t> renamed(namerec::kBufferSize, 0);
    memcpy(renamed.data() + namerec::kText, "Eva /Zorn/", 10);
    int32_t newPos = pos;
    m.store.ReplaceNameRecordText(renamed.data(), rec, &newPos);
    m.store.InsertIndexNode(ahl, newPos);
    EXPECT_EQ(InOrder(m), (std::vector<int32_t>{berg, bergB, lund, nils, oberg, ahl}));

    // Navigation by code and mode.
    struct Case {
        int code, mode;
        int32_t expected;
    } cases[] = {
        {111, 0, nils}, {111, 1, 0}, {112, 0, oberg}, {112, 2, nils}, {109, 1, oberg},
        {113, 0, lund}, {113, 1, nils}, {110, 2, lund}, {110, 0, nils}, {150, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.store.NavigateIndex(nils, c.code, c.mode), c.expected) << c.code << "/" << c.mode;
}

// The longest path from node n down (guarded by a limit).
int Depth(kit::MemStore& m, int32_t n, int limit = 100)
{
    if (n <= 0 || limit == 0) return 0;
    return 1 + std::max(Depth(m, m.WordOf(kTypeIndexNode, n, 0), limit - 1),
                        Depth(m, m.WordOf(kTypeIndexNode, n, 4), limit - 1));
}

// A bulk run (sorted names and a run of one name, as a GEDCOM file brings
// them) enters the index at its end, laid out balanced with the names that
// were there before; a person who loses his name during the run and one
// deleted in it stay out.
TEST(AlphabeticalIndex, DeferredInsertionLaysTheIndexOutBalanced)
{
    kit::MemStore m;
    const int32_t lund = Named(m, "Per /Lund/");
    m.store.BeginDeferredIndex();
    std::vector<int32_t> sorted, berg;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Ann /S" + std::to_string(100 + i) + "/";
        sorted.push_back(Named(m, name.c_str()));
    }
    for (int i = 0; i < 6; ++i) berg.push_back(Named(m, "Anna /Berg/"));
    const int32_t nameless = Named(m, "Eva /Ahl/");
    uint8_t self[16] = {};
    le::PutI32LE(self, nameless);
    le::PutI32LE(self + 4, nameless);
    m.store.RemoveIndexNode(nameless);
    m.store.WriteRecord(kTypeIndexNode, nameless, self);
    const int32_t gone = Named(m, "Bo /Alm/");
    EXPECT_EQ(m.store.DeleteIndividual(gone), 1);
    EXPECT_EQ(m.store.HeaderWord(50), lund) << "the tree waits for the end";

    ASSERT_EQ(m.store.EndDeferredIndex(), 1);
    EXPECT_FALSE(m.store.IndexDeferred());
    std::vector<int32_t> expected = berg;   // equal names in record order
    expected.push_back(lund);
    expected.insert(expected.end(), sorted.begin(), sorted.end());
    EXPECT_EQ(InOrder(m), expected);
    EXPECT_EQ(m.store.HeaderWord(30), m.store.HeaderWord(50));
    // 67 names: a balanced tree is 7 deep, plus the run of one name that
    // the format keeps on one path; inserted one by one it would be 61.
    EXPECT_LE(Depth(m, m.store.HeaderWord(50)), 7 + 6);

    // Afterwards insertion walks the tree again.
    const int32_t late = Named(m, "Zoe /Zorn/");
    expected.push_back(late);
    EXPECT_EQ(InOrder(m), expected);
}

// The layout's sort ranks each distinct name once: names that differ only
// in case compare equal and keep their record order, an empty key goes
// last, and names of characters without primary weights (kanji, a private
// use character) and long runs of one name come out in the order of a
// sort that compares every pair in full.
TEST(AlphabeticalIndex, SortByKeyOrdersAsTheFullComparison)
{
    const std::vector<std::wstring> names = {
        L"",         L"Berg, Anna",   L"berg, anna", L"Öberg, Eva", L"Oberg, Eva", L"田中, 花子",
        L"Berg, Anna", L"BERG, ANNA", L"",           L"Åsa, Lind", L"\xE000x, y",   L"Berg, Ann",
        L"Ångström, Per", L"Zorn, Zoe", L"田中, 太郎", L"berg, Anna", L"Άλφα, Β",    L"Αλφα, Β"};
    std::vector<std::wstring> keys(1);   // record 0 unused
    for (int copy = 0; copy < 30; ++copy)
        keys.insert(keys.end(), names.begin(), names.end());
    std::vector<int32_t> records;
    for (int32_t n = (int32_t)keys.size() - 1; n >= 1; n -= (n % 7 == 0 ? 2 : 1)) records.push_back(n);
    std::vector<int32_t> expected = records;
    std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
        return CompareIndexKeys(keys[(size_t)a], keys[(size_t)b]) == 2;
    });
    SortByIndexKey(records, keys);
    EXPECT_EQ(records, expected);
}

// A tree large enough that each insertion's walk asks memory ahead for the
// next levels: the names still come out in order, every one of them, and
// a name added afterwards lands in its place.
TEST(AlphabeticalIndex, LargeTreeKeepsEveryNameInOrder)
{
    kit::MemStore m;
    const int kCount = 40000;
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[(size_t)i] = i;
    uint32_t seed = 7;
    for (int i = kCount - 1; i > 0; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(order[(size_t)i], order[(size_t)((seed >> 8) % (uint32_t)(i + 1))]);
    }
    m.store.BeginBatch();
    for (int i : order) {
        // Some names repeat (i / 2): equal names stay in the walk too.
        const std::string name = "Ann /S" + std::to_string(100000 + i / 2) + "/";
        Named(m, name.c_str());
    }
    const int32_t late = Named(m, "Eva /S100000/");
    m.store.EndBatch();

    std::wstring previous;
    int walked = 0, lateAt = -1;
    int32_t n = m.store.HeaderWord(50);
    for (int32_t p = n; p > 0; p = m.store.IndexPrevious(p)) n = p;
    for (; n > 0 && walked <= kCount + 1; n = m.store.IndexNext(n), ++walked) {
        uint8_t rec[namerec::kBufferSize];
        ASSERT_NE(m.store.ReadNameRecord(m.WordOf(kTypeIndividual, n, 0), rec), 0);
        const std::wstring sortName = FormatIndexSortName(CFamilyFileStore::ReadNameRecordTextOnly(rec));
        ASSERT_NE(CompareStringsLoose(previous.c_str(), sortName.c_str()), 1) << walked;
        previous = sortName;
        if (n == late) lateAt = walked;
    }
    EXPECT_EQ(walked, kCount + 1);
    EXPECT_EQ(lateAt, 2) << "after the two Ann S100000";
}

TEST(AlphabeticalIndex, RemovingTheRootPromotesItsChild)
{
    kit::MemStore m;
    const int32_t a = Named(m, "A /Alm/");
    const int32_t b = Named(m, "B /Berg/");
    const int32_t c = Named(m, "C /Cedar/");
    ASSERT_EQ(m.WordOf(kTypeIndexNode, a, 0), b) << "only an after-child";
    m.store.RemoveIndexNode(a);
    EXPECT_EQ(m.store.HeaderWord(50), b);
    EXPECT_EQ(m.store.HeaderWord(30), b);
    EXPECT_EQ(m.WordOf(kTypeIndexNode, b, 8), 0);
    EXPECT_EQ(InOrder(m), (std::vector<int32_t>{b, c}));
    // Removing an inner node with two children keeps the order.
    const int32_t bb = Named(m, "A /Bea/");
    const int32_t d = Named(m, "D /Dal/");
    m.store.RemoveIndexNode(c);
    EXPECT_EQ(InOrder(m), (std::vector<int32_t>{bb, b, d}));
    m.store.DeleteRecord(bb, CodeOf(kKindIndividual));
    EXPECT_EQ(InOrder(m), (std::vector<int32_t>{b, d}));
    EXPECT_EQ(m.WordOf(kTypeIndexNode, bb, 8), -1) << "node freed with the individual";
}

TEST(AlphabeticalIndex, DamagedLinksNeverLoop)
{
    kit::MemStore m;
    const int32_t a = Named(m, "A /Alm/");
    const int32_t b = Named(m, "B /Berg/");
    Named(m, "C /Cedar/");
    // B's after-link points back up to A, and A's parent to B.
    m.store.SetIndexNodeLink(b, a, 2);
    m.store.SetIndexNodeLink(a, b, 3);
    const int32_t d = Named(m, "D /Dal/");   // the walk ends, the node hangs somewhere
    EXPECT_GT(m.WordOf(kTypeIndexNode, d, 8), 0);
    m.store.RemoveIndexNode(b);
    for (int32_t n = 1; n <= 4; ++n) {
        const int32_t next = m.store.IndexNext(n), prev = m.store.IndexPrevious(n);
        EXPECT_TRUE(next >= 0 && next <= 4 && prev >= 0 && prev <= 4) << n;
    }
}

// A source with a title, placed in the source tree and written.
int32_t Source(kit::MemStore& m, const char* title)
{
    uint8_t rec[507];
    const int32_t n = m.store.NewRecordNumber(kTypeSource, 0, rec);
    strcpy((char*)rec + 124, title);
    m.store.InsertSourceSorted(rec, n);
    m.store.WriteRecord(kTypeSource, n, rec);
    return n;
}

TEST(SortedTrees, SourcesAndEventTypes)
{
    kit::MemStore m;
    const int32_t census = Source(m, "Census 1900");
    const int32_t bible = Source(m, "Bible of the Lund family");
    const int32_t wills = Source(m, "Wills");
    EXPECT_EQ(m.store.HeaderWord(198), census);
    EXPECT_EQ(m.WordOf(kTypeSource, census, 468), bible);
    EXPECT_EQ(m.WordOf(kTypeSource, census, 472), wills);
    EXPECT_EQ(m.WordOf(kTypeSource, wills, 476), census);
    ASSERT_EQ(m.store.DeleteRecord(census, CodeOf(kKindSource)), 1);
    EXPECT_EQ(m.store.HeaderWord(198), bible);
    EXPECT_EQ(m.WordOf(kTypeSource, bible, 472), wills);
    EXPECT_EQ(m.WordOf(kTypeSource, wills, 476), bible);

    // Event types: titles are pool strings; removing the root changes 258 only.
    uint8_t et[143];
    int32_t types[2];
    const wchar_t* titles[] = {L"Graduation", L"Emigration"};
    for (int i = 0; i < 2; ++i) {
        types[i] = m.store.NewRecordNumber(kTypeEventType, 0, et);
        kit::PutWord(et, m.store.AddString(titles[i], 4));
        m.store.InsertEventTypeSorted(et, types[i]);
        m.store.WriteRecord(kTypeEventType, types[i], et);
    }
    EXPECT_EQ(m.WordOf(kTypeEventType, types[0], 4), types[1]);
    ASSERT_EQ(m.store.DeleteRecord(types[0], CodeOf(kKindEventType)), 1);
    EXPECT_EQ(m.store.HeaderWord(258), types[1]);
    EXPECT_EQ(m.WordOf(kTypeEventType, types[1], 12), 0);
    EXPECT_EQ(m.store.HeaderWord(198), bible);
    EXPECT_EQ(m.store.HeaderWord(50), 0);
}

} // namespace
