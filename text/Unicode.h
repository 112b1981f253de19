// text/Unicode.h
// The program's own Unicode character database: case mapping and character
// classes of UTF-16 units from tables of version 3.2 of the Unicode
// Character Database. The operating system's case and character functions
// are not used. Every question is asked of one 16-bit unit (the Basic
// Multilingual Plane); surrogates and private-use characters are neither
// letters, digits nor spaces and map to themselves.
#ifndef KYV_TEXT_UNICODE_H
#define KYV_TEXT_UNICODE_H

#include <cstddef>

class CString;

// ---------------------------------------------------------------------------
// Handlers: one stateless object per kind of character range.

// Longest output of CUnicodeBlock::Decompose, terminating zero included.
const int kMaxDecomposeUnits = 5;

class CUnicodeBlock {
public:
    virtual ~CUnicodeBlock() {}
    virtual wchar_t ToUpper(wchar_t ch) const { return ch; }
    virtual wchar_t ToLower(wchar_t ch) const { return ch; }
    // Writes the base character followed by its combining marks and a zero
    // into out (room for kMaxDecomposeUnits); returns the units before the
    // zero (1 for a character without decomposition).
    virtual int Decompose(wchar_t ch, wchar_t* out) const { out[0] = ch; out[1] = 0; return 1; }
    virtual bool IsLetter(wchar_t) const { return false; }
    virtual bool IsSpacingDiacritic(wchar_t) const { return false; }
    virtual bool IsDigit(wchar_t) const { return false; }
    virtual bool IsCombining(wchar_t) const { return false; }
    virtual bool IsSymbol(wchar_t) const { return false; }
    virtual bool IsNever(wchar_t) const { return false; }   // false for every character
    virtual bool IsSpace(wchar_t) const { return false; }
    virtual bool IsPunctuation(wchar_t) const { return false; }
    virtual bool IsUpperLetter(wchar_t) const { return false; }
    virtual bool IsLowerLetter(wchar_t) const { return false; }
    // Scripts written without spaces between words (Hangul, CJK, Yi).
    virtual bool IsNoSpaceScript(wchar_t) const { return false; }
};

// The handler of ch's high byte (the default handler when it has none).
const CUnicodeBlock* GetUnicodeBlockHandler(wchar_t ch);

// Builds and frees the table of handlers. The table is built by a static
// initialiser before anything else runs and freed at exit; these are exposed
// for that initialiser and for tests.
void BuildUnicodeBlockTable();
void FreeUnicodeBlockTable();

// ---------------------------------------------------------------------------
// Characters.
wchar_t UniCharUpper(wchar_t ch);   // U+00DF maps to itself
wchar_t UniCharLower(wchar_t ch);
bool UniIsAlpha(wchar_t ch);
bool UniIsDigit(wchar_t ch);
bool UniIsSpace(wchar_t ch);
bool UniIsCombining(wchar_t ch);
bool UniIsLower(wchar_t ch);
bool UniIsAlnum(wchar_t ch);
// True only for U+0020, U+00A0, U+2000-U+200B, U+202F, U+3000, U+FEFF.
bool UniIsBlank(wchar_t ch);

// ---------------------------------------------------------------------------
// Strings, in place.

// Upper-cases the zero-terminated text s held in a buffer of cchBuffer units
// (terminator included). U+00DF becomes "SS", so the text grows by one unit
// per sharp s while the buffer has room; a sharp s for which there is no
// room left stays as it is. Returns s (nullptr for a missing text).
wchar_t* UniStrUpper(wchar_t* s, size_t cchBuffer);
// Lower-cases the zero-terminated text s character by character; returns s.
wchar_t* UniStrLower(wchar_t* s);

// The same on a class-library string; upper-casing first reserves twice the
// length, so every sharp s becomes "SS".
void UniCStringUpper(CString& s);
void UniCStringLower(CString& s);

#endif
