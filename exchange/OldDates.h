// exchange/OldDates.h
// Dates of the older family files (6 bytes) turned into date values.
//
// Old date, given as parts (bit 0 of byte 0 clear):
//   bytes 0-1  year << 3 (16 bits); bit 2 of byte 0: the year is negative
//   byte 2     month << 3; bit 2: the date's additional flag. A month of
//              13..29 is a status word instead of a date (13..26 give
//              status words 1..14, 27 gives 16, 29 gives 15, 28 none)
//   byte 3     day << 3
//   byte 4     second month << 3 (a range); bits 0-2 the qualifier
//              (1 after, 2 before, 3 about, 4 calculated, 6 estimated,
//              5 the ordinance's own value: submitted for a baptism (A),
//              in process for an endowment (E), none for other letters)
//   byte 5     years the range spans (second year = year + byte 5)
// Old date given as text (bit 0 of byte 0 set): bytes 2-5 the position of
// a name string holding the date's text, parsed by the date engine.
// A date whose parts cannot be a date (month 30 or 31, a day the month
// does not have, a year outside the date engine's range) is refused: the
// result is an empty date and the caller counts it.
#ifndef KYV_EXCHANGE_OLDDATES_H
#define KYV_EXCHANGE_OLDDATES_H

#include "dates/Date.h"

#include <cstdint>
#include <functional>
#include <string>

// The text of the name string at a position (empty when none).
using OldStringReader = std::function<std::wstring(int32_t position)>;

// Converts an old date; letter is the event's or ordinance's letter (A, E,
// P, p, S give qualifier 5 its meaning). False when the date was refused
// (out is then empty); an empty old date is not refused.
bool ConvertOldDate(const uint8_t* old, char letter, const OldStringReader& read, CDate& out);
// A 4.x period: the first date and a second one that ends it (used only
// when byte 0 of the second is not 0). False when either part was refused.
bool ConvertOldPeriod(const uint8_t* first, const uint8_t* second, char letter, const OldStringReader& read,
                      CDate& out);

#endif
