// winshim/AnsiSameArgs.cpp
// 8-bit paths that take the caller's arguments unchanged (group 1), those
// served by the run-time library (group 3) and those without an 8-bit
// implementation (group 8).
// Invariants:
//  (1) a group 8 path calls no system function, writes nothing through the
//      caller's pointers and fails with ERROR_CALL_NOT_IMPLEMENTED: the
//      registry functions return that code, the others their failure value;
//  (2) the run-time substitutes never write past the caller's buffer as far
//      as their contracts state one: lstrcpynW writes nothing for a size
//      below 1, wvsprintfW writes at most 1,024 units with the terminator.
// Calls: the 8-bit functions of USER32 and the C run-time library.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiMessages.h"
#include "winshim/AnsiText.h"

#include <cwchar>
#include <cwctype>

using winshim::Fail;

namespace ansi {

// ---- 1 same arguments ---------------------------------------------------

LRESULT WINAPI DispatchMessageW(const MSG* m) { return ::DispatchMessageA(m); }
WINBOOL WINAPI GetMessageW(LPMSG m, HWND h, UINT lo, UINT hi) { return ::GetMessageA(m, h, lo, hi); }
WINBOOL WINAPI PeekMessageW(LPMSG m, HWND h, UINT lo, UINT hi, UINT remove)
{
    return ::PeekMessageA(m, h, lo, hi, remove);
}
WINBOOL WINAPI IsDialogMessageW(HWND h, LPMSG m) { return ::IsDialogMessageA(h, m); }
int WINAPI TranslateAcceleratorW(HWND h, HACCEL a, LPMSG m) { return ::TranslateAcceleratorA(h, a, m); }
// A window of this process is asked by message (see SetWindowTextW); for
// another process's window the 8-bit length counts bytes, never fewer than
// the units GetWindowTextW then places.
int WINAPI GetWindowTextLengthW(HWND h)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == GetCurrentProcessId())
        return (int)ansi::SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
    return ::GetWindowTextLengthA(h);
}
LONG WINAPI GetWindowLongW(HWND h, int i) { return winshim::TakesWide(h) ? ::GetWindowLongW(h, i) : ::GetWindowLongA(h, i); }
ULONG_PTR WINAPI GetClassLongPtrW(HWND h, int i)
{
    return winshim::TakesWide(h) ? ::GetClassLongPtrW(h, i) : ::GetClassLongPtrA(h, i);
}
LONG WINAPI SetWindowLongW(HWND h, int i, LONG v)
{
    return winshim::TakesWide(h) ? ::SetWindowLongW(h, i, v) : ::SetWindowLongA(h, i, v);
}
HHOOK WINAPI SetWindowsHookExW(int id, HOOKPROC fn, HINSTANCE mod, DWORD thread)
{
    return ::SetWindowsHookExA(id, fn, mod, thread);
}

// The font records of the metrics actions differ between the forms; the
// other actions the program uses carry no text.
WINBOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni);

// ---- 3 run-time library -------------------------------------------------

LPWSTR WINAPI lstrcatW(LPWSTR a, LPCWSTR b) { return wcscat(a, b); }
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) { return wcscmp(a, b); }
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return _wcsicmp(a, b); }
LPWSTR WINAPI lstrcpyW(LPWSTR a, LPCWSTR b) { return wcscpy(a, b); }
int WINAPI lstrlenW(LPCWSTR s) { return s ? (int)wcslen(s) : 0; }
WINBOOL WINAPI IsCharAlphaW(WCHAR c) { return iswalpha(c) ? TRUE : FALSE; }
WINBOOL WINAPI IsCharAlphaNumericW(WCHAR c) { return iswalnum(c) ? TRUE : FALSE; }

// At most n - 1 units and a terminator; nothing for n below 1 (2).
LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int n)
{
    if (n < 1 || !dst)
        return dst;
    int i = 0;
    for (; i < n - 1 && src && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

// The system's formatted print writes at most 1,024 units with the
// terminator (2).
int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args)
{
    const int kLimit = 1024;
    int n = _vsnwprintf(buffer, kLimit - 1, format, args);
    if (n < 0 || n > kLimit - 1)
        n = kLimit - 1;
    buffer[n] = 0;
    return n;
}

// ---- 8 no 8-bit implementation (1) --------------------------------------

LONG WINAPI RegCreateKeyW(HKEY, LPCWSTR, PHKEY) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG WINAPI RegQueryValueW(HKEY, LPCWSTR, LPWSTR, PLONG) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG WINAPI RegSetValueW(HKEY, LPCWSTR, DWORD, LPCWSTR, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
LONG WINAPI RegEnumKeyW(HKEY, DWORD, LPWSTR, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
UINT WINAPI DragQueryFileW(HDROP, UINT, LPWSTR, UINT) { return Fail(0u, ERROR_CALL_NOT_IMPLEMENTED); }
WINBOOL WINAPI OpenPrinterW(LPWSTR, LPHANDLE, LPPRINTER_DEFAULTSW) { return Fail(FALSE, ERROR_CALL_NOT_IMPLEMENTED); }
// Windows 95/98/Me have no symbolic links.
BOOLEAN WINAPI CreateSymbolicLinkW(LPCWSTR, LPCWSTR, DWORD) { return Fail((BOOLEAN)FALSE, ERROR_CALL_NOT_IMPLEMENTED); }

} // namespace ansi
