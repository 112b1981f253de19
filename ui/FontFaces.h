// ui/FontFaces.h
// Choice of the three font faces the default font descriptions are built
// from. No face name is written into the program: the installed fonts are
// enumerated and each candidate gets a score of independent bits; the
// highest score wins and a later candidate never wins a tie.
//
// Primary score (preferred family sans-serif), highest bit first:
//   0x800 TrueType (exactly) and no leading '@'   0x400 variable pitch
//   0x200 vector                                    0x100 not a device font
//   0x080 PANOSE proportion of the bold form 2..4
//   0x040 own weight 400 and PANOSE weight of the bold form 5..9
//   0x020 neither decorative nor script             0x010 code pages >= best (relative)
//   0x008 not FF_MODERN                             0x004 Unicode ranges >= best (relative)
//   0x002 the preferred family                      0x001 FF_SWISS or FF_ROMAN
// Alternative score: 0x400 TrueType, 0x200 variable pitch, 0x100 vector,
// 0x080 not device, 0x040 weight bit, 0x020 preferred family, 0x010 swiss or
// roman, 0x008 neither decorative nor script, 0x004 code pages (relative),
// 0x002 not modern, 0x001 Unicode ranges (relative).
// Invariants:
//  (1) relative bits: equal counts set the bit in the candidate and in the
//      stored best score; a greater candidate count sets it in the
//      candidate and clears it in the best; a smaller one sets it in the
//      best only; the best score is so updated before every comparison;
//  (2) a face beginning with '@' (vertical) or not TrueType has no outline
//      data and coverage counts of 0;
//  (3) a TrueType face without the basic Latin letters and digits is never
//      chosen: fallback fonts claim the Western code page while they draw
//      only other scripts, and every language of the program needs those
//      letters and digits;
//  (4) for a Japanese, Chinese or Korean character set, a face whose
//      localized names (its 'name' table, Windows platform) are written for
//      another of these languages only is passed over while any other face
//      remains: such a face claims the other languages' code pages too, but
//      draws the shared characters in its own language's forms.
//
// 'name' table read (big-endian): 0 2 format, 2 2 record count, 4 2 string
// offset; record i at 6 + 12i: 0 2 platform (3 = Windows), 2 2 encoding,
// 4 2 language id, 6 2 name id (1 family, 4 full name, 16 typographic
// family), 8 2 length, 10 2 offset. Records past the table's end are not read.
// Calls: GDI font enumeration and outline metrics (ChooseFace only).
#ifndef KYV_UI_FONTFACES_H
#define KYV_UI_FONTFACES_H

#include <windows.h>
#include <string>
#include <vector>

// What the scoring needs to know of one enumerated font.
struct FontCandidate {
    std::wstring face;          // family face name as enumerated
    DWORD fontType = 0;         // enumeration font type (TRUETYPE_FONTTYPE ...)
    BYTE pitchAndFamily = 0;    // text-metric pitch and family flags
    LONG weight = 0;            // the face's own weight
    bool hasOutline = false;    // PANOSE numbers of the bold form were read (2)
    BYTE panoseProportion = 0;  // bProportion of the bold form
    BYTE panoseWeight = 0;      // bWeight of the bold form
    int codePages = 0;          // code-page count (0..15)
    int unicodeRanges = 0;      // Unicode-range count
    bool lacksBasicLatin = false; // (3): a letter or digit of "AZaz09" has no glyph
    BYTE cjkNames = 0;          // (4): kFaceNamed* of the languages its names are written for
};

// The CJK languages a face's localized names can be written for (4).
enum : BYTE { kFaceNamedJapanese = 1, kFaceNamedChinese = 2, kFaceNamedKorean = 4 };

// The kFaceNamed* bits of a 'name' table of `size` bytes (4); 0 for a table
// without such names or a damaged one.
BYTE ReadCjkNameLanguages(const BYTE* table, size_t size);
// The kFaceNamed* bit of a character set (SHIFTJIS, GB2312 and BIG5,
// HANGUL); 0 for the others.
BYTE CjkNameLanguageOfCharset(BYTE charset);

// The running choice: best face, its stored score and coverage counts.
struct FaceChoice {
    std::wstring face;          // empty until a candidate was offered
    unsigned score = 0;
    int codePages = 0;
    int unicodeRanges = 0;
};

enum class FaceScoreKind { Primary, Alternative };

// Scores the candidate against the choice (updating the choice's stored
// score by (1)) and takes it when its score is strictly greater. Returns
// the candidate's score; 0 for a face passed over by (3).
unsigned OfferFaceCandidate(FaceChoice& choice, const FontCandidate& c, FaceScoreKind kind, bool preferSerif);

// Coverage counts from a font signature (code pages and Unicode subsets).
void GetFontCoverage(const FONTSIGNATURE& sig, int& codePages, int& unicodeRanges);

// The fonts of a character set on the screen, in enumeration order, each
// with its outline data and coverage (one font made per TrueType face).
std::vector<FontCandidate> EnumerateFaceCandidates(BYTE charset);
// The best face of enumerated candidates for a character set, keeping (4)
// (empty when there are none).
std::wstring ChooseFaceFrom(const std::vector<FontCandidate>& candidates, FaceScoreKind kind, bool preferSerif,
                            BYTE charset = DEFAULT_CHARSET);
// Both in one: the best face of a character set.
std::wstring ChooseFace(BYTE charset, FaceScoreKind kind, bool preferSerif);

// Character set of a user-interface language code: EN DE SV ES FR PT 0,
// JA 128, ZH 136, KO 129, others DEFAULT_CHARSET (1).
BYTE GetCharsetForUILanguage(const std::wstring& code);

#endif
