// reports/framework/StyleTags.h
// The style tags of report texts and the fonts that draw them: "<I>" and
// "</I>" italic, "<B>" and "</B>" bold, "<S>" and "</S>" small text
// (codes 1, 2, 4; closing tags negative). Styles do not nest: an opening
// tag switches to its style, a closing tag of a style with a font back to
// plain. A tag whose style has no font is ordinary text.
// Calls: gdi32 (font selection).
#ifndef KYV_REPORTS_FRAMEWORK_STYLETAGS_H
#define KYV_REPORTS_FRAMEWORK_STYLETAGS_H

#include "afx/afxwin.h"

// One report's set, held by the report that draws with it (the report owns
// or borrows its fonts) and handed to the calls that draw tagged text.
struct ReportStyleFonts {
    HFONT plain = nullptr;    // untagged text
    HFONT italic = nullptr;   // style 1, may be null
    HFONT bold = nullptr;     // style 2, may be null
    HFONT small = nullptr;    // style 4, may be null
    BYTE currentStyle = 0;    // 0, 1, 2 or 4: the style in force
};
// The style code of the tag that starts at index, 0 when none does.
int ParseStyleTag(const CString& text, int index);
// The same for a zero-terminated text at p (null or no "<": 0).
int ParseStyleTagAt(const wchar_t* p);
// The font of a style code's style (either sign), null when it has none.
HFONT StyleFont(const ReportStyleFonts& set, int code);
// Switches to the tag's font when the set has one for it: the index moves
// past the tag (3 or 4 units) and the current style follows. False when
// the tag is text.
bool ApplyStyleTag(HDC dc, int code, ReportStyleFonts* set, int& index);
// The font switch of ApplyStyleTag without moving an index.
void SelectStyleFont(HDC dc, int code, ReportStyleFonts& set);

#endif
