// tests/media/MediaTestKit.h
// Pictures the media tests build for themselves: a pattern whose every
// pixel tells where it came from, and a picture of coloured quadrants that
// survives lossy kinds and chroma halving; plus small comparison helpers.
#ifndef KYV_TESTS_MEDIA_MEDIATESTKIT_H
#define KYV_TESTS_MEDIA_MEDIATESTKIT_H

#include "media/ImageBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace mediatest {

// Pixel (x, y) of a w x h pattern: red x, green y, blue 0x40, opaque.
inline uint32_t PatternPixel(int32_t x, int32_t y) { return 0xFF000040u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8; }

inline CImageBitmap Pattern(int32_t w, int32_t h)
{
    CImageBitmap b;
    b.Allocate(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) b.At(x, y) = PatternPixel(x, y);
    return b;
}

// Four flat quadrants: red top left, green top right, blue bottom left,
// white bottom right.
inline CImageBitmap Quadrants(int32_t w, int32_t h)
{
    CImageBitmap b;
    b.Allocate(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            b.At(x, y) = !bottom ? (!right ? 0xFFD02020u : 0xFF20B030u) : (!right ? 0xFF2040C0u : 0xFFF0F0F0u);
        }
    return b;
}

// The largest difference of one channel between two colours.
inline int ChannelDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

// The colour at the centre of each quadrant of a picture.
inline uint32_t QuadrantColour(const CImageBitmap& b, int q)
{
    const int32_t x = (q & 1) ? b.m_width * 3 / 4 : b.m_width / 4;
    const int32_t y = (q & 2) ? b.m_height * 3 / 4 : b.m_height / 4;
    return b.At(x, y);
}

} // namespace mediatest

#endif
