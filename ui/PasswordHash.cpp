// ui/PasswordHash.cpp
// Salted password digests through CNG (see PasswordHash.h); keeps (1)-(3).
#include "ui/PasswordHash.h"

#include <windows.h>
#include <bcrypt.h>

#include <cwchar>

namespace {

// Turns a typed password into one self-describing text and later checks a typed password against
// such a text. Making one draws a random salt, converts the typed text to UTF-8, derives the
// digest and joins prefix, iteration count, salt and digest with dollar signs. Checking parses the
// text, derives a digest again with the salt and count found there, and compares the two. Both
// ways share ToUtf8, Pbkdf2Sha256 and the digest length, so a change to one of these makes stored
// texts stop matching. Failures come back as an empty result or false.
const wchar_t kPrefix[] = L"PBKDF2-SHA256$";
const size_t kSaltBytes = 16;
const size_t kDigestBytes = 32;

// Owns an opened CNG algorithm provider.
class CAlgorithm {
public:
    CAlgorithm()
    {
        // The HMAC flag is needed because PBKDF2 in CNG runs on a keyed hash. A negative NTSTATUS
        // means failure, and a null handle is how callers learn of it.
        if (BCryptOpenAlgorithmProvider(&m_h, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) < 0)
            m_h = nullptr;
    }
    ~CAlgorithm() { if (m_h) BCryptCloseAlgorithmProvider(m_h, 0); }
    // A copy would close the same handle a second time.
    CAlgorithm(const CAlgorithm&) = delete;
    CAlgorithm& operator=(const CAlgorithm&) = delete;
    BCRYPT_ALG_HANDLE Get() const { return m_h; }
private:
    BCRYPT_ALG_HANDLE m_h = nullptr;
};

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call only measures and the second fills the buffer. The length is passed
    // explicitly, so no terminator is counted or hashed.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring ToHex(const std::vector<uint8_t>& bytes)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring out;
    for (uint8_t b : bytes) {
        // High half first, so the byte 0x3f gives "3f"; FromHex reads the pairs in the same order.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Exactly `bytes` bytes of hex digits, else false.
bool FromHex(const std::wstring& text, size_t bytes, std::vector<uint8_t>& out)
{
    // With the length fixed first, the index 2 * i + 1 below stays inside the text.
    if (text.size() != bytes * 2)
        return false;
    out.assign(bytes, 0);
    for (size_t i = 0; i < bytes; ++i) {
        int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = (uint8_t)(hi << 4 | lo);
    }
    return true;
}

struct ParsedHash {
    uint32_t iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> digest;
};

bool Parse(const std::wstring& stored, ParsedHash& p)
{
    const size_t prefix = wcslen(kPrefix);
    if (stored.compare(0, prefix, kPrefix) != 0)
        return false;
    size_t a = stored.find(L'$', prefix);
    // An empty count is refused, and at most nine digits are let through, so n stays below
    // 1000000000 while it is summed up.
    if (a == std::wstring::npos || a == prefix || a - prefix > 9)
        return false;
    size_t b = stored.find(L'$', a + 1);
    if (b == std::wstring::npos)
        return false;
    uint64_t n = 0;
    for (size_t i = prefix; i < a; ++i) {
        if (stored[i] < L'0' || stored[i] > L'9')
            return false;
        n = n * 10 + (uint64_t)(stored[i] - L'0');
    }
    // The upper bound also limits how long a check against a stored text can run.
    if (n == 0 || n > 100000000)
        return false;
    p.iterations = (uint32_t)n;
    // The digest part runs to the end of the text, so a further dollar sign or trailing characters
    // make its length wrong and the parse fails.
    return FromHex(stored.substr(a + 1, b - a - 1), kSaltBytes, p.salt) &&
           FromHex(stored.substr(b + 1), kDigestBytes, p.digest);
}

} // namespace

std::vector<uint8_t> Pbkdf2Sha256(const std::string& password, const std::vector<uint8_t>& salt,
                                  uint32_t iterations, size_t bytes)
{
    CAlgorithm alg;
    std::vector<uint8_t> out(bytes, 0);
    if (!alg.Get() || bytes == 0)
        return std::vector<uint8_t>();
    // CNG wants non-const buffers; it reads the password and salt only.
    std::string pw = password;
    std::vector<uint8_t> s = salt;
    NTSTATUS st = BCryptDeriveKeyPBKDF2(alg.Get(), pw.empty() ? nullptr : (PUCHAR)&pw[0], (ULONG)pw.size(),
                                        s.empty() ? nullptr : s.data(), (ULONG)s.size(), iterations,
                                        out.data(), (ULONG)out.size(), 0);
    if (st < 0)
        return std::vector<uint8_t>();
    return out;
}

std::wstring HashPasswordWithSalt(const std::wstring& typed, const std::vector<uint8_t>& salt, uint32_t iterations)
{
    // Parse accepts only salts of kSaltBytes, so another length would give a text that could never
    // be verified.
    if (typed.empty() || salt.size() != kSaltBytes)
        return std::wstring();
    std::vector<uint8_t> digest = Pbkdf2Sha256(ToUtf8(typed), salt, iterations, kDigestBytes);
    if (digest.empty())
        return std::wstring();
    return kPrefix + std::to_wstring(iterations) + L"$" + ToHex(salt) + L"$" + ToHex(digest);
}

std::wstring HashPassword(const std::wstring& typed, uint32_t iterations)
{
    std::vector<uint8_t> salt(kSaltBytes, 0);
    // With the system-preferred flag the generator needs no opened provider, hence the null
    // handle.
    if (BCryptGenRandom(nullptr, salt.data(), (ULONG)salt.size(), BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
        return std::wstring();
    return HashPasswordWithSalt(typed, salt, iterations);
}

bool IsPasswordHash(const std::wstring& stored)
{
    ParsedHash p;
    return Parse(stored, p);
}

bool VerifyPassword(const std::wstring& typed, const std::wstring& stored)
{
    ParsedHash p;
    if (!Parse(stored, p))
        return false;
    // The count comes from the stored text, not from kPasswordIterations, so texts made with
    // another count still verify.
    std::vector<uint8_t> digest = Pbkdf2Sha256(ToUtf8(typed), p.salt, p.iterations, kDigestBytes);
    // A failed derivation gives an empty digest. Without this test the loop would compare nothing
    // and diff would stay 0, which counts as a match.
    if (digest.size() != p.digest.size())
        return false;
    uint8_t diff = 0;   // (2): every byte compared whatever the first difference
    for (size_t i = 0; i < digest.size(); ++i)
        diff |= (uint8_t)(digest[i] ^ p.digest[i]);
    return diff == 0;
}
