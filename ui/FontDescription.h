// ui/FontDescription.h
// Font descriptions: the one-line form in which every font the user can
// choose is kept in the settings, "face;weight[ Italic];<points>pt", for
// example "Arial;Bold Italic;12pt". Weight names and values:
//   Default 0, Thin 100, ExtraLight 200, Light 300, Normal 400, Medium 500,
//   SemiBold 600, Bold 700, ExtraBold 800, Heavy 900.
// Invariants:
//  (1) a description without a second field is invalid: it is reported once
//      per reading (message 4666 with the replacement inserted) and the
//      replacement "<default face>;Normal;10pt" is read instead;
//  (2) an unknown weight word reads as 400, italic only as the exact second
//      word "Italic" (value 255).
// Calls: the options record (ui/Options.h) for the default face, the one
// message route (base/CoreServices.h) and the string loading of the class
// library.
#ifndef KYV_UI_FONTDESCRIPTION_H
#define KYV_UI_FONTDESCRIPTION_H

#include "afx/afx.h"

// Longest description the settings keep, in characters.
const int kMaxFontDescription = 81;

// Reads a description. face receives the face name; size (optional) the
// size in points, or in pixels of dc when dc is given (points x the
// context's vertical pixels per inch / 72); weight (optional) 0..900;
// italic (optional) 255 or 0. A missing or unreadable size reads as 10
// points. An invalid description is replaced as described above.
void ParseFontDescription(const wchar_t* desc, CString& face, int* size = nullptr,
                          int* weight = nullptr, BYTE* italic = nullptr, HDC dc = nullptr);

// Builds "face;<weight name>[ Italic];<points>pt" from a size in tenths of a
// point (rounded down to whole points); weights outside 0..900 take the
// nearest weight name.
void FormatFontDescription(CString& out, const wchar_t* face, int tenths, int weight, BOOL italic);

// The description with every semicolon replaced by a blank, for showing it.
void FontDescriptionToDisplayText(const wchar_t* desc, CString& out);

// Name of weight w (0..900, by hundreds; clamped).
const wchar_t* GetFontWeightName(int weight);

// The primary face of the options record in force; "Arial" while it has
// none. Message 4666 goes through ShowMessage once the program's message
// function is installed (HasAppMessageFunction); before that nothing is
// shown.
CString GetDefaultFontFace();

// The replacement description of an invalid one: the default face, Normal,
// 10 points, not italic.
CString GetDefaultFontDescription();

#endif
