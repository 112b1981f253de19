// exchange/GedcomLines.cpp
// The GEDCOM line writers and the splitting of long texts (GedcomLines.h).
#include "exchange/GedcomLines.h"

#include "exchange/GedcomCharset.h"
#include "text/Ansel.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {

bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// True when a break before index i of s keeps characters whole (3).
bool IsCharBoundary(const std::wstring& s, size_t i)
{
    if (i == 0 || i >= s.size()) return true;
    return !IsLow(s[i]) && !UniIsCombining(s[i]);
}

} // namespace

namespace {

// Appends value in decimal, right-aligned in width (zeros after the sign
// when zero is set), as printf's %d and %0Nd write it.
void AppendDecimal(std::wstring& out, int value, int width, bool zero)
{
    wchar_t digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    do {
        digits[n++] = (wchar_t)(L'0' + v % 10);
        v /= 10;
    } while (v);
    const int pad = width - n - (value < 0 ? 1 : 0);
    if (!zero && pad > 0) out.append((size_t)pad, L' ');
    if (value < 0) out += L'-';
    if (zero && pad > 0) out.append((size_t)pad, L'0');
    while (n) out += digits[--n];
}

// The conversions the GEDCOM writers use (%d and %ld with an optional
// width and zero flag, %c of a character below 0x80, %ls of a text), done
// without the runtime's printf, which costs more than the rest of a line.
// False for anything else, which then goes through vswprintf.
bool FormatPlain(const wchar_t* f, va_list args, std::wstring& out)
{
    va_list ap;
    va_copy(ap, args);
    bool ok = true;
    for (; ok && *f; ++f) {
        if (*f != L'%') {
            out += *f;
            continue;
        }
        ++f;
        bool zero = false, isLong = false;
        int width = 0;
        if (*f == L'0') {
            zero = true;
            ++f;
        }
        while (*f >= L'0' && *f <= L'9' && width < 100) width = width * 10 + (*f++ - L'0');
        if (*f == L'l') {
            isLong = true;
            ++f;
        }
        if (*f == L'd') {
            static_assert(sizeof(long) == sizeof(int), "%ld reads an int-sized value");
            AppendDecimal(out, va_arg(ap, int), width, zero);
        } else if (*f == L'c' && !isLong && !zero && width == 0) {
            const int c = va_arg(ap, int);
            ok = c > 0 && c < 0x80;
            if (ok) out += (wchar_t)c;
        } else if (*f == L's' && isLong && !zero && width == 0) {
            const wchar_t* text = va_arg(ap, const wchar_t*);
            ok = text != nullptr;
            if (ok) out += text;
        } else {
            ok = false;
        }
    }
    va_end(ap);
    return ok;
}

} // namespace

void GedFormatInto(std::wstring& out, const wchar_t* format, va_list args)
{
    out.clear();
    if (FormatPlain(format, args, out)) return;
    // Nearly every line fits the buffer on the stack; a longer one is
    // formatted again into one of its size.
    wchar_t local[512];
    va_list ap;
    va_copy(ap, args);
    const int n = vswprintf(local, 512, format, ap);
    va_end(ap);
    if (n >= 0 && n < 512) {
        out.assign(local, (size_t)n);
        return;
    }
    std::vector<wchar_t> buf(512 * 4);
    for (;;) {
        va_copy(ap, args);
        const int m = vswprintf(buf.data(), buf.size(), format, ap);
        va_end(ap);
        if (m >= 0 && (size_t)m < buf.size()) {
            out.assign(buf.data(), (size_t)m);
            return;
        }
        buf.resize(buf.size() * 4);
    }
}

std::wstring GedFormat(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::wstring out;
    GedFormatInto(out, format, ap);
    va_end(ap);
    return out;
}

std::wstring GedcomLevelTag(int level, const wchar_t* tag, bool blank)
{
    std::wstring out;   // short enough to need no allocation
    AppendDecimal(out, level, 0, false);
    out += L' ';
    out += tag;
    if (blank) out += L' ';
    return out;
}

uint8_t CGedcomLines::UnitWidth(const std::wstring& s, size_t i) const
{
    const wchar_t c = s[i];
    if (m_nCharset == kGedcomAnsel) {
        if (c < 0x80) return 1;
        // The bytes ANSEL gives the character: its own code, a mark byte,
        // or an eight-character reference.
        const wchar_t one[2] = {c, 0};
        int count = 0;
        UnicodeToAnsel(one, nullptr, &count, 0);
        return (uint8_t)(count > 1 ? count - 1 : 1);
    }
    return IsLow(c) && i > 0 && IsHigh(s[i - 1]) ? 0 : 1;   // the pair is one character
}

void CGedcomLines::Widths(const std::wstring& s, std::vector<uint8_t>& widths) const
{
    widths.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) widths[i] = UnitWidth(s, i);
}

size_t CGedcomLines::Width(const std::wstring& s) const
{
    size_t total = 0;
    for (size_t i = 0; i < s.size(); ++i) total += UnitWidth(s, i);
    return total;
}

int CGedcomLines::Put(std::wstring& line)
{
    if (m_bFailed) return 0;
    // Keeps (5): the line is searched once; a control character is rare.
    auto control = [](wchar_t c) { return c < 0x20 && c != L'\t'; };
    auto first = std::find_if(line.begin(), line.end(), control);
    if (first != line.end()) {
        const auto kept = std::remove_if(first, line.end(), control);
        m_nControls += (int)(line.end() - kept);
        line.erase(kept, line.end());
    }
    // Outside ANSEL no unit is wider than one character, so a line of at
    // most kMaxGedcomLine units needs no measuring.
    if (m_nCharset == kGedcomAnsel || line.size() > (size_t)kMaxGedcomLine) {
        size_t width = 0, units = 0;
        while (units < line.size()) {
            const uint8_t w = UnitWidth(line, units);
            if (width + w > (size_t)kMaxGedcomLine) break;
            width += w;
            ++units;
        }
        if (units < line.size()) {
            while (units > 0 && !IsCharBoundary(line, units)) --units;   // keeps (1)
            line.resize(units);
            ++m_nCuts;
        }
    }
    if (!m_sink.PutLine(line)) {
        m_bFailed = true;
        return 0;
    }
    return 1;
}

int CGedcomLines::Line(const std::wstring& text)
{
    m_line.assign(text);
    for (wchar_t& c : m_line)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2)
    return Put(m_line);
}

int CGedcomLines::LineV(const wchar_t* format, va_list args)
{
    GedFormatInto(m_line, format, args);
    for (wchar_t& c : m_line)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2)
    return Put(m_line);
}

int CGedcomLines::TagValue(const std::wstring& prefix, const std::wstring& value)
{
    if (value.empty()) return m_bFailed ? 0 : 1;
    m_line.assign(prefix);
    m_line += L' ';
    m_line += value;
    for (wchar_t& c : m_line)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2)
    return Put(m_line);
}

int CGedcomLines::TagValue(int level, const wchar_t* tag, const std::wstring& value)
{
    if (value.empty()) return m_bFailed ? 0 : 1;
    m_line.clear();
    AppendDecimal(m_line, level, 0, false);
    m_line += L' ';
    m_line += tag;
    m_line += L' ';
    m_line += value;
    for (wchar_t& c : m_line)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2)
    return Put(m_line);
}

int CGedcomLines::WholeValue(const std::wstring& prefix, int level, const std::wstring& value)
{
    if (Width(prefix + L" " + value) <= (size_t)kMaxGedcomLine) return TagValue(prefix, value);
    std::wstring text = value;
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2): no CONT lines
    return LongText(prefix + L" ", level, text);
}

int CGedcomLines::LongText(const std::wstring& prefix, int level, const std::wstring& text)
{
    if (text.empty()) return m_bFailed ? 0 : 1;
    const size_t limit = m_b55 ? 100 : 86;
    const size_t n = text.size();
    std::vector<uint8_t>& w = m_widths;
    Widths(text, w);
    std::wstring head = prefix;
    size_t pos = 0;
    std::vector<size_t>& at = m_at;
    while (pos < n) {
        if (!m_b55)
            while (pos < n && UniIsBlank(text[pos])) ++pos;
        const size_t headWidth = Width(head);
        const size_t room = headWidth < limit ? limit - headWidth : 1;
        // at[i - pos]: the line width before text[i].
        at.assign(1, headWidth);
        size_t end = pos;
        while (end < n && text[end] != L'\r' && text[end] != L'\n' && at.back() - headWidth + w[end] <= room) {
            at.push_back(at.back() + w[end]);
            ++end;
        }
        if (end == pos && end < n && text[end] != L'\r' && text[end] != L'\n') {
            at.push_back(at.back() + w[end]);   // a character wider than a line still moves on
            ++end;
        }
        size_t next = end;   // where the next line's text starts
        if (end < n && text[end] != L'\r' && text[end] != L'\n') {
            // The limit stopped the copy: choose the break.
            bool dropBlank = false;
            if (m_b55) {
                // Between two non-blank characters, as far on as possible.
                size_t b = end;
                while (b > pos && (UniIsBlank(text[b]) || UniIsBlank(text[b - 1]) || !IsCharBoundary(text, b))) --b;
                if (b > pos) end = b;
            } else if (text[end] != L' ') {
                // The last blank at a line position from 40 to 86 ends the
                // line and is dropped; without one the line holds 40.
                size_t b = end;
                for (; b > pos; --b) {
                    if (at[b - 1 - pos] < 40) { b = pos; break; }
                    if (UniIsBlank(text[b - 1])) break;
                }
                if (b > pos) {
                    end = b - 1;
                    next = b;
                    dropBlank = true;
                } else {
                    size_t keep = pos;
                    while (keep < end && at[keep + 1 - pos] <= 40) ++keep;
                    end = keep > pos ? keep : pos + 1;
                }
            }
            if (!dropBlank) {
                while (end > pos + 1 && !IsCharBoundary(text, end)) --end;   // keeps (3)
                next = end;
            }
        }
        m_line.assign(head);
        m_line.append(text, pos, end - pos);
        if (!Put(m_line)) return 0;
        pos = next;
        bool lineBreak = false;
        if (pos < n && (text[pos] == L'\r' || text[pos] == L'\n')) {
            lineBreak = true;
            if (m_b55) {
                if (text[pos] == L'\r' && pos + 1 < n && text[pos + 1] == L'\n') pos += 2;
                else ++pos;
            } else {
                while (pos < n && (text[pos] == L'\r' || text[pos] == L'\n')) ++pos;
            }
            if (pos >= n) break;   // a break at the very end adds no line
        }
        if (m_b55) head = GedcomLevelTag(level + 1, lineBreak ? L"CONT" : L"CONC", true);
        else head = lineBreak ? GedcomLevelTag(level, L"NOTE", true) : GedcomLevelTag(level + 1, L"CONT", true);
    }
    return 1;
}
