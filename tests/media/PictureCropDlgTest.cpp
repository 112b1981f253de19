// tests/media/PictureCropDlgTest.cpp
// The crop-and-size dialog: a band drawn on a turned and mirrored picture
// crops the matching sides of the unturned picture (every turn and mirror,
// checked against the picture itself), the margin limits, millimetres or
// inches by the locale, margins that leave nothing cleared at opening, a
// second selection inside the first, Cancel, OK after a failed load, the
// sound path's stored form, and the screenshot.
#include <gtest/gtest.h>

#include "base/Units.h"
#include "lang/KyvRes.h"
#include "media/CropGeometry.h"
#include "media/MediaServices.h"
#include "media/PictureCropDlg.h"
#include "media/SamplePortraits.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

#include <cwchar>

using mediatest::Pattern;
using mediatest::RunModal;

using namespace mediatest;

namespace {

// The picture shown for an item's margins, flip and turns.
CImageBitmap Shown(const CImageBitmap& source, const RECT& margins, int turns, int flip)
{
    // The work is done on a CMediaImage holding its own copy of the source, because
    // ApplyTransforms rewrites m_bitmap in place. Callers can therefore pass the same source for
    // each combination of margins, turns and flip.
    CMediaImage image;
    image.m_bitmap = source;
    // The RECT is used as four distances cut off the sides, not as a rectangle: {3, 2, 5, 4} on a
    // 40 x 30 picture leaves 32 x 24 before turning.
    image.m_crop = margins;
    image.m_nTurns = turns;
    image.m_nFlip = flip;
    image.ApplyTransforms();
    return image.m_bitmap;
}

// Reads a control's text while the dialog is still up, so call it from inside the RunModal
// callback. Text beyond 127 characters is cut off by the buffer.
std::wstring Text(HWND dlg, int id)
{
    wchar_t buf[128] = L"";
    GetDlgItemTextW(dlg, id, buf, 128);
    return buf;
}

// Digits after the decimal point of a field's text.
int Decimals(const std::wstring& text)
{
    // Only a point counts as the separator; a text with a decimal comma gives 0.
    const size_t dot = text.find(L'.');
    if (dot == std::wstring::npos) return 0;
    int n = 0;
    // Counting stops at the first character that is not a digit, so the unit name after the number
    // does not matter: "0.31 in" gives 2.
    for (size_t i = dot + 1; i < text.size() && iswdigit(text[i]); ++i) ++n;
    return n;
}

// Puts a measure system in force for as long as the object lives: 0 is metric, 1 is U.S. Declare
// it before the dialog, so that the dialog is gone before the override is.
struct LocaleScope {
    units::NumberLocale locale;
    explicit LocaleScope(int measureSystem)
    {
        locale.measureSystem = measureSystem;
        // The override gets the address of the member, so the object must stay where it is. A copy
        // would also take the override away when destroyed.
        units::SetLocaleOverride(&locale);
    }
    // Sets no override at all rather than the one before, so scopes cannot be nested: the end of
    // the inner one would end the outer one too.
    ~LocaleScope() { units::SetLocaleOverride(nullptr); }
};

// A picture item of the fixture's folder: w x h quadrants.
struct CropFixture {
    FamilyFixture family;
    CMediaItem item;
    explicit CropFixture(int32_t w = 120, int32_t h = 90, const wchar_t* name = L"Ελένη.png")
    {
        family.Picture(name, w, h);
        item.m_path = name;
        item.m_cType = 'P';
        item.m_nRecord = 0;
    }
};

// Hands the dialog the notification an up-down control sends when an arrow is pressed, and returns
// once it is handled. The sign follows the control's convention here: -1 raises the value, as
// slide time 20 to 21, and +1 lowers it.
void SendSpin(HWND dlg, int id, int delta)
{
    NMUPDOWN ud{};
    ud.hdr.hwndFrom = GetDlgItem(dlg, id);
    ud.hdr.idFrom = (UINT_PTR)id;
    ud.hdr.code = UDN_DELTAPOS;
    ud.iDelta = delta;
    SendMessageW(dlg, WM_NOTIFY, (WPARAM)id, (LPARAM)&ud);
}

} // namespace

// Every turn and mirror, with and without an earlier crop: the margins the
// band maps to, applied to the unturned picture, show exactly the pixels the
// band covered.
TEST(PictureCrop, BandMapsBackThroughTurnsAndMirrors)
{
    const CImageBitmap source = Pattern(40, 30);
    // The second set has four different values, so a mapping that swaps two sides or drops the
    // earlier crop gives a wrong size or wrong pixels.
    const RECT earlier[] = {{0, 0, 0, 0}, {3, 2, 5, 4}};
    for (const RECT& margins : earlier)
        for (int turns = 0; turns < 4; ++turns)
            for (int flip = 0; flip < 4; ++flip) {
                const CImageBitmap shown = Shown(source, margins, turns, flip);
                // The fitted rectangle is exactly as large as the shown picture, so one screen
                // pixel is one picture pixel and the comparison below can be exact. The offset 10,
                // 20 checks that the picture's place in the window is subtracted.
                const RECT fitted{10, 20, 10 + shown.m_width, 20 + shown.m_height};
                // Four different insets again, to tell the sides apart. The smallest shown
                // picture, 24 x 32 after the earlier crop and a quarter turn, still leaves a band
                // of 14 x 27.
                const RECT band{fitted.left + 4, fitted.top + 3, fitted.right - 6, fitted.bottom - 2};
                // The size given is that of the whole unturned source, also when an earlier crop
                // or a turn makes the shown picture differ from it.
                const CropSelection s{fitted, band, SIZE{40, 30}, margins, turns, flip};
                const RECT crop = MapSelectionToMargins(s);
                // The new margins replace the earlier ones instead of adding to them: they are
                // applied to the whole source, so they must already include the earlier crop.
                const CImageBitmap result = Shown(source, crop, turns, flip);
                const std::string why = "turns " + std::to_string(turns) + ", flip " + std::to_string(flip) +
                                        (margins.left ? ", inside an earlier crop" : "");
                // The sizes have to match before the pixels are compared, since the loop reads the
                // shown picture at an offset of 4, 3 and would otherwise leave it.
                ASSERT_EQ(result.m_width, band.right - band.left) << why;
                ASSERT_EQ(result.m_height, band.bottom - band.top) << why;
                int wrong = 0;
                for (int y = 0; y < result.m_height; ++y)
                    for (int x = 0; x < result.m_width; ++x)
                        wrong += result.At(x, y) != shown.At(x + 4, y + 3);
                EXPECT_EQ(wrong, 0) << why;
            }
}

TEST(PictureCrop, MarginStepsLeaveAtLeastOneUnit)
{
    struct Case { int value, opposite, size; bool up, allowed; const char* why; };
    const Case cases[] = {
        {10, 10, 100, true, true, "plenty left"},
        {49, 49, 100, true, true, "sum 98 is under 99"},
        {50, 49, 100, true, false, "sum 99 reached: no step up"},
        {50, 49, 100, false, true, "a step down at the limit"},
        {51, 49, 100, false, false, "past the limit nothing steps"},
    };
    // With size 100, a step up needs a sum below 99, and a step down a sum of at most 99. The step
    // from 98 to 99 is thus the last one up.
    for (const Case& c : cases) EXPECT_EQ(CanStepMargin(c.value, c.opposite, c.size, c.up), c.allowed) << c.why;
    // MarginsFit draws its line one unit earlier than the step: a sum of 98 fits, 99 does not.
    EXPECT_TRUE(MarginsFit(40, 58, 100));
    EXPECT_FALSE(MarginsFit(40, 59, 100));
}

TEST(PictureCrop, UnitsFollowTheLocale)
{
    uitest::UseEnglishLibrary();
    struct Case { int system; int decimals; int unit; const char* why; };
    const Case cases[] = {{0, 1, 0, "metric: millimetres"}, {1, 2, 1, "U.S.: inches"}};
    for (const Case& c : cases) {
        LocaleScope locale(c.system);
        CropFixture f;
        f.item.m_crop[2] = 30;  // left margin, pixels
        CPictureCropDlg dlg;
        dlg.m_pItem = &f.item;
        std::wstring left, width;
        // The callback only reads the fields and leaves the dialog open, so RunModal ends it with
        // 99 and the result is not looked at.
        RunModal(dlg, [&](HWND h) {
            left = Text(h, IDC_CROP_LEFT);
            width = Text(h, IDC_CROP_WIDTH);
        });
        const std::wstring unit = (const wchar_t*)GetMeasureUnitName(c.unit);
        EXPECT_EQ(Decimals(left), c.decimals) << c.why << ": " << std::string(left.begin(), left.end());
        EXPECT_NE(left.find(unit), std::wstring::npos) << c.why;
        EXPECT_EQ(Decimals(width), c.decimals) << c.why;
        EXPECT_NE(width.find(unit), std::wstring::npos) << c.why;
        // rfind with position 0 matches only at the start of the text, so this fails for a margin
        // shown as 0.0, 0.00 or 0.05.
        EXPECT_NE(left.rfind(L"0.0", 0), 0u) << c.why << ": the margin shows";
    }
}

TEST(PictureCrop, StoredMarginsLeavingNothingAreCleared)
{
    uitest::UseEnglishLibrary();
    LocaleScope locale(1);
    CropFixture f(120, 90);
    f.item.m_crop[2] = 60;  // left
    f.item.m_crop[3] = 60;  // right: nothing of the width is left
    // The top margin alone would fit in 90 rows, yet it is expected to be cleared with the others:
    // one impossible pair resets all four.
    f.item.m_crop[0] = 5;
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    EXPECT_EQ(RunModal(dlg, [&](HWND h) { SendMessageW(h, WM_COMMAND, IDOK, 0); }), IDOK);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.item.m_crop[i], 0) << i;
}

TEST(PictureCrop, SpinsStopOneUnitShortOfTheWholePicture)
{
    uitest::UseEnglishLibrary();
    LocaleScope locale(1);
    CropFixture f(120, 90);
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    int refusedAt = -1, afterDown = -1, size = 0;
    RECT typedTooMuch{}, typedFitting{};
    RunModal(dlg, [&](HWND) {
        // The picture's whole width in the units the margin fields count in. At the 96 pixels per
        // inch implied below, 120 pixels are 1.25 inches, or about 125 hundredths.
        size = int(dlg.m_logical.cx / dlg.m_nDivisor);
        // The dialog's fields run left, top, right, bottom, unlike the item's m_crop with top,
        // bottom, left, right. Setting a field changes nothing in the picture until ApplyMargins
        // is called.
        dlg.m_margins[2].SetValueScaled(size - 3);  // right
        dlg.ApplyMargins();
        SendSpin(dlg.m_hWnd, IDC_CROP_LEFT_SPIN, -1);   // sum size - 2: allowed
        SendSpin(dlg.m_hWnd, IDC_CROP_LEFT_SPIN, -1);   // sum size - 1: refused
        refusedAt = dlg.m_margins[0].GetValueScaled();
        SendSpin(dlg.m_hWnd, IDC_CROP_LEFT_SPIN, +1);
        afterDown = dlg.m_margins[0].GetValueScaled();
        // Typed margins that leave nothing stay in the field unapplied; once
        // they fit they are taken when the field loses the focus.
        dlg.m_margins[2].SetValueScaled(0);
        dlg.ApplyMargins();
        // The crop in force, to show later that a refused entry did not touch it.
        const RECT before = dlg.m_image.m_crop;
        // Types as a user would: the focus enters the field, the text changes, and the move to
        // another control makes the dialog take the value.
        auto typeLeft = [&](const wchar_t* text) {
            SetFocus(GetDlgItem(dlg.m_hWnd, IDC_CROP_LEFT));
            SetDlgItemTextW(dlg.m_hWnd, IDC_CROP_LEFT, text);
            SetFocus(GetDlgItem(dlg.m_hWnd, IDC_CROP_SOUND_PATH));
        };
        typeLeft(L"5.00");  // clamped to the whole width: nothing left
        typedTooMuch = dlg.m_image.m_crop;
        EXPECT_TRUE(EqualRect(&typedTooMuch, &before));
        typeLeft(L"0.50");
        typedFitting = dlg.m_image.m_crop;
    });
    EXPECT_NEAR(typedFitting.left, 48, 3) << "half an inch";
    EXPECT_GT(size, 100);
    // Two steps up from 0 end at 2: size - 3 on the right plus 2 on the left is size - 1, the
    // largest sum a step may reach.
    EXPECT_EQ(refusedAt, 2);
    EXPECT_EQ(afterDown, 1);
}

TEST(PictureCrop, SecondSelectionCropsInsideTheFirst)
{
    uitest::UseEnglishLibrary();
    LocaleScope locale(0);
    CropFixture f(200, 100);
    f.item.m_nFlags = 1 << 5;  // one quarter turn: shown 100 wide, 200 high
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    RECT first{}, second{};
    RunModal(dlg, [&](HWND h) {
        // Lets the pending paint run before m_fitted is read. The same is done after the first
        // selection, which changes the shape of the shown picture and so its place.
        UpdateWindow(h);
        const RECT fit = dlg.m_fitted;
        const int hgt = fit.bottom - fit.top;
        // The top half of the shown picture: the left half of the unturned one.
        dlg.ApplySelection(RECT{fit.left, fit.top, fit.right, fit.top + hgt / 2});
        first = dlg.m_image.m_crop;
        UpdateWindow(h);
        const RECT fit2 = dlg.m_fitted;
        // Its left half: turned clockwise, that is the bottom half of the
        // unturned picture's part.
        dlg.ApplySelection(RECT{fit2.left, fit2.top, fit2.left + (fit2.right - fit2.left) / 2, fit2.bottom});
        second = dlg.m_image.m_crop;
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_NEAR(first.left, 0, 1);
    EXPECT_NEAR(first.right, 100, 2);
    EXPECT_NEAR(first.top, 0, 1);
    EXPECT_NEAR(first.bottom, 0, 1);
    EXPECT_NEAR(second.left, 0, 1);
    // The second crop is still counted from the edges of the whole 200 x 100 picture: the right
    // margin of 100 stays from the first selection, and the top gets half of the 100 rows.
    EXPECT_NEAR(second.right, 100, 2);
    EXPECT_NEAR(second.top, 50, 2);
    EXPECT_NEAR(second.bottom, 0, 1);
    // Stored top, bottom, left, right; the turn kept.
    EXPECT_EQ(f.item.m_crop[0], second.top);
    EXPECT_EQ(f.item.m_crop[3], second.right);
    EXPECT_EQ((f.item.m_nFlags >> 5) & 3, 1);
}

// A band dragged with the mouse past the picture's right and bottom edges
// keeps its moving corner on the picture.
TEST(PictureCrop, DraggedBandStopsAtThePicturesEdges)
{
    uitest::UseEnglishLibrary();
    LocaleScope locale(1);
    CropFixture f(200, 100);
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    RECT fit{}, crop{};
    RunModal(dlg, [&](HWND h) {
        UpdateWindow(h);
        fit = dlg.m_fitted;
        const int w = fit.right - fit.left, hgt = fit.bottom - fit.top;
        const POINT from{fit.left + w / 4, fit.top + hgt / 2};
        const LPARAM to = MAKELPARAM(fit.right + 40, fit.bottom + 40);
        // The moves and the release are queued before the press is sent. SendMessageW returns only
        // when the press has been handled, so input the drag should use must already be waiting,
        // and the crop can be read right after.
        PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(fit.left + w / 2, fit.top + hgt * 3 / 4));
        PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, to);
        PostMessageW(h, WM_LBUTTONUP, 0, to);
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        crop = dlg.m_image.m_crop;
    });
    // The drag starts a quarter across 200 pixels and halfway down 100, which gives 50 and 50. The
    // other two margins must be exactly 0, as the end point lies 40 pixels beyond both edges.
    EXPECT_NEAR(crop.left, 50, 2);
    EXPECT_NEAR(crop.top, 50, 2);
    EXPECT_EQ(crop.right, 0);
    EXPECT_EQ(crop.bottom, 0);
}

TEST(PictureCrop, CancelLeavesTheItemAsItWas)
{
    uitest::UseEnglishLibrary();
    CropFixture f;
    f.item.m_crop[0] = 4;
    f.item.m_crop[3] = 7;
    // In the slide show, flip value 1 in bits 3 and 4, two quarter turns in bits 5 and 6. Each
    // part differs from what the callback sets, so a leak shows.
    f.item.m_nFlags = 0x0002 | (1 << 3) | (2 << 5);
    f.item.m_nSlideTime = 35;
    f.item.m_soundFile = L"voix.wav";
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    EXPECT_EQ(RunModal(dlg, [](HWND h) {
                  for (int id : {IDC_CROP_TURN, IDC_CROP_MIRROR_LEFT_RIGHT, IDC_CROP_REMOVE})
                      SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(h, id));
                  CheckDlgButton(h, IDC_CROP_IN_SCRAPBOOK, BST_CHECKED);
                  SetDlgItemTextW(h, IDC_CROP_SOUND_PATH, L"autre.wav");
                  SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
              }),
              IDCANCEL);
    const uint16_t crop[4] = {4, 0, 0, 7};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.item.m_crop[i], crop[i]) << i;
    EXPECT_EQ(f.item.m_nFlags, 0x0002 | (1 << 3) | (2 << 5));
    EXPECT_EQ(f.item.m_nSlideTime, 35);
    EXPECT_EQ(std::wstring((const wchar_t*)f.item.m_soundFile), L"voix.wav");
}

// Four turns and two mirrors come back to where they started; OK then
// writes the flags, slide time and the sound in its stored form.
TEST(PictureCrop, OkWritesTheWorkingValues)
{
    uitest::UseEnglishLibrary();
    CropFixture f;
    f.item.m_nSlideTime = 20;
    // Only the folder is made; the sound file itself does not exist. The path is stored relative
    // to the family's folder, as the last check shows.
    CreateDirectoryW((f.family.dir.Path() + L"\\sons").c_str(), nullptr);
    const std::wstring inside = f.family.dir.Path() + L"\\sons\\voix d'Élodie.wav";
    CPictureCropDlg dlg;
    dlg.m_pItem = &f.item;
    EXPECT_EQ(RunModal(dlg, [&](HWND h) {
                  for (int i = 0; i < 4; ++i)
                      SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_CROP_TURN, BN_CLICKED), 0);
                  for (int i = 0; i < 2; ++i)
                      SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_CROP_MIRROR_TOP_BOTTOM, BN_CLICKED), 0);
                  SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_CROP_MIRROR_LEFT_RIGHT, BN_CLICKED), 0);
                  SendSpin(h, IDC_CROP_SLIDE_TIME_SPIN, -1);
                  CheckDlgButton(h, IDC_CROP_IN_SLIDE_SHOW, BST_CHECKED);
                  CheckDlgButton(h, IDC_CROP_IN_SCRAPBOOK, BST_CHECKED);
                  SetDlgItemTextW(h, IDC_CROP_SOUND_PATH, inside.c_str());
                  SendMessageW(h, WM_COMMAND, IDOK, 0);
              }),
              IDOK);
    EXPECT_EQ((f.item.m_nFlags >> 5) & 3, 0) << "four turns";
    EXPECT_EQ((f.item.m_nFlags >> 3) & 3, 2) << "top-bottom twice, left-right once";
    // 0x0002 is the slide show box and 0x0004 the scrapbook box; both were ticked.
    EXPECT_EQ(f.item.m_nFlags & 0x0006, 0x0006);
    EXPECT_EQ(f.item.m_nSlideTime, 21);
    EXPECT_EQ(std::wstring((const wchar_t*)f.item.m_soundFile), L"sons\\voix d'Élodie.wav");
}

TEST(PictureCrop, OkAfterAFailedLoadKeepsTheItemsCropTurnsAndFlip)
{
    uitest::UseEnglishLibrary();
    FamilyFixture family;
    // Catches message boxes while it lives, so that a box about the failed load cannot stop the
    // test.
    uitest::MessageBoxCapture boxes;
    // Answers the question for the missing file with Cancel, so the load fails for good. The hook
    // outlives the dialog and has to be removed by hand, or later tests would get it too.
    SetLocateFileHook([](const LocateRequest&) { return IDCANCEL; });
    CMediaItem item;
    item.m_path = L"missing\\Анна.jpg";
    item.m_cType = 'P';
    item.m_crop[0] = 3;
    item.m_crop[2] = 9;
    item.m_nFlags = (3 << 3) | (1 << 5);
    CPictureCropDlg dlg;
    dlg.m_pItem = &item;
    bool turnDisabled = false;
    EXPECT_EQ(RunModal(dlg, [&](HWND h) {
                  // Read inside the loop, since the control is gone once the dialog has closed.
                  turnDisabled = !IsWindowEnabled(GetDlgItem(h, IDC_CROP_TURN));
                  CheckDlgButton(h, IDC_CROP_IN_SLIDE_SHOW, BST_CHECKED);
                  SendMessageW(h, WM_COMMAND, IDOK, 0);
              }),
              IDOK);
    SetLocateFileHook(nullptr);
    EXPECT_TRUE(turnDisabled);
    EXPECT_EQ(item.m_crop[0], 3);
    EXPECT_EQ(item.m_crop[2], 9);
    // 0x0078 covers bits 3 to 6, the flip and the turns together; the expected value is 24 + 32 =
    // 0x38.
    EXPECT_EQ(item.m_nFlags & 0x0078, (3 << 3) | (1 << 5));
    EXPECT_EQ(item.m_nFlags & 0x0002, 0x0002) << "the flags are still written";
}

TEST(PictureCrop, Screenshot)
{
    uitest::UseEnglishLibrary();
    FamilyFixture family;
    CImageBitmap portrait;
    ASSERT_EQ(DrawPortraitTile(L"山田", 0x3A6EA5, 360, 270, portrait), 1);
    const std::wstring path = family.dir.File(L"山田太郎.png");
    ASSERT_EQ(SaveImageFile(path.c_str(), portrait, ImageFormatFromExtension(L".png"), 24), kImgOk);
    CMediaItem item;
    item.m_path = L"山田太郎.png";
    item.m_cType = 'P';
    item.m_crop[0] = 20;
    item.m_crop[1] = 10;
    item.m_nFlags = 0x0006;
    item.m_nSlideTime = 45;
    item.m_soundFile = L"声\\山田太郎.wav";
    CPictureCropDlg dlg;
    dlg.m_pItem = &item;
    dlg.m_caption = L"山田 太郎 — 昭和10年3月5日";
    bool saved = false;
    RunModal(dlg, [&](HWND h) {
        // Paints the dialog and its children at once, and the short pump handles messages still
        // waiting, so the picture is taken of a finished window.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        uitest::Pump(100);
        saved = windowshot::Screenshot(h, L"crop-dialog.png");
    });
    EXPECT_TRUE(saved);
}
