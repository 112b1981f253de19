// tests/media/MediaImageTest.cpp
// The picture object: fitting rectangles (the nine alignments), crop,
// mirrors and turns as an item asks for them, the two scalings, painting
// on a device context, the roads of Load (missing file, disc check, Photo
// CD resolutions, damaged files and their messages), web copies in the
// source's kind and depth, and the screenshot of every flip and turn.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/MediaImage.h"
#include "media/MediaServices.h"
#include "media/PhotoCd.h"
#include "media/SamplePortraits.h"
#include "db/model/MediaItem.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "base/CoreServices.h"

#include <vector>

using mediatest::ChannelDistance;
using mediatest::Pattern;
using mediatest::PatternPixel;
using mediatest::QuadrantColour;
using mediatest::Quadrants;

namespace {

// Every locate request Load makes, answered by a script of results.
std::vector<LocateRequest> g_requests;
// Scripted results, used front to back. Each request takes one, and once they run out every
// further request gets IDCANCEL.
std::vector<int> g_answers;
// Runs while a request is open, which lets a test change the disk before Load goes on. It is a
// plain function pointer, so only a lambda without captures fits.
void (*g_onRequest)() = nullptr;

// Stands in for the locate dialog: keeps a copy of the request for the test to inspect, then
// returns the next scripted button.
int CaptureLocate(const LocateRequest& r)
{
    g_requests.push_back(r);
    // After the recording and before the answer is taken: whatever the callback changes is in
    // place when Load acts on the result.
    if (g_onRequest) g_onRequest();
    // An empty script must not answer Retry, since Load would then read again and could ask for
    // ever.
    if (g_answers.empty()) return IDCANCEL;
    const int a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

// Installs CaptureLocate for one scope. The requests and answers are file globals, so two captures
// must not overlap: the second would clear the first one's records, and its destructor would take
// the hook away from both.
struct LocateCapture {
    LocateCapture(std::vector<int> answers = {})
    {
        g_requests.clear();
        g_answers = answers;
        // The constructor clears the callback, so a test has to set g_onRequest after it has built
        // the capture.
        g_onRequest = nullptr;
        SetLocateFileHook(CaptureLocate);
    }
    ~LocateCapture()
    {
        SetLocateFileHook(nullptr);
        g_onRequest = nullptr;
    }
};

// A reference to the function, not a copy of any text: each Str(id) call looks the string up in
// the language library in use at that moment. Tests that compare texts therefore call
// UseEnglishLibrary first.
std::wstring (&Str)(UINT) = LoadStringText;   // the language library's string by id

// A 32-bit top-down memory device context of the size.
struct MemoryCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = nullptr;
    uint32_t* bits = nullptr;
    int w, h;
    HGDIOBJ old = nullptr;
    // The fill is 0xRRGGBB. A test that must tell painted from unpainted pixels picks a fill its
    // picture doesn't contain.
    MemoryCanvas(int width, int height, uint32_t fill = 0xFFFFFF) : w(width), h(height)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height makes the rows run from the top down, so bits[y * w + x] is the pixel
        // at (x, y). With a positive height every check would read the picture upside down.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
        // The context's first bitmap is kept because the section can't be deleted while it is
        // still selected; the destructor puts the old one back first.
        old = SelectObject(dc, dib);
        // Rows of 32-bit pixels need no padding, so the whole section is one run of w * h values.
        for (int i = 0; i < w * h; ++i) bits[i] = fill;
    }
    ~MemoryCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y) const
    {
        // GDI may hold drawing calls back in a batch. Without the flush, a direct read of the
        // section's memory could miss the last paint.
        GdiFlush();
        // The top byte of a 32-bit GDI pixel is no part of the colour, so it is masked off before
        // the comparison.
        return bits[y * w + x] & 0xFFFFFF;
    }
    // Copies the canvas into an image that can be checked or saved. The top byte is set to FF to
    // make each pixel opaque, so a fill of 0xF4F4F4 reads back as 0xFFF4F4F4.
    CImageBitmap Picture() const
    {
        GdiFlush();
        CImageBitmap b;
        b.Allocate(w, h);
        for (int i = 0; i < w * h; ++i) b.m_pixels[i] = bits[i] | 0xFF000000u;
        return b;
    }
};

} // namespace

TEST(MediaImage, FitRectToAspectPlacesTheRectangleByAlignment)
{
    // The alignments, as the two tables pin them down: 0 centre, 1 left, 2 right, 3 top, 4 bottom,
    // 5 top left, 6 top right, 7 bottom left, 8 bottom right. An alignment shows only along the
    // side with room to spare, which is why a wide and a tall case are both needed. With 9 and -1
    // the rectangle stays as it was.
    struct Case { int alignment; RECT want; };
    // (0, 0, 100, 100) fitted to 2:1 gives a 100 x 50 rectangle.
    const Case wide[] = {
        {0, {0, 25, 100, 75}}, {1, {0, 25, 100, 75}}, {2, {0, 25, 100, 75}}, {3, {0, 0, 100, 50}},
        {4, {0, 50, 100, 100}}, {5, {0, 0, 100, 50}}, {6, {0, 0, 100, 50}}, {7, {0, 50, 100, 100}},
        {8, {0, 50, 100, 100}}, {9, {0, 0, 100, 100}}, {-1, {0, 0, 100, 100}},
    };
    for (const Case& c : wide) {
        // The call changes the rectangle in place, so each case starts from a fresh one.
        RECT r{0, 0, 100, 100};
        CMediaImage::FitRectToAspect(r, 200, 100, c.alignment);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << "alignment " << c.alignment << ": " << r.left << "," << r.top << ","
                                            << r.right << "," << r.bottom;
    }
    // (10, 20, 110, 70) fitted to 1:2 gives 25 x 50.
    const Case tall[] = {
        {0, {47, 20, 72, 70}}, {1, {10, 20, 35, 70}}, {2, {85, 20, 110, 70}}, {3, {47, 20, 72, 70}},
        {4, {47, 20, 72, 70}}, {5, {10, 20, 35, 70}}, {6, {85, 20, 110, 70}}, {7, {10, 20, 35, 70}},
        {8, {85, 20, 110, 70}},
    };
    // The height of 50 sets the width: 50 / 2 = 25, which leaves 75 to spare. Centred, half of
    // that is cut to 37, so the left edge lies at 10 + 37 = 47; right-aligned it lies at 110 - 25
    // = 85.
    for (const Case& c : tall) {
        RECT r{10, 20, 110, 70};
        CMediaImage::FitRectToAspect(r, 100, 200, c.alignment);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << "alignment " << c.alignment << ": " << r.left << "," << r.top;
    }
    // With both sides counted as 1 the shape is a square, and the largest one in 40 x 30 has sides
    // of 30.
    RECT r{0, 0, 40, 30};
    CMediaImage::FitRectToAspect(r, 0, 0, 0);  // sides of 0 count as 1
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 30);
}

TEST(MediaImage, ItemTransformsCropMirrorAndTurn)
{
    // Crop (left 2, top 1, right 3, bottom 2) of 10 x 8, then each flip and turn.
    for (int flip = 0; flip < 4; ++flip)
        for (int turns = 0; turns < 4; ++turns) {
            CMediaImage img;
            img.m_bitmap = Pattern(10, 8);
            // The crop holds the amount cut from each side, not two corners: 10 - 2 - 3 = 5 wide
            // and 8 - 1 - 2 = 5 high.
            img.m_crop = RECT{2, 1, 3, 2};
            img.m_nFlip = flip;
            img.m_nTurns = turns;
            img.ApplyTransforms();
            // The expected picture built step by step from the operations.
            CImageBitmap want = Pattern(10, 8);
            // TrimImage takes the left and top offset, then the width and height that remain,
            // unlike m_crop.
            TrimImage(want, 2, 1, 5, 5);
            // Bit 2 mirrors left to right and bit 1 top to bottom, both before the turn. After a
            // quarter turn a single mirror would act on the picture's other axis and give a
            // different result.
            if (flip & 2) MirrorLeftRight(want);
            if (flip & 1) MirrorTopBottom(want);
            TurnClockwise(want, turns);
            // The cropped piece is square, so the width is 5 for odd turns too. The pixel
            // comparison below is what tells the orientations apart.
            ASSERT_EQ(img.GetWidth(), 5);
            EXPECT_EQ(img.m_bitmap.m_pixels, want.m_pixels) << "flip " << flip << " turns " << turns;
        }
    // Flip 3 is both mirrors: the corner pixel goes to the opposite corner.
    CMediaImage both;
    both.m_bitmap = Pattern(6, 4);
    both.m_nFlip = 3;
    both.ApplyTransforms();
    EXPECT_EQ(both.m_bitmap.At(0, 0), PatternPixel(5, 3));
    // Odd turns exchange width and height.
    CMediaImage turned;
    turned.m_bitmap = Pattern(6, 4);
    turned.m_nTurns = 3;
    turned.ApplyTransforms();
    EXPECT_EQ(turned.GetWidth(), 4);
    EXPECT_EQ(turned.GetHeight(), 6);
    // A crop that reaches the width or the height does nothing.
    for (RECT crop : {RECT{3, 0, 3, 0}, RECT{0, 2, 0, 2}, RECT{10, 0, 0, 0}}) {
        CMediaImage img;
        img.m_bitmap = Pattern(6, 4);
        img.m_crop = crop;
        // The cuts add up to 3 + 3 = 6 of 6 columns, 2 + 2 = 4 of 4 rows, and 10 of 6 columns.
        // Such a crop is dropped as a whole, not reduced to what would fit.
        img.ApplyCrop();
        EXPECT_EQ(img.GetWidth(), 6);
        EXPECT_EQ(img.GetHeight(), 4);
    }
}

TEST(MediaImage, FittedTransformsMatchTransformingThenScaling)
{
    for (int flip = 0; flip < 4; ++flip)
        for (int turns = 0; turns < 4; ++turns) {
            // Two roads to the same picture: slow transforms at full size and then scales, fast
            // does both in one call. The first serves as the reference for the second.
            CMediaImage slow, fast;
            slow.m_bitmap = fast.m_bitmap = Quadrants(90, 60);
            // The cut leaves 84 x 48 of the 90 x 60 picture, so odd turns make it 48 x 84. The
            // width limits the fit in one case and the height in the other.
            slow.m_crop = fast.m_crop = RECT{6, 3, 0, 9};
            slow.m_nFlip = fast.m_nFlip = flip;
            slow.m_nTurns = fast.m_nTurns = turns;
            slow.ApplyTransforms();
            // Both roads start from the same 50 x 40 rectangle and each shrinks its own copy, so
            // place and size can be compared as well as pixels.
            RECT a{0, 0, 50, 40}, b = a;
            slow.FitRectToImage(a, 7);
            ASSERT_EQ(slow.Resize(a.right - a.left, a.bottom - a.top), 1);
            ASSERT_EQ(fast.ApplyTransformsFitted(b, 7), 1);
            ASSERT_TRUE(EqualRect(&a, &b)) << "flip " << flip << " turns " << turns;
            // Equal sizes have to be certain before the pixel loop, which uses slow's count to
            // index both pictures.
            ASSERT_EQ(fast.GetWidth(), slow.GetWidth());
            ASSERT_EQ(fast.GetHeight(), slow.GetHeight());
            int worst = 0;
            for (size_t i = 0; i < slow.m_bitmap.m_pixels.size(); ++i)
                worst = std::max(worst, ChannelDistance(slow.m_bitmap.m_pixels[i], fast.m_bitmap.m_pixels[i]));
            // The two roads do their rounding at different stages, so a distance of 1 is accepted.
            EXPECT_LE(worst, 1) << "flip " << flip << " turns " << turns;
        }
}

TEST(MediaImage, ResizeUsesTheScaleType)
{
    CImageBitmap stripes;
    stripes.Allocate(8, 2);
    // Columns alternate black and white. Halving makes each new pixel cover one column of each, so
    // the two scalings give clearly different results.
    for (int32_t x = 0; x < 8; ++x) stripes.At(x, 0) = stripes.At(x, 1) = (x & 1) ? 0xFFFFFFFFu : 0xFF000000u;
    CMediaImage plain, smooth;
    EXPECT_EQ(smooth.m_nScaleType, 1) << "the default without a setting";
    plain.m_nScaleType = 0;
    plain.m_bitmap = stripes;
    smooth.m_bitmap = stripes;
    ASSERT_EQ(plain.Resize(4, 1), 1);
    ASSERT_EQ(smooth.Resize(4, 1), 1);
    // Plain scaling takes over a single source pixel, so the result is pure black or pure white;
    // which of the two is left open. Smooth scaling averages them: 255 / 2 = 127.5, within 1 of
    // 0x80.
    EXPECT_TRUE(plain.m_bitmap.At(0, 0) == 0xFF000000u || plain.m_bitmap.At(0, 0) == 0xFFFFFFFFu);
    EXPECT_LE(ChannelDistance(smooth.m_bitmap.At(0, 0), 0xFF808080u), 1);
}

TEST(MediaImage, PaintDrawsTheSourceIntoTheDestination)
{
    uitest::UseEnglishLibrary();
    CMediaImage img;
    img.m_bitmap = Quadrants(20, 10);
    MemoryCanvas canvas(60, 40);
    // The 20 x 10 picture covers x 5 to 24 and y 7 to 16, so (24, 16) is its very last pixel and x
    // = 26 lies outside.
    ASSERT_EQ(img.PaintAt(canvas.dc, 5, 7), 1);
    EXPECT_EQ(canvas.At(5, 7), 0xD02020u) << "top left quadrant";
    EXPECT_EQ(canvas.At(24, 16), 0xF0F0F0u) << "bottom right";
    EXPECT_EQ(canvas.At(26, 7), 0xFFFFFFu) << "nothing beside it";
    // The bottom-right quadrant alone, doubled, clipped to its left half.
    const RECT source{10, 5, 20, 10}, dest{30, 0, 50, 10}, clip{30, 0, 40, 40};
    // The 10 x 5 source fills x 30 to 49, but the clip ends at 40: x = 35 is painted and x = 45
    // keeps the canvas white.
    ASSERT_EQ(img.Paint(canvas.dc, dest, SRCCOPY, &source, &clip, nullptr), 1);
    EXPECT_EQ(canvas.At(35, 5), 0xF0F0F0u);
    EXPECT_EQ(canvas.At(45, 5), 0xFFFFFFu) << "outside the destination clip";
    // A source clip keeps the matching part of the destination.
    const RECT all{0, 0, 20, 10}, dest2{0, 20, 40, 40}, sourceClip{0, 0, 10, 10};
    // The source is doubled, so a source clip of 10 columns becomes 20 columns of the destination.
    // (5, 25) and (5, 35) come from source rows 2 and 7, one in each left quadrant; x = 30 comes
    // from column 15, which is clipped off.
    ASSERT_EQ(img.Paint(canvas.dc, dest2, SRCCOPY, &all, nullptr, &sourceClip), 1);
    EXPECT_EQ(canvas.At(5, 25), 0xD02020u);
    EXPECT_EQ(canvas.At(5, 35), 0x2040C0u);
    EXPECT_EQ(canvas.At(30, 25), 0xFFFFFFu) << "the clipped-off right half stays empty";

    // Must be in place before the paint that fails, because that paint reports its error in a
    // message box.
    uitest::MessageBoxCapture boxes;
    CMediaImage empty;
    EXPECT_EQ(empty.PaintAt(canvas.dc, 0, 0), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, Str(IDS_PICTURE_NOT_PAINTED) + L"\n(" + Str(IDS_IMG_ERR_FAILURE) + L")");
}

TEST(MediaImage, LoadRoadsForMissingDamagedAndForeignFiles)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    const std::wstring missing = dir.File(L"Ægir Σπύρος.jpg");
    {
        uitest::MessageBoxCapture boxes;
        LocateCapture locate;
        CMediaImage img;
        // A picture is put in first, so that the failed Load can be seen to drop it.
        img.m_bitmap = Quadrants(4, 4);
        EXPECT_EQ(img.Load(missing.c_str(), nullptr, 0, nullptr, 1), 0);
        EXPECT_FALSE(img.IsLoaded()) << "the old picture is gone";
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "without an item: a plain message";
        EXPECT_EQ(boxes.Boxes()[0].text, Str(IDS_MEDIA_NOT_FOUND) + L"\n\n" + missing);
        EXPECT_TRUE(g_requests.empty());

        // The only change is the item number, 12 instead of 0. The script is empty, so the request
        // is cancelled and Load returns 0.
        EXPECT_EQ(img.Load(missing.c_str(), nullptr, 12, nullptr, 1), 0);
        ASSERT_EQ(g_requests.size(), 1u) << "with an item: the locate dialog";
        EXPECT_EQ(g_requests[0].mode, kLocateModeLocate);
        EXPECT_EQ(g_requests[0].message,
                  Str(IDS_MEDIA_NOT_FOUND) + L"\n\n" + missing + L"\n\n" + Str(IDS_MEDIA_LOCATE_HINT));
        EXPECT_EQ(g_requests[0].path, missing);
        EXPECT_EQ(g_requests[0].helpId, 145);
        EXPECT_EQ(g_requests[0].item, 12);

        // The last argument turns messages off. The result is still 0, and both counts stay where
        // the earlier calls left them.
        EXPECT_EQ(img.Load(missing.c_str(), nullptr, 12, nullptr, 0), 0);
        EXPECT_EQ(g_requests.size(), 1u) << "nothing shown without messages";
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    {
        LocateCapture locate;
        const std::wstring text = dir.File(L"letter.gif");
        // Plain text under a picture's extension: the contents decide, not the name. The request
        // is for a message only, even without an item, as there is no other file to look for.
        testpaths::WriteFileBytes(text, "Dear cousin, the photographs follow.");
        CMediaImage img;
        EXPECT_EQ(img.Load(text.c_str(), nullptr, 0, nullptr, 1), 0);
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].mode, kLocateModeMessageOnly);
        EXPECT_EQ(g_requests[0].message, text + L"\n\n" + Str(IDS_IMG_UNSUPPORTED));

        const std::wstring cut = dir.File(L"cut.png");
        ASSERT_EQ(SaveImageFile(cut.c_str(), Quadrants(40, 30), kImgFormatPng, 24), kImgOk);
        // The first 60 bytes still hold the PNG signature and header, so the file is recognised,
        // but the picture data is cut short. That leads to the damaged-file message instead of the
        // unsupported one.
        testpaths::WriteFileBytes(cut, testpaths::ReadFileBytes(cut).substr(0, 60));
        EXPECT_EQ(img.Load(cut.c_str(), nullptr, 0, nullptr, 1), 0);
        ASSERT_EQ(g_requests.size(), 2u);
        const std::wstring& m = g_requests[1].message;
        // rfind from position 0 tests for a prefix. The reason in the brackets comes from the
        // image code and is left open; only the text before and after it is fixed.
        EXPECT_EQ(m.rfind(Str(IDS_PICTURE_NOT_LOADED) + L"\n(", 0), 0u) << "3328, then the error's text";
        EXPECT_NE(m.find(L")\n\n" + cut + L"\n\n" + Str(IDS_PICTURE_DAMAGED_HINT)), std::wstring::npos);

        // A preview hands the same kind of text back through the CString. For a damaged file the
        // reason follows on the same line, after a space, where Load starts a new one.
        CString error;
        EXPECT_EQ(img.LoadPreview(text.c_str(), &error), 0);
        EXPECT_EQ(std::wstring((const wchar_t*)error), text + L"\n\n" + Str(IDS_IMG_UNSUPPORTED));
        EXPECT_EQ(img.LoadPreview(cut.c_str(), &error), 0);
        EXPECT_EQ(std::wstring((const wchar_t*)error).rfind(Str(IDS_PICTURE_NOT_LOADED) + L" (", 0), 0u);
        EXPECT_EQ(g_requests.size(), 2u) << "a preview never shows anything";
    }
    CString code;
    // The general form with the number in it, which also counts as success.
    EXPECT_EQ(CMediaImage::GetImageErrorText(-20, code), 1);
    EXPECT_EQ(std::wstring((const wchar_t*)code), L"Picture error -20.");
}

TEST(MediaImage, PhotoCdLoadsAtTheResolutionTheWantedSizeNeeds)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"IMG0007.PCD");  // the extension in capitals
    ASSERT_EQ(WritePhotoCdFile(path.c_str(), Quadrants(768, 512), 0), kImgOk);
    CPhotoCdImage open;
    ASSERT_EQ(open.Open(path.c_str()), kImgOk);
    struct Choice { int w, h, code; };
    // The codes rise with the resolution, and -1 means no stored one is large enough. The limit is
    // sharp: 100 x 60 still takes code 0, one more row takes code 1.
    for (const Choice& c : {Choice{100, 60, 0}, Choice{100, 61, 1}, Choice{200, 120, 1}, Choice{400, 240, 2},
                            Choice{500, 140, 2}, Choice{700, 600, -1}})
        EXPECT_EQ(CMediaImage::ChoosePhotoCDResolution(open, c.w, c.h), c.code) << c.w << " x " << c.h;

    struct Load { const SIZE* wanted; int32_t w, h; };
    const SIZE thumb{100, 60}, report{300, 200}, wall{1536, 1024};
    // Load returns the stored resolution it chose, not the wanted size: 100 x 60 gives 192 x 128.
    // No wanted size gives 768 x 512. Where the choice is -1, as for 1536 x 1024 here, the picture
    // is scaled up to the wanted size.
    for (const Load& l : {Load{nullptr, 768, 512}, Load{&thumb, 192, 128}, Load{&report, 768, 512},
                          Load{&wall, 1536, 1024}}) {
        CMediaImage img;
        ASSERT_EQ(img.Load(path.c_str(), nullptr, 0, l.wanted, 1), 1);
        EXPECT_EQ(img.GetWidth(), l.w);
        EXPECT_EQ(img.GetHeight(), l.h);
        // Colours shift a little on the way through the Photo CD format, so the bottom-right
        // quadrant may be off by up to 4.
        EXPECT_LE(ChannelDistance(QuadrantColour(img.m_bitmap, 3), 0xFFF0F0F0u), 4);
    }
    // A pack with 4Base and 16Base: a large wanted size reads them, beyond
    // 16Base it is scaled up.
    const std::wstring big = dir.File(L"IMG0016.PCD");
    ASSERT_EQ(WritePhotoCdFile(big.c_str(), Quadrants(3072, 2048), 0, kPhotoCd16Base), kImgOk);
    CPhotoCdImage all;
    ASSERT_EQ(all.Open(big.c_str()), kImgOk);
    // 700 x 600 gave -1 for the smaller pack and takes code 4 here. The top limit is exact too:
    // 1536 wide still fits code 4, 1537 does not.
    for (const Choice& c : {Choice{400, 240, 2}, Choice{700, 580, 3}, Choice{700, 600, 4}, Choice{1536, 1024, 4},
                            Choice{1537, 1024, -1}})
        EXPECT_EQ(CMediaImage::ChoosePhotoCDResolution(all, c.w, c.h), c.code) << c.w << " x " << c.h;
    const SIZE print{600, 400}, beyond{3600, 2400};
    for (const Load& l : {Load{&report, 768, 512}, Load{&print, 1536, 1024}, Load{&wall, 3072, 2048},
                          Load{&beyond, 3600, 2400}}) {
        CMediaImage img;
        ASSERT_EQ(img.Load(big.c_str(), nullptr, 0, l.wanted, 1), 1);
        EXPECT_EQ(img.GetWidth(), l.w);
        EXPECT_EQ(img.GetHeight(), l.h);
        EXPECT_LE(ChannelDistance(QuadrantColour(img.m_bitmap, 3), 0xFFF0F0F0u), 4);
    }

    // A pack that cannot be read: message 3328 with the path.
    const std::wstring bad = dir.File(L"bad.pcd");
    testpaths::WriteFileBytes(bad, testpaths::ReadFileBytes(path).substr(0, 5000));
    uitest::MessageBoxCapture boxes;
    CMediaImage img;
    EXPECT_EQ(img.Load(bad.c_str(), nullptr, 0, nullptr, 1), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Unlike the cut PNG, this goes to a plain message box and carries no reason in brackets.
    EXPECT_EQ(boxes.Boxes()[0].text, Str(IDS_PICTURE_NOT_LOADED) + L"\n\n" + bad);
    EXPECT_FALSE(img.IsLoaded());
}

TEST(MediaImage, PhotoCdOnTheWrongDiscCountsAsMissing)
{
    // The test needs a drive that reports itself as a CD-ROM and can still be written to, since it
    // plays both the user and the disc.
    if (GetDriveTypeW(L"K:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "drive K: is not a CD-ROM drive in this Wine prefix (scripts/setup.sh maps it)";
    uitest::UseEnglishLibrary();
    // The result is ignored, as the folder may already exist.
    CreateDirectoryW(L"K:\\PHOTOS", nullptr);
    const std::wstring path = L"K:\\PHOTOS\\IMG0001.PCD";
    ASSERT_EQ(WritePhotoCdFile(path.c_str(), Quadrants(768, 512), 0), kImgOk);
    ASSERT_EQ(WritePhotoCdDiscInfo(L"K:\\", "KY1999OTHER0"), kImgOk);
    {
        // Retry answers the first request. The Cancel behind it would end the Load if the disc
        // were still taken for the wrong one.
        LocateCapture locate({kLocateRetry, IDCANCEL});
        // The user "inserts" the right disc before choosing Retry.
        g_onRequest = [] { WritePhotoCdDiscInfo(L"K:\\", "KY2001FAMILY"); };
        CMediaImage img;
        // The first check reads KY1999OTHER0 and asks. The callback then rewrites the disc, and
        // the second check compares KY2001FAMILY with the first 12 characters of the stored
        // identifier.
        EXPECT_EQ(img.Load(path.c_str(), L"KY2001FAMILY-extra", 7, nullptr, 1), 1)
            << "the first 12 characters decide; Retry reads again";
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].mode, kLocateModeRetry);
        EXPECT_EQ(g_requests[0].message, L"Insert the Photo CD that holds this picture, then choose Retry:\n" + path +
                                             L"\nDisc identifier: KY2001FAMILY-extra");
        EXPECT_FALSE(g_requests[0].pathField);
    }
    {
        // The callback above left the right disc in, so the wrong one has to be put back first.
        WritePhotoCdDiscInfo(L"K:\\", "KY1999OTHER0");
        LocateCapture locate({IDCANCEL});
        CMediaImage img;
        EXPECT_EQ(img.Load(path.c_str(), L"KY2001FAMILY", 7, nullptr, 1), 0) << "Cancel gives up";
        EXPECT_EQ(img.Load(path.c_str(), L"KY2001FAMILY", 7, nullptr, 0), 0) << "no messages: no dialog either";
        EXPECT_EQ(g_requests.size(), 1u);
        // The disc is still the wrong one here and in the next call. Both succeed because the
        // check needs an item and a stored identifier.
        EXPECT_EQ(img.Load(path.c_str(), L"KY2001FAMILY", 0, nullptr, 1), 1) << "without an item no check";
        EXPECT_EQ(img.Load(path.c_str(), L"", 7, nullptr, 1), 1) << "no stored identifier: no check";
        DeleteFileW(L"K:\\PHOTO_CD\\INFO.PCD");
        EXPECT_EQ(img.Load(path.c_str(), L"KY2001FAMILY", 7, nullptr, 1), 1) << "unreadable disc id: no check";
        // Still the one request from the first Load: none of the calls after it asked for
        // anything.
        EXPECT_EQ(g_requests.size(), 1u);
    }
    {
        // A file missing from a CD-ROM drive asks for the disc with the path.
        LocateCapture locate({IDCANCEL});
        CMediaImage img;
        // For a file missing from a hard disk, item 7 would get the locate dialog. On a CD-ROM
        // drive the request is for Retry instead, and the path field is shown.
        EXPECT_EQ(img.Load(L"K:\\PHOTOS\\IMG0099.JPG", nullptr, 7, nullptr, 1), 0);
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].mode, kLocateModeRetry);
        EXPECT_TRUE(g_requests[0].pathField);
        EXPECT_EQ(g_requests[0].message, L"Insert the disk that holds this file, then choose Retry:\nK:\\PHOTOS\\IMG0099.JPG");
    }
    // The picture goes first, because RemoveDirectory only removes empty folders. PHOTO_CD is
    // empty already, as INFO.PCD was deleted above.
    DeleteFileW(path.c_str());
    RemoveDirectoryW(L"K:\\PHOTOS");
    RemoveDirectoryW(L"K:\\PHOTO_CD");
}

TEST(MediaImage, ItemTransformsAreWrittenInTheSourcesKindAndDepth)
{
    testpaths::ScratchDir dir;
    struct Case { const wchar_t* name; int32_t format, bits; };
    for (const Case& c : {Case{L"s.png", kImgFormatPng, 8}, Case{L"s.jpg", kImgFormatJpeg, 24},
                          Case{L"s.gif", kImgFormatGif, 8}, Case{L"s.bmp", kImgFormatBmp, 32}}) {
        const std::wstring source = dir.File(c.name);
        ASSERT_EQ(SaveImageFile(source.c_str(), Quadrants(40, 20), c.format, c.bits), kImgOk);
        CMediaItem item;
        item.m_path = source.c_str();
        item.m_cType = 'P';
        item.m_crop[2] = 4;                     // left
        // The number of turns sits in the flags from bit 5 up. With the cut, 40 x 20 becomes 36 x
        // 20, and the turn makes that 20 x 36.
        item.m_nFlags = uint16_t(1 << 5);       // one turn
        CMediaImage img;
        ASSERT_EQ(img.Load(source.c_str(), nullptr, 0, nullptr, 0), 1);
        const std::wstring out = dir.File(L"web_" + std::wstring(c.name));
        // The transforms come from the item; the loaded picture has none set. The output file is
        // then read back to compare its format and depth with the source's.
        ASSERT_EQ(img.SetItemTransforms(item, out.c_str()), 1) << c.name;
        ImageFileInfo info;
        ASSERT_EQ(ReadImageFileInfo(out.c_str(), info), kImgOk);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(info.width, 20);
        EXPECT_EQ(info.height, 36);
    }
    CMediaItem gone;
    gone.m_path = dir.File(L"gone.png").c_str();
    CMediaImage img;
    img.m_bitmap = Quadrants(4, 4);
    // A picture in memory isn't enough: the item's own file is missing, so the call fails.
    EXPECT_EQ(img.SetItemTransforms(gone, dir.File(L"x.png").c_str()), 0);
}

TEST(MediaImage, ScreenshotOfEveryFlipAndTurn)
{
    // Sixteen cells: rows flip 0-3, columns 0-3 quarter turns, each a
    // portrait tile with a strip cut off its right side.
    CImageBitmap tile;
    ASSERT_EQ(DrawPortraitTile(L"ÆΣ", 0x3A6EA5, 90, 120, tile), kImgOk);
    // Four cells of 140 each way, plus 90 on the left and 40 at the top for the labels: 650 x 600.
    MemoryCanvas canvas(4 * 140 + 90, 4 * 140 + 40, 0xF4F4F4);
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(canvas.dc, font);
    // Otherwise each label would stand on a box in the context's background colour.
    SetBkMode(canvas.dc, TRANSPARENT);
    for (int i = 0; i < 4; ++i) {
        const std::wstring turn = std::to_wstring(i) + (i == 1 ? L" turn" : L" turns");
        const std::wstring flip = i == 0 ? L"no flip" : i == 1 ? L"flip 1 ↕" : i == 2 ? L"flip 2 ↔" : L"flip 3 ↕↔";
        TextOutW(canvas.dc, 110 + i * 140, 8, turn.c_str(), int(turn.size()));
        TextOutW(canvas.dc, 8, 90 + i * 140, flip.c_str(), int(flip.size()));
    }
    // A font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(canvas.dc, oldFont);
    DeleteObject(font);
    for (int flip = 0; flip < 4; ++flip)
        for (int turns = 0; turns < 4; ++turns) {
            CMediaImage img;
            img.m_bitmap = tile;
            // Only the right side is cut, 90 - 12 = 78, so the missing strip shows which way each
            // tile was mirrored and turned.
            img.m_crop = RECT{0, 0, 12, 0};
            img.m_nFlip = flip;
            img.m_nTurns = turns;
            img.ApplyTransforms();
            // Squares of 120 at steps of 140 leave a gap of 20. The square gives upright and
            // turned tiles the same room, 78 x 120 or 120 x 78.
            RECT cell{90 + turns * 140, 30 + flip * 140, 90 + turns * 140 + 120, 30 + flip * 140 + 120};
            img.FitRectToImage(cell, 0);
            ASSERT_EQ(img.Resize(cell.right - cell.left, cell.bottom - cell.top), 1);
            ASSERT_EQ(img.PaintAt(canvas.dc, cell.left, cell.top), 1);
        }
    const CImageBitmap shot = canvas.Picture();
    // A turned tile lies on its side: the cell of one turn is wider than tall.
    EXPECT_NE(shot.At(90 + 140 + 2, 30 + 60), 0xFFF4F4F4u);
    // The tile is 78 high and centred in 120, so about 21 rows above it stay background, and row 2
    // is among them.
    EXPECT_EQ(shot.At(90 + 140 + 60, 30 + 2), 0xFFF4F4F4u);
    EXPECT_EQ(SaveImageFile((uitest::ArtefactDir() + L"\\picture-transforms.png").c_str(), shot, kImgFormatPng, 24),
              kImgOk);
}
