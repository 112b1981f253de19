// exchange/GedcomDatePhrase.cpp
// The import's impossible-date rule (GedcomDatePhrase.h).
#include "exchange/GedcomDatePhrase.h"

#include <cwctype>

namespace {

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// True when the word at p is one of GEDCOM's twelve month names.
bool IsMonthWord(const std::wstring& v, size_t p)
{
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    if (p + 3 > v.size() || (p + 3 < v.size() && std::iswalpha(v[p + 3]))) return false;
    for (const wchar_t* m : kMonths) {
        size_t k = 0;
        while (k < 3 && (wchar_t)std::towupper(v[p + k]) == m[k]) ++k;
        if (k == 3) return true;
    }
    return false;
}

} // namespace

std::wstring GedcomImpossibleDatePhrase(const std::wstring& value)
{
    // A phrase already, which the library keeps as text ('(' is no part of
    // a date); keeps (2) for a value read back from an export.
    if (!value.empty() && value[0] == L'(') return std::wstring();
    bool impossible = false;
    wchar_t before = 0;   // the last character before the blanks ahead of i, 0 at the start
    for (size_t i = 0; i < value.size() && !impossible;) {
        const wchar_t c = value[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == L'-' && i + 1 < value.size() && IsAsciiDigit(value[i + 1]) && (i == 0 || IsBlank(value[i - 1])) &&
            !IsAsciiDigit(before)) {
            impossible = true;   // a sign, not a hyphen between two numbers ("1900 -1910")
        } else if (IsAsciiDigit(c)) {
            size_t j = i;
            int day = 0;
            while (j < value.size() && IsAsciiDigit(value[j])) {
                if (day < 100) day = day * 10 + (value[j] - L'0');
                ++j;
            }
            size_t k = j;
            while (k < value.size() && IsBlank(value[k])) ++k;
            // A day has one or two digits; a longer number is a year ("1850 DEC").
            if (j - i <= 2 && k > j && IsMonthWord(value, k) && (day < 1 || day > 31)) impossible = true;
            before = value[j - 1];
            i = j;
            continue;
        }
        before = c;
        ++i;
    }
    return impossible ? L"(" + value + L")" : std::wstring();
}
