// tests/media/MediaItemsTest.cpp
// The multimedia items of a record over a real family file: path texts and
// their resolution against the family file's folder (the current folder
// untouched), primary picture and sound (a looping chain ends), the primary
// picture's size, drawing it on screen and printer (placeholders, missing
// files, messages once per owner and kind, 32-bit printer coordinates),
// web copies, and the sample portraits.
#include <gtest/gtest.h>

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/engine/K5.h"
#include "db/engine/RecordTypes.h"
#include "db/model/Individual.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaImage.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "media/SamplePortraits.h"
#include "afx/WinApp.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "base/CoreServices.h"

#include <memory>
#include <vector>

using mediatest::Canvas;
using mediatest::FamilyFixture;
using mediatest::Item;
using mediatest::List;
using mediatest::Quadrants;
using mediatest::ScratchApp;

namespace {

// Shared by the tests that install CountLocate. It outlives a single test, so a test that counts
// requests clears it before it sets the hook.
std::vector<LocateRequest> g_located;
// Answers every request as if the user had cancelled, so the picture stays missing and the caller
// has to take its failure path without a dialog waiting for input.
int CountLocate(const LocateRequest& r)
{
    g_located.push_back(r);
    return IDCANCEL;
}

} // namespace

TEST(MediaItems, PathTextsSplitIntoPathAndDiscIdentifier)
{
    struct Case { const wchar_t* text; const wchar_t* path; const wchar_t* id; };
    // The path runs to the first line break and the identifier starts after the last one. In the
    // third case "old" lies between the two and belongs to neither result.
    const Case cases[] = {
        {L"pics\\a.pcd\nABC123", L"pics\\a.pcd", L"ABC123"},
        {L"pics\\b.jpg", L"pics\\b.jpg", L""},
        {L"x.pcd\nold\nNEW", L"x.pcd", L"NEW"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMediaPathPart(c.text), c.path);
        EXPECT_EQ(GetMediaVolumeId(c.text), c.id);
        CMediaItem item;
        item.m_path = c.text;
        // With 1 the stored text comes back whole, identifier included; with 0 it is cut down to
        // the path.
        EXPECT_EQ(GetMediaPathText(item, 1), c.text);
        EXPECT_EQ(GetMediaPathText(item, 0), c.path);
    }
}

TEST(MediaItems, ResolveJoinsTheFamilyFolderAndLeavesTheCurrentFolderAlone)
{
    testpaths::ScratchDir family, elsewhere;
    // The hook's lambda captures nothing, so it can reach the path only through static storage.
    static std::wstring familyPath;
    familyPath = family.File(L"家族.kyv");
    SetFamilyFilePathHook([] { return familyPath; });
    wchar_t before[MAX_PATH];
    // The current folder is made a different one from the family folder, so a path joined to the
    // wrong base gives a different text and fails.
    ASSERT_TRUE(SetCurrentDirectoryW(elsewhere.Path().c_str()));
    GetCurrentDirectoryW(MAX_PATH, before);
    const std::wstring root = family.Path().substr(0, 2);  // "C:"
    struct Case { const wchar_t* stored; std::wstring want; };
    // Relative paths join the family folder and ".." is folded away. Drive and share paths stay as
    // stored. A path with a leading backslash takes only the drive of the family file, and an
    // empty path stays empty instead of becoming the folder itself.
    const Case cases[] = {
        {L"pics\\a.jpg\nDISC", family.File(L"pics\\a.jpg")},
        {L"..\\shared.jpg", family.Path().substr(0, family.Path().find_last_of(L'\\')) + L"\\shared.jpg"},
        {L"D:\\Photos\\b.png", L"D:\\Photos\\b.png"},
        {L"\\\\server\\share\\c.gif", L"\\\\server\\share\\c.gif"},
        {L"\\top.jpg", root + L"\\top.jpg"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CMediaItem item;
        item.m_path = c.stored;
        EXPECT_EQ(std::wstring((const wchar_t*)ResolveMediaPath(item)), c.want) << c.stored;
        // Checked after each path, so a failure names the kind of path that moved the current
        // folder.
        wchar_t now[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, now);
        EXPECT_STREQ(now, before) << "the current folder stays";
    }
    // The hook is process-wide. Clearing it also sets up the last case, where the base falls back
    // to the current folder.
    SetFamilyFilePathHook(nullptr);
    CMediaItem item;
    item.m_path = L"loose.jpg";
    EXPECT_EQ(std::wstring((const wchar_t*)ResolveMediaPath(item)), elsewhere.File(L"loose.jpg"))
        << "no family file: the current folder";
    // Windows does not remove a folder while it is a process's current folder, so the test steps
    // out of the scratch folder before it ends.
    SetCurrentDirectoryW(testpaths::BinDir().c_str());
}

TEST(MediaItems, PrimaryPictureAndSoundOfAnOwner)
{
    FamilyFixture f;
    const LONG owner = f.Person();
    ASSERT_GT(owner, 0);
    // A non-primary picture, a primary sound, a primary picture, a second primary picture.
    CMediaItem* list = Item(L"a.jpg", 'P', 0x6,
                            Item(L"voice.wav", 'S', 0x1, Item(L"b.jpg", 'P', 0x7, Item(L"c.jpg", 'P', 0x1))));
    // The records are written from the list, but the list still belongs to the caller and has to
    // be freed here.
    ASSERT_EQ(SetMediaItems(owner, list, kKindIndividual), 1);
    FreeMediaItemList(list);
    // Starts at -1, a value no count can have, so a call that leaves it unwritten is noticed.
    int count = -1;
    // Bit 0 of the flags marks a primary item: 0x6 lacks it, 0x1 and 0x7 have it. Of the two
    // primary pictures the earlier, b.jpg, is taken and c.jpg is passed over, which with the sound
    // makes two.
    List primary(GetPrimaryMediaItems(owner, kKindIndividual, &count));
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(count, 2);
    // The sound is stored before b.jpg, so the order of the result is picture then sound and not
    // the order of the chain.
    EXPECT_EQ(primary->m_path, L"b.jpg") << "the picture first";
    ASSERT_NE(primary->m_pNext, nullptr);
    EXPECT_EQ(primary->m_pNext->m_path, L"voice.wav");
    EXPECT_EQ(primary->m_pNext->m_pNext, nullptr);
    EXPECT_GT(primary->m_nRecord, 0);

    // Only a primary sound.
    const LONG singer = f.Person();
    // The picture's flags 0x6 lack the primary bit, so this owner has a picture but no primary
    // one. The size and drawing calls must not fall back to it or to the sound.
    list = Item(L"song.wav", 'S', 0x1, Item(L"d.jpg", 'P', 0x6));
    ASSERT_EQ(SetMediaItems(singer, list, kKindIndividual), 1);
    FreeMediaItemList(list);
    List sound(GetPrimaryMediaItems(singer, kKindIndividual, &count));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sound->m_cType, 'S');
    // Filled with nines so that the zero checked below proves the failing call cleared it.
    SIZE size{9, 9};
    EXPECT_EQ(GetPrimaryPictureSize(singer, kKindIndividual, &size), 0);
    EXPECT_EQ(size.cx, 0);
    Canvas canvas(50, 50);
    CDC dc;
    dc.Attach(canvas.dc);
    RECT r{0, 0, 50, 50};
    EXPECT_EQ(DrawPrimaryPicture(singer, kKindIndividual, &dc, r, 1, 0), kNoPrimaryPicture);

    // No items at all, and a kind that holds none.
    EXPECT_EQ(GetPrimaryMediaItems(f.Person(), kKindIndividual, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetPrimaryMediaItems(owner, kKindRepository, &count), nullptr);
    EXPECT_EQ(GetMediaItemLink(owner, kKindRepository), -1);
}

TEST(MediaItems, ALoopingChainEndsTheWalk)
{
    FamilyFixture f;
    const LONG owner = f.Person();
    // No item has the primary bit, so the search finds nothing to stop at and has to follow the
    // chain to its end.
    CMediaItem* list = Item(L"a.jpg", 'P', 0x6, Item(L"b.jpg", 'P', 0x6, Item(L"c.jpg", 'S', 0x0)));
    ASSERT_EQ(SetMediaItems(owner, list, kKindIndividual), 1);
    // Storing the list put the new record numbers into its items. They are read now because the
    // next line frees the list.
    const int32_t first = list->m_nRecord, last = list->m_pNext->m_pNext->m_nRecord;
    FreeMediaItemList(list);
    // The last item's next link points back at the first.
    uint8_t rec[kMaxRecordSize];
    ASSERT_EQ(f.engine.GetRecordState(kTypeMedia, last, rec), 1);
    // Bytes 4 to 7 of a media record hold the next link, low byte first. The chain now runs a, b,
    // c, a and so on, and a walk without a guard would not return.
    le::PutI32LE(rec + 4, first);
    ASSERT_EQ(f.engine.WriteRecord(kTypeMedia, last, rec), 1);
    int count = -1;
    EXPECT_EQ(GetPrimaryMediaItems(owner, kKindIndividual, &count), nullptr) << "no primary item; the walk ended";
    EXPECT_EQ(count, 0);
}

TEST(MediaItems, PrimaryPictureSizeIsCroppedAndTurned)
{
    FamilyFixture f;
    const LONG owner = f.Person();
    // 0x1 is the primary bit; 1 << 5 gives the picture a quarter turn, which swaps width and
    // height.
    CMediaItem* picture = Item(L"p.jpg", 'P', uint16_t(0x1 | 1 << 5));
    picture->m_nWidth = 400, picture->m_nHeight = 300;
    // The first two values come off the height and the last two off the width: 300 - 5 - 15 = 280
    // and 400 - 10 - 20 = 370. The turn then makes the 400 x 300 picture 280 wide and 370 high.
    picture->m_crop[0] = 5, picture->m_crop[1] = 15, picture->m_crop[2] = 10, picture->m_crop[3] = 20;
    ASSERT_EQ(SetMediaItems(owner, picture, kKindIndividual), 1);
    FreeMediaItemList(picture);
    SIZE size{};
    ASSERT_EQ(GetPrimaryPictureSize(owner, kKindIndividual, &size), 1);
    EXPECT_EQ(size.cx, 280);
    EXPECT_EQ(size.cy, 370);
    // A null size is allowed; the result still tells whether there is a primary picture.
    EXPECT_EQ(GetPrimaryPictureSize(owner, kKindIndividual, nullptr), 1);
    // Marriages hold pictures too.
    const LONG marriage = K5_SetRelation(owner, f.Person('F'), kRelHusband, 0);
    ASSERT_GT(marriage, 0);
    CMediaItem* wedding = Item(L"w.png", 'P', 0x1);
    wedding->m_nWidth = 60, wedding->m_nHeight = 40;
    ASSERT_EQ(SetMediaItems(marriage, wedding, kKindMarriage), 1);
    FreeMediaItemList(wedding);
    ASSERT_EQ(GetPrimaryPictureSize(marriage, kKindMarriage, &size), 1);
    EXPECT_EQ(size.cx, 60);
}

TEST(MediaItems, DrawPrimaryPictureOnScreen)
{
    uitest::UseEnglishLibrary();
    ScratchApp app;
    FamilyFixture f;
    f.Picture(L"Ørsted.png", 40, 20);
    const LONG owner = f.Person();
    CMediaItem* item = Item(L"Ørsted.png", 'P', 0x7);
    item->m_nWidth = 40, item->m_nHeight = 20;
    ASSERT_EQ(SetMediaItems(owner, item, kKindIndividual), 1);
    FreeMediaItemList(item);
    Canvas canvas(100, 100);
    CDC dc;
    dc.Attach(canvas.dc);
    uitest::MessageBoxCapture boxes;
    // Requests left by an earlier test would spoil the check for an empty list at the end.
    g_located.clear();
    SetLocateFileHook(CountLocate);

    // The box is 80 x 80 and the picture 40 x 20, so it is doubled to 80 x 40. Drawing narrows the
    // rectangle to that area, here from 10 to 50 vertically.
    RECT r{10, 10, 90, 90};
    ASSERT_EQ(DrawPrimaryPicture(owner, kKindIndividual, &dc, r, 1, 3), kDrawnPicture);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10) << "alignment 3: at the top";
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 50) << "the rectangle the picture occupies";
    // One point near the top left corner, one near the bottom right and one below the picture:
    // together they show its orientation, its extent and the untouched background.
    EXPECT_EQ(canvas.At(12, 12), 0xD02020u);
    EXPECT_EQ(canvas.At(88, 48), 0xF0F0F0u);
    EXPECT_EQ(canvas.At(50, 70), 0xFFFFFFu);

    // A logical mapping: twice the device size, origin moved.
    Canvas scaled(100, 100);
    CDC sdc;
    sdc.Attach(scaled.dc);
    // The mode has to come first, because GDI ignores the extents in the fixed mapping modes.
    SetMapMode(scaled.dc, MM_ANISOTROPIC);
    SetWindowExtEx(scaled.dc, 200, 200, nullptr);
    SetViewportExtEx(scaled.dc, 100, 100, nullptr);
    SetViewportOrgEx(scaled.dc, 10, 0, nullptr);
    // Two logical units make one pixel. The picture becomes 160 x 80, centred from 40 to 120,
    // which on the device is 10 to 90 across, after the origin shift, and 20 to 60 down.
    RECT lr{0, 0, 160, 160};
    ASSERT_EQ(DrawPrimaryPicture(owner, kKindIndividual, &sdc, lr, 1, 0), kDrawnPicture);
    EXPECT_EQ(lr.left, 0);
    EXPECT_EQ(lr.right, 160);
    EXPECT_EQ(lr.top, 40) << "centred in logical units";
    EXPECT_EQ(lr.bottom, 120);
    EXPECT_EQ(GetMapMode(scaled.dc), MM_ANISOTROPIC) << "the mapping is restored";
    EXPECT_EQ(scaled.At(12, 22), 0xD02020u);
    EXPECT_EQ(scaled.At(88, 22), 0x20B030u);
    EXPECT_EQ(scaled.At(5, 22), 0xFFFFFFu) << "the origin moved the picture right";

    // Print preview placeholders: the file is not read (it is gone now).
    DeleteFileW(f.dir.File(L"Ørsted.png").c_str());
    ASSERT_TRUE(WriteMultimediaInt(L"PPrevPH", 1));
    RECT pr{0, 0, 100, 100};
    ASSERT_EQ(DrawPrimaryPicture(owner, kKindIndividual, &dc, pr, 1, 0), kDrawnPicture);
    EXPECT_EQ(pr.top, 25);
    EXPECT_EQ(canvas.At(2, 30), 0xC0C0C0u) << "light grey";
    // The setting is stored, so it is put back; otherwise the next draw would give a placeholder
    // again and not reach the missing file.
    ASSERT_TRUE(WriteMultimediaInt(L"PPrevPH", 0));

    // Missing on screen: grey with the text, no message.
    RECT mr{0, 0, 100, 100};
    EXPECT_EQ(DrawPrimaryPicture(owner, kKindIndividual, &dc, mr, 1, 0), kPictureMissing);
    // A placeholder would end at 75. Grey at 97 shows that a missing picture fills the whole
    // rectangle.
    EXPECT_EQ(canvas.At(2, 97), 0xC0C0C0u);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(g_located.empty());
    SetLocateFileHook(nullptr);
}

TEST(MediaItems, PrintingShowsMessagesOncePerOwnerAndKind)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    const LONG person = f.Person();
    // A source with the same record number as the person.
    LONG source = 0;
    // Each kind of record has its own numbering, so sources are added until their number catches
    // up with the person's. The two owners then differ in kind alone.
    for (int i = 0; i < 10 && source < person; ++i) {
        SourceRecord record;
        record.m_title = L"Kirchenbuch Ödenwald";
        source = K5_AddRecord(kKindSource, 0, &record);
    }
    ASSERT_EQ(source, person);
    for (auto [owner, kind] : {std::pair{person, kKindIndividual}, std::pair{source, kKindSource}}) {
        CMediaItem* item = Item(L"missing.jpg", 'P', 0x1);
        ASSERT_EQ(SetMediaItems(owner, item, kind), 1);
        FreeMediaItemList(item);
    }
    g_located.clear();
    SetLocateFileHook(CountLocate);
    uitest::MessageBoxCapture boxes;
    // An enhanced metafile plays the printer: it records the drawing and needs no printer
    // installed.
    HDC printer = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    CDC dc;
    dc.Attach(printer);
    // Mode 1 begins a report and provides the caption font; mode 0 ends it and takes the font
    // away.
    SetReportPictureMode(1);
    ASSERT_NE(GetPictureCaptionFont(), nullptr);
    LOGFONTW lf{};
    GetObjectW(GetPictureCaptionFont(), sizeof lf, &lf);
    // 7 / 72 inch is 0.0972 inch, or 97 thousandths. The minus sign makes GDI measure the
    // characters and not the line cell.
    EXPECT_EQ(lf.lfHeight, -97) << "7 points in 0.001 inch";
    EXPECT_EQ(lf.lfWeight, 500);
    // Three rounds for two owners make six failed draws, of which just the first for each owner
    // may ask for the file.
    for (int round = 0; round < 3; ++round) {
        RECT r{0, 0, 1000, 1000};
        EXPECT_EQ(DrawPrimaryPicture(person, kKindIndividual, &dc, r, 0, 0), kPictureMissing);
        RECT s{0, 0, 1000, 1000};
        EXPECT_EQ(DrawPrimaryPicture(source, kKindSource, &dc, s, 0, 0), kPictureMissing);
    }
    EXPECT_EQ(g_located.size(), 2u) << "once for the person, once for the source of the same number";
    // Ending the report also ends the silence: the draw that follows asks for the person's picture
    // again and brings the count to three.
    SetReportPictureMode(0);
    EXPECT_EQ(GetPictureCaptionFont(), nullptr);
    RECT r{0, 0, 1000, 1000};
    DrawPrimaryPicture(person, kKindIndividual, &dc, r, 0, 0);
    EXPECT_EQ(g_located.size(), 3u) << "a new report tells again";
    // Closing the metafile ends its device context, so the CDC lets go of the handle first. The
    // metafile that results is a separate object and needs its own delete.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc.Detach()));
    SetLocateFileHook(nullptr);
}

namespace {
// Collects the target of each bitmap record as a rectangle. The record holds a corner and an
// extent, so right and bottom are sums, in the 32-bit coordinates of the metafile.
int CALLBACK FindStretch(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM data)
{
    if (rec->iType == EMR_STRETCHDIBITS) {
        const EMRSTRETCHDIBITS* s = reinterpret_cast<const EMRSTRETCHDIBITS*>(rec);
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(RECT{s->xDest, s->yDest, s->xDest + s->cxDest,
                                                                  s->yDest + s->cyDest});
    }
    // Any value but zero continues the enumeration, so a second bitmap record would be found as
    // well.
    return 1;
}
} // namespace

TEST(MediaItems, PrintedPicturesKeepCoordinatesBeyondSixteenBits)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    f.Picture(L"wall.bmp", 40, 20);
    const LONG owner = f.Person();
    CMediaItem* item = Item(L"wall.bmp", 'P', 0x1);
    ASSERT_EQ(SetMediaItems(owner, item, kKindIndividual), 1);
    FreeMediaItemList(item);
    HDC printer = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    CDC dc;
    dc.Attach(printer);
    // Both corners lie beyond 32767, the largest signed 16-bit value; cut to 16 bits, 50000 would
    // turn into -15536. The 40 x 20 picture fills 4000 x 2000, centred from 51000 to 53000.
    RECT r{40000, 50000, 44000, 54000};  // far down a wall chart
    ASSERT_EQ(DrawPrimaryPicture(owner, kKindIndividual, &dc, r, 0, 0), kDrawnPicture);
    EXPECT_EQ(r.top, 51000);
    HENHMETAFILE emf = CloseEnhMetaFile(dc.Detach());
    std::vector<RECT> drawn;
    // The records are only read, not played, so neither a device context nor a rectangle is
    // needed.
    EnumEnhMetaFile(nullptr, emf, FindStretch, &drawn, nullptr);
    DeleteEnhMetaFile(emf);
    // One record means the picture was drawn in a single piece, so its rectangle can be compared
    // with the whole target.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 40000);
    EXPECT_EQ(drawn[0].top, 51000);
    EXPECT_EQ(drawn[0].right, 44000);
    EXPECT_EQ(drawn[0].bottom, 53000);
}

TEST(MediaItems, WebCopiesAreNamedByOwnerAndSequence)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    testpaths::ScratchDir web;
    const std::wstring photo = f.Picture(L"photo.JPG", 64, 48);
    testpaths::WriteFileBytes(f.dir.File(L"voice.wav"), "RIFF....WAVEfmt pretend sound");
    CMediaItem item;
    item.m_path = L"photo.JPG";
    item.m_soundFile = L"voice.wav";
    item.m_cType = 'P';
    item.m_nFlags = 0x7;
    CString name;
    int32_t w = -1, h = -1;
    // The name is the owner's number in hexadecimal, the sequence in two digits and the picture's
    // own ending: 26 is 1a, so sequence 3 gives 1a03.JPG. The sound takes the following number, 4,
    // which a caller has to keep free.
    ASSERT_EQ(ExportMediaImageForWeb(26, kKindIndividual, web.Path().c_str(), name, &item, 3, &w, &h), 1);
    EXPECT_EQ(name, L"1a03.JPG");
    EXPECT_EQ(testpaths::ReadFileBytes(web.File(L"1a03.JPG")), testpaths::ReadFileBytes(photo)) << "byte for byte";
    EXPECT_EQ(testpaths::ReadFileBytes(web.File(L"1a04.wav")), "RIFF....WAVEfmt pretend sound");
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);

    // Cropped and turned: written anew in the same kind.
    item.m_crop[3] = 14;  // right
    item.m_nFlags = uint16_t(0x7 | 1 << 5);
    // Without this the sound would be exported a second time, under number 6.
    item.m_soundFile.Empty();
    ASSERT_EQ(ExportMediaImageForWeb(26, kKindIndividual, web.Path().c_str(), name, &item, 5, &w, &h), 1);
    EXPECT_EQ(name, L"1a05.JPG");
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 50);
    ImageFileInfo info;
    ASSERT_EQ(ReadImageFileInfo(web.File(L"1a05.JPG").c_str(), info), kImgOk);
    EXPECT_EQ(info.format, kImgFormatJpeg);
    EXPECT_EQ(info.width, 48);

    // A bitmap, which browsers do not all show, is written as PNG, turned
    // or not.
    f.Picture(L"scan.bmp", 30, 20);
    CMediaItem bitmap;
    bitmap.m_path = L"scan.bmp";
    bitmap.m_cType = 'P';
    // Both passes use sequence 6, so the second also shows that an existing copy is replaced. The
    // width goes from 30 to 20 with the turn.
    for (const uint16_t flags : {uint16_t(0), uint16_t(1 << 5)}) {
        bitmap.m_nFlags = flags;
        ASSERT_EQ(ExportMediaImageForWeb(26, kKindIndividual, web.Path().c_str(), name, &bitmap, 6, &w, &h), 1);
        EXPECT_EQ(name, L"1a06.png");
        ASSERT_EQ(ReadImageFileInfo(web.File(L"1a06.png").c_str(), info), kImgOk);
        EXPECT_EQ(info.format, kImgFormatPng);
        EXPECT_EQ(info.width, flags ? 20 : 30);
        EXPECT_EQ(w, info.width);
    }

    // Without an item: the individual's linked item.
    const LONG owner = f.Person();
    CMediaItem* linked = Item(L"photo.JPG", 'P', 0x1);
    ASSERT_EQ(SetMediaItems(owner, linked, kKindIndividual), 1);
    FreeMediaItemList(linked);
    // A null item makes the call look up the owner's own primary picture, and null size pointers
    // are accepted.
    ASSERT_EQ(ExportMediaImageForWeb(owner, kKindIndividual, web.Path().c_str(), name, nullptr, 0, nullptr, nullptr), 1);
    CString want;
    want.Format(L"%lx00.JPG", (unsigned long)owner);
    EXPECT_EQ(name, want);
    // A person without items yields 0, and the size is set to zero so that values from an earlier
    // call do not linger.
    EXPECT_EQ(ExportMediaImageForWeb(f.Person(), kKindIndividual, web.Path().c_str(), name, nullptr, 0, &w, &h), 0);
    EXPECT_EQ(w, 0);

    // A missing picture is not copied; a failed sound copy says so.
    uitest::MessageBoxCapture boxes;
    // Keeps the missing files below from opening a real dialog; the answer is cancel.
    SetLocateFileHook(CountLocate);
    CMediaItem gone;
    gone.m_path = L"gone.png";
    gone.m_cType = 'P';
    EXPECT_EQ(ExportMediaImageForWeb(1, kKindIndividual, web.Path().c_str(), name, &gone, 7, nullptr, nullptr), 0);
    // The picture itself exists here, so the 0 comes from the sound alone, and the message has to
    // name the sound file.
    CMediaItem mute;
    mute.m_path = L"photo.JPG";
    mute.m_cType = 'P';
    mute.m_soundFile = L"nosound.wav";
    EXPECT_EQ(ExportMediaImageForWeb(1, kKindIndividual, web.Path().c_str(), name, &mute, 8, nullptr, nullptr), 0);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_NE(boxes.Boxes().back().text.find(L"nosound.wav"), std::wstring::npos);
    SetLocateFileHook(nullptr);
}

TEST(MediaItems, SamplePortraitsShowUprightThroughTheirItems)
{
    testpaths::ScratchDir dir;
    std::vector<SamplePortrait> portraits;
    // Four texts give four portraits in the same order, with files numbered from 01 and of
    // differing picture kinds.
    ASSERT_EQ(WriteSamplePortraits(dir.Path().c_str(), {L"AŁ", L"ΔΚ", L"ИП", L"金"}, portraits), 1);
    ASSERT_EQ(portraits.size(), 4u);
    EXPECT_EQ(portraits[0].fileName, L"portrait01.png");
    EXPECT_EQ(portraits[1].fileName, L"portrait02.jpg");
    for (const SamplePortrait& p : portraits) {
        const std::wstring path = dir.File(p.fileName);
        // The caller owns the new item, hence the smart pointer.
        std::unique_ptr<CMediaItem> item(MakePortraitItem(p, path.c_str()));
        EXPECT_EQ(item->m_nFlags & 0x7, 0x7);
        CMediaImage img;
        ASSERT_EQ(img.Load(path.c_str(), nullptr, 0, nullptr, 0), 1);
        // The item keeps the size as stored in the file, before cropping and turning, so it is
        // compared before the transforms are applied.
        EXPECT_EQ(img.GetWidth(), item->m_nWidth);
        SetTransformsFromItem(img, *item);
        img.ApplyTransforms();
        EXPECT_EQ(img.GetWidth(), 120) << p.fileName;
        EXPECT_EQ(img.GetHeight(), 160);
        // The display size is worked out from the item alone and has to agree with what the
        // transforms did to the real pixels.
        const SIZE s = GetItemDisplaySize(*item);
        EXPECT_EQ(s.cx, 120);
        EXPECT_EQ(s.cy, 160);
    }
    // The third is stored on its side and comes back as drawn.
    CImageBitmap tile;
    // Text, colour and size must be those of the third sample, because the pixels are compared one
    // for one at the end.
    ASSERT_EQ(DrawPortraitTile(L"ИП", 0x4E8F4A, 120, 160, tile), kImgOk);
    std::unique_ptr<CMediaItem> third(MakePortraitItem(portraits[2], dir.File(portraits[2].fileName).c_str()));
    // On its side the stored width holds the drawn height of 160; the other 16 pixels are cropped
    // away again.
    EXPECT_EQ(third->m_nWidth, 176);
    CMediaImage img;
    ASSERT_EQ(img.Load(dir.File(portraits[2].fileName).c_str(), nullptr, 0, nullptr, 0), 1);
    SetTransformsFromItem(img, *third);
    img.ApplyTransforms();
    // Exact equality: a turn the wrong way, or a crop one pixel off, would keep the picture
    // recognisable but fail here.
    EXPECT_EQ(img.m_bitmap.m_pixels, tile.m_pixels);
}
