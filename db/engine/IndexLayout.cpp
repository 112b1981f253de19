// db/engine/IndexLayout.cpp
// The balanced layout of the alphabetical index (IndexLayout.h).
#include "db/engine/IndexLayout.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/TextKeys.h"

#include <algorithm>
#include <cwchar>

int CompareIndexKeys(const std::wstring& a, const std::wstring& b)
{
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? 1 : 2;
    return CompareStringsLoose(a.c_str(), b.c_str());
}

namespace {

// The rank of each record's key in collation order: equal keys share a
// rank. Each distinct text is weighed once and its primary key made once,
// so that sorting many names (a long run of one surname among them) costs
// neither a full collation per comparison nor one per equal pair.
std::vector<int32_t> RankKeys(const std::vector<int32_t>& records, const std::vector<std::wstring>& keys)
{
    // The distinct texts, by their characters.
    std::vector<int32_t> byText(records);
    std::sort(byText.begin(), byText.end(), [&](int32_t a, int32_t b) { return keys[(size_t)a] < keys[(size_t)b]; });
    struct Text {
        int32_t record;        // a record with this text
        KeyedText keyed;
    };
    std::vector<Text> texts;
    std::vector<uint8_t> primary;   // the primary keys, one after another
    std::vector<size_t> keyAt;
    std::vector<int32_t> textOf(keys.size(), -1);
    for (size_t i = 0; i < byText.size(); ++i) {
        const std::wstring& k = keys[(size_t)byText[i]];
        if (i == 0 || k != keys[(size_t)byText[i - 1]]) {
            // Compared as a zero-terminated text, as CompareIndexKeys does.
            const int length = (int)wcslen(k.c_str());
            uint8_t key[kMaxPrimaryKey];
            const int keyLength = PrimaryKeyOf(k.c_str(), length, key);
            keyAt.push_back(primary.size());
            if (keyLength > 0) primary.insert(primary.end(), key, key + keyLength);
            texts.push_back({byText[i], {k.c_str(), length, nullptr, keyLength}});
        }
        textOf[(size_t)byText[i]] = (int32_t)texts.size() - 1;
    }
    for (size_t t = 0; t < texts.size(); ++t) texts[t].keyed.key = primary.data() + keyAt[t];
    // The same order as CompareIndexKeys: an empty text after every name.
    auto compare = [&](const Text& a, const Text& b) {
        const bool emptyA = keys[(size_t)a.record].empty(), emptyB = keys[(size_t)b.record].empty();
        if (emptyA || emptyB) return emptyA == emptyB ? 0 : emptyA ? 1 : 2;
        return CompareKeyedLoose(a.keyed, b.keyed);
    };
    std::vector<int32_t> order(texts.size());
    for (size_t t = 0; t < order.size(); ++t) order[t] = (int32_t)t;
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return compare(texts[(size_t)a], texts[(size_t)b]) == 2; });
    std::vector<int32_t> rankOfText(texts.size(), 0);
    int32_t rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compare(texts[(size_t)order[i - 1]], texts[(size_t)order[i]]) != 0) ++rank;
        rankOfText[(size_t)order[i]] = rank;
    }
    std::vector<int32_t> rankOf(keys.size(), 0);
    for (int32_t r : records) rankOf[(size_t)r] = rankOfText[(size_t)textOf[(size_t)r]];
    return rankOf;
}

} // namespace

void SortByIndexKey(std::vector<int32_t>& records, const std::vector<std::wstring>& keys)
{
    const std::vector<int32_t> rank = RankKeys(records, keys);
    std::stable_sort(records.begin(), records.end(),
                     [&](int32_t a, int32_t b) { return rank[(size_t)a] < rank[(size_t)b]; });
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
    // runEnd[i]: the last place of the run of equal keys that goes on from
    // i, found in one pass (a walk from each split to its run's end would
    // weigh a long run of one name again at every level).
    const int64_t count = (int64_t)sorted.size();
    std::vector<int64_t> runEnd((size_t)count);
    for (int64_t i = count - 1; i >= 0; --i) {
        bool same = false;
        if (i + 1 < count) {
            const std::wstring &next = keys[(size_t)sorted[(size_t)i + 1]], &here = keys[(size_t)sorted[(size_t)i]];
            same = next == here || CompareIndexKeys(next, here) == 0;
        }
        runEnd[(size_t)i] = same ? runEnd[(size_t)i + 1] : i;
    }
    std::vector<Range> todo{{0, (int64_t)sorted.size() - 1, 0, -1}};
    int32_t root = 0;
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.lo > r.hi) continue;
        // The last of the run of keys equal to the middle one (within the range).
        const int64_t mid = std::min(runEnd[(size_t)((r.lo + r.hi) / 2)], r.hi);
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
