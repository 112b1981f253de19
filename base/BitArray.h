// base/BitArray.h
// CBitArray: a growable set of bits over record numbers (bit n stands for
// record number n). Selections, relationship marking, the GEDCOM writer,
// check and repair, report collection and the storage engine's chain walks
// all mark records with it; search filters save their sets into criteria
// files in the stored form below.
//
// Invariants:
//  (1) bit count = 8 x byte count; the buffer is null exactly when the byte
//      count is 0;
//  (2) bit n lives in byte n / 8 at bit n mod 8, counted from the least
//      significant bit;
//  (3) bytes beyond the old size are clear after a growth (the buffer is
//      always allocated zero-filled);
//  (4) the set count is kept by SetBit only; SetByte and Load leave it as the
//      caller or the file gave it.
//
// Stored form (little-endian, written straight to a binary file):
//   offset  size        meaning
//   0       4           bit count, signed, a multiple of 8; 0 = empty or absent set
//   4       4           set count, signed (only when the bit count is not 0)
//   8       byte count  the bits, byte 0 first (only when the bit count is not 0)
// A bit count above kMaxLoadBits is refused on load.
//
// Calls: the process heap.
#ifndef KYV_BASE_BITARRAY_H
#define KYV_BASE_BITARRAY_H

#include <cstdint>
#include <cstdio>
#include <functional>

class CFile;

class CBitArray {
public:
    static const int32_t kMaxLoadBits = 16777216;   // largest bit count Load accepts

    CBitArray() = default;
    ~CBitArray();
    CBitArray(const CBitArray&) = delete;
    CBitArray& operator=(const CBitArray&) = delete;

    // Frees the buffer; all three counts become 0.
    void Reset();
    // Releases the buffer and sets it to null; the heap's success flag, 0
    // when there was no buffer. The counts are left as they were.
    int FreeBuffer();
    // Re-creates the buffer for the current byte count, keeping the leading
    // bytes; 1 when the buffer matches the byte count afterwards.
    int Reallocate();
    // Reset, then SetSize(n) when n is not 0; 1 for n = 0.
    int Init(int32_t nBits);
    // Sizes the set to n bits rounded up to whole bytes, keeping the bits
    // that remain; 1 on success, 0 for a negative or too large n or a failed
    // allocation (the set is then unchanged). n = 0 empties the set.
    int SetSize(int32_t nBits);

    // 1 when bit n is set; 0 when clear or outside the set.
    int GetBit(int32_t n) const;
    // Sets (value != 0) or clears bit n, growing the set to hold it; 0, or
    // -1 for a negative n or a failed growth.
    int SetBit(int32_t n, int value = 1);
    // Byte i of the buffer, 0 outside the set.
    uint8_t GetByte(int32_t i) const;
    // Stores byte i when it lies inside the set; the set count is not changed.
    void SetByte(int32_t i, uint8_t value);

    // Becomes a copy of the other set (counts and bits); 1, or 0 when the
    // buffer cannot be allocated (the set is then empty).
    int Copy(const CBitArray& other);

    // Writes the stored form; 1, or 0 when the file refuses a write.
    int Save(FILE* file) const;
    // Reset, then reads the stored form; 1 on success, 0 for a damaged or
    // short form (the set is then empty).
    int Load(FILE* file);
    // The same through a class-library file (settings files).
    int Save(CFile& file) const;
    int Load(CFile& file);

    int32_t GetBitCount() const { return m_nBits; }
    int32_t GetByteCount() const { return m_nBytes; }
    int32_t GetSetCount() const { return m_nSet; }
    // Stores the set count a caller computed or copied, see (4).
    void SetSetCount(int32_t n) { m_nSet = n; }
    const uint8_t* GetData() const { return m_pData; }

private:
    // The stored form through a byte writer / reader that moves n bytes and
    // says whether all of them moved.
    int SaveTo(const std::function<bool(const void*, size_t)>& write) const;
    int LoadFrom(const std::function<bool(void*, size_t)>& read);
    // Replaces the buffer by a zero-filled one of n bytes holding the leading
    // bytes of the old one; on failure the old buffer and counts stay.
    int Resize(int32_t nBytes);

    uint8_t* m_pData = nullptr;   // the bit buffer, process heap, zero-filled; null when empty
    int32_t m_nBits = 0;          // capacity in bits, a multiple of 8
    int32_t m_nBytes = 0;         // bytes in the buffer = bit count / 8
    int32_t m_nSet = 0;           // bits set, kept by SetBit
};

#endif
