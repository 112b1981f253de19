// media/ImageBitmap.h
// CImageBitmap: the one in-memory form of every picture of the program: a
// top-down array of 32-bit pixels (blue, green, red, alpha in memory order,
// the layout of a 32-bit device-independent bitmap). The picture file layer
// (ImageFile.h) and the Photo CD reader fill it; everything the picture
// object does to a picture (trimming, both mirrors, quarter turns, the two
// scalings) is done here on plain memory, so it is the same on every system
// and needs no window.
// Invariants:
//  (1) pixels holds exactly width x height entries, row 0 first; an empty
//      bitmap has width 0, height 0 and no pixels;
//  (2) no operation leaves a half-changed bitmap: each builds its result
//      aside and swaps it in, or leaves the bitmap as it was on failure;
//  (3) a size above kMaxImagePixels is refused before anything is
//      allocated (a damaged header cannot make the program ask for
//      gigabytes).
// Calls: the C++ library only.
#ifndef KYV_MEDIA_IMAGEBITMAP_H
#define KYV_MEDIA_IMAGEBITMAP_H

#include <cstdint>
#include <vector>

#include <windows.h>

// The largest picture held: 256 megapixels (1 GiB of pixels).
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;

class CImageBitmap {
public:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;   // (1)

    bool IsAllocated() const { return m_width > 0 && m_height > 0; }
    void Free();
    // A new picture of the size, filled with the colour (0xAARRGGBB in a
    // 32-bit value); 1, or a negative picture error code (ImageErrors.h):
    // too large (3) or out of memory. The old picture stays on failure.
    int Allocate(int32_t width, int32_t height, uint32_t fill = 0);
    uint32_t* Row(int32_t y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int32_t y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
    uint32_t& At(int32_t x, int32_t y) { return Row(y)[x]; }
    uint32_t At(int32_t x, int32_t y) const { return Row(y)[x]; }
    void Swap(CImageBitmap& other);

    // The header of a 32-bit top-down device-independent bitmap of this
    // picture (for StretchDIBits).
    BITMAPINFOHEADER DibHeader() const;
};

// True when a picture of the size may be held (3); both sides positive.
bool IsHoldableImageSize(int64_t width, int64_t height);

// ---- Operations on pictures (each 1 on success, else a negative code) ----
// Keeps the rectangle (left, top, width, height); it must lie inside.
int TrimImage(CImageBitmap& bmp, int32_t left, int32_t top, int32_t width, int32_t height);
// Mirrors top to bottom (row order reversed).
int MirrorTopBottom(CImageBitmap& bmp);
// Mirrors left to right (each row reversed).
int MirrorLeftRight(CImageBitmap& bmp);
// Turns clockwise by turns x 90 degrees (any integer; taken modulo 4).
// An odd number of turns exchanges width and height.
int TurnClockwise(CImageBitmap& bmp, int turns);
// Scales to the size by taking the nearest source pixel.
int ScaleNearest(CImageBitmap& bmp, int32_t width, int32_t height);
// Scales to the size so that each new pixel is the average of the source
// area it covers (partly covered pixels by their share): smooth when
// shrinking, the source's own pixels widened when enlarging.
int ScaleAreaAverage(CImageBitmap& bmp, int32_t width, int32_t height);

#endif
