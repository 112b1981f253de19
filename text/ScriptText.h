// text/ScriptText.h
// Measuring and drawing text through Uniscribe script-string analyses, so
// complex scripts, font fallback and context digits come out right in the
// program's own controls, views and reports.
// Invariants:
//  (1) every analysis uses a script control with only fContextDigits set,
//      a left-to-right state and the Unicode character set, and is freed
//      before the function returns;
//  (2) analysis failures give false, a zero size or nothing drawn, never a
//      message.
// Calls: usp10 and gdi32.
#ifndef KYV_TEXT_SCRIPTTEXT_H
#define KYV_TEXT_SCRIPTTEXT_H

#include "afx/afxwin.h"

// Alignment flags of DrawTextInRectScript.
enum : UINT {
    kScriptCenter = 0x001,    // centred horizontally
    kScriptRight = 0x002,     // right-aligned (without kScriptCenter)
    kScriptVCenter = 0x004,   // centred vertically (without kScriptBottom)
    kScriptBottom = 0x008,    // bottom-aligned
    kScriptNoClip = 0x100,    // not clipped to the rectangle
};

// Extent of a text (length 0 or less: up to the terminator). False for a
// missing context or output, an empty text or an analysis failure.
bool GetTextExtentScript(HDC dc, const wchar_t* text, int length, SIZE* size);
bool GetTextExtentScriptDC(CDC* pDC, const wchar_t* text, int length, CSize* size);
// The extent, 0 by 0 without a context or on failure.
CSize GetTextExtentScriptSize(HDC dc, const wchar_t* text, int length);
CSize GetTextExtentScriptString(HDC dc, const CString& text);
// Size a text of several lines needs at a maximum width: widest line (or
// the maximum when a line wraps) + 8, summed line heights + 4. A maximum of
// 0 or less wraps nothing. True unless a line could not be analysed.
bool MeasureMultilineTextScript(HDC dc, const wchar_t* text, int maxWidth, SIZE* size);
// Draws the text at (x, y) with the context's text alignment, clipped to
// the rectangle when asked.
void TextOutScript(HDC dc, int x, int y, const RECT* rect, const wchar_t* text, int length, bool clip);
// Draws the text aligned in the rectangle; its height, 0 when nothing was
// drawn (an empty text or a single space).
int DrawTextInRectScript(HDC dc, const CString& text, const RECT& rect, UINT flags);
// Draws a text that may hold tabs; its size packed as width (low 16 bits)
// and height (high 16 bits), 0 on failure.
DWORD ScriptTextOut(HDC dc, int x, int y, const wchar_t* text, int length);
CSize ScriptTextOutSize(HDC dc, int x, int y, const wchar_t* text, int length);

#endif
