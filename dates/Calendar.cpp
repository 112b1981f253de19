// dates/Calendar.cpp
// The Gregorian and Julian calendars, the part texts of the western
// calendars, and the numeral, digit and separator classes of the readers.
// Keeps Calendar.h (1) and (2): years outside -4000..3000 convert to 0.
// Calls: the library's month and BC words (DateLibrary.h), the locale's
// weekday names.
#include "dates/Calendar.h"

#include "dates/DateLibrary.h"
#include "dates/DateText.h"

namespace {

// February stands without its leap day; IsValidDay adds it.
const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The 20 CJK numeral units and their values.
struct Numeral { wchar_t ch; int value; };
// Order matters: the entries for 0 to 10 sit at the index equal to their value, and WriteCJKNumber
// picks its digits by that index. New forms belong at the end, where the search in CJKNumeralValue
// finds them.
const Numeral kNumerals[20] = {
    {0x521D, 0}, {0x4E00, 1}, {0x4E8C, 2}, {0x4E09, 3}, {0x56DB, 4}, {0x4E94, 5},
    {0x516D, 6}, {0x4E03, 7}, {0x516B, 8}, {0x4E5D, 9}, {0x5341, 10}, {0x5EFF, 20},
    {0x767E, 100}, {0x5343, 1000}, {0x58F9, 1}, {0x8CAE, 2}, {0x53C3, 3}, {0x62FE, 10},
    {0x8C48, 1}, {0xF973, 10},
};

// Digit ranges and the zero points their values count from.
const wchar_t kDigitRanges[][2] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0x09E6, 0x09EF},
    {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF},
    {0x0E50, 0x0E59}, {0x0F20, 0x0F29}, {0x1040, 0x1049}, {0x1369, 0x1371}, {0x17E0, 0x17E9},
    {0xFF10, 0xFF19},
};
// Must stay in ascending order, because DigitValue keeps the last zero point not above the
// character. 0x1368 lies one below its range's first character, so 0x1369 counts as 1.
const wchar_t kDigitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66,
    0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1368, 0x17E0, 0x1810, 0xFF10,
};

// Day number of a western date (both calendars' formula; see the header's
// algorithm notes): 0 when it cannot be converted.
int32_t WesternToDayNumber(int day, int month, int year, bool gregorian)
{
    // The lower bound also keeps the shifted years below positive: January of -4000 gives 800 or
    // 712, so division and remainder round down as the formulas need.
    if (year < -4000 || year > 3000)
        return 0;
    // Year 0 means no year. Such a date needs a real month, while a dated one may leave it 0 and
    // gets January.
    if (year == 0)
        return (month >= 1 && month <= 12) ? DayOfYearNumber(day, month) : 0;
    if (year < 0)
        ++year;  // 1 BC is year 0
    if (month == 0)
        month = 1;
    if (day == 0)
        day = 1;
    // Month lengths are not checked here, so an overlong day runs on into the next month: 31 April
    // gives the number of 1 May. IsValidDay is the strict test.
    if (month < 1 || month > 12 || day < 1 || day > 32)
        return 0;
    // The year is counted from March, so the leap day falls at its end and (153 * month + 2) / 5
    // gives the days before each month: 0, 31, 61, 92 and so on. January and February become
    // months 10 and 11 of the year before.
    if (month >= 3) {
        month -= 3;
    } else {
        month += 9;
        --year;
    }
    if (gregorian) {
        // For 1 January 2000 the shifted month is 10 and the year 1999, so y is 6799, c 67 and r
        // 99: 2447124 + 36159 + 306 + 1 - 32045 = 2451545.
        int y = year + 4800;
        int c = y / 100, r = y % 100;
        return 146097 * c / 4 + 1461 * r / 4 + (153 * month + 2) / 5 + day - 32045;
    }
    // Julian leap years need no century term: 19 December 1999 gives y 6711 and 2450097 + 1095 +
    // 275 + 19 + 59 = 2451545, the same day as the Gregorian example.
    int y = year + 4712;
    return 1461 * (y / 4) + 365 * (y % 4) + (153 * month + 2) / 5 + day + 59;
}

// Date of a day number in either western calendar; numbers up to 367 are
// day-of-year numbers (year 0).
void WesternFromDayNumber(int32_t n, bool gregorian, int* day, int* month, int* year)
{
    // Small numbers are free for yearless dates, since the earliest dated ones (January of -4000)
    // lie above 260000 in both calendars.
    if (n <= 367) {
        *year = 0;
        FromDayOfYearNumber(n, day, month);
        return;
    }
    // Counts in quarter days, so that a year of 365.25 days is the whole number 1461. The 64-bit
    // type keeps 4 * n from overflowing for large day numbers.
    int64_t a = gregorian ? 4 * int64_t(n) + 128179 : 4 * int64_t(n) - 237;
    int64_t cycle = gregorian ? 146097 : 146100;
    int q1 = int(a / cycle), r1 = int(a % cycle);
    // Moves to the last quarter of the day, so the division puts each day in its right year. Day
    // 365 of a four-year cycle is 1460 quarters, still year 0; as 1463 it is day 0 of year 1.
    int x = r1 | 3;
    int y = x / 1461 + 100 * q1 - (gregorian ? 4800 : 4712);
    int t = 5 * ((x % 1461) / 4) + 2;
    // Undoes the month formula: 2451545 leaves day 306 of the March year 1999, so t is 1532, m is
    // 10 and the day 1. That is January, which belongs to the next year, 2000.
    int m = t / 153;
    *day = (t % 153) / 5 + 1;
    if (m < 10) {
        *month = m + 3;
    } else {
        *month = m - 9;
        ++y;
    }
    // There is no year 0 in the result: the internal 0 becomes -1, that is 1 BC.
    if (y < 1)
        --y;
    *year = y;
}

} // namespace

// ---- Day-of-year numbers ----------------------------------------------------

int32_t DayOfYearNumber(int day, int month)
{
    int m = month >= 3 ? month - 3 : month + 9;
    if (day == 0)
        day = 1;
    // Counting from March gives a date the same number in leap and common years. 1 March is 2, 1
    // January 308 and 29 February, the last, 367; 0 stays free for "cannot be converted".
    return (153 * m + 2) / 5 + day + 1;
}

void FromDayOfYearNumber(int32_t n, int* day, int* month)
{
    // A month of 0 tells the caller that the number is no day of the year.
    if (n < 1 || n > 367) {
        *day = *month = 0;
        return;
    }
    int x = 5 * int(n) - 8;
    int m = x / 153;
    *day = (x % 153) / 5 + 1;
    *month = m < 10 ? m + 3 : m - 9;
}

// ---- Base part texts ----------------------------------------------------------

bool CCalendar::IsCJKLanguage() const
{
    WORD primary = PRIMARYLANGID(m_lang);
    return primary == kLangChinese || primary == kLangJapanese || primary == kLangKorean;
}

// Writes the number followed by its day, month or year sign, chosen by part (0, 1, 2); Chinese and
// Japanese share the signs. For a negative year the BC word comes before the number. Returns the
// length, or 0 when a piece does not fit.
int CCalendar::FormatCJKPart(wchar_t* buf, wchar_t* end, int value, int part)
{
    static const wchar_t kChinese[3] = {0x65E5, 0x6708, 0x5E74};  // day, month, year
    static const wchar_t kKorean[3] = {0xC77C, 0xC6D4, 0xB144};
    wchar_t* pos = buf;
    if (part == 2 && value < 0) {
        const std::wstring& bc = LanguageBCWord();
        if (!datetext::Append(buf, end, &pos, bc.c_str(), int(bc.size())))
            return 0;
    }
    int n = datetext::WriteNumber(pos, end, value < 0 ? -value : value, 0);
    if (n == 0)
        return 0;
    pos += n;
    wchar_t mark = PRIMARYLANGID(m_lang) == kLangKorean ? kKorean[part] : kChinese[part];
    if (!datetext::Append(buf, end, &pos, &mark, 1))
        return 0;
    return int(pos - buf);
}

// In forms 3 and 4 the day argument is a whole day number, not a day of the month. 2451545 % 7 is
// 5, which selects the sixth name, Saturday.
int CCalendar::FormatDay(wchar_t* buf, wchar_t* end, int day, int form)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (day < 1 || buf + 3 > end)
        return 0;
    if (IsCJKLanguage())
        return FormatCJKPart(buf, end, day, 0);
    if (form == 1 || form == 2)
        return datetext::WriteNumber(buf, end, day, form == 2 ? 2 : 0);
    if (form == 3 || form == 4) {
        // Weekday name of a day number; remainder 0 is Monday.
        LCTYPE type = (form == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + LCTYPE(day % 7);
        int n = GetLocaleInfoW(MAKELCID(m_lang, SORT_DEFAULT), type, buf, int(end - buf));
        // The count from GetLocaleInfoW includes the closing zero, which the returned length
        // leaves out.
        return n > 0 ? n - 1 : 0;
    }
    return 0;
}

int CCalendar::FormatMonth(wchar_t* buf, wchar_t* end, int month, int form, int caseMode)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (month < 1 || month > 12 || buf + 3 > end)
        return 0;
    if (IsCJKLanguage())
        return FormatCJKPart(buf, end, month, 1);
    if (form == 1 || form == 2)
        return datetext::WriteNumber(buf, end, month, form == 2 ? 2 : 0);
    const wchar_t* name;
    int len;
    if (PRIMARYLANGID(m_lang) == kLangEnglish || IsDateLanguageEnglish()) {
        const std::wstring& s = EnglishMonthName(month);
        name = s.c_str();
        // The short English form is the first three letters of the full name.
        len = form == 4 ? int(s.size()) : 3;
    } else {
        const std::wstring& s = LanguageMonthName(month, form == 4);
        name = s.c_str();
        len = datetext::FirstAlternativeLength(s);
    }
    wchar_t* pos = buf;
    if (!datetext::Append(buf, end, &pos, name, len))
        return 0;
    datetext::ApplyCase(buf, len, caseMode);
    return len;
}

int CCalendar::FormatYear(wchar_t* buf, wchar_t* end, int year, int form)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (year == 0 || year < -4000 || year > 3000 || buf + 6 > end)
        return 0;
    if (IsCJKLanguage())
        return FormatCJKPart(buf, end, year, 2);
    int abs = year < 0 ? -year : year;
    int n;
    if (form == 1 || form == 2)
        n = datetext::WriteNumber(buf, end, abs % 100, form == 2 ? 2 : 0);
    else
        n = datetext::WriteNumber(buf, end, abs, form == 3 ? 0 : 4);
    if (n == 0 || year > 0)
        return n;
    wchar_t* pos = buf + n;
    bool english = PRIMARYLANGID(m_lang) == kLangEnglish || IsDateLanguageEnglish();
    const std::wstring& word = LanguageBCWord();
    // A length of 0 selects the plain "BC" below, both for English and when the library has no
    // word.
    int wordLen = english ? 0 : int(word.size());
    const wchar_t* bc = wordLen ? word.c_str() : L"BC";
    if (!wordLen)
        wordLen = 2;
    // When the suffix does not fit, the text is cut back to the number, since the blank may
    // already have been added.
    if (!datetext::Append(buf, end, &pos, L" ", 1) || !datetext::Append(buf, end, &pos, bc, wordLen)) {
        buf[n] = 0;
        return n;
    }
    return int(pos - buf);
}

// ---- Western calendars --------------------------------------------------------

BOOL CWesternCalendar::IsValidDay(int day, int month, int year)
{
    // The month test must come first: it guards the index into kMonthLengths.
    if (!IsValidMonth(month, year) || day < 1)
        return FALSE;
    int len = kMonthLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= len;
}

BOOL CGregorianCalendar::IsLeapYear(int year)
{
    // Years before Christ shift by one, as no year 0 lies between: -1 becomes 0 and -5 becomes -4,
    // both leap years.
    int y = year < 0 ? year + 1 : year;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int32_t CGregorianCalendar::ToDayNumber(int day, int month, int year, int)
{
    return WesternToDayNumber(day, month, year, true);
}

int CGregorianCalendar::FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t)
{
    WesternFromDayNumber(n, true, day, month, year);
    return 0;
}

// Follows the irregular early leap years: every third year from -43 to -10 (-43, -40, ... -10),
// none from -9 to 7, then every fourth from 8 on. Before -44 the shifted four-year rule holds, so
// -45 is a leap year. WesternToDayNumber does not ask this function; it counts a regular four-year
// cycle throughout.
BOOL CJulianCalendar::IsLeapYear(int year)
{
    if (year >= 8)
        return year % 4 == 0;
    if (year >= -8)
        return FALSE;
    if (year >= -44)
        return (year + 1) % 3 == 0;
    return (year + 1) % 4 == 0;
}

int32_t CJulianCalendar::ToDayNumber(int day, int month, int year, int)
{
    return WesternToDayNumber(day, month, year, false);
}

int CJulianCalendar::FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t)
{
    WesternFromDayNumber(n, false, day, month, year);
    return 0;
}

// ---- Numerals, digits, separators -------------------------------------------------

int CJKNumeralValue(wchar_t ch)
{
    for (const Numeral& n : kNumerals)
        if (n.ch == ch)
            return n.value;
    // Not 0, because 0 is the value of a table entry.
    return -1;
}

bool IsUnicodeDigit(wchar_t ch)
{
    if (ch <= 0x0039)
        return ch >= 0x0030;
    for (const auto& r : kDigitRanges)
        if (ch >= r[0] && ch <= r[1])
            return true;
    return false;
}

// Expects a character that IsUnicodeDigit accepts; others are not refused and give a meaningless
// distance, such as 17 for "A".
int DigitValue(wchar_t ch)
{
    wchar_t zero = 0;
    for (wchar_t z : kDigitZeros)
        if (z <= ch)
            zero = z;
    return zero ? int(ch - zero) : 0;
}

bool IsCJKNumeral(wchar_t ch)
{
    return IsUnicodeDigit(ch) || (ch >= 0x4E00 && CJKNumeralValue(ch) >= 0);
}

bool IsDateSeparatorSpace(wchar_t ch)
{
    // The range from 0x2000 also takes in hyphens, dashes and quotation marks. Tabs and line ends
    // are not separators.
    return ch == 0x0020 || ch == 0x00A0 || (ch >= 0x2000 && ch <= 0x202F) || ch == 0x3000;
}

// Tries leading ASCII digits first; if they give nothing above 0, reads CJK numerals and
// full-width digits from the start. Reading stops at the first other character, so a following
// month or year sign does no harm. Without a number the result is 0.
int ParseCJKNumber(const wchar_t* start, const wchar_t* end)
{
    // Values are kept below this bound so that no text can overflow them.
    const int kLimit = 100000000;
    int v = 0;
    for (const wchar_t* p = start; p < end && *p >= L'0' && *p <= L'9'; ++p)
        if (v < kLimit)
            v = v * 10 + (*p - L'0');
    if (v > 0)
        return v;
    v = 0;
    // True while only plain digits have been read, which then append: one, nine gives 19. After a
    // unit they add instead: two, ten, three gives 2, 20, 23.
    bool positional = true;
    for (const wchar_t* p = start; p < end; ++p) {
        wchar_t ch = *p;
        if (ch >= 0xFF10 && ch <= 0xFF19) {
            v = v * 10 + (ch - 0xFF10);
        } else {
            int value = ch >= 0x4E00 ? CJKNumeralValue(ch) : -1;
            if (value < 0)
                break;
            if (value == 0 || value == 20) {
                // These signs start the value afresh, and a digit after them is added: the sign
                // for 20 and then five gives 25.
                v = value;
                positional = false;
            } else if (value == 10 || value == 100 || value == 1000) {
                positional = false;
                v = v == 0 ? value : v * value;
            } else {
                v = positional ? 10 * v + value : v + value;
            }
        }
        if (v >= kLimit)
            return kLimit;
    }
    return v;
}

// An era's first year may be written with this sign instead of a numeral; ParseCJKNumber would
// read it as 0.
bool IsFirstEraYear(const wchar_t* p, const wchar_t* end)
{
    return end - p >= 2 && p[0] == 0x5143 && p[1] == 0x5E74;
}

// Meant for 1 to 99, as the tens digit indexes kNumerals. 23 becomes two, ten, three; 15 becomes
// ten, five, with no "one" before the ten. 0 writes no sign and returns 0.
int WriteCJKNumber(wchar_t* buf, wchar_t* end, int n)
{
    wchar_t tmp[4];
    int len = 0;
    int t = n / 10;
    if (t >= 2)
        tmp[len++] = kNumerals[t].ch;
    if (t >= 1)
        tmp[len++] = 0x5341;
    if (n % 10)
        tmp[len++] = kNumerals[n % 10].ch;
    wchar_t* pos = buf;
    return datetext::Append(buf, end, &pos, tmp, len) ? len : 0;
}
