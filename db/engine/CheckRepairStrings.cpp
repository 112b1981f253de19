// db/engine/CheckRepairStrings.cpp
// Sub-passes 1 to 3 of check and repair: the three string areas (pool A
// and pool B, whose strings form one sorted tree each, and the name area,
// whose strings form each individual's chain of names), walked in storage
// order; the rebuild of a pool's tree; and capitalisation's walk over the
// name area and pool A.
//
// Walking an area: its blocks in block order (from the segment maps); in a
// block the strings follow each other from byte 0 and end at bytes that
// are all zero (the unused rest of a block) or at the block's end. A pool
// string takes 13 + text + 1 bytes, a name string 15 + capacity + 2.
// A string whose length is impossible (no terminator, a capacity beyond
// 256 or beyond its block) stops the walk of its block. A check reports it
// and goes on with the next block; a repair turns its bytes, up to the
// next position some link names (or the block's end), into free space:
// deleted name strings in the name area, filler strings no link may name
// in a pool. The owners of texts lost that way are named: an individual
// by its name chain's findings, any other record by the finding of the
// link that named the lost text.
#include "db/engine/CheckRepair.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/TextKeys.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

using namespace words;

namespace {

int AreaIndexOf(int type) { return type == kTypePoolA ? 0 : type == kTypeName ? 1 : 2; }
unsigned AreaName(int type) { return type == kTypePoolB ? IDS_CR_TYPE_POOL_B : IDS_CR_TEXT_STRINGS; }
int AreaBase(int type) { return type == kTypePoolA ? hdr::kPoolA : type == kTypePoolB ? hdr::kPoolB : hdr::kNameArea; }

bool AllZero(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// Collation order of two pool strings: text, then kind.
bool PoolBefore(const wchar_t* a, int kindA, const wchar_t* b, int kindB)
{
    const int c = CompareStringsExact(a, b);
    return c == 2 || (c == 0 && kindA < kindB);
}

} // namespace

CCheckRepair::PositionIndex CCheckRepair::IndexByPosition(const std::vector<AreaString>& strings)
{
    PositionIndex index;
    index.reserve(strings.size());
    for (size_t k = 0; k < strings.size(); ++k) index.emplace_back(strings[k].pos, (int32_t)k);
    std::sort(index.begin(), index.end());
    return index;
}

int32_t CCheckRepair::IndexAt(const PositionIndex& index, int32_t pos)
{
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(pos, INT32_MIN));
    return it != index.end() && it->first == pos ? it->second : -1;
}

void CCheckRepair::NameMarks::insert(int32_t pos)
{
    auto it = std::lower_bound(m_base.begin(), m_base.end(), pos);
    if (it == m_base.end() || *it != pos) {
        m_other.insert(pos);
        return;
    }
    if (m_marks.size() != m_base.size()) m_marks.resize(m_base.size());
    m_marks[(size_t)(it - m_base.begin())] = true;
}

size_t CCheckRepair::NameMarks::count(int32_t pos) const
{
    auto it = std::lower_bound(m_base.begin(), m_base.end(), pos);
    if (it == m_base.end() || *it != pos) return m_other.count(pos);
    const size_t k = (size_t)(it - m_base.begin());
    return k < m_marks.size() && m_marks[k] ? 1 : 0;
}

// ---- Walking an area --------------------------------------------------------------------------

int CCheckRepair::WalkArea(int type, std::vector<AreaString>& out, std::vector<int32_t>* bad, bool texts)
{
    out.clear();
    if (bad) bad->clear();
    if (texts) m_areaTexts.clear();
    const bool names = type == kTypeName;
    std::vector<uint8_t> block(geo::kBlockSize);
    for (int64_t k = 0; k < TypeBlocks(type); ++k) {
        const int64_t start = FindTypeBlock(k, type);
        if (ReadBytes(start, block.data(), geo::kBlockSize) != (uint32_t)geo::kBlockSize) return 0;
        int off = 0;
        for (;;) {
            const int headerSize = names ? namerec::kText : poolrec::kText;
            if (off + headerSize + 2 > geo::kBlockSize || AllZero(&block[off], headerSize + 1)) break;
            const uint8_t* s = &block[off];
            AreaString a;
            a.pos = (int32_t)(start + off);
            a.w0 = W(s, 0), a.w4 = W(s, 4), a.w8 = W(s, 8);
            a.kind = s[12];
            int len = 0;
            bool ok;
            if (names) {
                const int cap = le::GetU16LE(s + namerec::kCapacity);
                const int32_t owner = a.w8;
                ok = cap <= namerec::kMaxText && off + namerec::kText + cap + 2 <= geo::kBlockSize &&
                     (owner >= 1 || owner == -1);
                int text = 0;
                while (ok && text <= cap && s[namerec::kText + text]) ++text;
                ok = ok && text <= cap;
                len = namerec::kText + cap + 2;
            } else {
                const int room = std::min(poolrec::kMaxText, geo::kBlockSize - off - poolrec::kText - 1);
                int text = 0;
                while (text <= room && s[poolrec::kText + text]) ++text;
                ok = text >= 1 && text <= room;
                len = poolrec::kText + text + 1;
                if (ok && texts) {
                    const std::wstring t = Utf8FieldToText(s + poolrec::kText, text + 1);
                    a.text = (uint32_t)m_areaTexts.size();
                    m_areaTexts.insert(m_areaTexts.end(), t.c_str(), t.c_str() + t.size() + 1);
                }
            }
            if (!ok) {
                if (bad) bad->push_back(a.pos);
                break;
            }
            a.len = len;
            out.push_back(std::move(a));
            off += len;
        }
    }
    return 1;
}

// Turns the bytes of each bad string into free space (see the file top).
// known: positions some link names.
int CCheckRepair::MendBadStrings(int type, const std::vector<int32_t>& bad, const std::vector<int32_t>& knownIn)
{
    std::vector<int32_t> known = knownIn;
    std::sort(known.begin(), known.end());
    const bool names = type == kTypeName;
    for (int32_t p : bad) {
        const int64_t blockStart = p - (p - geo::kSegmentBase) % geo::kBlockSize;
        const int64_t blockEnd = blockStart + geo::kBlockSize;
        auto it = std::upper_bound(known.begin(), known.end(), p);
        int64_t q = it != known.end() && *it < blockEnd ? *it : blockEnd;
        const int minimum = names ? namerec::kText + 2 : poolrec::kText + 2;
        if (q - p < minimum) q = blockEnd;
        // The owner of a name whose text is lost.
        if (names) {
            uint8_t head[namerec::kText];
            if (ReadBytes(p, head, sizeof head) == sizeof head && W(head, 8) >= 1 && W(head, 8) <= H(22))
                if (!Finding(IDS_CR_NAME_LOST, {CheckArg::Num(W(head, 8)), CheckArg::Num(p)}, true)) return 0;
        }
        if (!Finding(IDS_CR_BAD_STRING_FREED, {CheckArg::Id(AreaName(type)), CheckArg::Num(p), CheckArg::Num(q)}, true))
            return 0;
        if (!m_repair) continue;
        std::vector<uint8_t> bytes((size_t)(q - p), 0);
        if (q != blockEnd) {
            // Free strings fill the span exactly, each at most the largest
            // string an area holds.
            const int largest = names ? namerec::kText + namerec::kMaxText + 2 : poolrec::kText + poolrec::kMaxText + 1;
            const int64_t span = q - p;
            const int64_t pieces = (span + largest - 1) / largest;
            int64_t at = 0;
            for (int64_t k = 0; k < pieces; ++k) {
                const int64_t size = span / pieces + (k < span % pieces ? 1 : 0);
                uint8_t* s = &bytes[(size_t)at];
                if (names) {
                    le::PutI32LE(s + 8, -1);
                    const int capacity = (int)size - namerec::kText - 2;
                    le::PutU16LE(s + namerec::kCapacity, (uint16_t)capacity);
                    if (capacity > 0) s[namerec::kText] = 'D';
                } else {
                    s[poolrec::kKind] = (uint8_t)(type == kTypePoolA ? 2 : 5);
                    std::memset(s + poolrec::kText, '-', (size_t)(size - poolrec::kText - 1));
                    m_fillers.insert((int32_t)(p + at));
                }
                at += size;
            }
        }
        if (!WriteBytes(p, bytes.data(), (uint32_t)bytes.size())) return 0;
        m_engine.ForgetText(p);
    }
    return 1;
}

// The positions of an area that something links to.
std::vector<int32_t> CCheckRepair::KnownPositions(int type, const std::vector<AreaString>& strings)
{
    std::vector<int32_t> known;
    for (const AreaString& s : strings)
        for (int32_t v : {s.w0, s.w4, s.w8})
            if (v > 0) known.push_back(v);
    if (type == kTypeName) {
        known.push_back(H(82));
        // Every individual's first name string.
        uint8_t rec[kMaxRecordSize];
        for (int32_t i = 1; i <= Highest(kTypeIndividual); ++i)
            if (m_engine.ReadFixedRecord(rec, 221, i, kTypeIndividual, 37) && W(rec, 0) > 0) known.push_back(W(rec, 0));
    } else {
        known.push_back(H(AreaBase(type) + 8));
    }
    return known;
}

// Walks an area; bad strings are reported (check) or mended and the area
// walked again (repair). False when the run is to stop.
int CCheckRepair::WalkAndMend(int type, std::vector<AreaString>& strings, bool& mended)
{
    std::vector<int32_t> bad;
    mended = false;
    if (!WalkArea(type, strings, &bad, type != kTypeName)) return 0;
    if (bad.empty()) return 1;
    if (!m_repair) {
        for (int32_t p : bad)
            if (!Finding(IDS_CR_BAD_STRING, {CheckArg::Id(AreaName(type)), CheckArg::Num(p)}, false)) return 0;
        return 1;
    }
    // Each mend frees the bytes of one bad string; the walk then may meet
    // the next one further on, never one before it.
    std::unordered_set<int32_t> done;
    while (!bad.empty() && std::none_of(bad.begin(), bad.end(), [&](int32_t p) { return done.count(p) != 0; })) {
        done.insert(bad.begin(), bad.end());
        if (!MendBadStrings(type, bad, KnownPositions(type, strings))) return 0;
        mended = true;
        if (!WalkArea(type, strings, &bad, type != kTypeName)) return 0;
    }
    return 1;
}

// An area's header words that follow from its strings: the first block
// (pool root / first position), the next write position after the last
// string of the last block, and that block's end.
int CCheckRepair::CheckAreaHeader(int type, const std::vector<AreaString>& strings, bool& rootChanged)
{
    const int base = AreaBase(type);
    const int64_t blocks = TypeBlocks(type);
    int32_t first = 0, next = 0, end = 0;
    if (blocks > 0) {
        const int64_t last = FindTypeBlock(blocks - 1, type);
        first = (int32_t)FindTypeBlock(0, type);
        end = (int32_t)(last + geo::kBlockSize);
        next = (int32_t)last;
        for (const AreaString& s : strings)
            if (s.pos >= last && s.pos < end) next = s.pos + s.len;
    }
    const int rootAt = type == kTypeName ? base + 8 : base + 8;
    const struct { int at; int32_t expected; } fields[] = {{rootAt, first}, {base + 12, next}, {base + 16, end}};
    for (const auto& f : fields) {
        if (H(f.at) == f.expected) continue;
        if (!Finding(IDS_CR_AREA_FIELD, {CheckArg::Id(AreaName(type)), CheckArg::Num(f.at), CheckArg::Num(H(f.at)),
                                         CheckArg::Num(f.expected)},
                     true))
            return 0;
        SetH(f.at, f.expected);
        if (f.at == rootAt) rootChanged = true;
    }
    return 1;
}

// ---- Pools ---------------------------------------------------------------------------------------

int CCheckRepair::CheckStringTree(int type, unsigned heading)
{
    const int base = AreaBase(type), area = AreaIndexOf(type);
    const int32_t count = H(base);
    m_starts[area].clear();
    m_startsComplete[area] = false;
    if (!Phase(heading, 0, count)) return 0;
    std::vector<AreaString> strings;
    bool mended = false;
    if (!WalkAndMend(type, strings, mended)) return 0;
    const int64_t n = (int64_t)strings.size();
    m_startsComplete[area] = true;
    const PositionIndex at = IndexByPosition(strings);
    for (const auto& e : at)
        if (!m_fillers.count(e.first)) m_starts[area].push_back(e.first);
    if (TypeBlocks(type) == 0 && count > 0) {
        if (!Finding(IDS_CR_NO_BLOCKS, {CheckArg::Id(AreaName(type)), CheckArg::Num(count)}, true)) return 0;
        SetH(base, 0);
    }
    bool rebuild = mended, damaged = false;
    for (size_t k = 0; k < strings.size(); ++k) {
        if (!Phase(heading, (int64_t)k + 1, n + 5)) return 0;
        AreaString& s = strings[k];
        // Links must name strings, and a child must name its parent back.
        bool linksOk = CheckThreeLinks(s.w0, s.w4, s.w8, type) == 7;
        for (int32_t child : {s.w0, s.w4}) {
            if (!linksOk || child <= 0) continue;
            const int32_t c = IndexAt(at, child);
            if (c < 0 || strings[(size_t)c].w8 != s.pos) linksOk = false;
        }
        if (!linksOk && !damaged) {
            damaged = rebuild = true;
            if (!Finding(IDS_CR_TREE_DAMAGED, {}, true)) return 0;
        }
        const bool kindOk = type == kTypePoolA ? s.kind >= 1 && s.kind <= 3 : s.kind >= 4;
        if (!kindOk) {
            if (!Finding(IDS_CR_STRING_KIND, {CheckArg::Id(AreaName(type)), CheckArg::Num(s.pos), CheckArg::Num(s.kind)},
                         true))
                return 0;
            s.kind = (uint8_t)(type == kTypePoolA ? 2 : 5);
            if (m_repair && !WriteBytes(s.pos + poolrec::kKind, &s.kind, 1)) return 0;
            rebuild = true;
        }
        const int32_t left = s.w0 > 0 ? IndexAt(at, s.w0) : -1;
        if (left >= 0) {
            const AreaString& l = strings[(size_t)left];
            if (PoolBefore(TextOf(s), s.kind, TextOf(l), l.kind)) {
                if (!Finding(IDS_CR_TREE_LEFT_ORDER, {CheckArg::Num(s.pos), CheckArg::Num(l.pos)}, true)) return 0;
                rebuild = true;
            }
        }
        const int32_t right = s.w4 > 0 ? IndexAt(at, s.w4) : -1;
        if (right >= 0) {
            const AreaString& r = strings[(size_t)right];
            if (PoolBefore(TextOf(r), r.kind, TextOf(s), s.kind)) {
                if (!Finding(IDS_CR_TREE_RIGHT_ORDER, {CheckArg::Num(s.pos), CheckArg::Num(r.pos)}, true)) return 0;
                rebuild = true;
            }
        }
    }
    if (!Phase(heading, n + 2, n + 5)) return 0;
    if (H(base) != n) {
        if (!Finding(IDS_CR_TREE_COUNT, {CheckArg::Num(H(base)), CheckArg::Num(n)}, true)) return 0;
        SetH(base, (int32_t)n);
    }
    bool rootChanged = false;
    if (!CheckAreaHeader(type, strings, rootChanged)) return 0;
    rebuild = rebuild || rootChanged;
    if (!Phase(heading, n + 3, n + 5)) return 0;
    if (!damaged && CountTreeNodes(strings.empty() ? 0 : strings.front().pos, strings, at) != n) {
        rebuild = true;
        if (!Finding(IDS_CR_TREE_DAMAGED, {}, true)) return 0;
    }
    if (rebuild && m_repair && !RebuildStringTree(type, strings)) return 0;
    std::vector<wchar_t>().swap(m_areaTexts);
    return Phase(heading, n + 5, n + 5);
}

// The strings reachable from the root through left and right links,
// each counted once (a link cycle ends there).
int64_t CCheckRepair::CountTreeNodes(int32_t root, const std::vector<AreaString>& strings, const PositionIndex& at)
{
    const int32_t rootAt = root == 0 ? -1 : IndexAt(at, root);
    if (rootAt < 0) return strings.empty() ? 0 : -1;
    std::vector<uint8_t> seen(strings.size(), 0);
    std::vector<size_t> stack{(size_t)rootAt};
    int64_t count = 0;
    while (!stack.empty()) {
        const size_t k = stack.back();
        stack.pop_back();
        if (seen[k]) continue;
        seen[k] = 1;
        ++count;
        for (int32_t child : {strings[k].w0, strings[k].w4}) {
            const int32_t c = child <= 0 ? -1 : IndexAt(at, child);
            if (c < 0) continue;
            if (seen[(size_t)c]) return -1;  // a link back into the tree
            stack.push_back((size_t)c);
        }
    }
    return count;
}

// Rebuilds a pool's tree: the first string of the first block is the
// root, every further string is inserted in storage order by text, then
// kind. Only words that change are written.
int CCheckRepair::RebuildStringTree(int type, std::vector<AreaString>& strings)
{
    if (!m_repair || strings.empty()) return 1;
    const size_t n = strings.size();
    m_sink.BeginMeter(IDS_CR_METER_TREE, (int64_t)n);
    std::vector<int32_t> left(n, -1), right(n, -1), parent(n, -1);
    for (size_t k = 1; k < n; ++k) {
        size_t cur = 0;
        for (;;) {
            const bool goLeft = PoolBefore(TextOf(strings[k]), strings[k].kind, TextOf(strings[cur]), strings[cur].kind);
            std::vector<int32_t>& side = goLeft ? left : right;
            if (side[cur] < 0) {
                side[cur] = (int32_t)k;
                parent[k] = (int32_t)cur;
                break;
            }
            cur = (size_t)side[cur];
        }
        if (k % 100 == 0) m_sink.StepMeter((int64_t)k);
    }
    for (size_t k = 0; k < n; ++k) {
        AreaString& s = strings[k];
        const int32_t w0 = left[k] < 0 ? 0 : strings[(size_t)left[k]].pos;
        const int32_t w4 = right[k] < 0 ? 0 : strings[(size_t)right[k]].pos;
        const int32_t w8 = parent[k] < 0 ? 0 : strings[(size_t)parent[k]].pos;
        if (s.w0 == w0 && s.w4 == w4 && s.w8 == w8) continue;
        uint8_t words[12];
        le::PutI32LE(words, w0);
        le::PutI32LE(words + 4, w4);
        le::PutI32LE(words + 8, w8);
        if (!WriteBytes(s.pos, words, 12)) {
            m_sink.EndMeter();
            return 0;
        }
        s.w0 = w0, s.w4 = w4, s.w8 = w8;
    }
    SetH(AreaBase(type) + 8, strings.front().pos);
    m_sink.EndMeter();
    return 1;
}

// ---- The name area --------------------------------------------------------------------------------

int CCheckRepair::CheckNameArea()
{
    const int32_t count = H(hdr::kNameArea);
    m_starts[1].clear();
    m_startsComplete[1] = false;
    m_nameOwners.clear();
    m_inNameChain.clear();
    if (!Phase(IDS_CR_HEAD_NAME_AREA, 0, count)) return 0;
    std::vector<AreaString> strings;
    bool mended = false;
    if (!WalkAndMend(kTypeName, strings, mended)) return 0;
    const int64_t n = (int64_t)strings.size();
    for (const AreaString& s : strings)
        if (s.w8 >= 1) {
            m_starts[1].push_back(s.pos);
            m_nameOwners.emplace_back(s.w8, s.pos);
        }
    std::sort(m_starts[1].begin(), m_starts[1].end());
    m_startsComplete[1] = true;
    std::sort(m_nameOwners.begin(), m_nameOwners.end());
    if (TypeBlocks(kTypeName) == 0 && count > 0) {
        if (!Finding(IDS_CR_NO_BLOCKS, {CheckArg::Id(IDS_CR_TEXT_STRINGS), CheckArg::Num(count)}, true)) return 0;
        SetH(hdr::kNameArea, 0);
    }
    std::vector<int32_t> deleted;
    for (size_t k = 0; k < strings.size(); ++k) {
        if (!Phase(IDS_CR_HEAD_NAME_AREA, (int64_t)k + 1, n + 10)) return 0;
        const AreaString& s = strings[k];
        if (s.w8 == -1) {
            deleted.push_back(s.pos);
            continue;
        }
        // The chain links of a live string name live strings.
        for (int word : {0, 4}) {
            const int32_t v = word == 0 ? s.w0 : s.w4;
            if (CheckLinkValue(s.pos, IDS_CR_TEXT_STRINGS, v, kTypeName, IDS_CR_F_NAME_LINK, 0)) continue;
            if (m_repair && !m_engine.WriteWordAt(s.pos, 0, word)) return 0;
        }
    }
    if (!Phase(IDS_CR_HEAD_NAME_AREA, n + 1, n + 10)) return 0;
    if (H(hdr::kNameArea) != n) {
        if (!Finding(IDS_CR_NAME_COUNT, {CheckArg::Num(H(hdr::kNameArea)), CheckArg::Num(n)}, true)) return 0;
        SetH(hdr::kNameArea, (int32_t)n);
    }
    // The free list holds every deleted string once and is counted.
    const int32_t head = H(82), freeCount = H(86);
    std::unordered_map<int32_t, int32_t> nextOf;
    for (const AreaString& s : strings)
        if (s.w8 == -1) nextOf.emplace(s.pos, s.w0);
    std::unordered_map<int32_t, bool> seen;
    bool ok = true;
    for (int32_t cur = head; cur != 0;) {
        auto it = nextOf.find(cur);
        if (it == nextOf.end() || !seen.emplace(cur, true).second) {
            ok = false;
            break;
        }
        cur = it->second;
    }
    ok = ok && seen.size() == deleted.size() && freeCount == (int32_t)deleted.size();
    if (!ok) {
        if (!Finding(IDS_CR_FREE_LIST, {CheckArg::Num(head)}, true)) return 0;
        if (m_repair) {
            for (size_t k = 0; k < deleted.size(); ++k) {
                const int32_t next = k + 1 < deleted.size() ? deleted[k + 1] : 0;
                if (nextOf[deleted[k]] != next && !m_engine.WriteWordAt(deleted[k], next, 0)) return 0;
            }
            SetH(82, deleted.empty() ? 0 : deleted.front());
            SetH(86, (int32_t)deleted.size());
        }
    }
    bool rootChanged = false;
    if (!CheckAreaHeader(kTypeName, strings, rootChanged)) return 0;
    return Phase(IDS_CR_HEAD_NAME_AREA, n + 10, n + 10);
}

// ---- Capitalisation's walk ---------------------------------------------------------------------

int CCheckRepair::Recase(IStringRecaser& recaser, RecaseResult& result)
{
    m_open = m_engine.IsOpen();
    if (!m_open) return 0;
    LoadBlockPositions();
    result.strings = (int64_t)std::max(H(hdr::kNameArea), 0) + std::max(H(hdr::kPoolA), 0);
    int64_t done = 0;
    bool walked = true, cancelled = false;
    for (int type : {(int)kTypeName, (int)kTypePoolA}) {
        if (cancelled) break;
        std::vector<AreaString> strings;
        std::vector<int32_t> bad;
        if (!WalkArea(type, strings, &bad, false) || !bad.empty()) walked = false;
        for (const AreaString& s : strings) {
            if (++done == 1 || done % 100 == 0) {
                if (!recaser.Step(done, result.strings)) {
                    cancelled = true;
                    break;
                }
            }
            const bool names = type == kTypeName;
            if (names && s.w8 < 1) continue;  // a deleted name
            uint8_t buf[namerec::kBufferSize];
            std::memset(buf, 0, sizeof buf);
            const int textAt = names ? namerec::kText : poolrec::kText;
            const int textRoom = names ? s.len - namerec::kText - 2 : s.len - poolrec::kText - 1;
            if (ReadBytes(s.pos, buf, (uint32_t)(textAt + textRoom)) != (uint32_t)(textAt + textRoom)) {
                walked = false;
                continue;
            }
            const std::wstring old = Utf8FieldToText(buf + textAt, textRoom + 1);
            std::wstring now = old;
            const bool changed = names ? recaser.RecaseName(now, buf[namerec::kType]) : recaser.RecasePoolText(now, s.kind);
            if (!changed || now == old) continue;
            const std::string before((const char*)buf + textAt);
            const std::string after = TextToUtf8(now.c_str(), (int)before.size() + 2);
            if (after.size() != before.size()) {
                ++result.skipped;  // its terminator would move
                continue;
            }
            std::memcpy(buf + textAt, after.data(), after.size());
            const int ok = names ? m_engine.RewriteNameRecordText(s.pos, buf) : m_engine.RewritePoolStringText(s.pos, buf);
            if (!ok) {
                walked = false;
                continue;
            }
            ++result.changed;
            if (names) m_engine.LogChange(CodeOf(kKindIndividual), 'M', s.w8, 0, nullptr);
        }
    }
    result.walked = walked && !cancelled ? true : walked;
    if (result.changed > 0 || !walked) {
        // Pool A's order changed with its texts: its tree is rebuilt.
        std::vector<AreaString> pool;
        std::vector<int32_t> bad;
        if (WalkArea(kTypePoolA, pool, &bad, true) && !pool.empty()) {
            const int saved = m_repair;
            m_repair = 1;
            result.rebuilt = RebuildStringTree(kTypePoolA, pool) == 1;
            if (m_headerDirty) WriteCounters();
            m_repair = saved;
        }
    }
    return 1;
}

RecaseResult RecaseStringAreas(CFamilyFile& engine, IStringRecaser& recaser, ICheckRepairSink& sink)
{
    RecaseResult result;
    if (engine.IsReadOnly()) return result;
    CCheckRepair run(engine, engine.GetFilePath(), 1, sink);
    run.Recase(recaser, result);
    return result;
}
