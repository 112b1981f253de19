// dates/DateText.cpp
// Word case and bounded writes shared by the date files.
// Calls: the program's Unicode case mapping.
#include "dates/DateText.h"

#include "text/Unicode.h"

namespace datetext {

// Changes words in place and writes text and decimal numbers into fixed buffers, where end stands
// one past the last slot and one slot is kept for the terminating zero.
void ApplyCase(wchar_t* p, int len, int caseMode)
{
    if (caseMode != 0 && caseMode != 1)
        return;
    for (int i = (caseMode == 1 ? 1 : 0); i < len; ++i)
        p[i] = UniCharLower(p[i]);
}

void UpperInPlace(std::wstring& s)
{
    for (wchar_t& c : s)
        c = UniCharUpper(c);
}

bool Append(wchar_t* buf, wchar_t* end, wchar_t** pos, const wchar_t* src, int len)
{
    if (len < 0 || *pos + len >= end)
        return false;
    for (int i = 0; i < len; ++i)
        (*pos)[i] = src[i];
    *pos += len;
    **pos = 0;
    return true;
}

int WriteNumber(wchar_t* buf, wchar_t* end, int value, int minDigits)
{
    wchar_t tmp[16];
    int n = 0;
    bool neg = value < 0;
    // Negating as unsigned keeps the lowest int defined: -2147483648 becomes 2147483648, and its
    // digits then come out last digit first.
    unsigned v = neg ? 0u - unsigned(value) : unsigned(value);
    do {
        tmp[n++] = wchar_t(L'0' + v % 10);
        v /= 10;
    } while (v && n < 12);
    // Padding goes in before the sign, so -5 with minDigits 3 is written as -005.
    while (n < minDigits && n < 12)
        tmp[n++] = L'0';
    if (neg)
        tmp[n++] = L'-';
    if (buf + n >= end)
        return 0;
    for (int i = 0; i < n; ++i)
        buf[i] = tmp[n - 1 - i];
    buf[n] = 0;
    return n;
}

int FirstAlternativeLength(const std::wstring& entry)
{
    size_t semi = entry.find(L';');
    return int(semi == std::wstring::npos ? entry.size() : semi);
}

} // namespace datetext
