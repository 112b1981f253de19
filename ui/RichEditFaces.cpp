// ui/RichEditFaces.cpp
// Font fallback inside rich-edit fields (invariants in RichEditFaces.h).
#include "ui/RichEditFaces.h"

#include <richedit.h>

#include "base/ScopedHandles.h"

namespace {


// The face a font of that name really gets (a substitute such as the
// dialog face's is resolved); the name itself when none is made.
std::wstring RealFace(HDC dc, const std::wstring& face)
{
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    scoped::Font font(::CreateFontIndirectW(&lf));
    if (!font) return face;
    scoped::Select sel(dc, font.Get());
    wchar_t real[LF_FACESIZE] = {};
    return ::GetTextFaceW(dc, LF_FACESIZE, real) > 0 ? std::wstring(real) : face;
}

// Which characters of the text a face has a glyph for (its own glyphs
// only: the lookup does no font linking).
std::vector<bool> Coverage(HDC dc, const std::wstring& face, const std::wstring& text)
{
    std::vector<bool> has(text.size(), false);
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    scoped::Font font(::CreateFontIndirectW(&lf));
    if (!font || text.empty()) return has;
    scoped::Select sel(dc, font.Get());
    std::vector<WORD> glyphs(text.size());
    if (::GetGlyphIndicesW(dc, text.c_str(), (int)text.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return has;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Surrogate halves are looked up one by one, which never finds them.
        has[i] = glyphs[i] != 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    return has;
}

// The SystemLink list of a face: the face names of its "file,face[,...]"
// entries.
std::vector<std::wstring> SystemLinks(const std::wstring& face)
{
    std::vector<std::wstring> faces;
    scoped::Key key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                        0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return faces;
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key.Get(), face.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || bytes < sizeof(wchar_t) || bytes > 64 * 1024)
        return faces;
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 2, L'\0');
    if (::RegQueryValueExW(key.Get(), face.c_str(), nullptr, &type, (BYTE*)data.data(), &bytes) != ERROR_SUCCESS)
        return faces;
    for (const wchar_t* p = data.data(); *p; p += wcslen(p) + 1) {
        std::wstring entry(p);
        const size_t comma = entry.find(L',');
        if (comma == std::wstring::npos) continue;   // a file alone names no face
        std::wstring name = entry.substr(comma + 1);
        const size_t next = name.find(L',');
        if (next != std::wstring::npos) name.resize(next);
        if (!name.empty() && _wcsicmp(name.c_str(), face.c_str()) != 0) faces.push_back(name);
    }
    return faces;
}

// The face of the characters in [start, end) when they share one; empty
// when they do not.
std::wstring RangeFace(HWND edit, int start, int end)
{
    ::SendMessageW(edit, EM_SETSEL, (WPARAM)start, (LPARAM)end);
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    return (cf.dwMask & CFM_FACE) ? std::wstring(cf.szFaceName) : std::wstring();
}

} // namespace

std::vector<FaceRun> PlanFaceRuns(const std::wstring& text, const std::vector<std::vector<bool>>& has)
{
    std::vector<FaceRun> runs;
    for (size_t i = 0; i < text.size(); ++i) {
        int face = 0;
        if (text[i] < 0x20 && !runs.empty()) {
            face = runs.back().face;
        } else {
            bool own = !has.empty() && i < has[0].size() && has[0][i];
            for (size_t f = 1; !own && f < has.size() && face == 0; ++f)
                if (i < has[f].size() && has[f][i]) face = (int)f;
        }
        if (!runs.empty() && runs.back().face == face) ++runs.back().length;
        else runs.push_back({(int)i, 1, face});
    }
    return runs;
}

std::vector<std::wstring> LinkedFaces(const std::wstring& face)
{
    std::vector<std::wstring> faces = SystemLinks(face);
    if (faces.empty()) {
        NONCLIENTMETRICSW ncm = {};
        ncm.cbSize = sizeof ncm;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0) &&
            _wcsicmp(ncm.lfMessageFont.lfFaceName, face.c_str()) != 0)
            faces = SystemLinks(ncm.lfMessageFont.lfFaceName);
    }
    return faces;
}

std::wstring FaceWithFallback(const std::wstring& face)
{
    if (!SystemLinks(face).empty()) return face;
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof ncm;
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0) &&
        !SystemLinks(ncm.lfMessageFont.lfFaceName).empty())
        return ncm.lfMessageFont.lfFaceName;
    return face;
}

void BindRichEditFaces(HWND edit)
{
    if (!::IsWindow(edit)) return;
    CHARFORMAT2W base = {};
    base.cbSize = sizeof base;
    ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&base);
    if (!base.szFaceName[0]) return;
    GETTEXTLENGTHEX gtl = {GTL_NUMCHARS | GTL_PRECISE, kRichEditUtf16};
    const LRESULT length = ::SendMessageW(edit, EM_GETTEXTLENGTHEX, (WPARAM)&gtl, 0);
    if (length <= 0 || length > 1000000) return;
    std::wstring text((size_t)length + 1, L'\0');
    GETTEXTEX gt = {};
    gt.cb = (DWORD)(text.size() * sizeof(wchar_t));
    gt.flags = GT_DEFAULT;   // one character per paragraph mark, as positions count
    gt.codepage = kRichEditUtf16;
    text.resize((size_t)::SendMessageW(edit, EM_GETTEXTEX, (WPARAM)&gt, (LPARAM)&text[0]));
    if (text.empty()) return;

    scoped::CreatedDc dc(::CreateCompatibleDC(nullptr));
    if (!dc) return;
    const std::wstring own = base.szFaceName;
    std::vector<std::wstring> faces = {own};
    for (const std::wstring& f : LinkedFaces(RealFace(dc.Get(), own))) faces.push_back(f);
    if (faces.size() < 2) return;
    std::vector<std::vector<bool>> has;
    has.push_back(Coverage(dc.Get(), own, text));
    bool lacking = false;
    for (size_t i = 0; i < text.size() && !lacking; ++i) lacking = text[i] >= 0x20 && !has[0][i];
    // A text its face covers plans one run of that face, which puts back
    // any fallback face an earlier text left behind.
    for (size_t f = 1; f < faces.size(); ++f) has.push_back(lacking ? Coverage(dc.Get(), faces[f], text)
                                                                   : std::vector<bool>(text.size(), false));
    const std::vector<FaceRun> runs = PlanFaceRuns(text, has);

    // (4): the selection, the scroll position and the events as they were.
    CHARRANGE selection = {0, 0};
    ::SendMessageW(edit, EM_EXGETSEL, 0, (LPARAM)&selection);
    POINT scroll = {0, 0};
    ::SendMessageW(edit, EM_GETSCROLLPOS, 0, (LPARAM)&scroll);
    const LRESULT events = ::SendMessageW(edit, EM_SETEVENTMASK, 0, 0);
    ::SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(edit, EM_HIDESELECTION, TRUE, 0);
    bool changed = false;
    for (const FaceRun& run : runs) {
        const std::wstring& face = faces[(size_t)run.face];
        if (_wcsicmp(RangeFace(edit, run.start, run.start + run.length).c_str(), face.c_str()) == 0) continue;
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_FACE | CFM_CHARSET;   // (1)
        cf.bCharSet = run.face ? DEFAULT_CHARSET : base.bCharSet;
        lstrcpynW(cf.szFaceName, face.c_str(), LF_FACESIZE);
        ::SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        changed = true;
    }
    ::SendMessageW(edit, EM_EXSETSEL, 0, (LPARAM)&selection);
    ::SendMessageW(edit, EM_SETSCROLLPOS, 0, (LPARAM)&scroll);
    ::SendMessageW(edit, EM_HIDESELECTION, FALSE, 0);
    ::SendMessageW(edit, EM_SETEVENTMASK, 0, events);
    ::SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    if (changed) ::InvalidateRect(edit, nullptr, TRUE);
}
