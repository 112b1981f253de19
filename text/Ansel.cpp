// text/Ansel.cpp
// ANSEL codec (character set described in Ansel.h).
// Invariants:
//  (1) the encoder writes a character, its marks and its references only when
//      they and the terminator fit; the output is always terminated;
//  (2) the decoder never reads past nLength nor past a zero byte, and a mark
//      run is cut at the end of the input rather than read beyond it;
//  (3) the encoder writes the marks of a base in reverse order (the last
//      combining character first), the decoder puts marks without a
//      composition after the base in the reverse of their ANSEL order, so one
//      undoes the other.
// Calls: the combining-mark test and the canonical decompositions of the
// character database.
#include "text/Ansel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "afx/AfxString.h"
#include "text/Unicode.h"
#include "text/UnicodeTables.h"

namespace {

// ---------------------------------------------------------------------------
// Tables.

// Bytes 0x80-0xFF decoded alone (marks and prefixes have no entry here).
const uint16_t kSingle[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    0x00A0, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BE, 0x00AF,
    0x02BF, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0x00BB, 0x01A1, 0x01B0, 0x25AF, 0x25AE,
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x0065, 0x00BA, 0x00DF,
    0x0110, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0,      0,      0,      0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF,
};

// Mark bytes 0xE0-0xFE: combining character and spacing form (0 = none).
struct Mark { uint16_t combining, spacing; };
const Mark kMarks[31] = {
    {0x0309, 0x02C0}, {0x0300, 0x02CB}, {0x0301, 0x00B4}, {0x0302, 0x02C6}, {0x0303, 0x02DC},
    {0x0304, 0x00AF}, {0x0306, 0x02D8}, {0x0307, 0x02D9}, {0x0308, 0x00A8}, {0x030C, 0x02C7},
    {0x030A, 0x02DA}, {0xFE20, 0},      {0xFE21, 0},      {0x0315, 0x02BC}, {0x030B, 0x02DD},
    {0x0310, 0},      {0x0327, 0x00B8}, {0x0328, 0x02DB}, {0x0323, 0},      {0x0324, 0},
    {0x0325, 0},      {0x0333, 0x2017}, {0x0332, 0x005F}, {0x0326, 0},      {0x031C, 0},
    {0x032E, 0},      {0xFE22, 0},      {0xFE23, 0},      {0x0338, 0x002F}, {0,      0},
    {0x0313, 0x02BC},
};

inline bool IsMarkByte(uint8_t b) { return b >= 0xE0 && b <= 0xFE; }
inline bool IsPrefixByte(uint8_t b) { return b >= 0xD7 && b <= 0xD9; }
inline const Mark& MarkOf(uint8_t b) { return kMarks[b - 0xE0]; }

// Prefix tables: ASCII character -> character.
struct PrefixEntry { char ascii; uint16_t ch; };
const PrefixEntry kBoxDrawing[] = {   // after 0xD7
    {'A', 0x2550}, {'B', 0x2551}, {'C', 0x2557}, {'D', 0x255D}, {'E', 0x255A}, {'F', 0x2554},
    {'G', 0x2563}, {'H', 0x2569}, {'I', 0x2560}, {'J', 0x2566}, {'K', 0x256C}, {'L', 0x2562},
    {'M', 0x2567}, {'N', 0x255F}, {'O', 0x2564}, {'P', 0x2561}, {'Q', 0x2568}, {'R', 0x255E},
    {'S', 0x2565}, {'T', 0x256A}, {'U', 0x2591}, {'V', 0x2592}, {'W', 0x2593}, {'X', 0x2588},
    {'a', 0x2500}, {'b', 0x2502}, {'c', 0x2510}, {'d', 0x2518}, {'e', 0x2514}, {'f', 0x250C},
    {'g', 0x2524}, {'h', 0x2534}, {'i', 0x251C}, {'j', 0x252C}, {'k', 0x253C}, {'l', 0x2555},
    {'m', 0x255B}, {'n', 0x2558}, {'o', 0x2552}, {'p', 0x2556}, {'q', 0x255C}, {'r', 0x2559},
    {'s', 0x2553}, {'t', 0x256B}, {'u', 0x258C}, {'v', 0x2580}, {'w', 0x2590}, {'x', 0x2584},
    {'y', 0x25AA},
};
const PrefixEntry kGreek[] = {        // after 0xD8; small letters are these plus 0x20
    {'A', 0x0391}, {'B', 0x0392}, {'C', 0x03A5}, {'D', 0x0394}, {'E', 0x0395}, {'F', 0x03A6},
    {'G', 0x0393}, {'H', 0x03A8}, {'I', 0x0399}, {'K', 0x039A}, {'L', 0x039B}, {'M', 0x039C},
    {'N', 0x039D}, {'O', 0x039F}, {'P', 0x03A0}, {'Q', 0x03A7}, {'R', 0x03A1}, {'S', 0x03A3},
    {'T', 0x03A4}, {'U', 0x03A9}, {'V', 0x0398}, {'W', 0x0397}, {'X', 0x039E}, {'Z', 0x0396},
    {'$', 0x03C2},
};
const PrefixEntry kSymbols[] = {      // after 0xD9
    {' ', 0x0E3F}, {'!', 0x00A2}, {'"', 0x00A5}, {'#', 0x20A7}, {'$', 0x0192}, {'%', 0x00A4},
    {'&', 0x20A4}, {'\'', 0x20A0}, {'(', 0x20A1}, {')', 0x20A2}, {'*', 0x20A3}, {'+', 0x20A5},
    {',', 0x20A6}, {'-', 0x20A8}, {'.', 0x20A9}, {'/', 0x20AA}, {'0', 0x20AC}, {'1', 0x00B9},
    {'2', 0x00B2}, {'3', 0x00B3}, {'A', 0x00AA}, {'B', 0x00BA}, {'C', 0x00AB}, {'D', 0x00BB},
    {'E', 0x00A6}, {'F', 0x00B6}, {'G', 0x00A7}, {'H', 0x2310}, {'I', 0x2020}, {'J', 0x2021},
    {'L', 0x2122}, {'M', 0xFB01}, {'N', 0xFB02}, {'O', 0x2039}, {'P', 0x203A}, {'Q', 0x2030},
    {'R', 0x2026}, {'S', 0x201C}, {'T', 0x201D}, {'U', 0x201A}, {'V', 0x201E}, {'W', 0x2022},
    {'X', 0x2013}, {'Y', 0x00A0}, {'Z', 0x00B5}, {'a', 0x00BD}, {'b', 0x00BC}, {'c', 0x00BE},
    {'d', 0x221E}, {'e', 0x2205}, {'f', 0x2208}, {'g', 0x2229}, {'h', 0x00AC}, {'i', 0x2261},
    {'j', 0x00D7}, {'k', 0x2265}, {'l', 0x2264}, {'m', 0x00F7}, {'n', 0x2248}, {'o', 0x22C5},
    {'p', 0x2320}, {'q', 0x2321}, {'r', 0x221A}, {'s', 0x2215}, {'t', 0x2018}, {'u', 0x2019},
    {'v', 0x2014}, {'w', 0x00AD}, {'x', 0x17DB}, {'y', 0x20AD}, {'z', 0x20AE}, {'{', 0x20AF},
    {'|', 0x20AB},
};

// Character of prefix byte p followed by ASCII byte a; U+FFFD when none.
uint16_t PrefixChar(uint8_t p, uint8_t a)
{
    if (p == 0xD8 && a >= 'a' && a <= 'z') {
        uint16_t capital = PrefixChar(p, (uint8_t)(a - 0x20));
        return capital == 0xFFFD ? 0xFFFD : (uint16_t)(capital + 0x20);
    }
    const PrefixEntry* table = p == 0xD7 ? kBoxDrawing : p == 0xD8 ? kGreek : kSymbols;
    size_t n = p == 0xD7 ? std::size(kBoxDrawing) : p == 0xD8 ? std::size(kGreek) : std::size(kSymbols);
    for (size_t i = 0; i < n; ++i)
        if ((uint8_t)table[i].ascii == a) return table[i].ch;
    return 0xFFFD;
}

// Special letters and symbols written as one byte.
const std::pair<uint16_t, uint8_t> kSpecialBytes[] = {
    {0x0141, 0xA1}, {0x00D8, 0xA2}, {0x0110, 0xA3}, {0x00DE, 0xA4}, {0x00C6, 0xA5}, {0x0152, 0xA6},
    {0x02B9, 0xA7}, {0x00B7, 0xA8}, {0x266D, 0xA9}, {0x00AE, 0xAA}, {0x00B1, 0xAB}, {0x02BE, 0xAE},
    {0x02BF, 0xB0}, {0x0142, 0xB1}, {0x00F8, 0xB2}, {0x0111, 0xB3}, {0x00FE, 0xB4}, {0x00E6, 0xB5},
    {0x0153, 0xB6}, {0x02BA, 0xB7}, {0x0131, 0xB8}, {0x00A3, 0xB9}, {0x00F0, 0xBA}, {0x25AF, 0xBE},
    {0x25AE, 0xBF}, {0x00B0, 0xC0}, {0x2113, 0xC1}, {0x2117, 0xC2}, {0x00A9, 0xC3}, {0x266F, 0xC4},
    {0x00BF, 0xC5}, {0x00A1, 0xC6}, {0x00DF, 0xCF},
    {0x00D0, 0xA3}, {0x0189, 0xA3}, {0x02BC, 0xAE}, {0x02BB, 0xB0}, {0x2218, 0xC0}, {0x01C3, 0x21},
    {0x01A0, 0xAC}, {0x01A1, 0xBC}, {0x01AF, 0xAD}, {0x01B0, 0xBD},
};

// Spacing accents written as their mark byte and a space.
const std::pair<uint16_t, uint8_t> kSpacingAccents[] = {
    {0x00A8, 0xE8}, {0x00AF, 0xE5}, {0x00B4, 0xE2}, {0x00B8, 0xF0}, {0x02C0, 0xE0}, {0x02C6, 0xE3},
    {0x02C7, 0xE9}, {0x02C9, 0xE5}, {0x02CA, 0xE2}, {0x02CB, 0xE1}, {0x02CD, 0xF6}, {0x02D8, 0xE6},
    {0x02D9, 0xE7}, {0x02DA, 0xEA}, {0x02DB, 0xF1}, {0x02DC, 0xE4}, {0x02DD, 0xEE}, {0x2017, 0xF5},
};

// Precomposed letters written as their marks (last first) and their letter.
const std::pair<uint16_t, uint16_t> kPrecomposedRanges[] = {
    {0x00C0, 0x00C5}, {0x00C7, 0x00CF}, {0x00D1, 0x00D6}, {0x00D9, 0x00DD}, {0x00E0, 0x00E5},
    {0x00E7, 0x00EF}, {0x00F1, 0x00F6}, {0x00F9, 0x00FD}, {0x00FF, 0x010F}, {0x0112, 0x0125},
    {0x0128, 0x0130}, {0x0134, 0x0137}, {0x0139, 0x013E}, {0x0143, 0x0148}, {0x014C, 0x0151},
    {0x0154, 0x0165}, {0x0168, 0x017E}, {0x01CD, 0x01DC}, {0x01DE, 0x01E3}, {0x01E6, 0x01ED},
    {0x01F0, 0x01F0}, {0x01F4, 0x01F5}, {0x01FA, 0x01FD}, {0x03AA, 0x03AB}, {0x03CA, 0x03CB},
    {0x1E00, 0x1E05}, {0x1E08, 0x1E0D}, {0x1E10, 0x1E11}, {0x1E14, 0x1E17}, {0x1E1C, 0x1E2B},
    {0x1E2E, 0x1E33}, {0x1E36, 0x1E39}, {0x1E3E, 0x1E47}, {0x1E4C, 0x1E5D}, {0x1E60, 0x1E6D},
    {0x1E72, 0x1E73}, {0x1E78, 0x1E93}, {0x1E97, 0x1E99}, {0x1EA0, 0x1EAB}, {0x1EAE, 0x1EB5},
    {0x1EB8, 0x1EC5}, {0x1EC8, 0x1ED7}, {0x1EE4, 0x1EE7}, {0x1EF2, 0x1EF9},
};

// Letters with a dot below and a circumflex or breve: the dot below first.
const struct { uint16_t ch; uint8_t bytes[3]; } kDotBelowFirst[] = {
    {0x1EAC, {0xF2, 0xE3, 0x41}}, {0x1EAD, {0xF2, 0xE3, 0x61}}, {0x1EB6, {0xF2, 0xE6, 0x41}},
    {0x1EB7, {0xF2, 0xE6, 0x61}}, {0x1EC6, {0xF2, 0xE3, 0x45}}, {0x1EC7, {0xF2, 0xE3, 0x65}},
    {0x1ED8, {0xF2, 0xE3, 0x4F}}, {0x1ED9, {0xF2, 0xE3, 0x6F}},
};

// Letters with a line below, written with the underscore mark.
const std::pair<uint16_t, char> kLineBelow[] = {
    {0x1E06, 'B'}, {0x1E07, 'b'}, {0x1E0E, 'D'}, {0x1E0F, 'd'}, {0x1E34, 'K'}, {0x1E35, 'k'},
    {0x1E3A, 'L'}, {0x1E3B, 'l'}, {0x1E48, 'N'}, {0x1E49, 'n'}, {0x1E5E, 'R'}, {0x1E5F, 'r'},
    {0x1E6E, 'T'}, {0x1E6F, 't'}, {0x1E94, 'Z'}, {0x1E95, 'z'}, {0x1E96, 'h'},
};

// Mark byte of a combining character, 0 when it has none.
uint8_t MarkByteOf(uint16_t ch)
{
    for (int i = 0; i < 31; ++i)
        if (kMarks[i].combining == ch && ch != 0) return (uint8_t)(0xE0 + i);
    return 0;
}

// ---------------------------------------------------------------------------
// Encoder: the bytes of every base character, worked out once.

// Entry: bits 0-1 byte count (0: numeric reference), bits 8-31 the bytes.
class CEncoderTable {
public:
    CEncoderTable()
    {
        // Inverse of the prefix tables; the first prefix and character win.
        for (int p = 0xD9; p >= 0xD7; --p)
            for (int a = 0x7E; a >= 0x20; --a)
                if (uint16_t ch = PrefixChar((uint8_t)p, (uint8_t)a); ch != 0xFFFD)
                    m_prefix[ch] = (uint16_t)(p << 8 | a);
        for (uint32_t c = 1; c < 0x10000; ++c) m_entry[c] = Pack(BaseBytes((uint16_t)c));
        for (uint32_t c = 0x0300; c < 0x0370; ++c) m_markByte[c - 0x0300] = MarkByteOf((uint16_t)c);
    }
    // Writes the bytes of base ch into out (room for 8); returns their count.
    int Base(uint16_t ch, uint8_t* out, bool* usedRef) const
    {
        uint32_t e = m_entry[ch];
        int n = e & 3;
        if (n == 0) {
            *usedRef = true;
            return WriteNumericCharRef(reinterpret_cast<char*>(out), (wchar_t)ch, 8);
        }
        for (int i = 0; i < n; ++i) out[i] = (uint8_t)(e >> (8 + 8 * i));
        return n;
    }
    uint8_t MarkByte(uint16_t ch) const
    {
        if (ch >= 0x0300 && ch < 0x0370) return m_markByte[ch - 0x0300];
        return MarkByteOf(ch);
    }

private:
    struct Bytes { int n = 0; uint8_t b[3] = {}; };
    static uint32_t Pack(const Bytes& x)
    {
        uint32_t e = (uint32_t)x.n;
        for (int i = 0; i < x.n; ++i) e |= (uint32_t)x.b[i] << (8 + 8 * i);
        return e;
    }
    static Bytes Make(std::initializer_list<uint8_t> bytes)
    {
        Bytes x;
        for (uint8_t v : bytes) x.b[x.n++] = v;
        return x;
    }
    // The rules in order; the first that applies gives the bytes.
    Bytes BaseBytes(uint16_t c) const
    {
        if (c <= 0x7E) return Make({(uint8_t)c});
        for (const auto& r : kPrecomposedRanges) {
            if (c < r.first || c > r.second) continue;
            wchar_t parts[kMaxDecomposeUnits];
            int n = GetUnicodeBlockHandler((wchar_t)c)->Decompose((wchar_t)c, parts);
            Bytes letter = BaseBytes((uint16_t)parts[0]);
            if (n < 2 || letter.n == 0 || letter.n + n - 1 > 3) break;
            Bytes x;
            for (int i = n - 1; i >= 1; --i) {
                uint8_t m = MarkByteOf((uint16_t)parts[i]);
                if (!m) return Bytes();
                x.b[x.n++] = m;
            }
            for (int i = 0; i < letter.n; ++i) x.b[x.n++] = letter.b[i];
            return x;
        }
        for (const auto& d : kDotBelowFirst)
            if (d.ch == c) return Make({d.bytes[0], d.bytes[1], d.bytes[2]});
        for (const auto& l : kLineBelow)
            if (l.first == c) return Make({0xF6, (uint8_t)l.second});
        if ((c >= 0x1EDA && c <= 0x1EE3) || (c >= 0x1EE8 && c <= 0x1EF1)) {
            // Horn letter with one more mark: the mark, then the horn letter.
            wchar_t parts[kMaxDecomposeUnits];
            int n = GetUnicodeBlockHandler((wchar_t)c)->Decompose((wchar_t)c, parts);
            bool isO = parts[0] == L'O' || parts[0] == L'o';
            uint8_t horn = isO ? (parts[0] == L'O' ? 0xAC : 0xBC) : (parts[0] == L'U' ? 0xAD : 0xBD);
            if (n == 3) return Make({MarkByteOf((uint16_t)parts[2]), horn});
        }
        for (const auto& s : kSpecialBytes)
            if (s.first == c) return Make({s.second});
        for (const auto& s : kSpacingAccents)
            if (s.first == c) return Make({s.second, 0x20});
        if (uint8_t m = MarkByteOf(c)) return Make({m});
        if (c == 0x2044) return Make({0xD9, 0x73});
        if (c == 0x2219) return Make({0xD9, 0x57});
        if (m_prefix[c]) return Make({(uint8_t)(m_prefix[c] >> 8), (uint8_t)(m_prefix[c] & 0xFF)});
        if (c == 0xFFFD) return Make({0xFF});
        return Bytes();
    }

    uint16_t m_prefix[0x10000] = {};     // prefix byte << 8 | ASCII byte, 0 = none
    uint32_t m_entry[0x10000] = {};
    uint8_t m_markByte[0x70] = {};
};

const CEncoderTable& EncoderTable()
{
    static const CEncoderTable s_table;    // built on first use
    return s_table;
}

// ---------------------------------------------------------------------------
// Decoder compositions: an ASCII letter with one or two combining characters.

class CCompositions {
public:
    CCompositions()
    {
        using namespace unitables;
        for (size_t i = 0; i < g_decompositionCount; ++i) {
            const Decomposition& d = g_decompositions[i];
            const uint16_t* p = g_decompositionPool + d.nOffset;
            if (p[0] >= 0x80 || d.nLength < 2) continue;
            if (d.nLength == 3 && !TwoMarkResult(d.ch)) continue;
            uint64_t key = Key(p[0], p[1], d.nLength == 3 ? p[2] : 0);
            m_items.push_back({key, d.ch});
        }
        // The lower character wins among equal decompositions (U+00C5
        // before the Angstrom sign).
        std::sort(m_items.begin(), m_items.end());
        m_items.erase(std::unique(m_items.begin(), m_items.end(),
                                  [](const Item& a, const Item& b) { return a.key == b.key; }),
                      m_items.end());
    }
    uint16_t Find(uint16_t base, uint16_t c1, uint16_t c2) const
    {
        uint64_t key = Key(base, c1, c2);
        auto it = std::lower_bound(m_items.begin(), m_items.end(), Item{key, 0});
        return it != m_items.end() && it->key == key ? it->ch : 0;
    }

private:
    struct Item {
        uint64_t key;
        uint16_t ch;
        bool operator<(const Item& o) const { return key < o.key || (key == o.key && ch < o.ch); }
    };
    static uint64_t Key(uint16_t a, uint16_t b, uint16_t c) { return (uint64_t)a << 32 | (uint64_t)b << 16 | c; }
    // The characters a pair of marks over a letter may compose to.
    static bool TwoMarkResult(uint16_t ch)
    {
        static const uint16_t kRanges[][2] = {
            {0x01D5, 0x01DC}, {0x01FA, 0x01FB}, {0x1E08, 0x1E09}, {0x1E14, 0x1E17}, {0x1E1C, 0x1E1D},
            {0x1E2E, 0x1E2F}, {0x1E38, 0x1E39}, {0x1E4C, 0x1E4D}, {0x1E50, 0x1E53}, {0x1E5C, 0x1E5D},
            {0x1E64, 0x1E69}, {0x1E78, 0x1E7B}, {0x1EA4, 0x1EB7}, {0x1EBE, 0x1EC7}, {0x1ED0, 0x1ED9},
        };
        for (const auto& r : kRanges)
            if (ch >= r[0] && ch <= r[1]) return true;
        return false;
    }
    std::vector<Item> m_items;
};

const CCompositions& Compositions()
{
    static const CCompositions s_compositions;
    return s_compositions;
}

bool IsAsciiLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// One mark with an ASCII base keeps the two apart for these pairs.
bool NoComposition(uint8_t mark, uint8_t base)
{
    auto in = [base](const char* set) { return strchr(set, base) != nullptr; };
    switch (mark) {
    case 0xE0: return in("Aa");
    case 0xE1: return in("Nn");
    case 0xE5: return in("Yy");
    case 0xE7: return in("AaOo");
    case 0xE9: return in("GgHhKk");
    case 0xF0: return in("Ee");
    case 0xF1: return in("Oo");
    case 0xF3: return in("Uu");
    case 0xF7: return in("SsTt");
    case 0xFC: return in("<=>");
    default: return false;
    }
}

// Spacing form of a mark standing without base: its spacing character, a
// space and its combining character, or U+FFFD.
void AppendSpacing(std::wstring& out, uint8_t mark)
{
    if (IsPrefixByte(mark)) { out += (wchar_t)0xFFFD; return; }
    const Mark& m = MarkOf(mark);
    if (m.spacing) {
        out += (wchar_t)m.spacing;
    } else if (m.combining) {
        out += L' ';
        out += (wchar_t)m.combining;
    } else {
        out += (wchar_t)0xFFFD;
    }
}

// One mark (or prefix) byte over one base byte.
int DecodeOneMark(std::wstring& out, uint8_t mark, uint8_t base)
{
    if (base >= 0x20 && base <= 0x7F) {
        if (IsPrefixByte(mark)) { out += (wchar_t)PrefixChar(mark, base); return 1; }
        if (base == 0x20 || base == 0x7F) {
            if (mark == 0xFD) out += (wchar_t)0xFFFD;
            else AppendSpacing(out, mark);
            return 1;
        }
        const Mark& m = MarkOf(mark);
        if (mark == 0xFD) { out += (wchar_t)base; return 1; }
        if (mark == 0xF4) {     // ring below
            if (base == 'A' || base == 'a') out += (wchar_t)(base == 'A' ? 0x1E00 : 0x1E01);
            else if (IsAsciiLetter(base)) { out += (wchar_t)base; out += (wchar_t)0x0325; }
            else out += (wchar_t)base;
            return 1;
        }
        if (mark == 0xFC && strchr("LOlo", base)) {
            out += (wchar_t)(base == 'L' ? 0x0141 : base == 'O' ? 0x00D8 : base == 'l' ? 0x0142 : 0x00F8);
            return 1;
        }
        uint16_t composed = NoComposition(mark, base) ? 0 : Compositions().Find(base, m.combining, 0);
        if (composed) {
            out += (wchar_t)composed;
        } else {
            out += (wchar_t)base;
            out += (wchar_t)m.combining;
        }
        return 1;
    }
    if (base >= 0xA0 && base <= 0xCF) {
        static const struct { uint8_t mark, base; uint16_t ch; } kSpecial[] = {
            {0xE1, 0xAC, 0x1EDC}, {0xE1, 0xBC, 0x1EDD}, {0xE2, 0xA2, 0x01FE}, {0xE2, 0xA5, 0x01FC},
            {0xE2, 0xB2, 0x01FF}, {0xE2, 0xB5, 0x01FD}, {0xE5, 0xA5, 0x01E2}, {0xE5, 0xB5, 0x01E3},
            {0xF2, 0xAD, 0x1EF0}, {0xF2, 0xBD, 0x1EF1},
        };
        for (const auto& s : kSpecial)
            if (s.mark == mark && s.base == base) { out += (wchar_t)s.ch; return 1; }
        out += (wchar_t)kSingle[base - 0x80];
        if (IsMarkByte(mark) && MarkOf(mark).combining) out += (wchar_t)MarkOf(mark).combining;
        return 1;
    }
    if (base < 0x20) {
        // A control byte has no composition: the byte, then the mark.
        if (IsPrefixByte(mark)) { out += (wchar_t)0xFFFD; return 1; }
        out += (wchar_t)base;
        if (MarkOf(mark).combining) out += (wchar_t)MarkOf(mark).combining;
        return 1;
    }
    // 0x80-0x9F, 0xD0-0xD6, 0xDA-0xDF, 0xFF: a mark cannot stand on these.
    AppendSpacing(out, mark);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------

int WriteNumericCharRef(char* out, wchar_t ch, int room)
{
    if (!out) return 8;
    if (room < 8) return 0;
    unsigned v = (uint16_t)ch;
    out[0] = '&';
    out[1] = '#';
    for (int i = 6; i >= 2; --i) {
        out[i] = (char)('0' + v % 10);
        v /= 10;
    }
    out[7] = ';';
    return 8;
}

int UnicodeToAnsel(const wchar_t* text, char* out, int* pnCount, int capacity)
{
    *pnCount = 1;
    if (out && capacity > 0) out[0] = 0;
    if (!text) return kAnselTooManyMarks;

    const CEncoderTable& table = EncoderTable();
    const int kMaxMarks = 100;
    // Bytes of one character: marks, base, references of the kept marks.
    uint8_t unit[kMaxMarks + 8 + 8 * kMaxMarks];
    uint8_t marks[kMaxMarks];
    bool tooManyMarks = false, usedRef = false, incomplete = false;
    int count = 0;
    const wchar_t* p = text;
    while (*p) {
        uint16_t base = (uint16_t)*p++;
        const wchar_t* firstMark = p;
        while (*p && UniIsCombining(*p)) ++p;
        int nCombining = (int)(p - firstMark);
        int nMarks = 0;
        const wchar_t* keptFrom = p;    // combining characters written as references
        if (nCombining > kMaxMarks) {
            // The first 101 are dropped; the rest become bases of their own.
            tooManyMarks = true;
            p = firstMark + kMaxMarks + 1;
            keptFrom = p;
            nCombining = 0;
        }
        for (int i = 0; i < nCombining; ++i) {
            uint8_t m = table.MarkByte((uint16_t)firstMark[i]);
            if (!m) { keptFrom = firstMark + i; break; }
            marks[nMarks++] = m;
        }
        int n = 0;
        for (int i = nMarks - 1; i >= 0; --i) unit[n++] = marks[i];
        n += table.Base(base, unit + n, &usedRef);
        for (const wchar_t* k = keptFrom; k < p; ++k) {
            n += WriteNumericCharRef(reinterpret_cast<char*>(unit + n), *k, 8);
            usedRef = true;
        }
        if (out) {
            if (count + n + 1 > capacity) { incomplete = true; break; }   // keeps (1)
            memcpy(out + count, unit, n);
            out[count + n] = 0;
        }
        count += n;
    }
    *pnCount = count + 1;
    if (incomplete) return kAnselIncomplete;
    if (tooManyMarks) return kAnselTooManyMarks;
    return usedRef ? kAnselDoneWithRefs : kAnselDone;
}

int AnselDecodeSequence(std::wstring& out, const unsigned char* unit, int count)
{
    if (count < 2) {
        if (count == 1) out += (wchar_t)(unit[0] < 0x80 ? unit[0] : kSingle[unit[0] - 0x80]);
        return count == 1 ? 1 : 0;
    }
    uint8_t base = unit[count - 1];
    if (count == 2) return DecodeOneMark(out, unit[0], base);
    if (count == 3 && IsMarkByte(unit[0]) && IsMarkByte(unit[1]) && IsAsciiLetter(base)) {
        // ANSEL m1 m2 L is L + mark of m2 + mark of m1; the other order is
        // accepted too, except for the pairs that compose only one way.
        uint16_t c1 = MarkOf(unit[0]).combining, c2 = MarkOf(unit[1]).combining;
        uint16_t ch = Compositions().Find(base, c2, c1);
        if (!ch) {
            ch = Compositions().Find(base, c1, c2);
            if ((ch >= 0x01D5 && ch <= 0x01DC) || ch == 0x1E08 || ch == 0x1E09 || ch == 0x1E7A || ch == 0x1E7B)
                ch = 0;
        }
        if (ch) { out += (wchar_t)ch; return 1; }
    }
    size_t before = out.size();
    int r = AnselDecodeSequence(out, unit + 1, count - 1);
    if (out.size() == before) return 0;
    uint16_t outer = IsMarkByte(unit[0]) ? MarkOf(unit[0]).combining : 0;
    if (!outer) return 0;
    out += (wchar_t)outer;
    return r;
}

int AnselToUnicode(std::wstring& out, const char* ansel, int* pnConsumed, int nLength)
{
    if (pnConsumed) *pnConsumed = 0;
    if (!ansel) return 0;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(ansel);
    size_t len = nLength < 0 ? strlen(ansel) : (size_t)nLength;
    // Every unit yields at most one character per byte it spans, so the
    // output never outgrows the input's length (checked all the same).
    out.assign(len, L'\0');
    size_t o = 0;
    std::wstring unit;
    const int kMaxRun = 24;
    int result = 1;
    size_t pos = 0;
    while (pos < len && s[pos] != 0) {
        uint8_t b = s[pos];
        if (IsMarkByte(b) || IsPrefixByte(b)) {
            size_t run = 0;
            while (pos + run < len && (IsMarkByte(s[pos + run]) || IsPrefixByte(s[pos + run]))) ++run;
            bool hasBase = pos + run < len && s[pos + run] != 0;    // keeps (2)
            unit.clear();
            int r = run <= kMaxRun && hasBase ? AnselDecodeSequence(unit, s + pos, (int)run + 1) : 0;
            if (o + unit.size() > out.size()) out.resize(o + unit.size());
            for (wchar_t ch : unit) out[o++] = ch;
            if (!r) {
                result = 0;
                break;
            }
            pos += run + 1;
            continue;
        }
        if (b == '&' && pos + 8 <= len && s[pos + 1] == '#' && s[pos + 7] == ';') {
            unsigned v = 0;
            bool digits = true;
            for (size_t i = pos + 2; i < pos + 7; ++i) {
                if (s[i] < '0' || s[i] > '9') { digits = false; break; }
                v = v * 10 + (s[i] - '0');
            }
            if (digits && v >= 1 && v <= 0xFFFF) {
                out[o++] = (wchar_t)v;
                pos += 8;
                continue;
            }
        }
        out[o++] = (wchar_t)(b < 0x80 ? b : kSingle[b - 0x80]);
        ++pos;
    }
    out.resize(o);
    if (result == 0)
        while (pos < len && s[pos] != 0) ++pos;   // the rest is consumed without output
    if (pnConsumed) *pnConsumed = (int)pos;
    return result;
}

int AnselToUnicode(CString& out, const char* ansel, int* pnConsumed, int nLength)
{
    std::wstring text;
    int r = AnselToUnicode(text, ansel, pnConsumed, nLength);
    out = CString(text);
    return r;
}
