// dates/DateText.h
// Small text helpers private to the date library: word case, bounded
// appends into fixed buffers, and keyword entries with ';'-separated
// alternatives. Case mapping is the program's own (Unicode.h).
// Invariants:
//  (1) every append stops at the buffer end and keeps the text terminated;
//  (2) nothing here allocates except KeywordEntry assignment.
#ifndef KYV_DATES_DATETEXT_H
#define KYV_DATES_DATETEXT_H

#include <windows.h>
#include <string>

namespace datetext {

// Case of a written word: 0 all lower case, 1 lower after the first
// character, anything else unchanged.
void ApplyCase(wchar_t* p, int len, int caseMode);
void UpperInPlace(std::wstring& s);

// Appends [src, src + len) to the text at *pos inside [buf, end); returns
// false (and writes nothing) when it does not fit with its terminator.
bool Append(wchar_t* buf, wchar_t* end, wchar_t** pos, const wchar_t* src, int len);
// Writes a decimal number ("%d", or at least minDigits digits) at buf.
// Returns characters written, 0 when it does not fit.
int WriteNumber(wchar_t* buf, wchar_t* end, int value, int minDigits);

// Length of the first alternative (up to the first ';').
int FirstAlternativeLength(const std::wstring& entry);

} // namespace datetext

#endif
