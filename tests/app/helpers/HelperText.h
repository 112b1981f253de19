// tests/app/helpers/HelperText.h
// What the two recorder helpers share: UTF-16 to UTF-8 and appending a
// record to a log file that the test reads back.
#ifndef KYV_TESTS_APP_HELPERS_HELPERTEXT_H
#define KYV_TESTS_APP_HELPERS_HELPERTEXT_H

#include <windows.h>

#include <string>

inline std::string Utf8(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

inline void AppendToLog(const wchar_t* path, const std::string& text)
{
    HANDLE h = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
    CloseHandle(h);
}

#endif
