// tests/db_model/UniqueIdTest.cpp
// Unique ids to text and back, with and without the check digits.
#include <gtest/gtest.h>

#include "db/model/UniqueId.h"

#include <cstring>

namespace {

const uint8_t kCounting[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(UniqueId, FormatsDigitsAndCheckBytes)
{
    // The old text shows that the function replaces the content and does not append to it; further
    // down it must also be emptied when formatting is refused.
    CString text(L"stale");
    EXPECT_EQ(FormatUniqueId(kCounting, text, 0), 1);
    EXPECT_STREQ(text, L"0102030405060708090A0B0C0D0E0F10");
    EXPECT_EQ(FormatUniqueId(kCounting, text, 1), 1);
    // check 1 = 136 (the sum), check 2 = 816 mod 256 = 48 (sum of running sums)
    EXPECT_STREQ(text, L"0102030405060708090A0B0C0D0E0F108830");

    const uint8_t zero[16] = {};
    for (int check : {0, 1}) {
        text = L"stale";
        EXPECT_EQ(FormatUniqueId(zero, text, check), 0);
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(UniqueId, ParsesOnlyWellFormedTexts)
{
    struct Case { const wchar_t* text; int ok; };
    // Only 32 digits, or 36 with the check digits, are accepted. The lengths 31, 33 and 34 lie
    // just beside them, and 34 would be a single check byte.
    const Case cases[] = {
        {L"0102030405060708090A0B0C0D0E0F10", 1},
        {L"0102030405060708090A0B0C0D0E0F108830", 1},
        {L"0102030405060708090A0B0C0D0E0F108831", 0},   // wrong check digits
        {L"0102030405060708090a0b0c0d0e0f10", 0},       // lower case refused
        {L"0102030405060708090A0B0C0D0E0F1", 0},        // 31 characters
        {L"0102030405060708090A0B0C0D0E0F100", 0},      // 33
        {L"0102030405060708090A0B0C0D0E0F1088", 0},     // 34
        {L"0102030405060708090A0B0C0D0E0G10", 0},
        {L"", 0},
    };
    for (const Case& c : cases) {
        uint8_t id[16];
        // Filled with a value that is neither the expected id nor zero, so the comparison below
        // proves that a refused text sets all 16 bytes to zero.
        memset(id, 0xAB, sizeof id);
        EXPECT_EQ(ParseUniqueId(c.text, id), c.ok) << c.text;
        const uint8_t zero[16] = {};
        EXPECT_EQ(memcmp(id, c.ok ? kCounting : zero, 16), 0) << c.text;
    }
}

TEST(UniqueId, RoundTripsEveryByteValue)
{
    uint8_t id[16], back[16];
    // Sixteen ids of 16 falling bytes: start 0 gives 255 down to 240, start 240 gives 15 down to
    // 0. Together they hold each byte value once, and no id is all zero, which would be refused.
    for (int start = 0; start < 256; start += 16) {
        for (int i = 0; i < 16; ++i) id[i] = uint8_t(255 - start - i);
        CString text;
        ASSERT_EQ(FormatUniqueId(id, text, 1), 1);
        ASSERT_EQ(ParseUniqueId(text, back), 1) << text.GetString();
        EXPECT_EQ(memcmp(id, back, 16), 0);
    }
}

} // namespace
