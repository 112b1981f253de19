// text/CollationTables.h
// Declarations of the generated collation weights (dates/CollationTables.cpp,
// written by tools/gen_unicode_tables.py). Only dates/Collate.cpp reads them.
#ifndef KYV_TEXT_COLLATIONTABLES_H
#define KYV_TEXT_COLLATIONTABLES_H

#include <cstddef>
#include <cstdint>

#include "text/UnicodeTables.h"

namespace colltables {

// Two-stage tables of the same block size as the character tables.
using unitables::kBlockShift;
using unitables::kBlockSize;

// Most primary weight bytes one character yields (U+FDFA: 18 letters of two
// bytes). No character yields more bytes on any other level.
const int kMaxPrimaryBytes = 36;

// Level 1: the first four weight bytes of a character, emitted from the
// lowest byte upwards while non-zero (0 = no weights). CJK ideographs,
// Hangul syllables, surrogates and private use are computed, not stored.
extern const uint16_t g_primaryBlockOf[65536 / kBlockSize];
extern const uint32_t g_primaryBlocks[][kBlockSize];

// Level 1: further bytes of the characters that yield more than four,
// sorted by character.
struct PrimaryExtra {
    uint16_t ch;
    uint16_t nOffset;     // into g_primaryExtraPool
    uint8_t nLength;
};
extern const PrimaryExtra g_primaryExtras[];
extern const size_t g_primaryExtraCount;
extern const uint8_t g_primaryExtraPool[];

// Levels 2 and 3: per character an offset into the pool, where a length byte
// is followed by that many weight bytes (offset 0: no weights).
extern const uint16_t g_diacriticBlockOf[65536 / kBlockSize];
extern const uint16_t g_diacriticBlocks[][kBlockSize];
extern const uint8_t g_diacriticPool[];
extern const uint16_t g_caseBlockOf[65536 / kBlockSize];
extern const uint16_t g_caseBlocks[][kBlockSize];
extern const uint8_t g_casePool[];

} // namespace colltables

#endif
