// text/Ansel.h
// ANSEL (ASCII, special letters and symbols at 0xA1-0xC6, combining marks at
// 0xE0-0xFE written before their base letter, with the GEDCOM additions) to
// and from UTF-16, as GEDCOM files and the text of older family files need.
// Extensions of this program: bytes without ANSEL meaning decode through a
// fallback table (0x80-0x9F as code page 1252, the unassigned bytes of
// 0xC7-0xDF as Latin-1), the prefix bytes 0xD7 (box drawing), 0xD8 (Greek)
// and 0xD9 (symbols) followed by an ASCII character carry further
// characters, and a character without any form is written as "&#NNNNN;"
// (exactly five decimal digits), which the decoder reads back.
#ifndef KYV_TEXT_ANSEL_H
#define KYV_TEXT_ANSEL_H

#include <string>

class CString;

// Result codes of UnicodeToAnsel.
enum : int {
    kAnselDone = 0,            // everything converted
    kAnselDoneWithRefs = 10,   // done; some characters written as "&#NNNNN;"
    kAnselTooManyMarks = 1,    // a base had more than 100 combining characters, or no text
    kAnselIncomplete = 3,      // output full: the text was not completely converted
};

// Encodes the zero-terminated text. With out == nullptr only counts.
// *pnCount receives the bytes written (or needed) plus one for the
// terminator. A character is written with its marks only when all its bytes
// and the terminator fit in capacity; otherwise the output ends before it.
int UnicodeToAnsel(const wchar_t* text, char* out, int* pnCount, int capacity);

// Writes "&#NNNNN;" for ch (8 bytes, no terminator) when room allows.
// Returns 8, 0 when it does not fit, 8 without output.
int WriteNumericCharRef(char* out, wchar_t ch, int room);

// Decodes nLength bytes of ansel (a negative length: up to the first zero
// byte) into out, which is emptied first. *pnConsumed receives the bytes
// consumed. Returns 1 when everything decoded, 0 after an undecodable unit
// (a mark run without base, more than 24 marks in a row, a mark over a byte
// it cannot stand on): what came before it is kept, the rest is consumed
// without output. A missing input returns 0.
int AnselToUnicode(std::wstring& out, const char* ansel, int* pnConsumed, int nLength);
// The same into a class-library string.
int AnselToUnicode(CString& out, const char* ansel, int* pnConsumed, int nLength);

// Appends the decoding of one unit: count - 1 mark (or prefix) bytes in
// ANSEL order, then the base byte. Returns 1, or 0 when undecodable.
int AnselDecodeSequence(std::wstring& out, const unsigned char* unit, int count);

#endif
