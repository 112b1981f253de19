// winshim/Platform.h
// The platform word that chooses, on every call of an entry point, between
// the system's wide function (NT family) and the entry's 8-bit path
// (Windows 95, 98 and Me), and the report of unexpected 8-bit calls.
// Invariants:
//  (1) the word is the high 16 bits of GetVersion(), read once by the run
//      time's start-up (a C initializer, before any constructor or main) and
//      never written again;
//  (2) bit 0x8000 set means Windows 95/98/Me; clear means the NT family;
//  (3) on the NT family an entry point does one test of the word and
//      continues in the wide function with the caller's arguments untouched.
// Calls: GetVersion, OutputDebugStringA.
#ifndef KYV_WINSHIM_PLATFORM_H
#define KYV_WINSHIM_PLATFORM_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// High word of GetVersion(); see (1) and (2).
extern DWORD g_kyvPlatformWord;

// Number of unexpected calls reached on the 8-bit path so far (a group 2
// function, a not-expected group 4 function, or a condition the entry's
// rules call unexpected). Each is also written to the debugger output.
LONG KyvUnexpectedCalls(void);
void KyvReportUnexpected(const char* what);

#ifdef __cplusplus
}
#endif

// True on the NT family (2).
inline bool KyvOnNt() { return (g_kyvPlatformWord & 0x8000) == 0; }

#endif
