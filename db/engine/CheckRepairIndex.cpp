// db/engine/CheckRepairIndex.cpp
// The alphabetical index in check and repair: each live individual's node
// (free or not, its name, its links, its order against its children), the
// walk of the tree from its root, and the rebuild of the whole index.
//
// Index node n belongs to individual n (16 bytes): word 0 the subtree of
// names after it, word 4 names before it or equal, word 8 the parent (0 at
// the root, -1 for a free node), word 12 the position of the primary name.
// Root in header 50, a copy in 30. Names order by their sort keys with the
// loose collation; an individual without a primary name has an empty key,
// which sorts after every name (as the engine's insertion has it).
//
// The rebuild takes in exactly the live individuals. In memory it sorts
// the keys and builds a balanced tree (the last of equal keys at each
// split, so that equal names stay on the before side); on disk it inserts
// node after node, reading the tree from the file.
#include "db/engine/CheckRepair.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/IndexLayout.h"
#include "db/engine/TextKeys.h"
#include "lang/KyvRes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace words;

std::wstring CCheckRepair::SortKeyAt(int32_t pos)
{
    if (pos <= 0) return std::wstring();
    uint8_t rec[namerec::kBufferSize];
    if (!IsStringStart(kTypeName, pos) || m_engine.ReadNameRecord(pos, rec) == 0) return std::wstring();
    return FormatIndexSortName(CFamilyFileStore::ReadNameRecordTextOnly(rec));
}

int CCheckRepair::CheckIndexNode(int32_t i, int32_t primary)
{
    uint8_t node[16];
    if (!ReadRecordImage(kTypeIndexNode, i, node)) {
        m_indexRebuild = true;
        return 0;
    }
    if (W(node, 8) < 0) {
        // A live individual whose node is free: it joins the index.
        m_indexRebuild = true;
        return Finding(IDS_CR_NODE_FREE, {CheckArg::Num(i)}, true) ? 1 : -1;
    }
    int findings = 0;
    if (W(node, 12) != primary) {
        ++findings;
        if (!Finding(IDS_CR_NODE_NAME, {CheckArg::Num(i), CheckArg::Num(W(node, 12)), CheckArg::Num(primary)}, true))
            return -1;
        SetW(node, 12, primary);
        if (m_repair && !WriteRecordImage(kTypeIndexNode, i, node)) return -1;
        m_indexRebuild = true;
    }
    const int32_t after = W(node, 0), before = W(node, 4), parent = W(node, 8);
    const struct { bool bad; unsigned id; } self[] = {{before == i, IDS_CR_NODE_BEFORE_SELF},
                                                      {after == i, IDS_CR_NODE_AFTER_SELF},
                                                      {parent == i, IDS_CR_NODE_PARENT_SELF},
                                                      {CheckThreeLinks(before, after, parent, kTypeIndexNode) != 7,
                                                       IDS_CR_NODE_LINKS}};
    for (const auto& s : self) {
        if (!s.bad) continue;
        ++findings;
        m_indexRebuild = true;
        if (!Finding(s.id, {CheckArg::Num(i)}, true)) return -1;
    }
    // Order against the two children.
    const std::wstring key = SortKeyAt(primary);
    uint8_t child[16];
    if (before > 0 && before != i && before <= Highest(kTypeIndividual) && ReadRecordImage(kTypeIndexNode, before, child) &&
        CompareIndexKeys(key, SortKeyAt(W(child, 12))) == 2) {
        ++findings;
        m_indexRebuild = true;
        if (!Finding(IDS_CR_NODE_BEFORE_ORDER, {CheckArg::Num(i), CheckArg::Num(before)}, true)) return -1;
    }
    if (after > 0 && after != i && after <= Highest(kTypeIndividual) && ReadRecordImage(kTypeIndexNode, after, child) &&
        CompareIndexKeys(key, SortKeyAt(W(child, 12))) != 2) {
        ++findings;
        m_indexRebuild = true;
        if (!Finding(IDS_CR_NODE_AFTER_ORDER, {CheckArg::Num(i), CheckArg::Num(after)}, true)) return -1;
    }
    return findings;
}

// Walks the tree from its root; every live individual reached leaves the
// set. A node met twice, out of range, free, of an individual that is not
// live, or whose parent word does not name the node above it damages the
// tree (the walk never follows such a link, so it ends on any tree).
int CCheckRepair::WalkIndexTree(std::vector<uint8_t>& liveSet)
{
    const int32_t highest = Highest(kTypeIndividual);
    if (H(hdr::kIndexRootCopy) != H(hdr::kIndexRoot)) {
        if (!Finding(IDS_CR_AREA_FIELD, {CheckArg::Id(IDS_CR_INDIVIDUALS), CheckArg::Num(hdr::kIndexRootCopy),
                                         CheckArg::Num(H(hdr::kIndexRootCopy)), CheckArg::Num(H(hdr::kIndexRoot))},
                     true))
            return 0;
        SetH(hdr::kIndexRootCopy, H(hdr::kIndexRoot));
    }
    if (!Phase(IDS_CR_HEAD_INDEX_WALK, 0, highest)) return 0;
    std::vector<uint8_t> visited((size_t)highest + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> stack;  // node, the parent it must name
    const int32_t root = H(hdr::kIndexRoot);
    if (root != 0) stack.emplace_back(root, 0);
    int64_t count = 0;
    uint8_t node[16], ind[kMaxRecordSize];
    while (!stack.empty()) {
        const int32_t n = stack.back().first, up = stack.back().second;
        stack.pop_back();
        if (n < 1 || n > highest || visited[n] || !ReadRecordImage(kTypeIndexNode, n, node) ||
            RecordStateOf(kTypeIndividual, n, ind) != 1) {
            m_indexRebuild = true;
            if (up > 0 && !Finding(IDS_CR_NODE_LINKS, {CheckArg::Num(up)}, true)) return 0;
            if (up == 0 && !Finding(IDS_CR_AREA_FIELD, {CheckArg::Id(IDS_CR_INDIVIDUALS), CheckArg::Num(hdr::kIndexRoot),
                                                        CheckArg::Num(n), CheckArg::Num(0)},
                                    true))
                return 0;
            continue;
        }
        visited[n] = 1;
        liveSet[n] = 0;
        if (W(node, 8) != up) {
            m_indexRebuild = true;
            if (!Finding(IDS_CR_NODE_LINKS, {CheckArg::Num(n)}, true)) return 0;
        }
        if (++count % 2 == 0 && !Phase(IDS_CR_HEAD_INDEX_WALK, count / 2, highest)) return 0;
        for (int word : {0, 4})
            if (W(node, word) > 0 && W(node, word) != n) stack.emplace_back(W(node, word), n);
    }
    return 1;
}

int CCheckRepair::RebuildIndex()
{
    m_engine.InvalidateIndexes();
    int where = m_forceRebuild;
    if (where == 0) {
        MEMORYSTATUSEX status = {};
        status.dwLength = sizeof status;
        const double need = (double)Highest(kTypeIndividual) * 524.0;
        where = GlobalMemoryStatusEx(&status) && need < 0.9 * (double)status.ullAvailPageFile ? 1 : 2;
    }
    const int r = where == 1 ? RebuildIndexInMemory() : RebuildIndexOnDisk();
    m_engine.InvalidateIndexes();
    return r;
}

// The node of a record that is not a live individual: free, on the list
// that mirrors the individuals' free list.
bool CCheckRepair::WriteFreeNode(int32_t n, const uint8_t* ind, int state)
{
    uint8_t node[16] = {};
    SetW(node, 0, state == -1 ? W(ind, 0) : 0);
    SetW(node, 8, -1);
    uint8_t old[16];
    if (ReadRecordImage(kTypeIndexNode, n, old) && std::memcmp(old, node, 16) == 0) return true;
    return WriteRecordImage(kTypeIndexNode, n, node);
}

int CCheckRepair::RebuildIndexInMemory()
{
    const int32_t highest = Highest(kTypeIndividual);
    m_sink.BeginMeter(IDS_CR_METER_INDEX, highest);
    std::vector<int32_t> live;
    std::vector<std::wstring> keys((size_t)highest + 1);
    uint8_t ind[kMaxRecordSize];
    for (int32_t n = 1; n <= highest; ++n) {
        const int state = RecordStateOf(kTypeIndividual, n, ind);
        if (state == 1) {
            live.push_back(n);
            keys[n] = SortKeyAt(n < (int32_t)m_primary.size() ? m_primary[n] : 0);
        } else if (!WriteFreeNode(n, ind, state)) {
            m_sink.EndMeter();
            return 0;
        }
        if (n % 100 == 0) m_sink.StepMeter(n / 2);
    }
    SortByIndexKey(live, keys);
    std::vector<uint8_t> nodes((size_t)(highest + 1) * 16, 0);
    const int32_t root = LayOutBalancedIndex(live, keys, m_primary, nodes);
    uint8_t old[16];
    for (size_t k = 0; k < live.size(); ++k) {
        const int32_t n = live[k];
        const uint8_t* node = &nodes[(size_t)n * 16];
        if (ReadRecordImage(kTypeIndexNode, n, old) && std::memcmp(old, node, 16) == 0) continue;
        if (!WriteRecordImage(kTypeIndexNode, n, node)) {
            m_sink.EndMeter();
            return 0;
        }
        if (k % 100 == 0) m_sink.StepMeter(highest / 2 + (int64_t)k / 2);
    }
    SetH(hdr::kIndexRoot, root);
    SetH(hdr::kIndexRootCopy, root);
    m_sink.EndMeter();
    return WriteCounters() ? 1 : 0;
}

int CCheckRepair::RebuildIndexOnDisk()
{
    const int32_t highest = Highest(kTypeIndividual);
    m_sink.BeginMeter(IDS_CR_METER_TREE, highest);
    int32_t root = 0;
    uint8_t ind[kMaxRecordSize], node[16], cur[16];
    for (int32_t n = 1; n <= highest; ++n) {
        if (n % 100 == 0) m_sink.StepMeter(n);
        const int state = RecordStateOf(kTypeIndividual, n, ind);
        if (state != 1) {
            if (!WriteFreeNode(n, ind, state)) break;
            continue;
        }
        const int32_t name = n < (int32_t)m_primary.size() ? m_primary[n] : 0;
        std::memset(node, 0, sizeof node);
        SetW(node, 12, name);
        if (root == 0) {
            root = n;
            if (!WriteRecordImage(kTypeIndexNode, n, node)) break;
            continue;
        }
        const std::wstring key = SortKeyAt(name);
        // Descends the nodes inserted so far (each below n, so the walk is
        // bounded by the nodes met).
        int32_t at = root;
        int word = 0;
        for (int64_t steps = 0; steps <= highest; ++steps) {
            if (!ReadRecordImage(kTypeIndexNode, at, cur)) break;
            word = CompareIndexKeys(key, SortKeyAt(W(cur, 12))) == 1 ? 0 : 4;
            const int32_t next = W(cur, word);
            if (next < 1 || next >= n) break;
            at = next;
        }
        SetW(cur, word, n);
        SetW(node, 8, at);
        if (!WriteRecordImage(kTypeIndexNode, at, cur) || !WriteRecordImage(kTypeIndexNode, n, node)) break;
    }
    SetH(hdr::kIndexRoot, root);
    SetH(hdr::kIndexRootCopy, root);
    m_sink.EndMeter();
    return WriteCounters() ? 1 : 0;
}
