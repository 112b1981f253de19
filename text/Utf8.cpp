// text/Utf8.cpp
// UTF-16 <-> UTF-8 conversion (contract in Utf8.h).
// Invariants:
//  (1) the writer never writes past the capacity it is given; whatever it
//      has written is zero-terminated after a whole character;
//  (2) the reader never reads past the byte limit nor past a zero byte, even
//      when a lead byte announces more bytes than remain;
//  (3) the reader writes at most one unit per source byte consumed (two for a
//      four-byte sequence), plus the terminator.
// Calls: nothing outside this file.
#include "text/Utf8.h"

#include <cstdint>

namespace {

// Value subtracted after summing a sequence of k following bytes: removes the
// lead-byte marks and the 0x80 of every continuation byte.
const uint32_t kSequenceOffset[6] = {
    0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u,
};

// Following bytes announced by a lead byte.
inline int FollowingBytes(uint8_t lead)
{
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// Writes the UTF-8 form of code point cp (at most 0x10FFFF) into p; returns
// its length.
inline int EncodeCodePoint(uint32_t cp, uint8_t* p)
{
    if (cp < 0x80) { p[0] = (uint8_t)cp; return 1; }
    if (cp < 0x800) {
        p[0] = (uint8_t)(0xC0 | (cp >> 6));
        p[1] = (uint8_t)(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        p[0] = (uint8_t)(0xE0 | (cp >> 12));
        p[1] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
        p[2] = (uint8_t)(0x80 | (cp & 0x3F));
        return 3;
    }
    p[0] = (uint8_t)(0xF0 | (cp >> 18));
    p[1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
    p[2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
    p[3] = (uint8_t)(0x80 | (cp & 0x3F));
    return 4;
}

inline int EncodedLength(uint32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

} // namespace

bool ConvertUtf16ToUtf8(const wchar_t* src, char* out, int* pnCount, int capacity)
{
    *pnCount = 0;
    if (!src) return false;
    uint8_t* dst = reinterpret_cast<uint8_t*>(out);
    // Keeps (1): a zero capacity gets nothing written, not even the zero.
    if (dst && capacity > 0) dst[0] = 0;

    int count = 0;
    for (const wchar_t* p = src; *p; ++p) {
        uint32_t cp = (uint16_t)*p;
        if (cp >= 0xD800 && cp <= 0xDBFF && (uint16_t)p[1] >= 0xDC00 && (uint16_t)p[1] <= 0xDFFF) {
            cp = (cp - 0xD800) * 0x400 + ((uint16_t)p[1] - 0xDC00) + 0x10000;
            ++p;
        }
        if (!dst) { count += EncodedLength(cp); continue; }
        int len = EncodedLength(cp);
        if (count + len + 1 > capacity) {
            *pnCount = count + len + 1;
            return false;
        }
        EncodeCodePoint(cp, dst + count);
        count += len;
        dst[count] = 0;
    }
    *pnCount = count + 1;
    return true;
}

bool ConvertUtf8ToUtf16(wchar_t* out, const char* src, int* pnRead, int nLimit)
{
    out[0] = 0;
    *pnRead = 0;
    if (!src) return false;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    int pos = 0;        // bytes consumed
    int n = nLimit;     // bytes still allowed
    wchar_t* o = out;
    while (n > 0 && s[pos] != 0) {
        uint8_t lead = s[pos];
        --n;
        int k = FollowingBytes(lead);
        uint32_t v;
        bool cut = false;
        if (k > n) {
            cut = true;                   // the limit cuts the sequence
        } else {
            v = lead;
            for (int i = 1; i <= k; ++i) {
                uint8_t b = s[pos + i];
                if (b == 0) { cut = true; break; }  // keeps (2): stop at the terminator
                v = v * 64 + b;
            }
        }
        if (cut) {
            // The sequence cannot be completed: U+FFFD ends the text; the cut
            // bytes are not counted as consumed.
            *o++ = 0xFFFD;
            break;
        }
        v -= kSequenceOffset[k];
        pos += k + 1;
        n -= k;
        if (v <= 0xFFFF) {
            *o++ = (wchar_t)v;
        } else if (v <= 0x10FFFF) {
            v -= 0x10000;
            *o++ = (wchar_t)(0xD800 + (v >> 10));
            *o++ = (wchar_t)(0xDC00 + (v & 0x3FF));
        } else {
            *o++ = 0xFFFD;
        }
    }
    *o = 0;
    *pnRead = pos;
    return true;
}

int Utf16ToUtf8(const wchar_t* src, char* out, int capacity)
{
    int count = 0;
    return ConvertUtf16ToUtf8(src, out, &count, capacity) ? count : -1;
}

int Utf8ToUtf16(wchar_t* out, const char* src, int nLimit)
{
    int read = 0;
    return ConvertUtf8ToUtf16(out, src, &read, nLimit) ? read : -1;
}

namespace {

// Bytes of the UTF-8 form of the character at text[i]; *units gets 2 for a
// surrogate pair, else 1.
int Utf8CharBytes(const std::wstring& text, size_t i, size_t* units)
{
    const wchar_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    *units = pair ? 2 : 1;
    return pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

} // namespace

std::wstring FitUtf8(const std::wstring& text, int bytes)
{
    int used = 0;
    size_t i = 0, units = 1;
    while (i < text.size()) {
        const int need = Utf8CharBytes(text, i, &units);
        if (used + need > bytes) break;
        used += need;
        i += units;
    }
    return text.substr(0, i);
}

int Utf8Length(const std::wstring& text)
{
    int used = 0;
    size_t units = 1;
    for (size_t i = 0; i < text.size(); i += units) used += Utf8CharBytes(text, i, &units);
    return used;
}
