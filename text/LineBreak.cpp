// text/LineBreak.cpp
// See LineBreak.h. Keeps its invariants (1)-(3).
#include "text/LineBreak.h"

#include <cwchar>

namespace {

// Blanks break a line themselves; a no-break space holds its neighbours.
bool IsBlankOrNoBreakSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x00A0;
}

} // namespace

bool IsUnspacedLetter(wchar_t c)
{
    // The ranges take in CJK punctuation and the full-width forms as well as letters, so
    // IsNoLineStart and IsNoLineEnd must hold those marks back.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsNoLineStart(wchar_t c)
{
    // Zero is tested first because wcschr would find the terminator of the list and report a
    // match.
    return c && wcschr(L"\x3001\x3002\xFF0C\xFF0E\x30FB\xFF1A\xFF1B\xFF1F\xFF01\x30FC\x300D\x300F\xFF09\x3015"
                       L"\xFF3D\xFF5D\x3009\x300B\x3011\x3005\x309D\x309E\x30FD\x30FE"
                       L"\x3041\x3043\x3045\x3047\x3049\x3063\x3083\x3085\x3087\x308E"
                       L"\x30A1\x30A3\x30A5\x30A7\x30A9\x30C3\x30E3\x30E5\x30E7\x30EE\x30F5\x30F6"
                       L").]},.:;!?\"'",
                       c) != nullptr;
}

bool IsNoLineEnd(wchar_t c)
{
    return c && wcschr(L"\x300C\x300E\xFF08\x3014\xFF3B\xFF5B\x3008\x300A\x3010([{", c) != nullptr;
}

bool MayBreakUnspaced(wchar_t before, wchar_t after)
{
    // A zero on either side means there is no neighbour to break from. The last test refuses a
    // break before a low surrogate, which keeps (3).
    if (!before || !after || IsBlankOrNoBreakSpace(before) || IsBlankOrNoBreakSpace(after) || (after >= 0xDC00 && after <= 0xDFFF))
        return false;
    // One unspaced side is enough, so a Latin letter beside a kanji allows a break, but 日 before 。
    // does not.
    return (IsUnspacedLetter(before) || IsUnspacedLetter(after)) && !IsNoLineStart(after) && !IsNoLineEnd(before);
}
