// winshim/AnsiStructs.cpp
// 8-bit paths that convert records (group 6): fonts and text metrics, the
// system's metrics, file search, monitors, the version record, registry
// values, shell operations and the multimedia open command.
// Invariants (with AnsiText.h and AnsiRecords.h):
//  (1) a caller's record is written only as far as the size it gives, and
//      only when the 8-bit call succeeded;
//  (2) a registry text value too large for the caller's buffer gives
//      ERROR_MORE_DATA and the size in bytes of its wide form; the value's
//      type is always asked of the 8-bit function, so a text value is
//      converted whether or not the caller asked for the type;
//  (3) names in shell and multimedia records convert exactly or the call
//      fails before the 8-bit function runs (AnsiText.h (2)).
// Calls: the 8-bit functions of GDI32, USER32, KERNEL32, ADVAPI32, SHELL32
// and WINMM.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiRecords.h"
#include "winshim/AnsiText.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

using namespace winshim;

namespace {

// Copies min(size, sizeof wide) bytes of a complete wide record (1).
template <class W>
void CopyOut(const W& wide, void* dst, size_t size)
{
    memcpy(dst, &wide, size < sizeof wide ? size : sizeof wide);
}

// The name fields are measured with a limit, so one without a terminator is not read past its
// array. The limits 14 and MAX_PATH are the array sizes of both forms.
void FindDataToWide(const WIN32_FIND_DATAA& a, WIN32_FIND_DATAW& w)
{
    w.dwFileAttributes = a.dwFileAttributes;
    w.ftCreationTime = a.ftCreationTime;
    w.ftLastAccessTime = a.ftLastAccessTime;
    w.ftLastWriteTime = a.ftLastWriteTime;
    w.nFileSizeHigh = a.nFileSizeHigh;
    w.nFileSizeLow = a.nFileSizeLow;
    w.dwReserved0 = a.dwReserved0;
    w.dwReserved1 = a.dwReserved1;
    AnsiToWide(a.cFileName, (int)strnlen(a.cFileName, MAX_PATH), w.cFileName, MAX_PATH);
    AnsiToWide(a.cAlternateFileName, (int)strnlen(a.cAlternateFileName, 14), w.cAlternateFileName, 14);
}

// Decides which registry values are converted between the forms; data of another type passes as
// plain bytes.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A list of names ended by an empty name, converted whole (3).
class AnsiNameList {
public:
    // Two bytes for each unit is the most a double-byte code page needs, and two more leave room
    // for the closing zero. A null list keeps m_p null and m_ok true, so an operation without a
    // destination list still passes the caller's check.
    explicit AnsiNameList(LPCWSTR list) : m_buf(list ? 2 * MultiTextUnits(list) + 2 : 1)
    {
        if (!list)
            return;
        int units = (int)MultiTextUnits(list);
        bool exact = false;
        int n = m_buf.ok() ? WideToAnsi(list, units, m_buf.get(), (int)m_buf.size() - 1, true, &exact) : 0;
        // An inexact list is refused, because a replaced character could name a different file.
        m_ok = n > 0 && exact;
        // Adds one zero after the converted list; the capacity handed to WideToAnsi is one less
        // than the buffer, so index n lies inside it.
        if (n > 0) m_buf.get()[n] = 0;
        m_p = m_buf.get();
    }
    LPSTR get() const { return m_p; }
    bool ok() const { return m_ok; }

private:
    // Owns the bytes m_p points to, so the list object must live until the system call has
    // returned.
    Scratch<char> m_buf;
    LPSTR m_p = nullptr;
    bool m_ok = true;
};

// The adapter between the 8-bit font enumeration and the caller's wide
// callback: the caller's callback and lParam travel in this block.
struct FontEnumBlock {
    // The block lives on the stack of EnumFontFamiliesExW. That is enough because the enumeration
    // makes its callbacks before it returns.
    FONTENUMPROCW proc;
    LPARAM lParam;
};

// GDI calls this for each font found. It builds wide records on its own stack, so the caller's
// callback must copy what it wants to keep. The callback's result is handed back unchanged, and a
// zero ends the enumeration.
int CALLBACK FontEnumAdapter(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM l)
{
    const FontEnumBlock* block = (const FontEnumBlock*)l;
    const ENUMLOGFONTEXA* ea = (const ENUMLOGFONTEXA*)lf;
    ENUMLOGFONTEXW ew{};
    LogFontToWide(ea->elfLogFont, ew.elfLogFont);
    AnsiToWide((const char*)ea->elfFullName, (int)strnlen((const char*)ea->elfFullName, LF_FULLFACESIZE),
               ew.elfFullName, LF_FULLFACESIZE);
    AnsiToWide((const char*)ea->elfStyle, (int)strnlen((const char*)ea->elfStyle, LF_FACESIZE), ew.elfStyle,
               LF_FACESIZE);
    AnsiToWide((const char*)ea->elfScript, (int)strnlen((const char*)ea->elfScript, LF_FACESIZE), ew.elfScript,
               LF_FACESIZE);
    NEWTEXTMETRICEXW nw{};
    // The wide NEWTEXTMETRIC begins with the same fields as TEXTMETRICW, so the shared conversion
    // can fill that part through the cast.
    TextMetricToWide(*tm, *(TEXTMETRICW*)&nw.ntmTm);
    // Only for TrueType fonts does GDI pass the larger metrics record; for others, reading these
    // fields would run past a plain TEXTMETRICA. They stay zero then.
    if (type & TRUETYPE_FONTTYPE) {
        const NEWTEXTMETRICEXA* na = (const NEWTEXTMETRICEXA*)tm;
        nw.ntmTm.ntmFlags = na->ntmTm.ntmFlags;
        nw.ntmTm.ntmSizeEM = na->ntmTm.ntmSizeEM;
        nw.ntmTm.ntmCellHeight = na->ntmTm.ntmCellHeight;
        nw.ntmTm.ntmAvgWidth = na->ntmTm.ntmAvgWidth;
        nw.ntmFontSig = na->ntmFontSig;
    }
    return block->proc((const LOGFONTW*)&ew, (const TEXTMETRICW*)&nw, type, block->lParam);
}

} // namespace

namespace ansi {

// ---- fonts ------------------------------------------------------------------

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return Fail((HFONT) nullptr, ERROR_INVALID_PARAMETER);
    LOGFONTA a{};
    LogFontToAnsi(*lf, a);
    return ::CreateFontIndirectA(&a);
}

// A font fills at most `size` bytes of the wide description and answers the
// bytes written; other objects have no text.
int WINAPI GetObjectW(HANDLE h, int size, LPVOID out)
{
    // Bitmaps, pens, brushes and the like have the same record in both forms, so the caller's
    // buffer goes straight to the 8-bit function.
    if (::GetObjectType(h) != OBJ_FONT)
        return ::GetObjectA(h, size, out);
    // A null buffer asks for the size needed, and the answer must be that of the wide description,
    // not the 8-bit one.
    if (!out)
        return sizeof(LOGFONTW);
    if (size != (int)sizeof(LOGFONTW))
        KyvReportUnexpected("GetObjectW for a font with a size other than the wide description's");
    // The full 8-bit description is fetched whatever the caller's size, because a cut wide size
    // has no matching 8-bit size. The cut is made after conversion: a size of 40 copies the first
    // 40 of 92 bytes and returns 40.
    LOGFONTA a{};
    if (size <= 0 || !::GetObjectA(h, sizeof a, &a))
        return 0;
    LOGFONTW w{};
    LogFontToWide(a, w);
    CopyOut(w, out, (size_t)size);
    return size < (int)sizeof w ? size : (int)sizeof w;
}

WINBOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW tm)
{
    TEXTMETRICA a{};
    if (!tm || !::GetTextMetricsA(dc, &a))
        return FALSE;
    TextMetricToWide(a, *tm);
    return TRUE;
}

// The record and its four names, the names placed after the record with
// their offsets set; the caller's buffer gets as much as its size holds.
UINT WINAPI GetOutlineTextMetricsW(HDC dc, UINT size, LPOUTLINETEXTMETRICW out)
{
    // The first call only asks for the size. It gives 0 on failure, for example when the selected
    // font has no outline metrics.
    UINT need = ::GetOutlineTextMetricsA(dc, 0, nullptr);
    if (need == 0)
        return 0;
    Scratch<char> abuf(need);
    if (!abuf.ok() || !::GetOutlineTextMetricsA(dc, need, (LPOUTLINETEXTMETRICA)abuf.get()))
        return 0;
    const OUTLINETEXTMETRICA& a = *(const OUTLINETEXTMETRICA*)abuf.get();
    const char* names[4] = {};
    // In this record the name members are declared as pointers but hold byte offsets from the
    // record's start.
    PSTR offs[4] = {a.otmpFamilyName, a.otmpFaceName, a.otmpStyleName, a.otmpFullName};
    size_t total = sizeof(OUTLINETEXTMETRICW);
    int units[4] = {};
    for (int i = 0; i < 4; ++i) {
        size_t off = (size_t)offs[i];
        // An offset that points into the fixed part or past the data is not followed; that name
        // keeps zero units and comes out empty.
        if (off >= sizeof(OUTLINETEXTMETRICA) && off < need) {
            names[i] = abuf.get() + off;
            units[i] = AnsiUnits(names[i], (int)strnlen(names[i], need - off));
        }
        // Each name takes its units plus a terminator, and an empty one still takes two bytes.
        // Names of 5, 5, 7 and 13 units add 2 * (6 + 6 + 8 + 14) = 68 bytes to the fixed part.
        total += ((size_t)units[i] + 1) * sizeof(WCHAR);
    }
    if (!out)
        return (UINT)total;
    // The record is built complete in a private buffer, so a caller's buffer that is too small
    // gets a clean prefix at the end instead of a conversion that runs past it.
    Scratch<char> wbuf(total);
    if (!wbuf.ok())
        return 0;
    memset(wbuf.get(), 0, total);
    OUTLINETEXTMETRICW& w = *(OUTLINETEXTMETRICW*)wbuf.get();
    // States the size of the whole record, even when the caller receives only part of it.
    w.otmSize = (UINT)total;
    TextMetricToWide(a.otmTextMetrics, w.otmTextMetrics);
    w.otmFiller = a.otmFiller;
    w.otmPanoseNumber = a.otmPanoseNumber;
    // The numeric fields from the selection flags to the underscore position
    // are alike in both forms.
    const size_t fromA = offsetof(OUTLINETEXTMETRICA, otmfsSelection), fromW = offsetof(OUTLINETEXTMETRICW, otmfsSelection);
    const size_t endA = offsetof(OUTLINETEXTMETRICA, otmsUnderscorePosition) + sizeof a.otmsUnderscorePosition;
    static_assert(offsetof(OUTLINETEXTMETRICW, otmsUnderscorePosition) - offsetof(OUTLINETEXTMETRICW, otmfsSelection) ==
                      offsetof(OUTLINETEXTMETRICA, otmsUnderscorePosition) - offsetof(OUTLINETEXTMETRICA, otmfsSelection),
                  "outline metrics differ after the text metrics");
    memcpy(wbuf.get() + fromW, abuf.get() + fromA, endA - fromA);
    // These are offsets again, so they stay right after the record is copied into the caller's
    // buffer.
    PSTR* woffs[4] = {&w.otmpFamilyName, &w.otmpFaceName, &w.otmpStyleName, &w.otmpFullName};
    size_t at = sizeof(OUTLINETEXTMETRICW);
    for (int i = 0; i < 4; ++i) {
        *woffs[i] = (PSTR)at;
        AnsiToWide(names[i] ? names[i] : "", units[i] ? -1 : 0, (WCHAR*)(wbuf.get() + at), units[i] + 1);
        // Must advance by the same amounts that were added to total in the first loop, or the
        // names would run past the buffer.
        at += ((size_t)units[i] + 1) * sizeof(WCHAR);
    }
    memcpy(out, wbuf.get(), size < total ? size : total);
    return size < total ? size : (UINT)total;
}

int WINAPI EnumFontFamiliesExW(HDC dc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lParam, DWORD flags)
{
    if (!lf || !proc)
        return Fail(0, ERROR_INVALID_PARAMETER);
    LOGFONTA a{};
    LogFontToAnsi(*lf, a);
    // Carries the caller's callback and value through the single lParam that the 8-bit function
    // hands to FontEnumAdapter.
    FontEnumBlock block{proc, lParam};
    return ::EnumFontFamiliesExA(dc, &a, FontEnumAdapter, (LPARAM)&block, flags);
}

// The metrics actions with fonts are converted; the others the program
// uses carry no text and pass unchanged. Actions that set fonts or take a
// text are refused.
WINBOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID pv, UINT winIni)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        NONCLIENTMETRICSW* w = (NONCLIENTMETRICSW*)pv;
        // Accepts the record with or without its last field iPaddedBorderWidth, which was added
        // later; anything shorter could not hold the fields written below.
        if (!w || w->cbSize < offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        NONCLIENTMETRICSA a{};
        // Announces the older size, because Windows 95/98/Me do not know the later field and check
        // the size they are given.
        a.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
        if (!::SystemParametersInfoA(action, a.cbSize, &a, winIni))
            return FALSE;
        w->iBorderWidth = a.iBorderWidth;
        w->iScrollWidth = a.iScrollWidth;
        w->iScrollHeight = a.iScrollHeight;
        w->iCaptionWidth = a.iCaptionWidth;
        w->iCaptionHeight = a.iCaptionHeight;
        LogFontToWide(a.lfCaptionFont, w->lfCaptionFont);
        w->iSmCaptionWidth = a.iSmCaptionWidth;
        w->iSmCaptionHeight = a.iSmCaptionHeight;
        LogFontToWide(a.lfSmCaptionFont, w->lfSmCaptionFont);
        w->iMenuWidth = a.iMenuWidth;
        w->iMenuHeight = a.iMenuHeight;
        LogFontToWide(a.lfMenuFont, w->lfMenuFont);
        LogFontToWide(a.lfStatusFont, w->lfStatusFont);
        LogFontToWide(a.lfMessageFont, w->lfMessageFont);
        // The 8-bit system supplies no such width, so it is set to zero, and only when the
        // caller's record is large enough to contain the field.
        if (w->cbSize >= sizeof(NONCLIENTMETRICSW))
            w->iPaddedBorderWidth = 0;
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        LOGFONTA a{};
        // The size passed is that of the 8-bit font record, not the caller's param, which counts
        // the larger wide one. The caller's buffer must hold a whole LOGFONTW.
        if (!pv || !::SystemParametersInfoA(action, sizeof a, &a, winIni))
            return FALSE;
        LogFontToWide(a, *(LOGFONTW*)pv);
        return TRUE;
    }
    // The records or texts of these actions differ between the forms, so a wide one handed to the
    // 8-bit function would be misread.
    case SPI_SETNONCLIENTMETRICS:
    case SPI_SETICONTITLELOGFONT:
    case SPI_GETICONMETRICS:
    case SPI_SETICONMETRICS:
    case SPI_GETDESKWALLPAPER:
    case SPI_SETDESKWALLPAPER:
    case SPI_GETHIGHCONTRAST:
    case SPI_SETHIGHCONTRAST:
        return Fail(FALSE, ERROR_CALL_NOT_IMPLEMENTED);
    // Right only for actions whose data is alike in both forms; a further action with a font or
    // text needs its own case above.
    default:
        return ::SystemParametersInfoA(action, param, pv, winIni);
    }
}

// ---- files ------------------------------------------------------------------

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    // The pattern must convert exactly: the usual replacement character is a question mark, which
    // would act as a wildcard here and match other files.
    AnsiArg p(pattern, kName);
    if (!AllExact(p))
        return INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA a{};
    HANDLE h = ::FindFirstFileA(p.get(), &a);
    if (h != INVALID_HANDLE_VALUE && data)
        FindDataToWide(a, *data);
    return h;
}

WINBOOL WINAPI FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data)
{
    WIN32_FIND_DATAA a{};
    if (!::FindNextFileA(search, &a))
        return FALSE;
    if (data)
        FindDataToWide(a, *data);
    return TRUE;
}

// ---- system -------------------------------------------------------------------

WINBOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    // The plain record holds no text and is alike in both forms, so it goes straight through. Only
    // the extended one has a device name to convert.
    if (!info || info->cbSize != sizeof(MONITORINFOEXW))
        return ::GetMonitorInfoA(monitor, info);
    MONITORINFOEXA a{};
    a.cbSize = sizeof a;
    if (!::GetMonitorInfoA(monitor, &a))
        return FALSE;
    MONITORINFOEXW* w = (MONITORINFOEXW*)info;
    w->rcMonitor = a.rcMonitor;
    w->rcWork = a.rcWork;
    w->dwFlags = a.dwFlags;
    AnsiToWide(a.szDevice, (int)strnlen(a.szDevice, CCHDEVICENAME), w->szDevice, CCHDEVICENAME);
    return TRUE;
}

// Both the plain and the extended record; the caller's size field stays.
WINBOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info)
{
    if (!info)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    bool ex = info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW);
    if (!ex && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW))
        return Fail(FALSE, ERROR_INSUFFICIENT_BUFFER);
    OSVERSIONINFOEXA a{};
    // The extended record begins with the fields of the plain one, so one variable serves both,
    // and the size tells the system which is meant. If the system refuses that size, the caller's
    // record stays as it was.
    a.dwOSVersionInfoSize = ex ? sizeof(OSVERSIONINFOEXA) : sizeof(OSVERSIONINFOA);
    if (!::GetVersionExA((LPOSVERSIONINFOA)&a))
        return FALSE;
    info->dwMajorVersion = a.dwMajorVersion;
    info->dwMinorVersion = a.dwMinorVersion;
    info->dwBuildNumber = a.dwBuildNumber;
    info->dwPlatformId = a.dwPlatformId;
    AnsiToWide(a.szCSDVersion, (int)strnlen(a.szCSDVersion, 128), info->szCSDVersion, 128);
    // The plain record ends after the service pack text; writing these fields into it would
    // overrun the caller's memory.
    if (ex) {
        OSVERSIONINFOEXW* w = (OSVERSIONINFOEXW*)info;
        w->wServicePackMajor = a.wServicePackMajor;
        w->wServicePackMinor = a.wServicePackMinor;
        w->wSuiteMask = a.wSuiteMask;
        w->wProductType = a.wProductType;
        w->wReserved = a.wReserved;
    }
    return TRUE;
}

// ---- registry values (2) --------------------------------------------------------

LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    AnsiArg n(name, kName);
    if (!AllExact(n))
        return ERROR_NO_UNICODE_TRANSLATION;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    // The first call fetches only the type and the stored size, which decide whether the data can
    // go straight to the caller or must be converted.
    DWORD t = REG_NONE, asize = 0;
    LONG r = ::RegQueryValueExA(key, n.get(), nullptr, &t, nullptr, &asize);
    if (r != ERROR_SUCCESS)
        return r;
    // Stored before the data is looked at, so the caller learns the type even when the result is
    // ERROR_MORE_DATA.
    if (type)
        *type = t;
    if (!IsTextType(t)) {
        if (!data) {
            if (size) *size = asize;
            return ERROR_SUCCESS;
        }
        if (*size < asize) {
            *size = asize;
            return ERROR_MORE_DATA;
        }
        return ::RegQueryValueExA(key, n.get(), nullptr, nullptr, data, size);
    }
    Scratch<char> text((size_t)asize + 2);
    if (!text.ok())
        return ERROR_NOT_ENOUGH_MEMORY;
    DWORD got = (DWORD)text.size();
    r = ::RegQueryValueExA(key, n.get(), nullptr, nullptr, (LPBYTE)text.get(), &got);
    if (r != ERROR_SUCCESS)
        return r;
    // The size counts the terminators as they are stored: the 5 bytes of "text" with its zero give
    // 5 units, or 10 bytes. A value stored without a terminator gets none added.
    DWORD wideBytes = (DWORD)AnsiUnits(text.get(), (int)got) * sizeof(WCHAR);
    if (!data) {
        if (size) *size = wideBytes;
        return ERROR_SUCCESS;
    }
    if (*size < wideBytes) {
        *size = wideBytes;
        return ERROR_MORE_DATA;
    }
    // An empty value skips the call, since MultiByteToWideChar treats a length of zero as an
    // error. The capacity is given in units, half of the caller's byte count.
    int units = got ? MultiByteToWideChar(CP_ACP, 0, text.get(), (int)got, (LPWSTR)data, (int)(*size / 2)) : 0;
    *size = (DWORD)units * sizeof(WCHAR);
    return ERROR_SUCCESS;
}

namespace {

// The caller's filter bit (RRF_RT_*) of a value type.
DWORD TypeFilter(DWORD type)
{
    // An unknown type maps to no bit and is therefore refused by every filter.
    switch (type) {
    case REG_NONE: return RRF_RT_REG_NONE;
    case REG_SZ: return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY: return RRF_RT_REG_BINARY;
    case REG_DWORD: return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD: return RRF_RT_REG_QWORD;
    default: return 0;
    }
}

} // namespace

// The subkey is opened for the call; the value is read by the 8-bit path
// of RegQueryValueExW once its type has passed the caller's filter.
LONG WINAPI RegGetValueW(HKEY key, LPCWSTR sub, LPCWSTR value, DWORD flags, LPDWORD type, PVOID data, LPDWORD size)
{
    // Stays equal to the caller's key unless a subkey is opened; the comparison at the end uses
    // this to close only the handle opened here.
    HKEY from = key;
    if (sub && *sub) {
        LONG r = ansi::RegOpenKeyExW(key, sub, 0, KEY_QUERY_VALUE, &from);
        if (r != ERROR_SUCCESS)
            return r;
    }
    DWORD t = REG_NONE;
    // Asks for the type alone, so that a value the filter refuses is never written to the caller's
    // buffer.
    LONG r = ansi::RegQueryValueExW(from, value, nullptr, &t, nullptr, nullptr);
    if (r == ERROR_SUCCESS && !(TypeFilter(t) & flags))
        r = ERROR_UNSUPPORTED_TYPE;
    if (r == ERROR_SUCCESS)
        r = ansi::RegQueryValueExW(from, value, nullptr, &t, (LPBYTE)data, size);
    if (r == ERROR_SUCCESS && type)
        *type = t;
    if (from != key)
        ::RegCloseKey(from);
    return r;
}

// Text values keep the terminators as the caller counted them.
LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    AnsiArg n(name, kName);
    if (!AllExact(n))
        return ERROR_NO_UNICODE_TRANSLATION;
    // Data that is not text, and empty data, passes byte for byte; only the name has been
    // converted.
    if (!IsTextType(type) || !data || size == 0)
        return ::RegSetValueExA(key, n.get(), reserved, type, data, size);
    // The byte count becomes a unit count, and the terminators inside it convert with the text:
    // "ab" with its zero is 6 bytes, 3 units, and 3 bytes in 8-bit form. Unlike the name, the text
    // need not convert exactly.
    AnsiArg v((LPCWSTR)data, TextKind::Display, (int)(size / sizeof(WCHAR)));
    if (!v.ok())
        return ERROR_NOT_ENOUGH_MEMORY;
    return ::RegSetValueExA(key, n.get(), reserved, type, (const BYTE*)v.get(), (DWORD)v.bytes());
}

// ---- shell (3) --------------------------------------------------------------------

int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW op)
{
    if (!op)
        return ERROR_INVALID_PARAMETER;
    AnsiNameList from(op->pFrom), to(op->pTo);
    AnsiArg title(op->lpszProgressTitle);
    // Checked before anything runs, since the operation may move or delete files. The title is
    // only shown, so it does not take part in the check.
    if (!AllExact(from, to))
        return ERROR_NO_UNICODE_TRANSLATION;
    SHFILEOPSTRUCTA a{};
    a.hwnd = op->hwnd;
    a.wFunc = op->wFunc;
    a.pFrom = from.get();
    a.pTo = to.get();
    // A name mapping from the 8-bit function would hold 8-bit names, so it is not requested, and
    // the caller's handle is set to null below.
    a.fFlags = op->fFlags & ~FOF_WANTMAPPINGHANDLE;
    a.lpszProgressTitle = title.get();
    int r = ::SHFileOperationA(&a);
    op->fAnyOperationsAborted = a.fAnyOperationsAborted;
    op->hNameMappings = nullptr;
    return r;
}

WINBOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof *info)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    AnsiArg verb(info->lpVerb, kName), file(info->lpFile, kName), params(info->lpParameters, kName),
        dir(info->lpDirectory, kName);
    // lpClass has a meaning only when the mask says so; without the bit the member may hold
    // anything and is not read.
    AnsiArg cls((info->fMask & SEE_MASK_CLASSNAME) ? info->lpClass : nullptr, kName);
    if (!AllExact(verb, file, params, dir, cls))
        return FALSE;
    SHELLEXECUTEINFOA a{};
    a.cbSize = sizeof a;
    a.fMask = info->fMask;
    a.hwnd = info->hwnd;
    a.lpVerb = verb.get();
    a.lpFile = file.get();
    a.lpParameters = params.get();
    a.lpDirectory = dir.get();
    a.nShow = info->nShow;
    a.lpIDList = info->lpIDList;
    a.lpClass = cls.get();
    a.hkeyClass = info->hkeyClass;
    a.dwHotKey = info->dwHotKey;
    a.hIcon = info->hIcon;
    WINBOOL r = ::ShellExecuteExA(&a);
    // Copied back on failure too, as hInstApp then carries the error. A process handle requested
    // through the mask belongs to the caller.
    info->hInstApp = a.hInstApp;
    info->hProcess = a.hProcess;
    return r;
}

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW bi)
{
    if (!bi)
        return nullptr;
    AnsiArg title(bi->lpszTitle);
    // Room for MAX_PATH characters of two bytes each, since the 8-bit name can take twice as many
    // bytes as the wide one has units.
    char display[MAX_PATH * 2 + 2] = "";
    BROWSEINFOA a{};
    a.hwndOwner = bi->hwndOwner;
    a.pidlRoot = bi->pidlRoot;
    a.pszDisplayName = display;
    a.lpszTitle = title.get();
    a.ulFlags = bi->ulFlags;
    a.lpfn = bi->lpfn;
    a.lParam = bi->lParam;
    PIDLIST_ABSOLUTE r = ::SHBrowseForFolderA(&a);
    // Written only when a folder was chosen. The caller's buffer must hold MAX_PATH units, as the
    // browse function takes no size. The returned item list is the caller's to free.
    if (r && bi->pszDisplayName)
        AnsiToWide(display, -1, bi->pszDisplayName, MAX_PATH);
    bi->iImage = a.iImage;
    return r;
}

// Asked by item list, the first argument is no text and passes unchanged.
DWORD_PTR WINAPI SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags)
{
    AnsiArg p((flags & SHGFI_PIDL) ? nullptr : path, kName);
    if (!AllExact(p))
        return 0;
    // The caller's record must be complete, because the fields below are written without looking
    // at the size again.
    if (info && size < sizeof *info)
        return Fail((DWORD_PTR)0, ERROR_INSUFFICIENT_BUFFER);
    SHFILEINFOA a{};
    LPCSTR first = (flags & SHGFI_PIDL) ? (LPCSTR)path : p.get();
    // The size given is that of the 8-bit record; with no record wanted, both the pointer and the
    // size are zero.
    DWORD_PTR r = ::SHGetFileInfoA(first, attributes, info ? &a : nullptr, info ? sizeof a : 0, flags);
    if (r && info) {
        info->hIcon = a.hIcon;
        info->iIcon = a.iIcon;
        info->dwAttributes = a.dwAttributes;
        AnsiToWide(a.szDisplayName, (int)strnlen(a.szDisplayName, MAX_PATH), info->szDisplayName, MAX_PATH);
        AnsiToWide(a.szTypeName, (int)strnlen(a.szTypeName, 80), info->szTypeName, 80);
    }
    return r;
}

// ---- multimedia (3) ------------------------------------------------------------------

MCIERROR WINAPI mciSendCommandW(MCIDEVICEID id, UINT msg, DWORD_PTR flags, DWORD_PTR param)
{
    // The commands passed through here have parameter blocks without text, alike in both forms.
    // Only the open command carries names and is converted below; a command not listed is reported
    // and not sent.
    switch (msg) {
    case MCI_CLOSE:
    case MCI_PLAY:
    case MCI_STOP:
    case MCI_PAUSE:
    case MCI_RESUME:
    case MCI_SEEK:
    case MCI_STATUS:
    case MCI_SET:
        return ::mciSendCommandA(id, msg, flags, param);
    case MCI_OPEN:
        break;
    default:
        KyvReportUnexpected("mciSendCommandW with a command other than open, close, play, stop or status");
        return 0xFFFFFFFF;
    }
    MCI_ANIM_OPEN_PARMSW* w = (MCI_ANIM_OPEN_PARMSW*)param;
    if (!w)
        return MCIERR_NULL_PARAMETER_BLOCK;
    // The device type can also be a number stored in the pointer, marked by a flag or by its small
    // value. Such a number must not be read as text and goes on unchanged.
    bool typeIsText = (flags & MCI_OPEN_TYPE) && !(flags & MCI_OPEN_TYPE_ID) && !IS_INTRESOURCE(w->lpstrDeviceType);
    bool elementIsText = (flags & MCI_OPEN_ELEMENT) && !(flags & MCI_OPEN_ELEMENT_ID);
    AnsiArg type(typeIsText ? w->lpstrDeviceType : nullptr, kName);
    AnsiArg element(elementIsText ? w->lpstrElementName : nullptr, kName);
    AnsiArg alias((flags & MCI_OPEN_ALIAS) ? w->lpstrAlias : nullptr, kName);
    if (!AllExact(type, element, alias))
        return MCIERR_FILE_NOT_FOUND;
    // The video open block adds a style and a parent window.
    bool video = (flags & (MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT)) ||
                 (typeIsText && _wcsicmp(w->lpstrDeviceType, L"AVIVideo") == 0);
    MCI_ANIM_OPEN_PARMSA a{};
    a.dwCallback = w->dwCallback;
    a.lpstrDeviceType = typeIsText ? type.get() : (LPCSTR)w->lpstrDeviceType;
    a.lpstrElementName = elementIsText ? element.get() : (LPCSTR)w->lpstrElementName;
    a.lpstrAlias = alias.get();
    if (video) {
        a.dwStyle = w->dwStyle;
        a.hWndParent = w->hWndParent;
    }
    MCIERROR r = ::mciSendCommandA(id, msg, flags, (DWORD_PTR)&a);
    // The open command answers with the device's number, which the caller needs for its later
    // commands, so it must go back into the wide block.
    w->wDeviceID = a.wDeviceID;
    return r;
}

} // namespace ansi
