// db/engine/DateCodec.h
// The stored date: the 12-byte form in which every date of every record of
// the family file is kept, and its two directions from and to the date
// library's value. Dates kept as text live in string pool A (part kind 3);
// the codec reaches the pool only through the two callbacks it is given, so
// it knows nothing of the store.
//
// Stored date (bytes; day numbers are Julian Day Numbers, 24 bits LE):
//   byte   content
//   0      form byte: bits 0-3 kind (0 empty, 1 status word, 2 single date
//          or text, 3 range, 4 range whose qualifier is 9 "from"); bits 4-5
//          form (1 numeric, 2 text); bits 6-7 1 when a second date follows.
//          Written values: 0x00, 0x01, 0x12, 0x22, 0x53, 0x54
//   1      status form: status word index 1..19; numeric: qualifier 0..12
//          (11 between stands in a kind-3 range: a reader that knows only
//          0..10 keeps its qualifier 0 and reads the two dates as either-or)
//   2      numeric: low byte of the first calendar code (257 Gregorian, 258
//          Julian, 512 + era); text form: bytes 2-5 the text's pool
//          position (LE, unaligned)
//   3      numeric: bits 0-3 calendar code bits 8-11; bit 4 extra flag;
//          bits 5, 6, 7 no day, no month, no year of the first date
//   4-6    numeric: the first day number
//   7      second date: low byte of its calendar code
//   8      second date: bits 0-3 calendar bits 8-11; bit 4 unused; bits 5-7
//          its no-day, no-month, no-year flags
//   9-11   second date: its day number
// Invariants:
//  (1) an empty date writes byte 0 only; bytes 1-11 keep what the record
//      held and are never read for kind 0;
//  (2) a date whose flags hold anything beyond no-day/no-month/no-year, or
//      that has no first day number, is kept as its typed text, so what the
//      parser could not read comes back exactly as typed and is parsed again;
//  (3) the context is set last when decoding, so qualifiers and status words
//      are checked against it.
// Calls: the date value and parser (dates/DateValue.h).
#ifndef KYV_DB_ENGINE_DATECODEC_H
#define KYV_DB_ENGINE_DATECODEC_H

#include "dates/DateValue.h"

#include <cstdint>
#include <functional>
#include <string>

constexpr int kStoredDateSize = 12;

// Adds a date text to the pool; its position, 0 when it cannot be stored.
using DateTextWriter = std::function<int32_t(const std::wstring& text)>;
// The pool text at a position, empty when it cannot be read.
using DateTextReader = std::function<std::wstring(int32_t position)>;

// Writes the value (null: an empty date) into the 12 bytes.
void EncodeDateValue(const CDateValue* value, uint8_t* out, const DateTextWriter& addText);
// Fills the value from the 12 bytes with the given context. Kinds outside
// 1..4 give an empty value.
void DecodeDateValue(const uint8_t* in, CDateValue& value, int context, const DateTextReader& readText);

#endif
