// tests/media/PictureWindowsTest.cpp
// The picture window (fitted to the screen, grown both ways when only one
// edge is dragged, reused while open), the slide show (its size and time
// rules, the settings kept in range, a list without slides, the end by a
// key and by the end of the list) and the scrapbook view (its layout
// formulas, six scrapbook pictures a page, next and previous, sound
// buttons), with their screenshots.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "media/MediaServices.h"
#include "media/PictureWindowsInstall.h"
#include "media/PictureWnd.h"
#include "media/ScrapbookDlg.h"
#include "media/SamplePortraits.h"
#include "media/ScrapbookViewDlg.h"
#include "media/SlideShowWnd.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

#include <vector>

using mediatest::RunModal;

using namespace mediatest;

namespace {

// Bits of m_nFlags: the first puts a picture into the slide show, the second into the scrapbook
// view. They are independent, so an item may carry both (0x0006).
constexpr uint16_t kSlide = 0x0002, kScrap = 0x0004;

// A portrait tile written into the fixture's folder.
std::wstring Portrait(FamilyFixture& f, const wchar_t* name, const wchar_t* initials, uint32_t colour, int32_t w,
                      int32_t h)
{
    // The checks here are EXPECT, as gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns a path.
    CImageBitmap tile;
    EXPECT_EQ(DrawPortraitTile(initials, colour, w, h, tile), 1);
    const std::wstring path = f.dir.File(name);
    // The format follows the name's extension, so p2.jpg is written as a JPEG and p1.png as a PNG.
    EXPECT_EQ(SaveImageFile(path.c_str(), tile, ImageFormatFromExtension(name), 24), kImgOk);
    return path;
}

// The caller takes the new item over, either in a List or by linking it to m_pNext of an item
// before it. The slide time is in tenths of a second; with 0 the item sets no time of its own, and
// the show goes by the SlideTime setting.
CMediaItem* NewItem(const wchar_t* path, char type, uint16_t flags, const wchar_t* title = L"",
                    uint16_t slideTime = 0)
{
    CMediaItem* item = Item(path, type, flags);
    item->m_title = title;
    item->m_nSlideTime = slideTime;
    return item;
}

SIZE ClientSize(HWND h)
{
    RECT r;
    GetClientRect(h, &r);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    return SIZE{r.right, r.bottom};
}

// Waits up to `ms` for the window to go.
bool GoneWithin(HWND h, int ms)
{
    // Waits in slices of 20 ms and handles messages in between; a plain sleep would hold back the
    // timer messages that move a slide show on. With 3000 ms it makes at most 150 rounds and stops
    // as soon as the window is gone.
    for (int waited = 0; IsWindow(h) && waited < ms; waited += 20) uitest::Pump(20);
    return !IsWindow(h);
}

} // namespace

// The raw value goes into the profile and comes back through the getter, so the limits are shown
// to apply on reading, whatever was stored. Times run from 1 to 590 tenths of a second and the
// ratio from 10 to 100 percent.
TEST(PictureWindows, SettingsAreKeptInRange)
{
    ScratchApp app;
    // The getter is part of the row, so both settings can share one table.
    struct Case { const wchar_t* key; int stored; int (*read)(); int expected; const char* why; };
    const Case cases[] = {
        {L"SlideTime", 0, GetMultimediaSlideTime, 1, "a 0 ms timer never fires"},
        {L"SlideTime", 35, GetMultimediaSlideTime, 35, "in range"},
        {L"SlideTime", 9999, GetMultimediaSlideTime, 590, "at most 59 seconds"},
        {L"SlideRatio", 0, GetMultimediaSlideRatio, 10, "never a zero-size slide"},
        {L"SlideRatio", 70, GetMultimediaSlideRatio, 70, "in range"},
        {L"SlideRatio", 500, GetMultimediaSlideRatio, 100, "at most the screen"},
    };
    for (const Case& c : cases) {
        app.WriteProfileInt(L"Multimedia", c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.why;
    }
    // With the section gone the getters return their defaults: 20 tenths, which is 2 seconds, half
    // the screen, black for the show and white for the scrapbook.
    app.WriteProfileString(L"Multimedia", nullptr, nullptr);
    EXPECT_EQ(GetMultimediaSlideTime(), 20);
    EXPECT_EQ(GetMultimediaSlideRatio(), 50);
    EXPECT_EQ(GetMultimediaSlideColor(), RGB(0, 0, 0));
    EXPECT_EQ(GetMultimediaScrapColor(), RGB(255, 255, 255));
    // A COLORREF holds blue, green and red from the high byte down, so 0x80FF is red 255, green
    // 128 and blue 0.
    app.WriteProfileString(L"Multimedia", L"SlideColor", L"0X80FF");
    app.WriteProfileString(L"Multimedia", L"ScrapColor", L"255");
    EXPECT_EQ(GetMultimediaSlideColor(), COLORREF(0x80FF)) << "hexadecimal after 0X";
    EXPECT_EQ(GetMultimediaScrapColor(), COLORREF(255)) << "decimal without a prefix";
}

// Two steps are checked: the slide rectangle as a share of the screen, then the size of a picture
// fitted to it or to the screen.
TEST(PictureWindows, SlidesFitTheScreenOrTheSlideRectangle)
{
    const SIZE screen{1280, 1024};
    const RECT slide = SlideRectangle(screen, 1, 50);
    EXPECT_EQ(slide.right, 640);
    EXPECT_EQ(slide.bottom, 512);
    // With the flag at 0 there is no slide rectangle. The cast gives the returned temporary an
    // address, which is good until the end of this statement.
    EXPECT_TRUE(IsRectEmpty(&(const RECT&)SlideRectangle(screen, 0, 50)));
    struct Case { SIZE picture; int flag; SIZE expected; const char* why; };
    // Fitting takes the smaller of the two scales. For 400 x 300 in 640 x 512 these are 1.6 and
    // about 1.71, so 1.6 gives 640 x 480. The picture of 1000 x 2048 is halved to the screen's
    // height, giving 500 x 1024.
    const Case cases[] = {
        {{400, 300}, 0, {400, 300}, "small, slide size off: as it is"},
        {{400, 300}, 1, {640, 480}, "small, slide size on: enlarged to the slide rectangle"},
        {{2560, 1024}, 0, {1280, 512}, "wider than the screen: shrunk even with slide size off"},
        {{1000, 2048}, 1, {500, 1024}, "taller than the screen: the screen, not the slide rectangle"},
    };
    for (const Case& c : cases) {
        const SIZE got = SlideFitSize(c.picture, screen, c.flag, slide);
        EXPECT_EQ(got.cx, c.expected.cx) << c.why;
        EXPECT_EQ(got.cy, c.expected.cy) << c.why;
    }
}

TEST(PictureWindows, PictureWindowFitsTheScreenAndGrowsBothWays)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    uitest::MessageBoxCapture boxes;
    Portrait(f, L"large.png", L"ΑΠ", 0x8A4F7D, 3000, 2000);
    Portrait(f, L"small.png", L"ИП", 0x2F7D4F, 200, 150);
    // The items carry titles, but the caption comes from the text passed to ShowPictureInWindow;
    // the first call passes an empty one and gets the file name.
    List large(NewItem(L"large.png", 'P', 1, L"Αλέξανδρος Παπαδόπουλος"));
    List small(NewItem(L"small.png", 'P', 1, L"Иван Петров"));

    HWND window = nullptr;
    // The last argument goes both ways: null asks for a new window, whose handle is stored there,
    // and the handle of an open window asks for that one to be used again.
    ASSERT_TRUE(ShowPictureInWindow(nullptr, *large, L"", window));
    // FromHandlePermanent finds only objects already attached to the window and makes no temporary
    // one, so the cast reaches the real picture window and its members.
    auto* wnd = dynamic_cast<CPictureWnd*>(CWnd::FromHandlePermanent(window));
    ASSERT_TRUE(wnd);
    const SIZE client = ClientSize(window);
    EXPECT_LE(client.cx, wnd->m_maxClient.cx);
    EXPECT_LE(client.cy, wnd->m_maxClient.cy);
    EXPECT_EQ(client.cx, wnd->m_image.GetWidth());
    EXPECT_EQ(client.cy, wnd->m_image.GetHeight());
    // Both sides are rounded to whole pixels, so the ratio of 3000 to 2000 can be met only nearly.
    EXPECT_NEAR(double(client.cx) / client.cy, 1.5, 0.01) << "shrunk keeping its shape";
    wchar_t caption[64] = L"";
    GetWindowTextW(window, caption, 64);
    EXPECT_STREQ(caption, L"large.png") << "no title: the file name";

    // Reused while open: the same window shows the next picture.
    const HWND first = window;
    ASSERT_EQ(ShowPictureInWindow(nullptr, *small, L"Иван Петров", window), first);
    // The reused window gives up the size of the large picture and takes that of the new one.
    EXPECT_EQ(ClientSize(window).cx, 200);
    EXPECT_EQ(ClientSize(window).cy, 150);
    GetWindowTextW(window, caption, 64);
    EXPECT_STREQ(caption, L"Иван Петров");

    // Only the bottom edge dragged 60 pixels lower: the picture grows in
    // both directions, keeping its shape.
    RECT r;
    GetWindowRect(window, &r);
    // The width stays and the height grows by 60. The expected size follows from giving the width
    // the same 60: 200 + 60 = 260, and at 4:3 that makes 260 * 150 / 200 = 195. The client area
    // then closes in on the picture, 195 high instead of the 210 dragged.
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(wnd->m_image.GetWidth(), 260);
    EXPECT_EQ(wnd->m_image.GetHeight(), 195);
    EXPECT_EQ(ClientSize(window).cx, 260);
    EXPECT_EQ(ClientSize(window).cy, 195);
    EXPECT_TRUE(boxes.Boxes().empty());
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
}

TEST(PictureWindows, AMissingPictureLeavesNoWindow)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    uitest::MessageBoxCapture boxes;
    // Answers the question for the lost file with Cancel, so no dialog waits for a user.
    SetLocateFileHook([](const LocateRequest&) { return IDCANCEL; });
    List missing(NewItem(L"nowhere.png", 'P', 1));
    HWND window = nullptr;
    EXPECT_EQ(ShowPictureInWindow(nullptr, *missing, L"", window), nullptr);
    EXPECT_EQ(window, nullptr);
    // The hook would otherwise stay set for the tests that follow.
    SetLocateFileHook(nullptr);
}

TEST(PictureWindows, ASlideShowWithoutSlidesEndsAtOnce)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    Portrait(f, L"plain.png", L"LE", 0x3366AA, 80, 60);
    // A slide time does not make a slide: this picture has 0.5 s but lacks the slide bit, and the
    // second item is a sound. With nothing to show, Start returns null.
    List list(NewItem(L"plain.png", 'P', kScrap, L"not in the show", 5));
    list->m_pNext = NewItem(L"silence.wav", 'S', 0);
    std::vector<CMediaItem*> items{list.get(), list->m_pNext};
    EXPECT_EQ(CSlideShowWnd::Start(items, -1), nullptr);
}

TEST(PictureWindows, SlideShowStepsThroughItsSlidesAndEnds)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    app.WriteProfileInt(L"Multimedia", L"SlideTime", 0);   // read as 1 (0.1 s)
    app.WriteProfileInt(L"Multimedia", L"SlideSize", 1);
    app.WriteProfileInt(L"Multimedia", L"SlideRatio", 0);  // read as 10 %
    Portrait(f, L"one.png", L"ÉL", 0x3366AA, 80, 60);
    Portrait(f, L"two.png", L"김", 0xAA6633, 90, 60);
    List list(NewItem(L"one.png", 'P', kSlide, L"Élodie Lefèvre"));
    list->m_pNext = NewItem(L"two.png", 'P', kSlide, L"김민수");
    // The vector holds plain pointers; the items still belong to the list.
    std::vector<CMediaItem*> items{list.get(), list->m_pNext};
    // Start returns with the first slide loaded. The timer needs messages to be handled, and none
    // are until GoneWithin, so the checks in between see the first slide.
    const HWND show = CSlideShowWnd::Start(items, -1);
    ASSERT_TRUE(show);
    auto* wnd = dynamic_cast<CSlideShowWnd*>(CWnd::FromHandlePermanent(show));
    ASSERT_TRUE(wnd);
    EXPECT_EQ(wnd->m_nSlideTime, 1);
    // Slide size on: the slide rectangle is 10 % of the screen, and the
    // first slide is fitted into it.
    const SIZE expected = SlideFitSize(SIZE{80, 60}, wnd->m_screen, 1, wnd->m_slideRect);
    // The conversion cuts the fraction off: a screen 1366 wide gives 136, not 137.
    EXPECT_EQ(wnd->m_slideRect.right, LONG(0.1 * wnd->m_screen.cx));
    EXPECT_EQ(wnd->m_image.GetWidth(), expected.cx);
    EXPECT_EQ(wnd->m_image.GetHeight(), expected.cy);
    // The slides need about 0.2 s together; the limit of 3 s leaves room for a slow machine.
    EXPECT_TRUE(GoneWithin(show, 3000)) << "two slides of 0.1 s";
}

// From the scrapbook the show runs to its end before the scrapbook (whose
// list it shows) takes input again.
TEST(PictureWindows, TheScrapbooksSlideShowRunsToItsEnd)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    Portrait(f, L"one.png", L"ÉL", 0x3366AA, 80, 60);
    List list(NewItem(L"one.png", 'P', kSlide, L"Élodie", 1));
    std::vector<CMediaItem*> items{list.get()};
    // Fills the table of window functions that the scrapbook calls, from which the slide show is
    // taken below.
    InstallPictureWindows();
    const DWORD start = GetTickCount();
    // Comes back only when the show is over, which is why the time can be measured around the
    // call.
    GetScrapbookWindows().slideShow(nullptr, items, -1);
    // Below the full 100 ms because GetTickCount moves in steps of some 10 to 16 ms. The unsigned
    // difference stays right even when the counter wraps.
    EXPECT_GE(GetTickCount() - start, 90u) << "one slide of 0.1 s was shown";
    bool showLeft = false;
    // The call returned no handle, so the windows of this thread are searched. The callback cannot
    // capture, so the flag reaches it through the LPARAM.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        if (IsWindowVisible(h) && CWnd::FromHandlePermanent(h) &&
            dynamic_cast<CSlideShowWnd*>(CWnd::FromHandlePermanent(h)))
            *reinterpret_cast<bool*>(l) = true;
        return TRUE;
    }, (LPARAM)&showLeft);
    EXPECT_FALSE(showLeft);
    // Puts an empty table back so that later tests start without these windows.
    SetScrapbookWindows(ScrapbookWindows());
}

TEST(PictureWindows, AKeyOrAClickEndsTheSlideShow)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    Portrait(f, L"one.png", L"ÉL", 0x3366AA, 80, 60);
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN}) {
        // At 590 tenths the slide would stand for 59 seconds, so a window gone right after the
        // message was ended by that message and not by its timer.
        List list(NewItem(L"one.png", 'P', kSlide, L"Élodie", 590));
        std::vector<CMediaItem*> items{list.get()};
        const HWND show = CSlideShowWnd::Start(items, -1);
        ASSERT_TRUE(show);
        SendMessageW(show, message, message == WM_KEYDOWN ? VK_SPACE : MK_LBUTTON, 0);
        EXPECT_FALSE(IsWindow(show)) << message;
    }
}

// Whole numbers are used throughout: at 1280 x 1000, u is 26 and v is 9. Three columns lie 1280 /
// 3 = 426 apart, so slot 4, the middle of the second row, starts at 26 + 426 = 452. Its frame is
// 426 - 2 * 26 = 374 wide, and the description begins v below it, at 874 + 9 = 883.
TEST(PictureWindows, ScrapbookViewLayoutFormulas)
{
    // Stands in for sizes measured from real controls, so the results do not depend on fonts or
    // bitmaps.
    const ScrapbookViewSizes sizes{{32, 20}, {32, 20}, {80, 23}, {80, 23}, {400, 16}, {26, 18}, 16, 40};
    // The first five rectangles are shared by the page; the last four belong to the one slot that
    // the row names.
    struct Case {
        int W, H, slot;
        RECT previous, next, ok, help, caption, title, frame, description, sound;
    };
    // u = W / 48, v = H / 105; worked by hand from the formulas.
    const Case cases[] = {
        {1280, 1000, 0, {26, 962, 58, 982}, {1222, 962, 1254, 982}, {552, 959, 632, 982}, {648, 959, 728, 982},
         {440, 935, 840, 951}, {26, 9, 400, 25}, {26, 25, 400, 399}, {26, 408, 400, 448}, {366, 34, 392, 52}},
        {1280, 1000, 4, {26, 962, 58, 982}, {1222, 962, 1254, 982}, {552, 959, 632, 982}, {648, 959, 728, 982},
         {440, 935, 840, 951}, {452, 484, 826, 500}, {452, 500, 826, 874}, {452, 883, 826, 923},
         {792, 509, 818, 527}},
        {800, 600, 5, {16, 570, 48, 590}, {752, 570, 784, 590}, {315, 567, 395, 590}, {405, 567, 485, 590},
         {200, 546, 600, 562}, {548, 286, 782, 302}, {548, 302, 782, 502}, {548, 507, 782, 547},
         {751, 307, 777, 325}},
    };
    for (const Case& c : cases) {
        const ScrapbookViewLayout l = LayoutScrapbookView(c.W, c.H, sizes);
        const std::string why = std::to_string(c.W) + "x" + std::to_string(c.H) + " slot " + std::to_string(c.slot);
        // The order matters for reading a failure: the number printed is the position here, from 0
        // for previous to 8 for the sound button.
        const std::pair<const RECT*, const RECT*> pairs[] = {
            {&l.previous, &c.previous}, {&l.next, &c.next}, {&l.ok, &c.ok}, {&l.help, &c.help},
            {&l.caption, &c.caption}, {&l.title[c.slot], &c.title}, {&l.frame[c.slot], &c.frame},
            {&l.description[c.slot], &c.description}, {&l.sound[c.slot], &c.sound}};
        int n = 0;
        for (const auto& p : pairs) {
            EXPECT_TRUE(EqualRect(p.first, p.second))
                << why << " rect " << n << ": " << p.first->left << "," << p.first->top << "," << p.first->right
                << "," << p.first->bottom;
            ++n;
        }
    }
}

// Seven scrapbook pictures among other items: six on the first page, one on
// the second; a picture without the scrapbook bit and a sound never show.
TEST(PictureWindows, ScrapbookViewShowsSixAPage)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    uitest::MessageBoxCapture boxes;
    struct Person { const wchar_t* file; const wchar_t* initials; uint32_t colour; const wchar_t* title;
                    const wchar_t* note; };
    const Person people[] = {
        {L"p1.png", L"山田", 0x3A6EA5, L"山田 太郎", L"昭和10年3月5日 東京都新宿区"},
        {L"p2.jpg", L"花子", 0xB0506A, L"山田 花子", L"大正14年 結婚"},
        {L"p3.png", L"ÉL", 0x4E8A3C, L"Élodie Lefèvre", L"Née à Besançon, 1921"},
        {L"p4.png", L"ΑΠ", 0x8A4F7D, L"Αλέξανδρος Παπαδόπουλος", L"Θεσσαλονίκη, 1898"},
        {L"p5.jpg", L"ИП", 0x2F7D4F, L"Иван Петров", L"Родился в Москве"},
        {L"p6.png", L"AG", 0xC07A2A, L"Ana Luísa Gonçalves", L"Nascida no Porto, 1930"},
        {L"p7.png", L"FL", 0x5A5A9A, L"François Lefèvre", L"Lyon"},
    };
    Portrait(f, L"hidden.png", L"XX", 0x000000, 60, 40);
    // The picture without the scrapbook bit comes first, so a view that took items without looking
    // at the flags would show it in slot 1.
    List list(NewItem(L"hidden.png", 'P', kSlide, L"HIDDEN"));
    CMediaItem* tail = list.get();
    // Links the new item behind the tail, then makes it the tail.
    tail = tail->m_pNext = NewItem(L"song.wav", 'S', kScrap, L"SOUND");
    for (const Person& p : people) {
        Portrait(f, p.file, p.initials, p.colour, 240, 180);
        tail = tail->m_pNext = NewItem(p.file, 'P', kScrap, p.title);
        tail->m_note = p.note;
    }
    // Two steps past the head, as the hidden picture and the song come before it. The sound is not
    // played here, so no such file is written.
    list->m_pNext->m_pNext->m_soundFile = L"山田太郎.wav";  // the first scrapbook picture has a sound

    CScrapbookViewDlg dlg;
    dlg.m_pItems = list.get();
    dlg.m_caption = L"山田 太郎 — Scrapbook";
    std::vector<std::wstring> page1, page2;
    // Each value starts opposite to what is expected, so a step that did not run fails its check.
    bool next1 = false, prev1 = true, next2 = true, prev2 = false, sound1 = false, sound2 = true;
    // Runs these steps while the dialog is modal; the IDOK at their end closes it.
    RunModal(dlg, [&](HWND h) {
        // Empty titles are left out, so the size of the result is the number of filled slots. The
        // control ids of the titles have to be consecutive.
        auto titles = [h] {
            std::vector<std::wstring> out;
            for (int k = 0; k < kScrapbookViewSlots; ++k) {
                wchar_t buf[80] = L"";
                GetDlgItemTextW(h, IDC_SBV_TITLE1 + k, buf, 80);
                if (*buf) out.push_back(buf);
            }
            return out;
        };
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        uitest::Pump(150);
        windowshot::Screenshot(h, L"scrapbook-view.png");
        page1 = titles();
        next1 = IsWindowEnabled(GetDlgItem(h, IDC_SBV_NEXT));
        RECT button;
        GetWindowRect(GetDlgItem(h, IDC_SBV_NEXT), &button);
        EXPECT_EQ(button.right - button.left, 32) << "sized to its bitmap";
        EXPECT_EQ(button.bottom - button.top, 20);
        prev1 = IsWindowEnabled(GetDlgItem(h, IDC_SBV_PREVIOUS));
        sound1 = IsWindowVisible(GetDlgItem(h, IDC_SBV_SOUND1));
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_SBV_NEXT, BN_CLICKED), (LPARAM)GetDlgItem(h, IDC_SBV_NEXT));
        page2 = titles();
        next2 = IsWindowEnabled(GetDlgItem(h, IDC_SBV_NEXT));
        prev2 = IsWindowEnabled(GetDlgItem(h, IDC_SBV_PREVIOUS));
        // Slot 1 now holds the seventh picture, which has no sound, so the button shown on the
        // first page has to be hidden again.
        sound2 = IsWindowVisible(GetDlgItem(h, IDC_SBV_SOUND1));
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_SBV_PREVIOUS, BN_CLICKED), 0);
        EXPECT_EQ(titles().size(), 6u) << "back on the first page";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_SBV_PREVIOUS)));
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    // Seven of the nine items in the list count; the hidden picture and the song do not.
    EXPECT_EQ(dlg.m_nCount, 7);
    // An ASSERT, since the lines after it index into the vector.
    ASSERT_EQ(page1.size(), 6u);
    EXPECT_EQ(page1[0], L"山田 太郎");
    EXPECT_EQ(page1[5], L"Ana Luísa Gonçalves");
    EXPECT_TRUE(next1);
    EXPECT_FALSE(prev1);
    EXPECT_TRUE(sound1);
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_EQ(page2[0], L"François Lefèvre");
    EXPECT_FALSE(next2);
    EXPECT_TRUE(prev2);
    EXPECT_FALSE(sound2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(PictureWindows, AScrapbookSoundThatCannotPlayIsReported)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    uitest::MessageBoxCapture boxes;
    Portrait(f, L"p.png", L"ÉL", 0x4E8A3C, 120, 90);
    List list(NewItem(L"p.png", 'P', kScrap, L"Élodie"));
    // A path relative to the folder of the family file; the message is expected to name the full
    // path that was tried.
    list->m_soundFile = L"sons\\absent.wav";
    CScrapbookViewDlg dlg;
    dlg.m_pItems = list.get();
    RunModal(dlg, [](HWND h) {
        // The captured box needs no click, so the call returns and the next line can close the
        // dialog.
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_SBV_SOUND1, BN_CLICKED), (LPARAM)GetDlgItem(h, IDC_SBV_SOUND1));
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_SOUND_NOT_PLAYED) + f.dir.Path() + L"\\sons\\absent.wav");
}

TEST(PictureWindows, Screenshots)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    ScratchApp app;
    uitest::MessageBoxCapture boxes;
    Portrait(f, L"山田花子.png", L"花子", 0xB0506A, 480, 360);
    // With both bits and a time of 59 seconds one item serves both windows, and the show stays up
    // while its picture is taken.
    List picture(NewItem(L"山田花子.png", 'P', kSlide | kScrap, L"山田 花子 (大正14年)", 590));
    HWND window = nullptr;
    ASSERT_TRUE(ShowPictureInWindow(nullptr, *picture, picture->m_title, window));
    // RDW_FRAME has the border and title bar drawn as well, as they are part of the screenshot.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    uitest::Pump(150);
    EXPECT_TRUE(windowshot::Screenshot(window, L"picture-window.png"));
    DestroyWindow(window);

    app.WriteProfileInt(L"Multimedia", L"SlideSize", 1);
    app.WriteProfileInt(L"Multimedia", L"SlideRatio", 60);
    // Blue 0x30, green 0x20 and red 0x18, a dark blue that shows around the slide because it fills
    // at most 60 percent of the screen each way.
    app.WriteProfileString(L"Multimedia", L"SlideColor", L"0X302018");
    std::vector<CMediaItem*> items{picture.get()};
    const HWND show = CSlideShowWnd::Start(items, -1);
    ASSERT_TRUE(show);
    // RDW_ERASE has the background painted too, so the chosen colour is in the picture.
    RedrawWindow(show, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    uitest::Pump(150);
    EXPECT_TRUE(windowshot::Screenshot(show, L"slideshow.png"));
    SendMessageW(show, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(show));
}
