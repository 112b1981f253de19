// ui/EditFieldFont.cpp
// See EditFieldFont.h. Keeps its invariants (1) to (4).
#include "ui/EditFieldFont.h"

#include "ui/FontFaces.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <vector>

namespace {

bool IsKana(wchar_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9D); }

bool IsHangul(wchar_t c)
{
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool IsHan(wchar_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF); }

// The CJK character set of a language, 0 for the others.
BYTE CjkCharsetOfLanguage(LANGID language)
{
    switch (PRIMARYLANGID(language)) {
    case LANG_JAPANESE: return SHIFTJIS_CHARSET;
    case LANG_KOREAN: return HANGUL_CHARSET;
    case LANG_CHINESE:
        return SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED || SUBLANGID(language) == SUBLANG_CHINESE_SINGAPORE
                   ? GB2312_CHARSET
                   : CHINESEBIG5_CHARSET;
    default: return 0;
    }
}

bool IsCjkCharset(BYTE set)
{
    return set == SHIFTJIS_CHARSET || set == HANGUL_CHARSET || set == CHINESEBIG5_CHARSET || set == GB2312_CHARSET;
}

// Characters a face for the character set must draw: 七 and kana, Hangul,
// or 七 and a character of the traditional or the simplified forms.
const wchar_t* SampleOf(BYTE charset)
{
    switch (charset) {
    case SHIFTJIS_CHARSET: return L"\u4E03\u3042\u30A2";
    case HANGUL_CHARSET: return L"\uAC00\uAE40";
    case CHINESEBIG5_CHARSET: return L"\u4E03\u5F35";
    default: return L"\u4E03\u5F20";
    }
}

// True when the face itself (not a substitute, not a linked face) has a
// glyph for every character of the sample.
bool FaceDraws(HDC dc, const std::wstring& face, BYTE charset, const wchar_t* sample)
{
    HFONT font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face.c_str());
    if (!font)
        return false;
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t selected[LF_FACESIZE] = L"";
    ::GetTextFaceW(dc, LF_FACESIZE, selected);
    bool all = _wcsicmp(selected, face.c_str()) == 0;
    const int n = (int)wcslen(sample);
    WORD glyphs[8] = {};
    all = all && ::GetGlyphIndicesW(dc, sample, n, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == (DWORD)n;
    for (int i = 0; all && i < n; ++i)
        all = glyphs[i] != 0xFFFF;
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    return all;
}

// True when the face's grid-fitting table ('gasp', big-endian: 0 2 version,
// 2 2 range count, then per range 2 highest pixels per em and 2 behaviour
// bits) asks for plain drawing, without grey smoothing (bit 0x0002), at
// dialog sizes (kFieldPixels per em): its thin strokes then stay dark.

// The pixels per em of a field at the dialog sizes.
constexpr int kFieldPixels = 12;

// The kFaceNamed* bits of the face's own 'name' table (FontFaces.h (4)),
// read from whatever outline format the face has.
BYTE NameLanguagesOf(HDC dc, const std::wstring& face, BYTE charset)
{
    HFONT font = ::CreateFontW(-kFieldPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face.c_str());
    if (!font)
        return 0;
    HGDIOBJ old = ::SelectObject(dc, font);
    const DWORD name = 0x656D616E;   // 'name'
    BYTE languages = 0;
    const DWORD size = ::GetFontData(dc, name, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0 && size < (1u << 20)) {
        std::vector<BYTE> table(size);
        if (::GetFontData(dc, name, 0, table.data(), size) == size)
            languages = ReadCjkNameLanguages(table.data(), size);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    return languages;
}

bool DrawsPlainAtFieldSize(HDC dc, const std::wstring& face, BYTE charset)
{
    HFONT font = ::CreateFontW(-kFieldPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face.c_str());
    if (!font)
        return false;
    HGDIOBJ old = ::SelectObject(dc, font);
    const DWORD gasp = 0x70736167;   // 'gasp' as GetFontData takes a tag
    unsigned char table[256] = {};
    const DWORD size = ::GetFontData(dc, gasp, 0, table, sizeof table);
    bool plain = false;
    if (size != GDI_ERROR && size >= 4) {
        const unsigned ranges = (unsigned)(table[2] << 8 | table[3]);
        for (unsigned i = 0; i < ranges && 4 + 4 * i + 4 <= size; ++i) {
            const unsigned char* r = table + 4 + 4 * i;
            if ((r[0] << 8 | r[1]) >= kFieldPixels) {
                plain = ((r[2] << 8 | r[3]) & 0x0002) == 0;
                break;
            }
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    return plain;
}

// (2): among the horizontal faces that draw the sample, those whose names
// are written for the language (where none is, any that draws it); of
// these, the ones drawn plain at dialog sizes first.
std::wstring ChooseFieldFace(BYTE charset)
{
    const BYTE own = CjkNameLanguageOfCharset(charset);
    std::vector<FontCandidate> named, drawing;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return std::wstring();
    for (const FontCandidate& c : EnumerateFaceCandidates(charset)) {
        if (c.face.empty() || c.face[0] == L'@' || !FaceDraws(dc, c.face, charset, SampleOf(charset)))
            continue;
        drawing.push_back(c);
        if (own && ((c.cjkNames | NameLanguagesOf(dc, c.face, charset)) & own))
            named.push_back(c);
    }
    const std::vector<FontCandidate>& suited = named.empty() ? drawing : named;
    std::vector<FontCandidate> plain;
    for (const FontCandidate& c : suited)
        if (DrawsPlainAtFieldSize(dc, c.face, charset))
            plain.push_back(c);
    ::DeleteDC(dc);
    return ChooseFaceFrom(plain.empty() ? suited : plain, FaceScoreKind::Primary, false, charset);
}

} // namespace

BYTE CjkCharsetOfText(const wchar_t* text, BYTE interfaceCharset, LANGID userLanguage)
{
    bool han = false, hangul = false;
    for (const wchar_t* p = text; p && *p; ++p) {
        if (IsKana(*p))
            return SHIFTJIS_CHARSET;
        hangul = hangul || IsHangul(*p);
        han = han || IsHan(*p);
    }
    if (hangul)
        return HANGUL_CHARSET;
    if (!han)
        return 0;
    if (IsCjkCharset(interfaceCharset))
        return interfaceCharset;
    return CjkCharsetOfLanguage(userLanguage);
}

const std::wstring& CjkFieldFace(BYTE charset)
{
    static std::mutex lock;
    static std::map<BYTE, std::wstring> chosen;
    std::lock_guard<std::mutex> hold(lock);
    auto it = chosen.find(charset);
    if (it == chosen.end())
        it = chosen.emplace(charset, ChooseFieldFace(charset)).first;
    return it->second;
}

CEditFieldFonts::~CEditFieldFonts()
{
    for (HFONT f : m_fonts)
        if (f)
            ::DeleteObject(f);
}

// Keeps (3) and (4): the whole field takes the face of its language. A
// combo box's field is its edit child, which draws in the combo's font: the
// child alone takes the face, so the combo keeps its height and its list.
void CEditFieldFonts::Fit(HWND owner, HWND field, HFONT dialogFont, BYTE interfaceCharset, UINT notification)
{
    wchar_t cls[16] = L"";
    if (!dialogFont || !field || ::GetParent(field) != owner || !::GetClassNameW(field, cls, 16))
        return;
    HWND edit = field;
    std::wstring chosen;   // a combo's chosen item, not yet in its field on a selection change
    bool choosing = false;
    if (!_wcsicmp(cls, L"ComboBox")) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!::GetComboBoxInfo(field, &info) || !info.hwndItem || info.hwndItem == field)
            return;   // a drop-down list has no field
        edit = info.hwndItem;
        const LRESULT item = notification == CBN_SELCHANGE ? ::SendMessageW(field, CB_GETCURSEL, 0, 0) : CB_ERR;
        const LRESULT length = item >= 0 ? ::SendMessageW(field, CB_GETLBTEXTLEN, (WPARAM)item, 0) : CB_ERR;
        if (length >= 0) {
            choosing = true;
            chosen.assign((size_t)length + 1, L'\0');
            const LRESULT got = ::SendMessageW(field, CB_GETLBTEXT, (WPARAM)item, (LPARAM)&chosen[0]);
            chosen.resize(got > 0 ? (size_t)got : 0);
        }
        if (!::GetClassNameW(edit, cls, 16))
            return;
    }
    if (_wcsicmp(cls, L"Edit"))
        return;
    static const BYTE kSets[4] = {SHIFTJIS_CHARSET, HANGUL_CHARSET, CHINESEBIG5_CHARSET, GB2312_CHARSET};
    const HFONT current = (HFONT)::SendMessageW(edit, WM_GETFONT, 0, 0);
    bool ours = current == dialogFont;
    for (HFONT f : m_fonts)
        ours = ours || (f && current == f);
    if (!ours)
        return;
    std::wstring text = chosen;
    if (!choosing) {
        const int n = ::GetWindowTextLengthW(edit);
        text.assign((size_t)n + 1, L'\0');
        text.resize((size_t)::GetWindowTextW(edit, &text[0], n + 1));
    }
    const BYTE set = CjkCharsetOfText(text.c_str(), interfaceCharset, ::GetUserDefaultUILanguage());
    HFONT want = dialogFont;
    for (int i = 0; set && i < 4; ++i) {
        if (kSets[i] != set)
            continue;
        const std::wstring& face = CjkFieldFace(set);
        if (!m_fonts[i] && !face.empty()) {
            LOGFONTW lf{};
            ::GetObjectW(dialogFont, sizeof lf, &lf);
            lf.lfCharSet = set;
            wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
            m_fonts[i] = ::CreateFontIndirectW(&lf);
        }
        if (m_fonts[i])
            want = m_fonts[i];
    }
    if (want != current)
        ::SendMessageW(edit, WM_SETFONT, (WPARAM)want, TRUE);
}

bool ChangesFieldText(UINT notification)
{
    return notification == EN_CHANGE || notification == CBN_EDITCHANGE || notification == CBN_SELCHANGE;
}

void CEditFieldFonts::FitAll(HWND owner, HFONT dialogFont, BYTE interfaceCharset)
{
    for (HWND c = ::GetWindow(owner, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        Fit(owner, c, dialogFont, interfaceCharset);
}
