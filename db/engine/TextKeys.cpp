// db/engine/TextKeys.cpp
// Stored texts, sort names and key comparisons (see TextKeys.h).
#include "db/engine/TextKeys.h"

#include "text/Collate.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::wstring Utf8FieldToText(const uint8_t* field, int limit)
{
    if (limit <= 0) return std::wstring();
    std::vector<wchar_t> out((size_t)limit + 1);
    Utf8ToUtf16(out.data(), (const char*)field, limit);
    return std::wstring(out.data());
}

std::string TextToUtf8(const wchar_t* text, int capacity)
{
    if (!text || capacity < 1) return std::string();
    std::vector<char> out((size_t)capacity, 0);
    Utf16ToUtf8(text, out.data(), capacity);  // a cut text still ends in a zero
    return std::string(out.data());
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

std::wstring FormatIndexSortName(const std::wstring& name)
{
    std::wstring given, surname, suffix;
    SplitSlashName(name, given, surname, suffix);
    std::wstring out = surname + L", " + given;
    if (!suffix.empty()) {
        if (given.size() > 1) out += L' ';
        out += suffix;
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

int PrimaryKeyOf(const wchar_t* text, int length, uint8_t* out)
{
    static const CCollator s_collator;
    int used = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == 0 || used + CCollator::kMaxWeightBytes > kMaxPrimaryKey) return -1;
        const int n = s_collator.GetPrimaryWeights(text[i], out + used);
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
