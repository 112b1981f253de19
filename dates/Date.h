// dates/Date.h
// CDate, the date attribute of the program's records (events, ordinances,
// temples, change stamps): a persistent object that wraps one CDateValue
// and adds archiving, validity tests, comparisons for sorting and for
// event-order checks, the display forms (plain, English for exchange files,
// sentence form for reports), parsing with the program's messages, and the
// editing of the user's date display pattern.
// Invariants:
//  (1) the value's date order is the date-order setting after Clear and
//      before every parse;
//  (2) a loaded date has the day numbers its parts describe (they are not
//      archived: loading recomputes them) and keeps its whole typed text;
//  (3) only ParseText and CheckEnteredText report problems (3709, 7139).
// Calls: the date value, parser and formatter; DateServices.h for the
// settings, the message box and text measuring.
//
// Archive form (Serialize), each item a 32-bit integer except the three
// texts, which are archive strings:
//   1-2 calendar kinds of the two dates (0 none, 1 Gregorian, 2 Julian, 6 era)
//   3-6 first date: day, month, year, flags    7-10 second date: the same
//   11 extra flag  12 context  13 status  14 qualifier
//   15-16 calendar type codes of the two dates  17 pattern length
//   18 date order  19 word form  20 event key
//   21 typed text  22 display text  23 pattern  24 English mode
#ifndef KYV_DATES_DATE_H
#define KYV_DATES_DATE_H

#include <time.h>

#include "dates/DateValue.h"
#include "base/KyvObject.h"
#include "text/TextWidth.h"

// The nine parts of a display pattern (SplitDatePattern).
struct CDatePatternParts {
    CString leading;     // leading qualifier slot with its space, "aaa "
    CString day;         // "d/d2"
    CString month;       // "Mmm/Mmm2"
    CString year;        // "yyyy/yyy2"
    CString order;       // "DMY", "MDY" or "YMD"
    CString separators;  // one separator after each of the first parts in order
    CString open;        // "<<<"
    CString close;       // ">>> "
    CString trailing;    // trailing qualifier slot, "aaa"
};

class CDate : public CKyvObject {
    DECLARE_SERIAL(CDate)
public:
    CDate();
    explicit CDate(const wchar_t* text);
    CDate(int year, int month, int day, int qualifier = 0);
    CDate(const CDate& other);
    CDate& operator=(const CDate& other) { return Copy(other); }
    ~CDate() override;

    void Serialize(CArchive& ar) override;
    CKyvObject* Clone() const override;
    // Runs the parser on the value; 0.
    virtual int ParseValue(const wchar_t* text);
    // The display text (the formatter's text, the typed text, or a status
    // word not allowed in the context).
    virtual const wchar_t* GetText();
    // Flag 0x0040: set unless the qualifier is 0..8 and allowed in the
    // context (from and to keep it).
    virtual void CheckQualifier();

    CDate& Copy(const CDate& other);
    void Clear();

    int GetDay() const { return m_value.GetDay(); }
    int GetMonth() const { return m_value.GetMonth(); }
    int GetYear() const { return m_value.GetYear(); }
    int GetYear2() const { return m_value.GetYear2(); }
    HRESULT SetDay(int d) { return m_value.SetDay(d); }
    HRESULT SetMonth(int m) { return m_value.SetMonth(m); }
    HRESULT SetYear(int y) { return m_value.SetYear(y); }

    bool IsBC() const { return m_value.First.Year < 0; }
    bool HasQualifier() const { return m_value.Qualifier >= 1 && m_value.Qualifier <= QUAL_AND; }
    bool HasStatus() const { return m_value.Status >= 1 && m_value.Status <= 19; }
    bool IsTextOnly() const;
    bool HasValue() const;

    // -2 not comparable, -1 earlier, 0 same, 1 later; *byQualifier is set
    // when only the qualifiers decided.
    int CompareExact(const CDate& other, bool* byQualifier = nullptr) const;
    int Compare(const CDate& other) const;       // for sorting
    int CompareOrder(const CDate& other) const;  // -2/2 decided by qualifier, -1/1, 0
    bool Equals(const CDate& other) const;
    bool EqualsValue(const CDate& other) const { return m_value.CompareValue(other.m_value) == 0; }
    bool DiffersFrom(const CDate& other) const { return m_value.CompareValue(other.m_value) != 0; }
    // Whole years from this date to the other (an age), -1 when a year is
    // missing or, unless allowed, a month is above 12.
    int YearsUntil(const CDate& other, bool allowOddMonths = false) const;

    int SetFromTime(time_t t);
    int SetCurrentDate() { return SetFromTime(time(nullptr)); }
    int SetToday() { return SetCurrentDate(); }
    time_t GetTimeT() const;
    void SetFromParts(int year, int month, int day, int qualifier = 0, int year2 = 0, int day2 = 0,
                      bool bc = false);

    // Parses the typed text; false (message 3709 in message) when the text
    // was not fully understood.
    bool ParseText(const wchar_t* text, CString& message);
    int SetText(const wchar_t* text);  // 1 understood, -1 not
    // Checks a typed date: 1 understood (text becomes the display form), 2
    // keep as typed, 0 not kept (the date is cleared).
    int CheckEnteredText(CString& text, bool onThisDate, bool ask, bool keep);

    CString GetDisplayString();
    // The display form with the years alone: the user's pattern without
    // its day and month, so that qualifiers, ranges, either-or years and
    // angle brackets read as in the full form ("abt 1770", "from 1794 to
    // 1796"). A date kept as text or a status word reads as in full.
    CString FormatYears();
    CString FormatText(bool english);
    CString FormatLocalized(bool fullWord, int style);
    CString FormatDayPart(int form, bool pad, bool withSecond) const;
    CString FormatMonthPart(int form, bool pad) const;
    CString FormatYearPart(bool zero, bool space, bool withSecond) const;
    CString GetQualifierText(bool full, bool lower) const;
    // The FormatText text shortened until it is at most width wide by the
    // measure (whole without one).
    CString FitToWidth(int width, const ITextWidth* measure);

    // The display text as a 32-bit count and its UTF-16 characters.
    void WriteText(CFile& file);
    // Reads that form and parses it; a count above 99 or a file error
    // clears the date (a long text is passed over). False when the file
    // ends inside the form.
    bool ReadText(CFile& file);

    CDateValue& Value() { return m_value; }
    const CDateValue& Value() const { return m_value; }

private:
    void RecomputeDayNumbers();

    CDateValue m_value;
    wchar_t m_statusText[kDisplayTextSize];  // a status word not allowed in the context
};

// Display pattern editing (the date-format options).
void SplitDatePattern(const CString& pattern, CDatePatternParts& parts);
CString JoinDatePattern(const CDatePatternParts& parts);
void SetDatePatternOrder(CString& pattern, const CString& order);
void SetDatePatternDay(CString& pattern, const CString& day);
void SetDatePatternMonth(CString& pattern, const CString& month);
void SetDatePatternSeparators(CString& pattern, const CString& separators);

#endif
