// tests/ui/PasswordHashTest.cpp
// PBKDF2-HMAC-SHA-256 through the system library against the RFC 7914
// vector, and the stored form of the edit password.
#include <gtest/gtest.h>

#include "ui/PasswordHash.h"

// Checks the key derivation by itself against published bytes, then the stored text built on it.
// HashPasswordWithSalt and HashPassword produce that text, IsPasswordHash recognises its form, and
// VerifyPassword tells whether a clear text belongs to it. The iteration count is passed in and
// written into the text between dollar signs.
TEST(PasswordHash, MatchesTheRfc7914Vector)
{
    // RFC 7914, section 11: P = "passwd", S = "salt", c = 1, dkLen = 64.
    const std::vector<uint8_t> expected = {
        0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91, 0xc2, 0x25, 0x44, 0xb6, 0x05,
        0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde, 0x04, 0x65, 0xe6, 0x8b, 0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc,
        0x49, 0xca, 0x9c, 0xcc, 0xf1, 0x79, 0xb6, 0x45, 0x99, 0x16, 0x64, 0xb3, 0x9d, 0x77, 0xef, 0x31,
        0x7c, 0x71, 0xb8, 0x45, 0xb1, 0xe3, 0x0b, 0xd5, 0x09, 0x11, 0x20, 0x41, 0xd3, 0xa1, 0x97, 0x83};
    EXPECT_EQ(Pbkdf2Sha256("passwd", {'s', 'a', 'l', 't'}, 1, 64), expected);
}

TEST(PasswordHash, StoredFormVerifiesOnlyTheSameText)
{
    // A fixed salt of 16 bytes, which takes 32 hexadecimal digits in the stored text.
    const std::vector<uint8_t> salt(16, 0xA5);
    std::wstring stored = HashPasswordWithSalt(L"Łódź 2024", salt, 1000);
    ASSERT_TRUE(IsPasswordHash(stored));
    // The 19 characters are 13 for the scheme name, 4 for the count and 2 dollar signs.
    EXPECT_EQ(stored.compare(0, 19, L"PBKDF2-SHA256$1000$"), 0);
    EXPECT_TRUE(VerifyPassword(L"Łódź 2024", stored));
    EXPECT_FALSE(VerifyPassword(L"Lodz 2024", stored));
    EXPECT_FALSE(VerifyPassword(L"", stored));
    EXPECT_NE(HashPassword(L"same", 1000), HashPassword(L"same", 1000)) << "each digest has its own salt";
    EXPECT_EQ(HashPassword(L""), L"") << "an empty password is none";

    const struct { const wchar_t* text; const char* why; } notDigests[] = {
        {L"secret", "a clear password"},
        {L"PBKDF2-SHA256$1000$", "cut short"},
        {L"PBKDF2-SHA256$0$a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5$00", "zero iterations and a short digest"},
        {L"PBKDF2-SHA256$x$a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5$"
         L"0000000000000000000000000000000000000000000000000000000000000000", "iterations not a number"},
    };
    for (const auto& c : notDigests) {
        EXPECT_FALSE(IsPasswordHash(c.text)) << c.why;
        // The same text is given as password and as stored value, so a fallback to plain
        // comparison would succeed here and be noticed.
        EXPECT_FALSE(VerifyPassword(c.text, c.text)) << c.why;
    }
}
