// tests/views/PictureWindowHostTest.cpp
// The views' picture command on a family file: the person's primary picture
// opens in the picture window with the item's title (or the untitled
// caption), a second person's picture reuses the open window, and a person
// without a picture opens nothing.
#include "tests/views/FamilyViewTestHost.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaItems.h"
#include "media/SamplePortraits.h"
#include "tests/ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace {

// Visible top-level windows of this thread that are not dialogs, with
// their captions.
std::vector<std::pair<HWND, std::wstring>> PictureWindows()
{
    std::vector<std::pair<HWND, std::wstring>> found;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        wchar_t cls[16] = L"", text[128] = L"";
        GetClassNameW(h, cls, 16);
        GetWindowTextW(h, text, 128);
        if (IsWindowVisible(h) && (GetWindowLongW(h, GWL_STYLE) & WS_POPUP) && wcscmp(cls, L"#32770") != 0)
            reinterpret_cast<std::vector<std::pair<HWND, std::wstring>>*>(l)->push_back({h, text});
        return TRUE;
    }, (LPARAM)&found);
    return found;
}

class PictureWindowHostTest : public famtest::FamilyFileTest {
protected:
    // Gives the person a primary picture item (a portrait written beside
    // the family file).
    void GivePicture(LONG person, const wchar_t* file, const wchar_t* title)
    {
        CImageBitmap tile;
        ASSERT_EQ(DrawPortraitTile(L"ÉL", 0x4E8A3C, 160, 120, tile), 1);
        ASSERT_EQ(SaveImageFile(m_dir.File(file).c_str(), tile, ImageFormatFromExtension(file), 24), kImgOk);
        CMediaItem* item = new CMediaItem;
        item->m_path = file;
        item->m_title = title;
        item->m_cType = 'P';
        item->m_nFlags = 1;
        ASSERT_EQ(SetMediaItems(person, item, kKindIndividual), 1);
        FreeMediaItemList(item);
    }
};

} // namespace

TEST_F(PictureWindowHostTest, PrimaryPictureOpensOnceAndIsReused)
{
    const LONG elodie = Person(L"Élodie /Lefèvre/", 'F');
    const LONG taro = Person(L"太郎 /山田/", 'M');
    const LONG none = Person(L"Иван /Петров/", 'M');
    GivePicture(elodie, L"elodie.png", L"Élodie à Besançon");
    GivePicture(taro, L"taro.png", L"");

    FamilyViewHost().ShowPicture(none);
    EXPECT_TRUE(PictureWindows().empty()) << "no picture, no window";

    FamilyViewHost().ShowPicture(elodie);
    auto windows = PictureWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].second, L"Élodie à Besançon");

    FamilyViewHost().ShowPicture(taro);
    const auto again = PictureWindows();
    ASSERT_EQ(again.size(), 1u) << "the open window is reused";
    EXPECT_EQ(again[0].first, windows[0].first);
    EXPECT_EQ(again[0].second, LoadStringText(IDS_UNTITLED_FAMILY_FILE) + L" " + LoadStringText(IDS_MEDIA_PICTURE));
    DestroyWindow(again[0].first);
}
