// db/engine/TextKeys.cpp
// Stored texts, sort names and key comparisons (see TextKeys.h).
#include "db/engine/TextKeys.h"

#include "text/Collate.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Field-sized texts are converted in a buffer on the stack; longer ones on
// the heap.
constexpr int kLocalUnits = 1024;

std::wstring Utf8FieldToText(const uint8_t* field, int limit)
{
    if (limit <= 0) return std::wstring();
    wchar_t local[kLocalUnits];
    std::vector<wchar_t> heap;
    wchar_t* out = local;
    if (limit + 1 > kLocalUnits) {
        heap.resize((size_t)limit + 1);
        out = heap.data();
    }
    out[0] = 0;
    Utf8ToUtf16(out, (const char*)field, limit);
    return std::wstring(out);
}

std::string TextToUtf8(const wchar_t* text, int capacity)
{
    if (!text || capacity < 1) return std::string();
    char local[kLocalUnits];
    std::vector<char> heap;
    char* out = local;
    if (capacity > kLocalUnits) {
        heap.resize((size_t)capacity);
        out = heap.data();
    }
    memset(out, 0, (size_t)capacity);
    Utf16ToUtf8(text, out, capacity);  // a cut text still ends in a zero
    return std::string(out);
}

static std::wstring Trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && UniIsBlank(s[b])) ++b;
    while (e > b && UniIsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void SplitSlashName(const std::wstring& name, std::wstring& given, std::wstring& surname,
                    std::wstring& suffix)
{
    const size_t first = name.find(L'/');
    if (first == std::wstring::npos) {
        given = Trim(name);
        surname.clear();
        suffix.clear();
        return;
    }
    const size_t last = name.rfind(L'/');
    given = Trim(name.substr(0, first));
    surname = last > first ? Trim(name.substr(first + 1, last - first - 1)) : std::wstring();
    suffix = Trim(name.substr(last + 1));
}

// The part of name[b..e) without blanks at either end, as a range.
static void TrimRange(const std::wstring& name, size_t& b, size_t& e)
{
    while (b < e && UniIsBlank(name[b])) ++b;
    while (e > b && UniIsBlank(name[e - 1])) --e;
}

// The parts of SplitSlashName as ranges of name, built into one string
// (a sort name is made for every name the index places).
std::wstring FormatIndexSortName(const std::wstring& name)
{
    size_t gb = 0, ge = name.size(), sb = 0, se = 0, xb = 0, xe = 0;
    const size_t first = name.find(L'/');
    if (first != std::wstring::npos) {
        const size_t last = name.rfind(L'/');
        ge = first;
        if (last > first) sb = first + 1, se = last;
        xb = last + 1, xe = name.size();
    }
    TrimRange(name, gb, ge);
    TrimRange(name, sb, se);
    TrimRange(name, xb, xe);
    std::wstring out;
    out.reserve((se - sb) + 2 + (ge - gb) + 1 + (xe - xb));
    out.append(name, sb, se - sb).append(L", ").append(name, gb, ge - gb);
    if (xe > xb) {
        if (ge - gb > 1) out += L' ';
        out.append(name, xb, xe - xb);
    }
    if (out.size() > 255) out.resize(255);
    return out;
}

static int Reduce(int r) { return r == 0 ? 0 : r > 0 ? 1 : 2; }

int CompareStringsExact(const wchar_t* key, const wchar_t* other)
{
    return Reduce(CompareCollated(key, other, 1));
}

int CompareStringsLoose(const wchar_t* key, const wchar_t* other)
{
    return Reduce(CompareCollated(key, other, 0));
}

int CompareStringsExactN(const wchar_t* key, int keyLength, const wchar_t* other, int otherLength)
{
    return Reduce(CompareCollatedN(key, keyLength, other, otherLength, 1));
}

int CompareStringsLooseN(const wchar_t* key, int keyLength, const wchar_t* other, int otherLength)
{
    return Reduce(CompareCollatedN(key, keyLength, other, otherLength, 0));
}

namespace {

// The primary weights of the first 0x300 characters (Latin scripts), looked
// up once: most texts of a family file are made of them.
class CPrimaryTable {
public:
    static constexpr int kChars = 0x300;
    static constexpr int kBytes = 7;
    CPrimaryTable()
    {
        uint8_t w[CCollator::kMaxWeightBytes];
        for (int c = 0; c < kChars; ++c) {
            const int n = m_collator.GetPrimaryWeights((wchar_t)c, w);
            m_count[c] = (int8_t)(n > kBytes ? -1 : n);  // -1: weighed each time
            if (n > 0 && n <= kBytes) memcpy(m_bytes[c], w, (size_t)n);
        }
    }
    // Writes the weights of ch to out; their count (0: none).
    int Weights(wchar_t ch, uint8_t* out) const
    {
        const unsigned c = (uint16_t)ch;
        if (c < (unsigned)kChars && m_count[c] >= 0) {
            memcpy(out, m_bytes[c], sizeof m_bytes[c]);  // out has kMaxWeightBytes of room
            return m_count[c];
        }
        return m_collator.GetPrimaryWeights(ch, out);
    }

private:
    CCollator m_collator;
    int8_t m_count[kChars];
    uint8_t m_bytes[kChars][kBytes + 1];
};

} // namespace

int PrimaryKeyOf(const wchar_t* text, int length, uint8_t* out)
{
    static const CPrimaryTable s_table;
    int used = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == 0 || used + CCollator::kMaxWeightBytes > kMaxPrimaryKey) return -1;
        const int n = s_table.Weights(text[i], out + used);
        if (n <= 0) return -1;
        used += n;
    }
    return used;
}

// 1 or 2 when the primary keys decide, 0 when the full comparison must.
static int ComparePrimaryKeys(const KeyedText& a, const KeyedText& b)
{
    if (a.keyLength < 0 || b.keyLength < 0 || !a.key || !b.key) return 0;
    const int c = memcmp(a.key, b.key, (size_t)std::min(a.keyLength, b.keyLength));
    if (c != 0) return c > 0 ? 1 : 2;
    if (a.keyLength != b.keyLength) return a.keyLength > b.keyLength ? 1 : 2;
    return 0;
}

int CompareKeyedExact(const KeyedText& key, const KeyedText& other)
{
    const int r = ComparePrimaryKeys(key, other);
    return r ? r : CompareStringsExactN(key.text, key.length, other.text, other.length);
}

int CompareKeyedLoose(const KeyedText& key, const KeyedText& other)
{
    const int r = ComparePrimaryKeys(key, other);
    return r ? r : CompareStringsLooseN(key.text, key.length, other.text, other.length);
}
