// winshim/Platform.cpp
// The platform word (Platform.h, (1) and (2)), the word of wide windows
// (4), and the body of every entry point: one test of the word, then the
// wide function or the 8-bit path with the caller's arguments (3).
#include "winshim/AnsiPaths.h"

#include <cstdio>

DWORD g_kyvPlatformWord = 0;
DWORD g_kyvWideWindows = 0;

namespace {

LONG g_unexpected = 0;

// (4): Windows 95/98/Me answer a wide window function "not implemented";
// a system that implements them reports a null window as invalid.
bool WindowManagerIsWide()
{
    if ((g_kyvPlatformWord & 0x8000) == 0)
        return true;
    SetLastError(0);
    ::SetWindowTextW(nullptr, L"");
    const bool wide = GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    SetLastError(0);
    return wide;
}

int ReadPlatformWord()
{
    g_kyvPlatformWord = HIWORD(GetVersion());
    g_kyvWideWindows = WindowManagerIsWide() ? 1 : 0;
    return 0;
}

} // namespace

// The run time calls the C initializers of section .CRT$XI* before any
// constructor and before main (1).
extern "C" __attribute__((section(".CRT$XIU"), used)) int (*const kyvReadPlatformWord)(void) = ReadPlatformWord;

LONG KyvUnexpectedCalls(void) { return g_unexpected; }

void KyvReportUnexpected(const char* what)
{
    InterlockedIncrement(&g_unexpected);
    char line[160];
    snprintf(line, sizeof line, "winshim: unexpected 8-bit call: %s\n", what);
    OutputDebugStringA(line);
}

#define KYV_WIDE(result, name, parameters, arguments)                                                          \
    extern "C" result WINAPI Kyv##name parameters                                                              \
    {                                                                                                          \
        return KyvOnNt() ? ::name arguments : ansi::name arguments;                                            \
    }
#include "winshim/WideEntries.h"
#include "winshim/WideShellEntries.h"
#include "winshim/WideExtraEntries.h"
#undef KYV_WIDE

extern "C" int WINAPIV KyvwsprintfW(LPWSTR buffer, LPCWSTR format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = KyvwvsprintfW(buffer, format, ap);
    va_end(ap);
    return n;
}
