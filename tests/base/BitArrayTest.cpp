// tests/base/BitArrayTest.cpp
// CBitArray: growth and the set count, out-of-range answers, and the stored
// form byte for byte, including damaged forms that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/TestPaths.h"
#include "base/BitArray.h"

namespace {

// The stored form of a set as written by Save.
std::string SavedBytes(const CBitArray& bits, const testpaths::ScratchDir& dir)
{
    // Each call reuses this one name; opening with "wb" truncates it, so bytes of an earlier save
    // cannot linger behind a shorter one.
    std::wstring path = dir.File(L"bits.bin");
    FILE* f = _wfopen(path.c_str(), L"wb");
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(bits.Save(f), 1);
    // Closing flushes the stdio buffer; read back before that, the file could still be short.
    fclose(f);
    return testpaths::ReadFileBytes(path);
}

// Load from the given bytes; the result of Load.
int LoadBytes(CBitArray& bits, const std::string& bytes, const testpaths::ScratchDir& dir)
{
    std::wstring path = dir.File(L"load.bin");
    EXPECT_TRUE(testpaths::WriteFileBytes(path, bytes));
    FILE* f = _wfopen(path.c_str(), L"rb");
    // The EXPECT form is needed here: ASSERT returns without a value, which a function returning
    // int cannot do.
    EXPECT_NE(f, nullptr);
    int r = bits.Load(f);
    fclose(f);
    return r;
}

// Builds the four bytes by shifting, so the expected form does not depend on the host's byte
// order. Le32(16) gives 10 00 00 00; the unsigned cast turns -8 into F8 FF FF FF.
std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = (char)((uint32_t)v >> (8 * i));
    return s;
}

} // namespace

TEST(BitArray, SetBitGrowsAndCounts)
{
    CBitArray bits;
    EXPECT_EQ(bits.SetBit(0), 0);
    EXPECT_EQ(bits.GetBitCount(), 8);
    EXPECT_EQ(bits.GetSetCount(), 1);
    EXPECT_EQ(bits.GetBit(0), 1);

    EXPECT_EQ(bits.SetBit(8), 0);          // one past the end grows by a byte
    EXPECT_EQ(bits.GetBitCount(), 16);
    EXPECT_EQ(bits.GetByteCount(), 2);
    EXPECT_EQ(bits.GetByte(1), 0x01);

    EXPECT_EQ(bits.SetBit(8), 0);          // already set: no change in count
    EXPECT_EQ(bits.SetBit(5, 0), 0);       // clearing a clear bit: no change
    EXPECT_EQ(bits.GetSetCount(), 2);

    // Bit 1000 lies in byte 125, so the set needs 126 bytes, which is 1008 bits.
    EXPECT_EQ(bits.SetBit(1000), 0);       // far growth keeps old bits, new ones clear
    EXPECT_EQ(bits.GetBitCount(), 1008);
    EXPECT_EQ(bits.GetBit(0) + bits.GetBit(8) + bits.GetBit(1000), 3);
    for (int n = 9; n < 1000; ++n)
        ASSERT_EQ(bits.GetBit(n), 0) << n;

    EXPECT_EQ(bits.SetBit(8, 0), 0);
    EXPECT_EQ(bits.GetSetCount(), 2);
    EXPECT_EQ(bits.GetBit(8), 0);
    // A negative index is refused with -1 and must leave the set count as it was.
    EXPECT_EQ(bits.SetBit(-1), -1);
    EXPECT_EQ(bits.GetSetCount(), 2);
}

TEST(BitArray, BitLayoutIsLeastSignificantFirst)
{
    CBitArray bits;
    // Bits 9 and 15 are bits 1 and 7 of byte 1: 0x02 + 0x80 = 0x82. The opposite bit order would
    // give 0x41.
    bits.SetBit(9);
    bits.SetBit(15);
    EXPECT_EQ(bits.GetByte(0), 0);
    EXPECT_EQ(bits.GetByte(1), 0x82);
}

TEST(BitArray, SizingRoundsToWholeBytes)
{
    struct Case { int32_t n; int result; int32_t bits; int32_t bytes; };
    // A request for 9 bits takes 2 bytes, so the count reads back as 16, not 9. A negative size
    // returns 0 and leaves a new set empty.
    const Case cases[] = {
        {0, 1, 0, 0}, {1, 1, 8, 1}, {8, 1, 8, 1}, {9, 1, 16, 2}, {-5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CBitArray bits;
        EXPECT_EQ(bits.SetSize(c.n), c.result) << c.n;
        EXPECT_EQ(bits.GetBitCount(), c.bits) << c.n;
        EXPECT_EQ(bits.GetByteCount(), c.bytes) << c.n;
        CBitArray viaInit;
        EXPECT_EQ(viaInit.Init(c.n), c.result) << c.n;
        EXPECT_EQ(viaInit.GetBitCount(), c.bits) << c.n;
    }
}

TEST(BitArray, ShrinkDropsBytesPastTheEnd)
{
    CBitArray bits;
    bits.SetBit(3);
    bits.SetBit(20);
    // Eight bits keep only byte 0, so bit 3 survives and bit 20, in byte 2, is lost.
    EXPECT_EQ(bits.SetSize(8), 1);
    EXPECT_EQ(bits.GetBit(3), 1);
    EXPECT_EQ(bits.GetBit(20), 0);
    EXPECT_EQ(bits.SetSize(24), 1);
    EXPECT_EQ(bits.GetBit(20), 0);         // regrown bytes come back clear
    // Only bit 3 is still set, yet the count stays at the 2 that the SetBit calls reached.
    EXPECT_EQ(bits.GetSetCount(), 2);      // SetSize leaves the count alone
}

TEST(BitArray, OutOfRangeAccessAnswersZeroAndIgnoresWrites)
{
    CBitArray bits;
    EXPECT_EQ(bits.GetBit(0), 0);
    EXPECT_EQ(bits.GetByte(0), 0);
    // Unlike SetBit, SetByte does not grow the set to reach its index.
    bits.SetByte(0, 0xFF);
    EXPECT_EQ(bits.GetByteCount(), 0);

    bits.Init(16);
    bits.SetByte(1, 0xF0);
    bits.SetByte(2, 0xFF);
    bits.SetByte(-1, 0xFF);
    EXPECT_EQ(bits.GetByte(1), 0xF0);
    EXPECT_EQ(bits.GetByte(2), 0);
    EXPECT_EQ(bits.GetByte(-1), 0);
    EXPECT_EQ(bits.GetBit(-1), 0);
    EXPECT_EQ(bits.GetBit(16), 0);
    // The 0xF0 written to byte 1 covers bits 12 to 15, so the last valid index reads 1.
    EXPECT_EQ(bits.GetBit(15), 1);
    EXPECT_EQ(bits.GetSetCount(), 0);      // SetByte does not count
}

TEST(BitArray, CopyTakesCountsAndBits)
{
    CBitArray a, b;
    a.SetBit(3);
    a.SetBit(17);
    // The target starts out larger than the source, so the checks on 24 bits and on bit 100 show
    // that Copy replaces the old content instead of merging into it.
    b.SetBit(100);
    EXPECT_EQ(b.Copy(a), 1);
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetSetCount(), 2);
    EXPECT_EQ(b.GetBit(17), 1);
    EXPECT_EQ(b.GetBit(100), 0);
    CBitArray empty;
    EXPECT_EQ(b.Copy(empty), 1);
    EXPECT_EQ(b.GetBitCount(), 0);
    EXPECT_EQ(b.GetData(), nullptr);
}

TEST(BitArray, StoredFormBytes)
{
    testpaths::ScratchDir dir;
    CBitArray empty;
    // An empty set is stored as its zero bit count alone, with no set count after it.
    EXPECT_EQ(SavedBytes(empty, dir), std::string(4, '\0'));

    CBitArray bits;
    bits.SetBit(0);
    bits.SetBit(9);
    // Bit count, set count, then the bits: bit 0 gives 0x01 in the first byte, bit 9 gives 0x02 in
    // the second.
    const std::string expected = Le32(16) + Le32(2) + std::string("\x01\x02", 2);
    EXPECT_EQ(SavedBytes(bits, dir), expected);

    CBitArray back;
    // Set beforehand so that the load has something to discard.
    back.SetBit(50);
    EXPECT_EQ(LoadBytes(back, expected, dir), 1);
    EXPECT_EQ(back.GetBitCount(), 16);
    EXPECT_EQ(back.GetSetCount(), 2);
    EXPECT_EQ(back.GetBit(0) + back.GetBit(9), 2);
    EXPECT_EQ(back.GetBit(50), 0);

    EXPECT_EQ(LoadBytes(back, std::string(4, '\0'), dir), 1);
    EXPECT_EQ(back.GetBitCount(), 0);

    // The stored set count is kept as found, not recounted.
    EXPECT_EQ(LoadBytes(back, Le32(8) + Le32(7) + std::string("\x01", 1), dir), 1);
    // The one stored byte has a single bit set, so a recount would give 1.
    EXPECT_EQ(back.GetSetCount(), 7);
}

TEST(BitArray, LoadOfTheLargestAcceptedSet)
{
    testpaths::ScratchDir dir;
    CBitArray bits;
    std::string form = Le32(CBitArray::kMaxLoadBits) + Le32(1) + std::string(CBitArray::kMaxLoadBits / 8, '\0');
    // The top bit of the last byte is the highest index the limit allows, so reading it back shows
    // that the bits were loaded to the very end.
    form.back() = '\x80';
    EXPECT_EQ(LoadBytes(bits, form, dir), 1);
    EXPECT_EQ(bits.GetBit(CBitArray::kMaxLoadBits - 1), 1);
}

TEST(BitArray, DamagedFormsFailWithTheSetEmpty)
{
    testpaths::ScratchDir dir;
    struct Case { std::string bytes; const char* why; };
    // Literals with zero bytes pass their length explicitly, because std::string would otherwise
    // stop at the first zero. In the last case 24 bits need 3 bytes and only 2 follow.
    const Case cases[] = {
        {"", "no bit count"},
        {std::string("\x10\x00", 2), "short bit count"},
        {Le32(CBitArray::kMaxLoadBits + 8) + Le32(0), "bit count above the limit"},
        {Le32(-8) + Le32(0), "negative bit count"},
        {Le32(16) + std::string("\x01\x00", 2), "short set count"},
        {Le32(24) + Le32(1) + std::string("\x01\x00", 2), "bits cut short"},
    };
    for (const Case& c : cases) {
        CBitArray bits;
        // The set starts with a bit in it, so the checks below prove that a failed load empties
        // it, not merely that it stayed empty.
        bits.SetBit(3);
        EXPECT_EQ(LoadBytes(bits, c.bytes, dir), 0) << c.why;
        EXPECT_EQ(bits.GetBitCount(), 0) << c.why;
        EXPECT_EQ(bits.GetSetCount(), 0) << c.why;
        EXPECT_EQ(bits.GetData(), nullptr) << c.why;
    }
}
