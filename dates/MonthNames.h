// dates/MonthNames.h
// The month names of report layouts (calendar pages and lists), built at
// start-up from the built-in English list and the user-interface language's
// list; the small date routines of the consistency checks (month lengths, a
// running day count); and the trimming of trailing characters.
// Invariants:
//  (1) after InitDateKeywordTables every one of the 24 names is a
//      zero-terminated text (possibly empty) that lives until exit;
//  (2) SplitKeywordList writes only inside the two texts it is given.
#ifndef KYV_DATES_MONTHNAMES_H
#define KYV_DATES_MONTHNAMES_H

#include <windows.h>

#include "afx/afx.h"

enum { kReportMonthNames = 24 };  // 0..11 short, 12..23 full names

// Fills the month-name table from the built-in list, then from the language
// library's list (string 6201, 24 names separated by '|'). Names the
// language's list does not give keep their built-in text.
void InitDateKeywordTables();
// Name i (0..23) of the table; "" for a bad index.
const wchar_t* ReportMonthName(int i);
// Upper-case form of name i (0..23), for comparisons with typed text.
const wchar_t* ReportMonthNameUpper(int i);

// Copies source into upper (which must hold wcslen(source) + 1 units) and
// upper-cases it; then cuts source and upper at each '|' (the '|' becomes a
// terminator) and stores a pointer to each of the first count pieces of each
// text in names and upperNames. Missing pieces point at the end of the text.
void SplitKeywordList(wchar_t* source, const wchar_t** names, wchar_t* upper, const wchar_t** upperNames,
                      int count);

int DaysInFebruary(int year);   // Julian rule up to 1752, Gregorian from 1753; 29 for year 0
int DaysInMonth(int month, int year);
// Days from 1 January of year 1 to the date, counting that day as 1.
long DayNumberFromDate(int year, int month, int day);

// Removes trailing white space (and any character of chars when given) from
// source (or target itself when source is null), looking at no character
// after lastIndex when 0 < lastIndex < the text's last index; lastIndex 0
// gives an empty text. The kept text is written to target.
void TrimRight(wchar_t* target, const wchar_t* source, const wchar_t* chars, int lastIndex);
// TrimRight in place on a string, over its whole length.
void TrimRightCString(CString& s, const wchar_t* chars);

#endif
