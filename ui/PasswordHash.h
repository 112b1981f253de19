// ui/PasswordHash.h
// The edit password as it is kept in the settings: never the typed text but
// a salted PBKDF2-HMAC-SHA-256 digest computed by the system's CNG library,
// in one text value:
//   "PBKDF2-SHA256$<iterations>$<salt, 32 hex digits>$<digest, 64 hex digits>"
// An empty text means that no password is set.
// Invariants:
//  (1) a stored text that does not parse exactly as the form above is a
//      clear password written by an earlier version; it is hashed before
//      anything else uses it (IsPasswordHash tells the two apart);
//  (2) a check compares the whole digest in constant time;
//  (3) the typed text is hashed as UTF-8, case-sensitive.
// Calls: bcrypt (BCryptDeriveKeyPBKDF2, BCryptGenRandom).
#ifndef KYV_UI_PASSWORDHASH_H
#define KYV_UI_PASSWORDHASH_H

#include <cstdint>
#include <string>
#include <vector>

// Iterations of newly made digests.
const uint32_t kPasswordIterations = 100000;

// PBKDF2-HMAC-SHA-256 of password bytes and salt; an empty result when the
// system library fails.
std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t bytes);

// The stored form of a typed password with a fresh random salt; empty for
// an empty password (no password) and when the system library fails.
std::wstring HashPassword(const std::wstring& typed, uint32_t iterations = kPasswordIterations);
// The stored form with a given salt (tests; the program always salts anew).
std::wstring HashPasswordWithSalt(const std::wstring& typed, const std::vector<uint8_t>& salt,
                                  uint32_t iterations);
// True when the text has the stored form of (1).
bool IsPasswordHash(const std::wstring& stored);
// True when the typed text is the password the stored form was made from.
// A stored text that is not a digest never matches (callers hash legacy
// values first).
bool VerifyPassword(const std::wstring& typed, const std::wstring& stored);

#endif
