// base/BakBlock.h
// Expands one block of the older ".bak" backup format: LZW with codes of 9
// to 12 bits, most significant bit first.
//   Dictionary: 4096 entries of a prefix code (16 bits) and a suffix byte;
//   codes 1..256 are the single bytes 0..255 (byte = code - 1), new entries
//   start at 257. A prefix of 0 marks an entry not yet defined.
//   Width: 9 bits at first; a countdown from 255 drops with each new entry
//   and, at 0, the width grows by one bit and the countdown restarts at the
//   next free code (10 bits once entry 511 exists, 11 at 1023, 12 at 2047).
//   When the next free code reaches 4095 the dictionary starts afresh, and
//   so does decoding, with a first code.
//   A first code (block start, after a reset) is 9 bits and one byte. Every
//   further code is decoded by following prefixes down to a single byte;
//   the next free code itself repeats the previous string plus its first
//   byte. Each such code adds the entry (previous code, first byte).
//   Decoding stops, writing nothing more, as soon as the byte that holds
//   the next unread bit lies at or past the block's end after a code.
// Invariants (damage, where the format's own reader checked nothing):
//  (1) code 0, a first code above 256 and a code above the next free code
//      are damage;
//  (2) a prefix chain longer than the dictionary is damage;
//  (3) output never passes the caller's capacity: more is damage.
// Calls: nothing.
#ifndef KYV_BASE_BAKBLOCK_H
#define KYV_BASE_BAKBLOCK_H

#include <cstddef>
#include <cstdint>

constexpr size_t kBakBlockMaxInput = 2048;    // bytes of one block's codes
constexpr size_t kBakBlockMaxOutput = 8192;   // bytes one block expands to

// Expands `length` bytes of codes into output (room for `capacity` bytes);
// the number of bytes written, or -1 when the block is damaged.
long DecodeBackupBlock(const uint8_t* data, size_t length, uint8_t* output, size_t capacity);

#endif
