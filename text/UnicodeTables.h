// text/UnicodeTables.h
// Declarations of the generated character tables (dates/UnicodeTables.cpp,
// written by tools/gen_unicode_tables.py). Only dates/Unicode.cpp reads them.
#ifndef KYV_TEXT_UNICODETABLES_H
#define KYV_TEXT_UNICODETABLES_H

#include <cstddef>
#include <cstdint>

namespace unitables {

// Two-stage tables: block (ch >> kBlockShift) of the index names the row of
// kBlockSize values that holds ch at (ch & (kBlockSize - 1)).
const int kBlockShift = 6;
const int kBlockSize = 1 << kBlockShift;

// Flags of g_classBlocks.
enum : uint16_t {
    F_LETTER = 0x001,     // letter test
    F_UPPER = 0x002,      // upper-case letter
    F_LOWER = 0x004,      // lower-case letter
    F_DIGIT = 0x008,      // digit test
    F_SYMBOL = 0x010,     // symbol (general category S)
    F_PUNCT = 0x020,      // punctuation (general category P)
    F_SPACE = 0x040,      // space test
    F_DIACRITIC = 0x080,  // spacing diacritic (modifier symbol)
    F_COMBINING = 0x100,  // combining-mark test
    F_NOSPACE = 0x200,    // script written without spaces between words
};

// Class bytes of U+0000..U+00FF: 0x01 letter, 0x02 upper-case, 0x04
// lower-case, 0x08 digit, 0x10 symbol, 0x20 punctuation, 0x40 space,
// 0x80 diacritic (tests combine bits, see the Latin-1 handler).
extern const uint8_t g_latin1Class[256];

extern const uint8_t g_classBlockOf[65536 / kBlockSize];
extern const uint16_t g_classBlocks[][kBlockSize];
// Case mappings: target = ch + value (modulo 65536).
extern const uint8_t g_upperBlockOf[65536 / kBlockSize];
extern const uint16_t g_upperBlocks[][kBlockSize];
extern const uint8_t g_lowerBlockOf[65536 / kBlockSize];
extern const uint16_t g_lowerBlocks[][kBlockSize];

// Canonical decompositions, sorted by character: nLength units of
// g_decompositionPool from nOffset, the base character first.
struct Decomposition {
    uint16_t ch;
    uint16_t nOffset;
    uint8_t nLength;
};
extern const Decomposition g_decompositions[];
extern const size_t g_decompositionCount;
extern const uint16_t g_decompositionPool[];
const int kMaxDecomposition = 4;    // longest decomposition in units

// Value of ch in a two-stage table (also used for the collation weights).
template <class Index, class Value>
inline Value Lookup(const Index* blockOf, const Value (*blocks)[kBlockSize], uint16_t ch)
{
    return blocks[blockOf[ch >> kBlockShift]][ch & (kBlockSize - 1)];
}

} // namespace unitables

#endif
