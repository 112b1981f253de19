// app/VersionText.cpp
// See VersionText.h.
#include "app/VersionText.h"

#include <cwchar>
#include <vector>

namespace {

// Reads a module's fixed version block and prints either its file or its product version into the
// caller's buffer. The file and product calls differ only in the flag they hand to the shared
// reader, and the program's own version first finds the path of the running exe. A missing version
// resource gives 0 and an empty text. The parser goes the other way and turns the start of such a
// text into two numbers.
int VersionText(const wchar_t* path, bool product, wchar_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    buffer[0] = L'\0';
    if (capacity <= 15)
        return 0;
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return 0;
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!::GetFileVersionInfoW(path, 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
        len < sizeof(VS_FIXEDFILEINFO))
        return 0;
    const DWORD ms = product ? info->dwProductVersionMS : info->dwFileVersionMS;
    const DWORD ls = product ? info->dwProductVersionLS : info->dwFileVersionLS;
    // Each 32-bit half holds two 16-bit numbers: 0x00050050 as the high half prints as 5.80.
    int n = swprintf(buffer, (size_t)capacity, L"%d.%d.%d.%d", (int)HIWORD(ms), (int)LOWORD(ms), (int)HIWORD(ls),
                     (int)LOWORD(ls));
    return n > 0 ? n : 0;
}

} // namespace

int GetFileVersionText(const wchar_t* path, wchar_t* buffer, int capacity)
{
    return VersionText(path, false, buffer, capacity);
}

int GetProductVersionText(const wchar_t* path, wchar_t* buffer, int capacity)
{
    return VersionText(path, true, buffer, capacity);
}

int GetProgramVersionText(wchar_t* buffer, int capacity)
{
    wchar_t exe[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, so it is not used.
    if (n == 0 || n >= MAX_PATH) {
        if (buffer && capacity > 0)
            buffer[0] = L'\0';
        return 0;
    }
    return GetFileVersionText(exe, buffer, capacity);
}

bool ParseMajorMinor(const wchar_t* text, int& major, int& minor)
{
    major = minor = 0;
    if (!text || *text < L'0' || *text > L'9')
        return false;
    wchar_t* end = nullptr;
    major = (int)wcstol(text, &end, 10);
    // "12" has no dot after the number and gives 12 and 0.
    if (end && *end == L'.')
        minor = (int)wcstol(end + 1, nullptr, 10);
    return true;
}
