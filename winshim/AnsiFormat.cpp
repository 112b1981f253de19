// winshim/AnsiFormat.cpp
// 8-bit path of FormatMessageW: the text of a system message, and the
// layer's own formatter for a caller's UTF-16 text with numbered inserts.
// Invariants:
//  (1) the formatted text holds at most kLimit units; formatting stops there,
//      also in the middle of an insert, and the text is always terminated;
//  (2) the caller's buffer argument is written only on success: with
//      FORMAT_MESSAGE_ALLOCATE_BUFFER it receives a block from LocalAlloc
//      that the caller frees, otherwise the text goes into the caller's
//      buffer of nSize units when it fits (ERROR_INSUFFICIENT_BUFFER when
//      it does not);
//  (3) argument k (from 1) is the k-th pointer-sized value of the caller's
//      list (a va_list, or an array with FORMAT_MESSAGE_ARGUMENT_ARRAY): a
//      number, or the address of a UTF-16 text;
//  (4) a request outside the supported forms is an unexpected call: it
//      returns 0 and writes nothing.
// Calls: FormatMessageA, LocalAlloc, LocalFree.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiText.h"

#include <cstdio>
#include <cwchar>
#include <string>

using winshim::AnsiToWide;
using winshim::AnsiUnits;
using winshim::Fail;

namespace {

const size_t kLimit = 4096;

// The formatted text, bounded by (1).
class Output {
public:
    bool Full() const { return m_text.size() >= kLimit; }
    void Put(wchar_t c)
    {
        if (!Full()) m_text.push_back(c);
    }
    void Put(const wchar_t* s, size_t n)
    {
        size_t room = kLimit - m_text.size();
        m_text.append(s, n < room ? n : room);
    }
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
};

// The caller's arguments (3).
class Arguments {
public:
    Arguments(va_list* list, bool isArray) : m_list(list), m_array(isArray) {}
    bool Get(int k, DWORD_PTR& value) const
    {
        if (!m_list || k < 1)
            return false;
        if (m_array) {
            value = ((const DWORD_PTR*)m_list)[k - 1];
            return true;
        }
        va_list ap;
        va_copy(ap, *m_list);
        for (int i = 1; i <= k; ++i)
            value = va_arg(ap, DWORD_PTR);
        va_end(ap);
        return true;
    }

private:
    va_list* m_list;
    bool m_array;
};

// One printf conversion between '!' marks, applied to one argument;
// false when the conversion is not one of the supported kinds.
bool FormatInsert(const std::wstring& conversion, DWORD_PTR value, Output& out)
{
    if (conversion.empty() || conversion.size() > 16)
        return false;
    wchar_t type = conversion.back();
    std::wstring fmt = L"%" + conversion;
    wchar_t buf[64];
    int n = -1;
    switch (type) {
    case L'd':
    case L'i':
        n = _snwprintf(buf, 63, fmt.c_str(), (int)(LONG)value);
        break;
    case L'u':
    case L'x':
    case L'X':
    case L'o':
        n = _snwprintf(buf, 63, fmt.c_str(), (unsigned)(DWORD)value);
        break;
    case L'c':
        out.Put((wchar_t)value);
        return true;
    case L's':
        if (conversion.find(L'h') != std::wstring::npos)
            return false;
        if (value) {
            const wchar_t* s = (const wchar_t*)value;
            out.Put(s, wcslen(s));
        }
        return true;
    default:
        return false;
    }
    if (n < 0)
        return false;
    out.Put(buf, (size_t)n);
    return true;
}

// The layer's formatter.
std::wstring Format(const wchar_t* src, const Arguments& args, bool ignoreInserts)
{
    Output out;
    const wchar_t* p = src;
    while (*p && !out.Full()) {
        if (*p != L'%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        if (!*p)
            break;   // the '%' is dropped
        if (*p == L'0')
            break;   // formatting ends
        if (*p == L'n') {
            out.Put(L"\r\n", 2);
            ++p;
            continue;
        }
        if (*p >= L'1' && *p <= L'9') {
            const wchar_t* start = p - 1;
            int k = 0;
            while (*p >= L'0' && *p <= L'9')
                k = k * 10 + (*p++ - L'0');
            std::wstring conversion = L"s";
            const wchar_t* after = p;
            if (*p == L'!') {
                const wchar_t* end = wcschr(p + 1, L'!');
                if (end) {
                    conversion.assign(p + 1, end);
                    after = end + 1;
                }
            }
            if (ignoreInserts) {
                out.Put(start, (size_t)(after - start));
                p = after;
                continue;
            }
            DWORD_PTR value = 0;
            if (!args.Get(k, value) || k > 99 || !FormatInsert(conversion, value, out)) {
                KyvReportUnexpected("FormatMessageW with an insert it cannot format");
                p = (*p == L'!') ? p + 1 : after;   // the rest is read as ordinary text
                continue;
            }
            p = after;
            continue;
        }
        out.Put(*p++);   // '%%', '% ', '%.', '%!' and any other: the character
    }
    return out.Text();
}

// Hands the text to the caller by (2); returns its length in units.
DWORD Deliver(const wchar_t* text, size_t units, DWORD flags, LPWSTR buffer, DWORD size)
{
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        LPWSTR block = (LPWSTR)LocalAlloc(LMEM_FIXED, (units + 1) * sizeof(WCHAR));
        if (!block)
            return Fail(0u, ERROR_NOT_ENOUGH_MEMORY);
        wmemcpy(block, text, units);
        block[units] = 0;
        *(LPWSTR*)buffer = block;
        return (DWORD)units;
    }
    if (units + 1 > size)
        return Fail(0u, ERROR_INSUFFICIENT_BUFFER);
    wmemcpy(buffer, text, units);
    buffer[units] = 0;
    return (DWORD)units;
}

} // namespace

namespace ansi {

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPWSTR buffer, DWORD size,
                            va_list* args)
{
    if (!buffer)
        return Fail(0u, ERROR_INVALID_PARAMETER);
    const DWORD kind = flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE);
    if (kind == FORMAT_MESSAGE_FROM_SYSTEM && (flags & FORMAT_MESSAGE_IGNORE_INSERTS)) {
        LPSTR text = nullptr;
        DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS | (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK),
                                   nullptr, id, language, (LPSTR)&text, 0, nullptr);
        if (!n || !text)
            return 0;
        int units = AnsiUnits(text, (int)n);
        winshim::Scratch<wchar_t> wide((size_t)units + 1);
        DWORD r = 0;
        if (wide.ok()) {
            AnsiToWide(text, (int)n, wide.get(), units + 1);
            r = Deliver(wide.get(), (size_t)units, flags, buffer, size);
        }
        LocalFree(text);
        return r;
    }
    if (kind == FORMAT_MESSAGE_FROM_STRING && !IS_INTRESOURCE(source)) {
        Arguments list(args, (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0);
        std::wstring text = Format((const wchar_t*)source, list, (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0);
        return Deliver(text.c_str(), text.size(), flags, buffer, size);
    }
    KyvReportUnexpected("FormatMessageW outside its two supported forms");
    return 0;
}

} // namespace ansi
