// text/TextWidth.h
// The width a fitting measures a text by. The record model and the date
// library shorten names, places and dates to a width through this interface
// and never see a device: the user interface hands down one that measures in
// a device context (ui/DcTextWidth.h), tests hand down their own.
// Invariants:
//  (1) widths are in the unit of the width limit the caller gives (pixels of
//      its device, or any unit a test chooses), never negative;
//  (2) a null measure means "characters only": every width is 0 and the
//      fitting callers skip their pixel checks.
// Calls: nothing.
#ifndef KYV_TEXT_TEXTWIDTH_H
#define KYV_TEXT_TEXTWIDTH_H

class ITextWidth {
public:
    virtual ~ITextWidth() = default;
    // Width of the first len characters of text (len > 0, text not null).
    virtual int Measure(const wchar_t* text, int len) const = 0;
};

// Width of the first len characters of text; 0 without a measure, text or
// characters (keeps (2)).
inline int MeasureTextWidth(const ITextWidth* measure, const wchar_t* text, int len)
{
    return measure && text && len > 0 ? measure->Measure(text, len) : 0;
}

// The mark that ends a value cut short to its room (a place level on the
// screen, a name, date or place on a printed page or in an RTF file): the
// one character of an ellipsis, never three dots. A fitting counts it in
// the room it was given.
inline constexpr wchar_t kCutMark[] = L"\u2026";
inline constexpr int kCutMarkLength = 1;   // characters of kCutMark

#endif
