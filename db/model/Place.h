// db/model/Place.h
// CPlace, the place text of an event, and the fitting of texts made of parts
// into a number of characters and, on a device context, a pixel width:
// places by their comma-separated levels (town, county, state, country) and,
// through the same prepared parts, the names of individuals.
#ifndef KYV_DB_MODEL_PLACE_H
#define KYV_DB_MODEL_PLACE_H

#include "afx/afx.h"
#include "base/KyvObject.h"
#include "text/TextWidth.h"

#include <vector>

class CKyvEvent;

class CPlace : public CKyvObject {
    DECLARE_SERIAL(CPlace)
public:
    CPlace() = default;
    explicit CPlace(const wchar_t* text) { SetText(text); }
    CPlace(const CPlace& other) : CKyvObject() { SetText(other.m_text); }
    CPlace& operator=(const CPlace& other) { return CopyFrom(other); }

    CKyvObject* Clone() const override { return new CPlace(*this); }
    CPlace& CopyFrom(const CPlace& other);
    void Serialize(CArchive& ar) override;
    void Clear() { SetText(L""); }

    CString GetText() const { return m_text; }
    bool IsEmpty() const { return m_text.IsEmpty(); }
    // Stores the text in any case. With check set: 1 when the text holds only
    // letters, white space and ( ) " ' . - , and none of the words that stand
    // for an unknown place, else 0 with the message put into error (if any).
    int SetText(const wchar_t* text, int check = 0, CString* error = nullptr);

private:
    CString m_text;   // the place as typed; levels separated by commas
};

// Splits a place into its four levels: each without white space at its
// ends, the fourth running to the end of the text (commas included).
void SplitCommaParts(const wchar_t* text, CString parts[4]);

// One prepared part of a text to be fitted.
struct CTextPart {
    CString text;            // the part in full, at most 255 characters
    CString abbreviation;    // upper-cased initials of its words, at most 63
    int length = 0;          // characters of text
    int abbrLength = 0;      // characters of abbreviation
    int width = 0;           // pixels of text (0 without a device context)
    int abbrWidth = 0;       // pixels of abbreviation
    int initialWidth = 0;    // pixels of the one character shown as initial
                             // (plus a blank for name parts)
    int code = 0;            // 1..4 place level; 101..200 given-name part,
                             // above 200 surname-side part
    int state = 0;           // 0 left out, 1 initial, 2 abbreviation, 3 whole

    // Name parts up to code 200 get a blank after text and abbreviation,
    // higher codes one before them.
    void Init(const wchar_t* partText, int partCode, const ITextWidth* measure);
    // Cuts the text to count characters, then (with a measure) until it is no
    // wider than maxWidth; given-name parts keep a blank as last character.
    void Truncate(int count, const ITextWidth* measure, int maxWidth);
    // The one character shown for state 1.
    wchar_t Initial() const;
    // The text the part contributes in its state (without separators).
    CString Shown() const;
};

// The parts with a state other than 0, in array order; before each one the
// separator once for every level since the previous shown part.
CString JoinTextParts(const std::vector<CTextPart>& parts, const wchar_t* separator);

// The place fitted into charLimit characters (at most 81) and, with a
// measure, pixelLimit wide, by the program's place display mode. A level
// shown cut inside its text ends in kCutMark, counted in both limits.
CString FormatPlaceFitted(const CPlace& place, int charLimit, const wchar_t* separator,
                          const ITextWidth* measure, int pixelLimit);
// The same for an event's place; empty for a null event.
CString FormatPlaceFitted(const CKyvEvent* event, int charLimit, const wchar_t* separator,
                          const ITextWidth* measure, int pixelLimit);

#endif
