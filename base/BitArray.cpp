// base/BitArray.cpp
// CBitArray: growable bit set (layout, invariants and stored form in
// BitArray.h).
#include "base/BitArray.h"

#include <windows.h>
#include <cstring>

#include "afx/AfxBytes.h"
#include "afx/afx.h"

namespace {

// Zero-filled block of n bytes from the process heap, or null.
uint8_t* AllocZeroed(int32_t n)
{
    return static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (SIZE_T)n));
}

// Elements of size 1 make the result a byte count, so a read cut short by the end of the file
// fails the comparison.
bool ReadExact(FILE* file, void* p, size_t n)
{
    return n == 0 || fread(p, 1, n, file) == n;
}

bool WriteExact(FILE* file, const void* p, size_t n)
{
    return n == 0 || fwrite(p, 1, n, file) == n;
}

} // namespace

CBitArray::~CBitArray()
{
    FreeBuffer();
}

void CBitArray::Reset()
{
    FreeBuffer();
    m_nBits = m_nBytes = m_nSet = 0;
}

// The counts no longer describe the buffer after this, so Reset and Resize set them right
// afterwards.
int CBitArray::FreeBuffer()
{
    if (!m_pData)
        return 0;
    BOOL ok = HeapFree(GetProcessHeap(), 0, m_pData);
    m_pData = nullptr;
    return ok ? 1 : 0;
}

// After FreeBuffer this yields an all-clear buffer of the remembered size, because Resize then
// finds no old bytes to copy.
int CBitArray::Reallocate()
{
    return Resize(m_nBytes);
}

// Changes the buffer and byte count only; SetSize and Copy bring the bit count into line
// afterwards.
int CBitArray::Resize(int32_t nBytes)
{
    if (nBytes <= 0) {
        FreeBuffer();
        m_nBytes = 0;
        return 1;
    }
    uint8_t* fresh = AllocZeroed(nBytes);
    if (!fresh)
        return 0;   // keeps (1): the old buffer and byte count stay
    if (m_pData) {
        // Copying the smaller of the two sizes cuts the tail off when shrinking and leaves it zero
        // when growing.
        memcpy(fresh, m_pData, (size_t)(m_nBytes < nBytes ? m_nBytes : nBytes));
        FreeBuffer();
    }
    m_pData = fresh;
    m_nBytes = nBytes;
    return 1;
}

int CBitArray::Init(int32_t nBits)
{
    Reset();
    return nBits == 0 ? 1 : SetSize(nBits);
}

int CBitArray::SetSize(int32_t nBits)
{
    if (nBits == 0) {
        Reset();
        return 1;
    }
    if (nBits < 0)
        return 0;
    // Rounds up in 64 bits so that adding 7 cannot overflow: 10 bits give 17 / 8 = 2 bytes, hence
    // 16 bits. The largest bit count that passes is 2147483640.
    int64_t bytes = ((int64_t)nBits + 7) / 8;
    if (bytes * 8 > INT32_MAX)
        return 0;
    if (!Resize((int32_t)bytes))
        return 0;
    m_nBits = m_nBytes * 8;
    return 1;
}

int CBitArray::GetBit(int32_t n) const
{
    if (n < 0 || n >= m_nBits || !m_pData)
        return 0;
    return (m_pData[n / 8] >> (n % 8)) & 1;
}

int CBitArray::SetBit(int32_t n, int value)
{
    if (n < 0)
        return -1;
    // Clearing a bit outside the set grows it too. Growth goes only to the byte holding bit n, so
    // marking ascending numbers reallocates at each new byte. INT32_MAX is refused first because n
    // + 1 would overflow.
    if (n >= m_nBits) {
        if (n == INT32_MAX || !SetSize(n + 1))
            return -1;
    }
    uint8_t mask = (uint8_t)(1u << (n % 8));
    uint8_t old = m_pData[n / 8];
    uint8_t now = value ? (uint8_t)(old | mask) : (uint8_t)(old & ~mask);
    // Only a real change moves the count, so setting the same bit twice counts it once.
    if (now != old) {
        m_pData[n / 8] = now;
        m_nSet += value ? 1 : -1;
    }
    return 0;
}

uint8_t CBitArray::GetByte(int32_t i) const
{
    if (i < 0 || i >= m_nBytes || !m_pData)
        return 0;
    return m_pData[i];
}

void CBitArray::SetByte(int32_t i, uint8_t value)
{
    if (i >= 0 && i < m_nBytes && m_pData)
        m_pData[i] = value;
}

int CBitArray::Copy(const CBitArray& other)
{
    // Without this test Reset would free the very bits about to be copied.
    if (&other == this)
        return 1;
    Reset();
    if (!Resize(other.m_nBytes))
        return 0;
    m_nBits = other.m_nBits;
    m_nSet = other.m_nSet;
    if (m_pData && other.m_pData)
        memcpy(m_pData, other.m_pData, (size_t)m_nBytes);
    return 1;
}

int CBitArray::SaveTo(const std::function<bool(const void*, size_t)>& write) const
{
    uint8_t head[8];
    PutU32LE(head, (uint32_t)m_nBits);
    // An empty set is the four-byte bit count alone; LoadFrom likewise stops after a zero.
    if (m_nBits == 0)
        return write(head, 4) ? 1 : 0;
    PutU32LE(head + 4, (uint32_t)m_nSet);
    return write(head, 8) && write(m_pData, (size_t)m_nBytes) ? 1 : 0;
}

int CBitArray::LoadFrom(const std::function<bool(void*, size_t)>& read)
{
    Reset();
    uint8_t word[4];
    if (!read(word, 4))
        return 0;
    int32_t nBits = (int32_t)GetU32LE(word);
    if (nBits == 0)
        return 1;
    // The limit is checked before SetSize, so a damaged count cannot cause a huge allocation.
    if (nBits < 0 || nBits > kMaxLoadBits || !SetSize(nBits))
        return 0;
    // The word buffer is used again, now for the set count that precedes the bits.
    if (!read(word, 4) || !read(m_pData, (size_t)m_nBytes)) {
        Reset();
        return 0;
    }
    m_nSet = (int32_t)GetU32LE(word);   // kept as stored, see (4)
    return 1;
}

int CBitArray::Save(FILE* file) const
{
    return SaveTo([file](const void* p, size_t n) { return WriteExact(file, p, n); });
}

int CBitArray::Load(FILE* file)
{
    return LoadFrom([file](void* p, size_t n) { return ReadExact(file, p, n); });
}

int CBitArray::Save(CFile& file) const
{
    // A write reports failure by exception, which is turned into false here so that SaveTo sees
    // one kind of failure.
    return SaveTo([&file](const void* p, size_t n) {
        try {
            if (n) file.Write(p, (UINT)n);
            return true;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    });
}

int CBitArray::Load(CFile& file)
{
    return LoadFrom([&file](void* p, size_t n) {
        try {
            // A short read need not throw, so the returned count is compared as well.
            return n == 0 || file.Read(p, (UINT)n) == n;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    });
}
