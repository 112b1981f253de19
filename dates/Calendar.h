// dates/Calendar.h
// The three shared calendar objects of the date library (Gregorian, Julian,
// Japanese era), and the character classes the date readers share: CJK
// numerals, date separators and the digits of the scripts we read.
// Invariants:
//  (1) day numbers are Julian Day Numbers (1 January 2000 Gregorian is
//      2451545); numbers 1..367 are day-of-year numbers of dates without a
//      year (1 March is 2, 29 February 367) and are never real days;
//  (2) every conversion is total: a date it cannot convert gives 0, a text
//      that does not fit gives 0 characters, nothing throws or asserts;
//  (3) the era table is read-only after construction; a missing era
//      resource leaves it empty, so no era is found and none is written.
// Calls: the lunisolar table (LunisolarTable.cpp), string resources of the
// language library, the era resource of the program's own module.
#ifndef KYV_DATES_CALENDAR_H
#define KYV_DATES_CALENDAR_H

#include <windows.h>
#include <stdint.h>

class CDateValue;

// Primary language ids the calendars and formatter test for.
enum : WORD {
    kLangChinese = 0x04, kLangEnglish = 0x09, kLangJapanese = 0x11, kLangKorean = 0x12,
};

// Calendar type codes of a date part.
enum : int32_t {
    kCalTypeGregorian = 257, kCalTypeJulian = 258,
    kCalTypeEraFirst = 512,       // 512 = era calendar without a named era
    kCalTypeMeijiAfter1872 = 753, // Meiji date after 1872: Gregorian rules, shown as 518
    kCalTypeMeiji = 518,
};

// Calendar kinds (GetKind) and indexes of the library's calendar table.
enum : int { kCalendarGregorian = 1, kCalendarJulian = 2, kCalendarEra = 6 };

class CCalendar {
public:
    CCalendar(HMODULE strings, WORD lang) : m_strings(strings), m_lang(lang) {}
    virtual ~CCalendar() {}

    virtual BOOL IsLeapYear(int year) = 0;
    virtual BOOL IsValidMonth(int month, int year) = 0;                    // 1..12
    virtual BOOL IsValidDay(int day, int month, int year) = 0;
    // Day number of the date, 0 when it cannot be converted. leap: the era
    // calendar's leap-month flag, ignored by the western calendars.
    virtual int32_t ToDayNumber(int day, int month, int year, int leap) = 0;
    // Date of a day number; returns the leap-month flag (era) or 0.
    virtual int FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t type) = 0;
    // Text of one part into [buf, end), zero-terminated; characters written.
    // Western: form as in the pattern language; era: a/b are the type code
    // (day, year) or the leap flag and type code (month).
    virtual int FormatDay(wchar_t* buf, wchar_t* end, int day, int form);
    virtual int FormatMonth(wchar_t* buf, wchar_t* end, int month, int form, int caseMode);
    virtual int FormatYear(wchar_t* buf, wchar_t* end, int year, int form);
    // Whole date; 0 = not handled (only the era calendar handles it).
    virtual int FormatDate(wchar_t* buf, wchar_t* end, const CDateValue& value) { return 0; }
    virtual int GetKind() = 0;

    WORD GetLanguage() const { return m_lang; }
    WORD SetLanguage(WORD lang) { WORD old = m_lang; m_lang = lang; return old; }
    HMODULE GetStringModule() const { return m_strings; }

protected:
    bool IsCJKLanguage() const;
    // Writes "%d" plus the CJK part character (day/month/year of the
    // language); 0 when it does not fit.
    int FormatCJKPart(wchar_t* buf, wchar_t* end, int value, int part);

    HMODULE m_strings;  // module of the language strings
    WORD m_lang;        // primary language id of the texts written
};

// Shared by the two western calendars: day checks, part texts.
class CWesternCalendar : public CCalendar {
public:
    using CCalendar::CCalendar;
    BOOL IsValidMonth(int month, int year) override { return month >= 1 && month <= 12; }
    BOOL IsValidDay(int day, int month, int year) override;
};

class CGregorianCalendar : public CWesternCalendar {
public:
    using CWesternCalendar::CWesternCalendar;
    BOOL IsLeapYear(int year) override;
    int32_t ToDayNumber(int day, int month, int year, int leap) override;
    int FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t type) override;
    int GetKind() override { return kCalendarGregorian; }
};

class CJulianCalendar : public CWesternCalendar {
public:
    using CWesternCalendar::CWesternCalendar;
    BOOL IsLeapYear(int year) override;
    int32_t ToDayNumber(int day, int month, int year, int leap) override;
    int FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t type) override;
    int GetKind() override { return kCalendarJulian; }
};

// Japanese era calendar: the lunisolar months from 601 to 1872, Gregorian
// from 1873; era names from the program's era table resource.
class CEraCalendar : public CCalendar {
public:
    // Loads the era table (RT_RCDATA 512, language 0x11) from eraModule.
    explicit CEraCalendar(HMODULE eraModule);
    BOOL IsLeapYear(int year) override { return FALSE; }
    BOOL IsValidMonth(int month, int year) override { return month >= 1 && month <= 12; }
    BOOL IsValidDay(int day, int month, int year) override;
    int32_t ToDayNumber(int day, int month, int year, int leap) override;
    int FromDayNumber(int32_t n, int* day, int* month, int* year, int32_t type) override;
    int FormatDay(wchar_t* buf, wchar_t* end, int day, int type) override;
    int FormatMonth(wchar_t* buf, wchar_t* end, int month, int leap, int type) override;
    int FormatYear(wchar_t* buf, wchar_t* end, int year, int type) override;
    int FormatDate(wchar_t* buf, wchar_t* end, const CDateValue& value) override;
    int GetKind() override { return kCalendarEra; }

    const wchar_t* GetEraData() const { return m_era; }
    int GetEraDataLength() const { return m_eraLen; }
    // Finds the era name that [start, end) begins with (the name must be
    // followed by a numeral, or by 元年, inside the text); returns the
    // western year of the era year written after it and sets *type to the
    // era's code, or returns 0 with *type 0.
    int FindEra(const wchar_t* start, const wchar_t* end, int32_t* type) const;
    // True when [start, start + len) is exactly one era's whole name.
    bool IsEraName(const wchar_t* start, int len) const;

private:
    // Index of the record of an era code in m_era (its code unit), -1 none.
    int FindRecord(int32_t type) const;

    wchar_t m_era[1024];  // era table units, copied from the resource
    int m_eraLen;         // units in m_era, 0 when the resource is missing
};

// ---- Lunisolar table (601..1873) -------------------------------------------
enum { kLunisolarFirstYear = 601, kLunisolarLastYear = 1873 };
// Row of a year 601..1873: word 1 = start day number (bits 0-23) and leap
// month (bits 24-31), word 2 = month lengths (bit i set: month i+1 has 30).
extern const uint32_t g_lunisolarTable[kLunisolarLastYear - kLunisolarFirstYear + 1][2];

// ---- Character classes of the date readers ---------------------------------
bool IsCJKNumeral(wchar_t ch);           // a digit or one of the 20 numerals
bool IsDateSeparatorSpace(wchar_t ch);   // U+0020, U+00A0, U+2000..U+202F, U+3000
bool IsUnicodeDigit(wchar_t ch);
int DigitValue(wchar_t ch);              // value of a digit (distance from its zero)
int CJKNumeralValue(wchar_t ch);         // value of one of the 20 numerals, -1 none
// Value of the number written at [start, end): ASCII digits, or CJK
// numerals; stops at the first other character. 0 when none.
int ParseCJKNumber(const wchar_t* start, const wchar_t* end);
// True when [p, end) begins with 元年, the first year of an era written
// with 元 in place of its number (大正元年 is 大正 year 1).
bool IsFirstEraYear(const wchar_t* p, const wchar_t* end);
// Writes n (0..99) with CJK numerals (10 is 十, 21 二十一); characters written.
int WriteCJKNumber(wchar_t* buf, wchar_t* end, int n);

// Day-of-year number (1..367) of a date without a year; day 0 counts as 1.
int32_t DayOfYearNumber(int day, int month);
// Day and month of a day-of-year number 1..367.
void FromDayOfYearNumber(int32_t n, int* day, int* month);

#endif
