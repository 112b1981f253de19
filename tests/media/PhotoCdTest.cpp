// tests/media/PhotoCdTest.cpp
// Photo CD image packs written by our own writer and read back: the three
// base resolutions with their colours and stored rotation, 4Base and
// 16Base decoded from their coded differences and compared with the
// picture written, the pack's information, cut and damaged packs, and the
// disc identifier of a disc in a drive the Wine prefix maps as a CD-ROM
// drive (K:, prepared by scripts/setup.sh).
#include <gtest/gtest.h>

#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/PhotoCd.h"
#include "media/SamplePortraits.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <algorithm>

using mediatest::ChannelDistance;
using mediatest::QuadrantColour;
using mediatest::Quadrants;

TEST(PhotoCd, BaseImagesRoundTripThroughOurWriterAndReader)
{
    testpaths::ScratchDir dir;
    const CImageBitmap picture = Quadrants(768, 512);
    const std::wstring path = dir.File(L"IMG0001.PCD");
    ASSERT_EQ(WritePhotoCdFile(path.c_str(), picture, 0), kImgOk);
    EXPECT_EQ(testpaths::ReadFileBytes(path).size(), 96u * 2048 + 768 * 512 * 3 / 2);

    CPhotoCdImage image;
    ASSERT_EQ(image.Open(path.c_str()), kImgOk);
    EXPECT_EQ(image.AvailableResolutions(), 0x7u) << "only the three bases";
    EXPECT_EQ(image.SetResolution(kPhotoCd4Base), kImgBadParameter) << "no 4Base in the pack";
    struct Size { int code; int32_t w, h; };
    for (const Size& s : {Size{kPhotoCdBase16, 192, 128}, Size{kPhotoCdBase4, 384, 256}, Size{kPhotoCdBase, 768, 512}}) {
        ASSERT_EQ(image.SetResolution(s.code), kImgOk);
        CImageBitmap out;
        ASSERT_EQ(image.Read(out), kImgOk) << s.code;
        EXPECT_EQ(out.m_width, s.w);
        EXPECT_EQ(out.m_height, s.h);
        // The colour space's rounding keeps flat colours within a few steps.
        for (int q = 0; q < 4; ++q)
            EXPECT_LE(ChannelDistance(QuadrantColour(out, q), QuadrantColour(picture, q)), 4)
                << "resolution " << s.code << " quadrant " << q << std::hex << " got " << QuadrantColour(out, q);
    }
    ImageFileInfo info;
    ASSERT_EQ(ReadImageFileInfo(path.c_str(), info), kImgOk);
    EXPECT_EQ(info.format, kImgFormatPhotoCd);
    EXPECT_EQ(info.width, 768);
    EXPECT_EQ(info.height, 512);
    EXPECT_EQ(info.bitsPerPixel, 24);
}

namespace {

// A scanned print with detail no Base holds: a one-pixel grey checker,
// one-pixel dark lines on grey, and colour squares of 4 x 4 pixels on a
// soft backdrop (the pack keeps one chroma sample per 2 x 2 pixels, also at
// 4Base, so colour changes only between such blocks).
CImageBitmap FineDetail(int32_t w, int32_t h)
{
    CImageBitmap b;
    b.Allocate(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c = 0xFF000000u | uint32_t(170 + y * 40 / h) << 16 | uint32_t(150 + x * 40 / w) << 8 | 120u;
            if (x < w / 2 && y < h / 2)
                c = ((x + y) & 1) ? 0xFFC8C8C8u : 0xFF3C3C3Cu;
            else if (x >= w / 2 && y < h / 2)
                c = (x % 7 == 0 || y % 9 == 0) ? 0xFF282828u : 0xFFB4B4B4u;
            else if ((x / 4) % 5 == 0 && (y / 4) % 3 == 0)
                c = (x / 20 + y / 12) % 2 ? 0xFF3070C0u : 0xFFC05030u;
            b.At(x, y) = c;
        }
    return b;
}

// Pixels of a farther than the distance from b in some channel.
size_t FarPixels(const CImageBitmap& a, const CImageBitmap& b, int distance)
{
    size_t n = 0;
    for (size_t i = 0; i < a.m_pixels.size(); ++i) n += ChannelDistance(a.m_pixels[i], b.m_pixels[i]) > distance;
    return n;
}

} // namespace

// 4Base and 16Base read back as the picture written at their sizes, fine
// detail included, where the Base scaled up is blurred.
TEST(PhotoCd, FourBaseAndSixteenBaseDecodeToThePictureWritten)
{
    testpaths::ScratchDir dir;
    const CImageBitmap picture = FineDetail(3072, 2048);
    const std::wstring path = dir.File(L"IMG0016.PCD");
    ASSERT_EQ(WritePhotoCdFile(path.c_str(), picture, 0, kPhotoCd16Base), kImgOk);
    CPhotoCdImage image;
    ASSERT_EQ(image.Open(path.c_str()), kImgOk);
    EXPECT_EQ(image.AvailableResolutions(), 0x1Fu);
    EXPECT_EQ(image.HighestResolution(), kPhotoCd16Base);
    EXPECT_EQ(image.SetResolution(5), kImgBadParameter);
    struct Level { int code; int32_t w, h; };
    for (const Level& l : {Level{kPhotoCd4Base, 1536, 1024}, Level{kPhotoCd16Base, 3072, 2048}}) {
        int32_t w = 0, h = 0;
        ASSERT_TRUE(CPhotoCdImage::ResolutionSize(l.code, w, h));
        EXPECT_EQ(w, l.w);
        EXPECT_EQ(h, l.h);
        CImageBitmap expected = picture;
        ASSERT_EQ(ScaleAreaAverage(expected, l.w, l.h), kImgOk);
        ASSERT_EQ(image.SetResolution(l.code), kImgOk);
        CImageBitmap out;
        ASSERT_EQ(image.Read(out), kImgOk) << l.code;
        ASSERT_EQ(out.m_width, l.w);
        ASSERT_EQ(out.m_height, l.h);
        // Only the colour space's rounding is left.
        EXPECT_EQ(FarPixels(out, expected, 6), 0u) << "resolution " << l.code;
        // The Base scaled up misses the detail.
        CImageBitmap base;
        ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCdBase, base), kImgOk);
        ASSERT_EQ(ScaleAreaAverage(base, l.w, l.h), kImgOk);
        EXPECT_GT(FarPixels(base, expected, 6), expected.m_pixels.size() / 10) << "resolution " << l.code;
    }
    // For the eye: the same corner of 16Base and of the Base scaled up, where
    // the checker, the lines and the squares meet.
    {
        CImageBitmap sixteen, base;
        ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCd16Base, sixteen), kImgOk);
        ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCdBase, base), kImgOk);
        ASSERT_EQ(ScaleAreaAverage(base, 3072, 2048), kImgOk);
        CImageBitmap sheet;
        ASSERT_EQ(sheet.Allocate(2 * 240 + 30, 160 + 20, 0xFFFFFFFFu), kImgOk);
        int32_t x = 10;
        for (const CImageBitmap* b : {&sixteen, &base}) {
            for (int32_t y = 0; y < 160; ++y) std::copy_n(b->Row(1024 - 80 + y) + 1536 - 120, 240, sheet.Row(y + 10) + x);
            x += 250;
        }
        EXPECT_EQ(SaveImageFile((uitest::ArtefactDir() + L"\\photo-cd-16base.png").c_str(), sheet, kImgFormatPng, 24), kImgOk);
    }
    // A pack up to 4Base: 16Base is not offered.
    const std::wstring four = dir.File(L"IMG0004.PCD");
    ASSERT_EQ(WritePhotoCdFile(four.c_str(), picture, 0, kPhotoCd4Base), kImgOk);
    CPhotoCdImage fourOnly;
    ASSERT_EQ(fourOnly.Open(four.c_str()), kImgOk);
    EXPECT_EQ(fourOnly.AvailableResolutions(), 0xFu);
    EXPECT_EQ(fourOnly.SetResolution(kPhotoCd16Base), kImgBadParameter);
    CImageBitmap out, same;
    ASSERT_EQ(LoadPhotoCdFile(four.c_str(), kPhotoCd4Base, out), kImgOk);
    ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCd4Base, same), kImgOk);
    EXPECT_EQ(out.m_pixels, same.m_pixels) << "4Base does not depend on what follows it";
    EXPECT_EQ(WritePhotoCdFile(four.c_str(), picture, 0, 5), kImgBadParameter);
}

// A residual that is cut, names a code its table lacks, or has a table
// whose codes overlap fails without a picture; the bases still read.
TEST(PhotoCd, DamagedResidualsFailCleanly)
{
    testpaths::ScratchDir dir;
    const std::wstring good = dir.File(L"good.pcd");
    ASSERT_EQ(WritePhotoCdFile(good.c_str(), FineDetail(1536, 1024), 0, kPhotoCd16Base), kImgOk);
    const std::string bytes = testpaths::ReadFileBytes(good);
    const size_t sector16 = size_t(uint8_t(bytes[0xE03])) << 8 | uint8_t(bytes[0xE04]);
    ASSERT_GT(sector16 * 2048, 389u * 2048);
    const std::wstring bad = dir.File(L"bad.pcd");
    struct Damage { const char* why; std::string data; int base; int four; int sixteen; };
    std::string overlapping = bytes;   // the 4Base table's second code made equal to its first
    for (int k = 1; k < 3; ++k) overlapping[388 * 2048 + 1 + 4 + k] = overlapping[388 * 2048 + 1 + k];
    overlapping[388 * 2048 + 1 + 4] = overlapping[388 * 2048 + 1];
    std::string noCode = bytes;        // a 4Base table of one code: the others are not in it
    noCode[388 * 2048] = 0;
    const Damage damages[] = {
        {"cut inside 4Base's rows", bytes.substr(0, 389 * 2048 + 5000), kImgOk, kImgRead, kImgRead},
        {"cut before 4Base's table", bytes.substr(0, 386 * 2048), kImgOk, kImgRead, kImgRead},
        {"cut inside 16Base's rows", bytes.substr(0, (sector16 + 14) * 2048 + 7000), kImgOk, kImgOk, kImgRead},
        {"overlapping codes", overlapping, kImgOk, kImgBadFormat, kImgBadFormat},
        {"a code the table lacks", noCode, kImgOk, kImgBadFormat, kImgBadFormat},
    };
    for (const Damage& d : damages) {
        testpaths::WriteFileBytes(bad, d.data);
        CPhotoCdImage image;
        ASSERT_EQ(image.Open(bad.c_str()), kImgOk) << d.why;
        const int expected[3] = {d.base, d.four, d.sixteen};
        for (int code = kPhotoCdBase; code <= kPhotoCd16Base; ++code) {
            CImageBitmap out = Quadrants(4, 4);
            ASSERT_EQ(image.SetResolution(code), kImgOk) << d.why;
            EXPECT_EQ(image.Read(out), expected[code - kPhotoCdBase]) << d.why << " resolution " << code;
            EXPECT_EQ(out.IsAllocated(), expected[code - kPhotoCdBase] == kImgOk) << d.why;
        }
    }
    // Flipped bytes all through the rows: whatever is read, nothing breaks.
    std::string noise = bytes;
    for (size_t i = 389 * 2048; i < noise.size(); i += 997) noise[i] = char(noise[i] ^ 0x5A);
    testpaths::WriteFileBytes(bad, noise);
    CImageBitmap out;
    const int r = LoadPhotoCdFile(bad.c_str(), kPhotoCd16Base, out);
    EXPECT_TRUE(r == kImgOk || r == kImgRead || r == kImgBadFormat) << r;
    EXPECT_EQ(out.IsAllocated(), r == kImgOk);
}

TEST(PhotoCd, StoredRotationIsApplied)
{
    testpaths::ScratchDir dir;
    // An upright portrait picture stored on its side: every rotation shows
    // it as it was given.
    for (int rotation = 0; rotation < 4; ++rotation) {
        const bool side = rotation & 1;
        const CImageBitmap picture = side ? Quadrants(512, 768) : Quadrants(768, 512);
        const std::wstring path = dir.File(L"turned" + std::to_wstring(rotation) + L".pcd");
        ASSERT_EQ(WritePhotoCdFile(path.c_str(), picture, rotation, kPhotoCd4Base), kImgOk);
        for (int code : {kPhotoCdBase4, kPhotoCd4Base}) {
            CImageBitmap out;
            ASSERT_EQ(LoadPhotoCdFile(path.c_str(), code, out), kImgOk);
            const int32_t longSide = code == kPhotoCdBase4 ? 384 : 1536, shortSide = longSide * 2 / 3;
            EXPECT_EQ(out.m_width, side ? shortSide : longSide) << rotation;
            EXPECT_EQ(out.m_height, side ? longSide : shortSide) << rotation;
            for (int q = 0; q < 4; ++q)
                EXPECT_LE(ChannelDistance(QuadrantColour(out, q), QuadrantColour(picture, q)), 4)
                    << "rotation " << rotation << " resolution " << code << " quadrant " << q;
        }
        ImageFileInfo info;
        ASSERT_EQ(ReadPhotoCdFileInfo(path.c_str(), info), kImgOk);
        EXPECT_EQ(info.width, side ? 512 : 768);
    }
}

TEST(PhotoCd, CutAndForeignPacksFailCleanly)
{
    testpaths::ScratchDir dir;
    const std::wstring good = dir.File(L"good.pcd");
    ASSERT_EQ(WritePhotoCdFile(good.c_str(), Quadrants(768, 512), 0), kImgOk);
    const std::string bytes = testpaths::ReadFileBytes(good);
    const std::wstring bad = dir.File(L"bad.pcd");
    struct Cut { size_t keep; int open; int base16; int base; };
    const Cut cuts[] = {
        {100, kImgRead, 0, 0},                       // not even the information sector
        {0x900, kImgRead, 0, 0},                     // signature but no attributes
        {0x2000 + 1000, kImgOk, kImgRead, kImgRead},  // inside Base/16
        {0xB800, kImgOk, kImgOk, kImgRead},          // Base/16 whole
        {bytes.size() - 1, kImgOk, kImgOk, kImgRead},
    };
    for (const Cut& c : cuts) {
        testpaths::WriteFileBytes(bad, bytes.substr(0, c.keep));
        CPhotoCdImage image;
        ASSERT_EQ(image.Open(bad.c_str()), c.open) << c.keep;
        if (c.open != kImgOk) continue;
        CImageBitmap out = Quadrants(4, 4);
        image.SetResolution(kPhotoCdBase16);
        EXPECT_EQ(image.Read(out), c.base16) << c.keep;
        image.SetResolution(kPhotoCdBase);
        EXPECT_EQ(image.Read(out), c.base) << c.keep;
        EXPECT_FALSE(out.IsAllocated()) << "empty after a failed read";
    }
    std::string foreign = bytes;
    foreign[0x800] = 'X';
    testpaths::WriteFileBytes(bad, foreign);
    CImageBitmap out;
    EXPECT_EQ(LoadPhotoCdFile(bad.c_str(), kPhotoCdBase, out), kImgBadFormat);
    EXPECT_EQ(LoadPhotoCdFile(dir.File(L"none.pcd").c_str(), kPhotoCdBase, out), kImgNotFound);
    EXPECT_EQ(LoadImageFile(bad.c_str(), out), kImgBadFormat) << "the file layer hands .pcd to the reader";
}

TEST(PhotoCd, DiscIdentifierComesFromTheDiscsInformationFile)
{
    if (GetDriveTypeW(L"K:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "drive K: is not a CD-ROM drive in this Wine prefix (scripts/setup.sh maps it)";
    // The drive's folder is the prefix's; the test leaves it empty again.
    ASSERT_EQ(WritePhotoCdDiscInfo(L"K:\\", "KY0451983A17"), kImgOk);
    EXPECT_EQ(ReadPhotoCdDiscId(L"K:"), "KY0451983A17");
    EXPECT_EQ(ReadPhotoCdDiscId(L"K:\\PHOTOS\\IMG0001.PCD"), "KY0451983A17") << "the drive of a path";
    ASSERT_EQ(WritePhotoCdDiscInfo(L"K:\\", "SHORT"), kImgOk);
    EXPECT_EQ(ReadPhotoCdDiscId(L"K:"), "SHORT") << "blanks after the serial are dropped";
    testpaths::WriteFileBytes(L"K:\\PHOTO_CD\\INFO.PCD", "NOT_A_PHOTO_CD_FILE_AT_ALL");
    EXPECT_EQ(ReadPhotoCdDiscId(L"K:"), "") << "unreadable: empty";
    DeleteFileW(L"K:\\PHOTO_CD\\INFO.PCD");
    RemoveDirectoryW(L"K:\\PHOTO_CD");
    EXPECT_EQ(ReadPhotoCdDiscId(L"K:"), "") << "no information file: empty";
    EXPECT_EQ(ReadPhotoCdDiscId(L""), "");
}

TEST(PhotoCd, ScreenshotOfTheThreeBases)
{
    // A family group as a scanned print: three portraits on a soft backdrop.
    CImageBitmap scene;
    ASSERT_EQ(scene.Allocate(768, 512), kImgOk);
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 768; ++x)
            scene.At(x, y) = 0xFF000000u | uint32_t(200 - y / 6) << 16 | uint32_t(190 - y / 8) << 8 | uint32_t(160 + x / 12);
    const wchar_t* names[3] = {L"ΑΛ", L"ИВ", L"李"};
    const uint32_t colours[3] = {0x8A5BA8, 0xB5523B, 0x2F8C8C};
    for (int i = 0; i < 3; ++i) {
        CImageBitmap tile;
        ASSERT_EQ(DrawPortraitTile(names[i], colours[i], 200, 280, tile), kImgOk);
        for (int32_t y = 0; y < 280; ++y) std::copy_n(tile.Row(y), 200, scene.Row(y + 116) + 54 + i * 230);
    }
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"IMG0042.PCD");
    ASSERT_EQ(WritePhotoCdFile(path.c_str(), scene, 0), kImgOk);
    CImageBitmap sheet;
    ASSERT_EQ(sheet.Allocate(768 + 384 + 192 + 40, 512 + 20, 0xFFFFFFFFu), kImgOk);
    int32_t x = 10;
    for (int code : {kPhotoCdBase, kPhotoCdBase4, kPhotoCdBase16}) {
        CImageBitmap base;
        ASSERT_EQ(LoadPhotoCdFile(path.c_str(), code, base), kImgOk);
        for (int32_t y = 0; y < base.m_height; ++y) std::copy_n(base.Row(y), base.m_width, sheet.Row(y + 10) + x);
        x += base.m_width + 10;
    }
    // The Base read back matches the scene it was written from.
    CImageBitmap base;
    ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCdBase, base), kImgOk);
    int distant = 0;
    for (size_t i = 0; i < base.m_pixels.size(); ++i) distant += ChannelDistance(base.m_pixels[i], scene.m_pixels[i]) > 40;
    EXPECT_LT(distant, int(base.m_pixels.size() / 100)) << "only edges of the drawing differ much";
    EXPECT_EQ(SaveImageFile((uitest::ArtefactDir() + L"\\photo-cd-base.png").c_str(), sheet, kImgFormatPng, 24), kImgOk);
}
