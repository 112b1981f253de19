// base/Paths.cpp
// Path taking-apart and building, folder chains, program files and window
// placement (see Paths.h).
#include "base/Paths.h"

#include "afx/AfxModule.h"
#include "winshim/WideShell.h"
#include <cwctype>
#include <string>

#include "base/FileChecks.h"

namespace {

// Takes Windows paths apart, creates folder chains, derives program file paths, loads text
// resources and shortens paths for display. GetPathRoot supplies the root that GetPathDriveType
// and CreateDirectoryPath work from, while FolderPartLength finds the cut between folder and file
// for both split functions and the language DLL path. No state is kept between calls. GetPathRoot,
// SplitPath and FitPathToWidth write through CopyTextN with a bound of at most MAX_PATH - 1, so
// their output buffers must hold MAX_PATH characters.
bool IsSlash(wchar_t c) { return c == L'\\'; }

bool EqualNoCase(const wchar_t* a, const wchar_t* b, size_t n)
{
    return _wcsnicmp(a, b, n) == 0;
}

} // namespace

// Writes up to n characters plus a terminator, so out needs room for n + 1. A null text gives an
// empty string, and wmemmove allows text and out to overlap.
wchar_t* CopyTextN(wchar_t* out, const wchar_t* text, size_t n)
{
    size_t len = text ? wcsnlen(text, n) : 0;
    if (len)
        wmemmove(out, text, len);
    out[len] = 0;
    return out;
}

int GetPathRoot(const wchar_t* path, wchar_t* root, wchar_t* rest)
{
    // Both outputs are emptied before any test, so a return of 0 leaves them as empty strings.
    if (root) root[0] = 0;
    if (rest) rest[0] = 0;
    if (!path || !*path)
        return 0;
    std::wstring r, tail;
    if (path[0] && path[1] == L':') {
        if (!iswalpha(path[0]))
            return 0;
        // "C:\dir\a.txt" gives the root "C:\" and the rest "\dir\a.txt": the rest keeps its
        // leading backslash, which CreateDirectoryPath strips before joining the two.
        r = std::wstring(1, path[0]) + L":\\";
        tail = path + 2;
    } else if (IsSlash(path[0]) && IsSlash(path[1])) {
        const wchar_t* server = path + 2;
        const wchar_t* serverEnd = wcschr(server, L'\\');
        // Both a server and the start of a share name are required. "\\srv\pub\x" gives the root
        // "\\srv\pub\" and the rest "\x"; "\\srv\" gives 0.
        if (!*server || !serverEnd || serverEnd == server || !serverEnd[1])
            return 0;
        const wchar_t* share = serverEnd + 1;
        const wchar_t* shareEnd = wcschr(share, L'\\');
        if (!shareEnd)
            shareEnd = share + wcslen(share);
        r.assign(path, shareEnd);
        r += L'\\';
        tail = shareEnd;
    } else {
        wchar_t current[MAX_PATH];
        DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
        // A path without a drive takes the current drive's root but is not joined to the current
        // folder: "sub\a" on drive C gives "c:\" and "sub\a". A current folder without a drive
        // letter gives 0.
        if (n < 2 || n >= MAX_PATH || current[1] != L':')
            return 0;
        r = std::wstring(1, (wchar_t)towlower(current[0])) + L":\\";
        tail = path;
    }
    int result = 0;
    if (root) {
        CopyTextN(root, r.c_str(), MAX_PATH - 1);
        result |= 1;
    }
    if (rest) {
        CopyTextN(rest, tail.c_str(), MAX_PATH - 1);
        result |= 2;
    }
    return result;
}

UINT GetPathDriveType(const wchar_t* path)
{
    UINT type = GetDriveTypeW(path);
    // GetDriveTypeW expects a root, so a longer path can come back as having none; only then is
    // the root cut out and asked about.
    if (type != DRIVE_NO_ROOT_DIR)
        return type;
    wchar_t root[MAX_PATH];
    if (!GetPathRoot(path, root, nullptr))
        return type;
    return GetDriveTypeW(root);
}

// An empty folder or one longer than the path gives 0; equal lengths give
// the length when both are equal ignoring case. Otherwise the path must
// start with the folder (ignoring case) and go on with backslashes (counted
// too), or the folder must itself end in a backslash.
int GetFolderPrefixLength(const wchar_t* folder, const wchar_t* path)
{
    size_t f = folder ? wcslen(folder) : 0;
    size_t p = path ? wcslen(path) : 0;
    if (f == 0 || f > p)
        return 0;
    if (!EqualNoCase(folder, path, f))
        return 0;
    if (f == p)
        return (int)f;
    if (IsSlash(path[f])) {
        // For the folder "C:\a" and the path "C:\a\\b", f is 4 and both backslashes are counted,
        // giving 6. "C:\ab" has no backslash at index 4 and gives 0.
        size_t n = f;
        while (n < p && IsSlash(path[n]))
            ++n;
        return (int)n;
    }
    return IsSlash(folder[f - 1]) ? (int)f : 0;
}

namespace {

// Index just past the folder part (drive and directory) of a path.
size_t FolderPartLength(const wchar_t* path)
{
    size_t len = wcslen(path), cut = 0;
    // The last separator wins: "C:\a\b.txt" gives 5, "C:x" gives 2 and a bare name 0. Forward
    // slashes count here, unlike in IsSlash.
    for (size_t i = 0; i < len; ++i)
        if (path[i] == L'\\' || path[i] == L'/' || path[i] == L':')
            cut = i + 1;
    return cut;
}

} // namespace

wchar_t* SplitPath(const wchar_t* path, wchar_t* folder, wchar_t* file)
{
    const wchar_t* p = path ? path : L"";
    size_t cut = FolderPartLength(p);
    if (folder)
        CopyTextN(folder, p, cut < MAX_PATH ? cut : MAX_PATH - 1);
    if (file)
        CopyTextN(file, p + cut, MAX_PATH - 1);
    return folder ? folder : file;
}

void SplitPathString(const wchar_t* path, CString* folder, CString* file)
{
    const wchar_t* p = path ? path : L"";
    size_t cut = FolderPartLength(p);
    if (folder)
        *folder = CString(p, (int)cut);
    if (file)
        *file = CString(p + cut);
}

int CreateDirectoryPath(const wchar_t* path, BOOL makeCurrent)
{
    if (!path || !*path)
        return 0;
    if (FileAccess(path, 0) != 0) {
        wchar_t root[MAX_PATH], rest[MAX_PATH];
        if (GetPathRoot(path, root, rest)) {
            std::wstring base(root), tail(rest);
            // The root already ends in a backslash, so the one leading the rest is dropped to
            // avoid doubling it.
            if (!tail.empty() && tail[0] == L'\\')
                tail.erase(0, 1);
            for (size_t i = 0; i <= tail.size(); ++i) {
                if (i < tail.size() && tail[i] != L'\\')
                    continue;
                // Each prefix is created from the top down, since CreateDirectoryW makes one level
                // only: the tail "a\b" makes "a" at i = 1 and "a\b" at i = 3. Doubled backslashes
                // are skipped, and the failure for a parent that already exists does not stop the
                // loop.
                if (i > 0 && (i == tail.size() || tail[i - 1] != L'\\'))
                    CreateDirectoryW((base + tail.substr(0, i)).c_str(), nullptr);
            }
        }
    }
    if (makeCurrent)
        return SetCurrentDirectoryW(path) ? 1 : 0;
    return 1;
}

wchar_t* AppendBackslashBuffer(wchar_t* buffer, size_t capacity)
{
    size_t len = wcslen(buffer);
    // Empty text stays empty, because a lone backslash would mean the root of the current drive.
    // Without enough room the buffer is left unchanged.
    if (len && buffer[len - 1] != L'\\' && len + 2 < capacity) {
        buffer[len] = L'\\';
        buffer[len + 1] = 0;
    }
    return buffer;
}

const wchar_t* AppendBackslash(CString& text)
{
    int len = text.GetLength();
    if (len && text[len - 1] != L'\\')
        text += L'\\';
    return text;
}

namespace {

// Position and action of the extension mark: returns the index where the
// character goes and whether "." comes before it; npos when the name stays.
struct ExtMark {
    size_t at;        // where the character is written
    bool addDot;      // "." goes first
    bool replace;     // the character at `at` is replaced, not appended
};

// Walks back from the end, so a dot in a folder name is not reached once a backslash or colon is
// met. "C:\a.txt" replaces its last "t", "C:\a.tx" gets the character appended, and "C:\a" gets a
// dot first. A bare name with none of these marks returns false and stays as it is.
bool FindExtMark(const wchar_t* name, size_t len, ExtMark& mark)
{
    for (size_t i = len; i-- > 0;) {
        wchar_t c = name[i];
        if (c == L'.') {
            if (len - i - 1 >= 3)
                mark = {len - 1, false, true};
            else
                mark = {len, false, false};
            return true;
        }
        if (c == L'\\' || c == L':') {
            mark = {len, true, false};
            return true;
        }
    }
    return false;
}

} // namespace

wchar_t* ReplaceExtensionLastChar(wchar_t* name, size_t capacity, wchar_t ch)
{
    size_t len = wcslen(name);
    ExtMark m;
    if (!FindExtMark(name, len, m))
        return name;
    if (m.replace) {
        name[m.at] = ch;
        return name;
    }
    // Counts the added character, the dot where one is needed, and the terminator.
    size_t need = len + (m.addDot ? 2 : 1) + 1;
    if (need > capacity)
        return name;   // no room: the name stays as it is
    size_t at = len;
    if (m.addDot)
        name[at++] = L'.';
    name[at++] = ch;
    name[at] = 0;
    return name;
}

const wchar_t* ReplaceExtensionLastCharString(CString& name, wchar_t ch)
{
    int len = name.GetLength();
    // Three extra places cover the longest case: dot, character and terminator. ReleaseBuffer then
    // takes the new length from the terminator.
    wchar_t* p = name.GetBuffer(len + 3);
    ReplaceExtensionLastChar(p, (size_t)len + 3, ch);
    name.ReleaseBuffer();
    return name;
}

CString GetSpecialFolderPath(int csidl)
{
    CString result;
    LPITEMIDLIST list = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) && list) {
        wchar_t path[MAX_PATH];
        if (SHGetPathFromIDListW(list, path))
            result = path;
        // The shell allocates the item list and leaves its release to the caller, also when no
        // path can be made from it.
        CoTaskMemFree(list);
    }
    return result;
}

CString GetLanguageDllPath(const wchar_t* suffix)
{
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // A result of MAX_PATH means the path was cut, so it is treated as a failure.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    size_t cut = FolderPartLength(exe);
    // The search starts at the file name so that a dot in a folder is not taken for the extension:
    // "C:\v1.2\app.exe" with the suffix "x" becomes "C:\v1.2\appx.dll".
    wchar_t* dot = wcsrchr(exe + cut, L'.');
    if (dot)
        *dot = 0;
    CString path(exe);
    path += suffix ? suffix : L"";
    path += L".dll";
    return path;
}

CString LoadTextFileResource(UINT id)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), L"TEXTFILE");
    if (!res)
        return CString();
    HGLOBAL data = LoadResource(module, res);
    DWORD size = SizeofResource(module, res);
    const BYTE* bytes = data ? (const BYTE*)LockResource(data) : nullptr;
    if (!bytes || size == 0)
        return CString();
    // These two bytes are the UTF-16 little-endian mark; the text after it is copied directly, up
    // to the first null or the end of the resource. Other data is converted from the system's ANSI
    // code page.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        const wchar_t* text = (const wchar_t*)(bytes + 2);
        size_t units = (size - 2) / 2;
        return CString(text, (int)wcsnlen(text, units));
    }
    int n = (int)strnlen((const char*)bytes, size);
    // The first call only measures. As n leaves out the terminator, the conversion writes none,
    // which is why ReleaseBuffer is given the length.
    int wide = MultiByteToWideChar(CP_ACP, 0, (const char*)bytes, n, nullptr, 0);
    CString text;
    if (wide > 0) {
        wchar_t* p = text.GetBuffer(wide);
        MultiByteToWideChar(CP_ACP, 0, (const char*)bytes, n, p, wide);
        text.ReleaseBuffer(wide);
    }
    return text;
}

namespace {

int TextWidth(HDC dc, const std::wstring& s)
{
    SIZE size{};
    if (s.empty())
        return 0;
    GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &size);
    return size.cx;
}

// Cuts characters from the end of s until it fits, keeping at least one.
std::wstring CutToWidth(HDC dc, std::wstring s, int width)
{
    while (s.size() > 1 && TextWidth(dc, s) > width)
        s.pop_back();
    return s;
}

} // namespace

wchar_t* FitPathToWidth(const wchar_t* path, wchar_t* out, HDC dc, int width)
{
    std::wstring p(path ? path : L"");
    auto put = [&](const std::wstring& s) { return CopyTextN(out, s.c_str(), MAX_PATH - 1); };
    if (TextWidth(dc, p) <= width)
        return put(p);
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath_s(p.c_str(), drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT);
    std::wstring file = std::wstring(name) + ext;
    // The fallbacks run from shortest to longest: a cut name, the name alone, name with extension,
    // then dots before the file. Each is returned as soon as the next larger form has no room.
    if (TextWidth(dc, name) > width)
        return put(CutToWidth(dc, name, width));
    int fileWidth = TextWidth(dc, file);
    if (fileWidth > width)
        return put(name);
    const std::wstring dots = L"..\\";
    int left = width - fileWidth;
    int dotsWidth = TextWidth(dc, dots);
    if (left < dotsWidth)
        return put(file);
    left -= dotsWidth;
    int driveWidth = TextWidth(dc, drive);
    if (driveWidth > left)
        return put(dots + file);
    left -= driveWidth;
    // The folder gets what remains: with width 100, file 40, dots 10 and drive 10, its leading
    // part is cut to 40.
    return put(std::wstring(drive) + CutToWidth(dc, dir, left) + dots + file);
}
