// db/engine/IndexLayout.cpp
// The balanced layout of the alphabetical index (IndexLayout.h).
#include "db/engine/IndexLayout.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/TextKeys.h"

#include <algorithm>

int CompareIndexKeys(const std::wstring& a, const std::wstring& b)
{
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? 1 : 2;
    return CompareStringsLoose(a.c_str(), b.c_str());
}

void SortByIndexKey(std::vector<int32_t>& records, const std::vector<std::wstring>& keys)
{
    std::stable_sort(records.begin(), records.end(), [&](int32_t a, int32_t b) {
        return CompareIndexKeys(keys[(size_t)a], keys[(size_t)b]) == 2;
    });
}

int32_t LayOutBalancedIndex(const std::vector<int32_t>& sorted, const std::vector<std::wstring>& keys,
                            const std::vector<int32_t>& positions, std::vector<uint8_t>& nodes)
{
    // Ranges [lo, hi] with their parent and the parent's word that takes the
    // range's root (-1: the tree's root); no recursion, so no depth limit.
    struct Range {
        int64_t lo, hi;
        int32_t parent;
        int word;
    };
    std::vector<Range> todo{{0, (int64_t)sorted.size() - 1, 0, -1}};
    int32_t root = 0;
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.lo > r.hi) continue;
        int64_t mid = (r.lo + r.hi) / 2;
        while (mid < r.hi && CompareIndexKeys(keys[(size_t)sorted[(size_t)mid + 1]], keys[(size_t)sorted[(size_t)mid]]) == 0)
            ++mid;
        const int32_t n = sorted[(size_t)mid];
        uint8_t* node = &nodes[(size_t)n * 16];
        le::PutI32LE(node + 0, 0);
        le::PutI32LE(node + 4, 0);
        le::PutI32LE(node + 8, r.parent);
        le::PutI32LE(node + 12, (size_t)n < positions.size() ? positions[(size_t)n] : 0);
        if (r.word < 0) root = n;
        else le::PutI32LE(&nodes[(size_t)r.parent * 16] + r.word, n);
        todo.push_back({r.lo, mid - 1, n, 4});
        todo.push_back({mid + 1, r.hi, n, 0});
    }
    return root;
}
