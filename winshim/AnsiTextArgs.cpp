// winshim/AnsiTextArgs.cpp
// 8-bit paths whose text arguments are converted (group 4): files and
// folders, the registry, resources, menus, fonts, drawing, case mapping.
// Invariants (with AnsiText.h (1) to (4)):
//  (1) names convert exactly or the call fails with
//      ERROR_NO_UNICODE_TRANSLATION before the 8-bit function runs; the
//      failure value is the wide function's own (INVALID_HANDLE_VALUE,
//      FALSE, 0, INVALID_FILE_ATTRIBUTES or the registry error code);
//  (2) a null text argument reaches the 8-bit function as null, also where
//      the wide function does not allow one;
//  (3) menu items are text only when neither MF_BITMAP nor MF_OWNERDRAW is
//      set; bitmap handles and item data pass unchanged;
//  (4) case mapping changes only characters that the code page holds; the
//      others stay as they were.
// Calls: the 8-bit functions of KERNEL32, USER32, GDI32, ADVAPI32, SHELL32,
// WINMM and VERSION.
#include "winshim/AnsiPaths.h"
#include "winshim/AnsiText.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using winshim::AllExact;
using winshim::AnsiArg;
using winshim::Fail;
using winshim::IdOrText;
using winshim::Scratch;
using winshim::TextKind;
using winshim::kName;

namespace {

bool IsTextItem(UINT flags) { return (flags & (MF_BITMAP | MF_OWNERDRAW)) == 0; }

// One character upper- or lower-cased through the code page (4).
WCHAR MapCase(WCHAR c, bool upper)
{
    if (c < 0x80) {
        if (upper && c >= L'a' && c <= L'z') return (WCHAR)(c - 32);
        if (!upper && c >= L'A' && c <= L'Z') return (WCHAR)(c + 32);
        return c;
    }
    if (IS_HIGH_SURROGATE(c) || IS_LOW_SURROGATE(c))
        return c;
    char bytes[4];
    bool exact = false;
    int n = winshim::WideToAnsi(&c, 1, bytes, 3, true, &exact);
    if (n <= 0 || !exact)
        return c;
    if (upper)
        ::CharUpperBuffA(bytes, (DWORD)n);
    else
        ::CharLowerBuffA(bytes, (DWORD)n);
    WCHAR back[2];
    int m = MultiByteToWideChar(CP_ACP, 0, bytes, n, back, 2);
    return m == 1 ? back[0] : c;
}

DWORD MapCaseBuff(LPWSTR s, DWORD n, bool upper)
{
    for (DWORD i = 0; s && i < n; ++i)
        s[i] = MapCase(s[i], upper);
    return s ? n : 0;
}

// Deletes the values and subkeys of an open key, deepest first.
LONG EmptyKey(HKEY key)
{
    char name[520];
    for (;;) {
        DWORD n = sizeof name;
        LONG r = ::RegEnumKeyExA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS)
            return r;
        HKEY sub;
        r = ::RegOpenKeyExA(key, name, 0, KEY_ALL_ACCESS, &sub);
        if (r != ERROR_SUCCESS)
            return r;
        r = EmptyKey(sub);
        ::RegCloseKey(sub);
        if (r == ERROR_SUCCESS)
            r = ::RegDeleteKeyA(key, name);
        if (r != ERROR_SUCCESS)
            return r;
    }
    for (;;) {
        DWORD n = sizeof name;
        LONG r = ::RegEnumValueA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (r != ERROR_SUCCESS)
            return r;
        r = ::RegDeleteValueA(key, name);
        if (r != ERROR_SUCCESS)
            return r;
    }
}

// Copies every value and subkey of `from` into `to`, deepest last.
LONG CopyKey(HKEY from, HKEY to)
{
    DWORD dataMax = 0;
    LONG r = ::RegQueryInfoKeyA(from, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dataMax,
                                nullptr, nullptr);
    if (r != ERROR_SUCCESS)
        return r;
    char name[520];
    Scratch<BYTE> data((size_t)dataMax + 1);
    if (!data.ok())
        return ERROR_NOT_ENOUGH_MEMORY;
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name, type = 0, size = (DWORD)data.size();
        r = ::RegEnumValueA(from, i, name, &n, nullptr, &type, data.get(), &size);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r == ERROR_SUCCESS)
            r = ::RegSetValueExA(to, name, 0, type, data.get(), size);
        if (r != ERROR_SUCCESS)
            return r;
    }
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        r = ::RegEnumKeyExA(from, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        HKEY a = nullptr, b = nullptr;
        if (r == ERROR_SUCCESS)
            r = ::RegOpenKeyExA(from, name, 0, KEY_READ, &a);
        if (r == ERROR_SUCCESS)
            r = ::RegCreateKeyExA(to, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &b, nullptr);
        if (r == ERROR_SUCCESS)
            r = CopyKey(a, b);
        if (a)
            ::RegCloseKey(a);
        if (b)
            ::RegCloseKey(b);
        if (r != ERROR_SUCCESS)
            return r;
    }
}

// Wide copies of version texts: each distinct text is kept once for the
// life of the process, so the pointer handed out stays valid as long as the
// caller's version block does (and longer).
const wchar_t* KeptVersionText(const char* text, size_t bytes)
{
    static std::mutex lock;
    static std::set<std::wstring> kept;
    int units = winshim::AnsiUnits(text, (int)bytes);
    std::wstring w((size_t)units + 1, L'\0');
    winshim::AnsiToWide(text, (int)bytes, &w[0], units + 1);
    w.resize((size_t)units);
    std::lock_guard<std::mutex> hold(lock);
    return kept.insert(w).first->c_str();
}

// The character map ('cmap' table) of the TrueType face selected in a
// context, read through GetFontData, which takes no text and works on every
// platform: it gives the glyphs of the characters the code page lacks.
// Table layout (all fields big-endian): 0 2 version; 2 2 table count; from
// 4 the 8-byte records (2 platform, 2 encoding, 4 offset of the subtable).
// Subtable format 4 (16-bit): 6 2 segment count x 2; from 14 the segments'
// end codes, a 2-byte pad, start codes, deltas, range offsets, then the
// glyph array. Format 12 (32-bit): 12 4 group count; from 16 the 12-byte
// groups (first code, last code, first glyph). Bytes come from a font file:
// every offset and count is checked against the table's size.
class CharacterMap {
public:
    explicit CharacterMap(HDC dc)
    {
        const DWORD tag = 'c' | 'm' << 8 | 'a' << 16 | (DWORD)'p' << 24;   // bytes in file order
        const DWORD size = ::GetFontData(dc, tag, 0, nullptr, 0);
        if (size == GDI_ERROR || size < 4 || size > (16u << 20)) return;
        m_bytes.resize(size);
        if (::GetFontData(dc, tag, 0, m_bytes.data(), size) != size) {
            m_bytes.clear();
            return;
        }
        // The Unicode subtable: Windows' full repertoire (3, 10), Windows'
        // basic plane (3, 1), else a Unicode platform one (0, any).
        const size_t tables = U16(2);
        int best = 0;
        for (size_t i = 0; i < tables && Fits(4 + 8 * i, 8); ++i) {
            const size_t at = 4 + 8 * i;
            const unsigned platform = U16(at), encoding = U16(at + 2);
            const int rank = platform == 3 && encoding == 10 ? 3 : platform == 3 && encoding == 1 ? 2
                             : platform == 0                  ? 1
                                                              : 0;
            const size_t offset = U32(at + 4);
            if (rank > best && Fits(offset, 2) && (U16(offset) == 4 || U16(offset) == 12)) {
                best = rank;
                m_sub = offset;
            }
        }
        if (!best) m_bytes.clear();
    }

    // The glyph of a character; 0 when the face has none (or no map).
    WORD Glyph(unsigned c) const
    {
        if (m_bytes.empty()) return 0;
        return U16(m_sub) == 4 ? Glyph4(c) : Glyph12(c);
    }

private:
    std::vector<BYTE> m_bytes;
    size_t m_sub = 0;

    bool Fits(size_t at, size_t n) const { return at <= m_bytes.size() && n <= m_bytes.size() - at; }
    unsigned U16(size_t at) const { return Fits(at, 2) ? (unsigned)m_bytes[at] << 8 | m_bytes[at + 1] : 0; }
    size_t U32(size_t at) const
    {
        return Fits(at, 4) ? (size_t)m_bytes[at] << 24 | (size_t)m_bytes[at + 1] << 16 |
                                 (size_t)m_bytes[at + 2] << 8 | m_bytes[at + 3]
                           : 0;
    }

    WORD Glyph4(unsigned c) const
    {
        const size_t segments = U16(m_sub + 6) / 2;
        const size_t ends = m_sub + 14, starts = ends + 2 * segments + 2;
        const size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        if (!segments || !Fits(ranges, 2 * segments) || c > 0xFFFF) return 0;
        for (size_t i = 0; i < segments; ++i) {
            if (c > U16(ends + 2 * i)) continue;
            const unsigned start = U16(starts + 2 * i);
            if (c < start) return 0;
            const unsigned delta = U16(deltas + 2 * i), range = U16(ranges + 2 * i);
            if (range == 0) return (WORD)((c + delta) & 0xFFFF);
            const size_t at = ranges + 2 * i + range + 2 * (size_t)(c - start);
            const unsigned glyph = Fits(at, 2) ? U16(at) : 0;
            return glyph ? (WORD)((glyph + delta) & 0xFFFF) : 0;
        }
        return 0;
    }

    WORD Glyph12(unsigned c) const
    {
        const size_t groups = U32(m_sub + 12);
        if (!Fits(m_sub + 16, 0) || groups > (m_bytes.size() - m_sub - 16) / 12) return 0;
        for (size_t i = 0; i < groups; ++i) {
            const size_t at = m_sub + 16 + 12 * i;
            const size_t first = U32(at), last = U32(at + 4);
            if (c >= first && c <= last) return (WORD)((U32(at + 8) + (c - first)) & 0xFFFF);
        }
        return 0;
    }
};

} // namespace

namespace ansi {

// ---- menus (3) ----------------------------------------------------------

WINBOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item)
{
    if (KyvWideWindows())
        return ::AppendMenuW(menu, flags, id, item);
    if (!IsTextItem(flags))
        return ::AppendMenuA(menu, flags, id, (LPCSTR)item);
    AnsiArg a(item);
    return ::AppendMenuA(menu, flags, id, a.get());
}

WINBOOL WINAPI InsertMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR item)
{
    if (KyvWideWindows())
        return ::InsertMenuW(menu, pos, flags, id, item);
    if (!IsTextItem(flags))
        return ::InsertMenuA(menu, pos, flags, id, (LPCSTR)item);
    AnsiArg a(item);
    return ::InsertMenuA(menu, pos, flags, id, a.get());
}

WINBOOL WINAPI ModifyMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR item)
{
    if (KyvWideWindows())
        return ::ModifyMenuW(menu, pos, flags, id, item);
    if (!IsTextItem(flags))
        return ::ModifyMenuA(menu, pos, flags, id, (LPCSTR)item);
    AnsiArg a(item);
    return ::ModifyMenuA(menu, pos, flags, id, a.get());
}

// ---- case (4) -----------------------------------------------------------

LPWSTR WINAPI CharUpperW(LPWSTR s)
{
    if (IS_INTRESOURCE(s))
        return (LPWSTR)(UINT_PTR)MapCase((WCHAR)(UINT_PTR)s, true);
    MapCaseBuff(s, (DWORD)wcslen(s), true);
    return s;
}

DWORD WINAPI CharUpperBuffW(LPWSTR s, DWORD n) { return MapCaseBuff(s, n, true); }
DWORD WINAPI CharLowerBuffW(LPWSTR s, DWORD n) { return MapCaseBuff(s, n, false); }

// ---- counted texts ------------------------------------------------------

int WINAPI CompareStringW(LCID lcid, DWORD flags, PCNZWCH s1, int c1, PCNZWCH s2, int c2)
{
    if (!s1 || !s2)
        return Fail(0, ERROR_INVALID_PARAMETER);
    if (c1 < 0) c1 = (int)wcslen(s1);
    if (c2 < 0) c2 = (int)wcslen(s2);
    AnsiArg a1(s1, TextKind::Display, c1), a2(s2, TextKind::Display, c2);
    if (!a1.ok() || !a2.ok())
        return 0;
    return ::CompareStringA(lcid, flags, a1.get(), a1.bytes(), a2.get(), a2.bytes());
}

// A count of -1 is a terminated text. The text comes back unchanged even
// when the format lets the function modify it; the 8-bit copy has room for
// the four characters such a format may add.
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    if (!text)
        return ::DrawTextA(dc, nullptr, 0, rect, format);
    if (count < 0)
        count = (int)wcslen(text);
    Scratch<char> buf(2 * (size_t)count + 16);
    if (!buf.ok())
        return Fail(0, ERROR_NOT_ENOUGH_MEMORY);
    int n = count ? winshim::WideToAnsi(text, count, buf.get(), (int)buf.size() - 9, false, nullptr) : 0;
    buf.get()[n > 0 ? n : 0] = 0;
    return ::DrawTextA(dc, buf.get(), n > 0 ? n : 0, rect, format);
}

LONG WINAPI TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int nTabs, const INT* tabs, int origin)
{
    if (count < 0)
        count = text ? (int)wcslen(text) : 0;
    AnsiArg a(text, TextKind::Display, count);
    return ::TabbedTextOutA(dc, x, y, a.get(), a.bytes(), nTabs, tabs, origin);
}

HFONT WINAPI CreateFontW(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline,
                         DWORD strike, DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch,
                         LPCWSTR face)
{
    AnsiArg a(face);
    return ::CreateFontA(h, w, esc, orient, weight, italic, underline, strike, charset, outPrec, clipPrec, quality,
                         pitch, a.get());
}

// ---- files and folders (1) (2) --------------------------------------------

WINBOOL WINAPI CopyFileW(LPCWSTR from, LPCWSTR to, WINBOOL failIfExists)
{
    AnsiArg a(from, kName), b(to, kName);
    return AllExact(a, b) ? ::CopyFileA(a.get(), b.get(), failIfExists) : FALSE;
}

WINBOOL WINAPI MoveFileW(LPCWSTR from, LPCWSTR to)
{
    AnsiArg a(from, kName), b(to, kName);
    return AllExact(a, b) ? ::MoveFileA(a.get(), b.get()) : FALSE;
}

// A null new name (deletion at the next start) stays null.
WINBOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    AnsiArg a(from, kName), b(to, kName);
    return AllExact(a, b) ? ::MoveFileExA(a.get(), b.get(), flags) : FALSE;
}

WINBOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES sa)
{
    AnsiArg a(path, kName);
    return AllExact(a) ? ::CreateDirectoryA(a.get(), sa) : FALSE;
}

HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                          DWORD flags, HANDLE templ)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::CreateFileA(a.get(), access, share, sa, disposition, flags, templ) : INVALID_HANDLE_VALUE;
}

WINBOOL WINAPI DeleteFileW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::DeleteFileA(a.get()) : FALSE;
}

WINBOOL WINAPI RemoveDirectoryW(LPCWSTR path)
{
    AnsiArg a(path, kName);
    return AllExact(a) ? ::RemoveDirectoryA(a.get()) : FALSE;
}

WINBOOL WINAPI SetCurrentDirectoryW(LPCWSTR path)
{
    AnsiArg a(path, kName);
    return AllExact(a) ? ::SetCurrentDirectoryA(a.get()) : FALSE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::GetFileAttributesA(a.get()) : INVALID_FILE_ATTRIBUTES;
}

WINBOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::SetFileAttributesA(a.get(), attributes) : FALSE;
}

// The attribute record has no text: the same in both forms.
WINBOOL WINAPI GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::GetFileAttributesExA(a.get(), level, info) : FALSE;
}

UINT WINAPI GetDriveTypeW(LPCWSTR root)
{
    AnsiArg a(root, kName);
    return AllExact(a) ? ::GetDriveTypeA(a.get()) : DRIVE_NO_ROOT_DIR;
}

// ---- modules and resources ------------------------------------------------

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    if (!IS_INTRESOURCE(name))
        KyvReportUnexpected("FindResourceW with a resource name as text");
    AnsiArg n(IdOrText(), name, kName), t(IdOrText(), type, kName);
    return AllExact(n, t) ? ::FindResourceA(module, n.get(), t.get()) : nullptr;
}

HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    if (!IS_INTRESOURCE(name))
        KyvReportUnexpected("FindResourceExW with a resource name as text");
    AnsiArg n(IdOrText(), name, kName), t(IdOrText(), type, kName);
    return AllExact(n, t) ? ::FindResourceExA(module, t.get(), n.get(), language) : nullptr;
}

HWND WINAPI FindWindowW(LPCWSTR cls, LPCWSTR title)
{
    if (KyvWideWindows())
        return ::FindWindowW(cls, title);
    AnsiArg c(IdOrText(), cls, kName), t(title);
    return AllExact(c) ? ::FindWindowA(c.get(), t.get()) : nullptr;
}

HWND WINAPI FindWindowExW(HWND parent, HWND after, LPCWSTR cls, LPCWSTR title)
{
    if (KyvWideWindows())
        return ::FindWindowExW(parent, after, cls, title);
    AnsiArg c(IdOrText(), cls, kName), t(title);
    return AllExact(c) ? ::FindWindowExA(parent, after, c.get(), t.get()) : nullptr;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::GetModuleHandleA(a.get()) : nullptr;
}

HMODULE WINAPI LoadLibraryW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::LoadLibraryA(a.get()) : nullptr;
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::LoadLibraryExA(a.get(), file, flags) : nullptr;
}

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE inst, LPCWSTR name)
{
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadAcceleratorsA(inst, a.get()) : nullptr;
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE inst, LPCWSTR name)
{
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadBitmapA(inst, a.get()) : nullptr;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE inst, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name))
        KyvReportUnexpected("LoadCursorW with a resource name as text");
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadCursorA(inst, a.get()) : nullptr;
}

HICON WINAPI LoadIconW(HINSTANCE inst, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name))
        KyvReportUnexpected("LoadIconW with a resource name as text");
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadIconA(inst, a.get()) : nullptr;
}

HANDLE WINAPI LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadImageA(inst, a.get(), type, cx, cy, flags) : nullptr;
}

HMENU WINAPI LoadMenuW(HINSTANCE inst, LPCWSTR name)
{
    if (KyvWideWindows())
        return ::LoadMenuW(inst, name);
    AnsiArg a(IdOrText(), name, kName);
    return AllExact(a) ? ::LoadMenuA(inst, a.get()) : nullptr;
}

// String tables are UTF-16 in every module: the string is read from its
// block of sixteen, so no character is lost to the code page. A buffer
// size of 0 asks for the read-only string itself, as the wide function
// does.
int WINAPI LoadStringW(HINSTANCE inst, UINT id, LPWSTR buffer, int size)
{
    if (!buffer)
        return Fail(0, ERROR_INVALID_PARAMETER);
    const WCHAR* p = nullptr;
    HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA((id >> 4) + 1), (LPCSTR)RT_STRING);
    HGLOBAL data = res ? ::LoadResource(inst, res) : nullptr;
    p = data ? (const WCHAR*)::LockResource(data) : nullptr;
    DWORD left = res ? ::SizeofResource(inst, res) / 2 : 0;
    for (UINT i = 0; p && i < (id & 15); ++i) {
        if (left < 1u + *p) { p = nullptr; break; }
        left -= 1u + *p;
        p += 1 + *p;
    }
    int len = p && left >= 1u + *p ? *p : 0;
    if (size == 0) {
        *(LPCWSTR*)buffer = p ? p + 1 : nullptr;
        return len;
    }
    if (size < 0)
        return 0;
    int n = len < size - 1 ? len : size - 1;
    if (n > 0)
        wmemcpy(buffer, p + 1, (size_t)n);
    buffer[n > 0 ? n : 0] = 0;
    return n > 0 ? n : 0;
}

// The sound is text only when it names a file, an alias or a resource by
// name; memory images and alias identifiers pass unchanged.
WINBOOL WINAPI PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags)
{
    if ((flags & SND_MEMORY) || (flags & SND_ALIAS_ID) == SND_ALIAS_ID)
        return ::PlaySoundA((LPCSTR)sound, module, flags);
    AnsiArg a(IdOrText(), sound, kName);
    return AllExact(a) ? ::PlaySoundA(a.get(), module, flags) : FALSE;
}

// ---- registry (1) -------------------------------------------------------

LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR sub, DWORD reserved, LPWSTR cls, DWORD options, REGSAM sam,
                            LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition)
{
    AnsiArg s(sub, kName), c(cls, kName);
    if (!AllExact(s, c))
        return ERROR_NO_UNICODE_TRANSLATION;
    return ::RegCreateKeyExA(key, s.get(), reserved, c.get(), options, sam, sa, result, disposition);
}

LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR sub, DWORD options, REGSAM sam, PHKEY result)
{
    AnsiArg s(sub, kName);
    return AllExact(s) ? ::RegOpenKeyExA(key, s.get(), options, sam, result) : ERROR_NO_UNICODE_TRANSLATION;
}

LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR sub)
{
    AnsiArg s(sub, kName);
    return AllExact(s) ? ::RegDeleteKeyA(key, s.get()) : ERROR_NO_UNICODE_TRANSLATION;
}

LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR value)
{
    AnsiArg v(value, kName);
    return AllExact(v) ? ::RegDeleteValueA(key, v.get()) : ERROR_NO_UNICODE_TRANSLATION;
}

// The 8-bit interface has no tree deletion on every system: the key is
// emptied deepest first, then deleted (a null subkey empties the key).
LONG WINAPI RegDeleteTreeW(HKEY key, LPCWSTR sub)
{
    AnsiArg s(sub, kName);
    if (!AllExact(s))
        return ERROR_NO_UNICODE_TRANSLATION;
    HKEY target = key;
    if (s.get()) {
        LONG r = ::RegOpenKeyExA(key, s.get(), 0, KEY_ALL_ACCESS, &target);
        if (r != ERROR_SUCCESS)
            return r;
    }
    LONG r = EmptyKey(target);
    if (s.get()) {
        ::RegCloseKey(target);
        if (r == ERROR_SUCCESS)
            r = ::RegDeleteKeyA(key, s.get());
    }
    return r;
}

// The value is stored by the 8-bit path of RegSetValueExW in the subkey,
// made when missing.
LONG WINAPI RegSetKeyValueW(HKEY key, LPCWSTR sub, LPCWSTR value, DWORD type, LPCVOID data, DWORD size)
{
    HKEY target = key;
    if (sub) {
        LONG r = ansi::RegCreateKeyExW(key, sub, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &target, nullptr);
        if (r != ERROR_SUCCESS)
            return r;
    }
    LONG r = ansi::RegSetValueExW(target, value, 0, type, (const BYTE*)data, size);
    if (sub)
        ::RegCloseKey(target);
    return r;
}

// Copies the values and subkeys of the source key (or its subkey) into the
// target; 8-bit names and values are copied as they are.
LONG WINAPI RegCopyTreeW(HKEY source, LPCWSTR sub, HKEY target)
{
    AnsiArg s(sub, kName);
    if (!AllExact(s))
        return ERROR_NO_UNICODE_TRANSLATION;
    HKEY from = source;
    if (s.get()) {
        LONG r = ::RegOpenKeyExA(source, s.get(), 0, KEY_READ, &from);
        if (r != ERROR_SUCCESS)
            return r;
    }
    LONG r = CopyKey(from, target);
    if (s.get())
        ::RegCloseKey(from);
    return r;
}

UINT WINAPI RegisterClipboardFormatW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::RegisterClipboardFormatA(a.get()) : 0;
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::RegisterWindowMessageA(a.get()) : 0;
}

// ---- window texts ---------------------------------------------------------

// A window of this process gets its text by message, as the system does
// it, so that the message path's rules apply (the program's own procedures
// and the wide rich edit controls take UTF-16); another process's window
// through the 8-bit function.
WINBOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId())
        return (WINBOOL)ansi::SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text);
    AnsiArg a(text);
    return ::SetWindowTextA(hwnd, a.get());
}

WINBOOL WINAPI SetDlgItemTextW(HWND dlg, int id, LPCWSTR text)
{
    HWND item = ::GetDlgItem(dlg, id);
    return item ? ansi::SetWindowTextW(item, text) : FALSE;
}

WINBOOL WINAPI UnregisterClassW(LPCWSTR cls, HINSTANCE inst)
{
    if (KyvWideWindows())
        return ::UnregisterClassW(cls, inst);
    AnsiArg a(IdOrText(), cls, kName);
    return AllExact(a) ? ::UnregisterClassA(a.get(), inst) : FALSE;
}

// ---- shell ---------------------------------------------------------------

HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR op, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show)
{
    AnsiArg o(op, kName), f(file, kName), p(params, kName), d(dir, kName);
    if (!AllExact(o, f, p, d))
        return (HINSTANCE)(INT_PTR)SE_ERR_FNF;
    return ::ShellExecuteA(hwnd, o.get(), f.get(), p.get(), d.get(), show);
}

// The answer record has the same form in both families.
HRESULT WINAPI SHQueryRecycleBinW(LPCWSTR root, LPSHQUERYRBINFO info)
{
    AnsiArg r(root, kName);
    if (!AllExact(r))
        return HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);
    return ::SHQueryRecycleBinA(r.get(), info);
}

// ---- version records ------------------------------------------------------

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle)
{
    AnsiArg a(file, kName);
    return AllExact(a) ? ::GetFileVersionInfoSizeA(a.get(), handle) : 0;
}

WINBOOL WINAPI GetFileVersionInfoW(LPCWSTR file, DWORD handle, DWORD length, LPVOID data)
{
    AnsiArg a(file, kName);
    return AllExact(a) ? ::GetFileVersionInfoA(a.get(), handle, length, data) : FALSE;
}

// Values under StringFileInfo are texts and come back as wide copies (see
// KeptVersionText), their length in units with the terminator; other
// values are binary and pass as found.
WINBOOL WINAPI VerQueryValueW(LPCVOID block, LPCWSTR sub, LPVOID* value, PUINT length)
{
    AnsiArg s(sub, kName);
    if (!AllExact(s))
        return FALSE;
    char* p = nullptr;
    UINT n = 0;
    if (!::VerQueryValueA(block, s.get(), (LPVOID*)&p, &n))
        return FALSE;
    const wchar_t* sf = sub;
    while (*sf == L'\\') ++sf;
    if (_wcsnicmp(sf, L"StringFileInfo\\", 15) != 0 || !p) {
        if (value) *value = p;
        if (length) *length = n;
        return TRUE;
    }
    size_t bytes = strnlen(p, n);
    const wchar_t* wide = KeptVersionText(p, bytes);
    if (value) *value = (LPVOID)wide;
    if (length) *length = (UINT)wcslen(wide) + 1;
    return TRUE;
}

// ---- processes and their environment ----------------------------------------------

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES sa, WINBOOL owner, LPCWSTR name)
{
    AnsiArg a(name, kName);
    return AllExact(a) ? ::CreateMutexA(sa, owner, a.get()) : nullptr;
}

void WINAPI OutputDebugStringW(LPCWSTR text)
{
    AnsiArg a(text);
    if (a.get())
        ::OutputDebugStringA(a.get());
}

// A null value removes the variable.
WINBOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value)
{
    AnsiArg n(name, kName), v(value, kName);
    return AllExact(n, v) ? ::SetEnvironmentVariableA(n.get(), v.get()) : FALSE;
}

// The start-up record's texts are converted with the program, command line
// and folder; the extended record is not carried.
WINBOOL WINAPI CreateProcessW(LPCWSTR app, LPWSTR line, LPSECURITY_ATTRIBUTES pa, LPSECURITY_ATTRIBUTES ta,
                              WINBOOL inherit, DWORD flags, LPVOID env, LPCWSTR dir, LPSTARTUPINFOW si,
                              LPPROCESS_INFORMATION pi)
{
    KyvReportUnexpected("CreateProcessW");
    if (!si || (flags & EXTENDED_STARTUPINFO_PRESENT))
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    AnsiArg a(app, kName), l(line, kName), d(dir, kName), desktop(si->lpDesktop), title(si->lpTitle);
    if (!AllExact(a, l, d))
        return FALSE;
    STARTUPINFOA s;
    static_assert(sizeof s == sizeof *si, "the two start-up records differ only in their text pointers");
    memcpy(&s, si, sizeof s);
    s.cb = sizeof s;
    s.lpReserved = nullptr;
    s.lpDesktop = desktop.get();
    s.lpTitle = title.get();
    return ::CreateProcessA(a.get(), l.get(), pa, ta, inherit, flags, env, d.get(), &s, pi);
}

// ---- glyphs ------------------------------------------------------------------------

// One character at a time, so each index belongs to its unit also in a
// double-byte code page. A character the code page holds is looked up by
// its bytes; one it lacks in the face's character map (a face that is not
// TrueType has no glyph for it).
DWORD WINAPI GetGlyphIndicesW(HDC dc, LPCWSTR text, int count, LPWORD indices, DWORD flags)
{
    if (!text || !indices || count < 0)
        return Fail((DWORD)GDI_ERROR, ERROR_INVALID_PARAMETER);
    const WORD missing = (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : 0;
    std::unique_ptr<CharacterMap> map;   // read once, when a character needs it
    for (int i = 0; i < count; ++i) {
        char bytes[4];
        bool exact = false;
        const bool half = IS_HIGH_SURROGATE(text[i]) || IS_LOW_SURROGATE(text[i]);
        int n = half ? 0 : winshim::WideToAnsi(text + i, 1, bytes, 3, true, &exact);
        WORD glyph[2] = {missing, missing};
        if (n > 0 && exact) {
            if (::GetGlyphIndicesA(dc, bytes, n, glyph, flags) == GDI_ERROR)
                return GDI_ERROR;
        } else if (!half) {
            if (!map) map.reset(new CharacterMap(dc));
            if (const WORD g = map->Glyph(text[i])) glyph[0] = g;
        }
        indices[i] = glyph[0];
    }
    return (DWORD)count;
}

// ---- metafiles ------------------------------------------------------------------

// The description is two texts (program, title) ended by an empty one and
// converts as a whole list.
HDC WINAPI CreateEnhMetaFileW(HDC dc, LPCWSTR file, const RECT* frame, LPCWSTR description)
{
    KyvReportUnexpected("CreateEnhMetaFileW");
    AnsiArg f(file, kName);
    size_t units = description ? winshim::MultiTextUnits(description) : 0;
    AnsiArg d(description, TextKind::Display, (int)units);
    if (!AllExact(f))
        return nullptr;
    return ::CreateEnhMetaFileA(dc, f.get(), frame, d.get());
}

} // namespace ansi
