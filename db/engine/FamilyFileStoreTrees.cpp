// db/engine/FamilyFileStoreTrees.cpp
// The four sorted trees of the family file, kept as unbalanced binary search
// trees in the records themselves: individuals by sort name (through the
// alphabetical-index nodes, node n for individual n), sources by title,
// repositories by name, event types by title.
//
//   tree          type root (header) after-link before-link parent  key
//   alphabetical  10   50, copy at 30  word 0     word 4     word 8  sort name of the
//                                                                    name record at word 12
//   sources       7    198             word 472   word 468   word 476 title, UTF-8 at 124
//   repositories  8    218             word 476   word 472   word 480 name, UTF-8 at 0
//   event types   13   258             word 8     word 4     word 12  title, pool string at word 0
// A root of 0 is an empty tree; a parent of 0 marks the root; a record whose
// after- or before-link holds its own number is not in its tree; a free index
// node has parent -1.
//
// Invariants:
//  (1) every walk is guarded: a link outside 1..highest of the type or to a
//      node met before ends it, so damaged links never make it loop;
//  (2) a removal that meets a damaged link part-way changes nothing;
//  (3) a record number above the highest of its type raises the highest to
//      that number (never beyond: every number up to the highest is a
//      record that exists); a number beyond what the type's blocks hold is
//      placed nowhere.
// Calls: fixed-size records; the string pools and collation for the keys.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/IndexLayout.h"
#include "db/engine/TextKeys.h"
#include "text/Utf8.h"

#include <cwchar>

const CFamilyFileStore::TreeInfo CFamilyFileStore::kIndexTree = {kTypeIndexNode, hdr::kIndexRoot,
                                                                 hdr::kIndexRootCopy, 0, 4, 8};
const CFamilyFileStore::TreeInfo CFamilyFileStore::kSourceTree = {kTypeSource, hdr::kSourceRoot, 0,
                                                                  472, 468, 476};
const CFamilyFileStore::TreeInfo CFamilyFileStore::kRepositoryTree = {kTypeRepository, hdr::kRepositoryRoot,
                                                                      0, 476, 472, 480};
const CFamilyFileStore::TreeInfo CFamilyFileStore::kEventTypeTree = {kTypeEventType, hdr::kEventTypeRoot, 0,
                                                                     8, 4, 12};

int CFamilyFileStore::SetRecordWord(int type, int32_t n, int offset, int32_t value)
{
    uint8_t rec[kMaxRecordSize];
    if (n < 1 || !ReadRecord(type, n, rec)) return 0;
    le::PutI32LE(rec + offset, value);
    return WriteRecord(type, n, rec);
}

void CFamilyFileStore::RemoveFromTree(const TreeInfo& tree, int32_t n)
{
    const int32_t highest = Highest(*FindRecordType(tree.type));
    uint8_t rec[kMaxRecordSize];
    if (n < 1 || n > highest || !ReadRecord(tree.type, n, rec)) return;
    const int32_t a = le::GetI32LE(rec + tree.after), b = le::GetI32LE(rec + tree.before);
    const int32_t parent = le::GetI32LE(rec + tree.parent);
    if (a == n || b == n || parent == n || parent < 0) return;
    if (tree.type == kTypeIndexNode && a == b && a > 0) return;
    if (a > highest || b > highest || parent > highest) return;  // keeps (2)

    int32_t replacement = 0;
    if (b > 0) {
        if (a > 0) {
            // The after-subtree hangs below the greatest node of the before-subtree.
            CChainGuard guard(1, highest);
            guard.Visit(n);
            int32_t x = b;
            uint8_t node[kMaxRecordSize];
            for (;;) {
                if (!guard.Visit(x) || !ReadRecord(tree.type, x, node)) return;  // keeps (2)
                const int32_t xa = le::GetI32LE(node + tree.after);
                if (tree.type == kTypeIndexNode && xa == le::GetI32LE(node + tree.before) && xa > 0)
                    return;
                if (xa <= 0) break;
                x = xa;
            }
            le::PutI32LE(node + tree.after, a);
            WriteRecord(tree.type, x, node);
            SetRecordWord(tree.type, a, tree.parent, x);
        }
        SetRecordWord(tree.type, b, tree.parent, parent);
        replacement = b;
    } else if (a > 0) {
        SetRecordWord(tree.type, a, tree.parent, parent);
        replacement = a;
    }

    if (HeaderWord(tree.root) == n) {
        SetHeaderWord(tree.root, replacement);
        if (tree.rootCopy) SetHeaderWord(tree.rootCopy, replacement);
        WriteHeaderCounters();
        return;
    }
    uint8_t up[kMaxRecordSize];
    if (parent < 1 || !ReadRecord(tree.type, parent, up)) return;
    if (le::GetI32LE(up + tree.before) == n)
        le::PutI32LE(up + tree.before, replacement);
    else if (le::GetI32LE(up + tree.after) == n)
        le::PutI32LE(up + tree.after, replacement);
    else
        return;
    WriteRecord(tree.type, parent, up);
}

void CFamilyFileStore::RemoveIndexNode(int32_t n)
{
    if (!m_indexDeferred) RemoveFromTree(kIndexTree, n);
}
void CFamilyFileStore::UnlinkSourceSorted(int32_t n) { RemoveFromTree(kSourceTree, n); }
void CFamilyFileStore::UnlinkRepositorySorted(int32_t n) { RemoveFromTree(kRepositoryTree, n); }
void CFamilyFileStore::UnlinkEventTypeSorted(int32_t n) { RemoveFromTree(kEventTypeTree, n); }

int CFamilyFileStore::SetIndexNodeLink(int32_t n, int32_t value, int which)
{
    if (n < 1) return 0;
    return SetRecordWord(kTypeIndexNode, n, which == 1 ? 4 : which == 2 ? 0 : 8, value);
}

// The in-order neighbour on the after side (next) or the before side.
int32_t CFamilyFileStore::TreeNeighbour(const TreeInfo& tree, int32_t n, bool next)
{
    const int down = next ? tree.after : tree.before;   // first step
    const int back = next ? tree.before : tree.after;   // then all the way along
    const int32_t highest = Highest(*FindRecordType(tree.type));
    CChainGuard guard(1, highest);
    uint8_t rec[kMaxRecordSize];
    if (!guard.Visit(n) || !ReadRecord(tree.type, n, rec)) return 0;
    int32_t child = le::GetI32LE(rec + down);
    if (child > 0) {
        int32_t last = 0;
        while (child > 0 && guard.Visit(child) && ReadRecord(tree.type, child, rec)) {
            last = child;
            child = le::GetI32LE(rec + back);
        }
        return last;
    }
    int32_t cur = n, parent = le::GetI32LE(rec + tree.parent);
    while (parent > 0 && guard.Visit(parent) && ReadRecord(tree.type, parent, rec)) {
        if (le::GetI32LE(rec + back) == cur) return parent;
        cur = parent;
        parent = le::GetI32LE(rec + tree.parent);
    }
    return 0;
}

int32_t CFamilyFileStore::IndexNext(int32_t n) { return TreeNeighbour(kIndexTree, n, true); }
int32_t CFamilyFileStore::IndexPrevious(int32_t n) { return TreeNeighbour(kIndexTree, n, false); }

int32_t CFamilyFileStore::NavigateIndex(int32_t n, int code, int mode)
{
    switch (code) {
    case 111: return mode == 0 ? n : 0;
    case 112: return mode == 2 ? n : IndexNext(n);
    case 109: return mode == 1 ? IndexNext(n) : n;
    case 113: return mode == 1 ? n : IndexPrevious(n);
    case 110: return mode == 2 ? IndexPrevious(n) : n;
    default: return 0;
    }
}

// ---- Insertion ---------------------------------------------------------------------------

// The sort name of the name record in rec (namerec::kBufferSize bytes),
// written to out (kMaxIndexSortName + 1 units); its length.
static int SortNameOfRecord(const uint8_t* rec, wchar_t* out)
{
    wchar_t text[namerec::kMaxText + 1];
    text[0] = 0;
    Utf8ToUtf16(text, (const char*)rec + namerec::kText, namerec::kMaxText);
    return FormatIndexSortName(text, (int)wcslen(text), out);
}

CTextCache::Text CFamilyFileStore::CachedSortName(int32_t pos)
{
    const CTextCache::Text held = m_texts.Find(pos);
    if (held.text) return held;
    wchar_t name[kMaxIndexSortName + 1];
    const int length = DecodeSortName(pos, name);
    if (length < 0) return CTextCache::Text();
    if (pos >= HeaderWord(hdr::kNameArea + 12)) {
        m_uncached.assign(name, (size_t)length);
        CTextCache::Text out;
        out.text = m_uncached.c_str();
        out.length = (int)m_uncached.size();
        return out;
    }
    uint8_t key[kMaxPrimaryKey];
    const int keyLength = PrimaryKeyOf(name, length, key);
    return m_texts.Put(pos, name, length, key, keyLength);
}

int CFamilyFileStore::DecodeSortName(int32_t pos, wchar_t* name)
{
    uint8_t rec[namerec::kBufferSize];
    if (ReadNameRecord(pos, rec) == 0 || !IsValidNameRecord(rec)) return -1;
    return SortNameOfRecord(rec, name);
}

int CFamilyFileStore::CompareSortNameAt(const wchar_t* key, int32_t pos)
{
    const KeyedText keyed = {key, key ? (int)wcslen(key) : 0, nullptr, -1};
    return CompareSortNameAt(keyed, pos);
}

int CFamilyFileStore::CompareSortNameAt(const KeyedText& key, int32_t pos)
{
    const CTextCache::Text name = CachedSortName(pos);
    if (!name.text) return -1;
    if (!key.text || key.length == 0) return 1;
    return CompareKeyedLoose(key, {name.text, name.length, name.key, name.keyLength});
}

// Individuals from which an insertion's walk asks memory ahead for the
// nodes and sort keys of the next levels (see below).
static constexpr int32_t kAskAheadFrom = 32768;

void CFamilyFileStore::InsertIndexNode(int32_t n, int32_t pos)
{
    if (n < 1 || !m_file) return;
    uint8_t node[16] = {};
    le::PutI32LE(node + 12, pos);
    if (m_indexDeferred) {
        // Placed by EndDeferredIndex; parent 0 and no links mark it as
        // belonging in the index until then.
        if (n > HeaderWord(22)) {
            if (n > CapacityOf(kTypeIndividual)) return;  // keeps (3)
            SetHeaderWord(22, n);
        }
        WriteRecord(kTypeIndexNode, n, node);
        return;
    }
    const RecordTypeInfo& nodes = *FindRecordType(kTypeIndexNode);
    uint8_t old[16];
    if (HeaderWord(hdr::kIndexRootCopy) != 0 && n <= Highest(nodes) && ReadRecord(kTypeIndexNode, n, old)) {
        const int32_t a = le::GetI32LE(old), b = le::GetI32LE(old + 4), parent = le::GetI32LE(old + 8);
        if (parent >= 0 && a != n && b != n) RemoveIndexNode(n);
    }
    const int32_t root = HeaderWord(hdr::kIndexRootCopy);
    if (root == 0) {
        SetHeaderWord(hdr::kIndexRootCopy, n);
        SetHeaderWord(hdr::kIndexRoot, n);
        WriteRecord(kTypeIndexNode, n, node);
        WriteHeaderCounters();
        return;
    }

    uint8_t name[namerec::kBufferSize];
    wchar_t key[kMaxIndexSortName + 1];
    int keyLength = 0;
    key[0] = 0;
    uint8_t primary[kMaxPrimaryKey];
    int primaryLength = -1;
    if (ReadNameRecord(pos, name) != 0) {
        keyLength = SortNameOfRecord(name, key);
        primaryLength = PrimaryKeyOf(key, keyLength, primary);
        // The walks of later insertions pass this node: its sort name is
        // decoded now, as CachedSortName would (a valid record below the
        // next write position only).
        if (!m_readOnly && IsValidNameRecord(name) && pos < HeaderWord(hdr::kNameArea + 12) &&
            !m_texts.Find(pos).text)
            m_texts.Put(pos, key, keyLength, primary, primaryLength);
    }
    const KeyedText keyed = {key, keyLength, primary, primaryLength};
    if (n > HeaderWord(22)) {
        if (n > CapacityOf(kTypeIndividual)) return;  // keeps (3)
        SetHeaderWord(22, n);
    }
    const int32_t highest = HeaderWord(22);

    CChainGuard guard(1, highest);
    guard.Visit(n);  // the walk never enters the node being placed
    int32_t last = root, next = root;
    int cmp = 0;
    uint8_t rec[16];
    // In a large tree every level of the walk waits for memory three times:
    // the node image, the text table's slot, the sort key. So each level
    // asks ahead: the images of the four grandchildren are prefetched (the
    // children's were a level before), and the children's sort keys are
    // looked up and prefetched, loads that overlap with this level's
    // comparison. Only hints: nothing read here decides anything.
    const auto image = [this](int32_t k) -> const uint8_t* {
        return k > 0 && (size_t)k < m_nodeImages.size() ? m_nodeImages[(size_t)k].bytes : nullptr;
    };
    const auto askAhead = [&](const uint8_t* node) {
        for (int side = 0; side <= 4; side += 4) {
            const uint8_t* child = image(le::GetI32LE(node + side));
            if (!child) continue;
            for (int down = 0; down <= 4; down += 4)
                if (const uint8_t* grandchild = image(le::GetI32LE(child + down))) __builtin_prefetch(grandchild);
            const CTextCache::Text held = m_texts.Find(le::GetI32LE(child + 12));
            if (held.key) __builtin_prefetch(held.key);
        }
    };
    // A small tree stays in the processor's caches: asking ahead would only
    // add work there.
    const bool ahead = highest > kAskAheadFrom;
    while (guard.Visit(next) && ReadRecord(kTypeIndexNode, next, rec)) {
        last = next;
        if (ahead) askAhead(rec);
        cmp = CompareSortNameAt(keyed, le::GetI32LE(rec + 12));
        next = le::GetI32LE(rec + (cmp == 1 ? 0 : 4));
        if (next <= 0) break;
    }
    if (last == n || !ReadRecord(kTypeIndexNode, last, rec)) return;
    le::PutI32LE(rec + (cmp == 1 ? 0 : 4), n);
    WriteRecord(kTypeIndexNode, last, rec);
    le::PutI32LE(node + 8, last);
    WriteRecord(kTypeIndexNode, n, node);
}

std::wstring CFamilyFileStore::TreeKey(const TreeInfo& tree, const uint8_t* rec)
{
    switch (tree.type) {
    case kTypeSource: return Utf8FieldToText(rec + 124, 124);
    case kTypeRepository: return Utf8FieldToText(rec, 84);
    default: {
        std::wstring title;
        GetStringText(le::GetI32LE(rec), title);
        return title;
    }
    }
}

void CFamilyFileStore::InsertSorted(const TreeInfo& tree, uint8_t* rec, int32_t n)
{
    if (n < 1 || !m_file) return;
    const RecordTypeInfo& t = *FindRecordType(tree.type);
    if (le::GetI32LE(rec + tree.after) != n && le::GetI32LE(rec + tree.before) != n) {
        RemoveFromTree(tree, n);
    }
    le::PutI32LE(rec + tree.after, 0);
    le::PutI32LE(rec + tree.before, 0);
    const int32_t root = HeaderWord(tree.root);
    if (root == 0) {
        SetHeaderWord(tree.root, n);
        le::PutI32LE(rec + tree.parent, 0);
        WriteHeaderCounters();
        return;
    }
    const std::wstring key = TreeKey(tree, rec);
    if (n > Highest(t)) {
        if (n > CapacityOf(t.type)) return;  // keeps (3)
        SetHeaderWord(t.slot, n);
    }
    CChainGuard guard(1, Highest(t));
    guard.Visit(n);
    uint8_t node[kMaxRecordSize];
    int32_t last = 0, next = root;
    int cmp = 0;
    while (guard.Visit(next) && ReadRecord(tree.type, next, node)) {
        last = next;
        cmp = CompareStringsLoose(key.c_str(), TreeKey(tree, node).c_str());
        next = le::GetI32LE(node + (cmp == 1 ? tree.after : tree.before));
        if (next <= 0) break;
    }
    if (last == 0 || last == n) return;
    le::PutI32LE(node + (cmp == 1 ? tree.after : tree.before), n);
    WriteRecord(tree.type, last, node);
    le::PutI32LE(rec + tree.parent, last);
}

void CFamilyFileStore::InsertSourceSorted(uint8_t* rec, int32_t n) { InsertSorted(kSourceTree, rec, n); }
void CFamilyFileStore::InsertRepositorySorted(uint8_t* rec, int32_t n) { InsertSorted(kRepositoryTree, rec, n); }
void CFamilyFileStore::InsertEventTypeSorted(uint8_t* rec, int32_t n) { InsertSorted(kEventTypeTree, rec, n); }

// ---- Deferred insertion ------------------------------------------------------------------

int CFamilyFileStore::EndDeferredIndex()
{
    if (!m_indexDeferred) return 1;
    m_indexDeferred = false;
    if (!m_file || m_readOnly) return 0;
    // Every live individual whose node is in the tree or waits for it: not
    // free (parent -1), not outside the tree (linked to itself), with a name.
    const int32_t highest = Highest(*FindRecordType(kTypeIndividual));
    std::vector<int32_t> members;
    std::vector<std::wstring> keys((size_t)highest + 1);
    std::vector<int32_t> positions((size_t)highest + 1, 0);
    uint8_t ind[kMaxRecordSize], node[16];
    for (int32_t n = 1; n <= highest; ++n) {
        if (GetRecordState(kTypeIndividual, n, ind) != 1 || !ReadRecord(kTypeIndexNode, n, node)) continue;
        const int32_t a = le::GetI32LE(node), b = le::GetI32LE(node + 4), parent = le::GetI32LE(node + 8);
        const int32_t pos = le::GetI32LE(node + 12);
        if (parent < 0 || (a == n && b == n) || pos <= 0) continue;
        // Each name is read once here: decoded without a place in the text
        // cache, which a whole file's names would fill for nothing.
        const CTextCache::Text held = m_texts.Find(pos);
        members.push_back(n);
        if (held.text) {
            keys[(size_t)n].assign(held.text, (size_t)held.length);
        } else {
            wchar_t name[kMaxIndexSortName + 1];
            const int length = DecodeSortName(pos, name);
            if (length >= 0) keys[(size_t)n].assign(name, (size_t)length);
        }
        positions[(size_t)n] = pos;
    }
    SortByIndexKey(members, keys);
    std::vector<uint8_t> nodes(((size_t)highest + 1) * 16, 0);
    const int32_t root = LayOutBalancedIndex(members, keys, positions, nodes);
    for (int32_t n : members)
        if (!WriteRecord(kTypeIndexNode, n, &nodes[(size_t)n * 16])) return 0;
    SetHeaderWord(hdr::kIndexRoot, root);
    SetHeaderWord(hdr::kIndexRootCopy, root);
    return WriteHeaderCounters() ? 1 : 0;
}
