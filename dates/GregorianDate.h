// dates/GregorianDate.h
// The year, month and day of a date's first part as they fall in the
// Gregorian calendar, whatever calendar the date was entered in (Julian,
// Japanese era with its lunisolar months). Reports that place events by
// month and day, or compare years across calendars, read dates through
// this, never through the parts as typed.
// Invariants:
//  (1) a part the date does not have stays 0: a date without a day gives
//      day 0, one without a year gives year 0 (its month and day are kept
//      as typed, since a yearless date has no place in any other calendar);
//  (2) a month without a day is placed by its first day (a Julian or
//      lunisolar month is the Gregorian month its first day falls in);
//  (3) a status word, a text-only date or an empty one gives all 0.
// Calls: the date library's Gregorian calendar (day numbers).
#ifndef KYV_DATES_GREGORIANDATE_H
#define KYV_DATES_GREGORIANDATE_H

class CDate;

struct GregorianDay {
    int year = 0;    // negative = BC, 0 = none
    int month = 0;   // 1..12, 0 = none
    int day = 0;     // 1..31, 0 = none
};

// The Gregorian parts of the date's first part, keeps (1)-(3).
GregorianDay ToGregorianDay(const CDate& date);

#endif
