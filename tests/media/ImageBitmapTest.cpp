// tests/media/ImageBitmapTest.cpp
// The picture operations on memory: trims, both mirrors, quarter turns in
// every direction, the two scalings, and the size limit refused before
// anything is allocated.
#include <gtest/gtest.h>

#include "media/ImageBitmap.h"
#include "media/ImageErrors.h"
#include "tests/media/MediaTestKit.h"

using mediatest::Pattern;
using mediatest::PatternPixel;

namespace {

// Where the pixel now at (x, y) of a w x h picture came from, for each
// operation, as (source x, source y).
struct Move {
    const char* name;
    int (*op)(CImageBitmap&);
    // True for an odd number of quarter turns, where a w x h picture becomes h x w.
    bool swapsSides;
    // Takes a position in the result, but w and h are the sides before the operation.
    void (*source)(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy);
};

// Worked for one turn of a 5 x 3 picture: the result is 3 x 5 and its pixel (0, 0) comes from (0,
// 2), the old bottom left corner. Minus one turn shares the formula of three turns, and four turns
// must change nothing.
const Move kMoves[] = {
    {"mirror top to bottom", MirrorTopBottom, false,
     [](int32_t x, int32_t y, int32_t, int32_t h, int32_t& sx, int32_t& sy) { sx = x, sy = h - 1 - y; }},
    {"mirror left to right", MirrorLeftRight, false,
     [](int32_t x, int32_t y, int32_t w, int32_t, int32_t& sx, int32_t& sy) { sx = w - 1 - x, sy = y; }},
    // Turned clockwise: the new top row is the old left column read upwards.
    {"one turn", [](CImageBitmap& b) { return TurnClockwise(b, 1); }, true,
     [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) { sx = y, sy = h - 1 - x; }},
    {"two turns", [](CImageBitmap& b) { return TurnClockwise(b, 2); }, false,
     [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) { sx = w - 1 - x, sy = h - 1 - y; }},
    {"three turns", [](CImageBitmap& b) { return TurnClockwise(b, 3); }, true,
     [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) { sx = w - 1 - y, sy = x; }},
    {"minus one turn", [](CImageBitmap& b) { return TurnClockwise(b, -1); }, true,
     [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) { sx = w - 1 - y, sy = x; }},
    {"four turns", [](CImageBitmap& b) { return TurnClockwise(b, 4); }, false,
     [](int32_t x, int32_t y, int32_t, int32_t, int32_t& sx, int32_t& sy) { sx = x, sy = y; }},
};

} // namespace

TEST(ImageBitmap, MirrorsAndTurnsMoveEveryPixelWhereItBelongs)
{
    // Odd sizes and a picture larger than one cache tile of the turn.
    for (auto [w, h] : {std::pair{5, 3}, std::pair{131, 70}}) {
        for (const Move& m : kMoves) {
            // The operations work in place, so each one starts from a fresh picture.
            CImageBitmap b = Pattern(w, h);
            ASSERT_EQ(m.op(b), kImgOk) << m.name;
            ASSERT_EQ(b.m_width, m.swapsSides ? h : w) << m.name;
            ASSERT_EQ(b.m_height, m.swapsSides ? w : h) << m.name;
            int wrong = 0;
            for (int32_t y = 0; y < b.m_height; ++y)
                for (int32_t x = 0; x < b.m_width; ++x) {
                    int32_t sx, sy;
                    m.source(x, y, w, h, sx, sy);
                    // Mismatches are counted and checked once; a wrong turn of the 131 x 70
                    // picture would otherwise print up to 9170 failures.
                    wrong += b.At(x, y) != PatternPixel(sx, sy);
                }
            EXPECT_EQ(wrong, 0) << m.name << " on " << w << " x " << h;
        }
    }
}

TEST(ImageBitmap, TrimKeepsTheRectangleAndRefusesOneOutside)
{
    CImageBitmap b = Pattern(10, 8);
    // The arguments are left, top, width and height, so the last pixel kept, (4, 3), was at (2 +
    // 4, 3 + 3) = (6, 6).
    ASSERT_EQ(TrimImage(b, 2, 3, 5, 4), kImgOk);
    EXPECT_EQ(b.m_width, 5);
    EXPECT_EQ(b.m_height, 4);
    EXPECT_EQ(b.At(0, 0), PatternPixel(2, 3));
    EXPECT_EQ(b.At(4, 3), PatternPixel(6, 6));

    struct Bad { int32_t l, t, w, h; };
    // Tried on the 5 x 4 picture left by the first trim: six columns where five exist, a negative
    // left edge, rows 1 to 4 where the last is 3, no width, and a negative height.
    for (const Bad& c : {Bad{0, 0, 6, 1}, Bad{-1, 0, 2, 2}, Bad{0, 1, 1, 4}, Bad{0, 0, 0, 1}, Bad{1, 1, 1, -1}}) {
        EXPECT_EQ(TrimImage(b, c.l, c.t, c.w, c.h), kImgBadRange);
        EXPECT_EQ(b.m_width, 5) << "unchanged on failure";
    }
    CImageBitmap empty;
    EXPECT_EQ(TrimImage(empty, 0, 0, 1, 1), kImgNoBitmap);
    EXPECT_EQ(MirrorLeftRight(empty), kImgNoBitmap);
    EXPECT_EQ(TurnClockwise(empty, 1), kImgNoBitmap);
}

TEST(ImageBitmap, AreaAveragingBlendsWhatEachPixelCovers)
{
    // Columns alternate black and white: halving gives mid grey everywhere.
    CImageBitmap b;
    ASSERT_EQ(b.Allocate(8, 4), kImgOk);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) b.At(x, y) = (x & 1) ? 0xFFFFFFFFu : 0xFF000000u;
    // Copied before the first scaling, which replaces the pixels of b.
    CImageBitmap nearest = b;
    ASSERT_EQ(ScaleAreaAverage(b, 4, 2), kImgOk);
    ASSERT_EQ(b.m_width, 4);
    // Each new pixel covers two black and two white ones, an average of 127.5, so either rounding
    // is within 1 of 0x80.
    for (uint32_t p : b.m_pixels) EXPECT_LE(mediatest::ChannelDistance(p, 0xFF808080u), 1) << std::hex << p;
    ASSERT_EQ(ScaleNearest(nearest, 4, 2), kImgOk);
    for (uint32_t p : nearest.m_pixels) EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0xFF000000u) << "no blending";

    // A third: 3 -> 1 averages three pixels; flat colours stay exact.
    CImageBitmap three;
    ASSERT_EQ(three.Allocate(3, 1), kImgOk);
    three.m_pixels = {0xFF000000u, 0xFF000000u, 0xFF0000F0u};
    ASSERT_EQ(ScaleAreaAverage(three, 1, 1), kImgOk);
    // Only the lowest byte differs: (0 + 0 + 240) / 3 = 80, which is 0x50.
    EXPECT_EQ(three.At(0, 0), 0xFF000050u);
    CImageBitmap flat;
    ASSERT_EQ(flat.Allocate(37, 23, 0xFF123456u), kImgOk);
    // 37 / 11 and 23 / 7 are not whole, so source pixels are shared between neighbours; weights
    // that did not add up to one would shift the flat colour.
    ASSERT_EQ(ScaleAreaAverage(flat, 11, 7), kImgOk);
    for (uint32_t p : flat.m_pixels) ASSERT_EQ(p, 0xFF123456u);
    // Enlarging widens the source pixels.
    CImageBitmap two;
    ASSERT_EQ(two.Allocate(2, 1), kImgOk);
    two.m_pixels = {0xFF000000u, 0xFFFFFFFFu};
    // Each source pixel spreads over three columns: 0 to 2 are black, 3 to 5 white, in both rows.
    ASSERT_EQ(ScaleAreaAverage(two, 6, 2), kImgOk);
    EXPECT_EQ(two.At(0, 1), 0xFF000000u);
    EXPECT_EQ(two.At(5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ScaleAreaAverage(two, 0, 2), kImgBadParameter);
}

TEST(ImageBitmap, ASizeTooLargeToHoldIsRefusedBeforeAllocating)
{
    CImageBitmap b;
    ASSERT_EQ(b.Allocate(4, 4, 7), kImgOk);
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the product has to be taken in a
    // wider type to be refused.
    EXPECT_EQ(b.Allocate(1 << 16, 1 << 16), kImgTooLarge);
    EXPECT_EQ(b.Allocate(0x7FFFFFFF, 1), kImgTooLarge);
    EXPECT_EQ(b.Allocate(-5, 10), kImgTooLarge);
    // A refused size must leave the earlier 4 x 4 picture whole, both its sides and its 16 pixels.
    EXPECT_EQ(b.m_width, 4) << "the old picture stays";
    EXPECT_EQ(b.m_pixels.size(), 16u);
    // 16384 x 16384 is 268435456 pixels, 1 GiB at four bytes each; one more column is already
    // refused.
    EXPECT_TRUE(IsHoldableImageSize(16384, 16384));
    EXPECT_FALSE(IsHoldableImageSize(16385, 16384));
}
