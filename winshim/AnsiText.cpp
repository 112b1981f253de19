// winshim/AnsiText.cpp
// UTF-16 to ANSI code page and back (see AnsiText.h, (1) to (4)).
#include "winshim/AnsiText.h"

#include <cstring>
#include <cwchar>

namespace winshim {

int WideToAnsi(LPCWSTR src, int count, char* dst, int dstSize, bool name, bool* exact, UINT cp)
{
    // WideCharToMultiByte treats a zero length as an error, so an empty text is answered here.
    // Since failure also returns 0, only `exact` tells the two apart.
    if (count == 0) {
        if (exact) *exact = true;
        return 0;
    }
    BOOL usedDefault = FALSE;
    // The default-character report is not available for the UTF code pages.
    bool canReport = cp != CP_UTF8 && cp != CP_UTF7;
    // For UTF-8 and UTF-7 the call would fail with this flag or a default-character pointer, so
    // both are withheld.
    DWORD flags = name && canReport ? WC_NO_BEST_FIT_CHARS : 0;
    int n = WideCharToMultiByte(cp, flags, src, count, dst, dstSize, nullptr, canReport ? &usedDefault : nullptr);
    if (exact) {
        *exact = n > 0 && !usedDefault;
        if (*exact && !name && canReport) {
            // A display text is exact when no best-fit substitute was taken
            // either; tests and callers that care ask through `exact`.
            BOOL again = FALSE;
            // The probe's bytes are discarded; only its flag counts. In code page 1252, U+0100
            // quietly becomes A in the first call and is reported only by this one.
            Scratch<char> probe((size_t)n + 1);
            WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, src, count, probe.get(), (int)probe.size(), nullptr,
                                &again);
            *exact = !again;
        }
    }
    return n;
}

int AnsiUnits(const char* src, int bytes, UINT cp)
{
    if (!src || bytes == 0)
        return 0;
    int n = MultiByteToWideChar(cp, 0, src, bytes, nullptr, 0);
    if (bytes < 0 && n > 0)
        --n;   // the terminator
    return n;
}

int AnsiToWide(const char* src, int bytes, LPWSTR dst, int cap, int* needed, UINT cp)
{
    int units = src ? AnsiUnits(src, bytes, cp) : 0;
    // Set before the buffer is checked, so a call with a null `dst` can ask for the size.
    if (needed)
        *needed = units + 1;
    if (!dst || cap <= 0)
        return 0;
    if (units == 0) {
        dst[0] = 0;
        return 0;
    }
    // An explicit length keeps the terminator out of the conversion: 5 units with `cap` 6 exactly
    // fill the `cap - 1` units offered.
    int srcBytes = bytes < 0 ? (int)strlen(src) : bytes;
    if (units < cap) {
        int n = MultiByteToWideChar(cp, 0, src, srcBytes, dst, cap - 1);
        dst[n > 0 ? n : 0] = 0;
        return n > 0 ? n : 0;
    }
    // Too long: convert whole, keep what fits (4).
    Scratch<wchar_t> all((size_t)units);
    if (!all.ok()) {
        dst[0] = 0;
        return 0;
    }
    int n = MultiByteToWideChar(cp, 0, src, srcBytes, all.get(), units);
    int keep = n < cap - 1 ? n : cap - 1;
    // With `cap` 4 and 5 units, `keep` is 3, or 2 if the third unit is a high surrogate. The test
    // for 0 prevents reading index -1.
    if (keep > 0 && IS_HIGH_SURROGATE(all.get()[keep - 1]))
        --keep;   // never half a pair
    wmemcpy(dst, all.get(), (size_t)keep);
    dst[keep] = 0;
    return keep;
}

size_t MultiTextUnits(LPCWSTR list)
{
    const wchar_t* p = list;
    // The list must not be null. For "ab", "c" and the closing empty text the steps are 3 and 2,
    // plus 1, giving 6.
    while (*p)
        p += wcslen(p) + 1;
    return (size_t)(p - list) + 1;
}

size_t MultiTextBytes(const char* list)
{
    const char* p = list;
    while (*p)
        p += strlen(p) + 1;
    return (size_t)(p - list) + 1;
}

AnsiArg::AnsiArg(LPCWSTR text, TextKind kind, int count, UINT cp)
{
    Convert(text, kind, count, cp);
}

AnsiArg::AnsiArg(IdOrText, LPCWSTR textOrId, TextKind kind, UINT cp)
{
    // Null also lands here and stays null, with `m_ok` true and no bytes.
    if (IS_INTRESOURCE(textOrId)) {
        m_p = (LPSTR)textOrId;
        return;
    }
    Convert(textOrId, kind, -1, cp);
}

void AnsiArg::Convert(LPCWSTR text, TextKind kind, int count, UINT cp)
{
    if (!text)
        return;   // (3)
    size_t units = count < 0 ? wcslen(text) : (size_t)count;
    m_buf.Reset(2 * units + 1);
    if (!m_buf.ok()) {
        m_ok = false;
        // AllExact replaces this code with its own; it survives only for callers that test ok()
        // directly.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    m_p = m_buf.get();
    bool name = kind == TextKind::Name;
    bool exact = true;
    // Display texts pass no `exact`, which spares them the second conversion; if theirs fails, the
    // text is empty and `m_ok` stays true.
    int n = units ? WideToAnsi(text, (int)units, m_p, (int)m_buf.size() - 1, name, name ? &exact : nullptr, cp) : 0;
    m_bytes = n > 0 ? n : 0;
    m_p[m_bytes] = 0;
    if (name && (!exact || (units && n <= 0)))
        m_ok = false;
}

} // namespace winshim
