// dates/DateValue.h
// CDateValue, the date library's value: two date parts (the first date and
// the other end of a range or the alternative of an either-or date), a
// qualifier, an ordinance status word, the typed text and the cached
// display text; and the library routines that read text into a value and
// write a value as text.
// Invariants:
//  (1) a value holds either a status word (Status > 0, both day numbers 0)
//      or a date;
//  (2) DisplayText is emptied by every change to day, month, year,
//      calendar, flags, qualifier, extra flag or pattern;
//  (3) LongTypedText is present only for typed texts of 60 characters or
//      more, and then holds the whole text; setting any date part discards
//      both typed-text buffers;
//  (4) setters return 0 or E_INVALIDARG and change nothing on E_INVALIDARG;
//  (5) a day number below 1000 is a day-of-year number (no year).
// Calls: the calendars and keyword tables of DateLibrary.h.
#ifndef KYV_DATES_DATEVALUE_H
#define KYV_DATES_DATEVALUE_H

#include <windows.h>
#include <stdint.h>
#include <string>

class CCalendar;

// Flag bits of a date part.
enum : uint32_t {
    DATE_INVALID = 0x0001,      // incomplete in a way that stops it, or no day number
    DATE_BAD_YEAR = 0x0002,     // year out of range
    DATE_BAD_MONTH = 0x0004,    // month not valid, or an ambiguous month name
    DATE_BAD_DAY = 0x0008,      // day not valid for the month
    DATE_BAD_QUALIFIER = 0x0040,// qualifier not allowed in the context
    DATE_BAD_STATUS = 0x0080,   // status word not allowed in the context
    DATE_NO_DAY = 0x0200,
    DATE_NO_MONTH = 0x0400,
    DATE_NO_YEAR = 0x0800,
    DATE_UNKNOWN_TEXT = 0x1000, // words or characters not understood: shown as typed
    DATE_BAD_CJK = 0x2000,      // a CJK year or era not recognised
    DATE_EMPTY_FLAGS = 0x0E00,
};

// Qualifier codes.
enum : int32_t {
    QUAL_NONE, QUAL_ABOUT, QUAL_AFTER, QUAL_BEFORE, QUAL_ESTIMATED, QUAL_CALCULATED,
    QUAL_SUBMITTED, QUAL_IN_PROCESS, QUAL_BC, QUAL_FROM, QUAL_TO,
    QUAL_BETWEEN,   // the value lies somewhere between its two dates
    QUAL_AND,       // the word before a between value's second date; typed, it reads as QUAL_BETWEEN
};

// A value of two dates whose qualifier words stand before each date (from
// x to y, between x and y): the formatter writes each date in a pass of its
// own, and neither date takes a missing day or month from the other.
inline bool IsRangeQualifier(int q) { return q == QUAL_FROM || q == QUAL_BETWEEN; }

enum { kTypedTextSize = 60, kDisplayTextSize = 60, kPatternSize = 50 };

struct CDatePart {
    int32_t Day;          // 1..31, 0 = none
    int32_t Month;        // 1..12, 0 = none
    int32_t Year;         // negative = BC (no year 0), 0 = none; -4000..3000
    int32_t DayNumber;    // Julian Day Number, below 1000 day of year, 0 = none
    uint32_t Flags;       // DATE_* bits
    CCalendar* Calendar;  // shared calendar object, or null
    int32_t CalendarType; // 257 Gregorian, 258 Julian, 513..753 era, 0 none
};

class CDateValue {
public:
    explicit CDateValue(int calendarIndex = 1);
    CDateValue(const CDateValue& other);
    CDateValue& operator=(const CDateValue& other);
    ~CDateValue();

    void Clear();
    void Reset();
    bool IsEmpty() const;

    void SetDefaultPattern();
    void SetPattern(const wchar_t* pattern);
    const wchar_t* GetPattern() const { return Pattern; }

    int GetCalendarKind() const;
    int GetCalendarKind2() const;
    HRESULT SetCalendar(int index);
    HRESULT SetCalendar2(int index);
    void SetCalendarType(int32_t code);
    void SetCalendarType2(int32_t code);

    int GetDay() const { return First.Day; }
    int GetMonth() const { return First.Month; }
    int GetDay2() const { return Second.Day; }
    int GetMonth2() const { return Second.Month; }
    int GetYear() const;
    int GetYear2() const;
    HRESULT SetDay(int d);
    HRESULT SetMonth(int m);
    HRESULT SetYear(int y);
    HRESULT SetDay2(int d);
    HRESULT SetMonth2(int m);
    HRESULT SetYear2(int y);

    uint32_t GetFlags() const { return First.Flags; }
    uint32_t GetFlags2() const { return Second.Flags; }
    void SetFlags(uint32_t flags);
    void SetFlags2(uint32_t flags);

    int32_t GetDayNumber() const { return First.DayNumber; }
    void SetDayNumber(int32_t n);
    void SetDayNumber2(int32_t n);

    int GetQualifier() const { return Qualifier; }
    HRESULT SetQualifier(int q);
    BOOL GetExtraFlag() const { return ExtraFlag; }
    void SetExtraFlag(BOOL b);
    int GetStatus() const { return Status; }
    HRESULT SetStatus(int s);
    int GetContext() const { return Context; }
    HRESULT SetContext(int c);

    // The typed text (the long buffer when present, else the inline one).
    const wchar_t* GetTextBuffer() const;
    int GetTextLength() const;
    // Stores a typed text (inline below 60 characters, else on the heap).
    void SetTypedText(const wchar_t* text, int len);
    void DiscardTexts();

    int32_t ToDayNumber(int d, int m, int y) const;
    int FromDayNumber(int32_t n, int* d, int* m, int* y, int32_t type) const;
    int FromDayNumber2(int32_t n, int* d, int* m, int* y, int32_t type) const;
    bool IsValidMonth(int m, int y) const;
    bool IsValidDay(int d, int m, int y) const;

    // -1 not comparable, 0 equal, 1 this earlier, 2 this later, 3 other
    // status word.
    int CompareValue(const CDateValue& other) const;

    void CheckQualifierAllowed();
    void CheckStatusAllowed();

    CDatePart First;
    CDatePart Second;
    int32_t Qualifier;   // 0..12
    int32_t ExtraFlag;   // written between angle brackets
    int32_t Context;     // 0..9, 1 default
    int32_t Status;      // 0..19
    int32_t WordForm;    // grammatical form 0..3 of keywords
    int32_t EventKey;    // key whose gender selects keyword forms, -1 none
    wchar_t TypedText[kTypedTextSize];      // typed text below 60 characters
    wchar_t* LongTypedText;                 // typed text of 60 or more, owned
    int32_t LongTypedLength;                // characters in LongTypedText
    wchar_t DisplayText[kDisplayTextSize];  // formatter cache, empty = stale
    wchar_t Pattern[kPatternSize];          // display pattern
    int32_t PatternLength;                  // at most 49
    int32_t EnglishMode;                    // set while formatting in English
    int32_t DateOrder;                      // 0 MDY, 1 DMY, 2 YMD

private:
    void CopyFrom(const CDateValue& other);
    void ClearPart(CDatePart& part);
    HRESULT SetCalendarOf(CDatePart& part, int index);
    HRESULT SetDayOf(CDatePart& part, int d, int monthForCheck);
    HRESULT SetMonthOf(CDatePart& part, int m);
    HRESULT SetYearOf(CDatePart& part, int y);
    void SetFlagsOf(CDatePart& part, uint32_t flags);
    void SetCalendarTypeOf(CDatePart& part, int32_t code);
    void Changed() { DisplayText[0] = 0; }
};

// Checks and conversions of one date part's calendar (null: none). Without
// a year (y 0) the checks use the yearless month lengths and the numbers
// are day-of-year numbers.
bool IsValidDayIn(const CCalendar* cal, int d, int m, int y);
bool IsValidMonthIn(const CCalendar* cal, int m, int y);
int32_t DayNumberIn(const CCalendar* cal, int d, int m, int y);
int DateFromDayNumberIn(const CCalendar* cal, int32_t n, int* d, int* m, int* y, int32_t type);

// Status and qualifier masks: bit (9 - context) set where allowed.
bool IsStatusAllowed(int status, int context);
bool IsQualifierAllowed(int qualifier, int context);

// ---- Parser ---------------------------------------------------------------------
// Fills the value from the typed text (never fails; problems go to flags).
void Parse(CDateValue& value, const wchar_t* text);
// Reads a CJK date from the upper-cased working text: 0 no year character,
// 1 read, -1 stopped with flags set.
int ParseCJK(CDateValue& value, const wchar_t* start, const wchar_t* end);
// Index of the table entry [start, end) matches; -1 none, -2 ambiguous.
struct KeywordTable { const std::wstring* entries; int count; };
int MatchDateKeyword(const wchar_t* start, const wchar_t* end, const KeywordTable& table);
int FindQualifier(const wchar_t* start, const wchar_t* end);
int FindStatus(const wchar_t* start, const wchar_t* end);

// ---- Formatter ------------------------------------------------------------------
// The value's text: DisplayText, the typed text or a status word.
const wchar_t* Format(CDateValue& value);
// Writes the qualifier word (form 3 short / 4 full; case 0 lower, 1
// capitalised, other upper; filter 0 any, 1 before, 2 after); characters
// written.
int FormatQualifierWord(const CDateValue& value, wchar_t* buf, wchar_t* end, int which, int form,
                        int caseMode, int filter);
// The status word of the value, alternatives included.
const wchar_t* GetStatusWord(const CDateValue& value);
// The English keyword (English interface) or the language's first form.
const wchar_t* GetQualifierWord(int q);

#endif
