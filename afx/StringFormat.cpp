// afx/StringFormat.cpp
// CString::Format/FormatV and FormatMessage. The printf engine here follows
// the class library's Unicode rules whatever printf flavour the C runtime
// has: %s and %c take wide text, %S and %C narrow text, h forces narrow and
// l or w wide. Numbers are rendered by the C runtime one conversion at a
// time, so only the text conversions are our own.
#include "afx/AfxString.h"
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Builds text from printf-style formats, system message formats and "%1" to "%9" templates.
// FormatV walks the format once, reading each specification's flags, width, precision and size in
// that order before taking its argument. Text arguments are widened if narrow and padded here,
// while numbers go through a rebuilt narrow format to the C runtime. Results are gathered apart
// from the target string and stored at the end, so an argument may point into the string being
// assigned.
std::wstring WidenAcp(const char* p, int n)
{
    // A zero length makes MultiByteToWideChar fail, and -1 would make it look for a terminator, so
    // neither reaches it.
    if (n <= 0)
        return std::wstring();
    // The first call only measures. As the length is explicit, p needs no terminator and none is
    // counted in w.
    int w = ::MultiByteToWideChar(CP_ACP, 0, p, n, nullptr, 0);
    std::wstring s((size_t)(w > 0 ? w : 0), L'\0');
    if (w > 0)
        ::MultiByteToWideChar(CP_ACP, 0, p, n, &s[0], w);
    return s;
}

// Pads text to the width: right-justified unless the '-' flag is given.
void AppendPadded(std::wstring& out, const std::wstring& text, int width, bool left)
{
    // Without a width the caller passes -1, so pad is negative and nothing is added. Text longer
    // than the width is kept whole; "abc" in width 5 gets two spaces.
    int pad = width - (int)text.size();
    if (pad > 0 && !left)
        out.append((size_t)pad, L' ');
    out += text;
    if (pad > 0 && left)
        out.append((size_t)pad, L' ');
}

// Renders one numeric conversion with the narrow C runtime and widens it.
template <class T> void AppendNumber(std::wstring& out, const std::string& fmt, T value)
{
    char buf[512];
    // The argument type must match the length modifier in fmt. The result is the full length
    // needed, even when buf was too small for it.
    int n = snprintf(buf, sizeof buf, fmt.c_str(), value);
    if (n < 0)
        return;
    // A length of exactly 512 does not fit, because the terminator needs a place too. Such
    // results, from "%600d" for instance, are rendered again below.
    if ((size_t)n < sizeof buf) {
        out += WidenAcp(buf, n);
        return;
    }
    std::string big((size_t)n + 1, '\0');
    snprintf(&big[0], big.size(), fmt.c_str(), value);
    out += WidenAcp(big.c_str(), n);
}

// The size prefix of a conversion. Long and Int32 read integers just as Default does; Wide matters
// only for text.
enum class Size { Default, Char, Short, Long, LongLong, SizeT, Int32, LongDouble, Wide };

} // namespace

// Formats into a local string and swaps it in last. A null format empties the string without
// touching the arguments.
void CString::FormatV(LPCWSTR fmt, va_list ap)
{
    std::wstring out;
    if (!fmt) {
        m_s.clear();
        return;
    }
    va_list args;
    // Works on a copy, so the caller's list is not advanced and still needs its own va_end.
    va_copy(args, ap);
    for (const wchar_t* p = fmt; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        // Remembers the '%', so that a specification that cannot be used can be copied out
        // unchanged.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        std::string flags;
        // The test of *p is needed because wcschr also finds the terminator and would carry the
        // loop past the end.
        while (*p && wcschr(L"-+ #0", *p))
            flags += (char)*p++;
        bool left = flags.find('-') != std::string::npos;
        int width = -1, prec = -1;
        if (*p == L'*') {
            width = va_arg(args, int);
            // A negative width argument means left-justified: -8 becomes the '-' flag and width 8.
            if (width < 0) { left = true; flags += '-'; width = -width; }
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9') { width = (width < 0 ? 0 : width) * 10 + (*p - L'0'); ++p; }
        }
        if (*p == L'.') {
            ++p;
            // A dot without digits means precision 0, so "%.s" yields no text.
            prec = 0;
            if (*p == L'*') {
                prec = va_arg(args, int);
                ++p;
            } else {
                while (*p >= L'0' && *p <= L'9') { prec = prec * 10 + (*p - L'0'); ++p; }
            }
        }
        Size size = Size::Default;
        // Longer prefixes are tested before their own beginnings; otherwise "ll" would be read as
        // "l" and the second l taken for the conversion.
        if (p[0] == L'h' && p[1] == L'h') { size = Size::Char; p += 2; }
        else if (*p == L'h') { size = Size::Short; ++p; }
        else if (p[0] == L'l' && p[1] == L'l') { size = Size::LongLong; p += 2; }
        else if (*p == L'l') { size = Size::Long; ++p; }
        else if (*p == L'w') { size = Size::Wide; ++p; }
        else if (*p == L'L') { size = Size::LongDouble; ++p; }
        else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') { size = Size::LongLong; p += 3; }
        else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') { size = Size::Int32; p += 3; }
        else if (*p == L'I' || *p == L'z' || *p == L't' || *p == L'j') { size = (*p == L'j') ? Size::LongLong : Size::SizeT; ++p; }

        // The size prefix is left out here, since the argument is widened before printing: "%08lx"
        // becomes "%08" and later "%08llx".
        std::string fmt = "%" + flags;
        if (width >= 0) fmt += std::to_string(width);
        // A negative precision, possible only through '*', counts as none.
        if (prec >= 0) fmt += "." + std::to_string(prec);

        wchar_t conv = *p;
        if (!conv) {                      // a lone '%' at the end: kept as typed
            out.append(start);
            break;
        }
        ++p;
        switch (conv) {
        case L'c': case L'C': {
            int v = va_arg(args, int);
            bool narrow = (conv == L'C') ? (size != Size::Long && size != Size::Wide) : size == Size::Short;
            // The narrow form reads the first byte of v, which is its low byte on little-endian
            // Windows.
            std::wstring t = narrow ? WidenAcp(reinterpret_cast<const char*>(&v), 1)
                                    : std::wstring(1, (wchar_t)v);
            AppendPadded(out, t, width, left);
            break;
        }
        case L's': case L'S': {
            bool narrow = (conv == L'S') ? (size != Size::Long && size != Size::Wide) : size == Size::Short;
            std::wstring t;
            if (narrow) {
                const char* s = va_arg(args, const char*);
                if (!s) s = "(null)";
                // With a precision, no more than that many bytes are examined, so "%.4S" may be
                // given four characters without a terminator.
                int n = (int)(prec >= 0 ? strnlen(s, (size_t)prec) : strlen(s));
                t = WidenAcp(s, n);
            } else {
                const wchar_t* s = va_arg(args, const wchar_t*);
                if (!s) s = L"(null)";
                size_t n = prec >= 0 ? wcsnlen(s, (size_t)prec) : wcslen(s);
                t.assign(s, n);
            }
            AppendPadded(out, t, width, left);
            break;
        }
        case L'd': case L'i': case L'u': case L'o': case L'x': case L'X': {
            bool isSigned = conv == L'd' || conv == L'i';
            long long sv = 0;
            unsigned long long uv = 0;
            switch (size) {
            case Size::LongLong:
                sv = va_arg(args, long long); uv = (unsigned long long)sv; break;
            case Size::SizeT:
                // Going through size_t keeps the sign from filling the upper half in a 32-bit
                // build: -1 prints as ffffffff under "%Ix".
                sv = (long long)va_arg(args, ptrdiff_t); uv = (unsigned long long)(size_t)sv; break;
            default: {
                int v = va_arg(args, int);   // int, long (32 bits here), short and char all travel as int
                // Cutting to the named size comes before widening: 65535 gives -1 for "%hd" but
                // 65535 for "%hu".
                if (size == Size::Short) { sv = (short)v; uv = (unsigned short)v; }
                else if (size == Size::Char) { sv = (signed char)v; uv = (unsigned char)v; }
                else { sv = v; uv = (unsigned int)v; }
            }
            }
            // Both sv and uv are 64 bits wide, so "ll" is right whatever size was read.
            fmt += "ll";
            fmt += (char)conv;
            if (isSigned)
                AppendNumber(out, fmt, sv);
            else
                AppendNumber(out, fmt, uv);
            break;
        }
        case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A': {
            fmt += (char)conv;
            if (size == Size::LongDouble)
                AppendNumber(out, "%L" + fmt.substr(1), va_arg(args, long double));
            else
                AppendNumber(out, fmt, va_arg(args, double));
            break;
        }
        case L'p': {
            void* v = va_arg(args, void*);
            AppendNumber(out, "%016llX", (unsigned long long)(uintptr_t)v);
            break;
        }
        // The pointer is still taken from the list, so the arguments after it stay matched to
        // their conversions.
        case L'n':
            (void)va_arg(args, int*);    // never written to: a format must not store into memory
            break;
        default:                         // unknown conversion: kept as typed
            out.append(start, (size_t)(p - start));
            break;
        }
    }
    va_end(args);
    // Only now is the old text let go; until here "%s" could still be reading it.
    m_s.swap(out);
}

void CString::FormatRaw(LPCWSTR fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::FormatMessageV(LPCWSTR fmt, va_list* pArgs)
{
    LPWSTR buf = nullptr;
    // With ALLOCATE_BUFFER the system stores a buffer's address in buf, hence the cast of &buf.
    // That buffer must be released with LocalFree after the copy.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                               fmt, 0, 0, reinterpret_cast<LPWSTR>(&buf), 0, pArgs);
    if (n && buf)
        m_s.assign(buf, n);
    else
        m_s.clear();
    if (buf)
        ::LocalFree(buf);
}

void CString::FormatMessageRaw(LPCWSTR fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatMessageV(fmt, &ap);
    va_end(ap);
}

// Replaces "%1" to "%9" by the inserts, reading one digit only: "%10" is the first insert followed
// by a 0. A number beyond nString stays as typed.
void AfxFormatStrings(CString& rString, LPCWSTR lpszFormat, LPCWSTR const* rglpsz, int nString)
{
    CString out;
    for (const wchar_t* p = lpszFormat; p && *p; ++p) {
        int i = (p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9') ? p[1] - L'1' : -1;
        if (i >= 0 && i < nString) {
            out += rglpsz[i];
            ++p;
        } else {
            out += *p;
        }
    }
    // Assigned last, so rString may also supply the format or an insert.
    rString = out;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCWSTR lpsz1)
{
    CString fmt;
    fmt.LoadString(nIDS);
    // The single pointer serves as an array of one, so "%2" in the resource text is left alone.
    AfxFormatStrings(rString, fmt, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCWSTR lpsz1, LPCWSTR lpsz2)
{
    CString fmt;
    fmt.LoadString(nIDS);
    LPCWSTR inserts[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, fmt, inserts, 2);
}
