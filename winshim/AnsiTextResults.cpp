// winshim/AnsiTextResults.cpp
// 8-bit paths that bring a text result back into the caller's buffer
// (group 5), and the environment variable reader.
// Invariants (with AnsiText.h (1) to (4)):
//  (1) the 8-bit function always gets a buffer large enough for the whole
//      text in bytes (asked again with the size it reports when the first
//      one was short), so a double-byte text is never cut mid-character;
//  (2) the caller's buffer receives the text only when it fits with its
//      terminator, and the answer then is the length in units; when it
//      does not fit the answer is what the wide function answers: the
//      units needed with the terminator (nothing written) for the
//      "length or size needed" functions, a cut text for the window, class
//      and menu texts, ERROR_INSUFFICIENT_BUFFER for the locale functions,
//      ERROR_MORE_DATA for the registry;
//  (3) nothing is written past the caller's buffer, nor past the 8-bit one.
// Calls: the 8-bit functions of KERNEL32, USER32, GDI32, ADVAPI32, SHELL32.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiText.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using winshim::AllExact;
using winshim::AnsiArg;
using winshim::AnsiToWide;
using winshim::AnsiUnits;
using winshim::Fail;
using winshim::Scratch;
using winshim::TextKind;
using winshim::kName;

namespace {

// Runs an 8-bit function of the "length, or size needed" kind (1): `call`
// gets a buffer and its size in bytes and returns the text's length
// without the terminator, the bytes needed with the terminator when the
// buffer was short, or 0 on failure. Returns the text's length in bytes,
// 0 on failure.
template <class F>
DWORD FetchAnsi(F call, Scratch<char>& text, size_t first)
{
    text.Reset(first);
    for (int round = 0; round < 2 && text.ok(); ++round) {
        DWORD r = call(text.get(), (DWORD)text.size());
        if (r < text.size())
            return r;
        text.Reset((size_t)r + 1);
    }
    return 0;
}

// The wide answer of the "length, or size needed" functions (2).
DWORD PlaceOrNeed(const char* text, DWORD bytes, LPWSTR dst, DWORD cap)
{
    int units = AnsiUnits(text, (int)bytes);
    if (!dst || (DWORD)units + 1 > cap)
        return (DWORD)units + 1;
    return (DWORD)AnsiToWide(text, (int)bytes, dst, (int)cap);
}

// The functions that take (size, buffer) and answer by "length, or size
// needed": the current folder, the temp folder, the drive roots.
DWORD SizedPath(DWORD(WINAPI* fn)(DWORD, LPSTR), DWORD size, LPWSTR buffer)
{
    Scratch<char> text(0);
    DWORD n = FetchAnsi([fn](char* b, DWORD s) { return fn(s, b); }, text, 2 * (size_t)size + 2);
    return n ? PlaceOrNeed(text.get(), n, buffer, size) : 0;
}

// A path given in one form and answered in another (short or long names).
DWORD OtherPathForm(DWORD(WINAPI* fn)(LPCSTR, LPSTR, DWORD), LPCWSTR path, LPWSTR buffer, DWORD size)
{
    AnsiArg a(path, kName);
    if (!AllExact(a))
        return 0;
    Scratch<char> text(0);
    DWORD n = FetchAnsi([&](char* b, DWORD s) { return fn(a.get(), b, s); }, text, 2 * (size_t)size + 2);
    return n ? PlaceOrNeed(text.get(), n, buffer, size) : 0;
}

// A text of the window, class or menu kind: the whole text in bytes.
template <class F>
int FetchWhole(F call, Scratch<char>& text, int hintBytes)
{
    text.Reset((size_t)(hintBytes > 0 ? hintBytes : 0) + 1);
    if (!text.ok())
        return 0;
    int n = call(text.get(), (int)text.size());
    return n > 0 ? n : 0;
}

// Runs a locale function of the 8-bit interface into a buffer that grows
// until the text fits (its own size query is not relied on). Returns the
// bytes with the terminator, 0 on failure.
template <class F>
int FetchLocale(F call, Scratch<char>& text, int units)
{
    for (size_t cap = 2 * (size_t)(units > 32 ? units : 32) + 2; cap <= 65536; cap *= 4) {
        text.Reset(cap);
        if (!text.ok())
            return Fail(0, ERROR_NOT_ENOUGH_MEMORY);
        int n = call(text.get(), (int)text.size());
        if (n > 0 || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return n;
    }
    return 0;
}

// The locale functions answer units with the terminator, or fail with
// ERROR_INSUFFICIENT_BUFFER when the text does not fit (2); a size of 0
// asks for the units needed.
int LocaleAnswer(const char* text, int bytesWithTerminator, LPWSTR dst, int cap)
{
    int units = AnsiUnits(text, bytesWithTerminator - 1) + 1;
    if (cap == 0)
        return units;
    if (units > cap)
        return Fail(0, ERROR_INSUFFICIENT_BUFFER);
    AnsiToWide(text, bytesWithTerminator - 1, dst, cap);
    return units;
}

} // namespace

namespace ansi {

// ---- length or size needed (2) ------------------------------------------

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) { return SizedPath(::GetCurrentDirectoryA, size, buffer); }
DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) { return SizedPath(::GetTempPathA, size, buffer); }

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    AnsiArg a(name, kName);
    if (!AllExact(a))
        return 0;
    Scratch<char> text(0);
    DWORD n = FetchAnsi([&](char* b, DWORD s) { return ::GetEnvironmentVariableA(a.get(), b, s); }, text,
                        2 * (size_t)size + 2);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return 0;
    return PlaceOrNeed(text.get(), n, buffer, size);
}

DWORD WINAPI GetShortPathNameW(LPCWSTR longPath, LPWSTR buffer, DWORD size)
{
    return OtherPathForm(::GetShortPathNameA, longPath, buffer, size);
}

DWORD WINAPI GetLongPathNameW(LPCWSTR shortPath, LPWSTR buffer, DWORD size)
{
    return OtherPathForm(::GetLongPathNameA, shortPath, buffer, size);
}

// Counted in units with the terminator both ways; too small a buffer gets
// the units needed and ERROR_INSUFFICIENT_BUFFER.
WINBOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (!size)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    char name[2 * UNLEN + 2];
    DWORD n = sizeof name;
    if (!::GetUserNameA(name, &n))
        return FALSE;
    DWORD units = (DWORD)AnsiUnits(name, -1) + 1;
    if (!buffer || units > *size) {
        *size = units;
        return Fail(FALSE, ERROR_INSUFFICIENT_BUFFER);
    }
    *size = (DWORD)AnsiToWide(name, -1, buffer, (int)*size) + 1;
    return TRUE;
}

// The process's command line converted once; it lives as long as the
// process, like the system's own.
LPWSTR WINAPI GetCommandLineW(void)
{
    static std::wstring line = [] {
        const char* a = ::GetCommandLineA();
        std::wstring w((size_t)AnsiUnits(a, -1) + 1, L'\0');
        AnsiToWide(a, -1, &w[0], (int)w.size());
        w.resize(w.size() - 1);
        return w;
    }();
    return &line[0];
}

// The command line split into its arguments, done by the layer since the
// text is wide already. The program name (first argument) ends at the next
// quote when it starts with one, else at the first space or tab, and its
// backslashes are plain; a line that starts with white space has an empty
// first argument. The other arguments end at white space outside quotes;
// 2n backslashes before a quote give n backslashes and the quote opens or
// closes a quoted part, 2n + 1 give n and a literal quote; inside a quoted
// part two quotes give a literal quote and close it. An empty line gives
// the program's file name. The answer is one block of local memory, freed
// by the caller with LocalFree: the pointers (a null one after the last),
// then the texts.
LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR line, int* count)
{
    if (!count)
        return Fail((LPWSTR*)nullptr, ERROR_INVALID_PARAMETER);
    std::vector<std::wstring> args;
    if (!line || !*line) {
        wchar_t self[MAX_PATH];
        DWORD n = ansi::GetModuleFileNameW(nullptr, self, MAX_PATH);
        args.emplace_back(self, n < MAX_PATH ? n : 0);
    } else {
        const auto white = [](wchar_t c) { return c == L' ' || c == L'\t'; };
        const wchar_t* s = line;
        std::wstring arg;
        if (*s == L'"') {
            for (++s; *s && *s != L'"'; ++s)
                arg += *s;
            if (*s) ++s;
        } else {
            for (; *s && !white(*s); ++s)
                arg += *s;
        }
        args.push_back(arg);
        for (;;) {
            while (white(*s)) ++s;
            if (!*s)
                break;
            arg.clear();
            bool quoted = false;
            while (*s && (quoted || !white(*s))) {
                size_t slashes = 0;
                while (*s == L'\\') { ++slashes; ++s; }
                if (*s != L'"') {
                    arg.append(slashes, L'\\');
                    if (*s && (quoted || !white(*s))) arg += *s++;
                    continue;
                }
                arg.append(slashes / 2, L'\\');
                ++s;
                if (slashes % 2) {
                    arg += L'"';
                } else if (quoted && *s == L'"') {
                    arg += L'"';
                    ++s;
                    quoted = false;
                } else {
                    quoted = !quoted;
                }
            }
            args.push_back(arg);
        }
    }
    SIZE_T bytes = (args.size() + 1) * sizeof(LPWSTR);
    for (const std::wstring& a : args)
        bytes += (a.size() + 1) * sizeof(WCHAR);
    LPWSTR* argv = (LPWSTR*)::LocalAlloc(LMEM_FIXED, bytes);
    if (!argv)
        return Fail((LPWSTR*)nullptr, ERROR_NOT_ENOUGH_MEMORY);
    LPWSTR text = (LPWSTR)(argv + args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        argv[i] = text;
        wmemcpy(text, args[i].c_str(), args[i].size() + 1);
        text += args[i].size() + 1;
    }
    argv[args.size()] = nullptr;
    *count = (int)args.size();
    return argv;
}

// The text comes back in local memory of its own, freed by the caller with
// LocalFree as the wide function's is.
WINBOOL WINAPI ConvertSidToStringSidW(PSID sid, LPWSTR* text)
{
    if (!text)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    LPSTR a = nullptr;
    if (!::ConvertSidToStringSidA(sid, &a))
        return FALSE;
    int units = AnsiUnits(a, -1) + 1;
    LPWSTR w = (LPWSTR)::LocalAlloc(LMEM_FIXED, (SIZE_T)units * sizeof(WCHAR));
    if (w)
        AnsiToWide(a, -1, w, units);
    ::LocalFree(a);
    if (!w)
        return Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    *text = w;
    return TRUE;
}

// The whole list of roots and its closing terminator.
DWORD WINAPI GetLogicalDriveStringsW(DWORD size, LPWSTR buffer)
{
    return SizedPath(::GetLogicalDriveStringsA, size, buffer);
}

// The file part points at the converted file name inside the caller's
// buffer; on failure the buffer is untouched.
DWORD WINAPI GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* filePart)
{
    AnsiArg a(name, kName);
    if (!AllExact(a))
        return 0;
    Scratch<char> text(0);
    char* part = nullptr;
    DWORD n = FetchAnsi([&](char* b, DWORD s) { return ::GetFullPathNameA(a.get(), s, b, &part); }, text,
                        2 * (size_t)size + 2);
    if (n == 0)
        return 0;
    DWORD r = PlaceOrNeed(text.get(), n, buffer, size);
    if (r < size && filePart) {
        *filePart = part && part >= text.get() && part < text.get() + n && *part
                        ? buffer + AnsiUnits(text.get(), (int)(part - text.get()))
                        : nullptr;
    }
    return r;
}

// A cut name with ERROR_INSUFFICIENT_BUFFER and the caller's size when the
// buffer is short, as the wide function does.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    Scratch<char> text(MAX_PATH * 2);
    DWORD n = 0;
    for (size_t cap = MAX_PATH * 2; text.ok(); cap *= 2, text.Reset(cap)) {
        n = ::GetModuleFileNameA(module, text.get(), (DWORD)text.size());
        if (n == 0)
            return 0;
        if (n < text.size() - 1 || cap >= 65536)
            break;
    }
    if (!text.ok() || size == 0)
        return Fail(0u, size ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INSUFFICIENT_BUFFER);
    int needed = 0;
    int units = AnsiToWide(text.get(), (int)n, buffer, (int)size, &needed);
    if ((DWORD)needed > size)
        return Fail(size, ERROR_INSUFFICIENT_BUFFER);
    return (DWORD)units;
}

UINT WINAPI GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR name)
{
    AnsiArg p(path, kName), x(prefix, kName);
    if (!AllExact(p, x))
        return 0;
    char out[MAX_PATH * 2 + 2] = "";
    UINT r = ::GetTempFileNameA(p.get(), x.get(), unique, out);
    if (r)
        AnsiToWide(out, -1, name, MAX_PATH);
    return r;
}

// The program's path in a result buffer of MAX_PATH characters, as the
// wide function writes it; an empty result when no program was found.
HINSTANCE WINAPI FindExecutableW(LPCWSTR file, LPCWSTR directory, LPWSTR result)
{
    if (result)
        result[0] = 0;
    AnsiArg f(file, kName), d(directory, kName);
    if (!AllExact(f, d))
        return (HINSTANCE)(INT_PTR)SE_ERR_FNF;
    char out[MAX_PATH * 2 + 2] = "";
    HINSTANCE r = ::FindExecutableA(f.get(), d.get(), out);
    if ((INT_PTR)r > 32 && result)
        AnsiToWide(out, -1, result, MAX_PATH);
    return r;
}

// ---- cut texts (2) -----------------------------------------------------------

// A window of this process is asked by message (see SetWindowTextW).
int WINAPI GetWindowTextW(HWND hwnd, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId()) {
        buffer[0] = 0;
        return (int)ansi::SendMessageW(hwnd, WM_GETTEXT, (WPARAM)size, (LPARAM)buffer);
    }
    Scratch<char> text(0);
    int n = FetchWhole([&](char* b, int s) { return ::GetWindowTextA(hwnd, b, s); }, text,
                       ::GetWindowTextLengthA(hwnd));
    return AnsiToWide(text.get(), n, buffer, size);
}

UINT WINAPI GetDlgItemTextW(HWND dlg, int id, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    HWND item = ::GetDlgItem(dlg, id);
    if (!item) {
        buffer[0] = 0;
        return 0;
    }
    return (UINT)ansi::GetWindowTextW(item, buffer, size);
}

int WINAPI GetClassNameW(HWND hwnd, LPWSTR buffer, int size)
{
    if (KyvWideWindows())
        return ::GetClassNameW(hwnd, buffer, size);
    if (!buffer || size <= 0)
        return Fail(0, ERROR_INSUFFICIENT_BUFFER);
    char text[520];
    int n = ::GetClassNameA(hwnd, text, sizeof text);
    if (n <= 0)
        return 0;
    return AnsiToWide(text, n, buffer, size);
}

// A null buffer or a size of 0 asks for the length in units.
int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags)
{
    if (KyvWideWindows())
        return ::GetMenuStringW(menu, item, buffer, size, flags);
    Scratch<char> text(0);
    int n = FetchWhole([&](char* b, int s) { return ::GetMenuStringA(menu, item, b, s, flags); }, text,
                       ::GetMenuStringA(menu, item, nullptr, 0, flags));
    if (!buffer || size <= 0)
        return AnsiUnits(text.get(), n);
    return AnsiToWide(text.get(), n, buffer, size);
}

// A null name asks for the units needed with the terminator; otherwise the
// result counts the units placed with the terminator.
int WINAPI GetTextFaceW(HDC dc, int size, LPWSTR name)
{
    char face[LF_FACESIZE * 2 + 2] = "";
    if (!::GetTextFaceA(dc, sizeof face, face))
        return 0;
    if (!name)
        return AnsiUnits(face, -1) + 1;
    if (size <= 0)
        return 0;
    return AnsiToWide(face, -1, name, size) + 1;
}

// ---- locale (2) ------------------------------------------------------------

int WINAPI GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR buffer, int size)
{
    if (type & LOCALE_RETURN_NUMBER) {
        DWORD value = 0;
        if (!::GetLocaleInfoA(lcid, type, (LPSTR)&value, sizeof value))
            return 0;
        if (size == 0)
            return sizeof(DWORD) / sizeof(WCHAR);
        if (size < (int)(sizeof(DWORD) / sizeof(WCHAR)))
            return Fail(0, ERROR_INSUFFICIENT_BUFFER);
        memcpy(buffer, &value, sizeof value);
        return sizeof(DWORD) / sizeof(WCHAR);
    }
    Scratch<char> text(0);
    int bytes = FetchLocale([&](char* b, int n) { return ::GetLocaleInfoA(lcid, type, b, n); }, text, size);
    return bytes > 0 ? LocaleAnswer(text.get(), bytes, buffer, size) : 0;
}

// The number format's separators are texts; a null format passes null.
int WINAPI GetNumberFormatW(LCID lcid, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR buffer,
                            int size)
{
    AnsiArg v(value);
    AnsiArg dec(format ? format->lpDecimalSep : nullptr), thou(format ? format->lpThousandSep : nullptr);
    NUMBERFMTA f{};
    if (format) {
        f.NumDigits = format->NumDigits;
        f.LeadingZero = format->LeadingZero;
        f.Grouping = format->Grouping;
        f.lpDecimalSep = dec.get();
        f.lpThousandSep = thou.get();
        f.NegativeOrder = format->NegativeOrder;
    }
    Scratch<char> text(0);
    int bytes = FetchLocale(
        [&](char* b, int n) { return ::GetNumberFormatA(lcid, flags, v.get(), format ? &f : nullptr, b, n); }, text,
        size);
    return bytes > 0 ? LocaleAnswer(text.get(), bytes, buffer, size) : 0;
}

// ---- registry (2) ----------------------------------------------------------

// The caller's count becomes the name's length in units; no class comes
// back. A name longer than the caller's count gives ERROR_MORE_DATA and
// leaves the buffer untouched.
LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD count, LPDWORD reserved, LPWSTR cls,
                          LPDWORD classCount, PFILETIME time)
{
    if (!name || !count)
        return ERROR_INVALID_PARAMETER;
    char text[520];
    DWORD bytes = sizeof text;
    LONG r = ::RegEnumKeyExA(key, index, text, &bytes, nullptr, nullptr, nullptr, time);
    if (r != ERROR_SUCCESS)
        return r;
    int units = AnsiUnits(text, (int)bytes);
    if ((DWORD)units + 1 > *count)
        return ERROR_MORE_DATA;
    *count = (DWORD)AnsiToWide(text, (int)bytes, name, (int)*count);
    if (cls && classCount && *classCount)
        cls[0] = 0;
    if (classCount)
        *classCount = 0;
    return ERROR_SUCCESS;
}

// The counts of name and value lengths come back as the 8-bit function
// reports them (bytes, never fewer than the units).
LONG WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR cls, LPDWORD classCount, LPDWORD reserved, LPDWORD subKeys,
                             LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                             LPDWORD maxValueLen, LPDWORD securityLen, PFILETIME time)
{
    char text[520] = "";
    DWORD bytes = sizeof text;
    LONG r = ::RegQueryInfoKeyA(key, text, &bytes, nullptr, subKeys, maxSubKeyLen, maxClassLen, values,
                                maxValueNameLen, maxValueLen, securityLen, time);
    if (r != ERROR_SUCCESS)
        return r;
    if (classCount) {
        int units = AnsiUnits(text, (int)bytes);
        if (cls) {
            if ((DWORD)units + 1 > *classCount)
                return ERROR_MORE_DATA;
            AnsiToWide(text, (int)bytes, cls, (int)*classCount);
        }
        *classCount = (DWORD)units;
    }
    return ERROR_SUCCESS;
}

// ---- shell -------------------------------------------------------------------

WINBOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path)
{
    char text[MAX_PATH * 2 + 2] = "";
    WINBOOL r = ::SHGetPathFromIDListA(pidl, text);
    if (path)
        AnsiToWide(r ? text : "", -1, path, MAX_PATH);
    return r;
}

} // namespace ansi
