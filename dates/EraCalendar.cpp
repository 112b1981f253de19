// dates/EraCalendar.cpp
// The Japanese era calendar: lunisolar months from 601 to 1872 (the table
// in LunisolarTable.cpp), the Gregorian calendar from 1873, era names from
// the program's era table resource, and era dates written with numerals.
//
// Era table resource (RT_RCDATA, name 512, language 0x11), UTF-16 units:
//   unit 0            type code 513..752
//   units 1..2 (1..4) era name, every unit above 3000; four units only for
//                     names that begin with U+5929 or U+795E
//   next unit         first western year of the era, at most 3000
// Records follow each other without gaps; the resource is 1944 bytes.
//
// Keeps Calendar.h (2) and (3); every table read is bounded by m_eraLen.
// Calls: the western calendars' formulas, the library's qualifier words.
#include "dates/Calendar.h"

#include "dates/DateLibrary.h"
#include "dates/DateText.h"
#include "dates/DateValue.h"

namespace {

// Converts between day numbers and Japanese dates, and reads and writes era years. ToDayNumber and
// FromDayNumber use the lunisolar table for the years it covers and hand other days to a western
// calendar. The constructor copies the era resource into m_era once; the era lookups and
// FormatYear then scan that copy, telling codes, names and years apart by their values. FormatDate
// ties both halves together: it splits a day number with FromDayNumber, then joins the year, month
// and day texts and the qualifier word.
const int kEraNameMin = 3001;  // every name unit is above 3000
const int32_t kFirstLunisolarDay = 1940612;  // 1st day of 601
const int32_t kGregorianSwitchDay = 2405188; // row 1873: the table's end

inline bool IsEraCode(int unit) { return unit >= 513 && unit <= 753; }

// The first word of a row packs two values: the day number of the year's first day in the low 24
// bits, the number of the leap month (0 for none) above them.
inline int32_t RowStart(int row) { return int32_t(g_lunisolarTable[row][0] & 0xFFFFFF); }
inline int RowLeap(int row) { return int(g_lunisolarTable[row][0] >> 24); }
// The index counts months in calendar order, so a leap month has an index of its own and a leap
// year runs to 13. A set bit means 30 days, a clear one 29.
inline int MonthLength(int row, int index) { return (g_lunisolarTable[row][1] >> (index - 1)) & 1 ? 30 : 29; }

} // namespace

CEraCalendar::CEraCalendar(HMODULE eraModule) : CCalendar(eraModule, kLangJapanese), m_eraLen(0)
{
    m_era[0] = 0;
    HRSRC res = FindResourceExW(eraModule, MAKEINTRESOURCEW(10) /* RT_RCDATA */, MAKEINTRESOURCEW(512),
                                MAKELANGID(kLangJapanese, SUBLANG_NEUTRAL));
    // On any failure here m_eraLen stays 0, so the lookups find nothing and FormatYear falls back
    // to plain year numbers.
    if (!res)
        return;
    HGLOBAL mem = LoadResource(eraModule, res);
    DWORD size = SizeofResource(eraModule, res);
    const BYTE* p = mem ? static_cast<const BYTE*>(LockResource(mem)) : nullptr;
    if (!p)
        return;
    int units = int(size / 2);
    if (units > int(sizeof(m_era) / sizeof(m_era[0])))
        units = int(sizeof(m_era) / sizeof(m_era[0]));
    for (int i = 0; i < units; ++i)
        m_era[i] = wchar_t(p[2 * i] | p[2 * i + 1] << 8);  // little-endian units
    m_eraLen = units;
}

BOOL CEraCalendar::IsValidDay(int day, int month, int year)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 30;
}

int32_t CEraCalendar::ToDayNumber(int day, int month, int year, int leap)
{
    if (year < kLunisolarFirstYear || year > 3000)
        return 0;
    // A date without a month or day is placed on the first one.
    if (month == 0)
        month = 1;
    if (day == 0)
        day = 1;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    if (year >= kLunisolarLastYear) {
        CGregorianCalendar gregorian(nullptr, kLangEnglish);
        return gregorian.ToDayNumber(day, month, year, 0);
    }
    // Day 31 passed the check above for the sake of Gregorian years; a lunisolar month has at most
    // 30 days.
    if (day > 30)
        return 0;
    int row = year - kLunisolarFirstYear;
    int L = RowLeap(row);
    // A leap request for a month that is not this year's leap month is taken as the ordinary
    // month.
    if (leap && L != month)
        leap = 0;
    int index = month;
    // The leap month follows the ordinary month of the same number and shifts the later ones by
    // one. With L = 4, month 4 has index 4, leap month 4 has index 5 and month 5 has index 6.
    if ((L > 0 && month > L) || leap)
        ++index;
    int32_t n = RowStart(row);
    for (int i = 1; i < index; ++i)
        n += MonthLength(row, i);
    return n + day - 1;
}

int CEraCalendar::FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t type)
{
    n &= 0x3FFFFF;
    // The type is tested as well as the day, because it forces the Gregorian reading even for days
    // before kGregorianSwitchDay.
    if (type == kCalTypeMeijiAfter1872 || n >= kGregorianSwitchDay) {
        CGregorianCalendar gregorian(nullptr, kLangEnglish);
        return gregorian.FromDayNumber(n, day, month, year, type);
    }
    if (n < kFirstLunisolarDay) {
        CJulianCalendar julian(nullptr, kLangEnglish);
        return julian.FromDayNumber(n, day, month, year, type);
    }
    const int lastRow = kLunisolarLastYear - kLunisolarFirstYear - 1;  // 1872
    // Estimates the year as n / 365.25 - 4712 in fixed point; the product needs 64 bits. Day
    // 1940612 gives 5313 - 4712 = 601, so row 0. Near the end the estimate can be a year too high:
    // 2405187 gives 1873, which the clamp below brings back to 1872.
    int row = int((int64_t(4) * n * 376287347) >> 39) - 4712 - kLunisolarFirstYear;
    if (row > lastRow)
        row = lastRow;
    if (row < 0)
        row = 0;
    // The estimate ignores where the lunisolar year really begins, so these two loops step to the
    // row whose span holds n.
    while (row > 0 && n < RowStart(row))
        --row;
    while (row < lastRow && n >= RowStart(row + 1))
        ++row;
    *year = kLunisolarFirstYear + row;
    int32_t start = RowStart(row);
    int m = 1;
    while (m <= 13 && start + MonthLength(row, m) <= n) {
        start += MonthLength(row, m);
        ++m;
    }
    *day = int(n - start) + 1;
    int L = RowLeap(row);
    int leap = 0;
    // Undoes the index shift of ToDayNumber. With L = 4, index 5 becomes month 4 with a result of
    // 4, and index 6 becomes month 5 with a result of 0.
    if (L > 0 && m == L + 1)
        leap = L;
    if (L > 0 && m > L)
        --m;
    *month = m;
    return leap;
}

int CEraCalendar::FindRecord(int32_t type) const
{
    if (type == kCalTypeMeijiAfter1872)
        type = kCalTypeMeiji;
    for (int i = 0; i + 2 < m_eraLen; ++i)
        if (m_era[i] == type && m_era[i + 1] >= kEraNameMin)
            return i;
    return -1;
}

bool CEraCalendar::IsEraName(const wchar_t* start, int len) const
{
    for (int i = 0; i + len + 1 < m_eraLen; ++i) {
        if (!IsEraCode(m_era[i]))
            continue;
        int k = 0;
        while (k < len && m_era[i + 1 + k] == start[k])
            ++k;
        // The unit after the match must be the record's year; otherwise the text is only the
        // beginning of a longer name.
        if (k == len && m_era[i + 1 + len] < kEraNameMin)
            return true;
    }
    return false;
}

int CEraCalendar::FindEra(const wchar_t* start, const wchar_t* end, int32_t* type) const
{
    *type = 0;
    if (m_eraLen == 0 || start >= end)
        return 0;
    for (int i = 1; i < m_eraLen; ++i) {
        // The unit before a name's first character is its type code, which is why the scan starts
        // at 1.
        if (m_era[i] != *start || !IsEraCode(m_era[i - 1]))
            continue;
        int k = i;
        const wchar_t* t = start;
        while (k < m_eraLen && t < end && m_era[k] == *t) {
            ++k;
            ++t;
        }
        const bool firstYear = IsFirstEraYear(t, end);
        // The era counts only when a year follows it. The match may end inside the name, so the
        // first record in table order that fits the typed characters wins.
        if (t < end && (IsCJKNumeral(*t) || firstYear)) {
            // The record's first year is the unit after its name.
            int y = i;
            while (y < m_eraLen && m_era[y] >= kEraNameMin)
                ++y;
            if (y >= m_eraLen)
                return 0;
            *type = m_era[i - 1];
            // Year 1 is the era's first year itself: year 3 of an era that began in 1868 is 3 +
            // 1868 - 1 = 1870.
            return (firstYear ? 1 : ParseCJKNumber(t, end)) + m_era[y] - 1;
        }
    }
    return 0;
}

int CEraCalendar::FormatDay(wchar_t* buf, wchar_t* end, int day, int type)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (buf + 3 > end)
        return 0;
    // Types above 256 take CJK numerals for 0 to 99; other types and values take ordinary digits.
    int n = type > 256 && day >= 0 && day <= 99 ? WriteCJKNumber(buf, end, day)
                                                 : datetext::WriteNumber(buf, end, day, 0);
    wchar_t* pos = buf + n;
    const wchar_t mark = 0x65E5;
    return datetext::Append(buf, end, &pos, &mark, 1) ? int(pos - buf) : 0;
}

int CEraCalendar::FormatMonth(wchar_t* buf, wchar_t* end, int month, int leap, int type)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (month < 1 || month > 12 || buf + 5 > end)
        return 0;
    wchar_t* pos = buf;
    if (type > 256) {
        const wchar_t leapMark = 0x958F;
        // The leap mark is written only with CJK numerals; with the other types a leap month looks
        // like the ordinary one.
        if (leap)
            datetext::Append(buf, end, &pos, &leapMark, 1);
        pos += WriteCJKNumber(pos, end, month);
    } else {
        pos += datetext::WriteNumber(pos, end, month, 0);
    }
    const wchar_t mark = 0x6708;
    return datetext::Append(buf, end, &pos, &mark, 1) ? int(pos - buf) : 0;
}

int CEraCalendar::FormatYear(wchar_t* buf, wchar_t* end, int year, int type)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (buf + 6 > end)
        return 0;
    wchar_t* pos = buf;
    int record = IsEraCode(type) ? FindRecord(type) : -1;
    if (record >= 0) {
        int y = record + 1;
        while (y < m_eraLen && m_era[y] >= kEraNameMin)
            ++y;
        // A record cut off before its year unit cannot give an era year, so nothing is returned
        // for it.
        if (y >= m_eraLen || !datetext::Append(buf, end, &pos, m_era + record + 1, y - record - 1))
            return 0;
        // An era's first year is written 元年, its later years in numerals.
        int eraYear = year - m_era[y] + 1;
        const wchar_t first = 0x5143;
        if (eraYear == 1)
            datetext::Append(buf, end, &pos, &first, 1);
        else
            pos += (eraYear >= 2 && eraYear <= 99) ? WriteCJKNumber(pos, end, eraYear)
                                                   : datetext::WriteNumber(pos, end, eraYear, 0);
    } else if (type > 256 && !IsEraCode(type) && year >= 0 && year <= 99) {
        pos += WriteCJKNumber(pos, end, year);
    } else {
        // Western years, and era codes without a usable record: the year
        // as a number (an era year without its name would mislead).
        if (year == 0 || year < -4000 || year > 3000)
            return 0;
        if (year < 0) {
            std::wstring bc = LoadDateString(m_strings, 11008, GetLanguage());
            datetext::Append(buf, end, &pos, bc.c_str(), datetext::FirstAlternativeLength(bc));
        }
        pos += datetext::WriteNumber(pos, end, year, 0);
    }
    const wchar_t mark = 0x5E74;
    return datetext::Append(buf, end, &pos, &mark, 1) ? int(pos - buf) : 0;
}

int CEraCalendar::FormatDate(wchar_t* buf, wchar_t* end, const CDateValue& value)
{
    if (buf >= end)
        return 0;
    *buf = 0;
    if (value.First.DayNumber < 1000)
        return 0;
    // The qualifier word: the language's first-form text, its second
    // alternative when it has one; none with the English user interface.
    const wchar_t* word = L"";
    int wordLen = 0;
    wchar_t position = L'-';
    int q = value.Qualifier;
    if (!IsDateLanguageEnglish() && q >= 1 && q <= 10) {
        const std::wstring& w = LanguageQualifierWord(0, q);
        size_t semi = w.find(L';');
        if (semi == std::wstring::npos) {
            word = w.c_str();
            wordLen = int(w.size());
        } else {
            // With several alternatives the second is taken: "a;b;c" gives "b".
            word = w.c_str() + semi + 1;
            size_t next = w.find(L';', semi + 1);
            wordLen = int((next == std::wstring::npos ? w.size() : next) - semi - 1);
        }
        const std::wstring& positions = QualifierPositions();
        // The letter at the qualifier's index places the word: 'b' before the date, 'a' after it.
        // With any other letter, or none for this qualifier, the word is left out.
        if (size_t(q) < positions.size())
            position = positions[q];
    }
    int day = 0, month = 0, year = 0;
    int32_t type = value.First.CalendarType;
    int leap = FromDayNumber(value.First.DayNumber, &day, &month, &year, type);
    // Must come after FromDayNumber, which needs the original type to choose the Gregorian
    // calendar; the era name is that of plain Meiji.
    if (type == kCalTypeMeijiAfter1872)
        type = kCalTypeMeiji;
    wchar_t* pos = buf;
    if (position == L'b')
        datetext::Append(buf, end, &pos, word, wordLen);
    pos += FormatYear(pos, end, year, type);
    // FromDayNumber yields a month and day even when the date has none, so these flags decide what
    // is written.
    if (!(value.First.Flags & 0x0400))
        pos += FormatMonth(pos, end, month, leap, type);
    if (!(value.First.Flags & 0x0200))
        pos += FormatDay(pos, end, day, type);
    if (position == L'a')
        datetext::Append(buf, end, &pos, word, wordLen);
    return int(pos - buf);
}
