// reports/framework/StyleWrap.cpp
// See StyleWrap.h. Keeps its invariants (1)-(7).
#include "reports/framework/StyleWrap.h"

#include "text/LineBreak.h"
#include "text/ScriptText.h"

#include <usp10.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// The 27 characters after (or, for the opening ones, before) which a line may break.
bool IsBreakCharacter(wchar_t c)
{
    static const wchar_t kBreaks[] = L",.;:-?_+=/\"\\!&(){}[]<>*^~\x3002\xFF0C";
    return c && wcschr(kBreaks, c) != nullptr;
}

bool IsOpeningCharacter(wchar_t c)
{
    return c && wcschr(L"({[<_~", c) != nullptr;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

bool IsHangul(wchar_t c)
{
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

HFONT FontOfStyle(const ReportStyleFonts& set, int style)
{
    HFONT f = style ? StyleFont(set, style) : nullptr;
    return f ? f : set.plain;
}

// The analysis of a stretch [from, end) of the line's text in one font:
// per-character widths and break attributes, indexed by the position in
// the line. A simple stretch (no complex script, no tab, a glyph for every
// character in the selected face) is measured as the text path draws it, a
// glyph per character in that face: its widths are the steps of the
// platform's extents of its growing starts, and its break attributes are
// the script breaks of its items. It ends at a line end, where the line
// ends anyway. Any other stretch is measured by the script string analysis.
class LineAnalysis {
public:
    ~LineAnalysis() { Free(); }
    bool Analyse(HDC dc, const wchar_t* line, int from, int end, bool simpleAllowed)
    {
        Free();
        const int length = end - from;
        const wchar_t* text = line + from;
        if (length <= 0)
            return false;
        if (simpleAllowed && AnalyseSimple(dc, text, length, from))
            return true;
        SCRIPT_CONTROL control = {};
        control.fContextDigits = 1;
        SCRIPT_STATE state = {};
        const int glyphs = length * 3 / 2 + 16;
        HRESULT hr = ScriptStringAnalyse(dc, text, length, glyphs, -1, SSA_GLYPHS | SSA_BREAK | SSA_TAB, 0,
                                         &control, &state, nullptr, nullptr, nullptr, &m_ssa);
        if (hr == USP_E_SCRIPT_NOT_IN_FONT)
            hr = ScriptStringAnalyse(dc, text, length, glyphs, -1,
                                     SSA_GLYPHS | SSA_BREAK | SSA_TAB | SSA_FALLBACK, 0, &control, &state,
                                     nullptr, nullptr, nullptr, &m_ssa);
        if (FAILED(hr) || !m_ssa) {
            m_ssa = nullptr;
            return false;
        }
        m_widths.assign((size_t)length, 0);
        if (FAILED(ScriptStringGetLogicalWidths(m_ssa, m_widths.data()))) {
            Free();
            return false;
        }
        m_attrs = ScriptString_pLogAttr(m_ssa);
        if (!m_attrs) {
            Free();
            return false;
        }
        m_from = from;
        m_length = length;
        return true;
    }
    void Free()
    {
        if (m_ssa)
            ScriptStringFree(&m_ssa);
        m_ssa = nullptr;
        m_attrs = nullptr;
        m_from = m_length = 0;
    }
    bool AnalyseSimple(HDC dc, const wchar_t* text, int length, int from)
    {
        // Up to the line end (LF, or CR LF: the text goes on after the
        // stretch); a lone CR is left to the script analysis.
        int n = 0;
        while (n < length && text[n] != L'\n' && !(text[n] == L'\r' && text[n + 1] == L'\n')) {
            if (text[n] == L'\r' || text[n] == L'\t')
                return false;
            ++n;
        }
        if (n == 0 || ::ScriptIsComplex(text, n, SIC_COMPLEX) == S_OK)
            return false;
        m_glyphs.assign((size_t)n, 0xFFFF);
        if (::GetGlyphIndicesW(dc, text, n, m_glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
            std::find(m_glyphs.begin(), m_glyphs.end(), (WORD)0xFFFF) != m_glyphs.end())
            return false;
        m_widths.assign((size_t)n, 0);
        SIZE whole{};
        if (!::GetTextExtentExPointI(dc, m_glyphs.data(), n, 0, nullptr, m_widths.data(), &whole))
            return false;
        for (int i = n - 1; i > 0; --i)
            m_widths[(size_t)i] -= m_widths[(size_t)i - 1];
        SCRIPT_CONTROL control = {};
        control.fContextDigits = 1;
        SCRIPT_STATE state = {};
        m_items.resize((size_t)n + 1);
        int items = 0;
        if (FAILED(::ScriptItemize(text, n, n, &control, &state, m_items.data(), &items)))
            return false;
        m_ownAttrs.assign((size_t)n, SCRIPT_LOGATTR{});
        for (int i = 0; i < items; ++i) {
            const int at = m_items[(size_t)i].iCharPos;
            if (FAILED(::ScriptBreak(text + at, m_items[(size_t)i + 1].iCharPos - at, &m_items[(size_t)i].a,
                                     m_ownAttrs.data() + at)))
                return false;
        }
        m_attrs = m_ownAttrs.data();
        m_from = from;
        m_length = n;
        return true;
    }
    int From() const { return m_from; }
    int End() const { return m_from + m_length; }   // position after the stretch
    int Width(int i) const { return m_widths[(size_t)(i - m_from)]; }
    const SCRIPT_LOGATTR& Attr(int i) const { return m_attrs[i - m_from]; }

private:
    SCRIPT_STRING_ANALYSIS m_ssa = nullptr;
    std::vector<int> m_widths;
    const SCRIPT_LOGATTR* m_attrs = nullptr;
    std::vector<WORD> m_glyphs;
    std::vector<SCRIPT_ITEM> m_items;
    std::vector<SCRIPT_LOGATTR> m_ownAttrs;
    int m_from = 0;
    int m_length = 0;
};

// The number of units of text before its NUL, counting at most `limit`.
int KnownLength(const wchar_t* text, int limit)
{
    int n = 0;
    while (n < limit && text[n])
        ++n;
    return n;
}

// The width in device units of `width` logical units of the context.
int DeviceWidth(HDC dc, int width)
{
    POINT pts[2] = {{0, 0}, {width, 0}};
    if (!LPtoDP(dc, pts, 2))
        return width;
    return std::abs(pts[1].x - pts[0].x);
}

// Whether the script analysis gives its widths in the context's logical
// units on a mapped context (the system's implementations differ): a row
// of ten M measured by the analysis against its GDI extent, which is in
// logical units, and that extent in device units. Asked once per program.
bool AnalysisWidthsAreLogical(HDC dc)
{
    static int s_logical = -1;   // -1 not known yet
    if (s_logical >= 0)
        return s_logical != 0;
    const wchar_t probe[] = L"MMMMMMMMMM";
    const int n = 10;
    SCRIPT_CONTROL control = {};
    SCRIPT_STATE state = {};
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    SIZE logical{};
    if (FAILED(ScriptStringAnalyse(dc, probe, n, n * 3 / 2 + 16, -1, SSA_GLYPHS, 0, &control, &state, nullptr,
                                   nullptr, nullptr, &ssa)) ||
        !ssa || !GetTextExtentPoint32W(dc, probe, n, &logical)) {
        if (ssa)
            ScriptStringFree(&ssa);
        return false;   // not known: asked again next time
    }
    int widths[n] = {};
    int sum = 0;
    if (SUCCEEDED(ScriptStringGetLogicalWidths(ssa, widths)))
        for (int w : widths)
            sum += w;
    ScriptStringFree(&ssa);
    const int device = DeviceWidth(dc, logical.cx);
    s_logical = std::abs(sum - logical.cx) < std::abs(sum - device) ? 1 : 0;
    return s_logical != 0;
}

// The line width in the units of the analysis' widths (4).
int AnalysisWidth(HDC dc, int width)
{
    if (GetMapMode(dc) == MM_TEXT || AnalysisWidthsAreLogical(dc))
        return width;
    return DeviceWidth(dc, width);
}

// Whether position k lies inside a style tag with a font (a line never
// ends there).
bool InsideTag(const wchar_t* text, int k, const ReportStyleFonts* set)
{
    if (!set)
        return false;
    for (int j = k - 1; j >= 0 && j >= k - 3; --j) {
        const int code = ParseStyleTagAt(text + j);
        if (code && StyleFont(*set, code) && j + (code > 0 ? 3 : 4) > k)
            return true;
    }
    return false;
}

// The width of the line [text, text + end) as the renderers draw it: the
// runs between style tags, each measured by the text path in its style's
// font (on a printer a run's characters the face lacks in the fallback
// face that prints them). Trailing blanks take no room. `style` is the
// style at the line's start; on return the style in force at `end`. The
// selected font is left as the last tag chose it.
int DrawnWidth(HDC dc, const wchar_t* text, int end, ReportStyleFonts* set, BYTE& style)
{
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    if (set && set->plain) {
        set->currentStyle = style;
        SelectObject(dc, FontOfStyle(*set, style));
    }
    int width = 0, run = 0;
    auto measure = [&](int to) {
        SIZE size{};
        if (to > run && GetTextExtentScript(dc, text + run, to - run, &size))
            width += size.cx;
    };
    for (int i = 0; i < end;) {
        const int code = set ? ParseStyleTagAt(text + i) : 0;
        int at = i;
        if (code && at + (code > 0 ? 3 : 4) <= end && ApplyStyleTag(dc, code, set, at)) {
            measure(i);
            i = run = at;
            style = set->currentStyle;
        } else {
            ++i;
        }
    }
    measure(end);
    return width;
}

} // namespace

int WrappedLineLength(const wchar_t* from, const wchar_t* to)
{
    int n = (int)(to - from);
    while (n > 0 && (from[n - 1] == L'\r' || from[n - 1] == L'\n'))
        --n;
    return n;
}

const wchar_t* WrapStyledText(const wchar_t* text, HDC dc, int width, int fallbackCount, ReportStyleFonts* set)
{
    if (!text || !*text)
        return text;
    HGDIOBJ previousFont = nullptr;
    if (set && set->plain)
        previousFont = SelectObject(dc, FontOfStyle(*set, set->currentStyle));
    else if (dc)
        previousFont = GetCurrentObject(dc, OBJ_FONT);
    // A simple stretch is measured in logical units; the script analysis
    // is used alone where it measures in other units (4).
    const bool simpleAllowed = dc && (GetMapMode(dc) == MM_TEXT || AnalysisWidthsAreLogical(dc));
    const int limit = dc ? (simpleAllowed ? width : AnalysisWidth(dc, width)) : 0;

    LineAnalysis analysis;
    int analysed = 0;   // end of the analysed stretch
    int from = 0;       // its start: the line's start, or the last tag with a font
    bool ok = dc != nullptr;
    auto analyse = [&](int wanted) {
        analysed = KnownLength(text, wanted);
        ok = ok && analysis.Analyse(dc, text, from, analysed, simpleAllowed);
    };
    // The prefix grows by a step of about one and a half lines (the
    // callers' estimate), at most 256 units: a line is rarely analysed twice
    // and never much beyond its end.
    const int step = std::min(256, std::max(32, fallbackCount + fallbackCount / 2));

    int end = -1;
    BYTE style = set ? set->currentStyle : 0;
    const BYTE startStyle = style;
    if (ok) {
        analyse(step);
        int used = 0, lastBreak = -1, lastSyllableBreak = -1;
        BYTE styleAtBreak = style, styleAtSyllableBreak = style;
        std::vector<std::pair<int, BYTE>> breaks;   // every break of the line and its style
        for (int i = 0; ok; ++i) {
            // Tags with a font take no width and change the font: analyse again.
            bool tagged = false;
            for (int code; set && (code = ParseStyleTagAt(text + i)) != 0;) {
                int at = i;
                if (!ApplyStyleTag(dc, code, set, at))
                    break;
                i = at;
                style = set->currentStyle;
                tagged = true;
            }
            const wchar_t c = text[i];
            if (c == 0 || (c == L'\r' && text[i + 1] == L'\n')) {
                end = i;
                break;
            }
            if (c == L'\n') {   // a lone LF ends the line and is stepped over (2)
                end = i + 1;
                break;
            }
            // Near the end of the analysed stretch it grows; after a tag the
            // text from the tag on is analysed in the new font.
            const int more = i + 4 >= analysed && KnownLength(text + analysed, 1) ? step : 0;
            if (tagged)
                from = i;
            if (tagged || more) {
                analyse(std::max(analysed + more, i + 1));
                if (!ok)
                    break;
            }
            if (i >= analysis.End()) {
                ok = false;
                break;
            }
            used += analysis.Width(i);
            if (used > limit) {
                if (lastBreak > 0) {
                    end = lastBreak;
                    style = styleAtBreak;
                } else if (lastSyllableBreak > 0) {
                    end = lastSyllableBreak;
                    style = styleAtSyllableBreak;
                } else {
                    // The cluster of the previous character moves on too; at
                    // least one cluster stays on the line (2).
                    int start = i - 1;
                    while (start > from && !analysis.Attr(start).fCharStop)
                        --start;
                    if (start < from)
                        start = from;   // a tag is a cluster boundary: it stays on the line
                    if (start > 0) {
                        end = start;
                    } else if (i > 0) {
                        end = i;
                    } else {
                        end = 1;
                        while (end < analysis.End() && !analysis.Attr(end).fCharStop)
                            ++end;
                    }
                }
                break;
            }
            const bool nextStop = i + 1 < analysis.End() &&
                                  (analysis.Attr(i + 1).fSoftBreak || analysis.Attr(i + 1).fWordStop);
            const bool blank = analysis.Attr(i).fWhiteSpace || IsBlank(c);
            const wchar_t next = text[i + 1];
            int at = -1;
            if (IsOpeningCharacter(c)) {
                at = i;
            } else if (!blank && (IsUnspacedLetter(c) || IsUnspacedLetter(next))) {
                // Beside ideographs, kana and Hangul the rule of scripts
                // written without blanks decides; Korean, which has blanks
                // between its words, breaks inside a word only where the
                // line has no blank to break at.
                if (MayBreakUnspaced(c, next)) {
                    if (IsHangul(c) || IsHangul(next)) {
                        lastSyllableBreak = i + 1;
                        styleAtSyllableBreak = style;
                    } else {
                        at = i + 1;
                    }
                }
            } else if (blank || nextStop || IsBreakCharacter(c)) {
                at = i + 1;
            }
            if (at > 0) {
                lastBreak = at;
                styleAtBreak = style;
                breaks.push_back({at, style});
            }
        }
        if (ok && end >= 0) {
            // The line as drawn may be wider than the analysis measured it
            // (on a printer, characters the face lacks print in a fallback
            // face of their own widths): it then ends at an earlier break
            // that fits, or between characters, one cluster at least (2).
            const int stop = WrappedLineLength(text, text + end);
            BYTE endStyle = startStyle;
            if (stop > 0 && DrawnWidth(dc, text, stop, set, endStyle) > width) {
                int fitted = -1;
                for (size_t k = breaks.size(); k-- > 0 && fitted < 0;) {
                    BYTE s0 = startStyle;
                    if (breaks[k].first < stop && DrawnWidth(dc, text, breaks[k].first, set, s0) <= width) {
                        fitted = breaks[k].first;
                        style = breaks[k].second;
                    }
                }
                for (int k = stop - 1; fitted < 0 && k > 0; --k) {
                    if (IS_LOW_SURROGATE(text[k]) || InsideTag(text, k, set) ||
                        (k >= analysis.From() && k < analysis.End() && !analysis.Attr(k).fCharStop))
                        continue;
                    BYTE s0 = startStyle;
                    if (DrawnWidth(dc, text, k, set, s0) <= width || k == 1) {
                        fitted = k;
                        style = s0;
                    }
                }
                if (fitted > 0)
                    end = fitted;
            }
        }
    }
    if (!ok || end < 0) {
        // The text cannot be analysed: a line of the fallback count (2),
        // ended after its last blank so that words stay whole where they
        // can (a name is never cut inside a word it could move on with).
        const int n = KnownLength(text, std::max(1, fallbackCount));
        end = std::max(1, n);
        if (text[end] && text[end] != L'\r' && text[end] != L'\n' && !IsBlank(text[end])) {
            int blank = end - 1;
            while (blank > 0 && !IsBlank(text[blank]))
                --blank;
            if (blank > 0)
                end = blank + 1;
        }
        if (set)
            style = set->currentStyle;
    } else {
        while (text[end] && text[end] != L'\r' && text[end] != L'\n' && IsBlank(text[end]))
            ++end;
    }
    if (previousFont && dc)
        SelectObject(dc, previousFont);
    if (set)
        set->currentStyle = style;
    return text + end;
}

const wchar_t* WrapIndividualSummaryText(const wchar_t* text, int& linesLeft, HDC dc, int width,
                                         ReportStyleFonts* set)
{
    const wchar_t* p = text;
    while (p && *p && linesLeft > 0) {
        p = WrapStyledText(p, dc, width, width / 80, set);
        --linesLeft;
        if (p[0] == L'\r' && p[1] == L'\n') {
            if (p[2] == L'\r' && p[3] == L'\n' && linesLeft > 0) {
                --linesLeft;   // an empty line
                p += 4;
            } else {
                p += 2;
            }
        }
    }
    return p && *p ? p : nullptr;
}

CReportStyleFontSet::CReportStyleFontSet(HFONT plain, bool withSmall)
{
    m_set.plain = plain;
    LOGFONTW lf = {};
    if (!plain || !GetObjectW(plain, sizeof lf, &lf))
        return;
    LOGFONTW italic = lf;
    italic.lfItalic = lf.lfItalic ? 0 : 1;
    m_set.italic = CreateFontIndirectW(&italic);
    LOGFONTW bold = lf;
    const int weight = (lf.lfWeight ? lf.lfWeight : FW_NORMAL) * 2;
    bold.lfWeight = weight >= 899 ? 900 : weight;
    m_set.bold = CreateFontIndirectW(&bold);
    if (withSmall) {
        LOGFONTW small = lf;
        small.lfHeight = lf.lfHeight * 4 / 5;
        small.lfWeight = FW_MEDIUM;
        m_set.small = CreateFontIndirectW(&small);
    }
}

CReportStyleFontSet::~CReportStyleFontSet()
{
    for (HFONT f : {m_set.italic, m_set.bold, m_set.small})
        if (f)
            DeleteObject(f);
}
