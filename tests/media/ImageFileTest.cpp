// tests/media/ImageFileTest.cpp
// Picture files through the imaging component: every kind written in its
// depths and read back with its information, names in any script, the
// table of result codes and messages, and the damaged-file table: cut and
// mutated files of every kind and headers declaring sizes too large to
// hold give a failure code and an empty bitmap, never a crash.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <string>

using mediatest::ChannelDistance;
using mediatest::Quadrants;

namespace {

// Saves small known pictures in a scratch folder, then reads back their information and pixels and
// compares them with what was asked for. One table of kinds and depths drives the round trip, and
// a selection from it supplies the good files that are then cut short or overwritten. Headers
// built by hand declare sizes no file here could fill. Throughout, a failed load must give a
// failure code and leave the bitmap empty, so many tests pass in a filled bitmap to see it
// emptied.
struct KindDepth {
    const wchar_t* name;
    int32_t format;
    int32_t bits;         // asked for
    int32_t storedBits;   // reported by the file afterwards
    // Sets the colour tolerance after reading back: no difference at all, or a channel distance of
    // up to 12.
    bool lossless;
};

// The damaged-file test picks entries by index (0, 2, 4, 5, 7 and 8), so a row inserted or moved
// here changes which kinds it covers.
const KindDepth kKinds[] = {
    {L"a.bmp", kImgFormatBmp, 24, 24, true},   {L"b.bmp", kImgFormatBmp, 32, 32, true},
    {L"c.png", kImgFormatPng, 32, 32, true},   {L"d.png", kImgFormatPng, 24, 24, true},
    {L"e.png", kImgFormatPng, 8, 8, true},     {L"f.jpg", kImgFormatJpeg, 24, 24, false},
    {L"g.jpg", kImgFormatJpeg, 8, 8, false},   {L"h.gif", kImgFormatGif, 8, 8, true},
    {L"i.tif", kImgFormatTiff, 24, 24, true},  {L"j.tif", kImgFormatTiff, 32, 32, true},
};

// Red and blue are each compared with green; alpha plays no part.
bool IsGrey(uint32_t c) { return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 8) & 0xFF); }

} // namespace

TEST(ImageFile, EveryKindIsWrittenInItsDepthAndReadBack)
{
    testpaths::ScratchDir dir;
    const CImageBitmap picture = Quadrants(64, 48);
    for (const KindDepth& k : kKinds) {
        const std::wstring path = dir.File(k.name);
        ASSERT_EQ(SaveImageFile(path.c_str(), picture, k.format, k.bits), kImgOk) << k.name;
        ImageFileInfo info;
        // Read separately from the load below, so the information must be right without decoding
        // into a bitmap.
        ASSERT_EQ(ReadImageFileInfo(path.c_str(), info), kImgOk) << k.name;
        EXPECT_EQ(info.format, k.format) << k.name;
        EXPECT_EQ(info.width, 64) << k.name;
        EXPECT_EQ(info.height, 48) << k.name;
        EXPECT_EQ(info.bitsPerPixel, k.storedBits) << k.name;
        CImageBitmap back;
        ImageFileInfo loadedInfo;
        ASSERT_EQ(LoadImageFile(path.c_str(), back, &loadedInfo), kImgOk) << k.name;
        EXPECT_EQ(loadedInfo.format, k.format);
        // The sides are asserted before the quadrants are sampled from the loaded picture.
        ASSERT_EQ(back.m_width, 64);
        ASSERT_EQ(back.m_height, 48);
        for (int q = 0; q < 4; ++q) {
            // One colour is compared for each quadrant, which is why the 8-bit PNG and GIF rows
            // can be held to an exact match.
            const uint32_t want = mediatest::QuadrantColour(picture, q), got = mediatest::QuadrantColour(back, q);
            // A grey JPEG has lost its hues, so the wanted colour cannot be compared; equal
            // channels are the whole check.
            if (k.format == kImgFormatJpeg && k.bits == 8)
                EXPECT_TRUE(IsGrey(got)) << "a grey JPEG";
            else
                EXPECT_LE(ChannelDistance(want, got), k.lossless ? 0 : 12) << k.name << " quadrant " << q;
        }
        EXPECT_EQ(ImageFormatFromExtension(path.c_str()), k.format);
    }
    // Written over a larger picture: nothing of the old file stays.
    const std::wstring over = dir.File(L"over.png");
    ASSERT_EQ(SaveImageFile(over.c_str(), mediatest::Pattern(300, 200), kImgFormatPng, 32), kImgOk);
    const size_t before = testpaths::ReadFileBytes(over).size();
    ASSERT_EQ(SaveImageFile(over.c_str(), Quadrants(10, 10), kImgFormatPng, 24), kImgOk);
    // The first picture has 60000 pixels, the second 100. Writing over the old file without
    // shortening it would keep the old length and fail here.
    EXPECT_LT(testpaths::ReadFileBytes(over).size(), before / 4);
    CImageBitmap small;
    ASSERT_EQ(LoadImageFile(over.c_str(), small), kImgOk);
    EXPECT_EQ(small.m_width, 10);
    // The extension is matched in capitals and in its longer spelling.
    EXPECT_EQ(ImageFormatFromExtension(L"C:\\x.JPEG"), kImgFormatJpeg);
    // The dot belongs to the folder name, so searching the whole path for the last dot would find
    // a false extension.
    EXPECT_EQ(ImageFormatFromExtension(L"C:\\pics.d\\noext"), kImgFormatNone);
}

TEST(ImageFile, NamesInAnyScriptOpenWithoutAnEightBitCodePage)
{
    testpaths::ScratchDir dir;
    // Chinese, Cyrillic, Greek and Korean letters do not fit together in any single-byte code
    // page, so a path narrowed to one on its way to the file would lose characters and miss it.
    const std::wstring folder = dir.File(L"家族写真 Фото Οικογένεια");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\김민준 Ξανθή ½.png";
    ASSERT_EQ(SaveImageFile(path.c_str(), Quadrants(20, 10), kImgFormatPng, 24), kImgOk);
    CImageBitmap back;
    ASSERT_EQ(LoadImageFile(path.c_str(), back), kImgOk);
    EXPECT_EQ(back.m_width, 20);
}

TEST(ImageFile, FailuresGiveTheirCodesAndLeaveTheBitmapEmpty)
{
    testpaths::ScratchDir dir;
    // Filled beforehand, so that finding it empty below proves the failed load cleared it.
    CImageBitmap b = Quadrants(8, 8);
    EXPECT_EQ(LoadImageFile(dir.File(L"missing.png").c_str(), b), kImgNotFound);
    EXPECT_FALSE(b.IsAllocated());
    // A missing folder gives the same code as a missing file, and so does saving into one further
    // down.
    EXPECT_EQ(LoadImageFile(dir.File(L"nofolder\\x.png").c_str(), b), kImgNotFound);
    const std::wstring text = dir.File(L"notes.png");
    // The name says PNG but the bytes are text: the content decides, not the extension.
    testpaths::WriteFileBytes(text, "These are notes, not a picture at all.\r\n");
    // Filled again, because the load before emptied it.
    b = Quadrants(8, 8);
    EXPECT_EQ(LoadImageFile(text.c_str(), b), kImgUnsupportedFormat);
    EXPECT_FALSE(b.IsAllocated());
    const std::wstring empty = dir.File(L"empty.bmp");
    testpaths::WriteFileBytes(empty, "");
    // Just the sign is checked, so the exact code for a file of no bytes may change.
    EXPECT_LT(LoadImageFile(empty.c_str(), b), 0);
    ImageFileInfo info;
    // A width other than 0 makes the reset on failure visible.
    info.width = 5;
    EXPECT_EQ(ReadImageFileInfo(text.c_str(), info), kImgUnsupportedFormat);
    EXPECT_EQ(info.width, 0) << "emptied on failure";
    // A default-constructed bitmap holds no picture and is refused as such.
    EXPECT_EQ(SaveImageFile(dir.File(L"x.png").c_str(), CImageBitmap(), kImgFormatPng, 24), kImgNoBitmap);
    EXPECT_EQ(SaveImageFile(dir.File(L"x.xyz").c_str(), Quadrants(4, 4), kImgFormatNone, 24), kImgUnsupportedFormat);
    EXPECT_EQ(SaveImageFile(dir.File(L"nofolder\\x.png").c_str(), Quadrants(4, 4), kImgFormatPng, 24), kImgNotFound);
}

TEST(ImageFile, ErrorCodesMapOntoTheirMessages)
{
    // The texts compared at the end are English, so the language has to be set first.
    uitest::UseEnglishLibrary();
    struct Case { int code; unsigned id; };
    // Several codes share one string, such as -1 and -3. An id of 0 means no message of its own,
    // which also holds for 0 and positive codes.
    const Case cases[] = {
        {-1, 3414}, {-3, 3414}, {-2, 3415}, {-4, 3416}, {-11, 3423}, {-19, 3431}, {-20, 0}, {-21, 3432},
        {-29, 3440}, {-30, 0}, {-65, 3441}, {-66, 0}, {-70, 3446}, {-71, 3447}, {-72, 3447}, {-73, 3448},
        {-74, 3449}, {-77, 3449}, {-78, 3450}, {-140, 3307}, {-146, 3479}, {1, 0}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetImageErrorStringId(c.code), c.id) << c.code;
    // Code -20 has no string in the table above, so the text falls back to the number itself.
    EXPECT_EQ(GetImageErrorMessage(-20), L"Picture error -20.");
    EXPECT_EQ(GetImageErrorMessage(kImgUnsupportedFormat), L"This kind of picture file is not supported.");
    EXPECT_EQ(GetImageErrorMessage(kImgRead), L"the picture file could not be read; it may be cut short");
}

TEST(ImageFile, DamagedFilesOfEveryKindFailCleanly)
{
    testpaths::ScratchDir dir;
    const CImageBitmap picture = Quadrants(40, 30);
    // Every format once, PNG twice: BMP 24, PNG 32 and 8, JPEG 24, GIF 8 and TIFF 24 bits.
    const KindDepth kinds[] = {kKinds[0], kKinds[2], kKinds[4], kKinds[5], kKinds[7], kKinds[8]};
    int cut = 0, mutated = 0;
    for (const KindDepth& k : kinds) {
        const std::wstring good = dir.File(k.name);
        ASSERT_EQ(SaveImageFile(good.c_str(), picture, k.format, k.bits), kImgOk);
        const std::string bytes = testpaths::ReadFileBytes(good);
        // Keeps the fixed offsets and lengths below, up to 30, inside the file and the subtraction
        // of 9 from going below zero.
        ASSERT_GT(bytes.size(), 64u);
        // The prefix goes in front, so the damaged copy keeps its extension.
        const std::wstring bad = dir.File(L"bad_" + std::wstring(k.name));
        // Cut: the header alone, a quarter, half, all but the last bytes.
        for (size_t keep : {size_t(8), size_t(30), bytes.size() / 4, bytes.size() / 2, bytes.size() - 9}) {
            testpaths::WriteFileBytes(bad, bytes.substr(0, keep));
            CImageBitmap b = Quadrants(4, 4);
            const int r = LoadImageFile(bad.c_str(), b);
            if (r != kImgOk) {
                EXPECT_LT(r, 0);
                EXPECT_FALSE(b.IsAllocated()) << "empty after a failed load";
                ++cut;
            } else {
                // Some decoders fill the missing rows themselves; the size stays right.
                EXPECT_EQ(b.m_width, 40);
            }
            ImageFileInfo info;
            // The result is not compared: the call only has to come back from the damaged file.
            ReadImageFileInfo(bad.c_str(), info);
        }
        // Mutated: bytes of the header and of the data overwritten.
        for (size_t at : {size_t(1), size_t(14), size_t(20), size_t(26), bytes.size() / 3, bytes.size() / 2}) {
            // Four bytes of 0x7F or 0xFF make a huge positive number or, read as signed, -1; zeros
            // give empty sizes and lengths.
            for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F)}) {
                std::string m = bytes;
                // Overwrites up to four bytes; the minimum stops at the end of the file.
                for (size_t i = at; i < std::min(m.size(), at + 4); ++i) m[i] = char(value);
                testpaths::WriteFileBytes(bad, m);
                CImageBitmap b = Quadrants(4, 4);
                const int r = LoadImageFile(bad.c_str(), b);
                if (r != kImgOk) {
                    EXPECT_FALSE(b.IsAllocated());
                    ++mutated;
                } else {
                    // A changed header may still load with sides other than 40 x 30, so the test
                    // asks for a size within the limit and a matching number of pixels.
                    EXPECT_TRUE(IsHoldableImageSize(b.m_width, b.m_height));
                    EXPECT_EQ(b.m_pixels.size(), size_t(b.m_width) * size_t(b.m_height));
                }
            }
        }
    }
    // Six files with five cuts each make 30 attempts, and at least 13 must fail. Of the 108
    // overwritten copies at least 11 must, which shows that the damage reaches the decoders.
    EXPECT_GT(cut, 12) << "most cut files fail";
    EXPECT_GT(mutated, 10);
}

TEST(ImageFile, HeadersDeclaringSizesTooLargeAreRefused)
{
    testpaths::ScratchDir dir;
    // Each a valid-looking header declaring a picture far beyond what is held.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0", 33);
    std::string bmp(54, '\0');
    // The numbers are little-endian: byte 21 is the top byte of the width and byte 25 that of the
    // height, so 0x40 in each declares 1073741824 a side. Byte 14 is the header length, 26 the
    // planes and 28 the bits per pixel.
    bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 0, bmp[21] = 0x40, bmp[22] = 0, bmp[25] = 0x40, bmp[26] = 1,
    bmp[28] = 24;
    // The length is given because the zero bytes would otherwise end the string early. The screen
    // is 65535 x 65535.
    const std::string gif("GIF89a\xff\xff\xff\xff\x00\x00\x00;", 14);
    // The frame header declares 65535 x 65535 and no scan follows, so the size has to be refused
    // before any decoding.
    const std::string jpeg("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x0b\x08\xff\xff\xff\xff\x01\x01\x11\x00\xff\xd9", 23);
    struct Case { const wchar_t* name; const std::string* bytes; };
    for (const Case& c : {Case{L"big.png", &png}, Case{L"big.bmp", &bmp}, Case{L"big.gif", &gif}, Case{L"big.jpg", &jpeg}}) {
        const std::wstring path = dir.File(c.name);
        testpaths::WriteFileBytes(path, *c.bytes);
        CImageBitmap b;
        EXPECT_EQ(LoadImageFile(path.c_str(), b), kImgTooLarge) << c.name;
        EXPECT_FALSE(b.IsAllocated());
        ImageFileInfo info;
        EXPECT_EQ(ReadImageFileInfo(path.c_str(), info), kImgTooLarge) << c.name;
    }
    // Zero sides are no picture.
    std::string zero = png;
    // In a PNG the width and height fill bytes 16 to 23, after the 8-byte signature and the length
    // and type of the first chunk.
    for (int i = 16; i < 24; ++i) zero[i] = 0;
    testpaths::WriteFileBytes(dir.File(L"zero.png"), zero);
    CImageBitmap b;
    // A side of zero has its own code, apart from that for sizes too large.
    EXPECT_EQ(LoadImageFile(dir.File(L"zero.png").c_str(), b), kImgBadFormat);
}
