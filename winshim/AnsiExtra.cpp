// winshim/AnsiExtra.cpp
// The 8-bit paths of the entries of WideExtraEntries.h: path and string
// helpers computed here (the system's 8-bit forms work in bytes of a
// double-byte code page, where a trail byte can look like a backslash),
// the web requests through the 8-bit functions of WinINet with their texts
// converted, the standard file search through FindFirstFileW's path, and
// name resolution, which Windows 95/98/Me lack altogether.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiText.h"

#include <cwctype>
#include <string>
#include <vector>

using namespace winshim;

namespace ansi {

// ---- 3 run-time library -------------------------------------------------

// The extension of the last component: its last '.', else the terminator.
LPWSTR WINAPI PathFindExtensionW(LPCWSTR path)
{
    if (!path)
        return nullptr;
    LPCWSTR dot = nullptr;
    LPCWSTR p = path;
    for (; *p; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == L':')
            dot = nullptr;
        else if (*p == L'.')
            dot = p;
    }
    return const_cast<LPWSTR>(dot ? dot : p);
}

// Absolute: a path from a root ("\dir", "\\server\share") or a drive ("C:").
WINBOOL WINAPI PathIsRelativeW(LPCWSTR path)
{
    if (!path || !*path)
        return TRUE;
    if (path[0] == L'\\')
        return FALSE;
    return path[1] == L':' ? FALSE : TRUE;
}

LPWSTR WINAPI StrStrIW(LPCWSTR text, LPCWSTR find)
{
    if (!text || !find)
        return nullptr;
    if (!*find)
        return const_cast<LPWSTR>(text);
    for (LPCWSTR t = text; *t; ++t) {
        size_t i = 0;
        while (find[i] && t[i] && towupper(t[i]) == towupper(find[i]))
            ++i;
        if (!find[i])
            return const_cast<LPWSTR>(t);
    }
    return nullptr;
}

// ---- 4 text arguments ---------------------------------------------------

HINTERNET WINAPI InternetConnectW(HINTERNET session, LPCWSTR server, INTERNET_PORT port, LPCWSTR user,
                                  LPCWSTR password, DWORD service, DWORD flags, DWORD_PTR context)
{
    AnsiArg s(server, kName), u(user, kName), p(password, kName);
    if (!AllExact(s, u, p))
        return nullptr;
    return ::InternetConnectA(session, s.get(), port, u.get(), p.get(), service, flags, context);
}

HINTERNET WINAPI HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                                  LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags, DWORD_PTR context)
{
    AnsiArg v(verb, kName), o(object, kName), ver(version, kName), r(referrer, kName);
    if (!AllExact(v, o, ver, r))
        return nullptr;
    // The accepted types: a list ended by a null entry.
    std::vector<std::string> types;
    for (LPCWSTR* t = acceptTypes; t && *t; ++t) {
        AnsiArg a(*t, kName);
        if (!AllExact(a))
            return nullptr;
        types.emplace_back(a.get(), (size_t)a.bytes());
    }
    std::vector<LPCSTR> list;
    for (const std::string& t : types)
        list.push_back(t.c_str());
    list.push_back(nullptr);
    return ::HttpOpenRequestA(connection, v.get(), o.get(), ver.get(), r.get(), acceptTypes ? list.data() : nullptr,
                              flags, context);
}

WINBOOL WINAPI HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                                DWORD optionalLength)
{
    const int units = headers && headersLength != (DWORD)-1 ? (int)headersLength : -1;
    AnsiArg h(headers, kName, units);
    if (!AllExact(h))
        return FALSE;
    return ::HttpSendRequestA(request, h.get(), headers ? (DWORD)h.bytes() : 0, optional, optionalLength);
}

// Numbers (time-outs, flags) pass unchanged; no option that takes a text
// is used by the program.
WINBOOL WINAPI InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length)
{
    if (length != sizeof(DWORD)) {
        KyvReportUnexpected("InternetSetOptionW with a text option");
        return Fail(FALSE, ERROR_CALL_NOT_IMPLEMENTED);
    }
    return ::InternetSetOptionA(handle, option, buffer, length);
}

// ---- 5 text results -----------------------------------------------------

// A number is returned as is; a text is read in 8 bits and converted into
// the caller's buffer, its length in bytes without the terminator.
WINBOOL WINAPI HttpQueryInfoW(HINTERNET request, DWORD level, LPVOID buffer, LPDWORD length, LPDWORD index)
{
    if (level & HTTP_QUERY_FLAG_NUMBER)
        return ::HttpQueryInfoA(request, level, buffer, length, index);
    if (!length)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    DWORD bytes = 0;
    ::HttpQueryInfoA(request, level, nullptr, &bytes, index);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return FALSE;
    std::vector<char> text(bytes + 1);
    DWORD read = bytes + 1;
    DWORD at = index ? *index : 0;
    if (!::HttpQueryInfoA(request, level, text.data(), &read, index ? &at : nullptr))
        return FALSE;
    int needed = 0;
    const DWORD cap = *length / sizeof(WCHAR);
    const int units = AnsiToWide(text.data(), (int)read, (LPWSTR)buffer, buffer ? (int)cap : 0, &needed);
    if (!buffer || (DWORD)needed > cap) {
        *length = (DWORD)needed * sizeof(WCHAR);
        return Fail(FALSE, ERROR_INSUFFICIENT_BUFFER);
    }
    if (index)
        *index = at;
    *length = (DWORD)units * sizeof(WCHAR);
    return TRUE;
}

// ---- 6 structures -------------------------------------------------------

// The standard search by name: the basic record is the standard one with
// its short name left empty.
HANDLE WINAPI FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS op,
                               LPVOID filter, DWORD flags)
{
    if ((level != FindExInfoStandard && level != FindExInfoBasic) || op != FindExSearchNameMatch || filter) {
        KyvReportUnexpected("FindFirstFileExW beyond the standard search");
        return Fail(INVALID_HANDLE_VALUE, ERROR_CALL_NOT_IMPLEMENTED);
    }
    (void)flags;   // large fetches and case sensitivity are hints
    return ansi::FindFirstFileW(name, static_cast<LPWIN32_FIND_DATAW>(data));
}

// ---- 8 no 8-bit implementation ------------------------------------------

// Windows 95/98/Me resolve no names this way: the caller learns that the
// name could not be resolved.
INT WINAPI GetAddrInfoW(PCWSTR, PCWSTR, const ADDRINFOW*, PADDRINFOW* result)
{
    if (result)
        *result = nullptr;
    return EAI_FAIL;
}

VOID WINAPI FreeAddrInfoW(PADDRINFOW) {}

} // namespace ansi
