// text/LangStrings.h
// Strings of a module's string tables read directly for a chosen language,
// the program's own LoadStringW built on it, and the date library's four
// small copying routines.
//
// String-table resources (RT_STRING) hold blocks of 16 entries: string id n
// lives in block n / 16 + 1 (the resource's name) at position n % 16. An
// entry is a 16-bit unit count followed by that many UTF-16 units, without
// terminator; an empty entry has count 0.
#ifndef KYV_TEXT_LANGSTRINGS_H
#define KYV_TEXT_LANGSTRINGS_H

#include <windows.h>

// Copies string id of the given language from module into buffer (cchBuffer
// units, terminator included): returns the units copied, the string cut to
// cchBuffer - 1 units when longer. cchBuffer 0 returns the string's full
// length and leaves buffer untouched. Returns 0 (and an empty buffer when
// cchBuffer > 0) when the block or the string is missing or cchBuffer is
// negative (then the buffer is not touched). Language 0 lets the system's
// resource-language fallback choose.
int LoadStringForLanguage(UINT id, wchar_t* buffer, int cchBuffer, LANGID lang, HINSTANCE module);

namespace langstr {

// The program's replacement of the system LoadStringW, with its signature:
// LoadStringForLanguage with language 0.
int WINAPI LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int cchBuffer);

} // namespace langstr

// Makes the class library's string loading (CString::LoadString) use
// langstr::LoadStringW. The application calls it once at start-up.
void InstallLanguageStringLoader();

// The date library's copying routines. Each does nothing when count is 0 or
// when either pointer value is below 0x4000 (a small number passed where a
// pointer belongs).
void DateCopyBytes(void* dst, const void* src, size_t count);              // count bytes
void DateCopyUnits(wchar_t* dst, const wchar_t* src, size_t count);        // count units
void DateWidenBytes(wchar_t* dst, const char* src, size_t count);          // bytes zero-extended
void DateNarrowUnits(char* dst, const wchar_t* src, size_t count);         // low byte of each unit

#endif
