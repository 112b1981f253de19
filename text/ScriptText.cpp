// text/ScriptText.cpp
// Uniscribe measuring and output (see ScriptText.h, (1) and (2)).
#include "text/ScriptText.h"

#include <usp10.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kMeasureFlags = SSA_GLYPHS | SSA_FALLBACK;          // 0xA0

// One script-string analysis, freed on destruction (keeps (1)).
class Analysis {
public:
    Analysis(HDC dc, const wchar_t* text, int length, DWORD flags)
    {
        SCRIPT_CONTROL control{};
        control.fContextDigits = 1;
        SCRIPT_STATE state{};
        m_hr = ::ScriptStringAnalyse(dc, text, length, length * 3 / 2 + 16, -1, flags, 0, &control,
                                     &state, nullptr, nullptr, nullptr, &m_ssa);
        if (FAILED(m_hr))
            m_ssa = nullptr;
    }
    ~Analysis() { if (m_ssa) ::ScriptStringFree(&m_ssa); }
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;
    bool Ok() const { return m_ssa != nullptr; }
    HRESULT Result() const { return m_hr; }
    SCRIPT_STRING_ANALYSIS Get() const { return m_ssa; }
    SIZE Size() const
    {
        const SIZE* s = ::ScriptString_pSize(m_ssa);
        return s ? *s : SIZE{0, 0};
    }

private:
    SCRIPT_STRING_ANALYSIS m_ssa = nullptr;
    HRESULT m_hr = E_FAIL;
};

int LengthOf(const wchar_t* text, int length)
{
    return length > 0 ? length : (text ? (int)wcslen(text) : 0);
}

bool IsComplex(const wchar_t* text, int length)
{
    return ::ScriptIsComplex(text, length, SIC_COMPLEX) == S_OK;
}

// Draws with ExtTextOutW using the analysis's logical widths as advances.
void DrawSimple(HDC dc, int x, int y, const RECT* rect, const wchar_t* text, int length, bool clip,
                const Analysis& a)
{
    std::vector<int> widths((size_t)length);
    if (FAILED(::ScriptStringGetLogicalWidths(a.Get(), widths.data())))
        return;
    UINT align = ::GetTextAlign(dc);
    UINT horizontal = align & (TA_CENTER | TA_RIGHT);
    if (horizontal == TA_CENTER || horizontal == TA_RIGHT) {
        int w = 0;
        ::ScriptStringCPtoX(a.Get(), length - 1, TRUE, &w);
        if (horizontal == TA_CENTER)
            x = rect ? rect->left + (rect->right - rect->left) / 2 - w / 2 : x - w / 2;
        else
            x = rect ? rect->right - w : x - w;
        ::SetTextAlign(dc, align & ~(TA_CENTER | TA_RIGHT));
    }
    ::ExtTextOutW(dc, x, y, clip ? ETO_CLIPPED : 0, rect, text, (UINT)length, widths.data());
    if (horizontal == TA_CENTER || horizontal == TA_RIGHT)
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
    Analysis a(dc, text, length, kMeasureFlags);
    if (!a.Ok())
        return false;
    *size = a.Size();
    return true;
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
    bool ok = true;
    long width = 0, height = 0;
    size_t start = 0;
    for (;;) {
        size_t end = all.find(L'\n', start);
        std::wstring line = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (line.empty())
            line = L" ";
        Analysis a(dc, line.c_str(), (int)line.size(), kMeasureFlags);
        if (!a.Ok()) {
            ok = false;
        } else {
            SIZE s = a.Size();
            if (maxWidth > 0 && s.cx > maxWidth) {
                height += s.cy * ((s.cx + maxWidth - 1) / maxWidth);
                width = maxWidth;
            } else {
                height += s.cy;
                if (s.cx > width)
                    width = s.cx;
            }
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
    if (copy.empty())
        return;
    bool complex = IsComplex(copy.c_str(), (int)copy.size());
    if (complex) {
        std::wstring kept;
        for (wchar_t c : copy)
            if (c >= 0x20)
                kept += c;
        copy.swap(kept);
        if (copy.empty())
            return;
        complex = IsComplex(copy.c_str(), (int)copy.size());
    }
    const int n = (int)copy.size();
    std::unique_ptr<Analysis> a(new Analysis(dc, copy.c_str(), n, SSA_GLYPHS));
    if (a->Result() == USP_E_SCRIPT_NOT_IN_FONT)
        a.reset(new Analysis(dc, copy.c_str(), n, SSA_GLYPHS | SSA_FALLBACK));
    if (!a->Ok())
        return;
    if (complex && SUCCEEDED(::ScriptStringOut(a->Get(), x, y, clip ? ETO_CLIPPED : 0, clip ? rect : nullptr,
                                               0, 0, FALSE)))
        return;
    DrawSimple(dc, x, y, rect, copy.c_str(), n, clip, *a);
}

int DrawTextInRectScript(HDC dc, const CString& text, const RECT& rect, UINT flags)
{
    int n = text.GetLength();
    if (n == 0 || (n == 1 && text[0] == L' '))
        return 0;
    SIZE size{};
    if (!GetTextExtentScript(dc, text, n, &size))
        return 0;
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
    // Tabs are expanded here to the default stops (every eight average
    // character widths) rather than by the analysis's own tab flag, which
    // the platform's script engine under Wine cannot take together with
    // glyph generation. Each tab is analysed as a blank and then widened.
    std::wstring analysed(text, (size_t)length);
    for (wchar_t& c : analysed)
        if (c == L'\t')
            c = L' ';
    std::unique_ptr<Analysis> a(new Analysis(dc, analysed.c_str(), length, kMeasureFlags));
    if (a->Result() == USP_E_SCRIPT_NOT_IN_FONT)
        a.reset(new Analysis(dc, analysed.c_str(), length, kMeasureFlags));
    if (!a->Ok())
        return CSize(0, 0);
    std::vector<int> widths((size_t)length);
    if (FAILED(::ScriptStringGetLogicalWidths(a->Get(), widths.data())))
        return CSize(0, 0);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    const int stop = tm.tmAveCharWidth > 0 ? 8 * tm.tmAveCharWidth : 64;
    int pos = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == L'\t')
            widths[(size_t)i] = stop - pos % stop;
        pos += widths[(size_t)i];
    }
    CSize size(pos, a->Size().cy);
    bool hasTab = analysed != std::wstring(text, (size_t)length);
    if (!hasTab && IsComplex(text, length) && SUCCEEDED(::ScriptStringOut(a->Get(), x, y, 0, nullptr, 0, 0, FALSE)))
        return size;
    // Tabs are drawn as space: each one's width goes to the character
    // before it (a leading tab moves the start instead).
    std::wstring kept;
    std::vector<int> advances;
    for (int i = 0; i < length; ++i) {
        if (text[i] == L'\t') {
            if (advances.empty())
                x += widths[(size_t)i];
            else
                advances.back() += widths[(size_t)i];
            continue;
        }
        kept += text[i];
        advances.push_back(widths[(size_t)i]);
    }
    if (!kept.empty())
        ::ExtTextOutW(dc, x, y, 0, nullptr, kept.c_str(), (UINT)kept.size(), advances.data());
    return size;
}

DWORD ScriptTextOut(HDC dc, int x, int y, const wchar_t* text, int length)
{
    CSize s = ScriptTextOutSize(dc, x, y, text, length);
    return MAKELONG((WORD)s.cx, (WORD)s.cy);
}
