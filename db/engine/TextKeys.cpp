// db/engine/TextKeys.cpp
// Stored texts, sort names and key comparisons (see TextKeys.h).
#include "db/engine/TextKeys.h"

#include "text/Collate.h"
#include "text/Unicode.h"
#include "text/Utf8.h"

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
