// dates/DateParser.cpp
// Reads a typed date into a CDateValue: keywords in English or the
// user-interface language (whole or as a unique prefix), numbers classed
// by the date order, either-or dates, from-to ranges, double years, BC,
// ordinance status words, and CJK dates with era names.
// Invariants:
//  (1) the parser never fails: every problem is a flag bit and the typed
//      text is always kept (DateValue.h (3));
//  (2) every read of the working text is bounded by its length, whatever
//      the input's length or characters;
//  (3) a struck-out character is '-', which later passes skip, so a
//      struck-out run still separates the numbers around it.
// Calls: the keyword tables and calendars of DateLibrary.h.
#include "dates/DateValue.h"

#include <algorithm>
#include <vector>

#include "dates/Calendar.h"
#include "dates/DateLibrary.h"
#include "dates/DateText.h"
#include "text/Unicode.h"

namespace {

const int kNumberLimit = 100000000;  // digit runs are kept below this value
const wchar_t kStruck = L'-';

// A working buffer on the stack for ordinary texts, on the heap for long ones.
class WorkText {
public:
    explicit WorkText(int len)
    {
        if (len + 1 > int(sizeof(m_local) / sizeof(m_local[0]))) {
            m_heap.resize(size_t(len) + 1);
            m_p = m_heap.data();
        } else {
            m_p = m_local;
        }
    }
    wchar_t* get() { return m_p; }

private:
    wchar_t m_local[128];
    std::vector<wchar_t> m_heap;
    wchar_t* m_p;
};

KeywordTable Table(const std::wstring* entries, int count) { return KeywordTable{entries, count}; }

// Lookup in the English table, then in the language's four forms.
int FindKeyword(const wchar_t* start, const wchar_t* end, const std::wstring* (*table)(int), int count)
{
    int r = MatchDateKeyword(start, end, Table(table(-1), count));
    if (r != -1 || IsDateLanguageEnglish())
        return r;
    for (int f = 0; f < kKeywordForms && r == -1; ++f)
        r = MatchDateKeyword(start, end, Table(table(f), count));
    return r;
}

void SetCalendarByYear(CDatePart& part, int year)
{
    bool julian = year < 1583;
    part.Calendar = GetDateCalendar(julian ? kCalendarJulian : kCalendarGregorian);
    part.CalendarType = julian ? kCalTypeJulian : kCalTypeGregorian;
}

// Value of the digit run [p, q).
int RunValue(const wchar_t* p, const wchar_t* q)
{
    int v = 0;
    for (; p < q; ++p)
        if (v < kNumberLimit)
            v = v * 10 + DigitValue(*p);
    return v;
}

int DigitRunEnd(const wchar_t* w, int n, int i)
{
    while (i < n && IsUnicodeDigit(w[i]))
        ++i;
    return i;
}

void Strike(wchar_t* w, int from, int to)
{
    for (int i = from; i < to; ++i)
        w[i] = kStruck;
}

// End of the word that begins at w[i]: letters and the characters '.', '/'
// and '-' that abbreviations and BC words are written with.
int KeywordRunEnd(const wchar_t* w, int n, int i)
{
    while (i < n && (UniIsAlpha(w[i]) || w[i] == L'.' || w[i] == L'/' || w[i] == L'-'))
        ++i;
    return i;
}

} // namespace

int MatchDateKeyword(const wchar_t* start, const wchar_t* end, const KeywordTable& table)
{
    int len = int(end - start);
    if (len <= 0)
        return -1;
    int remembered = -1;
    for (int i = 0; i < table.count; ++i) {
        const std::wstring& entry = table.entries[i];
        const wchar_t* alt = entry.c_str();
        const wchar_t* entryEnd = alt + entry.size();
        if (alt == entryEnd)
            continue;
        while (alt < entryEnd) {
            const wchar_t* altEnd = alt;
            while (altEnd < entryEnd && *altEnd != L';')
                ++altEnd;
            int altLen = int(altEnd - alt);
            if (len <= altLen && wmemcmp(start, alt, len) == 0) {
                if (len == altLen)
                    return i;
                if (alt[len] == L' ')
                    break;  // a multi-word keyword is not abbreviated at its first word
                if (remembered != -1)
                    return -2;
                remembered = i;
            }
            alt = altEnd < entryEnd ? altEnd + 1 : altEnd;
        }
    }
    return remembered;
}

int FindQualifier(const wchar_t* start, const wchar_t* end)
{
    return FindKeyword(start, end, QualifierTable, kQualifierCount);
}

// True when [start, end) is written exactly as one of the entry's
// alternatives (no prefix).
static bool IsWholeAlternative(const std::wstring& entry, const wchar_t* start, const wchar_t* end)
{
    size_t at = 0;
    while (at < entry.size()) {
        size_t stop = entry.find(L';', at);
        if (stop == std::wstring::npos)
            stop = entry.size();
        if (stop - at == size_t(end - start) && stop > at && wmemcmp(start, entry.c_str() + at, stop - at) == 0)
            return true;
        at = stop + 1;
    }
    return false;
}

// True when [start, end) is written exactly as a word for "and" of a
// between value, in English or in any form of the language. Looked at only
// after a between word: a language's short "and" ("e", "y") may be a
// prefix of another English keyword.
static bool IsBetweenAndWord(const wchar_t* start, const wchar_t* end)
{
    for (int form = -1; form < kKeywordForms; ++form)
        if (IsWholeAlternative(QualifierTable(form)[QUAL_AND], start, end))
            return true;
    return false;
}

// The qualifier whose word is written exactly as [start, end): the
// English table first (unless languageOnly), then the language's forms;
// -1 when none. The word for "and" is left out: it is read only after a
// between word (IsBetweenAndWord).
static int WholeQualifierWord(const wchar_t* start, const wchar_t* end, bool languageOnly)
{
    for (int form = languageOnly ? 0 : -1; form < kKeywordForms; ++form) {
        if (form >= 0 && IsDateLanguageEnglish())
            break;
        const std::wstring* entries = QualifierTable(form);
        for (int q = 1; q < QUAL_AND; ++q)
            if (IsWholeAlternative(entries[q], start, end))
                return q;
    }
    return -1;
}

// True when [start, end) is written exactly as a month name: English in
// full or as its three-letter abbreviation (the English form every
// language's program writes and reads back: "9 Apr 1969"), or the
// language's full or short name.
static bool IsWholeMonthName(const wchar_t* start, const wchar_t* end)
{
    for (int m = 1; m <= 12; ++m) {
        const std::wstring& name = EnglishMonthName(m);
        if (end - start == 3 && name.size() >= 3 && wmemcmp(start, name.c_str(), 3) == 0)
            return true;
    }
    for (int which = 0; which < 3; ++which) {
        if (which > 0 && IsDateLanguageEnglish())
            break;
        const std::wstring* names = MonthTable(which);
        for (int m = 0; m < 12; ++m)
            if (IsWholeAlternative(names[m], start, end))
                return true;
    }
    return false;
}

// The qualifier word written exactly at w[i], the longest one when a
// language word of several words ("av. J.-C.", "en cours") is written
// there; -1 when none. end gets where the word ends. English words are
// read one word at a time: "B C" is two unknown letters, not BC.
static int WholeQualifierAt(const wchar_t* w, int n, int i, int& end)
{
    const int kMostWords = 4;
    int found = -1;
    int k = i;
    for (int words = 0; words < kMostWords; ++words) {
        k = KeywordRunEnd(w, n, k);
        int q = WholeQualifierWord(w + i, w + k, words > 0);
        if (q >= 0) {
            found = q;
            end = k;
        }
        if (k + 1 >= n || w[k] != L' ' || !UniIsAlpha(w[k + 1]) || IsDateLanguageEnglish())
            break;
        ++k;
    }
    return found;
}

// The qualifier a keyword sets: from and to make a from-to value, between
// and and a between value.
static int RangeOf(int q)
{
    return q == QUAL_TO ? QUAL_FROM : q == QUAL_AND ? QUAL_BETWEEN : q;
}

int FindStatus(const wchar_t* start, const wchar_t* end)
{
    return FindKeyword(start, end, StatusTable, kStatusCount);
}

namespace {

// A qualifier of a CJK date. The CJK reader works on the text without its
// separator spaces, so a word written with a space (Korean "처리 중") is
// also looked up with its spaces taken out.
int FindQualifierCJK(const wchar_t* start, const wchar_t* end)
{
    int r = FindQualifier(start, end);
    if (r != -1)
        return r;
    for (int form = -1; form < kKeywordForms && r == -1; ++form) {
        if (form >= 0 && IsDateLanguageEnglish())
            break;
        const std::wstring* entries = QualifierTable(form);
        std::vector<std::wstring> joined(entries, entries + kQualifierCount);
        bool spaced = false;
        for (std::wstring& e : joined) {
            size_t before = e.size();
            e.erase(std::remove_if(e.begin(), e.end(), IsDateSeparatorSpace), e.end());
            spaced = spaced || e.size() != before;
        }
        if (spaced)
            r = MatchDateKeyword(start, end, Table(joined.data(), kQualifierCount));
    }
    return r;
}

// The qualifier words of [start, end): one word, or two written one after
// the other ("約 西元前", about and BC). Gives the number of words read (0
// with q[0] -1 or -2 when the text is no word) and their qualifiers in q.
int FindQualifierWordsCJK(const wchar_t* start, const wchar_t* end, int q[2])
{
    q[0] = FindQualifierCJK(start, end);
    q[1] = -1;
    if (q[0] >= 0)
        return 1;
    if (q[0] == -1)
        for (const wchar_t* k = start + 1; k < end; ++k) {
            int q1 = FindQualifierCJK(start, k);
            if (q1 < 0)
                continue;
            int q2 = FindQualifierCJK(k, end);
            if (q2 >= 0) {
                q[0] = q1;
                q[1] = q2;
                return 2;
            }
        }
    return 0;
}

// True when [start, end), the text before a small year's numerals, is
// qualifier words or ends with a month or day character, so that no era
// name can stand there.
bool WesternYearAfter(const wchar_t* start, const wchar_t* end)
{
    if (start >= end)
        return false;
    const wchar_t last = end[-1];
    if (last == 0x6708 || last == 0x65E5 || last == 0xC6D4 || last == 0xC77C)
        return true;
    int q[2];
    return FindQualifierWordsCJK(start, end, q) > 0;
}

// The year of one CJK date part: the numerals right before the year
// character at y, no further left than lo. A western year, or an era year
// after its era name. Sets the part's calendar and type; gives the year, or
// 0 with the part's flags set. nameStart gets where the era name (or the
// numerals) begin. A second date follows a word, so its numerals never
// start the text: its small years are era years only when an era name
// stands before them. 元 right before the year character, after an era
// name, is that era's year 1 (元年); it is never a western year.
int ReadCJKYear(CDatePart& part, const wchar_t* c, int lo, int y, int n, bool second, int& nameStart)
{
    int numStart = y;
    while (numStart > lo && IsCJKNumeral(c[numStart - 1]))
        --numStart;
    const bool firstYear = numStart == y && y - 1 > lo && IsFirstEraYear(c + y - 1, c + n);
    if (firstYear)
        --numStart;
    nameStart = numStart;
    int numLen = y - numStart;
    if (numLen < 1 || numLen > 4) {
        part.Flags |= DATE_BAD_CJK | DATE_BAD_YEAR | DATE_INVALID;
        return 0;
    }
    int v = firstYear ? 1 : ParseCJKNumber(c + numStart, c + y);
    if (!firstYear && ((numStart == 0 && v > 0) || v > 99)) {
        SetCalendarByYear(part, v);
        return v;
    }
    CEraCalendar* era = static_cast<CEraCalendar*>(GetDateCalendar(kCalendarEra));
    int eraStart = numStart;
    if (numStart - lo >= 4 && (c[numStart - 4] == 0x5929 || c[numStart - 4] == 0x795E ||
                               (era && era->IsEraName(c + numStart - 4, 4))))
        eraStart = numStart - 4;
    else if (numStart - lo >= 2)
        eraStart = numStart - 2;
    int32_t type = 0;
    int year = 0;
    if (era && eraStart < numStart)
        year = era->FindEra(c + eraStart, c + n, &type);
    // No era stands before the numerals: a second date's year, or a year
    // after a qualifier word or after the month and day (the order the
    // date is shown in), is the western year the formatter wrote.
    if ((year == 0 || type == 0) && v > 0 && !firstYear &&
        (second || WesternYearAfter(c + lo, c + numStart))) {
        SetCalendarByYear(part, v);
        nameStart = numStart;
        return v;
    }
    nameStart = eraStart;
    if (year == 0 || type == 0)
        part.Flags |= DATE_BAD_CJK | DATE_INVALID;
    if (year == 0)
        part.Flags |= DATE_BAD_YEAR | DATE_INVALID;
    part.Calendar = era;
    part.CalendarType = type;
    return part.Flags ? 0 : year;
}

// The month and day of one CJK date part: the marked numbers ("3月", "5日",
// "閏10月", "正月") right after its year character and right before its
// year (or era name), in the order the date is shown in, each once.
struct CJKMarks {
    int month = 0, day = 0, leap = 0;
    int start = 0, end = 0;  // the part's text: marks and year
};

// A marked number that begins at c[b]: its end, 0 when none begins there,
// -1 for numerals without a mark after them.
int MarkedNumberAfter(const wchar_t* c, int b, int hi, wchar_t monthChar, wchar_t dayChar, bool& isMonth, int& value,
                      int& leap)
{
    int p = b;
    leap = 0;
    if (p < hi && c[p] == 0x958F) {
        leap = 1;
        ++p;
    }
    int q = p;
    if (q + 1 < hi && c[q] == 0x6B63 && c[q + 1] == monthChar) {
        value = 1;
        ++q;
    } else {
        while (q < hi && IsCJKNumeral(c[q]))
            ++q;
        if (q == p)
            return 0;
        value = ParseCJKNumber(c + p, c + q);
    }
    if (q == hi || (c[q] != monthChar && c[q] != dayChar))
        return -1;
    isMonth = c[q] == monthChar;
    if (!isMonth)
        leap = 0;
    return q + 1;
}

// A marked number that ends at c[e - 1] (its mark), no further left than
// lo: its start, or -1.
int MarkedNumberBefore(const wchar_t* c, int lo, int e, bool isMonth, int& value, int& leap)
{
    int q = e - 1, p = q;
    while (p > lo && IsCJKNumeral(c[p - 1]))
        --p;
    if (p < q) {
        value = ParseCJKNumber(c + p, c + q);
    } else if (isMonth && p > lo && c[p - 1] == 0x6B63) {
        value = 1;
        --p;
    } else {
        return -1;
    }
    leap = 0;
    if (isMonth && p > lo && c[p - 1] == 0x958F) {
        leap = 1;
        --p;
    }
    return p;
}

// Reads the marked numbers after the year (up to hi) and before the year's
// name (down to lo); numerals without a mark after the year are a bad month
// or day.
CJKMarks ReadCJKMarks(CDatePart& part, const wchar_t* c, int lo, int nameStart, int y, int hi, wchar_t monthChar,
                      wchar_t dayChar)
{
    CJKMarks r;
    r.start = nameStart;
    r.end = y + 1;
    bool haveMonth = false, haveDay = false;
    auto take = [&](bool isMonth, int v, int leap) {
        if (isMonth) {
            haveMonth = true;
            r.month = v;
            r.leap = leap;
        } else {
            haveDay = true;
            r.day = v;
        }
    };
    for (;;) {
        bool isMonth = false;
        int v = 0, leap = 0;
        int e = MarkedNumberAfter(c, r.end, hi, monthChar, dayChar, isMonth, v, leap);
        if (e == 0)
            break;
        if (e < 0) {
            if (!haveMonth && !haveDay)
                part.Flags |= DATE_BAD_MONTH | DATE_INVALID;
            else if (!haveDay)
                part.Flags |= DATE_BAD_DAY | DATE_INVALID;
            break;
        }
        if (isMonth ? haveMonth : haveDay)
            break;
        take(isMonth, v, leap);
        r.end = e;
    }
    while (r.start > lo) {
        bool isMonth = c[r.start - 1] == monthChar;
        if ((!isMonth && c[r.start - 1] != dayChar) || (isMonth ? haveMonth : haveDay))
            break;
        int v = 0, leap = 0;
        int b = MarkedNumberBefore(c, lo, r.start, isMonth, v, leap);
        if (b < 0)
            break;
        take(isMonth, v, leap);
        r.start = b;
    }
    return r;
}

// Stores day, month and year of a CJK date part and its day number.
void FinishCJKPart(CDatePart& part, int day, int month, int year, int leap, bool bc)
{
    if (day == 0)
        part.Flags |= DATE_NO_DAY;
    if (month == 0)
        part.Flags |= DATE_NO_MONTH;
    if (bc)
        year = -year;
    part.DayNumber = part.Calendar ? part.Calendar->ToDayNumber(day, month, year, leap) : 0;
    if (part.DayNumber == 0)
        part.Flags |= DATE_INVALID;
    part.Day = day;
    part.Month = month;
    part.Year = year;
    if (part.CalendarType == kCalTypeMeiji && year > 1872)
        part.CalendarType = kCalTypeMeijiAfter1872;
}

} // namespace

// A CJK date is one date or two (a range), each with its year character,
// and the language's words before, between and after them, as the
// formatter writes them: "1794年 から 1796年 まで", "從 1794年 至 1796年".
int ParseCJK(CDateValue& value, const wchar_t* start, const wchar_t* end)
{
    // A date between angle brackets is read without them and keeps the
    // brackets as the value's extra flag, as a western date does.
    if (end - start > 2 && *start == L'<' && end[-1] == L'>') {
        int r = ParseCJK(value, start + 1, end - 1);
        if (r != 0)
            value.ExtraFlag = 1;
        return r;
    }
    const wchar_t* yearMark = start;
    wchar_t yearChar = 0x5E74, monthChar = 0x6708, dayChar = 0x65E5;
    while (yearMark < end && *yearMark != 0x5E74)
        ++yearMark;
    if (yearMark == end) {
        for (yearMark = start; yearMark < end && *yearMark != 0xB144; ++yearMark) {}
        if (yearMark == end)
            return 0;
        yearChar = 0xB144;
        monthChar = 0xC6D4;
        dayChar = 0xC77C;
    }
    // Copy without date separators.
    WorkText work(int(end - start));
    wchar_t* c = work.get();
    int n = 0;
    for (const wchar_t* p = start; p < end; ++p)
        if (!IsDateSeparatorSpace(*p))
            c[n++] = *p;
    c[n] = 0;
    int y = 0;
    while (y < n && c[y] != yearChar)
        ++y;
    if (y == n)
        return 0;
    CDatePart& first = value.First;
    CDatePart& second = value.Second;
    int nameStart = 0;
    int year = ReadCJKYear(first, c, 0, y, n, false, nameStart);
    if (first.Flags)
        return -1;

    // A second year character makes a range: the second date begins at its
    // numerals or era name, and the first date's text ends there.
    int y2 = y + 1;
    while (y2 < n && c[y2] != yearChar)
        ++y2;
    int firstEnd = n, nameStart2 = n, year2 = 0;
    if (y2 < n) {
        year2 = ReadCJKYear(second, c, y + 1, y2, n, true, nameStart2);
        firstEnd = nameStart2;
    }

    CJKMarks m1 = ReadCJKMarks(first, c, 0, nameStart, y, firstEnd, monthChar, dayChar);
    CJKMarks m2;
    if (y2 < n) {
        m2 = ReadCJKMarks(second, c, m1.end, nameStart2, y2, n, monthChar, dayChar);
        firstEnd = m2.start;
    }

    bool bc = false, bc2 = false;
    // A word: BC belongs to the date it stands with; from, to, between and
    // and make a range; another qualifier is stored once.
    auto apply = [&](int q, bool& bcOf) {
        if (q < 0 || q > QUAL_AND)
            first.Flags |= DATE_UNKNOWN_TEXT;
        else if (q == QUAL_BC)
            bcOf = true;
        else if (IsRangeQualifier(RangeOf(q)))
            value.Qualifier = RangeOf(q);
        else if (value.Qualifier == 0)
            value.Qualifier = q;
        else
            first.Flags |= DATE_UNKNOWN_TEXT;
    };

    // Text before the date that matches nothing is ignored; it may hold a
    // qualifier and the BC word.
    int lead[2] = {-1, -1};
    int leadWords = m1.start > 0 ? FindQualifierWordsCJK(c, c + m1.start, lead) : 0;
    if (leadWords == 0 && lead[0] == -2)
        apply(lead[0], bc);
    for (int k = 0; k < leadWords; ++k)
        apply(lead[k], bc);
    const bool leadQualifier = (lead[0] >= 0 && lead[0] != QUAL_BC) || (lead[1] >= 0 && lead[1] != QUAL_BC);

    if (y2 == n) {
        if (m1.end < n) {
            // One date with words on both sides of it.
            if (leadQualifier)
                first.Flags |= DATE_UNKNOWN_TEXT;
            apply(FindQualifierCJK(c + m1.end, c + n), bc);
        }
    } else if (m1.end < firstEnd) {
        // The words between the dates: one word, or the first date's word
        // followed by the second's. BC stands before the year it belongs to.
        int q[2];
        if (FindQualifierWordsCJK(c + m1.end, c + firstEnd, q) == 2) {
            apply(q[0], bc);
            apply(q[1], bc2);
        } else {
            apply(q[0], bc2);
        }
    }
    FinishCJKPart(first, m1.day, m1.month, year, m1.leap, bc);

    if (y2 < n && year2 != 0) {
        if (m2.end < n)
            apply(FindQualifierCJK(c + m2.end, c + n), bc2);
        FinishCJKPart(second, m2.day, m2.month, year2, m2.leap, bc2);
    }
    // Between needs both of its dates.
    if (value.Qualifier == QUAL_BETWEEN && second.DayNumber == 0)
        first.Flags |= DATE_UNKNOWN_TEXT;
    return 1;
}

void Parse(CDateValue& value, const wchar_t* text)
{
    value.Clear();
    value.First.Flags = value.Second.Flags = 0;
    if (!text || !*text)
        return;
    int total = int(wcslen(text));
    int b = 0, e = total;
    while (b < e && text[b] == L' ')
        ++b;
    while (e > b && text[e - 1] == L' ')
        --e;
    if (b == e)
        return;
    value.SetTypedText(text, total);

    const int n = e - b;
    WorkText work(n);
    wchar_t* w = work.get();
    bool upper = text[b] < 0x2E00;
    for (int i = 0; i < n; ++i)
        w[i] = upper ? UniCharUpper(text[b + i]) : text[b + i];
    w[n] = 0;

    CDatePart& first = value.First;
    CDatePart& second = value.Second;

    // Status words stand alone.
    int status = FindStatus(w, w + n);
    if (status > 0) {
        value.Status = status;
        first.DayNumber = second.DayNumber = 0;
        value.CheckStatusAllowed();
        return;
    }
    if (ParseCJK(value, w, w + n) != 0)
        return;

    const bool english = IsDateLanguageEnglish();
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    int monthName1 = -1, monthName2 = -1;  // positions of month names
    int divider = -1;
    bool bc = false;

    // First pass: words.
    for (int i = 0; i < n;) {
        if (!UniIsAlpha(w[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && UniIsAlpha(w[j]))
            ++j;
        if (j - i == 2 && w[i] == L'D' && w[i + 1] == L'E') {
            Strike(w, i, j);
            i = j;
            continue;
        }
        int month = MatchDateKeyword(w + i, w + j, Table(MonthTable(0), 12));
        if (month == -1 && !english)
            month = MatchDateKeyword(w + i, w + j, Table(MonthTable(n <= 3 ? 2 : 1), 12));
        // A qualifier word written in full beats a month name it only
        // begins ("av." before, not "avril"); a word that could be either
        // is ambiguous and never silently becomes a month.
        int wordEnd = j;
        int whole = n > 1 ? WholeQualifierAt(w, n, i, wordEnd) : -1;
        const bool monthWhole = month >= 0 && IsWholeMonthName(w + i, w + j);
        if (whole >= 0)
            month = monthWhole && wordEnd == j ? -2 : -1;
        else if (month >= 0 && !monthWhole && FindQualifier(w + i, w + KeywordRunEnd(w, n, i)) != -1)
            month = -2;
        if (month >= 0) {
            Strike(w, i, j);
            if (monthName1 < 0 && (divider < 0 || i < divider)) {
                m1 = month + 1;
                monthName1 = i;
            } else if (monthName2 < 0) {
                m2 = month + 1;
                monthName2 = i;
            } else {
                first.Flags |= DATE_UNKNOWN_TEXT;
            }
            i = j;
            continue;
        }
        if (month == -2)
            first.Flags |= DATE_UNKNOWN_TEXT | DATE_BAD_MONTH;
        if (n <= 1) {
            first.Flags |= DATE_UNKNOWN_TEXT;
            i = j;
            continue;
        }
        j = KeywordRunEnd(w, n, j);
        int q = -1;
        if (value.Qualifier == QUAL_BETWEEN && IsBetweenAndWord(w + i, w + j)) {
            q = QUAL_AND;
        } else if (whole >= 0) {
            q = whole;
            j = std::max(j, wordEnd);
        } else {
            q = FindQualifier(w + i, w + j);
        }
        if (q < 0) {
            first.Flags |= DATE_UNKNOWN_TEXT;
            i = j;
            continue;
        }
        Strike(w, i, j);
        if (i >= 2)
            divider = i;
        if (q == QUAL_BC)
            bc = true;
        else if (IsRangeQualifier(RangeOf(q)))
            value.Qualifier = RangeOf(q);
        else if (value.Qualifier == 0)
            value.Qualifier = q;
        else
            first.Flags |= DATE_UNKNOWN_TEXT;
        i = j;
    }

    // Second pass: years.
    for (int i = 0; i < n;) {
        if (!IsUnicodeDigit(w[i])) {
            ++i;
            continue;
        }
        int j = DigitRunEnd(w, n, i);
        int len = j - i;
        if (len == 8) {
            y1 = RunValue(w + i, w + i + 4);
            m1 = RunValue(w + i + 4, w + i + 6);
            d1 = RunValue(w + i + 6, w + j);
            Strike(w, i, j);
            break;
        }
        int v = RunValue(w + i, w + j);
        if (!(v > 31 || len == 3 || len == 4)) {
            i = j;
            continue;
        }
        if (y1 == 0 && (divider < 0 || i < divider)) {
            y1 = v;
            int end = j;
            if (j < n && w[j] == L'/' && !(monthName2 > j)) {
                int k = DigitRunEnd(w, n, j + 1);
                int altLen = k - (j + 1);
                int alt = 0;
                if (altLen > 0) {
                    int a = RunValue(w + j + 1, w + k);
                    if (a > v) {
                        alt = a;
                    } else if (altLen < len && altLen <= 2) {
                        int scale = altLen == 2 ? 100 : 10;
                        alt = v - v % scale + a;
                        if (alt < v)
                            alt += scale;
                    }
                    if (alt == v)
                        alt = 0;
                    end = k;
                }
                if (alt)
                    y2 = alt;
                else
                    second.Flags |= DATE_BAD_YEAR | DATE_INVALID;
            }
            Strike(w, i, end);
            i = end;
            continue;
        }
        if (y2 == 0)
            y2 = v;
        else
            first.Flags |= DATE_UNKNOWN_TEXT;
        Strike(w, i, j);
        i = j;
    }

    // Order strings, with the letters of parts already known struck out.
    static const char* const kOrders[3] = {"MDY", "DMY", "YMD"};
    int orderIndex = (value.DateOrder >= 0 && value.DateOrder <= 2) ? value.DateOrder : 1;
    char order[2][4];
    int readPos[2];
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 4; ++c)
            order[k][c] = kOrders[orderIndex][c];
        bool hasY = k == 0 ? y1 != 0 : y2 != 0;
        bool hasM = k == 0 ? m1 != 0 : m2 != 0;
        bool hasD = k == 0 && d1 != 0;
        for (int c = 0; c < 3; ++c)
            if ((order[k][c] == 'Y' && hasY) || (order[k][c] == 'M' && hasM) || (order[k][c] == 'D' && hasD))
                order[k][c] = '-';
        readPos[k] = 0;
        while (readPos[k] < 3 && order[k][readPos[k]] == '-')
            ++readPos[k];
    }
    int mark = -1;
    for (int i = 0; i < n; ++i) {
        if (w[i] == L'/') {
            mark = i;
            for (int k = i + 1; k < n; ++k)
                if (w[k] == L'/') {
                    mark = -1;
                    break;
                }
            break;
        }
    }

    // Third pass: days, months and the remaining numbers.
    for (int i = 0; i < n;) {
        wchar_t ch = w[i];
        if (IsUnicodeDigit(ch)) {
            int j = DigitRunEnd(w, n, i);
            int v = RunValue(w + i, w + j);
            bool nextIsComma = j < n && w[j] == L',';
            Strike(w, i, j);
            int date = (divider >= 0 && i >= divider) ? 1 : 0;
            char cls = 0;
            bool struckLetter = false;
            if (v > 31) {
                cls = 'Y';
            } else if (v >= 13 || nextIsComma) {
                cls = 'D';
            } else if (readPos[date] < 3) {
                cls = order[date][readPos[date]];
                if (cls == '-') {
                    struckLetter = true;
                    cls = 0;
                } else if (cls == 'M' && (monthName1 >= 0 || (first.Flags & DATE_BAD_MONTH))) {
                    cls = 'D';
                }
            }
            if ((cls == 'D' || struckLetter) && d1 != 0 &&
                ((mark >= 0 && j > mark) || (y2 != 0 && m2 != 0))) {
                if (d2 != 0)
                    first.Flags |= DATE_UNKNOWN_TEXT;
                else
                    d2 = v;
                i = j;
                continue;
            }
            int k = -1;
            if (cls)
                for (int c = 0; c < 3; ++c)
                    if (order[date][c] == cls)
                        k = c;
            if (k < 0) {
                first.Flags |= DATE_UNKNOWN_TEXT;
                i = j;
                continue;
            }
            order[date][k] = '-';
            readPos[date] = k + 1;
            int& target = cls == 'Y' ? (date ? y2 : y1) : cls == 'M' ? (date ? m2 : m1) : (date ? d2 : d1);
            target = v;
            i = j;
            continue;
        }
        if (ch == kStruck || IsDateSeparatorSpace(ch) || ch == L'/' || ch == L'\\' || ch == L'.' || ch == L',') {
        } else if (ch == L'?') {
            value.Qualifier = QUAL_ABOUT;
        } else if (ch == L'<') {
            bool closed = false;
            for (int k = i + 1; k < n && !closed; ++k)
                closed = w[k] == L'>';
            if (closed)
                value.ExtraFlag = 1;
            else
                first.Flags |= DATE_UNKNOWN_TEXT;
        } else if (ch == L'>') {
            if (!value.ExtraFlag)
                first.Flags |= DATE_UNKNOWN_TEXT;
        } else {
            first.Flags |= DATE_UNKNOWN_TEXT;
        }
        ++i;
    }

    // Missing year.
    bool yearless = false;
    if (y1 == 0) {
        if (m1 != 0 && monthName1 < 0) {
            y1 = m1;
            m1 = d1;
            d1 = 0;
        } else if (m1 == 0 && d1 != 0) {
            y1 = d1;
            d1 = 0;
        } else {
            first.Flags |= DATE_NO_YEAR;
            first.Calendar = GetDateCalendar(kCalendarJulian);
            first.CalendarType = kCalTypeJulian;
            yearless = true;
        }
    }
    if (!yearless) {
        if (bc)
            y1 = -y1;
        if (y1 < -4000 || y1 > 3000)
            first.Flags |= DATE_BAD_YEAR | DATE_INVALID;
        SetCalendarByYear(first, y1);
    }
    first.Day = d1;
    first.Month = m1;
    first.Year = y1;
    int yearForChecks = yearless ? 0 : y1;

    auto finish = [&]() {
        if (!(value.Qualifier >= 0 && value.Qualifier <= QUAL_AND))
            value.Qualifier = 0;
        value.CheckQualifierAllowed();
    };

    if (m1 == 0)
        first.Flags |= DATE_NO_MONTH;
    else if (!value.IsValidMonth(m1, yearForChecks))
        first.Flags |= DATE_BAD_MONTH | DATE_INVALID;
    if (first.Flags & DATE_BAD_MONTH) {
        first.Flags |= DATE_INVALID;
        finish();
        return;
    }
    if (d1 == 0) {
        first.Flags |= DATE_NO_DAY;
    } else if (!value.IsValidDay(d1, m1, yearForChecks)) {
        first.Flags |= DATE_BAD_DAY | DATE_INVALID;
        finish();
        return;
    }
    first.DayNumber = value.ToDayNumber(d1, m1, yearForChecks);
    if (first.DayNumber == 0) {
        first.Flags |= DATE_INVALID;
        finish();
        return;
    }

    // Second date.
    if (d2 || m2 || y2) {
        if (y2 == 0)
            y2 = yearless ? 0 : y1;
        SetCalendarByYear(second, y2);
        if (!IsRangeQualifier(value.Qualifier)) {
            if (m2 == 0)
                m2 = m1;
            if (d2 == 0)
                d2 = d1;
        }
        if (m2 == 0) {
            second.Flags |= DATE_NO_MONTH;
        } else if (!IsValidMonthIn(second.Calendar, m2, y2)) {
            m2 = 0;
            second.Flags |= DATE_BAD_MONTH | DATE_INVALID;
        }
        if (d2 == 0) {
            second.Flags |= DATE_NO_DAY;
        } else if (!IsValidDayIn(second.Calendar, d2, m2, y2)) {
            d2 = 0;
            second.Flags |= DATE_BAD_DAY | DATE_INVALID;
        }
        second.Day = d2;
        second.Month = m2;
        second.Year = y2;
        second.DayNumber = DayNumberIn(second.Calendar, d2, m2, y2);
        if (value.Qualifier != QUAL_BETWEEN && d1 && m1 && y1 && d2 && m2 && y2 && y1 != y2 && (d1 != d2 || m1 != m2))
            value.Qualifier = QUAL_FROM;
    }
    // Between needs both of its dates: "BET 1900" alone is shown as typed.
    if (value.Qualifier == QUAL_BETWEEN && second.DayNumber == 0)
        first.Flags |= DATE_UNKNOWN_TEXT;
    finish();
}
