// exchange/GedcomLines.cpp
// The GEDCOM line writers and the splitting of long texts (GedcomLines.h).
#include "exchange/GedcomLines.h"

#include "exchange/GedcomCharset.h"
#include "text/Ansel.h"
#include "text/Unicode.h"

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

std::wstring GedFormat(const wchar_t* format, ...)
{
    std::vector<wchar_t> buf(512);
    for (;;) {
        va_list ap;
        va_start(ap, format);
        const int n = vswprintf(buf.data(), buf.size(), format, ap);
        va_end(ap);
        if (n >= 0 && (size_t)n < buf.size()) return std::wstring(buf.data(), (size_t)n);
        buf.resize(buf.size() * 4);
    }
}

std::vector<uint8_t> CGedcomLines::Widths(const std::wstring& s) const
{
    std::vector<uint8_t> w(s.size(), 1);
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (m_nCharset == kGedcomAnsel) {
            if (c < 0x80) continue;
            // The bytes ANSEL gives the character: its own code, a mark
            // byte, or an eight-character reference.
            const wchar_t one[2] = {c, 0};
            int count = 0;
            UnicodeToAnsel(one, nullptr, &count, 0);
            w[i] = (uint8_t)(count > 1 ? count - 1 : 1);
        } else if (IsLow(c) && i > 0 && IsHigh(s[i - 1])) {
            w[i] = 0;   // the pair is one character
        }
    }
    return w;
}

size_t CGedcomLines::Width(const std::wstring& s) const
{
    size_t total = 0;
    for (uint8_t x : Widths(s)) total += x;
    return total;
}

int CGedcomLines::Put(std::wstring line)
{
    if (m_bFailed) return 0;
    const std::vector<uint8_t> w = Widths(line);
    size_t width = 0, units = 0;
    while (units < line.size() && width + w[units] <= (size_t)kMaxGedcomLine) width += w[units++];
    if (units < line.size()) {
        while (units > 0 && !IsCharBoundary(line, units)) --units;   // keeps (1)
        line.resize(units);
        ++m_nCuts;
    }
    if (!m_sink.PutLine(line)) {
        m_bFailed = true;
        return 0;
    }
    return 1;
}

int CGedcomLines::Line(const std::wstring& text)
{
    std::wstring line = text;
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L'~';   // keeps (2)
    return Put(line);
}

int CGedcomLines::TagValue(const std::wstring& prefix, const std::wstring& value)
{
    if (value.empty()) return m_bFailed ? 0 : 1;
    return Line(prefix + L" " + value);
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
    const std::vector<uint8_t> w = Widths(text);
    std::wstring head = prefix;
    size_t pos = 0;
    while (pos < n) {
        if (!m_b55)
            while (pos < n && UniIsBlank(text[pos])) ++pos;
        const size_t headWidth = Width(head);
        const size_t room = headWidth < limit ? limit - headWidth : 1;
        // at[i - pos]: the line width before text[i].
        std::vector<size_t> at{headWidth};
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
        if (!Put(head + text.substr(pos, end - pos))) return 0;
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
        if (m_b55) head = GedFormat(lineBreak ? L"%d CONT " : L"%d CONC ", level + 1);
        else head = lineBreak ? GedFormat(L"%d NOTE ", level) : GedFormat(L"%d CONT ", level + 1);
    }
    return 1;
}
