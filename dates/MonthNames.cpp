// dates/MonthNames.cpp
// Report month names and the small date routines. Keeps MonthNames.h (1)
// and (2).
// Calls: the language library's string 6201, the program's case mapping.
#include "dates/MonthNames.h"

#include <string.h>

#include "dates/DateLibrary.h"
#include "text/LangStrings.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"

namespace {

// Builds the table of report month names and offers month lengths, a day count and right-trimming.
// InitDateKeywordTables splits the built-in list, then lays the language's names over it. The name
// lookups return pointers into that one static table, and give an empty text until it has been
// filled.
const wchar_t kBuiltInNames[] =
    L"Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|January|February|March|April|May|June|July|August|"
    L"September|October|November|December";

enum { kListSize = 512 };

struct ReportMonthTable {
    wchar_t builtIn[kListSize];
    wchar_t builtInUpper[kListSize];
    wchar_t language[kListSize];
    wchar_t languageUpper[kListSize];
    const wchar_t* names[kReportMonthNames];
    const wchar_t* upper[kReportMonthNames];
};

ReportMonthTable& Table()
{
    static ReportMonthTable table;
    return table;
}

} // namespace

void SplitKeywordList(wchar_t* source, const wchar_t** names, wchar_t* upper, const wchar_t** upperNames,
                      int count)
{
    size_t len = wcslen(source);
    memcpy(upper, source, (len + 1) * sizeof(wchar_t));
    for (size_t i = 0; i < len; ++i)
        upper[i] = UniCharUpper(upper[i]);
    // Upper-casing replaces unit for unit, so both cursors stay in step and the bars of source
    // also mark the cuts in upper.
    wchar_t* a = source;
    wchar_t* b = upper;
    for (int i = 0; i < count; ++i) {
        names[i] = a;
        upperNames[i] = b;
        while (*a && *a != L'|') {
            ++a;
            ++b;
        }
        if (*a) {  // cut at the '|' and go on after it
            *a++ = 0;
            *b++ = 0;
        }
    }
}

void InitDateKeywordTables()
{
    ReportMonthTable& t = Table();
    wcscpy(t.builtIn, kBuiltInNames);
    SplitKeywordList(t.builtIn, t.names, t.builtInUpper, t.upper, kReportMonthNames);
    // The language's list replaces the built-in names it gives; a missing
    // or short list keeps the built-in names for the rest.
    int n = LoadStringForLanguage(IDS_REPORT_MONTH_NAMES, t.language, kListSize, 0, GetDateStringModule());
    if (n <= 0)
        return;
    const wchar_t* names[kReportMonthNames];
    const wchar_t* upper[kReportMonthNames];
    int pieces = 1;
    // Counted before the split, which overwrites the bars: "A|B" has one bar and two pieces.
    for (int i = 0; i < n; ++i)
        pieces += t.language[i] == L'|';
    SplitKeywordList(t.language, names, t.languageUpper, upper, kReportMonthNames);
    // Stops at the pieces really present. The missing ones point at an empty text and would blank
    // the built-in names.
    for (int i = 0; i < kReportMonthNames && i < pieces; ++i) {
        t.names[i] = names[i];
        t.upper[i] = upper[i];
    }
}

const wchar_t* ReportMonthName(int i)
{
    const wchar_t* s = (i >= 0 && i < kReportMonthNames) ? Table().names[i] : nullptr;
    return s ? s : L"";
}

const wchar_t* ReportMonthNameUpper(int i)
{
    const wchar_t* s = (i >= 0 && i < kReportMonthNames) ? Table().upper[i] : nullptr;
    return s ? s : L"";
}

int DaysInFebruary(int year)
{
    // So 1700 has 29 days, 1900 has 28 and 2000 has 29.
    if (year == 0 || (year % 4 == 0 && (year <= 1752 || year % 100 != 0 || year % 400 == 0)))
        return 29;
    return 28;
}

int DaysInMonth(int month, int year)
{
    if (month == 2)
        return DaysInFebruary(year);
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

long DayNumberFromDate(int year, int month, int day)
{
    long n = day;
    for (int m = 1; m < month && m <= 12; ++m)
        n += DaysInMonth(m, year);
    long y = year > 1 ? year - 1 : 0;  // whole years from 1 to year - 1
    // Adds the leap days of the whole years before this one. For 1 March 2000, n is 31 + 29 + 1 =
    // 61 and y is 1999, giving 61 + 729635 + 499 - 19 + 4 = 730180.
    return n + 365 * y + y / 4 - y / 100 + y / 400;
}

void TrimRight(wchar_t* target, const wchar_t* source, const wchar_t* chars, int lastIndex)
{
    if (!target)
        return;
    if (!source)
        source = target;
    int len = int(wcslen(source));
    if (lastIndex == 0) {
        target[0] = 0;
        return;
    }
    // The cut comes before the trimming: "ab cd" with lastIndex 2 is first "ab ", then "ab". A
    // negative lastIndex keeps the whole length.
    if (lastIndex > 0 && lastIndex < len - 1)
        len = lastIndex + 1;
    while (len > 0 && (UniIsSpace(source[len - 1]) || (chars && wcschr(chars, source[len - 1]))))
        --len;
    if (target != source)
        memmove(target, source, len * sizeof(wchar_t));
    target[len] = 0;
}

void TrimRightCString(CString& s, const wchar_t* chars)
{
    int len = s.GetLength();
    wchar_t* p = s.GetBuffer(len);
    TrimRight(p, nullptr, chars, -1);
    // Without an argument, ReleaseBuffer takes the new length from the terminator TrimRight wrote.
    s.ReleaseBuffer();
}
