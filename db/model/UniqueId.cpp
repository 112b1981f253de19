// db/model/UniqueId.cpp
// Unique id <-> text; the format is described in UniqueId.h.
#include "db/model/UniqueId.h"

#include <cstring>
#include <cwchar>

namespace {

// The two check bytes of an id.
void CheckBytes(const uint8_t id[kUniqueIdSize], uint8_t& sum, uint8_t& sumOfSums)
{
    // Both sums wrap at 256 in uint8_t. The second one depends on order: bytes 1, 2 and fourteen
    // zeros give sum 3 and sumOfSums 1 + 15 * 3 = 46, while 2, 1 gives the same sum but 47, so
    // swapped bytes are noticed.
    sum = 0;
    sumOfSums = 0;
    for (int i = 0; i < kUniqueIdSize; ++i) {
        sum = uint8_t(sum + id[i]);
        sumOfSums = uint8_t(sumOfSums + sum);
    }
}

int HexValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}

// One byte from two digits; -1 when either is not a capital hex digit.
int ReadHexByte(const wchar_t* p)
{
    int hi = HexValue(p[0]);
    int lo = HexValue(p[1]);
    // For example "7F" gives 7 * 16 + 15 = 127.
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

void AppendHexByte(CString& text, uint8_t b)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
}

} // namespace

int FormatUniqueId(const uint8_t id[kUniqueIdSize], CString& text, int withCheck)
{
    text.Empty();
    bool any = false;
    for (int i = 0; i < kUniqueIdSize; ++i) {
        AppendHexByte(text, id[i]);
        any = any || id[i] != 0;
    }
    // The digits are already in text by now, so a zero id must empty it again.
    if (!any) {
        text.Empty();
        return 0;
    }
    if (withCheck) {
        uint8_t sum, sumOfSums;
        CheckBytes(id, sum, sumOfSums);
        AppendHexByte(text, sum);
        AppendHexByte(text, sumOfSums);
    }
    return 1;
}

int ParseUniqueId(const wchar_t* text, uint8_t id[kUniqueIdSize])
{
    // Decoding goes into a local array, so a text that fails halfway never leaves part of an id in
    // the caller's buffer.
    uint8_t bytes[kUniqueIdSize];
    size_t len = text ? wcslen(text) : 0;
    // The length is settled before any digit is read; a null text counts as length 0 and fails
    // here.
    bool ok = len == 32 || len == 36;
    for (int i = 0; ok && i < kUniqueIdSize; ++i) {
        int b = ReadHexByte(text + 2 * i);
        ok = b >= 0;
        bytes[i] = uint8_t(b);
    }
    if (ok && len == 36) {
        uint8_t sum, sumOfSums;
        CheckBytes(bytes, sum, sumOfSums);
        // A bad check digit reads as -1, which equals no byte value, so it fails without a test of
        // its own.
        ok = ReadHexByte(text + 32) == sum && ReadHexByte(text + 34) == sumOfSums;
    }
    if (ok) memcpy(id, bytes, kUniqueIdSize);
    else memset(id, 0, kUniqueIdSize);
    return ok ? 1 : 0;
}
