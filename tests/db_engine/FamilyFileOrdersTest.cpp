// tests/db_engine/FamilyFileOrdersTest.cpp
// Record numbers by navigation code, and the in-memory alphabetical and
// record-number orders of the individuals (also over damaged index trees).
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include "afx/afx.h"
#include "base/Progress.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// A binary tree of index nodes 1..keys.size() built by inserting node i with
// key keys[i-1] in order; equal keys go to the before side. Element 0 unused.
std::vector<IndexNodeImage> BuildTree(const std::vector<int>& keys, int32_t* root)
{
    // The braces here and below give after, before, parent and name in that order. The extra
    // element makes a node's number its index, and a link of 0 means no child, or no parent for
    // the root.
    std::vector<IndexNodeImage> nodes(keys.size() + 1, IndexNodeImage{0, 0, 0, 0});
    *root = keys.empty() ? 0 : 1;
    for (int32_t i = 1; i <= (int32_t)keys.size(); ++i) {
        // A name other than 0 gets a node listed by the walk; tests that want an unnamed node
        // clear it afterwards.
        nodes[i].name = 1000 + i;
        if (i == 1) continue;
        int32_t cur = 1;
        for (;;) {
            // For keys 50, 30, 70, 20, 40 node 5 (key 40) starts at node 1, goes before to node 2
            // (30), then after, where the link is still 0. The strict comparison is what sends
            // equal keys to the before side.
            bool after = keys[i - 1] > keys[cur - 1];
            // A reference, so that filling the empty link below changes the parent node itself.
            // The vector keeps its size, so the reference stays valid.
            int32_t& link = after ? nodes[cur].after : nodes[cur].before;
            if (link == 0) {
                link = i;
                nodes[i].parent = cur;
                break;
            }
            cur = link;
        }
    }
    return nodes;
}

std::vector<int32_t> ExpectedOrder(const std::vector<int>& keys)
{
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= (int32_t)keys.size(); ++i) order.push_back(i);
    // Equal keys keep the lower number first here, while a walk of BuildTree's result lists the
    // later one first: keys 2, 2 give 1, 2 here and 2, 1 there. The exact comparison with a walk
    // therefore needs distinct keys.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a - 1] < keys[b - 1]; });
    return order;
}

TEST(IndexTreeWalk, InOrderWithoutRecursion)
{
    std::vector<int> keys = {50, 30, 70, 20, 40, 60, 80, 35, 65, 10};
    int32_t root = 0;
    std::vector<IndexNodeImage> nodes = BuildTree(keys, &root);
    // Sorted by key the nodes come out as 10, 4, 2, 8, 5, 1, 6, 9, 3, 7, with key 10 at node 10
    // and key 80 at node 7.
    EXPECT_EQ(WalkIndexTree(nodes, root), ExpectedOrder(keys));

    // Nodes without a name position are walked through but not listed.
    nodes = BuildTree(keys, &root);
    // Node 2 has children on both sides, so a walk that stopped at the missing name would lose
    // nodes 4, 5, 8 and 10 as well. Only the 2 may drop out.
    nodes[2].name = 0;  // key 30
    std::vector<int32_t> expected = ExpectedOrder(keys);
    expected.erase(std::find(expected.begin(), expected.end(), 2));
    EXPECT_EQ(WalkIndexTree(nodes, root), expected);

    std::vector<IndexNodeImage> single = {{0, 0, 0, 0}, {0, 0, 0, 77}};
    EXPECT_EQ(WalkIndexTree(single, 1), std::vector<int32_t>{1});
    // Only the unused element exists, so root 1 already lies beyond the highest node and the walk
    // must end before reading it.
    std::vector<IndexNodeImage> none = {{0, 0, 0, 0}};
    EXPECT_TRUE(WalkIndexTree(none, 1).empty());
}

// Node numbers need not follow the tree: a name deleted and added again
// reuses a low number below a later node. Free nodes (parent -1) hang
// nowhere and are not listed; unnamed nodes are walked through.
TEST(IndexTreeWalk, AnyNumberingWithFreeAndUnnamedNodes)
{
    // The fixed seed gives the same shuffled tree in each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::vector<int> keys(3000);
    for (size_t k = 0; k < keys.size(); ++k) keys[k] = (int)k;
    std::shuffle(keys.begin(), keys.end(), rng);
    int32_t root = 0;
    const std::vector<IndexNodeImage> built = BuildTree(keys, &root);
    const int32_t n = (int32_t)keys.size(), free = 5;
    std::vector<int32_t> number(n + 1, 0);   // built node -> its number here
    // Holds the numbers 1 to 3005 in random order. The first 3000 go to the built nodes; the last
    // five belong to no node and keep the parent of -1 that marks them free.
    std::vector<int32_t> all(n + free);
    for (int32_t i = 0; i < n + free; ++i) all[i] = i + 1;
    std::shuffle(all.begin(), all.end(), rng);
    for (int32_t i = 1; i <= n; ++i) number[i] = all[i - 1];
    // A link of 0 is passed through unchanged, so missing children and the root's missing parent
    // stay missing under the new numbering.
    auto renumber = [&](int32_t link) { return link > 0 ? number[link] : link; };
    std::vector<IndexNodeImage> nodes(n + free + 1, IndexNodeImage{0, 0, -1, 0});
    for (int32_t i = 1; i <= n; ++i)
        nodes[number[i]] = {renumber(built[i].after), renumber(built[i].before), renumber(built[i].parent),
                            built[i].name};
    // Built nodes 97, 194 and so on up to 2910 lose their names, 30 in all, which leaves 2970
    // entries. The choice goes by the built number, but the entries hold the new one. The names
    // are cleared only after the links are complete.
    std::vector<int32_t> expected;
    for (int32_t i : ExpectedOrder(keys))
        if (i % 97 == 0)
            nodes[number[i]].name = 0;
        else
            expected.push_back(number[i]);
    EXPECT_EQ(WalkIndexTree(nodes, number[root]), expected);
}

TEST(IndexTreeWalk, DamagedTreesEndTheWalk)
{
    // Undamaged, node 1 has node 2 before it and node 3 after it, and node 2 has 4 before and 5
    // after.
    std::vector<int> keys = {50, 30, 70, 20, 40};
    struct Damage {
        int node;
        IndexNodeImage image;
        const char* why;
    } damages[] = {
        {4, {0, 1, 2, 1004}, "a before-link back to the root"},
        {2, {0, 0, 5, 1002}, "two nodes naming each other as parent"},
        {5, {0, 0, 2, 1005}, "ditto, other side"},
        {3, {9999, 0, 1, 1003}, "a link beyond the highest node"},
        {1, {3, 2, 1, 1001}, "a root that is its own parent"},
    };
    for (const Damage& d : damages) {
        int32_t root = 0;
        std::vector<IndexNodeImage> nodes = BuildTree(keys, &root);
        // The image replaces the node's links as well as its parent. With node 2 naming 5 as its
        // parent while 5 still names 2, a climb by parent links alone would go 2, 5, 2, 5 without
        // end.
        nodes[d.node] = d.image;
        std::vector<int32_t> out = WalkIndexTree(nodes, root);
        // Which nodes a damaged tree still yields is left open. The walk has to end, list no more
        // than the five nodes there are, and list none of them twice.
        EXPECT_LE(out.size(), keys.size()) << d.why;
        // Sorting brings equal numbers side by side, which adjacent_find needs to see a repeat.
        std::sort(out.begin(), out.end());
        EXPECT_TRUE(std::adjacent_find(out.begin(), out.end()) == out.end()) << d.why << ": listed twice";
    }
}

// Writes the tree as index nodes of the open file and makes it the index.
void WriteIndex(CFamilyFile& f, const std::vector<IndexNodeImage>& nodes, int32_t root)
{
    uint8_t rec[kMaxRecordSize];
    for (size_t i = 1; i < nodes.size(); ++i) {
        // Adding an individual adds its node too; further nodes are new here.
        int32_t n = (int32_t)i;
        // Header word 42 serves as the highest index node number. Nodes up to it are overwritten;
        // a higher one must first be allocated, and since allocation has to return exactly n, the
        // nodes are written in rising order.
        if (n > f.HeaderWord(42)) {
            ASSERT_EQ(f.NewRecordNumber(kTypeIndexNode, 0, rec), n);
        }
        // The four words fill the whole 16-byte node, so an existing node need not be read before
        // it is overwritten.
        kit::PutWord(rec, nodes[i].after);
        kit::PutWord(rec + 4, nodes[i].before);
        kit::PutWord(rec + 8, nodes[i].parent);
        kit::PutWord(rec + 12, nodes[i].name);
        ASSERT_EQ(f.WriteRecord(kTypeIndexNode, n, rec), 1);
    }
    // Callers then call InvalidateIndexes or reopen the file, so that the next order is built from
    // these nodes and not taken from memory.
    f.SetHeaderWord(hdr::kIndexRoot, root);
    f.SetHeaderWord(hdr::kIndexRootCopy, root);  // the engine keeps both alike
}

TEST(AlphaOrder, BuiltFromTheFileAcrossBlocks)
{
    rlkit::MemFamilyFile m;
    EXPECT_EQ(m.file.BuildAlphaIndex(), 1) << "no index: nothing to build";
    EXPECT_TRUE(m.file.GetAlphaOrder().empty());
    m.AddIndividuals(1300);

    std::vector<int> keys(1300);
    std::mt19937 rng(7);
    // 1300 keys drawn from 0 to 399 must repeat. Equal keys may stand in either order, so the
    // check below compares the keys of neighbours and not a fixed list of numbers.
    for (int& k : keys) k = (int)(rng() % 400);  // duplicates on purpose
    int32_t root = 0;
    std::vector<IndexNodeImage> nodes = BuildTree(keys, &root);
    WriteIndex(m.file, nodes, root);
    m.file.InvalidateIndexes();

    std::vector<int32_t> order = m.file.GetAlphaOrder();
    ASSERT_EQ(order.size(), keys.size());
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(keys[order[i - 1] - 1], keys[order[i] - 1]) << "at " << i;
    // NextInAlphaOrder takes no argument and goes on from the entry found by FirstInAlphaOrder, so
    // these two calls must stay in this order.
    EXPECT_EQ(m.file.FirstInAlphaOrder(), order[0]);
    EXPECT_EQ(m.file.NextInAlphaOrder(), order[1]);
    // Two ways of counting meet here: AlphaPositionOfRin and EntryAtAlphaPosition count from 1,
    // GetAlphaPosition from 0. The entry at order[10] is thus at 11 for the first two and at 10
    // for the last.
    EXPECT_EQ(m.file.AlphaPositionOfRin(order[10]), 11);
    EXPECT_EQ(m.file.GetAlphaPosition(order[10]), 10);
    EXPECT_EQ(m.file.EntryAtAlphaPosition(11), order[10]);
    // Positions outside the order are pulled to its nearer end when the navigation code allows
    // that direction: 0 becomes 1, and 5000 becomes 1300.
    EXPECT_EQ(m.file.GetRIN(0, CodeOf(kRinAlphaPosition), CodeOf(kNavThisOrNext)), 1);
    EXPECT_EQ(m.file.GetRIN(5000, CodeOf(kRinAlphaPosition), CodeOf(kNavThisOrPrevious)), 1300);
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(m.file.GetAlphaPosition(order[i]), (int)i) << "entry " << i;
    EXPECT_EQ(m.file.GetAlphaPosition(1301), -1);

    // Rebuilt over other keys, the places are those of the new order, not
    // of the one looked up before.
    for (int& k : keys) k = 400 - k;
    // The keys are now mirrored, 0 having become 400 and 399 become 1, so places remembered from
    // the first order would be wrong for this one.
    nodes = BuildTree(keys, &root);
    WriteIndex(m.file, nodes, root);
    m.file.InvalidateIndexes();
    order = m.file.GetAlphaOrder();
    ASSERT_EQ(order.size(), keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(m.file.GetAlphaPosition(order[i]), (int)i) << "entry " << i << " of the new order";
    EXPECT_TRUE(m.messages.Take().empty());
}

// A progress display that records what a rebuild tells it.
class RecordingProgress : public IProgress {
public:
    void Begin(UINT caption) override { captions.push_back(caption); }
    void End() override { ++ended; }
    void SetRange(int low, int high) override { rangeHigh = high; }
    void SetPosition(int pos) override
    {
        // rangeHigh starts at -1, so a position reported before any range has been set counts as
        // out of range too.
        if (pos < 0 || pos > rangeHigh) ++outOfRange;
        lastPos = pos;
        ++moves;
    }
    void SetStatusId(UINT id) override { statuses.push_back(id); }
    // Never asks to stop, so the rebuild runs to its end.
    int IsCancelled() override { return 0; }

    std::vector<UINT> captions, statuses;
    int ended = 0, rangeHigh = -1, lastPos = -1, moves = 0, outOfRange = 0;
};

TEST(AlphaOrder, LargeFilesReportTheRebuildToTheCallersDisplay)
{
    // Declared outside the block that holds the family file, so the display outlives the file that
    // was given its address.
    RecordingProgress display;
    {
        rlkit::MemFamilyFile m;
        m.file.SetOrderProgress(&display);
        // A chain of index nodes, each after the one before it.
        const int32_t n = kAlphaProgressFrom;
        std::vector<IndexNodeImage> nodes((size_t)n + 1, IndexNodeImage{0, 0, 0, 0});
        // Node i has i + 1 after it and i - 1 as its parent, so the walk must give 1 to n. The
        // tree is n levels deep, the worst case for a walk that would recurse.
        for (int32_t i = 1; i <= n; ++i) nodes[i] = {i < n ? i + 1 : 0, 0, i - 1, 1000 + i};
        WriteIndex(m.file, nodes, 1);
        // Only index nodes were written, no individuals, so the count of individual numbers has to
        // be raised by hand before the orders are built.
        m.file.SetHeaderWord(22, n);  // as many individual numbers
        m.file.InvalidateIndexes();
        const std::vector<int32_t>& order = m.file.GetAlphaOrder();
        ASSERT_EQ(order.size(), (size_t)n);
        EXPECT_EQ(order.front(), 1);
        EXPECT_EQ(order.back(), n);
        EXPECT_EQ(display.captions, (std::vector<UINT>{IDS_ALPHA_INDEX_CAPTION}));
        EXPECT_EQ(display.statuses, (std::vector<UINT>{IDS_ALPHA_INDEX_READING, IDS_ALPHA_INDEX_BUILDING}));
        EXPECT_EQ(display.ended, 1);
        EXPECT_GT(display.moves, 100);
        // This second rebuild uses the same display, so its caption is appended and the count of
        // End calls goes from 1 to 2.
        EXPECT_EQ(m.file.GetRinOrder().size(), (size_t)n);
        EXPECT_EQ(display.captions.back(), (UINT)IDS_RIN_ORDER_CAPTION);
        EXPECT_EQ(display.ended, 2);
        EXPECT_EQ(display.rangeHigh, n);
        // The counter has run through both rebuilds, so 0 covers the positions reported by each of
        // them.
        EXPECT_EQ(display.outOfRange, 0);
        EXPECT_TRUE(m.messages.Take().empty());
    }
    RecordingProgress quiet;
    {
        rlkit::MemFamilyFile m;
        m.file.SetOrderProgress(&quiet);
        m.AddIndividuals(3);
        EXPECT_EQ(m.file.GetRinOrder().size(), 3u);
        EXPECT_TRUE(quiet.captions.empty()) << "small files report nothing";
        EXPECT_EQ(quiet.moves, 0);
    }
    {
        rlkit::MemFamilyFile m;   // no display: the rebuild runs unwatched
        m.AddIndividuals(3);
        EXPECT_EQ(m.file.GetRinOrder().size(), 3u);
    }
}

TEST(AlphaOrder, PositionErrorsAndAbsentNumbers)
{
    rlkit::MemFamilyFile m;
    m.AddIndividuals(3);
    int32_t root = 0;
    // Key 1 puts node 2 before the root and key 3 puts node 3 after it. The full order would be 2,
    // 1, 3; without the name of 3 it is 2, 1.
    std::vector<IndexNodeImage> nodes = BuildTree({2, 1, 3}, &root);
    nodes[3].name = 0;  // individual 3 has no name: not in the order
    WriteIndex(m.file, nodes, root);
    m.file.InvalidateIndexes();

    EXPECT_EQ(m.file.GetAlphaOrder(), (std::vector<int32_t>{2, 1}));
    // AlphaPositionOfRin falls back to position 1 for a number it cannot place, while
    // GetAlphaPosition answers -1. A caller that must tell "absent" from "first" needs the latter.
    EXPECT_EQ(m.file.AlphaPositionOfRin(3), 1) << "not in the order: first row";
    EXPECT_EQ(m.file.AlphaPositionOfRin(99), 1) << "beyond the highest number: first row";
    EXPECT_EQ(m.file.GetAlphaPosition(3), -1);
    EXPECT_EQ(m.file.GetAlphaPosition(0), -1);
    EXPECT_TRUE(m.messages.Take().empty());
    // With two entries the valid positions are 1 and 2. The values on either side, 0 and 3, each
    // return 0 and show one message.
    EXPECT_EQ(m.file.EntryAtAlphaPosition(0), 0);
    EXPECT_EQ(m.file.EntryAtAlphaPosition(3), 0);
    EXPECT_EQ(m.messages.Take(), (std::vector<std::wstring>{L"Error|Indiv Alpha Error", L"Error|Indiv Alpha Error"}));
}

TEST(AlphaOrder, FileCutInsideTheIndexBlock)
{
    rlkit::MemFamilyFile m;
    m.AddIndividuals(3);
    int32_t root = 0;
    std::vector<IndexNodeImage> nodes = BuildTree({1, 2, 3}, &root);
    WriteIndex(m.file, nodes, root);
    // Reopened with the file cut after the first node: the nodes that are
    // gone read as empty, so the order holds what can be read and never
    // loops or lists a node twice.
    int64_t block = m.file.RecordOffset(1, kTypeIndexNode, 16, 512);
    ASSERT_GT(block, 0);
    // Closed before the limit is set, so that the nodes have to be read again through the cut.
    m.file.Close();
    // Leaves exactly the 16 bytes of node 1 readable. Its after-link still names node 2, which now
    // reads as empty and has no name, so at most one entry can be listed.
    m.files.readLimit = block + 16;
    ASSERT_EQ(m.file.Open(m.path, kFileCurrent, 0), 1);
    m.file.BuildAlphaIndex();
    EXPECT_LE(m.file.GetAlphaOrder().size(), 1u);
    m.file.Close();
    m.files.readLimit = -1;
    ASSERT_EQ(m.file.Open(m.path, kFileCurrent, 0), 1);
    // The full order is back once the limit is lifted, so working on the cut file did not write
    // the shortened index over the real one.
    EXPECT_EQ(m.file.GetAlphaOrder(), (std::vector<int32_t>{1, 2, 3}));
    // Discards what the cut read may have shown; its messages are not part of this test.
    m.messages.Take();
}

TEST(RecordNumbers, NavigationSkipsDeletedRecords)
{
    rlkit::MemFamilyFile m;
    m.AddIndividuals(8);
    for (int32_t n : {1, 4, 5, 8}) ASSERT_NE(m.file.PushDeleted(kTypeIndividual, n), 0);
    // With 1, 4, 5 and 8 deleted, the numbers 2, 3, 6 and 7 remain. Next from 3 passes 4 and 5 and
    // ends at 6; 99 is first lowered to 8, which is deleted, and so gives 7. A result of 0 means
    // no live record in that direction.
    struct Case {
        int32_t n;
        int nav;
        int32_t expected;
        const char* why;
    } cases[] = {
        {0, CodeOf(kNavThisOrNext), 2, "first live individual"},
        {4, CodeOf(kNavThisOrNext), 6, "this or next skips the deleted"},
        {3, CodeOf(kNavNext), 6, "next skips every deleted"},
        {4, CodeOf(kNavExact), 0, "exact on a deleted one"},
        {3, CodeOf(kNavExact), 3, "exact on a live one"},
        {5, CodeOf(kNavThisOrPrevious), 3, "this or previous"},
        {2, CodeOf(kNavPrevious), 0, "nothing before the first live"},
        {1, CodeOf(kNavPrevious), 0, "previous from 1"},
        {7, CodeOf(kNavNext), 0, "the last number is deleted"},
        {99, CodeOf(kNavThisOrPrevious), 7, "clamped to the highest, then back"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.file.GetRIN(c.n, CodeOf(kRinIndividual), c.nav), c.expected) << c.why;
    EXPECT_EQ(m.file.ResolveId(0, CodeOf(kKindIndividual), CodeOf(kNavThisOrNext)), 2);
    EXPECT_EQ(m.file.ResolveId(9, CodeOf(kKindCitation), CodeOf(kNavThisOrNext)), 9) << "other kinds keep their number";

    EXPECT_EQ(m.file.GetRinOrder(), (std::vector<int32_t>{2, 3, 6, 7}));
    // Positions in this order count from 0, so 6 in the list 2, 3, 6, 7 is at 2.
    EXPECT_EQ(m.file.GetRinOrderPosition(6), 2);
    EXPECT_EQ(m.file.GetRinOrderPosition(5), -1);
    std::vector<int32_t> added = m.AddIndividuals(1);
    // Marks the order as out of date, so that the lookup below works on one that holds the added
    // number.
    m.file.SetRinOrderStale(1);
    EXPECT_NE(m.file.GetRinOrderPosition(added[0]), -1);
    EXPECT_TRUE(m.messages.Take().empty());

    // Codes these functions do not know are reported and answered with 0 by GetRIN, but with -1 by
    // GetActiveRecordCount.
    EXPECT_EQ(m.file.GetRIN(1, 117, CodeOf(kNavExact)), 0);
    EXPECT_EQ(m.file.GetActiveRecordCount(139), -1);
    EXPECT_EQ(m.messages.Take(), (std::vector<std::wstring>{L"Yo|Unknown Type in GetRIN", L"GetActiveRecordCount|Bad Type"}));
}

} // namespace

namespace {

// Adds a source or repository whose key text (title at 124, name at 0) is
// given, placed in its sorted tree.
int32_t AddKeyed(CFamilyFile& f, int type, int keyAt, const char* key)
{
    uint8_t rec[kMaxRecordSize];
    int32_t n = f.NewRecordNumber(type, 0, rec);
    // Copies the key without its ending zero; the blank record from NewRecordNumber already has
    // zeros behind it.
    std::memcpy(rec + keyAt, key, std::strlen(key));
    // The insert comes before the write, so link words it sets in rec reach the file together with
    // the key.
    if (type == kTypeSource) f.InsertSourceSorted(rec, n);
    else f.InsertRepositorySorted(rec, n);
    EXPECT_EQ(f.WriteRecord(type, n, rec), 1);
    return n;
}

TEST(SortedLists, InKeyOrderAndSafeOnDamage)
{
    rlkit::MemFamilyFile m;
    EXPECT_TRUE(m.file.LoadAllSources().empty());
    EXPECT_TRUE(m.file.LoadRepositoryList().empty());
    const char* titles[] = {"Parish register", "Census 1851", "Zeitung", "Bible", "Marriage bonds", "Census 1841"};
    std::vector<int32_t> n;
    for (const char* t : titles) n.push_back(AddKeyed(m.file, kTypeSource, 124, t));
    // The list gives record numbers in title order: Bible, Census 1841, Census 1851, Marriage
    // bonds, Parish register, Zeitung. None of them was added in that place.
    EXPECT_EQ(m.file.LoadAllSources(), (std::vector<int32_t>{n[3], n[5], n[1], n[4], n[0], n[2]}));

    int32_t a = AddKeyed(m.file, kTypeRepository, 0, "Archive");
    int32_t b = AddKeyed(m.file, kTypeRepository, 0, "Library");
    EXPECT_EQ(m.file.LoadRepositoryList(), (std::vector<int32_t>{a, b}));
    EXPECT_TRUE(m.messages.Take().empty());

    // A link back to the root, and one beyond the highest number.
    uint8_t rec[kMaxRecordSize];
    ASSERT_EQ(m.file.ReadRecord(kTypeRepository, b, rec), 1);
    // Record b hangs below a, so this link closes a ring a, b, a. The list must stop on meeting a
    // again and keep both entries.
    kit::PutWord(rec + 476, a);
    ASSERT_EQ(m.file.WriteRecord(kTypeRepository, b, rec), 1);
    EXPECT_EQ(m.file.LoadRepositoryList(), (std::vector<int32_t>{a, b}));
    // Only two repositories exist, so 500 names no record. The branch is dropped and the entries
    // already found stay.
    kit::PutWord(rec + 476, 500);
    ASSERT_EQ(m.file.WriteRecord(kTypeRepository, b, rec), 1);
    EXPECT_EQ(m.file.LoadRepositoryList(), (std::vector<int32_t>{a, b}));
    EXPECT_EQ(m.messages.Take().size(), 1u) << "the damaged link is reported";
}

} // namespace
