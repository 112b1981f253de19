// ui/TextFit.h
// Fitting a text to a width on a device context, for the list reports'
// cells: the longest beginning (or end) of the text narrower than the
// width. No ellipsis or other mark is added.
// Invariants:
//  (1) a cut falls on a cluster boundary only: never inside a surrogate
//      pair, never between a character and its combining marks;
//  (2) the text kept is narrower than the width as the context measures
//      it, or empty; a text that fits is left as it is;
//  (3) when the script analysis fails the widths are measured on the
//      context instead: a failure never empties a text that has room.
// Calls: Uniscribe (ScriptItemize, ScriptBreak, ScriptString*), gdi32.
#ifndef KYV_UI_TEXTFIT_H
#define KYV_UI_TEXTFIT_H

#include <windows.h>

#include <string>
#include <vector>

// Shortens text in place to fit width (logical units of the context);
// mode 2 keeps the end of the text, any other mode its beginning.
void FitTextToWidth(HDC dc, std::wstring& text, int width, int mode);

// The same fitted by measuring candidate parts on the context (the path
// taken when the script analysis fails).
void FitTextToWidthMeasured(HDC dc, std::wstring& text, int width, int mode);

// The positions 0 .. size at which a cut may fall (cluster boundaries),
// ascending; 0 and the size are always among them.
std::vector<int> ClusterBoundaries(const std::wstring& text);

#endif
