// base/BakBlock.cpp
// LZW expansion of one ".bak" block (format and invariants in BakBlock.h).
#include "base/BakBlock.h"

#include <cstring>

namespace {

constexpr unsigned kDictionarySize = 4096;
constexpr unsigned kFirstEntry = 257;
constexpr unsigned kResetAt = 4095;     // next free code that empties the dictionary
constexpr unsigned kFirstCountdown = 255;

// Codes most significant bit first; bits past the block's end read as 0.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}
    unsigned Read(unsigned width)
    {
        size_t byte = m_pos >> 3;
        uint32_t window = 0;
        for (size_t k = 0; k < 3; ++k)
            window = window << 8 | (byte + k < m_length ? m_data[byte + k] : 0);
        unsigned shift = 24 - (unsigned)(m_pos & 7) - width;
        m_pos += width;
        return (window >> shift) & ((1u << width) - 1);
    }
    // True once the byte holding the next unread bit is past the data.
    bool AtEnd() const { return (m_pos >> 3) >= m_length; }

private:
    const uint8_t* m_data;
    size_t m_length;
    size_t m_pos = 0;   // bits read
};

} // namespace

long DecodeBackupBlock(const uint8_t* data, size_t length, uint8_t* output, size_t capacity)
{
    uint16_t prefix[kDictionarySize];
    uint8_t suffix[kDictionarySize];
    uint8_t chain[kDictionarySize];
    BitReader bits(data, length);
    size_t written = 0;
    unsigned next = 0, width = 0, countdown = 0, previous = 0;
    bool first = true;
    auto reset = [&] {
        std::memset(prefix, 0, sizeof prefix);
        next = kFirstEntry;
        width = 9;
        countdown = kFirstCountdown;
        first = true;
    };
    reset();
    for (;;) {
        unsigned code = bits.Read(first ? 9 : width);
        if (bits.AtEnd())
            break;
        if (first) {
            if (code == 0 || code > 256 || written >= capacity)   // keeps (1), (3)
                return -1;
            output[written++] = (uint8_t)(code - 1);
            previous = code;
            first = false;
            continue;
        }
        if (code == 0 || code > next)   // keeps (1): only the next free code repeats
            return -1;
        bool repeat = code > 256 && prefix[code] == 0;
        unsigned c = repeat ? previous : code;
        size_t depth = 0;
        while (c > 256) {
            if (depth >= kDictionarySize)   // keeps (2)
                return -1;
            chain[depth++] = suffix[c];
            c = prefix[c];
        }
        uint8_t head = (uint8_t)(c - 1);
        if (1 + depth + (repeat ? 1 : 0) > capacity - written)   // keeps (3)
            return -1;
        output[written++] = head;
        while (depth)
            output[written++] = chain[--depth];
        if (repeat)
            output[written++] = head;
        prefix[next] = (uint16_t)previous;
        suffix[next] = head;
        ++next;
        if (--countdown == 0) {
            ++width;
            countdown = next;
        }
        previous = code;
        if (next == kResetAt)
            reset();
    }
    return (long)written;
}
