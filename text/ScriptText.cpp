// text/ScriptText.cpp
// The program's one text path (see ScriptText.h, (1) to (3)).
#include "text/ScriptText.h"

#include <usp10.h>
#include <string>

namespace {

int LengthOf(const wchar_t* text, int length)
{
    return length > 0 ? length : (text ? (int)wcslen(text) : 0);
}

bool IsComplex(const wchar_t* text, int length)
{
    return length > 0 && ::ScriptIsComplex(text, length, SIC_COMPLEX) == S_OK;
}

// Extent of one run through the platform (keeps (1)); false on failure.
bool RunExtent(HDC dc, const wchar_t* text, int length, SIZE* size)
{
    *size = SIZE{0, 0};
    return ::GetTextExtentPoint32W(dc, text, length, size) != FALSE;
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
    ::ExtTextOutW(dc, x, y, clipped ? ETO_CLIPPED : 0, clipped ? rect : nullptr, copy.c_str(), (UINT)copy.size(),
                  nullptr);
}

namespace {

// The longest start of the text that fits the width with "..." after it,
// never ending inside a surrogate pair; "..." alone when nothing fits.
CString CutWithEllipsis(HDC dc, const CString& text, int width)
{
    static const wchar_t kDots[] = L"...";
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

} // namespace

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
            ::ExtTextOutW(dc, x + pos, y, 0, nullptr, text + start, (UINT)(end - start), nullptr);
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
