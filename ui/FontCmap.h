// ui/FontCmap.h
// The characters a font contains, read from its 'cmap' table: the list the
// special-character picker shows page by page.
//
// Layout read (all fields big-endian, offsets in bytes):
//   table header      0  2  version
//                     2  2  number of subtable records (more than 32: unusable)
//   subtable record   4 + 8i  2  platform   (3 = Windows)
//                     6 + 8i  2  encoding   (1 = Unicode BMP)
//                     8 + 8i  4  offset of the subtable from the table start
//   format-4 subtable 0  2  format (only 4 is used)
//                     2  2  length (not trusted: large fonts overflow it)
//                     4  2  language
//                     6  2  segCountX2 (twice the segment count)
//                     8  6  search hints (unused)
//                    14  segCountX2  endCount[]
//                    14 + segCountX2      2  reserved pad
//                    16 + segCountX2  segCountX2  startCount[]
// Invariants:
//  (1) no byte outside the buffer handed in is ever read: every offset and
//      count is checked against the buffer's size before use;
//  (2) a table that is damaged or truncated (a bad offset, a subtable that
//      runs past the end, a segment whose start lies after its end or that
//      does not follow the one before it) counts as no usable table;
//  (3) the list is strictly ascending and never holds U+FFFE or U+FFFF;
//      every code inside a segment counts as present (glyph mapping is not
//      consulted).
// Calls: GDI GetFontData (ReadFontCharList only).
#ifndef KYV_UI_FONTCMAP_H
#define KYV_UI_FONTCMAP_H

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the Windows Unicode BMP subtable (platform 3, encoding 1, format 4)
// of a 'cmap' table of `size` bytes into `chars`. Returns false, with
// `chars` empty, when the table has no usable subtable, lists no character
// or is damaged.
bool ParseCmapCharList(const uint8_t* table, size_t size, std::vector<wchar_t>& chars);

// The characters of the font selected into `hdc`. When the font has no
// usable table, the list is U+0000 to U+00FF and the result false.
bool ReadFontCharList(HDC hdc, std::vector<wchar_t>& chars);

#endif
