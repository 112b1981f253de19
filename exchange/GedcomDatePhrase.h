// exchange/GedcomDatePhrase.h
// The GEDCOM import's rule for dates that GEDCOM's own date grammar cannot
// mean but the date library would read as some other date: "32 JAN 1800"
// (a day no month has, which the library takes for the year 32 or 1800)
// and "-5 MAR -1200" (GEDCOM has no minus signs; the library skips them and
// reads 5 March 1200). Such a value is kept as a date phrase, its text in
// parentheses, the form GEDCOM gives a date that is not understood.
// Invariants:
//  (1) the value's own text is kept whole inside the parentheses;
//  (2) the phrase stays text when the family file reads it back (a date
//      kept as text is parsed again on every load), and an export writes it
//      as a GEDCOM date phrase;
//  (3) only the import applies the rule: dates typed in the program are the
//      date library's alone ("1900 -1910" is a date there).
// Calls: nothing but the standard library.
#ifndef KYV_EXCHANGE_GEDCOMDATEPHRASE_H
#define KYV_EXCHANGE_GEDCOMDATEPHRASE_H

#include <string>

// The phrase "(value)" when the DATE value holds a day (one or two digits
// before a month name) outside 1..31, or a minus sign that starts a number at the start of the
// value or after a word; empty when the value is to be read as it is.
std::wstring GedcomImpossibleDatePhrase(const std::wstring& value);

#endif
