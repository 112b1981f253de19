// text/ScriptText.cpp
// The program's one text path (see ScriptText.h, (1) to (3)), and
//  (4) a printer context links no fallback faces, so there a run is cut
//      where the selected face lacks characters, and each piece is measured
//      and drawn in a face that has them (Arial, then the CJK faces of
//      kPrinterFallbackFaces, in that order) on the selected face's baseline; (1) holds per piece;
//  (5) on a printer a simple run (no complex script, no surrogate pair;
//      precomposed Hangul syllables count as simple, each being one glyph
//      that needs no shaping, though the script classifier calls Hangul
//      complex) is still one call, with its glyphs placed at the advances the context
//      measured for that run, ending at the run's measured extent: a
//      printer's driver may draw the face a little larger than the context
//      measures it, and a run drawn at the face's own advances then ends
//      past its measured width, over the next run or cut by a clip there;
//  (6) on a printer a bold font's run in a face that has no bold form (the
//      CJK fallback faces, and a selected face whose family lists no bold
//      style, as the faces of Japanese, Chinese and Korean reports) is
//      emboldened: drawn twice, the second time a stroke's width (a
//      twentieth of the font's em, what a bold face adds to a regular
//      one's stems; a thinner stroke reads as regular on paper) to the right;
//  (7) the fallback faces' fonts of a selected font, and which of them has
//      each character that font lacks, are made and looked up once and kept
//      for later runs in the same font (per thread, a few fonts, the least
//      recently used going first): a font from the keep is selected only
//      for one call and put back before the next font is asked for, so a
//      font that goes is selected nowhere.
#include "text/ScriptText.h"

#include <usp10.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

int LengthOf(const wchar_t* text, int length)
{
    return length > 0 ? length : (text ? (int)wcslen(text) : 0);
}

bool IsComplex(const wchar_t* text, int length)
{
    return length > 0 && ::ScriptIsComplex(text, length, SIC_COMPLEX) == S_OK;
}

bool IsHangulSyllable(wchar_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// Whether a text needs shaping: complex apart from its precomposed Hangul
// syllables, which map one character to one glyph.
bool NeedsShaping(const wchar_t* text, int length)
{
    for (int i = 0; i < length;) {
        if (IsHangulSyllable(text[i])) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < length && !IsHangulSyllable(text[j]))
            ++j;
        if (IsComplex(text + i, j - i))
            return true;
        i = j;
    }
    return false;
}

// --- Printers (keeps (4)) ---------------------------------------------------

// Faces tried, in order, for the characters a printer's selected face lacks:
// one with Latin, Greek and Cyrillic, then faces with Hangul, kana and the
// Chinese characters. A face that is not installed comes back as a
// substitute without those characters, and the next one is tried.
const wchar_t* const kPrinterFallbackFaces[] = {L"Arial", L"WenQuanYi Zen Hei", L"Gulim", L"MS UI Gothic", L"SimSun"};
constexpr int kFaceCount = (int)(sizeof kPrinterFallbackFaces / sizeof kPrinterFallbackFaces[0]);
constexpr int kFirstCjkFace = 1;   // the faces from here on have no bold face

bool IsPrinter(HDC dc)
{
    return ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
}

// A run of the text drawn in one face: -1 the selected face, else an index
// into kPrinterFallbackFaces.
struct FaceRun {
    int start;
    int length;
    int face;
};

// The LOGFONT of the font selected in the context; false when none.
bool SelectedLogFont(HDC dc, LOGFONTW* lf)
{
    *lf = LOGFONTW{};
    const HGDIOBJ current = ::GetCurrentObject(dc, OBJ_FONT);
    return current && ::GetObjectW(current, sizeof *lf, lf) != 0;
}

// A font as a key: its LOGFONT's bytes up to the end of the face name.
std::wstring FontKey(const LOGFONTW& lf)
{
    const size_t face = wcsnlen(lf.lfFaceName, LF_FACESIZE);
    const size_t bytes = offsetof(LOGFONTW, lfFaceName) + face * sizeof(wchar_t);
    std::wstring key((bytes + 1) / sizeof(wchar_t), L'\0');
    std::memcpy(&key[0], &lf, bytes);
    return key;
}

// The fallback faces' fonts made for selected fonts (keeps (7)).
class FallbackFontKeep {
public:
    ~FallbackFontKeep()
    {
        for (const Kept& k : m_kept)
            ::DeleteObject(k.font);
    }
    // The selected font again with the fallback face's name (same height,
    // weight, slant, escapement), owned by the keep; null on failure.
    HFONT Get(const std::wstring& key, const LOGFONTW& selected, int face)
    {
        ++m_clock;
        for (Kept& k : m_kept)
            if (k.face == face && k.key == key) {
                k.used = m_clock;
                return k.font;
            }
        LOGFONTW lf = selected;
        wcsncpy(lf.lfFaceName, kPrinterFallbackFaces[face], LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        const HFONT font = ::CreateFontIndirectW(&lf);
        if (!font)
            return nullptr;
        if (m_kept.size() >= kKept) {
            auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                           [](const Kept& a, const Kept& b) { return a.used < b.used; });
            ::DeleteObject(oldest->font);
            m_kept.erase(oldest);
        }
        m_kept.push_back(Kept{key, face, font, m_clock});
        return font;
    }

private:
    struct Kept {
        std::wstring key;   // FontKey of the selected font
        int face;           // index into kPrinterFallbackFaces
        HFONT font;         // owned
        unsigned long long used;
    };
    static constexpr size_t kKept = 24;
    std::vector<Kept> m_kept;
    unsigned long long m_clock = 0;
};

// The face that has each character a selected font lacks: -1 none (the
// character stays in the selected face), else an index into
// kPrinterFallbackFaces; by FontKey (keeps (7)).
using FaceOfChar = std::unordered_map<wchar_t, int>;

struct PrinterFaces {
    FallbackFontKeep fonts;
    std::map<std::wstring, FaceOfChar> faceOf;
};

PrinterFaces& ThreadFaces()
{
    static thread_local PrinterFaces faces;
    return faces;
}

// Learns which fallback face has each of the characters (the first face
// in order that has it), for the selected font with its key.
void LearnFaces(HDC dc, const std::wstring& key, const LOGFONTW& selected, const std::wstring& chars,
                FaceOfChar& faceOf)
{
    std::vector<WORD> glyphs(chars.size());
    std::vector<bool> found(chars.size(), false);
    for (int f = 0; f < kFaceCount; ++f) {
        const HFONT font = ThreadFaces().fonts.Get(key, selected, f);
        if (!font)
            continue;
        const HGDIOBJ old = ::SelectObject(dc, font);
        const DWORD looked =
            ::GetGlyphIndicesW(dc, chars.data(), (int)chars.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        ::SelectObject(dc, old);
        if (looked == GDI_ERROR)
            continue;
        for (size_t i = 0; i < chars.size(); ++i)
            if (!found[i] && glyphs[i] != 0xFFFF) {
                found[i] = true;
                faceOf[chars[i]] = f;
            }
    }
    for (size_t i = 0; i < chars.size(); ++i)
        if (!found[i])
            faceOf[chars[i]] = -1;
}

// The runs by face, or false when the selected face has every character
// (or the context is not a printer): the text is then one run.
bool SplitByFace(HDC dc, const wchar_t* text, int length, std::vector<FaceRun>* runs)
{
    if (length <= 0 || !IsPrinter(dc))
        return false;
    // Most runs have every character in the selected face: one look at
    // the glyphs, without building the runs.
    WORD local[256];
    std::vector<WORD> more;
    WORD* glyphs = local;
    if (length > (int)(sizeof local / sizeof local[0])) {
        more.resize((size_t)length);
        glyphs = more.data();
    }
    // When the glyphs cannot be looked up every character is taken as lacking.
    const bool looked = ::GetGlyphIndicesW(dc, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    const auto lacking = [&](int i) {
        return (!looked || glyphs[i] == 0xFFFF) && text[i] >= 0x20 && !IS_LOW_SURROGATE(text[i]);
    };
    bool missing = false;
    for (int i = 0; i < length && !missing; ++i)
        missing = lacking(i);
    if (!missing)
        return false;
    std::vector<bool> open((size_t)length, false);
    for (int i = 0; i < length; ++i)
        open[(size_t)i] = lacking(i);
    LOGFONTW selected;
    if (!SelectedLogFont(dc, &selected))
        return false;   // no font to fall back from: one run in whatever the context has
    const std::wstring key = FontKey(selected);
    FaceOfChar& faceOf = ThreadFaces().faceOf[key];
    std::wstring unknown;
    for (int i = 0; i < length; ++i)
        if (open[(size_t)i] && !faceOf.count(text[i]) && unknown.find(text[i]) == std::wstring::npos)
            unknown += text[i];
    if (!unknown.empty())
        LearnFaces(dc, key, selected, unknown, faceOf);
    std::vector<int> face((size_t)length, -1);
    for (int i = 0; i < length; ++i)
        if (open[(size_t)i])
            face[(size_t)i] = faceOf[text[i]];
    // A surrogate pair stays in one face, and spaces and marks join the run
    // before them, so a name is not cut into runs at every blank.
    for (int i = 1; i < length; ++i) {
        const wchar_t c = text[i];
        if (IS_LOW_SURROGATE(c) || (c == L' ' && face[(size_t)i] == -1 && face[(size_t)i - 1] != -1))
            face[(size_t)i] = face[(size_t)i - 1];
    }
    runs->clear();
    for (int i = 0; i < length;) {
        int j = i + 1;
        while (j < length && face[(size_t)j] == face[(size_t)i])
            ++j;
        runs->push_back(FaceRun{i, j - i, face[(size_t)i]});
        i = j;
    }
    return runs->size() > 1 || runs->front().face != -1;
}

// Calls `fn(run, size)` for each run with the run's face selected.
template <class Fn>
bool ForEachRun(HDC dc, const wchar_t* text, const std::vector<FaceRun>& runs, Fn fn)
{
    bool ok = true;
    LOGFONTW selected;
    const bool haveSelected = SelectedLogFont(dc, &selected);
    const std::wstring key = haveSelected ? FontKey(selected) : std::wstring();
    for (const FaceRun& r : runs) {
        // keeps (7): the kept font is put back before the next is asked for.
        HFONT font = r.face >= 0 && haveSelected ? ThreadFaces().fonts.Get(key, selected, r.face) : nullptr;
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        SIZE s{};
        if (::GetTextExtentPoint32W(dc, text + r.start, r.length, &s))
            fn(r, s);
        else
            ok = false;
        if (font)
            ::SelectObject(dc, old);
    }
    return ok;
}

// Extent of one run through the platform (keeps (1) and (4)); false on failure.
bool RunExtent(HDC dc, const wchar_t* text, int length, SIZE* size)
{
    *size = SIZE{0, 0};
    std::vector<FaceRun> runs;
    if (!SplitByFace(dc, text, length, &runs))
        return ::GetTextExtentPoint32W(dc, text, length, size) != FALSE;
    return ForEachRun(dc, text, runs, [&](const FaceRun&, SIZE s) {
        size->cx += s.cx;
        size->cy = std::max(size->cy, s.cy);
    });
}

// The advances of a simple run on a printer as the context measures it
// (keeps (5)); null elsewhere, and for complex or surrogate text, which the
// platform places itself.
const INT* MeasuredAdvances(HDC dc, const wchar_t* text, int length, std::vector<INT>* dx)
{
    if (length <= 0 || !IsPrinter(dc) || NeedsShaping(text, length))
        return nullptr;
    for (int i = 0; i < length; ++i)
        if (IS_HIGH_SURROGATE(text[i]) || IS_LOW_SURROGATE(text[i]))
            return nullptr;
    // The characters' advances in proportion, spread over the run's
    // measured extent, so the run ends where it was measured to end. The
    // printable ASCII widths come in one call.
    INT ascii[0x7F - 0x20] = {};
    bool haveAscii = false;
    std::vector<INT> widths((size_t)length, 0);
    long long total = 0;
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        INT w = 0;
        if (c >= 0x20 && c < 0x7F) {
            if (!haveAscii && !::GetCharWidthW(dc, 0x20, 0x7E, ascii))
                return nullptr;
            haveAscii = true;
            w = ascii[c - 0x20];
        } else if (!::GetCharWidthW(dc, c, c, &w)) {
            return nullptr;
        }
        widths[(size_t)i] = std::max(0, (int)w);
        total += widths[(size_t)i];
    }
    SIZE size{};
    if (total <= 0 || !::GetTextExtentPoint32W(dc, text, length, &size) || size.cx <= 0)
        return nullptr;
    dx->assign((size_t)length, 0);
    long long sum = 0;
    int before = 0;
    for (int i = 0; i < length; ++i) {
        sum += widths[(size_t)i];
        const int end = (int)((sum * size.cx + total / 2) / total);
        (*dx)[(size_t)i] = end - before;
        before = end;
    }
    return dx->data();
}

// One call of the platform's output (keeps (1) and (5)).
void OutputRun(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, int length)
{
    std::vector<INT> dx;
    ::ExtTextOutW(dc, x, y, options, rect, text, (UINT)length, MeasuredAdvances(dc, text, length, &dx));
}

// Whether the family of the face the context has selected lists a bold
// style (true too for a family that is not listed at all); looked up once
// per family name and thread.
struct Styles {
    bool listed = false, bold = false;
};

int CALLBACK NoteBoldStyle(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM styles)
{
    Styles& s = *reinterpret_cast<Styles*>(styles);
    s.listed = true;
    if (lf->lfWeight >= FW_SEMIBOLD)
        s.bold = true;
    return 1;
}

bool SelectedFaceHasBold(HDC dc)
{
    wchar_t name[LF_FACESIZE] = {};
    if (::GetTextFaceW(dc, LF_FACESIZE, name) <= 0)
        return true;
    static thread_local std::map<std::wstring, bool> known;
    const auto at = known.find(name);
    if (at != known.end())
        return at->second;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    Styles styles;
    ::EnumFontFamiliesExW(dc, &lf, NoteBoldStyle, reinterpret_cast<LPARAM>(&styles), 0);
    const bool bold = !styles.listed || styles.bold;
    known[name] = bold;
    return bold;
}

// Whether the selected font asks for bold on a printer in a face that has
// no bold form (keeps (6)).
bool BoldWithoutBoldFace(HDC dc)
{
    LOGFONTW lf{};
    const HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_FONT);
    return IsPrinter(dc) && selected && ::GetObjectW(selected, sizeof lf, &lf) && lf.lfWeight >= FW_SEMIBOLD &&
           !SelectedFaceHasBold(dc);
}

// One run drawn, and drawn again a stroke's width to the right (keeps (6)).
void OutputEmboldened(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, int length,
                      int stroke)
{
    OutputRun(dc, x, y, options, rect, text, length);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    OutputRun(dc, x + stroke, y, options & ~ETO_OPAQUE, rect, text, length);
    ::SetBkMode(dc, mode);
}

// The stroke an emboldened run is widened by: a twentieth of the font's em
// (its height without the internal leading), rounded up (keeps (6)).
int StrokeWidth(const TEXTMETRICW& tm)
{
    return std::max(1, ((int)(tm.tmHeight - tm.tmInternalLeading) + 19) / 20);
}

int StrokeWidth(HDC dc)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return StrokeWidth(tm);
}

// Draws one run at (x, y) with the context's alignment (keeps (1) and (4)).
void DrawRun(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, int length)
{
    std::vector<FaceRun> runs;
    const UINT align = ::GetTextAlign(dc);
    if ((align & TA_UPDATECP) || !SplitByFace(dc, text, length, &runs)) {
        if (BoldWithoutBoldFace(dc)) {
            // The stroke goes the way the text runs: right of the first drawing.
            POINT axis[2] = {{0, 0}, {1000, 0}};
            ::LPtoDP(dc, axis, 2);
            const int stroke = StrokeWidth(dc) * (axis[1].x >= axis[0].x ? 1 : -1);
            OutputEmboldened(dc, x, y, options, rect, text, length, stroke);
            return;
        }
        OutputRun(dc, x, y, options, rect, text, length);
        return;
    }
    // The pieces are drawn left to right on the selected face's baseline.
    SIZE whole{};
    TEXTMETRICW tm{};
    if (!RunExtent(dc, text, length, &whole) || !::GetTextMetricsW(dc, &tm))
        return;
    POINT axis[2] = {{0, 0}, {0, 1000}};
    ::LPtoDP(dc, axis, 2);
    const int down = axis[1].y >= axis[0].y ? 1 : -1;   // logical y grows down the page
    if ((align & TA_CENTER) == TA_CENTER)
        x -= whole.cx / 2;
    else if (align & TA_RIGHT)
        x -= whole.cx;
    int baseline = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (align & TA_BOTTOM)
        baseline = y - down * tm.tmDescent;
    else
        baseline = y + down * tm.tmAscent;
    ::SetTextAlign(dc, TA_LEFT | TA_BASELINE | (align & TA_RTLREADING));
    // The CJK faces have no bold face, and a printer draws them thin: a
    // bold font's run in one of them is drawn a second time a stroke's
    // width to the right (keeps (6)).
    LOGFONTW lf{};
    const HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_FONT);
    const bool bold = selected && ::GetObjectW(selected, sizeof lf, &lf) && lf.lfWeight >= FW_SEMIBOLD;
    const int stroke = StrokeWidth(tm);
    const bool selectedThin = bold && !SelectedFaceHasBold(dc);
    int pen = x;
    ForEachRun(dc, text, runs, [&](const FaceRun& r, SIZE s) {
        if (bold && (r.face >= kFirstCjkFace || (r.face < 0 && selectedThin)))
            OutputEmboldened(dc, pen, baseline, options, rect, text + r.start, r.length, stroke);
        else
            OutputRun(dc, pen, baseline, options, rect, text + r.start, r.length);
        pen += s.cx;
    });
    ::SetTextAlign(dc, align);
}

} // namespace

bool GetTextExtentScript(HDC dc, const wchar_t* text, int length, SIZE* size)
{
    if (!dc || !size || !text)
        return false;
    length = LengthOf(text, length);
    if (length == 0)
        return false;
    return RunExtent(dc, text, length, size);
}

bool GetTextExtentScriptDC(CDC* pDC, const wchar_t* text, int length, CSize* size)
{
    return pDC && GetTextExtentScript(pDC->m_hDC, text, length, size);
}

CSize GetTextExtentScriptSize(HDC dc, const wchar_t* text, int length)
{
    SIZE s{0, 0};
    if (!GetTextExtentScript(dc, text, length, &s))
        return CSize(0, 0);
    return CSize(s);
}

CSize GetTextExtentScriptString(HDC dc, const CString& text)
{
    return GetTextExtentScriptSize(dc, text, text.GetLength());
}

bool MeasureMultilineTextScript(HDC dc, const wchar_t* text, int maxWidth, SIZE* size)
{
    std::wstring all(text ? text : L"");
    bool ok = dc != nullptr;
    long width = 0, height = 0;
    size_t start = 0;
    for (;;) {
        size_t end = all.find(L'\n', start);
        std::wstring line = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (line.empty())
            line = L" ";
        SIZE s{};
        if (!dc || !RunExtent(dc, line.c_str(), (int)line.size(), &s)) {
            ok = false;
        } else if (maxWidth > 0 && s.cx > maxWidth) {
            height += s.cy * ((s.cx + maxWidth - 1) / maxWidth);
            width = maxWidth;
        } else {
            height += s.cy;
            if (s.cx > width)
                width = s.cx;
        }
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (size) {
        size->cx = width + 8;
        size->cy = height + 4;
    }
    return ok;
}

void TextOutScript(HDC dc, int x, int y, const RECT* rect, const wchar_t* text, int length, bool clip)
{
    if (!dc || !text)
        return;
    length = LengthOf(text, length);
    std::wstring copy(text, (size_t)length);
    if (IsComplex(copy.c_str(), (int)copy.size())) {   // keeps (3)
        std::wstring kept;
        for (wchar_t c : copy)
            if (c >= 0x20)
                kept += c;
        copy.swap(kept);
    }
    if (copy.empty())
        return;
    const bool clipped = clip && rect;
    DrawRun(dc, x, y, clipped ? ETO_CLIPPED : 0, clipped ? rect : nullptr, copy.c_str(), (int)copy.size());
}

CString CutWithEllipsis(HDC dc, const CString& text, int width, const wchar_t* mark)
{
    const CString kDots(mark);
    int low = 0, high = text.GetLength();   // low fits, high is the first count tried that may not
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        CString candidate = text.Left(mid) + kDots;
        SIZE s{};
        if (RunExtent(dc, candidate, candidate.GetLength(), &s) && s.cx <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && IS_HIGH_SURROGATE(text[low - 1]))
        --low;
    return text.Left(low) + kDots;
}

int DrawTextInRectScript(HDC dc, const CString& text, const RECT& rect, UINT flags)
{
    int n = text.GetLength();
    if (n == 0 || (n == 1 && text[0] == L' '))
        return 0;
    SIZE size{};
    if (!GetTextExtentScript(dc, text, n, &size))
        return 0;
    if ((flags & kScriptEllipsis) && size.cx > rect.right - rect.left) {
        const CString cut = CutWithEllipsis(dc, text, rect.right - rect.left);
        return DrawTextInRectScript(dc, cut, rect, flags & ~kScriptEllipsis);
    }
    UINT align = TA_LEFT | TA_TOP;
    int x = rect.left, y = rect.top;
    if (flags & kScriptCenter) {
        align = (align & ~TA_RIGHT) | TA_CENTER;
        x = (rect.left + rect.right) / 2;
    } else if (flags & kScriptRight) {
        align |= TA_RIGHT;
        x = rect.right - 1;
    }
    if (flags & kScriptBottom) {
        align |= TA_BOTTOM;
        y = rect.bottom;
    } else if (flags & kScriptVCenter) {
        y = (rect.top + rect.bottom) / 2 - size.cy / 2;
    }
    UINT previous = ::GetTextAlign(dc);
    if (previous != align)
        ::SetTextAlign(dc, align);
    TextOutScript(dc, x, y, &rect, text, n, (flags & kScriptNoClip) == 0);
    if (previous != align)
        ::SetTextAlign(dc, previous);
    return size.cy;
}

CSize ScriptTextOutSize(HDC dc, int x, int y, const wchar_t* text, int length)
{
    if (!dc || !text || length <= 0)
        return CSize(0, 0);
    // Tabs move the pen to the next default stop (every eight average
    // character widths from x); the runs between them are drawn whole,
    // left-aligned at the pen, so each keeps its fallback faces (keeps (1)).
    TEXTMETRICW tm{};
    if (!::GetTextMetricsW(dc, &tm))
        return CSize(0, 0);
    const int stop = tm.tmAveCharWidth > 0 ? 8 * tm.tmAveCharWidth : 64;
    const UINT align = ::GetTextAlign(dc);
    if ((align & (TA_CENTER | TA_RIGHT | TA_UPDATECP)) != 0)
        ::SetTextAlign(dc, align & ~(TA_CENTER | TA_RIGHT | TA_UPDATECP));
    int pos = 0, height = tm.tmHeight;
    bool ok = true;
    for (int start = 0; start <= length;) {
        int end = start;
        while (end < length && text[end] != L'\t')
            ++end;
        if (end > start) {
            SIZE s{};
            if (!RunExtent(dc, text + start, end - start, &s)) {
                ok = false;
                break;
            }
            DrawRun(dc, x + pos, y, 0, nullptr, text + start, end - start);
            pos += s.cx;
            height = s.cy > height ? s.cy : height;
        }
        if (end == length)
            break;
        pos += stop - pos % stop;   // the tab
        start = end + 1;
    }
    if ((align & (TA_CENTER | TA_RIGHT | TA_UPDATECP)) != 0)
        ::SetTextAlign(dc, align);
    return ok ? CSize(pos, height) : CSize(0, 0);
}

DWORD ScriptTextOut(HDC dc, int x, int y, const wchar_t* text, int length)
{
    CSize s = ScriptTextOutSize(dc, x, y, text, length);
    return MAKELONG((WORD)s.cx, (WORD)s.cy);
}
