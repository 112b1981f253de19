// ui/FontCmap.cpp
// Reading the character list of a font's 'cmap' table (layout and
// invariants in FontCmap.h).
#include "ui/FontCmap.h"

#include "afx/ByteOrder.h"

namespace {

const size_t kMaxSubtables = 32;       // more records than this: unusable
const size_t kRecordSize = 8;          // platform, encoding, offset
const size_t kFormat4HeaderSize = 14;  // format .. rangeShift

using be::GetU16BE;
using be::GetU32BE;

// Offset of the first Windows Unicode BMP subtable; false when there is
// none or the record list does not fit the table.
bool FindUnicodeSubtable(const uint8_t* table, size_t size, size_t& offset)
{
    if (size < 4) return false;
    size_t nRecords = GetU16BE(table + 2);
    if (nRecords > kMaxSubtables || 4 + nRecords * kRecordSize > size) return false;
    for (size_t i = 0; i < nRecords; ++i) {
        const uint8_t* rec = table + 4 + i * kRecordSize;
        if (GetU16BE(rec) == 3 && GetU16BE(rec + 2) == 1) {
            offset = GetU32BE(rec + 4);
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseCmapCharList(const uint8_t* table, size_t size, std::vector<wchar_t>& chars)
{
    chars.clear();
    size_t sub = 0;
    if (!table || !FindUnicodeSubtable(table, size, sub)) return false;
    if (sub > size || size - sub < kFormat4HeaderSize) return false;
    const uint8_t* p = table + sub;
    if (GetU16BE(p) != 4) return false;
    size_t segCountX2 = GetU16BE(p + 6);
    if (segCountX2 == 0 || segCountX2 % 2 != 0) return false;
    // endCount[], the pad and startCount[] must all lie inside the buffer.
    if (size - sub < kFormat4HeaderSize + 2 * segCountX2 + 2) return false;
    const uint8_t* ends = p + kFormat4HeaderSize;
    const uint8_t* starts = ends + segCountX2 + 2;

    // First pass checks the segments and counts; the list is filled only
    // from a table found sound, so a damaged one leaves nothing behind.
    size_t segCount = segCountX2 / 2, nUsed = 0, total = 0;
    long prevEnd = -1;
    for (; nUsed < segCount; ++nUsed) {
        unsigned end = GetU16BE(ends + 2 * nUsed), start = GetU16BE(starts + 2 * nUsed);
        if (end == 0xFFFF || start == 0xFFFF) break;
        if (start > end || (long)start <= prevEnd) return false;
        prevEnd = end;
        total += end - start + 1;
    }
    chars.reserve(total);
    for (size_t s = 0; s < nUsed; ++s) {
        unsigned end = GetU16BE(ends + 2 * s), start = GetU16BE(starts + 2 * s);
        for (unsigned c = start; c <= end; ++c)
            if (c != 0xFFFE) chars.push_back((wchar_t)c);
    }
    return !chars.empty();   // a table of nothing but the end marker is no help
}

bool ReadFontCharList(HDC hdc, std::vector<wchar_t>& chars)
{
    const DWORD kCmapTag = 'c' | 'm' << 8 | 'a' << 16 | (DWORD)'p' << 24;
    DWORD size = hdc ? GetFontData(hdc, kCmapTag, 0, nullptr, 0) : GDI_ERROR;
    if (size != GDI_ERROR && size > 0) {
        std::vector<uint8_t> table(size);
        DWORD got = GetFontData(hdc, kCmapTag, 0, table.data(), size);
        // A short read is parsed only as far as it goes.
        if (got != GDI_ERROR && got <= size && ParseCmapCharList(table.data(), got, chars))
            return true;
    }
    chars.clear();
    for (unsigned c = 0; c <= 0xFF; ++c) chars.push_back((wchar_t)c);
    return false;
}
