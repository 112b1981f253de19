// tests/media/MediaFixtures.h
// What the media tests over a family file share: the family file on disk in
// its own engine object, multimedia items and lists built in code, a
// scratch application object for the `Multimedia` keys, and a memory
// device context to paint into.
#ifndef KYV_TESTS_MEDIA_MEDIAFIXTURES_H
#define KYV_TESTS_MEDIA_MEDIAFIXTURES_H

#include <gtest/gtest.h>

#include "afx/WinApp.h"
#include "base/MessageCapture.h"
#include "db/engine/EngineServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "db/engine/K5FileHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace mediatest {

// A family file on disk, open in its own engine object for the test.
struct FamilyFixture {
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    CFamilyFile* previous = nullptr;
    std::wstring path;
    FamilyFixture()
    {
        EngineServices quiet = {};
        m_previousMessage = SetAppMessageCapture([](HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; });
        SetEngineServices(quiet);
        previous = K5_SetEngine(&engine);
        path = dir.File(L"Família Ωμέγα.kyv");
        EXPECT_EQ(K5_CreateFile(path.c_str()), 1);
        EXPECT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
        K5_InstallFileHooks();
    }
    ~FamilyFixture()
    {
        K5_CloseFile(path.c_str());
        K5_SetEngine(previous);
        SetFamilyFilePathHook(nullptr);
        SetEngineServices(EngineServices{});
        SetAppMessageCapture(m_previousMessage);
    }
    AppMessageFn m_previousMessage = nullptr;   // restored at the end
    LONG Person(char sex = 'M')
    {
        CIndividual ind;
        ind.GetIndividualSex().SetLetter(sex);
        return K5_AddRecord(kKindIndividual, 0, &ind);
    }
    // A picture file in the family file's folder.
    std::wstring Picture(const wchar_t* name, int32_t w = 40, int32_t h = 30)
    {
        const std::wstring p = dir.File(name);
        EXPECT_EQ(SaveImageFile(p.c_str(), Quadrants(w, h), ImageFormatFromExtension(name), 24), kImgOk);
        return p;
    }
};

inline CMediaItem* Item(const wchar_t* path, char type, uint16_t flags, CMediaItem* next = nullptr)
{
    CMediaItem* item = new CMediaItem;
    item->m_path = path;
    item->m_cType = type;
    item->m_nFlags = flags;
    item->m_pNext = next;
    return item;
}

struct ListDeleter {
    void operator()(CMediaItem* p) const { FreeMediaItemList(p); }
};
using List = std::unique_ptr<CMediaItem, ListDeleter>;

struct ScratchApp : CWinApp {
    ScratchApp() : CWinApp(L"Media Test") { SetRegistryKey(L"Orvane\\Tessaly\\KyvolonMediaTest"); }
    ~ScratchApp() override { WriteProfileString(L"Multimedia", nullptr, nullptr); }
};

// A 32-bit memory device context (top-down), white.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib;
    uint32_t* bits = nullptr;
    int w, h;
    HGDIOBJ old;
    Canvas(int width, int height) : w(width), h(height)
    {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
        old = SelectObject(dc, dib);
        for (int i = 0; i < w * h; ++i) bits[i] = 0xFFFFFF;
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y)
    {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
};


} // namespace mediatest

#endif
