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
//      continues in the wide function with the caller's arguments untouched;
//  (4) a second word, read with the first and never written again, says
//      whether the system's window manager keeps wide text: always on the
//      NT family, and on a system that reports Windows 95/98/Me but answers
//      the wide window functions (Wine set to Windows 98 does; Windows 98
//      itself answers them "not implemented"). Where it does, the 8-bit
//      paths of the window manager's entries (classes, window creation,
//      dialogs and property sheets, menus, window text, window longs and
//      default procedures, messages sent or posted to one window) pass the
//      call on to the wide function, so captions and the system's controls
//      keep every character whatever the code page; the message loop, the
//      hooks and all other entries keep their 8-bit paths;
//  (5) with wide windows, a call about a window that is not wide (an 8-bit
//      dialog of the system's, such as a file dialog on the 8-bit path, or
//      the wide rich edit control, whose window the system keeps 8-bit on
//      the 95/98/Me family) still takes the 8-bit path.
// Calls: GetVersion, SetWindowTextW (the probe of (4)), OutputDebugStringA.
#ifndef KYV_WINSHIM_PLATFORM_H
#define KYV_WINSHIM_PLATFORM_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// High word of GetVersion(); see (1) and (2).
extern DWORD g_kyvPlatformWord;
// Non-zero when the system's window manager keeps wide text (4).
extern DWORD g_kyvWideWindows;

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
// True where the window manager keeps wide text (4): the NT family and
// systems that answer the wide window functions.
inline bool KyvWideWindows() { return KyvOnNt() || g_kyvWideWindows != 0; }

#endif
