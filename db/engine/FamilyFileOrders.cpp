// db/engine/FamilyFileOrders.cpp
// The two in-memory orders of the individuals: alphabetical (the index tree
// of the file walked in order) and by record number (every number not on
// the free list of deleted individuals). Both are built lazily on first use
// after they went stale; in a large file (from kAlphaProgressFrom index
// nodes, kRinProgressFrom individual numbers) the caller's progress display
// (K5_SetOrderProgress) shows the rebuild, moved every block read and every
// 100 entries.
// Invariants: FamilyFile.h (1), (2).
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/EngineServices.h"
#include "db/engine/ListedState.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <memory>

#include <windows.h>

namespace {

constexpr int kNodeSize = 16;
constexpr int kNodesPerBlock = 512;
constexpr int kIndexHighest = 42;     // header: highest index-node number
constexpr int kIndividualFreeHead = 34;
constexpr int kIndividualFreeCount = 38;
constexpr int32_t kDone = -2;         // a link or name already walked

// The progress of a rebuild, reported only when asked and when a caller
// handed the engine a display (K5_SetOrderProgress); the rebuild has no
// Cancel.
class RebuildProgress {
public:
    RebuildProgress(IProgress* display, bool show, UINT caption, UINT status, int32_t high)
        : m_display(show ? display : nullptr)
    {
        if (!m_display) return;
        m_display->Begin(caption);
        m_display->SetRange(0, high);
        m_display->SetStatusId(status);
    }
    ~RebuildProgress()
    {
        if (m_display) m_display->End();
    }
    RebuildProgress(const RebuildProgress&) = delete;
    RebuildProgress& operator=(const RebuildProgress&) = delete;
    void SetPos(int32_t pos)
    {
        if (m_display) m_display->SetPosition(pos);
    }
    void SetStatusId(UINT id)
    {
        if (m_display) m_display->SetStatusId(id);
    }

private:
    IProgress* m_display;   // not owned; null: nobody watches
};

// The in-order list of a sound tree without walking it step by step: the
// nodes lie in the order the names were added, so a walk down and up the
// links of a large tree waits on memory at every step. Here the tree is
// read level by level (each level's nodes known before they are read, so
// the reads overlap), the names under each node are counted from the
// deepest level up, and each named node's place follows from the counts
// from the top down. A tree that is not sound (a link outside the nodes or
// below 0, a node reached twice, a parent link that does not name the node
// it hangs from, a root that has a parent or no name) gives false, and
// the careful walk lists it instead.
bool ListSoundIndexTree(const std::vector<IndexNodeImage>& nodes, int32_t root,
                        const std::function<void(int)>& progress, std::vector<int32_t>& out)
{
    const int32_t n = (int32_t)nodes.size() - 1;
    if (root < 1 || root > n || nodes[root].parent != 0 || nodes[root].name < 1) return false;
    // Level order: each node's number, whether it is named, and the places
    // (in level order) of its two sides, -1 for none.
    std::vector<int32_t> level, before, after;
    std::vector<uint8_t> named;
    level.reserve((size_t)n);
    before.reserve((size_t)n);
    after.reserve((size_t)n);
    named.reserve((size_t)n);
    std::vector<uint8_t> seen((size_t)n + 1, 0);
    std::vector<int32_t> from;   // the node each level-order node hangs from (0 at the root)
    from.reserve((size_t)n);
    level.push_back(root);
    from.push_back(0);
    seen[(size_t)root] = 1;
    constexpr size_t kAhead = 32;   // nodes fetched ahead of the one read
    for (size_t i = 0; i < level.size(); ++i) {
        if (i + kAhead < level.size()) __builtin_prefetch(&nodes[(size_t)level[i + kAhead]]);
        const int32_t v = level[i];
        const IndexNodeImage& node = nodes[(size_t)v];
        if (node.parent != from[i]) return false;
        named.push_back(node.name > 0 ? 1 : 0);
        int32_t places[2] = {-1, -1};
        const int32_t sides[2] = {node.before, node.after};
        for (int k = 0; k < 2; ++k) {
            const int32_t child = sides[k];
            if (child == 0) continue;
            if (child < 1 || child > n || seen[(size_t)child]) return false;
            seen[(size_t)child] = 1;
            places[k] = (int32_t)level.size();
            level.push_back(child);
            from.push_back(v);
        }
        before.push_back(places[0]);
        after.push_back(places[1]);
    }
    // Names in each subtree, from the deepest level up.
    const size_t count = level.size();
    std::vector<int32_t> names(count, 0);
    for (size_t i = count; i-- > 0;)
        names[i] = named[i] + (before[i] >= 0 ? names[(size_t)before[i]] : 0) +
                   (after[i] >= 0 ? names[(size_t)after[i]] : 0);
    // The first place of each subtree's names, from the top down; "from"
    // is reused for it.
    std::vector<int32_t>& first = from;
    first[0] = 0;
    out.assign((size_t)names[0], 0);
    int listed = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t below = before[i] >= 0 ? names[(size_t)before[i]] : 0;
        if (named[i]) {
            out[(size_t)(first[i] + below)] = level[i];
            if (progress && ++listed % 100 == 0) progress(listed);
        }
        if (before[i] >= 0) first[(size_t)before[i]] = first[i];
        if (after[i] >= 0) first[(size_t)after[i]] = first[i] + below + named[i];
    }
    return true;
}

} // namespace

std::vector<int32_t> WalkIndexTree(std::vector<IndexNodeImage>& nodes, int32_t root,
                                   const std::function<void(int)>& progress)
{
    std::vector<int32_t> out;
    const int32_t n = (int32_t)nodes.size() - 1;
    if (n < 1) return out;
    if (ListSoundIndexTree(nodes, root, progress, out)) return out;
    out.clear();
    // A sound tree visits each node at most three times (down, back from
    // the before side, back from the after side); damaged parent links
    // cannot make the walk run longer than that.
    const int64_t maxSteps = 3LL * n + 3;
    int32_t cur = root;
    for (int64_t step = 0; step < maxSteps; ++step) {
        if (cur < 1 || cur > n || (int32_t)out.size() >= n) break;
        IndexNodeImage& node = nodes[cur];
        if (node.parent == cur && node.name == kDone) break;
        auto take = [&]() {
            if (node.name > 0) {
                out.push_back(cur);
                node.name = kDone;
                if (progress && out.size() % 100 == 0) progress((int)out.size());
            }
        };
        if (node.parent == 0) {
            bool children = node.before != 0 || node.after != 0;
            if (!children) {
                take();
                break;
            }
            if (node.name < 1) break;  // back at the root after its after side
        }
        if (node.before > 0) {
            int32_t next = node.before;
            node.before = kDone;
            cur = next;
        } else if (node.before == 0) {
            take();
            node.before = kDone;
            if (node.after == 0) {
                node.after = kDone;
                cur = node.parent;
            } else if (node.after > 0) {
                int32_t next = node.after;
                node.after = kDone;
                cur = next;
            } else {
                cur = node.parent;
            }
        } else {
            take();
            if (node.after > 0) {
                int32_t next = node.after;
                node.after = kDone;
                cur = next;
            } else {
                cur = node.parent;
            }
        }
    }
    return out;
}

int CFamilyFile::BuildAlphaIndex()
{
    const int32_t n = HeaderWord(kIndexHighest);
    const int32_t root = HeaderWord(hdr::kIndexRoot);
    if (n < 1 || root < 1) {
        // An empty tree is an empty order (the last name may just have left).
        m_alpha.clear();
        m_alphaPlaces.clear();
        m_alphaStale = 0;
        m_alphaCursor = 0;
        return 1;
    }

    m_alpha.clear();
    m_alphaPlaces.clear();
    m_alphaStale = 1;
    RebuildProgress progress(m_orderProgress, n >= kAlphaProgressFrom, IDS_ALPHA_INDEX_CAPTION, IDS_ALPHA_INDEX_READING, n);
    std::vector<IndexNodeImage> nodes((size_t)n + 1);
    std::vector<uint8_t> buf((size_t)kNodeSize * kNodesPerBlock);
    // The nodes of one block lie together: one read per block, not per node.
    for (int64_t block = 1; block <= n; block += kNodesPerBlock) {  // 64 bits: no wrap at the top
        const int32_t first = (int32_t)block;
        int32_t count = (int32_t)std::min<int64_t>(kNodesPerBlock, (int64_t)n - first + 1);
        int64_t at = RecordOffset(first, kTypeIndexNode, kNodeSize, kNodesPerBlock);
        if (at == 0)
            return 0;
        uint32_t want = (uint32_t)(count * kNodeSize);
        if (ReadAt(at, buf.data(), want) != want) {
            EngineMessage(IDS_ENG_INDEX_READ, IDS_ENG_CAPTION_ERROR, 0);
            return 0;
        }
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* p = buf.data() + i * kNodeSize;
            nodes[first + i] = {le::GetI32LE(p), le::GetI32LE(p + 4), le::GetI32LE(p + 8), le::GetI32LE(p + 12)};
        }
        progress.SetPos(first + count - 1);
    }
    progress.SetStatusId(IDS_ALPHA_INDEX_BUILDING);
    progress.SetPos(0);
    m_alpha = WalkIndexTree(nodes, root, [&progress](int count) { progress.SetPos(count); });
    m_alpha.shrink_to_fit();
    m_alphaStale = 0;
    m_alphaCursor = 0;
    return 1;
}

const std::vector<int32_t>& CFamilyFile::GetAlphaOrder()
{
    if (m_alphaStale) BuildAlphaIndex();
    return m_alpha;
}

int32_t CFamilyFile::FirstInAlphaOrder()
{
    m_alphaCursor = 0;
    return NextInAlphaOrder();
}

int32_t CFamilyFile::NextInAlphaOrder()
{
    const std::vector<int32_t>& order = GetAlphaOrder();
    return m_alphaCursor < order.size() ? order[m_alphaCursor++] : 0;
}

int32_t CFamilyFile::GetAlphaEntry(int32_t position, int32_t count)
{
    if (position < 1 || position > count || position > AlphaCount()) {
        EngineMessage(IDS_ENG_ALPHA_ERROR, IDS_ENG_CAPTION_ERROR, 0);
        return 0;
    }
    return m_alpha[(size_t)position - 1];
}

int32_t CFamilyFile::EntryAtAlphaPosition(int32_t position)
{
    if (m_alphaStale && !BuildAlphaIndex()) return 0;
    return GetAlphaEntry(position, AlphaCount());
}

int32_t CFamilyFile::AlphaPositionOfRin(int32_t n)
{
    if (m_alphaStale && !BuildAlphaIndex()) return 0;
    if (n > GetHighestRecordNumber(CodeOf(kKindIndividual))) return 1;
    int i = GetAlphaPosition(n);
    return i < 0 ? 1 : i + 1;
}

int CFamilyFile::GetAlphaPosition(int32_t n)
{
    if (n < 1) return -1;
    const std::vector<int32_t>& order = GetAlphaOrder();
    // The places of the order's entries, made once per order: the list view
    // asks for a row's place on every move, and a scan of a million entries
    // each time is what made it slow.
    if (m_alphaPlaces.empty() && !order.empty()) {
        const int32_t top = *std::max_element(order.begin(), order.end());
        m_alphaPlaces.assign((size_t)std::max<int32_t>(top, 0) + 1, -1);
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] > 0) m_alphaPlaces[(size_t)order[i]] = (int32_t)i;
    }
    return (size_t)n < m_alphaPlaces.size() ? m_alphaPlaces[(size_t)n] : -1;
}

int CFamilyFile::CollectDeletedRins()
{
    m_deleted.clear();
    m_rinStale = 0;
    if (HeaderWord(kIndividualFreeCount) < 1) return 0;
    const int32_t highest = GetHighestRecordNumber(CodeOf(kKindIndividual));
    uint8_t rec[kMaxRecordSize];
    int32_t place = 0;
    // Bounded by the highest number and by numbers met twice: keeps (2).
    for (int32_t cur = HeaderWord(kIndividualFreeHead); cur > 0 && place < highest; ++place) {
        if (GetRecordState(kTypeIndividual, cur, rec) != -1) break;
        if (!m_deleted.emplace(cur, place).second) break;
        cur = le::GetI32LE(rec);
    }
    return (int)m_deleted.size();
}

const std::vector<int32_t>& CFamilyFile::GetRinOrder()
{
    if (!m_rinStale) return m_rins;
    CollectDeletedRins();
    m_rins.clear();
    const int32_t highest = GetHighestRecordNumber(CodeOf(kKindIndividual));
    RebuildProgress progress(m_orderProgress, highest >= kRinProgressFrom, IDS_RIN_ORDER_CAPTION, IDS_RIN_ORDER_STATUS, highest);
    m_rins.reserve((size_t)std::max<int32_t>(highest, 0));
    // A damaged header's counts may reach past the records: there each
    // number is listed by its record.
    const bool byRecord = IsDamaged();
    uint8_t rec[kMaxRecordSize];
    for (int64_t k = 1; k <= highest; ++k) {  // 64 bits: ends also at the largest number
        const int32_t n = (int32_t)k;
        if (byRecord ? GetListedState(*this, kTypeIndividual, n, rec) == 1 : m_deleted.find(n) == m_deleted.end())
            m_rins.push_back(n);
        if (n % 100 == 0) progress.SetPos(n);
    }
    m_rinCursor = 0;
    return m_rins;
}

int32_t CFamilyFile::FirstInRinOrder()
{
    m_rinCursor = 0;
    return NextInRinOrder();
}

int32_t CFamilyFile::NextInRinOrder()
{
    const std::vector<int32_t>& order = GetRinOrder();
    return m_rinCursor < order.size() ? order[m_rinCursor++] : 0;
}

int CFamilyFile::GetRinOrderPosition(int32_t n)
{
    if (n < 1) return -1;
    const std::vector<int32_t>& order = GetRinOrder();   // ascending
    auto at = std::lower_bound(order.begin(), order.end(), n);
    return at != order.end() && *at == n ? (int)(at - order.begin()) : -1;
}

void CFamilyFile::InvalidateIndexes()
{
    m_deleted.clear();
    m_alpha.clear();
    m_alphaPlaces.clear();
    m_alphaStale = 1;
    m_rinStale = 1;
}

int32_t CFamilyFile::FindIndexNode(const wchar_t* name, int nav)
{
    int32_t cur = HeaderWord(hdr::kIndexRoot);
    if (cur < 1) return 0;
    uint8_t node[kMaxRecordSize];
    int cmp = 0;
    CChainGuard guard(1, HeaderWord(kIndexHighest));
    while (guard.Visit(cur)) {
        if (!ReadRecord(kTypeIndexNode, cur, node)) return 0;
        int32_t namePos = le::GetI32LE(node + 12);
        if (namePos < 0) return 0;
        cmp = CompareSortNameAt(name, namePos);
        if (cmp == 0) break;
        // An unreadable name record counts as "after".
        int32_t next = le::GetI32LE(node + (cmp == 2 ? 4 : 0));
        if (next <= 0) break;
        cur = next;
    }
    if (cmp == -1) return nav == CodeOf(kNavExact) ? 0 : cur;
    return NavigateIndex(cur, nav, cmp);
}

int32_t CFamilyFile::GetRINByName(const wchar_t* name, int nav)
{
    int32_t n = FindIndexNode(name, nav);
    return n > 0 ? AlphaPositionOfRin(n) : 0;
}

// ---- Transactions ------------------------------------------------------------------

int CFamilyFile::BeginTransaction()
{
    if (!CFamilyFileStore::BeginTransaction()) return 0;
    m_savedOrders.alpha = m_alpha;
    m_savedOrders.rins = m_rins;
    m_savedOrders.alphaStale = m_alphaStale;
    m_savedOrders.rinStale = m_rinStale;
    m_savedOrders.alphaCursor = m_alphaCursor;
    m_savedOrders.rinCursor = m_rinCursor;
    m_savedOrders.deleted = m_deleted;
    return 1;
}

int CFamilyFile::CommitTransaction()
{
    // A commit that fails rolls back through RollbackTransaction, which puts
    // the copies back; a whole one no longer needs them.
    const int committed = CFamilyFileStore::CommitTransaction();
    if (!InTransaction()) m_savedOrders = OrderState();
    return committed;
}

int CFamilyFile::RollbackTransaction()
{
    if (!CFamilyFileStore::RollbackTransaction()) return 0;
    m_alpha.swap(m_savedOrders.alpha);
    m_alphaPlaces.clear();
    m_rins.swap(m_savedOrders.rins);
    m_alphaStale = m_savedOrders.alphaStale;
    m_rinStale = m_savedOrders.rinStale;
    m_alphaCursor = m_savedOrders.alphaCursor;
    m_rinCursor = m_savedOrders.rinCursor;
    m_deleted.swap(m_savedOrders.deleted);
    m_savedOrders = OrderState();
    return 1;
}
