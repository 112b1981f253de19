// reports/framework/ReportPrimitives.cpp
// The drawing primitives of CReport: each draws on the device context, or
// in RTF mode adds an RTF object to the current page (see Report.h, keeps
// (4) and (5) there). Probing: to learn what the renderer has selected, a
// primitive selects the report's own font, pen or brush, reads the object
// that comes back and selects it again.
#include "reports/framework/Report.h"

#include "base/ScopedHandles.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFShapes.h"
#include "reports/framework/StyleWrap.h"
#include "text/ScriptText.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

int ToTwips(int thousandths) { return (int)((long long)thousandths * 1440 / 1000); }

// Logical units of a device distance, without the origin.
POINT DeviceToLogicalSize(HDC dc, int dx, int dy)
{
    POINT p[2] = {{0, 0}, {dx, dy}};
    ::DPtoLP(dc, p, 2);
    return POINT{p[1].x - p[0].x, p[1].y - p[0].y};
}

HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

// Whether a larger y lies higher on the context's page.
bool YGrowsUp(HDC dc)
{
    POINT p[2] = {{0, 0}, {0, 1000}};
    ::LPtoDP(dc, p, 2);
    return p[1].y < p[0].y;
}

std::wstring TempPictureName()
{
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"~kp", 0, name))
        return std::wstring();
    return name;
}

} // namespace

// ---- Coordinates and measuring --------------------------------------------------------

POINT CReport::PointToPage(CDC* pDC, POINT pt, bool addOffset) const
{
    if (!pDC || !pDC->m_hDC)
        return POINT{ToTwips(pt.x), ToTwips(std::abs(pt.y))};
    const HDC dc = AttribDC(pDC);
    const int offX = ::GetDeviceCaps(dc, PHYSICALOFFSETX), offY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    POINT off;
    if (::GetMapMode(dc) == MM_HIENGLISH) {
        off = DeviceToLogicalSize(dc, offX, offY);
    } else {
        // Another mode (the charts' hundredths, the boxes' device pixels):
        // through device units into thousandths.
        ::LPtoDP(dc, &pt, 1);
        const int mode = ::SetMapMode(dc, MM_HIENGLISH);
        ::DPtoLP(dc, &pt, 1);
        off = DeviceToLogicalSize(dc, offX, offY);
        ::SetMapMode(dc, mode);
    }
    pt.y = std::abs(pt.y);
    if (addOffset) {
        pt.x += off.x;
        pt.y += std::abs(off.y);
    }
    return POINT{ToTwips(pt.x), ToTwips(pt.y)};
}

RECT CReport::RectToPage(CDC* pDC, RECT rc, bool addOffset) const
{
    const POINT a = PointToPage(pDC, POINT{rc.left, rc.top}, addOffset);
    const POINT b = PointToPage(pDC, POINT{rc.right, rc.bottom}, addOffset);
    return RECT{a.x, a.y, b.x, b.y};
}

CSize CReport::GetStringExtent(CDC* pDC, const CString& text)
{
    CSize size(0, 0);
    if (pDC && pDC->m_hDC && !text.IsEmpty())
        GetTextExtentScriptDC(pDC, text.GetString(), text.GetLength(), &size);
    return size;
}

int CReport::DrawTextAligned(CDC* pDC, int x, int y, const CString& text)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    const HDC dc = pDC->m_hDC;
    const CSize size = GetStringExtent(pDC, text);
    int height = size.cy;
    // Below the origin the y values are negative where y grows upwards (the
    // English mapping modes); at y = 0 the mapping itself tells, else the
    // clip box would lie above a text placed at the top edge.
    if (y < 0 || (y == 0 && YGrowsUp(dc)))
        height = -height;
    // The clip keeps the text's own box. A printer driver may draw a text
    // wider than it measures it (its glyphs placed by their outline widths
    // while the measure sums hinted widths at the device's resolution, a few
    // per cent at small sizes), so the box leaves room on the right: a
    // quarter of the width and a line height beyond the 2 units.
    RECT clip{x, y, x + size.cx + size.cx / 4 + std::abs(size.cy) + 2, y};
    const UINT align = ::GetTextAlign(dc) & (TA_BASELINE | TA_BOTTOM | TA_TOP);
    if (align == TA_BASELINE) {
        TEXTMETRICW tm{};
        ::GetTextMetricsW(AttribDC(pDC), &tm);
        const int descent = y < 0 ? -tm.tmDescent : tm.tmDescent;
        clip.top = y + descent - height;
        clip.bottom = y + descent;
    } else if (align == TA_BOTTOM) {
        clip.top = y - height;
    } else {
        clip.bottom = y + height;
    }
    if (clip.top > clip.bottom)
        std::swap(clip.top, clip.bottom);
    TextOutScript(dc, x, y, &clip, text.GetString(), text.GetLength(), true);
    return 1;
}

int CReport::RtfFontSize(const LOGFONTW& lf) const
{
    const long long h = lf.lfHeight;
    int size = (int)std::llabs(h * 7200 / 50000);
    if (std::llabs(h * 7200 / 50) % 1000 > 500)
        ++size;
    return size;
}

CReport::RtfFont CReport::GetRtfFontOfDC(CDC* pDC)
{
    RtfFont f;
    if (!pDC || !pDC->m_hDC)
        return f;
    const HDC dc = pDC->m_hDC;
    HGDIOBJ selected = ::SelectObject(dc, m_hProbeFont);
    LOGFONTW lf{};
    const bool known = selected && ::GetObjectW(selected, sizeof lf, &lf) == sizeof lf;
    ::SelectObject(dc, selected);
    if (!known)
        return f;
    if (::GetMapMode(AttribDC(pDC)) == MM_LOENGLISH)
        lf.lfHeight *= 10;   // the charts' hundredths
    f.size = RtfFontSize(lf);
    CRTFDocument* out = GetOutputDocument();
    f.index = out->GetFontIndex(lf.lfFaceName);
    if (f.index < 0) {
        out->AddFont(lf.lfFaceName);
        f.index = out->GetFontIndex(lf.lfFaceName);
    }
    f.bold = lf.lfWeight > 699;
    f.italic = lf.lfItalic != 0;
    f.underline = lf.lfUnderline != 0;
    return f;
}

void CReport::GetPenOfDC(CDC* pDC, COLORREF& color, int& width) const
{
    width = 0;
    if (!pDC || !pDC->m_hDC)
        return;
    HGDIOBJ selected = ::SelectObject(pDC->m_hDC, m_hProbePen);
    LOGPEN lp{};
    const bool known = selected && ::GetObjectW(selected, sizeof lp, &lp) == sizeof lp;
    ::SelectObject(pDC->m_hDC, selected);
    if (!known)
        return;
    color = lp.lopnColor;
    width = lp.lopnStyle == PS_NULL ? 0 : PointToPage(pDC, POINT{lp.lopnWidth.x, 0}, false).x;
}

void CReport::GetBrushColorOfDC(CDC* pDC, COLORREF& color) const
{
    if (!pDC || !pDC->m_hDC)
        return;
    HGDIOBJ selected = ::SelectObject(pDC->m_hDC, m_hProbeBrush);
    LOGBRUSH lb{};
    const bool known = selected && ::GetObjectW(selected, sizeof lb, &lb) == sizeof lb;
    ::SelectObject(pDC->m_hDC, selected);
    if (known)
        color = lb.lbColor;
}

// ---- Text -------------------------------------------------------------------------------

int CReport::OutputText(CDC* pDC, int x, int y, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    CString text = StripRtfEscape(raw);   // keeps (5)
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, text);
    if (!m_bRtfFlow && !(::GetTextAlign(pDC->m_hDC) & (TA_CENTER | TA_RIGHT))) {
        // A positioned run starts at its first letter: the word processor
        // puts the run in an opaque frame, and leading blanks, which leave
        // the paper bare, would hide the lines drawn under them.
        int blanks = 0;
        while (blanks < text.GetLength() && text[blanks] == L' ')
            ++blanks;
        if (blanks > 0) {
            x += GetStringExtent(pDC, text.Left(blanks)).cx;
            text = text.Mid(blanks);
        }
    }
    if (text.IsEmpty())
        return 0;
    POINT at = PointToPage(pDC, POINT{x, std::abs(y)}, true);
    RtfFont f = GetRtfFontOfDC(pDC);
    if (m_hRtfRaisedAs) {
        const scoped::Select as(pDC->m_hDC, m_hRtfRaisedAs);
        f = GetRtfFontOfDC(pDC);
    }
    auto run = std::make_unique<CRTFText>(text, f.index, f.size, f.bold, f.italic, f.underline, 0,
                                          m_hRtfRaisedAs ? 1 : 0);
    if ((::GetTextAlign(pDC->m_hDC) & (TA_BASELINE | TA_BOTTOM | TA_TOP)) == TA_BASELINE) {
        HGDIOBJ selected = ::SelectObject(pDC->m_hDC, m_hProbeFont);
        LOGFONTW lf{};
        ::GetObjectW(selected, sizeof lf, &lf);
        ::SelectObject(pDC->m_hDC, selected);
        const int h = std::abs((int)lf.lfHeight), H = GetStringExtent(pDC, text).cy;
        at.y -= PointToPage(pDC, POINT{0, (H - h) / 2 + h}, false).y;
    } else {
        at.y -= 20;
    }
    run->m_x = at.x;
    run->m_y = std::max<LONG>(0, at.y);
    AddPageText(pDC, std::move(run), text, ::GetTextAlign(pDC->m_hDC) & (TA_CENTER | TA_RIGHT));
    return 1;
}

int CReport::OutputTextLength(CDC* pDC, int x, int y, const wchar_t* text, int length)
{
    return OutputText(pDC, x, y, CountedText(text, length));
}

int CReport::OutputAlignedTextInRect(CDC* pDC, const CString& raw, const RECT& rect, int alignment)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode()) {
        const UINT flags = alignment == 1 ? (UINT)kScriptCenter : alignment == 2 ? (UINT)kScriptRight : 0u;
        return DrawTextInRectScript(pDC->m_hDC, text, rect, flags);
    }
    if (rect.right - rect.left <= 0 || text.IsEmpty())
        return 0;
    const int width = GetStringExtent(pDC, text).cx;
    const int x = alignment == 1 ? rect.right - (rect.right - rect.left) / 2 - width / 2
                : alignment == 2 ? rect.right - width : rect.left;
    const POINT at = PointToPage(pDC, POINT{x, rect.top}, true);
    const RtfFont f = GetRtfFontOfDC(pDC);
    auto run = std::make_unique<CRTFText>(text, f.index, f.size, f.bold, f.italic, f.underline, 0, 0);
    run->m_x = at.x;
    run->m_y = at.y;
    AddPageText(pDC, std::move(run), text, 0);
    return 1;
}

int CReport::OutputHeaderText(CDC* pDC, int x, int y, const CString& raw)
{
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, text);
    const RtfFont f = GetRtfFontOfDC(pDC);
    m_pHeaderText = std::make_unique<CRTFText>(text + L"\r\r", f.index, f.size, f.bold, f.italic, f.underline, 2, 0);
    return 1;
}

int CReport::OutputFooterText(CDC* pDC, int x, int y, const CString& raw)
{
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, text);
    const RtfFont f = GetRtfFontOfDC(pDC);
    m_pFooterText = std::make_unique<CRTFText>(L"\t" + text, f.index, f.size, f.bold, f.italic, f.underline, 0, 0);
    return 1;
}

int CReport::OutputPageNumber(CDC* pDC, int x, int y, const CString& raw)
{
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, text);
    // The page-number field is the report's own raw RTF, between ESC and
    // the end of the run.
    CString word;
    word.LoadString(IDS_RTF_PAGE);
    const CString run = L"\t" + StripRtfEscape(word) + L" \x1B\\chpgn \r";
    const RtfFont f = GetRtfFontOfDC(pDC);
    m_pPageNumberText = std::make_unique<CRTFText>(run, f.index, f.size, f.bold, f.italic, f.underline, 0, 0);
    return 1;
}

CSize CReport::OutputTextRun(CDC* pDC, int x, int y, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return CSize(0, 0);
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode())
        return ScriptTextOutSize(pDC->m_hDC, x, y, text.GetString(), text.GetLength());
    OutputText(pDC, x, y, text);
    return GetStringExtent(pDC, text);   // renderers advance by the measured width
}

CString CReport::FitTextToWidth(CDC* pDC, const RECT& rect, const CString& text)
{
    if (!pDC || !pDC->m_hDC)
        return CString();
    const int width = std::abs(rect.right - rect.left);
    if (GetStringExtent(pDC, text).cx < width)
        return text;
    // The longest leading part narrower than the rectangle (binary search
    // on the length; widths grow with the length).
    int lo = 0, hi = text.GetLength();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (GetStringExtent(pDC, text.Left(mid)).cx < width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.Left(lo);
}

int CReport::DrawClippedText(CDC* pDC, int x, int y, const RECT& rect, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    const CString text = StripRtfEscape(raw);   // keeps (5)
    TextOutScript(pDC->m_hDC, x, y, &rect, text.GetString(), text.GetLength(), true);
    return 1;
}

int CReport::OutputFittedText(CDC* pDC, int x, int y, const RECT& rect, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    if (!IsRtfMode())
        return DrawClippedText(pDC, x, y, rect, raw);
    OutputText(pDC, x, y, FitTextToWidth(pDC, rect, raw));
    return 1;
}

int CReport::OutputWrappedTextStr(CDC* pDC, int x, int y, const RECT& rect, const CString& text)
{
    if (!pDC || !pDC->m_hDC || text.IsEmpty())
        return 0;
    const HDC attrib = AttribDC(pDC);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(attrib, &tm);
    const int step = std::abs(tm.tmHeight);
    const int width = std::max(1, (int)(rect.right - rect.left));
    // A single line that fits is drawn as it is.
    if (text.Find(L'\n') < 0 && GetStringExtent(pDC, text).cx <= width) {
        OutputText(pDC, x, y, text);
        return 1;
    }
    int lines = 0;
    const wchar_t* p = text.GetString();
    while (p && *p) {
        const wchar_t* next = WrapStyledText(p, attrib, width, std::max(1, width / 80), nullptr);
        if (!next || next <= p)
            break;
        int n = (int)(next - p);
        while (n > 0 && (p[n - 1] == L'\r' || p[n - 1] == L'\n' || p[n - 1] == L' '))
            --n;
        OutputText(pDC, x, y - lines * step, CountedText(p, n));
        ++lines;
        p = next;
        if (*p == L'\r')
            ++p;
        if (*p == L'\n')
            ++p;
    }
    return lines;
}

// ---- Lines and areas ------------------------------------------------------------------------

POINT CReport::MoveTo(CDC* pDC, int x, int y)
{
    if (!pDC || !pDC->m_hDC)
        return POINT{0, 0};
    if (!IsRtfMode())
        return MoveToDCOnly(pDC, x, y);
    m_current = PointToPage(pDC, POINT{x, std::abs(y)}, true);
    return POINT{x, y};
}

int CReport::LineTo(CDC* pDC, int x, int y)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    if (!IsRtfMode())
        return LineToDCOnly(pDC, x, y);
    const POINT end = PointToPage(pDC, POINT{x, std::abs(y)}, true);
    COLORREF color = 0;
    int width = 0;
    GetPenOfDC(pDC, color, width);
    m_pageDrawing.AddChild(new CRTFLine(m_current.x, m_current.y, end.x, end.y, width, color));
    m_current = end;
    return 0;
}

int CReport::Rectangle(CDC* pDC, const RECT& rect)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    if (!IsRtfMode())
        return RectangleDCOnly(pDC, rect);
    RECT r = RectToPage(pDC, rect, true);
    COLORREF line = 0, fill = RGB(255, 255, 255);
    int width = 0;
    GetPenOfDC(pDC, line, width);
    GetBrushColorOfDC(pDC, fill);
    HGDIOBJ brush = ::SelectObject(pDC->m_hDC, m_hProbeBrush);
    LOGBRUSH lb{};
    ::GetObjectW(brush, sizeof lb, &lb);
    ::SelectObject(pDC->m_hDC, brush);
    m_pageDrawing.AddChild(new CRTFRectangle(r.left, r.top, r.right, r.bottom, width, 1, line,
                                             lb.lbStyle != BS_NULL ? 1 : 0, fill));
    return 1;
}

int CReport::RectangleXY(CDC* pDC, int left, int top, int right, int bottom)
{
    return Rectangle(pDC, RECT{left, top, right, bottom});
}

void CReport::FillRect(CDC* pDC, const RECT& rect, HBRUSH brush)
{
    if (!pDC || !pDC->m_hDC)
        return;
    if (!IsRtfMode()) {
        FillRectDCOnly(pDC, rect, brush);
        return;
    }
    LOGBRUSH lb{};
    if (!brush || ::GetObjectW(brush, sizeof lb, &lb) != sizeof lb)
        return;
    const RECT r = RectToPage(pDC, rect, true);
    m_pageDrawing.AddChild(new CRTFRectangle(r.left, r.top, r.right, r.bottom, 0, 0, lb.lbColor, 1, lb.lbColor));
}

void CReport::FillRgn(CDC* pDC, HRGN region, HBRUSH brush)
{
    if (!pDC || !pDC->m_hDC || !region)
        return;
    if (!IsRtfMode()) {
        ::FillRgn(pDC->m_hDC, region, brush);
        return;
    }
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return;
    std::vector<char> bytes(size);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (::GetRegionData(region, size, data) != size || data->rdh.iType != RDH_RECTANGLES)
        return;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    const DWORD count = std::min<DWORD>(data->rdh.nCount, (size - sizeof(RGNDATAHEADER)) / sizeof(RECT));
    for (DWORD i = 0; i < count; ++i)
        FillRect(pDC, rects[i], brush);
}

int CReport::Arc(CDC* pDC, const RECT& box, POINT start, POINT end)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    if (!IsRtfMode()) {
        ::Arc(pDC->m_hDC, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
        return 0;
    }
    // On the page (y down): which edges of the box the two points lie on
    // tells the quarter.
    const RECT b = RectToPage(pDC, box, true);
    const int left = std::min(b.left, b.right), right = std::max(b.left, b.right);
    const int top = std::min(b.top, b.bottom), bottom = std::max(b.top, b.bottom);
    const POINT s = PointToPage(pDC, POINT{start.x, std::abs(start.y)}, true);
    const POINT e = PointToPage(pDC, POINT{end.x, std::abs(end.y)}, true);
    auto on = [](int v, int edge) { return std::abs(v - edge) <= 2; };
    int flipH = 0, flipV = 0;
    if (on(s.y, top) && on(e.x, left)) { flipH = 1; flipV = 0; }
    if (on(s.x, left) && on(e.y, bottom)) { flipH = 1; flipV = 1; }
    if (on(s.y, bottom) && on(e.x, right)) { flipH = 0; flipV = 1; }
    if (on(s.x, right) && on(e.y, top)) { flipH = 0; flipV = 0; }
    COLORREF color = 0;
    int width = 0;
    GetPenOfDC(pDC, color, width);
    m_pageDrawing.AddChild(new CRTFArc(std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x),
                                       std::max(s.y, e.y), flipH, flipV, width, color));
    return 0;
}

int CReport::Polyline(CDC* pDC, const POINT* points, int count, bool closed)
{
    if (!pDC || !pDC->m_hDC || !points || count < 2)
        return 0;
    std::vector<POINT> path(points, points + count);
    if (!IsRtfMode()) {
        if (closed)
            path.push_back(points[0]);
        return ::Polyline(pDC->m_hDC, path.data(), (int)path.size());
    }
    for (POINT& p : path)
        p = PointToPage(pDC, POINT{p.x, std::abs(p.y)}, true);
    COLORREF color = 0;
    int width = 0;
    GetPenOfDC(pDC, color, width);
    m_pageDrawing.AddChild(new CRTFPolyline(std::move(path), closed ? 1 : 0, width, color));
    return 1;
}

POINT CReport::MoveToDCOnly(CDC* pDC, int x, int y)
{
    POINT old{x, y};
    if (pDC && pDC->m_hDC && !IsRtfMode())
        ::MoveToEx(pDC->m_hDC, x, y, &old);
    return old;
}

int CReport::LineToDCOnly(CDC* pDC, int x, int y)
{
    return pDC && pDC->m_hDC && !IsRtfMode() ? ::LineTo(pDC->m_hDC, x, y) : 0;
}

void CReport::FillRectDCOnly(CDC* pDC, const RECT& rect, HBRUSH brush)
{
    if (pDC && pDC->m_hDC && !IsRtfMode() && brush)
        ::FillRect(pDC->m_hDC, &rect, brush);
}

int CReport::RectangleDCOnly(CDC* pDC, const RECT& rect)
{
    return pDC && pDC->m_hDC && !IsRtfMode()
               ? ::Rectangle(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom) : 0;
}

int CReport::TextOutDCOnly(CDC* pDC, int x, int y, const CString& text)
{
    if (!pDC || !pDC->m_hDC || IsRtfMode())
        return 0;
    const CString clean = StripRtfEscape(text);
    TextOutScript(pDC->m_hDC, x, y, nullptr, clean.GetString(), clean.GetLength(), false);
    return 1;
}

namespace {

// The form note's font: the report face, 0.085 inch high; owned by the caller.
HFONT FormNoteFont(const COptions& options)
{
    const CString& face = options.m_strPrimaryFace.IsEmpty() ? options.m_strAltFaceSans : options.m_strPrimaryFace;
    return ::CreateFontW(-85, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.GetString());
}

CString FormNoteText()
{
    CString note;
    note.LoadString(IDS_REPORT_FORM_NOTE);
    return note;
}

// What `use` gives with the form note's font selected on the context; 0
// without a context or a font.
int WithFormNoteFont(CDC* pDC, const COptions& options, const std::function<int(const CString& note)>& use)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    const scoped::Font font(FormNoteFont(options));
    if (!font)
        return 0;
    const scoped::Select selected(pDC->m_hDC, font.Get());
    return use(FormNoteText());
}

} // namespace

int CReport::DrawTextWithFont(CDC* pDC, int x, int y)
{
    return WithFormNoteFont(pDC, Settings().Options,
                            [&](const CString& note) { return DrawTextAligned(pDC, x, y, note); });
}

int CReport::FormNoteWidth(CDC* pDC)
{
    return WithFormNoteFont(pDC, Settings().Options,
                            [&](const CString& note) { return (int)GetStringExtent(pDC, note).cx; });
}

// ---- Pictures -------------------------------------------------------------------------------

int CReport::OutputPicture(int32_t owner, RecordKind kind, CDC* pDC, const RECT& rect, int screen, int alignment,
                           CMediaItem* list)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    RECT place = rect;
    if (!IsRtfMode())
        return DrawPrimaryPicture(owner, kind, pDC, place, screen, alignment, list);
    std::wstring file;
    const int result = RenderPictureFile(owner, kind, pDC, place, alignment, list, file);
    if (result != kDrawnPicture)
        return result;
    const RECT r = RectToPage(pDC, place, true);
    const int left = std::min(r.left, r.right), top = std::min(r.top, r.bottom);
    m_pagePictures.AddChild(new CRTFImage(file.c_str(), left, top, std::abs(r.right - r.left),
                                          std::abs(r.bottom - r.top)));
    return kDrawnPicture;
}

int CReport::RenderPictureFile(int32_t owner, RecordKind kind, CDC* pDC, RECT& place, int alignment,
                               CMediaItem* list, std::wstring& file)
{
    // The picture as the page shows it, made by the picture object; the
    // file is removed with the report.
    file = TempPictureName();
    if (file.empty())
        return kPicturePaintFailed;
    m_pictureFiles.push_back(file);
    return RenderPrimaryPicture(owner, kind, pDC, place, alignment, list, file.c_str());
}

// ---- RTF pages ---------------------------------------------------------------------------------

SIZE RtfPaperTwips(HDC dc, int paperCode)
{
    const int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return SIZE{0, 0};
    const SIZE device{::MulDiv(::GetDeviceCaps(dc, PHYSICALWIDTH), 1440, dpiX),
                      ::MulDiv(::GetDeviceCaps(dc, PHYSICALHEIGHT), 1440, dpiY)};
    double w = 0, h = 0;
    if (!PaperSizeOfCode(paperCode, w, h))
        return device;
    SIZE paper{(LONG)std::lround(w * 1440), (LONG)std::lround(h * 1440)};
    if (device.cx > device.cy)
        std::swap(paper.cx, paper.cy);   // landscape
    const int kSameWithin = 72;          // twips
    if (std::abs(paper.cx - device.cx) > kSameWithin || std::abs(paper.cy - device.cy) > kSameWithin)
        return device;
    return paper;
}

RECT CReport::SetRtfPageFromPrinter(CDC* pDC)
{
    if (m_bRtfPageSet || !IsRtfMode() || !pDC || !pDC->m_hDC)
        return m_rtfMargins;
    m_bRtfPageSet = 1;
    CRTFDocument* out = GetOutputDocument();
    CPrintDialog defaults(FALSE);
    CWinApp* app = AfxGetApp();
    if (app && app->GetPrinterDeviceDefaults(&defaults.m_pd)) {
        if (const DEVMODEW* dm = defaults.GetDevMode()) {
            out->m_nOrientation = dm->dmOrientation;
            out->m_nPaperSize = dm->dmPaperSize;
            ::GlobalUnlock(defaults.m_pd.hDevMode);
        }
    }
    const SIZE paper = RtfPaperTwips(AttribDC(pDC), out->m_nPaperSize);
    if (paper.cx > 0 && paper.cy > 0) {
        out->m_nPaperWidth = paper.cx;
        out->m_nPaperHeight = paper.cy;
    }
    MarginRecord m{m_margins[0], m_margins[1], m_margins[2], m_margins[3]};
    ClampMarginsToPrinter(m, 0);
    m_rtfMargins = RECT{ToTwips(m.left), ToTwips(m.top), ToTwips(m.right), ToTwips(m.bottom)};
    out->m_nMarginLeft = m_rtfMargins.left;
    out->m_nMarginTop = m_rtfMargins.top;
    out->m_nMarginRight = m_rtfMargins.right;
    out->m_nMarginBottom = m_rtfMargins.bottom;
    return m_rtfMargins;
}

namespace {

// A filled, not white rectangle of an RTF page.
struct PageFill {
    LONG left, top, right, bottom;
    COLORREF color;
};

// The filled rectangles among a page's drawing objects, in drawing order.
std::vector<PageFill> FilledRectangles(const std::vector<CRTFObject*>& drawing)
{
    std::vector<PageFill> fills;
    for (const CRTFObject* o : drawing)
        if (const auto* r = dynamic_cast<const CRTFRectangle*>(o); r && r->m_bFilled)
            fills.push_back(PageFill{std::min(r->m_left, r->m_right), std::min(r->m_top, r->m_bottom),
                                     std::max(r->m_left, r->m_right), std::max(r->m_top, r->m_bottom),
                                     (COLORREF)r->m_fillColor});
    return fills;
}

// Gives a positioned run that stands on a filled, not white rectangle (the
// last drawn where several hold the run's first character) that fill as
// its characters' background: a word processor sets a positioned paragraph
// on a white ground of its own, which would show as a white patch on a
// shaded bar or box. The shading rides in the run's text as raw RTF between
// two ESC characters.
void ShadeRunOnFills(CRTFObject* o, const std::vector<PageFill>& fills, CRTFDocument& out)
{
    auto* run = dynamic_cast<CRTFText*>(o);
    if (!run || run->m_x < 0 || run->m_y < 0 || run->GetText().IsEmpty())
        return;
    const LONG x = run->m_x + 20, y = run->m_y + 40;   // just inside the first character
    for (auto f = fills.rbegin(); f != fills.rend(); ++f) {
        if (x < f->left || x > f->right || y < f->top || y > f->bottom)
            continue;
        if (f->color != RGB(255, 255, 255)) {
            wchar_t shade[64];
            swprintf(shade, 64, L"\x1B\\chshdng0\\chcbpat%d \x1B", out.GetColorIndex(f->color));
            run->SetText(CString(shade) + run->GetText());
        }
        return;
    }
}

} // namespace

void CReport::AddRtfPageBreak(bool pageBreak)
{
    if (!IsRtfMode())
        return;
    CRTFDocument* out = GetOutputDocument();
    if (m_bRtfFlow) {
        FlowPageToOutput();
        if (pageBreak)
            out->AddChild(new CRTFCode(kRtfFlowPageBreak));
        return;
    }
    bool positioned = false;
    // The page's lines drawn a piece at a time go out whole.
    std::vector<CRTFObject*> drawing;
    for (CRTFObject* o = m_pageDrawing.GetFirstChild(); o; o = m_pageDrawing.GetNextChild())
        drawing.push_back(o);
    m_pageDrawing.RemoveAllChildren();
    JoinLineSegments(drawing);
    const std::vector<PageFill> fills = FilledRectangles(drawing);
    for (CRTFObject* o : drawing)
        m_pageDrawing.AddChild(o);
    for (CRTFDocument* page : {&m_pageDrawing, &m_pageText, &m_pagePictures}) {
        for (CRTFObject* o = page->GetFirstChild(); o; o = page->GetNextChild()) {
            if (page == &m_pageText)
                ShadeRunOnFills(o, fills, *out);
            out->AddChild(o);
            positioned = true;
        }
        page->RemoveAllChildren();
    }
    // The page break begins with "\\pard": a page whose last object is a
    // positioned run still has that run's frame words in force, and the
    // empty paragraph that ends the page would join its frame (readers then
    // move the run into the flow).
    if (pageBreak)
        out->AddChild(new CRTFCode(positioned ? kRtfPageBreak : kRtfFlowPageBreak));
}
