// render/ReportFonts.h
// Small helpers of the report pages that lay out their own text: language
// strings (plain and as message templates), the context that measures, and
// report fonts made from the descriptions of section Font. Every report
// reads a font description through ParseReportFont and makes its fonts
// through MakeReportFont, so a description means one font everywhere.
// Units: heights in the context's units; the reports draw in 0.001 inch,
// so a character height of p points is p x 1000 / 72.
// Calls: the language library, the font description parser, GDI.
#ifndef KYV_RENDER_REPORTFONTS_H
#define KYV_RENDER_REPORTFONTS_H

#include "afx/AfxString.h"
#include "afx/Gdi.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "text/TextHelpers.h"
#include "text/TextWidth.h"   // kCutMark, the mark of a cut value

#include <initializer_list>
#include <string>

namespace reportfonts {

using texthelp::Str;   // the language string by id
// The string as a message template with the values as inserts 1, 2, ...
CString Inserts(UINT id, std::initializer_list<std::wstring> values);
inline CString Inserts(UINT id, long long value) { return Inserts(id, {std::to_wstring(value)}); }

} // namespace reportfonts

// Points as thousandths of an inch.
inline int PointsToHeight(int points) { return points * 1000 / 72; }

// A font of a character height in the context's units (0: the face's
// default size), default character set; owned by the caller.
HFONT MakeReportFont(int height, int weight, bool italic, BYTE family, const wchar_t* face);

// A report font of the options (face; weight[ Italic]; points).
struct ReportFontSpec {
    CString face;
    int points = 10;            // points; an unreadable size reads as 10
    int weight = 400;           // 0..900
    BYTE italic = 0;            // 255 italic, 0 upright
    // The character height in 0.001 inch.
    int Height() const { return PointsToHeight(points); }
    // The font in 0.001 inch of the family; owned by the caller.
    HFONT Create(BYTE family = FF_DONTCARE) const
    {
        return MakeReportFont(Height(), weight, italic != 0, family, face);
    }
};
// Reads a description; a size of 0 or less reads as leastPoints when it is
// given (nonzero).
ReportFontSpec ParseReportFont(const wchar_t* description, int leastPoints = 0);
inline ReportFontSpec ParseReportFont(const std::wstring& description, int leastPoints = 0)
{
    return ParseReportFont(description.c_str(), leastPoints);
}

// The text in the context's selected font cut to the width with kCutMark
// after the part kept (CutWithEllipsis of the text path, measured as drawn, never
// inside a surrogate pair), so that a cut date never reads as another date;
// a text that fits stays whole unless `cut` says that more text follows it
// that does not fit.
CString FitTextWithEllipsis(CDC* pDC, const CString& text, int width, bool cut = false);

// The distance from a rule up to the baseline of a text written above it
// in the context's selected font (0.001 inch, y upward): the designed
// distance, or more where the font's descenders (and the feet of
// ideographs, which reach less deep) would touch the rule's stroke of
// that pen width.
int BaselineAboveRule(CDC* pDC, int designed, int penWidth);

// The face of the reports' own fixed fonts: the run's options' alternative
// face, else Arial.
CString ReportFace(const COptions& options);

// The page margin fields of a report's settings section.
using MarginField = int ReportSettingsSnapshot::*;
struct PageMarginFields {
    MarginField left, top, right, bottom;
};
// A report's page margins (left, top, right, bottom; 0.001 inch) from the
// fields of its settings section in the run's settings.
inline void LoadPageMargins(int margins[4], const ReportSettingsSnapshot& settings, const PageMarginFields& fields)
{
    margins[0] = settings.*fields.left;
    margins[1] = settings.*fields.top;
    margins[2] = settings.*fields.right;
    margins[3] = settings.*fields.bottom;
}

// The context measures are taken on: the attribute context when there is one.
inline HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

#endif
