// render/TextFitRule.cpp
// The fitting rule of the printed pages (see TextFitRule.h).
#include "render/TextFitRule.h"

#include "base/ScopedHandles.h"
#include "db/model/Individual.h"
#include "db/model/KyvEvent.h"
#include "db/model/Place.h"
#include "render/ReportFonts.h"
#include "reports/framework/Report.h"

#include <algorithm>

namespace fitrule {

namespace {

// Longer than any name the record holds: the name is never fitted.
constexpr int kWholeChars = 480;
// A name or place is drawn down to this share of its font's height before
// it is cut.
constexpr int kLeastStepPercent = 80;

int Width(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

} // namespace

CString WholeName(const CIndividual& ind, int numberOption, bool surnameFirst)
{
    if (!surnameFirst)
        return ind.FormatDisplayName(numberOption, kWholeChars, 0, nullptr);
    CString name = ind.FormatNameSurnameFirst(kWholeChars, 0, nullptr);
    name.TrimRight();
    if (!name.IsEmpty() && name[name.GetLength() - 1] == L',')
        name.Truncate(name.GetLength() - 1);   // a surname without given names
    if (numberOption)
        name += ind.GetNumberText(numberOption);
    return name;
}

CString FitName(CDC* pDC, const CIndividual& ind, int numberOption, int width, bool surnameFirst)
{
    width = std::max(0, width);
    const CString whole = WholeName(ind, numberOption, surnameFirst);
    if (surnameFirst || Width(pDC, whole) <= width)
        return FitTextWithEllipsis(pDC, whole, width);
    // Given names first: they are cut, the surname and number after them
    // stay, as long as a given name's first letters and the mark fit.
    CIndividual surnameOnly(ind);
    surnameOnly.SetNameParts(L"", ind.GetSurname(), ind.GetSuffix());
    surnameOnly.SetTitleText(L"");
    const CString tail = L" " + WholeName(surnameOnly, numberOption);
    const CString given = whole.Left(std::max(0, whole.GetLength() - tail.GetLength()));
    const int room = width - Width(pDC, tail);
    if (given.IsEmpty() || whole.Right(tail.GetLength()) != tail || room < Width(pDC, given.Left(2) + kCutMark))
        return FitTextWithEllipsis(pDC, whole, width);
    return FitTextWithEllipsis(pDC, given, room) + tail;
}

CString WholePlace(const CKyvEvent& event)
{
    // Without a measure and within the place's own length limit, no level
    // is shortened.
    return FormatPlaceFitted(&event, 200, L", ", nullptr, 0);
}

CString FitPlace(CDC* pDC, const CKyvEvent& event, int width)
{
    const CString place = WholePlace(event);
    if (place.IsEmpty() || Width(pDC, place) <= width)
        return place;
    // At least the first level whole: a place cut inside its first level
    // would name another place.
    const int comma = place.Find(L',');
    if (comma < 0 || Width(pDC, place.Left(comma) + kCutMark) > width)
        return CString();
    return FitTextWithEllipsis(pDC, place, width);
}

NameLine FitNameLine(CDC* pDC, const CString& wholeName, int fixed, int width,
                     const std::function<CString(int room)>& details)
{
    NameLine line{wholeName, CString()};
    const int nameWidth = Width(pDC, wholeName);
    // The details' own estimate of their room may fall short: the room is
    // lowered by what the line still overflows and the width of the mark
    // (a cut that ends in the mark is hardly narrower than the text it
    // replaces), a few times, before the places are left out.
    const int mark = Width(pDC, kCutMark);
    int room = width - fixed - nameWidth;
    for (int tries = 0; tries < 6 && room > 0; ++tries) {
        line.details = details(room);
        const int over = fixed + nameWidth + Width(pDC, line.details) - width;
        if (over <= 0)
            return line;
        room -= over + mark;
    }
    line.details = details(0);
    const int rest = fixed + Width(pDC, line.details);
    if (rest + nameWidth > width)
        line.name = FitTextWithEllipsis(pDC, wholeName, std::max(0, width - rest));
    return line;
}

namespace {

// Logical units per inch of the context's mapping mode.
int UnitsPerInch(CDC* pDC)
{
    switch (::GetMapMode(AttribDC(pDC))) {
    case MM_HIENGLISH: return 1000;
    case MM_LOENGLISH: return 100;
    case MM_TWIPS: return 1440;
    case MM_HIMETRIC: return 2540;
    case MM_LOMETRIC: return 254;
    default: return std::max(1, ::GetDeviceCaps(AttribDC(pDC), LOGPIXELSY));
    }
}

// The height lowered to a whole half point: an RTF file gives font sizes
// in half points, and a stepped size rounded to the nearest would write the
// text larger than the room it was fitted to.
int HalfPointHeight(CDC* pDC, int height)
{
    const long long upi = UnitsPerInch(pDC);
    const long long halfPoints = std::llabs((long long)height) * 144 / upi;
    const int snapped = (int)(halfPoints * upi / 144);
    if (snapped == 0)
        return height;   // under half a point: a height of 0 would pick the default size
    return height < 0 ? -snapped : snapped;
}

// The selected font stepped down until text is no wider than width, to
// leastPercent of its height at the least; null when it fits as it is or
// the font cannot be read. shift: how far to move a text placed by its
// top so that its baseline stays where the selected font's would be.
// halfPoints: the height chosen is lowered to a whole half point.
HFONT SteppedFont(CDC* pDC, const CString& text, int width, int leastPercent, int& shift, bool halfPoints)
{
    shift = 0;
    const int need = Width(pDC, text);
    if (need <= width || width <= 0)
        return nullptr;
    LOGFONTW lf{};
    const HGDIOBJ current = ::GetCurrentObject(pDC->m_hDC, OBJ_FONT);
    if (!current || !::GetObjectW(current, sizeof lf, &lf))
        return nullptr;
    TEXTMETRICW before{};
    ::GetTextMetricsW(AttribDC(pDC), &before);
    // The height scaled by the share of the text the room holds, then
    // lowered in steps of a twentieth while the text is still wider.
    const int full = lf.lfHeight;
    const int least = (int)((long long)full * leastPercent / 100);
    const int step = full / 20 ? full / 20 : (full < 0 ? -1 : 1);
    int height = (int)((long long)full * width / need);
    if (std::abs(height) < std::abs(least))
        height = least;
    HFONT font = nullptr;
    for (;;) {
        lf.lfHeight = halfPoints ? HalfPointHeight(pDC, height) : height;
        lf.lfWidth = 0;
        if (font)
            ::DeleteObject(font);
        font = ::CreateFontIndirectW(&lf);
        if (!font)
            return nullptr;
        const scoped::Select probe(AttribDC(pDC), font);
        if (Width(pDC, text) <= width || std::abs(height - step) < std::abs(least)) {
            TEXTMETRICW after{};
            ::GetTextMetricsW(AttribDC(pDC), &after);
            shift = (int)(before.tmAscent - after.tmAscent);
            break;
        }
        height -= step;
    }
    if ((::GetTextAlign(pDC->m_hDC) & (TA_BASELINE | TA_BOTTOM | TA_TOP)) != TA_TOP)
        shift = 0;
    // Where y grows upwards the top of the smaller text moves down.
    POINT pts[2] = {{0, 0}, {0, 100}};
    ::LPtoDP(pDC->m_hDC, pts, 2);
    if (pts[1].y < pts[0].y)
        shift = -shift;
    return font;
}

// Draws the text made by shown from the width, in the font stepped down to
// leastPercent for the whole text; the width drawn.
int OutputStepped(CReport& report, CDC* pDC, int x, int y, const CString& text, int width, bool endAtX,
                  int leastPercent, const std::function<CString(int)>& shown)
{
    if (!pDC || !pDC->m_hDC || text.IsEmpty())
        return 0;
    int shift = 0;
    scoped::Font font(SteppedFont(pDC, text, width, leastPercent, shift, report.IsRtfMode()));
    const scoped::Select drawn(pDC->m_hDC, font.Get());
    const bool attrib = font.Get() && pDC->m_hAttribDC && pDC->m_hAttribDC != pDC->m_hDC;
    const scoped::Select measured(attrib ? pDC->m_hAttribDC : nullptr, font.Get());
    const CString out = shown ? shown(width) : text;
    const int drawnWidth = Width(pDC, out);
    report.OutputText(pDC, endAtX ? x - drawnWidth : x, y + shift, out);
    return drawnWidth;
}

} // namespace

int OutputWhole(CReport& report, CDC* pDC, int x, int y, const CString& text, int width, bool endAtX)
{
    return OutputStepped(report, pDC, x, y, text, width, endAtX, 50, nullptr);
}

int OutputDate(CReport& report, CDC* pDC, int x, int y, const CString& date, int width, bool endAtX)
{
    return OutputStepped(report, pDC, x, y, date, width, endAtX, 50,
                         [&](int room) { return FitTextWithEllipsis(pDC, date, room); });
}

int OutputName(CReport& report, CDC* pDC, int x, int y, const CIndividual& ind, int numberOption,
               const CString& after, int width, bool surnameFirst)
{
    const CString whole = WholeName(ind, numberOption, surnameFirst) + after;
    return OutputStepped(report, pDC, x, y, whole, width, false, kLeastStepPercent, [&](int room) {
        return FitName(pDC, ind, numberOption, room - Width(pDC, after), surnameFirst) + after;
    });
}

int OutputPlace(CReport& report, CDC* pDC, int x, int y, const CKyvEvent& event, int width)
{
    return OutputStepped(report, pDC, x, y, WholePlace(event), width, false, kLeastStepPercent,
                         [&](int room) { return FitPlace(pDC, event, room); });
}

} // namespace fitrule
