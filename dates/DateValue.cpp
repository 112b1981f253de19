// dates/DateValue.cpp
// The date value: clearing, copying, part setters, calendar choice, the
// allowed checks of qualifiers and status words, and the comparison.
// Keeps DateValue.h (1)-(5).
// Calls: the calendar table and calendars (DateLibrary.h, Calendar.h).
#include "dates/DateValue.h"

#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <new>

#include "dates/Calendar.h"
#include "dates/DateLibrary.h"
#include "dates/DateServices.h"

namespace {

// Keeps a date value consistent while its parts change. The free functions at the top choose
// between yearless arithmetic (year 0) and the part's calendar, and the setters of both dates go
// through them. A day, month or year setter checks its input, stores it, clears that part's flags,
// drops the texts and works out the day number again. The day check reads the month and year
// already stored, so set those before the day. A qualifier or status the context does not allow is
// stored and flagged, not refused. The comparison rests on the day numbers kept this way.
const wchar_t kBuiltInPattern[] = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";

// Contexts in which each status word and qualifier is allowed: context c
// is bit (9 - c).
const int kStatusMasks[kStatusCount] = {1023, 2, 1, 44, 15, 15, 34, 34, 15, 3,
                                        1, 44, 64, 15, 46, 15, 15, 15, 15, 15};
// Between, like about, before and after, says how sure a date is: it is
// allowed in every context.
const int kQualifierMasks[kQualifierCount] = {1023, 1023, 1023, 1023, 1023, 1008, 15, 15, 1008, 1008, 1008, 1023, 1023};

// Month lengths for dates without a year (February has 29).
const int kYearlessMonthLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

// Without a year no calendar is needed, and 29 February passes while 30 February fails. With a
// year but no calendar every day is refused.
bool IsValidDayIn(const CCalendar* cal, int d, int m, int y)
{
    if (y == 0)
        return m >= 1 && m <= 12 && d >= 1 && d <= kYearlessMonthLengths[m - 1];
    return cal && const_cast<CCalendar*>(cal)->IsValidDay(d, m, y);
}

bool IsValidMonthIn(const CCalendar* cal, int m, int y)
{
    if (y == 0)
        return m >= 1 && m <= 12;
    return cal && const_cast<CCalendar*>(cal)->IsValidMonth(m, y);
}

int32_t DayNumberIn(const CCalendar* cal, int d, int m, int y)
{
    // A day with a year but no month has no number. A year alone, or a year and month, still goes
    // to the calendar with the missing fields as 0.
    if ((y == 0 && m == 0) || (y != 0 && m == 0 && d != 0))
        return 0;
    if (y == 0)
        return (m >= 1 && m <= 12) ? DayOfYearNumber(d, m) : 0;
    return cal ? const_cast<CCalendar*>(cal)->ToDayNumber(d, m, y, 0) : 0;
}

int DateFromDayNumberIn(const CCalendar* cal, int32_t n, int* d, int* m, int* y, int32_t type)
{
    // Numbers 1 to 999 are day-of-year numbers, so they are read without a calendar and the year
    // comes back as 0.
    if (n > 0 && n < 1000) {
        *y = 0;
        FromDayOfYearNumber(n, d, m);
        return 0;
    }
    if (!cal || n <= 0) {
        *d = *m = *y = 0;
        return 0;
    }
    return const_cast<CCalendar*>(cal)->FromDayNumber(n, d, m, y, type);
}


bool IsStatusAllowed(int status, int context)
{
    // The range tests come first because they guard both the table index and the shift. Status 3
    // has mask 44 (bits 5, 3 and 2), so it is allowed in contexts 4, 6 and 7.
    return status >= 0 && status < kStatusCount && context >= 0 && context <= 9 &&
           (kStatusMasks[status] & (1 << (9 - context)));
}

bool IsQualifierAllowed(int qualifier, int context)
{
    // Mask 1008 (bits 4 to 9) allows contexts 0 to 5, mask 15 (bits 0 to 3) contexts 6 to 9.
    return qualifier >= 0 && qualifier < kQualifierCount && context >= 0 && context <= 9 &&
           (kQualifierMasks[qualifier] & (1 << (9 - context)));
}

// LongTypedText must be null before Reset, which deletes it through Clear. The calendar is set
// after Reset because Clear removes it. Only the first date gets one here; the second stays
// without until a setter gives it one.
CDateValue::CDateValue(int calendarIndex) : LongTypedText(nullptr), LongTypedLength(0)
{
    Reset();
    SetCalendar(calendarIndex);
    SetDefaultPattern();
}

// The null start matters: CopyFrom ends up deleting the old long text before it stores the new
// one.
CDateValue::CDateValue(const CDateValue& other) : LongTypedText(nullptr), LongTypedLength(0)
{
    CopyFrom(other);
}

CDateValue& CDateValue::operator=(const CDateValue& other)
{
    // Copying a value onto itself would delete its long text before reading it.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CDateValue::~CDateValue()
{
    delete[] LongTypedText;
}

void CDateValue::CopyFrom(const CDateValue& other)
{
    First = other.First;
    Second = other.Second;
    Qualifier = other.Qualifier;
    ExtraFlag = other.ExtraFlag;
    Context = other.Context;
    Status = other.Status;
    WordForm = other.WordForm;
    EventKey = other.EventKey;
    memcpy(TypedText, other.TypedText, sizeof(TypedText));
    // Gives this value its own copy of a long text, so that each value deletes only its own
    // buffer. If the memory cannot be had, the copy has no typed text.
    SetTypedText(other.GetTextBuffer(), other.GetTextLength());
    memcpy(DisplayText, other.DisplayText, sizeof(DisplayText));
    memcpy(Pattern, other.Pattern, sizeof(Pattern));
    PatternLength = other.PatternLength;
    EnglishMode = other.EnglishMode;
    DateOrder = other.DateOrder;
}

void CDateValue::ClearPart(CDatePart& part)
{
    part.Day = part.Month = part.Year = part.DayNumber = 0;
    part.Flags = DATE_EMPTY_FLAGS;
    part.Calendar = nullptr;
    part.CalendarType = 0;
}

// Pattern and DateOrder are left as they are; Reset and SetDefaultPattern see to those. Context
// goes back to 1, so a caller that needs the old context must save it, as SetStatus does.
void CDateValue::Clear()
{
    ClearPart(First);
    ClearPart(Second);
    Qualifier = ExtraFlag = Status = WordForm = 0;
    Context = 1;
    EventKey = -1;
    TypedText[0] = 0;
    delete[] LongTypedText;
    LongTypedText = nullptr;
    LongTypedLength = 0;
    DisplayText[0] = 0;
    EnglishMode = 0;
}

void CDateValue::Reset()
{
    Clear();
    DateOrder = GetDefaultDateOrder();
}

bool CDateValue::IsEmpty() const
{
    // Calendar and CalendarType do not count, so a new value that already has its calendar is
    // still empty. The flags must match exactly: one added problem bit makes the value non-empty.
    auto emptyPart = [](const CDatePart& p) {
        return p.Day == 0 && p.Month == 0 && p.Year == 0 && p.DayNumber == 0 && p.Flags == DATE_EMPTY_FLAGS;
    };
    return emptyPart(First) && emptyPart(Second) && Qualifier == 0 && ExtraFlag == 0 && Status == 0 &&
           GetTextLength() == 0 && DisplayText[0] == 0;
}

// A new or cleared date shows itself in the process-wide display pattern,
// the user's date picture (the built-in one while that is empty).
namespace {

// The first n characters of the pattern (at most kPatternSize - 1) as the
// value's pattern; the display text is made again.
void CopyPattern(CDateValue& value, const wchar_t* pattern, int n)
{
    // The pattern may be null when n is 0, so the copy is skipped then.
    if (n > 0)
        wmemcpy(value.Pattern, pattern, (size_t)n);
    value.Pattern[n] = 0;
    value.PatternLength = n;
    value.DisplayText[0] = 0;
}

} // namespace

// Every new date does this: the pattern's length is known, so it is copied
// in one move.
void CDateValue::SetDefaultPattern()
{
    const std::wstring& pattern = GetDateDisplayPattern();
    if (pattern.empty())
        CopyPattern(*this, kBuiltInPattern, int(sizeof(kBuiltInPattern) / sizeof(wchar_t)) - 1);
    else
        CopyPattern(*this, pattern.c_str(), (int)std::min<size_t>(pattern.size(), kPatternSize - 1));
}

void CDateValue::SetPattern(const wchar_t* pattern)
{
    // Longer patterns are cut at 49 characters. Null gives an empty pattern here, not the built-in
    // one.
    CopyPattern(*this, pattern, pattern ? (int)wcsnlen(pattern, kPatternSize - 1) : 0);
}

int CDateValue::GetCalendarKind() const { return First.Calendar ? First.Calendar->GetKind() : 0; }
int CDateValue::GetCalendarKind2() const { return Second.Calendar ? Second.Calendar->GetKind() : 0; }

HRESULT CDateValue::SetCalendarOf(CDatePart& part, int index)
{
    if (index < 0 || index >= kCalendarSlots)
        return E_INVALIDARG;
    CCalendar* cal = GetDateCalendar(index);
    // A calendar of the same kind changes nothing, so the display text stays too.
    if (cal && part.Calendar && part.Calendar->GetKind() == cal->GetKind())
        return 0;
    part.Calendar = cal;
    Changed();
    // The day number stays fixed and the fields are worked out again from it: Julian 5 October
    // 1582 becomes Gregorian 15 October 1582. Numbers below 1000 have no year to convert.
    if (cal && part.DayNumber >= 1000) {
        int d, m, y;
        cal->FromDayNumber(part.DayNumber, &d, &m, &y, part.CalendarType);
        // The calendar returns a full date, so a day or month flagged as absent is put back to 0
        // rather than shown as if it had been given.
        part.Day = (part.Flags & DATE_NO_DAY) ? 0 : d;
        part.Month = (part.Flags & DATE_NO_MONTH) ? 0 : m;
        part.Year = y;
    }
    return 0;
}

HRESULT CDateValue::SetCalendar(int index) { return SetCalendarOf(First, index); }
HRESULT CDateValue::SetCalendar2(int index) { return SetCalendarOf(Second, index); }

void CDateValue::SetCalendarTypeOf(CDatePart& part, int32_t code)
{
    // The short codes 2 and 6 must be replaced first, or the test for codes up to 256 below would
    // make them Gregorian.
    if (code == 2)
        code = kCalTypeJulian;
    else if (code == 6)
        code = kCalTypeEraFirst;
    if (code == kCalTypeJulian) {
        SetCalendarOf(part, kCalendarJulian);
    } else if (code >= 512 && code <= 767) {
        SetCalendarOf(part, kCalendarEra);
    } else if (code <= 256 || code == kCalTypeGregorian) {
        code = kCalTypeGregorian;
        SetCalendarOf(part, kCalendarGregorian);
    } else if (!part.Calendar) {
        code = kCalTypeGregorian;
        SetCalendarOf(part, kCalendarGregorian);
    }
    part.CalendarType = code;
}

void CDateValue::SetCalendarType(int32_t code) { SetCalendarTypeOf(First, code); }
void CDateValue::SetCalendarType2(int32_t code) { SetCalendarTypeOf(Second, code); }

int CDateValue::GetYear() const
{
    // The stored year stays in First.Year; only this getter hides it while it is flagged missing
    // or out of range.
    return (First.Flags & (DATE_NO_YEAR | DATE_BAD_YEAR)) ? 0 : First.Year;
}

int CDateValue::GetYear2() const
{
    return (Second.Flags & (DATE_NO_YEAR | DATE_BAD_YEAR)) ? 0 : Second.Year;
}

HRESULT CDateValue::SetDayOf(CDatePart& part, int d, int monthForCheck)
{
    if (!IsValidDayIn(part.Calendar, d, monthForCheck, part.Year))
        return E_INVALIDARG;
    part.Day = d;
    part.Flags &= ~(DATE_NO_DAY | DATE_BAD_DAY);
    DiscardTexts();
    // Uses the part's own month, not monthForCheck: a second day checked against the first date's
    // month has day number 0 until its own month is set.
    part.DayNumber = DayNumberIn(part.Calendar, part.Day, part.Month, part.Year);
    return 0;
}

HRESULT CDateValue::SetMonthOf(CDatePart& part, int m)
{
    if (!IsValidMonthIn(part.Calendar, m, part.Year))
        return E_INVALIDARG;
    part.Month = m;
    part.Flags &= ~(DATE_NO_MONTH | DATE_BAD_MONTH);
    DiscardTexts();
    part.DayNumber = DayNumberIn(part.Calendar, part.Day, part.Month, part.Year);
    return 0;
}

HRESULT CDateValue::SetYearOf(CDatePart& part, int y)
{
    if (y < -4000 || y > 3000)
        return E_INVALIDARG;
    part.Year = y;
    part.Flags &= ~(DATE_NO_YEAR | DATE_BAD_YEAR);
    DiscardTexts();
    // A part without a calendar gets one by year: 1582 is Julian, 1583, the first full Gregorian
    // year, Gregorian. A calendar already chosen is kept.
    if (!part.Calendar)
        part.Calendar = GetDateCalendar(y < 1583 ? kCalendarJulian : kCalendarGregorian);
    part.DayNumber = DayNumberIn(part.Calendar, part.Day, part.Month, part.Year);
    return 0;
}

void CDateValue::SetFlagsOf(CDatePart& part, uint32_t flags)
{
    // Replaces all the bits, the qualifier and status ones included. The typed text and the day
    // number stay; only the display text is emptied.
    part.Flags = flags;
    if (flags & DATE_NO_DAY)
        part.Day = 0;
    if (flags & DATE_NO_MONTH)
        part.Month = 0;
    Changed();
}

// The second date's day is checked against the first date's month when it
// has none of its own.
HRESULT CDateValue::SetDay(int d) { return SetDayOf(First, d, First.Month); }
HRESULT CDateValue::SetDay2(int d) { return SetDayOf(Second, d, Second.Month ? Second.Month : First.Month); }
HRESULT CDateValue::SetMonth(int m) { return SetMonthOf(First, m); }
HRESULT CDateValue::SetMonth2(int m) { return SetMonthOf(Second, m); }
HRESULT CDateValue::SetYear(int y) { return SetYearOf(First, y); }
HRESULT CDateValue::SetYear2(int y) { return SetYearOf(Second, y); }
void CDateValue::SetFlags(uint32_t flags) { SetFlagsOf(First, flags); }
void CDateValue::SetFlags2(uint32_t flags) { SetFlagsOf(Second, flags); }

void CDateValue::SetDayNumber(int32_t n)
{
    First.DayNumber = n;
    DateFromDayNumberIn(First.Calendar, n, &First.Day, &First.Month, &First.Year, First.CalendarType);
    First.Flags = 0;
    // The number replaces the whole first date and what was said about it. Context becomes 0 here,
    // not the 1 of Clear; qualifier 0 and status 0 are allowed in every context, so no problem
    // flag is due.
    Qualifier = ExtraFlag = Context = Status = 0;
    DiscardTexts();
}

void CDateValue::SetDayNumber2(int32_t n)
{
    Second.DayNumber = n;
    DateFromDayNumberIn(Second.Calendar, n, &Second.Day, &Second.Month, &Second.Year, Second.CalendarType);
    // Qualifier, status and context belong to the whole value and are left alone here.
    Second.Flags = 0;
    DiscardTexts();
}

HRESULT CDateValue::SetQualifier(int q)
{
    if (q < 0 || q >= kQualifierCount)
        return E_INVALIDARG;
    Qualifier = q;
    DiscardTexts();
    // A qualifier that is not allowed still returns 0 and stays stored: qualifier 6 in context 1
    // tests mask 15 against bit 8 and sets DATE_BAD_QUALIFIER.
    CheckQualifierAllowed();
    return 0;
}

void CDateValue::SetExtraFlag(BOOL b)
{
    ExtraFlag = b ? 1 : 0;
    DiscardTexts();
}

HRESULT CDateValue::SetStatus(int s)
{
    if (s < 0 || s >= kStatusCount)
        return E_INVALIDARG;
    // Clear drops both dates and sets the context to 1, so the context is carried across it; the
    // status check below depends on it.
    int context = Context;
    Clear();
    Context = context;
    Status = s;
    CheckStatusAllowed();
    return 0;
}

HRESULT CDateValue::SetContext(int c)
{
    if (c < 0 || c > 9)
        return E_INVALIDARG;
    Context = c;
    // Both masks depend on the context, so a new one can set or lift either flag.
    CheckStatusAllowed();
    CheckQualifierAllowed();
    return 0;
}

void CDateValue::CheckStatusAllowed()
{
    // The flag is kept in the first date's flags on behalf of the whole value.
    First.Flags |= DATE_BAD_STATUS;
    if (IsStatusAllowed(Status, Context))
        First.Flags &= ~DATE_BAD_STATUS;
    Changed();
}

void CDateValue::CheckQualifierAllowed()
{
    First.Flags |= DATE_BAD_QUALIFIER;
    if (IsQualifierAllowed(Qualifier, Context))
        First.Flags &= ~DATE_BAD_QUALIFIER;
    Changed();
}

const wchar_t* CDateValue::GetTextBuffer() const
{
    return LongTypedText ? LongTypedText : TypedText;
}

int CDateValue::GetTextLength() const
{
    return LongTypedText ? LongTypedLength : int(wcslen(TypedText));
}

void CDateValue::SetTypedText(const wchar_t* text, int len)
{
    // The old texts go first, so text must not point into this value's own buffers.
    delete[] LongTypedText;
    LongTypedText = nullptr;
    LongTypedLength = 0;
    TypedText[0] = 0;
    if (!text || len <= 0)
        return;
    // Up to 59 characters fit inline with the terminator; 60 go to the heap. The length comes from
    // len, so text need not be terminated.
    if (len < kTypedTextSize) {
        memcpy(TypedText, text, len * sizeof(wchar_t));
        TypedText[len] = 0;
        return;
    }
    wchar_t* p = new (std::nothrow) wchar_t[size_t(len) + 1];
    if (!p)
        return;  // no long text, without a message
    memcpy(p, text, len * sizeof(wchar_t));
    p[len] = 0;
    LongTypedText = p;
    LongTypedLength = len;
}

void CDateValue::DiscardTexts()
{
    // A typed text describes the date as it was entered and would no longer match once a part is
    // set.
    SetTypedText(nullptr, 0);
    Changed();
}

int32_t CDateValue::ToDayNumber(int d, int m, int y) const
{
    return DayNumberIn(First.Calendar, d, m, y);
}

int CDateValue::FromDayNumber(int32_t n, int* d, int* m, int* y, int32_t type) const
{
    return DateFromDayNumberIn(First.Calendar, n, d, m, y, type);
}

int CDateValue::FromDayNumber2(int32_t n, int* d, int* m, int* y, int32_t type) const
{
    return DateFromDayNumberIn(Second.Calendar, n, d, m, y, type);
}

bool CDateValue::IsValidMonth(int m, int y) const { return IsValidMonthIn(First.Calendar, m, y); }
bool CDateValue::IsValidDay(int d, int m, int y) const { return IsValidDayIn(First.Calendar, d, m, y); }

int CDateValue::CompareValue(const CDateValue& other) const
{
    // A cleared value carries DATE_NO_YEAR, so it gives -1 even against another cleared value.
    if ((First.Flags & DATE_NO_YEAR) || (other.First.Flags & DATE_NO_YEAR))
        return -1;
    // Only the first dates are compared; second dates and qualifiers have no part in it. Day
    // numbers 2299160 and 2299161 give 1, this one earlier.
    if (First.DayNumber && other.First.DayNumber) {
        if (First.DayNumber == other.First.DayNumber)
            return 0;
        return First.DayNumber < other.First.DayNumber ? 1 : 2;
    }
    if (First.DayNumber || other.First.DayNumber)
        return 2;
    if (Status && other.Status)
        return Status == other.Status ? 0 : 3;
    return wcscmp(GetTextBuffer(), other.GetTextBuffer()) == 0 ? 0 : -1;
}
