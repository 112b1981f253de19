// reports/framework/StyleWrap.h
// Line breaking of styled report text exactly as the renderers draw it, so
// that collectors can count lines and place page breaks before anything is
// drawn; and the style font sets that give each style tag its font.
// Invariants:
//  (1) style tags with a font in the set take no width and switch the font;
//      without a set (or a font for their style) they are ordinary text;
//  (2) every call on a non-empty text returns a position after the one it
//      was given: a first character wider than the line stays on the line,
//      and a lone LF ends the line and is stepped over;
//  (3) the device context's selected font is the same after a call as
//      before; the set's current style is the style in force at the
//      returned position (the next line starts in it);
//  (4) widths are the device context's logical units; on a mapped context
//      (a printer's in 0.001 inch) the line width is compared in the units
//      the script analysis measures in, logical or device units, whichever
//      the system's analysis gives (found once by measuring a probe text);
//  (5) where that is logical units, text without complex scripts or tabs
//      whose characters the selected face has is measured as the text path
//      draws it (gdi32's extents, no kerning), so a line is as wide as it
//      prints; other text by the script analysis;
//  (6) a line of more than one cluster is never wider, as the text path
//      measures and draws it, than the width: where the analysis measured
//      it narrower (on a printer, characters the face lacks print in a
//      fallback face) it ends at an earlier break that fits, else between
//      characters;
//  (7) beside ideographs, kana and Hangul a line breaks between characters
//      by the line-break rule of text/LineBreak.h (no closing mark or small
//      kana at a line's start, no opening mark at its end); a Korean word
//      breaks inside only where its line has no other break.
// Calls: Uniscribe (ScriptString*, ScriptItemize, ScriptBreak), gdi32, the
// text path's extents, the line-break rule, the style tag helpers.
#ifndef KYV_REPORTS_FRAMEWORK_STYLEWRAP_H
#define KYV_REPORTS_FRAMEWORK_STYLEWRAP_H

#include "reports/framework/StyleTags.h"

// Where the next line of a zero-terminated styled text begins when the
// line starting at `text` is `width` wide. fallbackCount: characters per
// line when the text cannot be analysed (callers pass width / 80). The
// caller skips a CR LF pair at the returned position itself; NUL there
// ends the text.
const wchar_t* WrapStyledText(const wchar_t* text, HDC dc, int width, int fallbackCount, ReportStyleFonts* set);

// The length of the line from `from` to the next line's start `to` without
// the line break that ends it.
int WrappedLineLength(const wchar_t* from, const wchar_t* to);

// Wraps line after line while lines are left, decrementing linesLeft per
// line (an empty line, CR LF CR LF, is one more line); null when the whole
// text fitted, else the rest that did not.
const wchar_t* WrapIndividualSummaryText(const wchar_t* text, int& linesLeft, HDC dc, int width,
                                         ReportStyleFonts* set);

// A style font set built from a plain font: italic = the same face with
// the italic flag inverted, bold = twice the weight (900 from 899 up), no
// small font unless asked. The set owns the fonts it created.
class CReportStyleFontSet {
public:
    // withSmall: style 4 gets a medium-weight font of four fifths the height.
    explicit CReportStyleFontSet(HFONT plain, bool withSmall = false);
    ~CReportStyleFontSet();
    CReportStyleFontSet(const CReportStyleFontSet&) = delete;
    CReportStyleFontSet& operator=(const CReportStyleFontSet&) = delete;
    ReportStyleFonts& Fonts() { return m_set; }

private:
    ReportStyleFonts m_set;
};

#endif
