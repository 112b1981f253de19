// text/Collate.cpp
// Multi-level comparison of UTF-16 texts by per-character byte weights.
// Invariants:
//  (1) a weight byte is never 0 inside a level; 0 ends a level string;
//  (2) a weight buffer reserves kMaxWeightBytes per character plus one
//      character's worth, so no character's weights can overflow it;
//  (3) texts that together need less than the static area compare without
//      allocating; comparisons never nest (one GUI thread);
//  (4) the primary level is compared as the weights are produced and usually
//      decides at the first differing character.
// Calls: the generated weights of dates/CollationTables.cpp and the case
// mapping of dates/Unicode.h.
#include "text/Collate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "text/CollationTables.h"
#include "text/Unicode.h"

using namespace colltables;

static_assert(CCollator::kMaxWeightBytes == kMaxPrimaryBytes, "weight buffer size follows the tables");

namespace {

// Room for two texts of together 126 units after their common prefix.
const size_t kStaticAreaSize = 128 * CCollator::kMaxWeightBytes;
uint8_t g_staticArea[kStaticAreaSize];

inline size_t BufferSize(int n) { return (size_t)(n + 1) * CCollator::kMaxWeightBytes; }

// Two bytes (group, position) of the i-th place of a run that starts at
// group byte g0 and uses second bytes 02..FF.
inline int WriteRunWeight(int i, uint8_t g0, uint8_t* out)
{
    out[0] = (uint8_t)(g0 + i / 254);
    out[1] = (uint8_t)(0x02 + i % 254);
    return 2;
}

// Hangul: the leading consonant U+1100+L stands right before the 588
// syllables it begins; the blocks spread so that U+AC00 weighs 80 03 and
// U+D7A3 AC C0. Position p weighs 80+p/254, 02+p%254.
int HangulWeights(uint16_t c, uint8_t* out)
{
    const int kSpan = 44 * 254 + 0xBE - 587 - 1;   // first position of the last block - 1
    int l, rest, pos;
    if (c <= 0x1112) {
        l = c - 0x1100;
        rest = -1;
    } else {
        l = (c - 0xAC00) / 588;
        rest = (c - 0xAC00) % 588;
    }
    pos = 1 + (l * kSpan * 2 + 18) / 36 + rest;     // rounded l * kSpan / 18
    return WriteRunWeight(pos, 0x80, out);
}

// Weights of a computed range, or -1 when ch is looked up in the tables.
int FormulaWeights(uint16_t c, uint8_t* out)
{
    if (c >= 0x4E00 && c <= 0x9FA5) return WriteRunWeight(c - 0x4E00, 0x9E, out);
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x1112)) return HangulWeights(c, out);
    if (c >= 0xD800 && c <= 0xDFFF) {
        uint8_t hi = c >> 8, lo = c & 0xFF;
        if (hi == 0xD9 || hi == 0xDA) return 0;       // pages without weights
        static const uint8_t kGroup[8] = {0x41, 0, 0, 0x42, 0x43, 0x44, 0x45, 0x45};
        out[0] = kGroup[hi - 0xD8];
        out[1] = (uint8_t)(0x02 + (lo >> 4) + (hi == 0xDF ? 0x10 : 0));
        out[2] = (uint8_t)(0x02 + (lo & 0x0F));
        return 3;
    }
    if (c >= 0xE000 && c <= 0xF8FF) {
        out[0] = (uint8_t)(0xE5 + ((c >> 8) - 0xE0));
        out[1] = (uint8_t)(0x02 + ((c & 0xFF) >> 4));
        out[2] = (uint8_t)(0x02 + (c & 0x0F));
        return 3;
    }
    return -1;
}

// Copies a pool entry (length byte, then bytes) to out; returns its length.
inline int CopyPoolEntry(const uint8_t* pool, uint16_t offset, uint8_t* out)
{
    int n = pool[offset];
    memcpy(out, pool + offset + 1, n);
    return n;
}

// Which high bytes hold characters with more than four primary bytes.
struct ExtraPages {
    bool page[256] = {};
    ExtraPages()
    {
        for (size_t i = 0; i < g_primaryExtraCount; ++i) page[g_primaryExtras[i].ch >> 8] = true;
    }
};

// Special weight w of the characters ignorable on level 1 (0 = none).
uint8_t SpecialWeight(uint16_t c)
{
    if (c >= 0x0001 && c <= 0x0008) return (uint8_t)(0x03 + c - 0x0001);
    if (c >= 0x000E && c <= 0x001F) return (uint8_t)(0x0B + c - 0x000E);
    if (c >= 0x007F && c <= 0x009F) return (uint8_t)(0x1D + c - 0x007F);
    if (c >= 0x064B && c <= 0x0650) return (uint8_t)(0xA0 + c - 0x064B);
    static const struct { uint16_t ch; uint8_t w; } kTable[] = {
        {0x0027, 0x80}, {0x002D, 0x82}, {0x00AD, 0x83}, {0x0652, 0xA6},
        {0x2010, 0x84}, {0x2011, 0x85}, {0x2012, 0x88}, {0x2013, 0x89}, {0x2014, 0x8B},
        {0x2015, 0x8C}, {0x2027, 0x86}, {0x2043, 0x87}, {0x207B, 0x82}, {0x208B, 0x82},
        {0x301C, 0x8D}, {0x3030, 0x8E}, {0xFE31, 0x8F}, {0xFE32, 0x90}, {0xFE58, 0x8A},
        {0xFE63, 0x81}, {0xFE70, 0xA0}, {0xFE71, 0xA0}, {0xFE72, 0xA1}, {0xFE74, 0xA2},
        {0xFE76, 0xA3}, {0xFE77, 0xA3}, {0xFE78, 0xA4}, {0xFE79, 0xA4}, {0xFE7A, 0xA5},
        {0xFE7B, 0xA5}, {0xFE7E, 0xA6}, {0xFE7F, 0xA6}, {0xFF07, 0x80}, {0xFF0D, 0x82},
    };
    for (const auto& e : kTable)
        if (e.ch == c) return e.w;
    return 0;
}

bool IsSmallKana(uint16_t c)
{
    static const uint16_t kSmall[] = {
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE,
        0x30F5, 0x30F6,
    };
    if (c >= 0xFF67 && c <= 0xFF6F) return true;
    return std::find(std::begin(kSmall), std::end(kSmall), c) != std::end(kSmall);
}

} // namespace

// ---------------------------------------------------------------------------
// Weights of one character.

int CCollator::GetPrimaryWeights(wchar_t ch, uint8_t* out) const
{
    uint16_t c = (uint16_t)ch;
    int n = FormulaWeights(c, out);
    if (n >= 0) return n;
    uint32_t e = unitables::Lookup(g_primaryBlockOf, g_primaryBlocks, c);
    n = 0;
    while (e) {
        out[n++] = (uint8_t)(e & 0xFF);
        e >>= 8;
    }
    static const ExtraPages s_extraPages;
    if (n == 4 && s_extraPages.page[c >> 8]) {
        const PrimaryExtra* end = g_primaryExtras + g_primaryExtraCount;
        const PrimaryExtra* x = std::lower_bound(g_primaryExtras, end, c,
            [](const PrimaryExtra& p, uint16_t v) { return p.ch < v; });
        if (x != end && x->ch == c) {
            memcpy(out + 4, g_primaryExtraPool + x->nOffset, x->nLength);
            n += x->nLength;
        }
    }
    return n;
}

int CCollator::GetDiacriticWeights(wchar_t ch, uint8_t* out) const
{
    return CopyPoolEntry(g_diacriticPool, unitables::Lookup(g_diacriticBlockOf, g_diacriticBlocks, (uint16_t)ch), out);
}

int CCollator::GetCaseWeights(wchar_t ch, uint8_t* out) const
{
    return CopyPoolEntry(g_casePool, unitables::Lookup(g_caseBlockOf, g_caseBlocks, (uint16_t)ch), out);
}

// [C4 when small] FF 02 [C4 when katakana] FF [C4 when half-width] FF, for
// hiragana, katakana, circled katakana and half-width katakana only.
int CCollator::GetKanaWeights(wchar_t ch, uint8_t* out) const
{
    uint16_t c = (uint16_t)ch;
    bool hiragana = c >= 0x3041 && c <= 0x3094;
    bool katakana = (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x32D0 && c <= 0x32FE);
    bool halfWidth = (c >= 0xFF66 && c <= 0xFF6F) || (c >= 0xFF71 && c <= 0xFF9D);
    if (!hiragana && !katakana && !halfWidth) return 0;
    int n = 0;
    if (IsSmallKana(c)) out[n++] = 0xC4;
    out[n++] = 0xFF;
    out[n++] = 0x02;
    if (katakana || halfWidth) out[n++] = 0xC4;
    out[n++] = 0xFF;
    if (halfWidth) out[n++] = 0xC4;
    out[n++] = 0xFF;
    return n;
}

int CCollator::GetSpecialWeights(wchar_t ch, uint8_t* out) const
{
    uint8_t w = SpecialWeight((uint16_t)ch);
    if (!w) return 0;
    out[0] = 0x80;
    out[1] = 0x07;
    out[2] = 0x06;
    out[3] = w;
    return 4;
}

bool CCollator::MatchCaseVariants(wchar_t a1, wchar_t a2, wchar_t b1, wchar_t b2) const
{
    return UniCharLower(a1) == UniCharLower(b1) && UniCharLower(a2) == UniCharLower(b2);
}

// ---------------------------------------------------------------------------
// Comparison.

// Writes the level string of s[0..n): each character's weights in order,
// trailing 02 bytes removed when trimTwos, then a 0. Returns its length
// without the 0.
int CCollator::LevelString(WeightFn fn, const wchar_t* s, int n, bool trimTwos, uint8_t* out) const
{
    int len = 0;
    for (int i = 0; i < n; ++i) len += (this->*fn)(s[i], out + len);
    if (trimTwos)
        while (len > 0 && out[len - 1] == 0x02) --len;
    out[len] = 0;
    return len;
}

int CCollator::CompareLevels(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase,
                             uint8_t* bufA, uint8_t* bufB) const
{
    // Phase 1: primary weights, compared as they are produced (keeps (4)).
    int ia = 0, ib = 0, totalA = 0, totalB = 0, c = 0;
    while (ia < nA || ib < nB) {
        if (ia < nA) totalA += GetPrimaryWeights(a[ia++], bufA + totalA);
        if (ib < nB) totalB += GetPrimaryWeights(b[ib++], bufB + totalB);
        int m = std::min(totalA, totalB);
        if (m > c) {
            for (int i = c; i < m; ++i)
                if (bufA[i] != bufB[i]) return bufA[i] < bufB[i] ? -1 : 1;
            c = m;
            continue;
        }
        // Nothing new to compare: when only one text has characters left,
        // it is the greater, whatever weights they would produce.
        bool leftA = ia < nA, leftB = ib < nB;
        if (leftA && leftB) continue;
        if (!leftA && !leftB) break;
        return leftA ? 1 : -1;
    }
    if (totalA != totalB) return totalA > totalB ? 1 : -1;

    // Phase 2: the other levels over the whole remainders.
    struct Level { WeightFn fn; bool trim; bool use; } levels[] = {
        {&CCollator::GetDiacriticWeights, true, true},
        {&CCollator::GetCaseWeights, true, withCase},
        {&CCollator::GetKanaWeights, false, true},
        {&CCollator::GetSpecialWeights, false, true},
    };
    for (const Level& lv : levels) {
        if (!lv.use) continue;
        int lenA = LevelString(lv.fn, a, nA, lv.trim, bufA);
        LevelString(lv.fn, b, nB, lv.trim, bufB);
        // Over the first string including its terminator; B's terminator
        // ends the walk at the latest, as A's bytes before its own are not 0.
        for (int i = 0; i <= lenA; ++i)
            if (bufA[i] != bufB[i]) return bufA[i] < bufB[i] ? -1 : 1;
    }
    return 0;
}

int CCollator::CompareWeights(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase) const
{
    size_t sizeA = BufferSize(nA), sizeB = BufferSize(nB);
    if (sizeA + sizeB < kStaticAreaSize)     // keeps (3)
        return CompareLevels(a, nA, b, nB, withCase, g_staticArea, g_staticArea + sizeA);
    uint8_t* heap = (uint8_t*)malloc(sizeA + sizeB);
    if (!heap) return 0;
    int r = CompareLevels(a, nA, b, nB, withCase, heap, heap + sizeA);
    free(heap);
    return r;
}

int CCollator::CompareN(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase) const
{
    nA = std::max(nA, 0);
    nB = std::max(nB, 0);
    int k = 0;
    int limit = std::min(nA, nB);
    while (k < limit && a[k] == b[k] && a[k] != 0) ++k;
    bool endA = k == nA || a[k] == 0;
    bool endB = k == nB || b[k] == 0;
    if (endA && endB) return 0;
    if (endA) return -1;
    if (endB) return 1;
    return CompareWeights(a + k, nA - k, b + k, nB - k, withCase);
}

int CCollator::Compare(const wchar_t* a, const wchar_t* b, bool withCase) const
{
    return CompareN(a, (int)wcslen(a), b, (int)wcslen(b), withCase);
}

uint8_t* CCollator::MakeSortKey(const wchar_t* s, bool withCase) const
{
    int n = (int)wcslen(s);
    if (n == 0) {
        uint8_t* key = (uint8_t*)malloc(1);
        if (key) key[0] = 0;
        return key;
    }
    // Five levels of at most kMaxWeightBytes per character, four separators
    // and the terminator; each level string briefly adds its own 0.
    uint8_t* key = (uint8_t*)malloc((size_t)n * kMaxWeightBytes * 5 + 6);
    if (!key) return nullptr;
    int len = LevelString(&CCollator::GetPrimaryWeights, s, n, false, key);
    key[len++] = 0x01;
    len += LevelString(&CCollator::GetDiacriticWeights, s, n, true, key + len);
    key[len++] = 0x01;
    if (withCase) len += LevelString(&CCollator::GetCaseWeights, s, n, true, key + len);
    key[len++] = 0x01;
    len += LevelString(&CCollator::GetKanaWeights, s, n, false, key + len);
    key[len++] = 0x01;
    len += LevelString(&CCollator::GetSpecialWeights, s, n, false, key + len);
    key[len] = 0;
    return key;
}

int16_t CompareCollated(const wchar_t* a, const wchar_t* b, int withCase)
{
    static const CCollator s_collator;
    return (int16_t)s_collator.Compare(a, b, withCase != 0);
}

int16_t CompareCollatedN(const wchar_t* a, int nA, const wchar_t* b, int nB, int withCase)
{
    static const CCollator s_collator;
    return (int16_t)s_collator.CompareN(a, nA, b, nB, withCase != 0);
}
