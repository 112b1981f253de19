// text/ScriptText.h
// The program's one way to measure and draw text in its own controls, views
// and printed pages: the platform's script-aware text output (GDI's
// ExtTextOutW and GetTextExtentPoint32W, the path plain edit boxes and
// DrawTextW take). It shapes complex scripts and takes every character the
// selected face lacks from the face's linked fallback faces, with that
// face's own advance, so Greek, Cyrillic, CJK and Hangul come out whole and
// evenly spaced in whatever face a control has.
// Invariants:
//  (1) text is never drawn glyph by glyph or with advances measured in the
//      selected face alone: a run between tabs is one call of the platform's
//      output, and its extent is the platform's extent of the same run, so
//      what is measured is what is drawn;
//  (2) failures give false, a zero size or nothing drawn, never a message;
//  (3) a complex text (right-to-left or shaped scripts) is drawn without its
//      control characters; a simple one as it is.
// Calls: gdi32 (and usp10 only to classify a text as complex).
#ifndef KYV_TEXT_SCRIPTTEXT_H
#define KYV_TEXT_SCRIPTTEXT_H

#include "afx/Gdi.h"

// Alignment flags of DrawTextInRectScript.
enum : UINT {
    kScriptCenter = 0x001,    // centred horizontally
    kScriptRight = 0x002,     // right-aligned (without kScriptCenter)
    kScriptVCenter = 0x004,   // centred vertically (without kScriptBottom)
    kScriptBottom = 0x008,    // bottom-aligned
    kScriptEllipsis = 0x010,  // a text wider than the rectangle ends in "..." that fits
    kScriptNoClip = 0x100,    // not clipped to the rectangle
};

// Extent of a text (length 0 or less: up to the terminator). False for a
// missing context or output, an empty text or a failure.
bool GetTextExtentScript(HDC dc, const wchar_t* text, int length, SIZE* size);
bool GetTextExtentScriptDC(CDC* pDC, const wchar_t* text, int length, CSize* size);
// The extent, 0 by 0 without a context or on failure.
CSize GetTextExtentScriptSize(HDC dc, const wchar_t* text, int length);
CSize GetTextExtentScriptString(HDC dc, const CString& text);
// Size a text of several lines needs at a maximum width: widest line (or
// the maximum when a line wraps) + 8, summed line heights + 4. A maximum of
// 0 or less wraps nothing. True unless a line could not be measured.
bool MeasureMultilineTextScript(HDC dc, const wchar_t* text, int maxWidth, SIZE* size);
// Draws the text at (x, y) with the context's text alignment (horizontal
// and vertical), clipped to the rectangle when asked.
void TextOutScript(HDC dc, int x, int y, const RECT* rect, const wchar_t* text, int length, bool clip);
// The longest start of the text that fits the width with the mark after it,
// measured as it is drawn, never ending inside a surrogate pair; the mark
// alone when nothing fits. The one cut with an ellipsis of the screen
// ("...") and of printed pages and RTF files (kCutMark).
CString CutWithEllipsis(HDC dc, const CString& text, int width, const wchar_t* mark = L"...");
// Draws the text aligned in the rectangle; its height, 0 when nothing was
// drawn (an empty text or a single space).
int DrawTextInRectScript(HDC dc, const CString& text, const RECT& rect, UINT flags);
// Draws a text that may hold tabs (stops every eight average character
// widths from x); its size packed as width (low 16 bits) and height (high
// 16 bits), 0 on failure.
DWORD ScriptTextOut(HDC dc, int x, int y, const wchar_t* text, int length);
CSize ScriptTextOutSize(HDC dc, int x, int y, const wchar_t* text, int length);

#endif
