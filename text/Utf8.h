// text/Utf8.h
// The one converter between the UTF-16 of memory and the UTF-8 of the family
// file, GEDCOM files and web pages.
// Calling contract every caller relies on:
//  (1) Utf16ToUtf8(src, nullptr, 0) returns the exact size of the UTF-8 form,
//      terminating zero included;
//  (2) given a too-small output, Utf16ToUtf8 returns -1 and the output holds
//      the longest prefix of whole characters that fits, zero-terminated; no
//      character is ever cut inside its byte sequence;
//  (3) Utf8ToUtf16 has no output capacity: the output must hold limit + 1
//      units (every source byte yields at most one unit, a four-byte
//      sequence two), and the result counts source bytes, not units;
//  (4) nothing is allocated; both sides belong to the caller.
#ifndef KYV_TEXT_UTF8_H
#define KYV_TEXT_UTF8_H

#include <string>

// Worker: encodes the zero-terminated UTF-16 text src. With out == nullptr
// only counts. *pnCount receives the bytes needed or written plus one for the
// terminator. Returns false when src is missing or out is too small (then
// *pnCount is the size reached at the character that did not fit, plus one).
// Unpaired surrogates are encoded as the three-byte form of their own value.
bool ConvertUtf16ToUtf8(const wchar_t* src, char* out, int* pnCount, int capacity);

// Worker: decodes at most nLimit bytes of the zero-terminated UTF-8 text src
// into out (which must hold nLimit + 1 units) and terminates it.
// *pnRead receives the number of source bytes consumed. Malformed input is
// never an error: values outside the code space become U+FFFD, a sequence cut
// by the limit or by the terminator yields U+FFFD and ends the text.
// Returns false only when src is missing (out is then empty).
bool ConvertUtf8ToUtf16(wchar_t* out, const char* src, int* pnRead, int nLimit);

// Bytes needed or written, terminator included; -1 when src is missing or the
// text did not fit (see (2) above).
int Utf16ToUtf8(const wchar_t* src, char* out, int capacity);

// Source bytes consumed (terminator not counted); -1 when src is missing.
int Utf8ToUtf16(wchar_t* out, const char* src, int nLimit);

// The longest prefix of whole characters of text whose UTF-8 form takes at
// most `bytes` bytes (no terminator counted); a surrogate pair is never split.
std::wstring FitUtf8(const std::wstring& text, int bytes);
// Bytes of the UTF-8 form of text, no terminator counted.
int Utf8Length(const std::wstring& text);

#endif
