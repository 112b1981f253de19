// render/TextFitRule.h
// The one rule by which the printed pages and the RTF files fit people's
// names, dates and places into the room a page gives them. Every report
// that shortens a name, a date or a place does it through these helpers.
// Invariants:
//  (1) a name is shown whole wherever it fits; one that must still be
//      shortened has its cut marked with "…": it is never shortened to
//      initials or abbreviations, so no printed name ends in a bare
//      initial or loses its given names in silence;
//  (2) a date is never shortened: it is drawn whole, in the selected font
//      stepped down when its room is narrower than it;
//  (3) a place is shown with its levels whole as written, or cut at its
//      end with "…"; a level is never cut to its initial;
//  (4) on a line that holds a name and details after it, the details give
//      room first (their places are left out before the name is cut).
// Calls: the display names of the individual, the place text, the cut with
// an ellipsis of the text path, GDI (fonts).
#ifndef KYV_RENDER_TEXTFITRULE_H
#define KYV_RENDER_TEXTFITRULE_H

#include "afx/AfxString.h"
#include "afx/Gdi.h"

#include <functional>

class CIndividual;
class CKyvEvent;
class CReport;

namespace fitrule {

// The person's name as it is shown when nothing is cut: given names first
// (with the number of the option after it), or surname first ("Smith,
// Astrid Sofia"; the surname alone without given names, never followed by
// a bare comma).
CString WholeName(const CIndividual& ind, int numberOption, bool surnameFirst = false);

// The whole name when it is no wider than width in the context's selected
// font; else, given names first, the given names cut with "…" before the
// whole surname ("Astrid So... Smith"), and surname first, or where not
// even that fits, the name cut at its end with "…" (keeps (1)).
CString FitName(CDC* pDC, const CIndividual& ind, int numberOption, int width, bool surnameFirst = false);

// The event's place with every level as written, separated by ", ".
CString WholePlace(const CKyvEvent& event);
// The whole place when it fits the width; else cut at its end with "…"
// after its first level at the least (keeps (3)); empty without a place
// or when the width does not hold its first level.
CString FitPlace(CDC* pDC, const CKyvEvent& event, int width);

// A name and the details after it on one line of width: the name whole
// and details(room) with room = what the whole name leaves; when the line
// is still too wide, details(0) (the dates alone); when that is too wide,
// the name cut with "…" to what the dates leave (keeps (4)). fixed:
// the width of the other texts on the line.
struct NameLine {
    CString name, details;
};
NameLine FitNameLine(CDC* pDC, const CString& wholeName, int fixed, int width,
                     const std::function<CString(int room)>& details);

// Draws the person's name and the text after it at (x, y): whole, in the
// selected font stepped down a little where it is wider than width, and
// only then with the given names cut (FitName; surname first, the name cut
// at its end), the text after it kept whole; the width drawn.
int OutputName(CReport& report, CDC* pDC, int x, int y, const CIndividual& ind, int numberOption,
               const CString& after, int width, bool surnameFirst = false);
// Draws the event's place at (x, y) the same way (FitPlace last).
int OutputPlace(CReport& report, CDC* pDC, int x, int y, const CKyvEvent& event, int width);

// Draws text whole at (x, y) through the report: in the selected font when
// it is no wider than width, else in that font stepped down to fit (to half
// its height at the least) (keeps (2)); the width drawn. endAtX: the text
// ends at x instead of beginning there.
int OutputWhole(CReport& report, CDC* pDC, int x, int y, const CString& text, int width, bool endAtX = false);
// Draws an event's date as OutputWhole does; only a date phrase of many
// words still wider than width at half the font's height is cut there with
// "…", so that it never runs over the caption or rule beside it.
int OutputDate(CReport& report, CDC* pDC, int x, int y, const CString& date, int width, bool endAtX = false);

} // namespace fitrule

#endif
