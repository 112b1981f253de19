// db/engine/IndexLayout.h
// The alphabetical index laid out whole in memory: individuals sorted by
// their sort keys and placed as a balanced tree of index nodes, for the
// rebuild of check and repair and for the end of a deferred bulk insertion
// (a GEDCOM import). Inserting names one by one into the unbalanced tree
// costs a walk down the whole run of equal or sorted names each time; laid
// out whole, every path is logarithmic except runs of one equal name, which
// the format keeps on one before-side path.
//
// Node image (16 bytes, LE): word 0 the subtree of names after it, word 4
// names before it or equal, word 8 the parent (0 at the root), word 12 the
// position of the primary name record.
// Calls: nothing but the collation (TextKeys.h).
#ifndef KYV_DB_ENGINE_INDEXLAYOUT_H
#define KYV_DB_ENGINE_INDEXLAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

// 0 equal, 1 a after b, 2 a before b, by the loose collation; the empty key
// (no primary name) sorts after every name, as the engine inserts it.
int CompareIndexKeys(const std::wstring& a, const std::wstring& b);

// Sorts record numbers by keys[n]; equal keys keep their given order.
void SortByIndexKey(std::vector<int32_t>& records, const std::vector<std::wstring>& keys);

// Lays sorted (record numbers in key order, each below nodes.size() / 16)
// out as a balanced tree into nodes: at each split the last of a run of
// equal keys is the parent, so that equal names stay on the before side.
// positions[n] is the name position of record n (0 beyond its end). Nodes
// of records not in sorted are left as they are. The root, 0 when empty.
int32_t LayOutBalancedIndex(const std::vector<int32_t>& sorted, const std::vector<std::wstring>& keys,
                            const std::vector<int32_t>& positions, std::vector<uint8_t>& nodes);

#endif
