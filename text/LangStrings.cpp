// text/LangStrings.cpp
// String-table reading by language (layout in LangStrings.h) and the date
// library's copying routines.
// Invariants:
//  (1) a string table block is resource bytes and not trusted: every entry
//      is checked against the block's size before it is read;
//  (2) the output buffer is never written past cchBuffer units, and not at
//      all when cchBuffer is 0 or negative.
// Calls: the kernel's resource functions; the class library's string-loader
// hook.
#include "text/LangStrings.h"

#include <cstdint>
#include <cstring>

#include "afx/AfxString.h"

namespace {

// Finds entry `index` of a block of `size` bytes; false when the block ends
// before it (keeps (1)).
bool FindEntry(const uint8_t* block, DWORD size, int index, const uint8_t** text, int* length)
{
    DWORD pos = 0;
    for (int i = 0;; ++i) {
        if (pos + 2 > size) return false;
        int n = block[pos] | (block[pos + 1] << 8);
        if ((DWORD)n * 2 > size - pos - 2) return false;
        if (i == index) {
            *text = block + pos + 2;
            *length = n;
            return true;
        }
        pos += 2 + 2 * (DWORD)n;
    }
}

inline bool BelowPointerRange(const void* p) { return (uintptr_t)p < 0x4000; }

} // namespace

int LoadStringForLanguage(UINT id, wchar_t* buffer, int cchBuffer, LANGID lang, HINSTANCE module)
{
    if (cchBuffer < 0) return 0;
    if (cchBuffer > 0) buffer[0] = 0;
    HRSRC res = FindResourceExW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(id / 16 + 1), lang);
    if (!res) return 0;
    HGLOBAL loaded = LoadResource(module, res);
    if (!loaded) return 0;
    const uint8_t* block = static_cast<const uint8_t*>(LockResource(loaded));
    if (!block) return 0;
    const uint8_t* text = nullptr;
    int length = 0;
    if (!FindEntry(block, SizeofResource(module, res), (int)(id % 16), &text, &length)) return 0;
    if (cchBuffer == 0) return length;
    int n = length < cchBuffer - 1 ? length : cchBuffer - 1;
    for (int i = 0; i < n; ++i) buffer[i] = (wchar_t)(text[2 * i] | (text[2 * i + 1] << 8));
    buffer[n] = 0;
    return n;
}

namespace langstr {

int WINAPI LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int cchBuffer)
{
    return LoadStringForLanguage(id, buffer, cchBuffer, 0, module);
}

} // namespace langstr

void InstallLanguageStringLoader()
{
    AfxSetLoadStringHook(&langstr::LoadStringW);
}

void DateCopyBytes(void* dst, const void* src, size_t count)
{
    if (count == 0 || BelowPointerRange(dst) || BelowPointerRange(src)) return;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < count; ++i) d[i] = s[i];     // front to back
}

void DateCopyUnits(wchar_t* dst, const wchar_t* src, size_t count)
{
    if (count == 0 || BelowPointerRange(dst) || BelowPointerRange(src)) return;
    for (size_t i = 0; i < count; ++i) dst[i] = src[i];
}

void DateWidenBytes(wchar_t* dst, const char* src, size_t count)
{
    if (count == 0 || BelowPointerRange(dst) || BelowPointerRange(src)) return;
    for (size_t i = 0; i < count; ++i) dst[i] = (wchar_t)(uint8_t)src[i];
}

void DateNarrowUnits(char* dst, const wchar_t* src, size_t count)
{
    if (count == 0 || BelowPointerRange(dst) || BelowPointerRange(src)) return;
    for (size_t i = 0; i < count; ++i) dst[i] = (char)((uint16_t)src[i] & 0xFF);
}
