// dates/DateLibrary.h
// The date library's process-wide tables: the calendar table, the keyword
// tables in English (built in) and in the user-interface language (loaded
// from the language library), the form-selection flags, the gender table
// and the default date order; and their start-up and shut-down.
// Invariants:
//  (1) the tables are filled once by InitDateLibrary(TRUE, ...) and read by
//      every value afterwards; InitDateLibrary(FALSE, ...) empties them;
//  (2) every keyword text is upper case (the position string excepted) and
//      may hold alternatives separated by ';';
//  (3) a calendar slot is never null while the library is started
//      (slots 1, 2, 6), the others are always null.
// Calls: LoadStringForLanguage-style reads of the language library, the
// calendar objects, the locale's short-date order.
#ifndef KYV_DATES_DATELIBRARY_H
#define KYV_DATES_DATELIBRARY_H

#include <windows.h>
#include <string>

#include "dates/Calendar.h"

enum { kQualifierCount = 13, kStatusCount = 20, kKeywordForms = 4, kCalendarSlots = 9 };

// Starts (start TRUE) or shuts down (FALSE) the date library. lang is the
// primary language id of the user-interface language, strings the language
// library, eraModule the module holding the era table resource.
void InitDateLibrary(BOOL start, WORD lang, HMODULE strings, HMODULE eraModule);

// Calendar of a table index 0..8; null for an empty slot or a bad index.
CCalendar* GetDateCalendar(int index);
WORD GetDateLanguage();         // user-interface language id of the library
HMODULE GetDateStringModule();  // the language library the library reads
bool IsDateLanguageEnglish();   // the user-interface language is English
int GetDefaultDateOrder();      // 0 MDY, 1 DMY, 2 YMD

// Keyword tables. English tables are always present; the language tables
// are empty for English. Indexes: month 1..12, qualifier 0..12, status
// 0..19, form 0..3.
const std::wstring& EnglishMonthName(int month);
const std::wstring& LanguageMonthName(int month, bool full);
const std::wstring& EnglishQualifierWord(int q);
const std::wstring& LanguageQualifierWord(int form, int q);
const std::wstring& EnglishStatusWord(int s);
const std::wstring& LanguageStatusWord(int form, int s);
// The same tables as arrays for keyword matching: MonthTable 0 English, 1
// language full names, 2 language short names; QualifierTable and
// StatusTable with form -1 for English, else the language form 0..3.
const std::wstring* MonthTable(int which);
const std::wstring* QualifierTable(int form);
const std::wstring* StatusTable(int form);
const std::wstring& QualifierPositions();   // "-bbbbbbbbbb" in English
// The language's BC word (first alternative of its qualifier 8) as stored,
// empty for English.
const std::wstring& LanguageBCWord();
bool QualifierFollowsGender(int q);
bool StatusFollowsGender(int s);
// Gender of an event key: 1 masculine, 2 feminine, 3 neuter, 0 none.
int GetGenderForKey(int key);

// String id in language lang from module, read into a buffer of size units
// (at most 256); empty when missing. The neutral-language retry is the
// caller's choice.
std::wstring LoadDateString(HMODULE module, UINT id, WORD lang, int size = 256);

#endif
