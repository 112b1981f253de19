// dates/Date.cpp
// CDate: archiving, comparisons, parsing with messages and the display
// forms. Keeps Date.h (1)-(3).
// Calls: the value, parser and formatter (DateValue.h), the keyword tables
// (DateLibrary.h), the application services (DateServices.h).
#include "dates/Date.h"
#include "dates/DateUnderstood.h"

#include <string.h>

#include "dates/Calendar.h"
#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"

// Keeps one date in a CDateValue and gives it an archive form, an order, a way in from typed text
// and several written forms. Typed text enters through ParseText, which restores the context and a
// missing calendar after the parse and then asks whether the date was understood. Written forms go
// through GetDisplayString, which calls GetText, which calls Format; the variants first change the
// value's pattern or flags for one call and then restore them, so they are not const. Comparisons
// rest on day numbers, which must be set again whenever the parts are filled directly. The pattern
// functions at the end split a display pattern into parts and join it again.
IMPLEMENT_SERIAL(CDate, CKyvObject, 1)

namespace {

const wchar_t kEnglishForm[] = L"eAAA <<<d/d2 Mmm/Mmm2 yyyy/yyyy2>>> AAA";

CString LoadMessage(UINT id)
{
    return CString(LoadDateString(GetDateStringModule(), id, 0).c_str());
}

void Upper(CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        s.SetAt(i, UniCharUpper(s.GetAt(i)));
}

// The part of s before its first '/'.
CString BeforeSlash(const CString& s)
{
    int slash = s.Find(L'/');
    return slash < 0 ? s : s.Left(slash);
}

// Keeps the pattern change of one call and restores the pattern after it.
class PatternScope {
public:
    // The scope holds a reference, so the value must outlive it. Restoring in the destructor
    // covers each way out of the calling method, and a returned CString is built before the old
    // pattern comes back.
    explicit PatternScope(CDateValue& value) : m_value(value)
    {
        wcscpy(m_saved, value.Pattern);
    }
    ~PatternScope()
    {
        m_value.SetPattern(m_saved);
    }

private:
    CDateValue& m_value;
    wchar_t m_saved[kPatternSize];
};

} // namespace

// The value is made cleared, Gregorian and in the display pattern, as
// Clear leaves it; only its date order is the setting's rather than the
// language's (1).
CDate::CDate() : m_value(kCalendarGregorian)
{
    m_statusText[0] = 0;
    // Set after the value's own constructor, which would otherwise leave its language's order in
    // place.
    m_value.DateOrder = GetDateOrderSetting();
}

CDate::CDate(const wchar_t* text) : CDate()
{
    ParseValue(text);
}

CDate::CDate(int year, int month, int day, int qualifier) : CDate()
{
    m_value.SetYear(year);
    m_value.SetMonth(month);
    m_value.SetDay(day);
    // The day number is made from the parts as the value holds them after the setters, not from
    // the arguments. The comparisons treat a date with day number 0 as having no value, so this
    // step cannot be left out.
    m_value.First.DayNumber = m_value.ToDayNumber(m_value.First.Day, m_value.First.Month, m_value.First.Year);
    m_value.SetQualifier(qualifier);
}

CDate::CDate(const CDate& other) : CKyvObject(other), m_value(other.m_value)
{
    // The status text is a buffer that GetText fills when it needs it, so a copy starts with an
    // empty one instead of taking over the other date's.
    m_statusText[0] = 0;
}

CDate::~CDate() {}

CKyvObject* CDate::Clone() const
{
    return new CDate(*this);
}

CDate& CDate::Copy(const CDate& other)
{
    if (this != &other) {
        CKyvObject::CopyFrom(other);
        m_value = other.m_value;
    }
    return *this;
}

void CDate::Clear()
{
    // Both parts lose their flags, numbers and type code, but the calendar pointers and the
    // context are not assigned here.
    CDatePart* parts[2] = {&m_value.First, &m_value.Second};
    for (CDatePart* p : parts) {
        p->Flags = DATE_EMPTY_FLAGS;
        p->Day = p->Month = p->Year = p->DayNumber = 0;
        p->CalendarType = 0;
    }
    m_value.EventKey = -1;
    m_value.Qualifier = m_value.ExtraFlag = m_value.Status = m_value.WordForm = 0;
    m_value.DiscardTexts();
    m_value.EnglishMode = 0;
    m_value.DateOrder = GetDateOrderSetting();
    m_value.SetDefaultPattern();
}

int CDate::ParseValue(const wchar_t* text)
{
    Parse(m_value, text);
    // The result is 0 whatever the text was. A caller that must know whether the text was
    // understood uses ParseText or SetText.
    return 0;
}

void CDate::CheckQualifier()
{
    // The flag is set first and removed only when the qualifier passes both tests: a known code (0
    // to 8, between, and) and one allowed in the value's context. An earlier verdict therefore
    // cannot survive a change of qualifier or context.
    m_value.First.Flags |= DATE_BAD_QUALIFIER;
    int q = m_value.Qualifier;
    if (((q >= 0 && q <= 8) || q == QUAL_BETWEEN || q == QUAL_AND) && IsQualifierAllowed(q, m_value.Context))
        m_value.First.Flags &= ~DATE_BAD_QUALIFIER;
    m_value.DisplayText[0] = 0;
}

// ---- Archive ----------------------------------------------------------------------

void CDate::RecomputeDayNumbers()
{
    // Day numbers are not archived but worked out again from the loaded parts. A date with a
    // status, an invalid part and a part with no day, month or year all keep 0, the number that
    // means no real date.
    CDatePart* parts[2] = {&m_value.First, &m_value.Second};
    for (CDatePart* p : parts) {
        p->DayNumber = 0;
        if (m_value.Status > 0 || (p->Flags & DATE_INVALID) || (p->Day == 0 && p->Month == 0 && p->Year == 0))
            continue;
        // A part flagged as having no year is converted with year 0, whatever its Year field
        // holds.
        int year = (p->Flags & DATE_NO_YEAR) ? 0 : p->Year;
        p->DayNumber = DayNumberIn(p->Calendar, p->Day, p->Month, year);
    }
}

void CDate::Serialize(CArchive& ar)
{
    CKyvObject::Serialize(ar);
    CDateValue& v = m_value;
    // The order and width of the fields are the archive format: the loading half below must read
    // exactly what this half writes, in the same sequence. Calendars are stored as kind numbers,
    // since pointers mean nothing in another run.
    if (ar.IsStoring()) {
        ar << (LONG)v.GetCalendarKind() << (LONG)v.GetCalendarKind2();
        for (const CDatePart* p : {&v.First, &v.Second})
            ar << (LONG)p->Day << (LONG)p->Month << (LONG)p->Year << (LONG)p->Flags;
        ar << (LONG)v.ExtraFlag << (LONG)v.Context << (LONG)v.Status << (LONG)v.Qualifier;
        ar << (LONG)v.First.CalendarType << (LONG)v.Second.CalendarType << (LONG)v.PatternLength;
        ar << (LONG)v.DateOrder << (LONG)v.WordForm << (LONG)v.EventKey;
        // The whole typed text, long ones included, so no date is lost.
        ar << CString(v.GetTextBuffer(), v.GetTextLength()) << CString(v.DisplayText) << CString(v.Pattern);
        ar << (LONG)v.EnglishMode;
        return;
    }
    LONG kind1, kind2;
    ar >> kind1 >> kind2;
    // The kind number is turned back into one of the shared calendar objects; the part only points
    // to it.
    v.First.Calendar = GetDateCalendar(kind1);
    v.Second.Calendar = GetDateCalendar(kind2);
    for (CDatePart* p : {&v.First, &v.Second}) {
        LONG d, m, y, f;
        ar >> d >> m >> y >> f;
        p->Day = d;
        p->Month = m;
        p->Year = y;
        p->Flags = DWORD(f);
    }
    LONG extra, context, status, qualifier, type1, type2, patternLength, order, form, key, english;
    // The stored pattern length is read to keep the stream in step but is not used afterwards,
    // because SetPattern receives the pattern text itself.
    ar >> extra >> context >> status >> qualifier >> type1 >> type2 >> patternLength >> order >> form >> key;
    CString typed, display, pattern;
    ar >> typed >> display >> pattern >> english;
    v.ExtraFlag = extra;
    // Codes from the archive are checked before use: a context outside 0..9 becomes 1, and a
    // status outside 0..19 or a qualifier outside 0..QUAL_AND becomes 0. A stored status of 25,
    // for instance, loads as no status.
    v.Context = (context >= 0 && context <= 9) ? context : 1;
    v.Status = (status >= 0 && status <= 19) ? status : 0;
    v.Qualifier = (qualifier >= 0 && qualifier <= QUAL_AND) ? qualifier : 0;
    v.First.CalendarType = type1;
    v.Second.CalendarType = type2;
    v.DateOrder = order;
    v.WordForm = form;
    v.EventKey = key;
    v.SetPattern(pattern);
    v.SetTypedText(typed, typed.GetLength());
    // The archived text may be longer than the buffer, and wcsncpy writes no terminator when it
    // cuts, so the last place is set to zero by hand.
    wcsncpy(v.DisplayText, display, kDisplayTextSize - 1);
    v.DisplayText[kDisplayTextSize - 1] = 0;
    v.EnglishMode = english;
    // This has to come last, since it reads the calendars, parts, flags and status loaded above.
    RecomputeDayNumbers();
}

// ---- Tests and comparisons -----------------------------------------------------------

bool CDate::IsTextOnly() const
{
    // Text only means that the typed words gave no date: there is no status, the first part is
    // flagged invalid and it has no day number. Such a date still counts as a value in HasValue.
    return m_value.Status == 0 && (m_value.First.Flags & DATE_INVALID) && m_value.First.DayNumber == 0;
}

bool CDate::HasValue() const
{
    return m_value.First.DayNumber != 0 || m_value.Status != 0 || IsTextOnly();
}

// Gives -1, 0 or 1 for before, same or after, and -2 when the two cannot be ordered. Callers must
// test for -2 before they treat a negative result as earlier.
int CDate::CompareExact(const CDate& other, bool* byQualifier) const
{
    if (byQualifier)
        *byQualifier = false;
    // Tested before the day numbers, so that even an empty date equals itself instead of giving
    // -2.
    if (this == &other)
        return 0;
    const CDatePart& a = m_value.First;
    const CDatePart& b = other.m_value.First;
    if (a.DayNumber == 0 || b.DayNumber == 0)
        return -2;
    if (IsBC() && !other.IsBC())
        return -1;
    if (!IsBC() && other.IsBC())
        return 1;
    const uint32_t noYear = DATE_NO_YEAR | DATE_BAD_YEAR;
    // A date without a year has a day-of-year number from 1 to 367, while a full date has a Julian
    // Day Number in the millions for modern years. Comparing the two would put each yearless date
    // before nearly all others, so the answer is -2.
    if ((a.Flags & noYear) || (b.Flags & noYear))
        return -2;
    if (a.DayNumber != b.DayNumber)
        return a.DayNumber < b.DayNumber ? -1 : 1;
    int q = m_value.Qualifier, oq = other.m_value.Qualifier;
    if (q == QUAL_AFTER && oq != QUAL_AFTER) {
        if (byQualifier)
            *byQualifier = true;
        return 1;
    }
    if (q == QUAL_BEFORE && oq != QUAL_BEFORE) {
        if (byQualifier)
            *byQualifier = true;
        return -1;
    }
    return 0;
}

int CDate::Compare(const CDate& other) const
{
    int r = CompareExact(other);
    if (r != -2)
        return r;
    // A date without a day number sorts before one that has one. After both tests, -2 is left only
    // for pairs where both have numbers but a year is missing or bad.
    if (m_value.First.DayNumber == 0)
        return -1;
    if (other.m_value.First.DayNumber == 0)
        return 1;
    return -2;
}

int CDate::CompareOrder(const CDate& other) const
{
    bool byQualifier = false;
    int r = CompareExact(other, &byQualifier);
    // The size of the result tells the reason: 1 and -1 come from the dates, 2 and -2 from the
    // qualifier alone on the same day. Dates that cannot be ordered give 0 here, so -2 does not
    // mean what it means in Compare.
    if (r == -1)
        return byQualifier ? -2 : -1;
    if (r == 1)
        return byQualifier ? 2 : 1;
    return 0;
}

bool CDate::Equals(const CDate& other) const
{
    // Text-only dates have no day number to compare, so their typed texts must match exactly,
    // capitals included. All others are compared by both day numbers, qualifier and status.
    if (IsTextOnly())
        return other.IsTextOnly() && IsBC() == other.IsBC() &&
               wcscmp(m_value.GetTextBuffer(), other.m_value.GetTextBuffer()) == 0;
    return m_value.First.DayNumber == other.m_value.First.DayNumber &&
           m_value.Second.DayNumber == other.m_value.Second.DayNumber &&
           m_value.Qualifier == other.m_value.Qualifier && m_value.Status == other.m_value.Status;
}

int CDate::YearsUntil(const CDate& other, bool allowOddMonths) const
{
    int y1 = GetYear(), y2 = other.GetYear();
    if (y1 == 0 || y2 == 0)
        return -1;
    int m1 = GetMonth(), m2 = other.GetMonth();
    // No year 0: from 1 BC to AD 1 is one year.
    int years = y2 - y1 - ((y1 < 0 && y2 > 0) ? 1 : 0);
    // A month past 12 cannot be set against the western months, so the result is either the plain
    // difference of years or -1, as the caller chooses.
    if (m1 > 12 || m2 > 12)
        return allowOddMonths ? years : -1;
    // A year counts only once its month and day are reached: from 15 May 1900 to 14 May 1950 is 49
    // years, to 15 May 1950 it is 50. A missing month or day is 0 and so counts as earlier than
    // any given one.
    if (m2 < m1 || (m2 == m1 && other.GetDay() < GetDay()))
        --years;
    return years;
}

// ---- Time values ---------------------------------------------------------------------

int CDate::SetFromTime(time_t t)
{
    struct tm local;
    // When the time cannot be converted, the date is left as it was and 0 is returned.
    if (localtime_s(&local, &t) != 0)
        return 0;
    SetFromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return 1;
}

time_t CDate::GetTimeT() const
{
    struct tm local = {};
    // tm counts years from 1900 and months from 0. A missing month or day is taken as the first,
    // so a date of 1985 alone gives 1 January 1985 at midnight local time.
    local.tm_year = GetYear() - 1900;
    local.tm_mon = (GetMonth() ? GetMonth() : 1) - 1;
    local.tm_mday = GetDay() ? GetDay() : 1;
    // A negative value lets the C runtime decide whether summer time applies on that day; 0 would
    // shift summer dates by an hour.
    local.tm_isdst = -1;
    return mktime(&local);
}

void CDate::SetFromParts(int year, int month, int day, int qualifier, int year2, int day2, bool bc)
{
    if (bc)
        year = -year;
    m_value.SetCalendar(kCalendarGregorian);
    m_value.SetYear(year);
    m_value.SetMonth(month);
    m_value.SetDay(day);
    m_value.First.DayNumber = m_value.ToDayNumber(m_value.First.Day, m_value.First.Month, m_value.First.Year);
    // The second day is used only together with a second year; day2 without year2 is ignored.
    if (year2) {
        m_value.SetYear2(year2);
        if (day2)
            m_value.SetDay2(day2);
    }
    m_value.SetQualifier(qualifier);
}

// ---- Typed text ------------------------------------------------------------------------

bool CDate::ParseText(const wchar_t* text, CString& message)
{
    // Kind and context are kept from before the parse. The context is put back in any case, the
    // calendar only when the parse leaves the first part without one.
    int kind = m_value.GetCalendarKind();
    int context = m_value.Context;
    m_value.DateOrder = GetDateOrderSetting();
    ParseValue(text);
    m_value.SetContext(context);
    if (!m_value.First.Calendar)
        m_value.SetCalendar(kind);
    // The message is written only on failure. The value keeps what the parse made of the text
    // either way, so the caller decides whether to keep or clear it.
    if (!IsDateUnderstood(m_value)) {
        message = LoadMessage(IDS_DATE_NOT_UNDERSTOOD);
        return false;
    }
    return true;
}

int CDate::SetText(const wchar_t* text)
{
    CString message;
    return ParseText(text, message) ? 1 : -1;
}

int CDate::CheckEnteredText(CString& text, bool onThisDate, bool ask, bool keep)
{
    CDate scratch;
    // Results are 1 for accepted, 2 for kept as typed at the user's wish and 0 for refused. Unless
    // onThisDate is set, a scratch date does the work and this object stays unchanged.
    CDate& date = onThisDate ? *this : scratch;
    if (date.SetText(text) == 1) {
        // An accepted text is replaced by its display form, so the caller's field shows how the
        // date was read.
        text = date.FormatText(false);
        return 1;
    }
    if (!ask)
        return keep ? 1 : 0;
    // The typed text goes where the message has %s; it is never read as a
    // format itself.
    CString question = LoadMessage(IDS_DATE_KEEP_AS_TYPED);
    int at = question.Find(L"%s");
    if (at >= 0)
        question = question.Left(at) + text + question.Mid(at + 2);
    if (ShowDateMessage(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return 2;
    date.Clear();
    return 0;
}

// ---- Display forms -----------------------------------------------------------------------

const wchar_t* CDate::GetText()
{
    const CDatePart& second = m_value.Second;
    // A second part that has flags beyond the empty ones but no day number was begun and not
    // understood. The typed text is then shown, since a formatted date would drop that half.
    if (second.DayNumber == 0 && (second.Flags & ~DATE_EMPTY_FLAGS))
        return m_value.GetTextBuffer();
    const wchar_t* text = Format(m_value);
    // With the bad-status flag set, Format may give nothing. The flag is lifted for one more
    // attempt and put back afterwards, so the value still reports the bad status.
    if (text[0] == 0 && (m_value.First.Flags & DATE_BAD_STATUS)) {
        m_value.First.Flags &= ~DATE_BAD_STATUS;
        m_value.DisplayText[0] = 0;
        // DisplayText is emptied again right after this, so the result is copied into a buffer of
        // the object. The returned pointer holds until a later call fills that buffer again.
        wcsncpy(m_statusText, Format(m_value), kDisplayTextSize - 1);
        m_statusText[kDisplayTextSize - 1] = 0;
        m_value.First.Flags |= DATE_BAD_STATUS;
        m_value.DisplayText[0] = 0;
        return m_statusText;
    }
    return text;
}

CString CDate::GetDisplayString()
{
    if (!HasValue())
        return CString();
    CString text;
    if (IsRangeQualifier(m_value.Qualifier)) {
        // Range words show in small letters: the first qualifier slot is
        // written in small letters for this call.
        PatternScope keep(m_value);
        wchar_t pattern[kPatternSize];
        wcscpy(pattern, m_value.Pattern);
        for (int i = 0; pattern[i]; ++i) {
            int run = 0;
            // Setting bit 0x20 turns A into a, so runs in either case are found, and the
            // terminator never matches. The first run of three or more is changed and the search
            // stops: eAAA <<<d>>> AAA becomes eaaa <<<d>>> AAA.
            while ((pattern[i + run] | 0x20) == L'a')
                ++run;
            if (run >= 3) {
                for (int k = 0; k < run; ++k)
                    pattern[i + k] = L'a';
                break;
            }
            // Steps to the last letter of a run that was too short; the loop's own increment then
            // moves past it.
            i += run ? run - 1 : 0;
        }
        m_value.SetPattern(pattern);
        text = GetText();
    } else {
        text = GetText();
    }
    int s = m_value.Status;
    // These three status codes are shown wholly in capitals, whatever the pattern asks for.
    if (s == 1 || s == 9 || s == 10)
        Upper(text);
    return text;
}

CString CDate::FormatYears()
{
    // Without a year there is nothing to shorten to, so such dates, text and status words come out
    // in their full form.
    if (!HasValue() || IsTextOnly() || HasStatus() || GetYear() == 0)
        return GetDisplayString();
    PatternScope keep(m_value);
    CDatePatternParts parts;
    SplitDatePattern(CString(m_value.Pattern), parts);
    parts.day.Empty();
    parts.month.Empty();
    parts.order = L"Y";
    // JoinDatePattern writes a separator after each part while any are left, so one kept here
    // would trail behind the year.
    parts.separators.Empty();
    const CString years = JoinDatePattern(parts);
    m_value.SetPattern(years);
    // Era calendars write the whole date themselves, not through the
    // pattern: their month and day are left out by the part flags.
    const uint32_t flags = m_value.First.Flags;
    m_value.First.Flags |= DATE_NO_DAY | DATE_NO_MONTH;
    const CString text = GetDisplayString();
    // PatternScope looks after the pattern only, so the flags are put back by hand, after the text
    // has been made.
    m_value.First.Flags = flags;
    return text;
}

CString CDate::FormatText(bool english)
{
    int type = m_value.First.CalendarType;
    // Only western dates take the fixed English form. A date with an era type keeps its normal
    // display, as does a text-only date.
    if (english && !IsTextOnly() && (type == 0 || type == kCalTypeGregorian || type == kCalTypeJulian)) {
        PatternScope keep(m_value);
        m_value.SetPattern(kEnglishForm);
        return GetDisplayString();
    }
    return GetDisplayString();
}

CString CDate::GetQualifierText(bool full, bool lower) const
{
    if (!HasQualifier() || GetYear() == 0)
        return CString();
    wchar_t buf[64];
    FormatQualifierWord(m_value, buf, buf + 64, 1, full ? 4 : 3, lower ? 0 : 2, 0);
    return CString(buf);
}

CString CDate::FormatDayPart(int form, bool pad, bool withSecond) const
{
    int day = m_value.First.Day;
    if (!day)
        return CString();
    CString s;
    // Form 1 writes two digits, so day 5 with second day 7 gives 05/07, and form 0 gives 5/7.
    // Padding puts two spaces before a single digit, except in forms 1 and 2.
    if (form == 1)
        s.Format(L"%02d", day);
    else if (pad && form != 2 && day < 10)
        s.Format(L"  %d", day);
    else
        s.Format(L"%d", day);
    int day2 = m_value.Second.Day;
    if (withSecond && day2 && day2 != day) {
        CString second;
        second.Format(form == 0 ? L"/%d" : L"/%02d", day2);
        s += second;
    }
    return s;
}

CString CDate::FormatMonthPart(int form, bool pad) const
{
    int month = m_value.First.Month;
    // The range test also protects the name lookups below, which need a month from 1 to 12.
    if (month < 1 || month > 12)
        return CString();
    CString s;
    if (form == 0) {
        s.Format(pad && month < 10 ? L"  %d" : L"%d", month);
        return s;
    }
    if (form == 1) {
        s.Format(L"%02d", month);
        return s;
    }
    bool english = IsDateLanguageEnglish();
    const std::wstring& name = english ? EnglishMonthName(month) : LanguageMonthName(month, form >= 4);
    // A language's name may list several spellings divided by semicolons, of which the first is
    // used. English names need no such cut: forms 2 and 3 take three letters, forms 4 and 5 the
    // whole name.
    int len = english ? (form >= 4 ? int(name.size()) : 3) : int(name.find(L';') == std::wstring::npos ? name.size() : name.find(L';'));
    if (form <= 3 && len > 3)
        len = 3;
    s = CString(name.c_str(), len);
    Upper(s);
    // The name is in capitals at this point, and forms 2 and 4 lower all but the first letter. For
    // March, forms 2 to 5 give Mar, MAR, March and MARCH.
    if (form == 2 || form == 4)
        for (int i = 1; i < s.GetLength(); ++i)
            s.SetAt(i, UniCharLower(s.GetAt(i)));
    return s;
}

CString CDate::FormatYearPart(bool zero, bool space, bool withSecond) const
{
    auto padded = [&](int year) {
        // The sign is dropped here because the BC word added at the end expresses it. Without
        // either option a year below 100 gets four digits: 44 BC is written as 0044 and the word,
        // while 987 stays 987.
        int abs = year < 0 ? -year : year;
        CString s;
        if (zero && abs < 1000)
            s.Format(L"0%d", abs);
        else if (space && abs < 1000)
            s.Format(L"  %d", abs);
        else if (!zero && !space && abs < 100)
            s.Format(L"%04d", abs);
        else
            s.Format(L"%d", abs);
        return s;
    };
    int year = GetYear();
    if (!year)
        return CString();
    CString s = padded(year);
    int year2 = GetYear2();
    if (withSecond && year2 && year2 != year)
        s += L"/" + padded(year2);
    if (year < 0) {
        CString bc(GetQualifierWord(QUAL_BC));
        int semi = bc.Find(L';');
        s += L" " + (semi < 0 ? bc : bc.Left(semi));
    }
    return s;
}

// Style 2 or 3 leaves out the second day and year, style 1 or 3 leaves out the qualifier word, and
// style 4 writes that word in small letters. The fullWord argument chooses between its long and
// short form.
CString CDate::FormatLocalized(bool fullWord, int style)
{
    std::wstring lang = GetLanguageUI();
    if (IsTextOnly() || lang == L"ZH" || lang == L"KO" || lang == L"JA")
        return GetDisplayString();
    if (IsRangeQualifier(m_value.Qualifier)) {
        // From-to: the two dates joined by a dash. Between: its two words
        // around the two dates ("between 1794 and 1796"), whatever the
        // style, since without them the text would read as an either-or.
        const bool between = m_value.Qualifier == QUAL_BETWEEN;
        wchar_t word[2][64] = {};
        for (int which = 1; between && which <= 2; ++which)
            FormatQualifierWord(m_value, word[which - 1], word[which - 1] + 64, which, fullWord ? 4 : 3,
                                style == 4 ? 0 : 2, 0);
        CString out;
        for (const CDatePart* p : {&m_value.First, &m_value.Second}) {
            // Each end of the range is written by a date of its own without a qualifier, so
            // GetDisplayString does not take the range path again for it.
            CDate part;
            part.m_value.SetCalendar(p->Calendar ? p->Calendar->GetKind() : kCalendarGregorian);
            part.m_value.SetDayNumber(p->DayNumber);
            // A day number alone cannot tell that the day or month was not given, so the part's
            // flags are carried over too.
            part.m_value.SetFlags(p->Flags);
            const wchar_t* lead = word[p == &m_value.First ? 0 : 1];
            if (!out.IsEmpty())
                out += between ? L" " : L" - ";
            if (between && *lead)
                out += CString(lead) + L" ";
            out += part.GetDisplayString();
        }
        return out;
    }
    if (HasStatus()) {
        CString word(GetStatusWord(m_value));
        int semi = word.Find(L';');
        return semi < 0 ? word : word.Left(semi);
    }
    CDatePatternParts parts;
    CString pattern(GetDateDisplayPattern().c_str());
    SplitDatePattern(pattern, parts);
    CString dayPart = BeforeSlash(parts.day), monthPart = BeforeSlash(parts.month);
    // Only the first separator of the pattern is used, between all parts: a pattern d.m yyyy gives
    // 5.3.1900.
    CString separator = parts.separators.IsEmpty() ? CString(L" ") : parts.separators.Left(1);
    bool withSecond = (style & 2) == 0;
    // Two letters for the day in the pattern mean a leading zero (05); any other length gives the
    // plain number.
    CString day = FormatDayPart(dayPart.GetLength() == 2 ? 1 : 2, false, withSecond);
    int monthForm = 4;
    if (lang == L"EN") {
        // The place in this list is the form number FormatMonthPart expects, so the order must not
        // change. A month pattern that is not listed gives form 2, and languages other than
        // English use the full name.
        const wchar_t* forms[] = {L"m", L"mm", L"Mmm", L"MMM", L"Mmmm", L"MMMM"};
        monthForm = 2;
        for (int f = 0; f < 6; ++f)
            if (monthPart == forms[f])
                monthForm = f;
    }
    CString month = FormatMonthPart(monthForm, false);
    CString year = FormatYearPart(false, false, withSecond);
    CString word;
    if (style != 1 && style != 3)
        word = GetQualifierText(fullWord, style == 4);
    if (lang == L"SV")
        for (int i = 0; i < month.GetLength(); ++i)
            month.SetAt(i, UniCharLower(month.GetAt(i)));
    if (lang == L"DE" && !day.IsEmpty())
        day += L".";

    int q = m_value.Qualifier;
    CString lead;
    bool wordUsed = false;
    CString onDay = LoadMessage(IDS_DATE_LEAD_DAY), inMonth = LoadMessage(IDS_DATE_LEAD_MONTH);
    if (lang == L"EN" || lang == L"ES" || lang == L"SV" || lang == L"PT") {
        // In these languages the qualifier word takes the place of the lead word, and only without
        // one does the text begin with the day or month lead.
        lead = (word.IsEmpty() ? (day.IsEmpty() ? inMonth : onDay) : word) + L" ";
        wordUsed = !word.IsEmpty();
    } else if (lang == L"FR") {
        // Qualifiers 1 to 3 stand before the date, followed by the day lead when there is a day.
        // Others leave wordUsed false, so their word is added after the date further down.
        if (!word.IsEmpty() && q >= 1 && q <= 3) {
            lead = word + L" ";
            wordUsed = true;
            if (!day.IsEmpty())
                lead += onDay + L" ";
        } else {
            lead = (day.IsEmpty() ? inMonth : onDay) + L" ";
        }
    } else if (lang == L"DE") {
        // Here the word for qualifiers 1 to 3 stands without the day lead after it, and a year
        // alone gets no lead at all.
        if (!word.IsEmpty() && q >= 1 && q <= 3) {
            lead = word + L" ";
            wordUsed = true;
        } else if (!day.IsEmpty()) {
            lead = onDay + L" ";
        } else if (!month.IsEmpty()) {
            lead = inMonth + L" ";
        }
    }
    // An era date keeps its own wording after the lead word: its month and
    // day are those of the lunisolar calendar, which a western month name
    // would misstate. With a qualifier it is shown as written, word and all.
    if (m_value.First.Calendar && m_value.First.Calendar->GetKind() == kCalendarEra)
        return word.IsEmpty() ? lead + GetDisplayString() : GetDisplayString();
    CString date;
    auto add = [&](const CString& piece) {
        // Empty parts are passed over together with their separator, so a missing day leaves no
        // stray mark. The test for the opening bracket keeps a separator from following it
        // directly.
        if (piece.IsEmpty())
            return;
        if (!date.IsEmpty() && date != L"<")
            date += separator;
        date += piece;
    };
    if (m_value.ExtraFlag && !parts.open.IsEmpty())
        date += L"<";
    // Only the first letter of the pattern's order counts: month first or day first. The year
    // comes last in either case.
    if (parts.order.Left(1) == L"M") {
        add(month);
        add(day);
    } else {
        add(day);
        add(month);
    }
    add(year);
    if (m_value.ExtraFlag && !parts.close.IsEmpty())
        date += L">";
    CString out = lead + date;
    // A word not yet placed before the date goes after it, in brackets for estimated, calculated
    // and submitted dates.
    if (!wordUsed && !word.IsEmpty()) {
        if (q == QUAL_ESTIMATED || q == QUAL_CALCULATED || q == QUAL_SUBMITTED)
            out += L" (" + word + L")";
        else
            out += L" " + word;
    }
    return out;
}

CString CDate::FitToWidth(int width, const ITextWidth* measure)
{
    CString text = FormatText(false);
    auto widthOf = [&](const CString& s) { return MeasureTextWidth(measure, s, s.GetLength()); };
    if (widthOf(text) <= width)
        return text;
    if (IsTextOnly()) {
        // The room can be negative when the width is less than the dots alone; the loop then stops
        // at length 0 and the dots are returned by themselves.
        int room = width - widthOf(L"...");
        int len = text.GetLength();
        while (len > 0 && MeasureTextWidth(measure, text, len) > room)
            --len;
        return text.Left(len) + L"...";
    }
    // The years alone keep the qualifier and the range words ("abt 1770",
    // "bef 1930"); only when they too are wider do the first words go.
    text = FormatYears();
    // Words are dropped from the front until the rest fits, so abt 1770 becomes 1770. A last
    // single word is returned even if it is still too wide.
    while (widthOf(text) > width) {
        int space = text.Find(L' ');
        if (space < 0)
            break;
        text = text.Mid(space + 1);
    }
    return text;
}

void CDate::WriteText(CFile& file)
{
    CString text = GetDisplayString();
    int32_t count = text.GetLength();
    // The form is a count of UTF-16 units in four bytes, then two bytes for each unit, low byte
    // first and without a terminator. Writing single bytes keeps it independent of the machine's
    // byte order; ReadText must match it.
    BYTE head[4] = {BYTE(count), BYTE(count >> 8), BYTE(count >> 16), BYTE(count >> 24)};
    file.Write(head, 4);
    for (int i = 0; i < count; ++i) {
        wchar_t ch = text.GetAt(i);
        BYTE unit[2] = {BYTE(ch), BYTE(ch >> 8)};
        file.Write(unit, 2);
    }
}

bool CDate::ReadText(CFile& file)
{
    try {
        BYTE head[4];
        if (file.Read(head, 4) != 4) {
            Clear();
            return false;
        }
        // The top byte is made unsigned before the shift, since moving it by 24 as an int could
        // reach the sign bit.
        uint32_t count = head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24;
        // The limit follows from the buffers below: 99 units and a terminator fill text, and their
        // bytes fit in units.
        if (count > 99) {
            // Too long for a date: the date is empty, and its characters are
            // passed over so that what follows the form is read where it is.
            Clear();
            const ULONGLONG at = file.GetPosition(), length = file.GetLength();
            // CFile can seek past the end without an error, so the remaining length is checked
            // first. The count is widened before doubling, so a large one cannot wrap round.
            if (length < at || (ULONGLONG)count * 2 > length - at)
                return false;
            file.Seek((LONGLONG)count * 2, CFile::current);
            return true;
        }
        wchar_t text[100];
        BYTE units[200];
        if (file.Read(units, count * 2) != count * 2) {
            Clear();
            return false;
        }
        for (uint32_t i = 0; i < count; ++i)
            text[i] = wchar_t(units[2 * i] | units[2 * i + 1] << 8);
        text[count] = 0;
        CString message;
        // The result is not used: a text that is not understood has still been read completely,
        // and true tells the caller that the file stands right after it.
        ParseText(text, message);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        Clear();
        return false;
    }
}

// ---- Display pattern editing -----------------------------------------------------------------

void SplitDatePattern(const CString& pattern, CDatePatternParts& parts)
{
    // A part collects each character from its first letter up to the next letter or bracket that
    // starts another. From eAAA <<<d Mmm yyyy>>> AAA come the order DMY, two spaces as separators
    // and the month Mmm.
    parts = CDatePatternParts();
    CString* current = &parts.leading;
    for (int i = 0; i < pattern.GetLength(); ++i) {
        wchar_t ch = pattern.GetAt(i);
        wchar_t lower = (ch >= L'A' && ch <= L'Z') ? wchar_t(ch + 32) : ch;
        if (lower == L'a') {
            // The first word slot is over once the leading text contains a space; a later run of
            // this letter belongs to the trailing slot.
            current = parts.leading.Find(L' ') < 0 ? &parts.leading : &parts.trailing;
        } else if (lower == L'd' || lower == L'm' || lower == L'y') {
            current = lower == L'd' ? &parts.day : lower == L'm' ? &parts.month : &parts.year;
            // The order letter is added only when a part receives its first character, so the
            // second value in d/d2 does not add another D.
            if (current->IsEmpty())
                parts.order += wchar_t(lower - 32);
        } else if (ch == L'<') {
            current = &parts.open;
        } else if (ch == L'>') {
            current = &parts.close;
        }
        *current += ch;
    }
    for (CString* part : {&parts.day, &parts.month, &parts.year}) {
        int n = part->GetLength();
        if (n > 0) {
            wchar_t last = part->GetAt(n - 1);
            // One closing character is moved from the part to the separators; of two, as in a
            // point followed by a space, the point stays with the part.
            if (last == L' ' || last == L'-' || last == L'/' || last == L'.') {
                parts.separators += last;
                *part = part->Left(n - 1);
            }
        }
    }
}

CString JoinDatePattern(const CDatePatternParts& parts)
{
    CString out = parts.leading + parts.open;
    int sep = 0;
    for (int i = 0; i < parts.order.GetLength(); ++i) {
        wchar_t c = parts.order.GetAt(i);
        // Any letter other than D or M stands for the year, so an order string must hold nothing
        // but D, M and Y.
        out += c == L'D' ? parts.day : c == L'M' ? parts.month : parts.year;
        if (sep < parts.separators.GetLength())
            out += parts.separators.GetAt(sep++);
    }
    return out + parts.close + parts.trailing;
}

namespace {

// The member pointer names the one part to replace; the pattern is split, changed and written anew
// in the caller's string.
void ReplacePart(CString& pattern, CString CDatePatternParts::*member, const CString& value)
{
    CDatePatternParts parts;
    SplitDatePattern(pattern, parts);
    parts.*member = value;
    pattern = JoinDatePattern(parts);
}

} // namespace

void SetDatePatternOrder(CString& pattern, const CString& order) { ReplacePart(pattern, &CDatePatternParts::order, order); }
void SetDatePatternDay(CString& pattern, const CString& day) { ReplacePart(pattern, &CDatePatternParts::day, day); }
void SetDatePatternMonth(CString& pattern, const CString& month) { ReplacePart(pattern, &CDatePatternParts::month, month); }
void SetDatePatternSeparators(CString& pattern, const CString& separators)
{
    ReplacePart(pattern, &CDatePatternParts::separators, separators);
}
