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

// True when [start, end) is written exactly as a word for "and" of a
// between value, in English or in any form of the language. Looked at only
// after a between word: a language's short "and" ("e", "y") may be a
// prefix of another English keyword.
static bool IsBetweenAndWord(const wchar_t* start, const wchar_t* end)
{
    for (int form = -1; form < kKeywordForms; ++form) {
        const std::wstring& entry = QualifierTable(form)[QUAL_AND];
        size_t at = 0;
        while (at < entry.size()) {
            size_t stop = entry.find(L';', at);
            if (stop == std::wstring::npos)
                stop = entry.size();
            if (stop - at == size_t(end - start) && stop > at && wmemcmp(start, entry.c_str() + at, stop - at) == 0)
                return true;
            at = stop + 1;
        }
    }
    return false;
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

int ParseCJK(CDateValue& value, const wchar_t* start, const wchar_t* end)
{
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
    // The year: the numerals right before the year character.
    int numStart = y;
    while (numStart > 0 && IsCJKNumeral(c[numStart - 1]))
        --numStart;
    int numLen = y - numStart;
    if (numLen < 1 || numLen > 4) {
        first.Flags |= DATE_BAD_CJK | DATE_BAD_YEAR | DATE_INVALID;
        return -1;
    }
    int v = ParseCJKNumber(c + numStart, c + y);
    int year = 0;
    int nameStart = numStart;
    if ((numStart == 0 && v > 0) || v > 99) {
        year = v;
        SetCalendarByYear(first, year);
    } else {
        CEraCalendar* era = static_cast<CEraCalendar*>(GetDateCalendar(kCalendarEra));
        int32_t type = 0;
        if (numStart >= 4 && (c[numStart - 4] == 0x5929 || c[numStart - 4] == 0x795E ||
                              (era && era->IsEraName(c + numStart - 4, 4))))
            nameStart = numStart - 4;
        else if (numStart >= 2)
            nameStart = numStart - 2;
        if (era && nameStart < numStart)
            year = era->FindEra(c + nameStart, c + n, &type);
        if (year == 0 || type == 0)
            first.Flags |= DATE_BAD_CJK | DATE_INVALID;
        first.Calendar = era;
        first.CalendarType = type;
    }
    if (year == 0)
        first.Flags |= DATE_BAD_YEAR | DATE_INVALID;
    if (first.Flags)
        return -1;
    bool bc = false;
    int candidate = -1;
    if (nameStart > 0) {
        int q = FindQualifier(c, c + nameStart);
        if (q == QUAL_BC)
            bc = true;
        else
            candidate = q;
    }
    int pos = y + 1;
    int leap = 0;
    if (pos < n && c[pos] == 0x958F) {
        leap = 1;
        ++pos;
    }
    int month = 0, day = 0;
    int m = pos;
    while (m < n && c[m] != monthChar)
        ++m;
    if (m < n) {
        month = (c[pos] == 0x6B63) ? 1 : ParseCJKNumber(c + pos, c + m);
        int d = m + 1;
        while (d < n && c[d] != dayChar)
            ++d;
        if (d < n) {
            day = ParseCJKNumber(c + m + 1, c + d);
            if (d + 1 < n) {
                if (candidate != -1)
                    first.Flags |= DATE_UNKNOWN_TEXT;
                candidate = FindQualifier(c + d + 1, c + n);
            }
        } else if (m + 1 < n && IsCJKNumeral(c[m + 1])) {
            first.Flags |= DATE_BAD_DAY | DATE_INVALID;
        }
    } else if (pos < n && IsCJKNumeral(c[pos])) {
        first.Flags |= DATE_BAD_MONTH | DATE_INVALID;
    }
    if (candidate != -1) {
        if (candidate < 0 || candidate > QUAL_AND)
            first.Flags |= DATE_UNKNOWN_TEXT;
        else if (candidate == QUAL_BC)
            bc = true;
        else if (IsRangeQualifier(RangeOf(candidate)))
            value.Qualifier = RangeOf(candidate);
        else if (value.Qualifier == 0)
            value.Qualifier = candidate;
        else
            first.Flags |= DATE_UNKNOWN_TEXT;
    }
    if (day == 0)
        first.Flags |= DATE_NO_DAY;
    if (month == 0)
        first.Flags |= DATE_NO_MONTH;
    if (bc)
        year = -year;
    first.DayNumber = first.Calendar ? first.Calendar->ToDayNumber(day, month, year, leap) : 0;
    if (first.DayNumber == 0)
        first.Flags |= DATE_INVALID;
    first.Day = day;
    first.Month = month;
    first.Year = year;
    if (first.CalendarType == kCalTypeMeiji && year > 1872)
        first.CalendarType = kCalTypeMeijiAfter1872;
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
        while (j < n && (UniIsAlpha(w[j]) || w[j] == L'.' || w[j] == L'/' || w[j] == L'-'))
            ++j;
        int q = value.Qualifier == QUAL_BETWEEN && IsBetweenAndWord(w + i, w + j) ? QUAL_AND
                                                                                  : FindQualifier(w + i, w + j);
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
