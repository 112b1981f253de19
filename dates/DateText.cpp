// dates/DateText.cpp
// Case mapping, letter test and bounded writes shared by the date files.
// Calls: the system's character functions for characters outside ASCII.
#include "dates/DateText.h"

namespace datetext {

wchar_t Upper(wchar_t ch)
{
    if (ch < 0x80)
        return (ch >= L'a' && ch <= L'z') ? wchar_t(ch - 32) : ch;
    if (ch == 0x00DF)  // sharp s keeps its form as one unit
        return ch;
    return wchar_t(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(ch)))));
}

wchar_t Lower(wchar_t ch)
{
    if (ch < 0x80)
        return (ch >= L'A' && ch <= L'Z') ? wchar_t(ch + 32) : ch;
    return wchar_t(reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(ch)))));
}

bool IsLetter(wchar_t ch)
{
    if (ch < 0x80)
        return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
    if (ch == 0x00AA || ch == 0x00B5 || ch == 0x00BA)
        return false;
    return IsCharAlphaW(ch) != FALSE;
}

void ApplyCase(wchar_t* p, int len, int caseMode)
{
    if (caseMode != 0 && caseMode != 1)
        return;
    for (int i = (caseMode == 1 ? 1 : 0); i < len; ++i)
        p[i] = Lower(p[i]);
}

void UpperInPlace(std::wstring& s)
{
    for (wchar_t& c : s)
        c = Upper(c);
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
    unsigned v = neg ? 0u - unsigned(value) : unsigned(value);
    do {
        tmp[n++] = wchar_t(L'0' + v % 10);
        v /= 10;
    } while (v && n < 12);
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
