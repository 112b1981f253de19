// tests/media/PhotoCdTest.cpp
// Photo CD image packs written by our own writer and read back: the three
// base resolutions with their colours and stored rotation, the pack's
// information, cut packs, and the disc identifier of a disc in a drive the
// Wine prefix maps as a CD-ROM drive (K:, prepared by scripts/setup.sh).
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
    EXPECT_EQ(image.SetResolution(3), kImgBadParameter) << "4Base is not read";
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

TEST(PhotoCd, StoredRotationIsApplied)
{
    testpaths::ScratchDir dir;
    // An upright portrait picture stored on its side: every rotation shows
    // it as it was given.
    for (int rotation = 0; rotation < 4; ++rotation) {
        const bool side = rotation & 1;
        const CImageBitmap picture = side ? Quadrants(512, 768) : Quadrants(768, 512);
        const std::wstring path = dir.File(L"turned" + std::to_wstring(rotation) + L".pcd");
        ASSERT_EQ(WritePhotoCdFile(path.c_str(), picture, rotation), kImgOk);
        CImageBitmap out;
        ASSERT_EQ(LoadPhotoCdFile(path.c_str(), kPhotoCdBase4, out), kImgOk);
        EXPECT_EQ(out.m_width, side ? 256 : 384) << rotation;
        EXPECT_EQ(out.m_height, side ? 384 : 256) << rotation;
        for (int q = 0; q < 4; ++q)
            EXPECT_LE(ChannelDistance(QuadrantColour(out, q), QuadrantColour(picture, q)), 4)
                << "rotation " << rotation << " quadrant " << q;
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
