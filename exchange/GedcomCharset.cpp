// exchange/GedcomCharset.cpp
// Encoding of GEDCOM lines in the four character sets (GedcomCharset.h).
#include "exchange/GedcomCharset.h"

#include "text/Ansel.h"
#include "text/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <vector>

const wchar_t* GedcomCharsetName(int charset)
{
    switch (charset) {
    case kGedcomUnicode: return L"UNICODE";
    case kGedcomAnsel: return L"ANSEL";
    case kGedcomAnsi: return L"ANSI";
    default: return L"UTF-8";
    }
}

unsigned GedcomAnsiCodePage()
{
    return GetACP();
}

std::string GedcomByteOrderMark(int charset)
{
    if (charset == kGedcomUnicode) return std::string("\xFF\xFE", 2);
    if (charset == kGedcomAnsel || charset == kGedcomAnsi) return std::string();
    return std::string("\xEF\xBB\xBF", 3);
}

namespace {

// Appends characters below 0x80 as their own bytes.
void AppendNarrowed(const std::wstring& text, std::string& out)
{
    const size_t at = out.size();
    out.resize(at + text.size());
    char* p = &out[0] + at;
    for (wchar_t c : text) *p++ = (char)c;
}

} // namespace

void EncodeGedcomText(const std::wstring& text, int charset, std::string& out)
{
    switch (charset) {
    case kGedcomUnicode: {
        const size_t at = out.size();
        out.resize(at + text.size() * 2);
        char* p = &out[0] + at;
        for (wchar_t ch : text) {
            *p++ = (char)(ch & 0xFF);
            *p++ = (char)(ch >> 8);
        }
        return;
    }
    case kGedcomAnsel: {
        // ANSEL writes the characters 1 to 0x7E as themselves: a text of
        // them alone (most lines) is copied.
        size_t plain = 0;
        while (plain < text.size() && text[plain] > 0 && text[plain] < 0x7F) ++plain;
        if (plain == text.size()) {
            AppendNarrowed(text, out);
            return;
        }
        // A line fits the buffer on the stack; a longer text is counted
        // first and converted into one of its size.
        char local[4096];
        int written = 0;
        if (UnicodeToAnsel(text.c_str(), local, &written, (int)sizeof local) != kAnselIncomplete) {
            out.append(local, written > 0 ? (size_t)written - 1 : 0);
            return;
        }
        int need = 0;
        UnicodeToAnsel(text.c_str(), nullptr, &need, 0);
        std::vector<char> buf((size_t)need + 1);
        UnicodeToAnsel(text.c_str(), buf.data(), &written, (int)buf.size());
        out.append(buf.data(), written > 0 ? (size_t)written - 1 : 0);
        return;
    }
    case kGedcomAnsi: {
        // ANSI is the machine's code page; keeps (7).
        if (text.empty()) return;
        // The ANSI code pages write the characters below 0x80 as
        // themselves: a text of them alone (most lines) is copied.
        size_t plain = 0;
        while (plain < text.size() && text[plain] < 0x80) ++plain;
        if (plain == text.size()) {
            AppendNarrowed(text, out);
            return;
        }
        const UINT page = GedcomAnsiCodePage();
        const int need = WideCharToMultiByte(page, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
        if (need <= 0) return;
        const size_t at = out.size();
        out.resize(at + (size_t)need);
        WideCharToMultiByte(page, 0, text.data(), (int)text.size(), &out[at], need, nullptr, nullptr);
        return;
    }
    default: {
        // Up to the first zero, as a zero-terminated text. A lone surrogate
        // has no UTF-8 form: it goes out as U+FFFD, so the file never holds
        // bytes that are not UTF-8. The bytes are written into room made
        // once (three bytes a unit at most: a pair makes four of two).
        const size_t n = text.size(), at = out.size();
        out.resize(at + n * 3);
        char* const start = &out[0] + at;
        char* p = start;
        for (size_t i = 0; i < n; ++i) {
            uint32_t c = (uint16_t)text[i];
            if (c == 0) break;
            if (c < 0x80) {
                *p++ = (char)c;
                continue;
            }
            if (c >= 0xD800 && c <= 0xDFFF) {
                const uint32_t next = i + 1 < n ? (uint16_t)text[i + 1] : 0;
                if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                    ++i;
                } else {
                    c = 0xFFFD;
                }
            }
            if (c < 0x800) {
                *p++ = (char)(0xC0 | c >> 6);
            } else if (c < 0x10000) {
                *p++ = (char)(0xE0 | c >> 12);
                *p++ = (char)(0x80 | (c >> 6 & 0x3F));
            } else {
                *p++ = (char)(0xF0 | c >> 18);
                *p++ = (char)(0x80 | (c >> 12 & 0x3F));
                *p++ = (char)(0x80 | (c >> 6 & 0x3F));
            }
            *p++ = (char)(0x80 | (c & 0x3F));
        }
        out.resize(at + (size_t)(p - start));
        return;
    }
    }
}

// ---- reading ------------------------------------------------------------------------

std::wstring GedcomUpper(std::wstring text)
{
    for (wchar_t& c : text) c = (wchar_t)std::towupper(c);
    return text;
}

namespace {

// Reads the sequence that starts with the byte s[i] (0x80 or above) of
// s[0, n): true with its code point in v when it is a whole, shortest
// sequence of a scalar value; used gets the bytes read (for a bad one, the
// lead byte and the continuation bytes read with it, which one U+FFFD
// stands for).
bool ReadUtf8Sequence(const uint8_t* s, size_t n, size_t i, uint32_t& v, size_t& used)
{
    const uint8_t b = s[i];
    int follow = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
    if (b >= 0xF5) follow = -1;
    v = follow == 1 ? b & 0x1F : follow == 2 ? b & 0x0F : b & 0x07;
    int k = 1;
    for (; follow > 0 && k <= follow && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) v = v << 6 | (s[i + k] & 0x3F);
    const bool whole = follow > 0 && k == follow + 1;
    const bool shortest = whole && (follow == 1 || (follow == 2 && v >= 0x800) || (follow == 3 && v >= 0x10000));
    if (!whole || !shortest || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        used = follow > 0 ? (size_t)k : 1;
        return false;
    }
    used = (size_t)follow + 1;
    return true;
}

} // namespace

size_t DecodeUtf8Strict(const char* bytes, size_t n, std::wstring& out)
{
    const uint8_t* s = (const uint8_t*)bytes;
    size_t bad = 0, i = 0;
    // No sequence gives more UTF-16 units than it has bytes (four bytes, a
    // surrogate pair; a bad one, one U+FFFD), so the room is made once and
    // written through a pointer, then cut to what was written.
    const size_t base = out.size();
    out.resize(base + n);
    wchar_t* const first = &out[0] + base;
    wchar_t* o = first;
    while (i < n) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            *o++ = (wchar_t)b;
            ++i;
            continue;
        }
        uint32_t v = 0;
        size_t used = 0;
        if (!ReadUtf8Sequence(s, n, i, v, used)) {
            *o++ = 0xFFFD;
            ++bad;
            i += used;
            continue;
        }
        if (v >= 0x10000) {
            v -= 0x10000;
            *o++ = (wchar_t)(0xD800 + (v >> 10));
            *o++ = (wchar_t)(0xDC00 + (v & 0x3FF));
        } else {
            *o++ = (wchar_t)v;
        }
        i += used;
    }
    out.resize(base + (size_t)(o - first));
    return bad;
}

namespace {

void DecodeCodePage(const char* bytes, size_t n, UINT codePage, std::wstring& out)
{
    if (n == 0) return;
    const int need = MultiByteToWideChar(codePage, 0, bytes, (int)n, nullptr, 0);
    if (need <= 0) {
        for (size_t i = 0; i < n; ++i) out.push_back((uint8_t)bytes[i] < 0x80 ? (wchar_t)bytes[i] : 0xFFFD);
        return;
    }
    const size_t at = out.size();
    out.resize(at + (size_t)need);
    MultiByteToWideChar(codePage, 0, bytes, (int)n, &out[at], need);
}

// ANSEL: the whole value at once; when a unit cannot be decoded, unit by
// unit, each bad one as U+FFFD (keeps (6)).
void DecodeAnsel(const char* bytes, size_t n, std::wstring& out)
{
    std::wstring piece;
    int used = 0;
    if (out.empty()) {
        // The usual case (a line decoded on its own): straight into out.
        if (AnselToUnicode(out, bytes, &used, (int)n)) return;
        out.clear();
    } else if (AnselToUnicode(piece, bytes, &used, (int)n)) {
        out += piece;
        return;
    }
    const uint8_t* s = (const uint8_t*)bytes;
    size_t i = 0;
    while (i < n) {
        size_t len = 1;
        while (i + len - 1 < n && s[i + len - 1] >= 0xE0 && s[i + len - 1] <= 0xFE) ++len;   // marks, then the base
        if (len == 1 && s[i] >= 0xD7 && s[i] <= 0xD9) len = 2;                             // prefix byte and its letter
        if (i + len > n) len = n - i;
        piece.clear();
        if (AnselDecodeSequence(piece, s + i, (int)len)) out += piece;
        else out.push_back(0xFFFD);
        i += len;
    }
}

// The CHAR value of an 8-bit file: the first "1 CHAR" line of its first 64 KB.
std::wstring FindCharValue(const std::string& bytes, size_t start)
{
    const size_t end = std::min(bytes.size(), start + (size_t)65536);
    size_t at = start;
    while (at < end) {
        size_t eol = at;
        while (eol < end && bytes[eol] != '\r' && bytes[eol] != '\n') ++eol;
        size_t p = at;
        while (p < eol && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
        if (p + 1 < eol && bytes[p] == '1' && (bytes[p + 1] == ' ' || bytes[p + 1] == '\t')) {
            p += 2;
            while (p < eol && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
            size_t tagEnd = p;
            while (tagEnd < eol && bytes[tagEnd] != ' ' && bytes[tagEnd] != '\t') ++tagEnd;
            std::string tag = bytes.substr(p, tagEnd - p);
            for (char& c : tag) c = (char)toupper((unsigned char)c);
            if (tag == "CHAR" || tag == "CHARACTER") {
                while (tagEnd < eol && (bytes[tagEnd] == ' ' || bytes[tagEnd] == '\t')) ++tagEnd;
                size_t valueEnd = eol;
                while (valueEnd > tagEnd && (bytes[valueEnd - 1] == ' ' || bytes[valueEnd - 1] == '\t')) --valueEnd;
                std::wstring value;
                for (size_t i = tagEnd; i < valueEnd && i < tagEnd + 40; ++i) value.push_back((wchar_t)(uint8_t)bytes[i]);
                return value;
            }
        }
        at = eol;
        while (at < end && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    }
    return std::wstring();
}

} // namespace

int GedcomInputSetOfName(const std::wstring& name)
{
    const std::wstring u = GedcomUpper(name);
    static const struct { const wchar_t* name; int set; } kNames[] = {
        {L"UTF-8", kGedInUtf8},       {L"UTF8", kGedInUtf8},        {L"ANSI", kGedInAnsi},
        {L"ANSEL", kGedInAnsel},      {L"ASCII", kGedInAnsel},      {L"IBMPC", kGedInIbmPc},
        {L"IBM PC", kGedInIbmPc},     {L"MACINTOSH", kGedInMacRoman}, {L"UNICODE", kGedInUtf16Le},
        {L"LATIN1", kGedInCp1252},    {L"ISO-8859-1", kGedInCp1252}, {L"ISO8859-1", kGedInCp1252},
        {L"CP1252", kGedInCp1252},    {L"WINDOWS-1252", kGedInCp1252},
    };
    for (const auto& k : kNames)
        if (u == k.name) return k.set;
    return -1;
}

void CGedcomUtf8Scan::Add(const char* bytes, size_t n, bool last)
{
    if (!m_valid) return;   // the answer is known: a bad sequence has a high byte
    std::string joined;
    if (!m_carry.empty()) {
        joined = m_carry + std::string(bytes, n);
        m_carry.clear();
        bytes = joined.data();
        n = joined.size();
    }
    // Read without decoding, up to the first sequence that is not UTF-8; a
    // sequence that may go on in the next piece waits for it.
    const uint8_t* s = (const uint8_t*)bytes;
    for (size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        m_high = true;
        if (!last && i + 4 > n) {
            m_carry.assign(bytes + i, n - i);
            return;
        }
        uint32_t v = 0;
        size_t used = 0;
        if (!ReadUtf8Sequence(s, n, i, v, used)) {
            m_valid = false;
            return;
        }
        i += used;
    }
}

GedcomInputChoice ChooseGedcomInput(const std::string& bytes)
{
    return ChooseGedcomInput(bytes, [&bytes](size_t start, CGedcomUtf8Scan& scan) {
        if (start < bytes.size()) scan.Add(bytes.data() + start, bytes.size() - start, true);
    });
}

GedcomInputChoice ChooseGedcomInput(const std::string& bytes,
                                    const std::function<void(size_t start, CGedcomUtf8Scan& scan)>& scanWhole)
{
    GedcomInputChoice c;
    const uint8_t* b = (const uint8_t*)bytes.data();
    const size_t n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        c.start = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        c.set = kGedInUtf16Le, c.start = 2, c.unitBytes = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        c.set = kGedInUtf16Be, c.start = 2, c.unitBytes = 2;
    } else if (n >= 2 && b[0] != 0 && b[1] == 0) {
        c.set = kGedInUtf16Le, c.unitBytes = 2;
    } else if (n >= 2 && b[0] == 0 && b[1] != 0) {
        c.set = kGedInUtf16Be, c.unitBytes = 2;
    }
    if (c.unitBytes == 2) {
        // The CHAR value of a UTF-16 file, for the report only.
        std::string narrow;
        for (size_t i = c.start; i + 1 < n && narrow.size() < 65536; i += 2) {
            const unsigned unit = c.set == kGedInUtf16Le ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1];
            narrow.push_back(unit < 0x80 ? (char)unit : '?');
        }
        c.declared = FindCharValue(narrow, 0);
        return c;
    }
    c.declared = FindCharValue(bytes, c.start);
    const int named = c.declared.empty() ? kGedInUtf8 : GedcomInputSetOfName(c.declared);
    if (c.start == 3) return c;   // keeps (3)
    c.unknown = named < 0 ? 1 : 0;
    const std::wstring u = GedcomUpper(c.declared);
    CGedcomUtf8Scan scan;
    scanWhole(c.start, scan);
    const bool high = scan.High(), valid = scan.Valid();
    // ANSEL bytes above 0x7F are never valid UTF-8 (a mark stands before an
    // ASCII letter), so valid UTF-8 with such bytes is what another program
    // wrote while calling it ANSEL.
    const bool anselUtf8 = named == kGedInAnsel && high && valid;
    // A file that says it is UTF-8 stays UTF-8: a bad sequence is read line
    // by line as U+FFFD, each line reported (the line reader).
    const bool saysUtf8 = named == kGedInUtf8 && !c.declared.empty();
    if (named == kGedInUtf16Le || named < 0 || (named == kGedInUtf8 && !valid && !saysUtf8) || (u == L"ASCII" && high) ||
        anselUtf8) {
        // Keeps (5): what the bytes show.
        c.set = valid ? kGedInUtf8 : kGedInAnsi;
        c.contradicted = named >= 0 ? 1 : 0;   // an unknown name has its own message
        return c;
    }
    c.set = named;
    return c;
}

void DecodeGedcomBytes(const char* bytes, size_t n, int set, std::wstring& out)
{
    const uint8_t* b = (const uint8_t*)bytes;
    switch (set) {
    case kGedInUtf16Le:
    case kGedInUtf16Be: {
        const size_t base = out.size(), units = n / 2;
        out.resize(base + units);
        wchar_t* o = &out[0] + base;
        const int high = set == kGedInUtf16Le ? 1 : 0;   // the byte that holds the high bits
        for (size_t u = 0; u < units; ++u) o[u] = (wchar_t)(b[2 * u + high] << 8 | b[2 * u + 1 - high]);
        return;
    }
    case kGedInAnsi: DecodeCodePage(bytes, n, GedcomAnsiCodePage(), out); return;   // keeps (7)
    case kGedInAnsel: DecodeAnsel(bytes, n, out); return;
    case kGedInIbmPc: DecodeCodePage(bytes, n, 437, out); return;
    case kGedInCp1252: DecodeCodePage(bytes, n, 1252, out); return;
    case kGedInMacRoman: DecodeCodePage(bytes, n, 10000, out); return;
    default: DecodeUtf8Strict(bytes, n, out); return;
    }
}
