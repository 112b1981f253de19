// media/ImageBitmap.cpp
// The in-memory picture and its operations; see ImageBitmap.h.
#include "media/ImageBitmap.h"

#include "media/ImageErrors.h"

#include <algorithm>
#include <cstring>
#include <new>

void CImageBitmap::Free()
{
    m_width = m_height = 0;
    std::vector<uint32_t>().swap(m_pixels);
}

bool IsHoldableImageSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

int CImageBitmap::Allocate(int32_t width, int32_t height, uint32_t fill)
{
    if (!IsHoldableImageSize(width, height)) return kImgTooLarge;  // keeps (3)
    try {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height), fill);
        m_pixels.swap(pixels);
    } catch (const std::bad_alloc&) {
        return kImgNoMemory;
    }
    m_width = width;
    m_height = height;
    return kImgOk;
}

void CImageBitmap::Swap(CImageBitmap& other)
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    m_pixels.swap(other.m_pixels);
}

BITMAPINFOHEADER CImageBitmap::DibHeader() const
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = m_width;
    h.biHeight = -m_height;  // negative: row 0 is the top row
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    return h;
}

int TrimImage(CImageBitmap& bmp, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || int64_t(left) + width > bmp.m_width ||
        int64_t(top) + height > bmp.m_height)
        return kImgBadRange;
    // In place: each kept row moves to its new place, which never lies
    // after its old one, so nothing is overwritten before it is read and
    // nothing is allocated (no failure half way: keeps (2)).
    uint32_t* base = bmp.m_pixels.data();
    for (int32_t y = 0; y < height; ++y)
        memmove(base + size_t(y) * width, base + (size_t(top) + y) * bmp.m_width + left, size_t(width) * 4);
    bmp.m_pixels.resize(size_t(width) * size_t(height));
    bmp.m_width = width;
    bmp.m_height = height;
    return kImgOk;
}

int MirrorTopBottom(CImageBitmap& bmp)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    for (int32_t a = 0, b = bmp.m_height - 1; a < b; ++a, --b)
        std::swap_ranges(bmp.Row(a), bmp.Row(a) + bmp.m_width, bmp.Row(b));
    return kImgOk;
}

int MirrorLeftRight(CImageBitmap& bmp)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    for (int32_t y = 0; y < bmp.m_height; ++y)
        std::reverse(bmp.Row(y), bmp.Row(y) + bmp.m_width);
    return kImgOk;
}

int TurnClockwise(CImageBitmap& bmp, int turns)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    turns = ((turns % 4) + 4) % 4;
    if (turns == 0) return kImgOk;
    if (turns == 2) {
        // Half a turn: the pixel order reversed as a whole.
        std::reverse(bmp.m_pixels.begin(), bmp.m_pixels.end());
        return kImgOk;
    }
    const int32_t w = bmp.m_width, h = bmp.m_height;
    CImageBitmap out;
    if (int r = out.Allocate(h, w); r != kImgOk) return r;
    // Walk the source in tiles so both sides stay in the cache.
    const int32_t kTile = 64;
    for (int32_t y0 = 0; y0 < h; y0 += kTile)
        for (int32_t x0 = 0; x0 < w; x0 += kTile) {
            const int32_t y1 = std::min(h, y0 + kTile), x1 = std::min(w, x0 + kTile);
            for (int32_t y = y0; y < y1; ++y) {
                const uint32_t* src = bmp.Row(y);
                for (int32_t x = x0; x < x1; ++x) {
                    // Clockwise: source (x, y) goes to (h - 1 - y, x);
                    // counter-clockwise: to (y, w - 1 - x).
                    if (turns == 1)
                        out.At(h - 1 - y, x) = src[x];
                    else
                        out.At(y, w - 1 - x) = src[x];
                }
            }
        }
    bmp.Swap(out);
    return kImgOk;
}

int ScaleNearest(CImageBitmap& bmp, int32_t width, int32_t height)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    if (width <= 0 || height <= 0) return kImgBadParameter;
    if (width == bmp.m_width && height == bmp.m_height) return kImgOk;
    CImageBitmap out;
    if (int r = out.Allocate(width, height); r != kImgOk) return r;
    std::vector<int32_t> column(width);
    for (int32_t x = 0; x < width; ++x)
        column[x] = int32_t((int64_t(x) * 2 + 1) * bmp.m_width / (int64_t(width) * 2));
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* src = bmp.Row(int32_t((int64_t(y) * 2 + 1) * bmp.m_height / (int64_t(height) * 2)));
        uint32_t* dst = out.Row(y);
        for (int32_t x = 0; x < width; ++x) dst[x] = src[column[x]];
    }
    bmp.Swap(out);
    return kImgOk;
}

namespace {

// The share of each source pixel in each destination pixel along one axis,
// in 1/65536 units that add up to 65536 for every destination pixel.
struct AxisWeights {
    std::vector<int32_t> first;    // first source index of destination i
    std::vector<int32_t> count;    // number of source pixels
    std::vector<uint32_t> weight;  // count[i] weights per destination, in order
    std::vector<size_t> start;     // index into weight of destination i
};

AxisWeights MakeWeights(int32_t src, int32_t dst)
{
    AxisWeights a;
    a.first.resize(dst);
    a.count.resize(dst);
    a.start.resize(dst);
    // Destination pixel i covers source [i * src / dst, (i + 1) * src / dst),
    // kept exact as fractions over dst.
    for (int32_t i = 0; i < dst; ++i) {
        const int64_t lo = int64_t(i) * src, hi = int64_t(i + 1) * src;  // in 1/dst units
        const int32_t s0 = int32_t(lo / dst), s1 = int32_t((hi + dst - 1) / dst);
        a.first[i] = s0;
        a.count[i] = s1 - s0;
        a.start[i] = a.weight.size();
        const int64_t span = hi - lo;
        uint32_t given = 0;
        for (int32_t s = s0; s < s1; ++s) {
            const int64_t cover = std::min<int64_t>(hi, int64_t(s + 1) * dst) - std::max<int64_t>(lo, int64_t(s) * dst);
            uint32_t w = uint32_t(cover * 65536 / span);
            if (s == s1 - 1) w = 65536 - given;  // the last share takes the rounding
            given += w;
            a.weight.push_back(w);
        }
    }
    return a;
}

} // namespace

int ScaleAreaAverage(CImageBitmap& bmp, int32_t width, int32_t height)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    if (width <= 0 || height <= 0) return kImgBadParameter;
    if (width == bmp.m_width && height == bmp.m_height) return kImgOk;
    const AxisWeights wx = MakeWeights(bmp.m_width, width), wy = MakeWeights(bmp.m_height, height);
    CImageBitmap out;
    if (int r = out.Allocate(width, height); r != kImgOk) return r;
    // Rows first: each source row is reduced to the new width once, as
    // four channel sums in 1/65536 units; then rows are blended.
    std::vector<uint32_t> rows;
    try {
        rows.resize(size_t(width) * 4 * size_t(bmp.m_height));
    } catch (const std::bad_alloc&) {
        return kImgNoMemory;
    }
    for (int32_t y = 0; y < bmp.m_height; ++y) {
        const uint8_t* src = reinterpret_cast<const uint8_t*>(bmp.Row(y));
        uint32_t* dst = rows.data() + size_t(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
            const uint32_t* w = wx.weight.data() + wx.start[x];
            const uint8_t* p = src + size_t(wx.first[x]) * 4;
            for (int32_t k = 0; k < wx.count[x]; ++k, p += 4) {
                c0 += uint64_t(p[0]) * w[k];
                c1 += uint64_t(p[1]) * w[k];
                c2 += uint64_t(p[2]) * w[k];
                c3 += uint64_t(p[3]) * w[k];
            }
            // Kept at 8 more bits than a channel: the sums fit 32 bits.
            dst[x * 4 + 0] = uint32_t(c0 >> 8);
            dst[x * 4 + 1] = uint32_t(c1 >> 8);
            dst[x * 4 + 2] = uint32_t(c2 >> 8);
            dst[x * 4 + 3] = uint32_t(c3 >> 8);
        }
    }
    std::vector<uint64_t> acc(size_t(width) * 4);
    for (int32_t y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const uint32_t* w = wy.weight.data() + wy.start[y];
        for (int32_t k = 0; k < wy.count[y]; ++k) {
            const uint32_t* r = rows.data() + size_t(wy.first[y] + k) * width * 4;
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += uint64_t(r[i]) * w[k];
        }
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.Row(y));
        for (size_t i = 0; i < acc.size(); ++i) {
            const uint64_t v = (acc[i] + (uint64_t(1) << 23)) >> 24;  // 8 + 16 fraction bits, rounded
            dst[i] = uint8_t(v > 255 ? 255 : v);
        }
    }
    bmp.Swap(out);
    return kImgOk;
}
