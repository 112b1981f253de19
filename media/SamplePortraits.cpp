// media/SamplePortraits.cpp
// Generated portraits for the sample family file; see SamplePortraits.h.
#include "media/SamplePortraits.h"

#include "base/ScopedHandles.h"
#include "db/model/MediaItem.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"

#include <windows.h>

#include <algorithm>

namespace {

// Draws initials on coloured tiles with GDI, saves them as picture files and builds the media
// items that show them. WriteSamplePortraits draws each tile through DrawPortraitTile, gives the
// third a border and a turn, and records file name, stored size, crop and turns in a
// SamplePortrait. MakePortraitItem later packs that record into an item, so the record must
// describe the file as stored, not as shown.
constexpr uint32_t kTileColours[] = {0x3A6EA5, 0xB5523B, 0x4E8F4A, 0x8A5BA8, 0xC7922E, 0x2F8C8C};

uint32_t Lighter(uint32_t c, int percent)
{
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const uint32_t v = (c >> s) & 0xFF;
        // Each channel moves the given share of its way to 255: 0x3A (58) at 45 percent becomes 58
        // + 88 = 146. Up to 100 percent it cannot spill into the next channel.
        out |= (v + (255 - v) * percent / 100) << s;
    }
    return out;
}

// COLORREF keeps red in the lowest byte, so 0x3A6EA5 becomes 0x00A56E3A.
COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Pads the picture with a grey border of the given widths.
int AddBorder(CImageBitmap& bmp, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    CImageBitmap out;
    if (int r = out.Allocate(bmp.m_width + left + right, bmp.m_height + top + bottom, 0xFF9A9A9Au); r != kImgOk) return r;
    for (int32_t y = 0; y < bmp.m_height; ++y) std::copy_n(bmp.Row(y), bmp.m_width, out.Row(y + top) + left);
    bmp.Swap(out);
    return kImgOk;
}

} // namespace

int DrawPortraitTile(const wchar_t* initials, uint32_t colour, int32_t width, int32_t height, CImageBitmap& out)
{
    // Emptied first, so that the early failures leave no old picture behind.
    out.Free();
    if (width <= 0 || height <= 0) return kImgBadParameter;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, which lets the pixels be copied
    // below in one pass.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    scoped::Bitmap dib(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    scoped::CreatedDc dc(CreateCompatibleDC(nullptr));
    if (!dib || !dc) return kImgNoMemory;
    scoped::Select onBitmap(dc.Get(), dib.Get());
    // Background, shoulders and head.
    scoped::Brush back(CreateSolidBrush(ToColorRef(colour)));
    const RECT all{0, 0, width, height};
    FillRect(dc.Get(), &all, back.Get());
    {
        scoped::Brush body(CreateSolidBrush(ToColorRef(Lighter(colour, 45))));
        scoped::Select withBody(dc.Get(), body.Get());
        scoped::Select noPen(dc.Get(), GetStockObject(NULL_PEN));
        // On a 120 by 160 tile this ellipse spans 104 to 240 downwards; the tile's edge cuts it
        // off above its middle, leaving the shoulders. The head spans 26 to 88.
        Ellipse(dc.Get(), width / 8, height * 13 / 20, width * 7 / 8, height * 3 / 2);
        Ellipse(dc.Get(), width * 3 / 10, height / 6, width * 7 / 10, height * 11 / 20);
    }
    // Initials across the chest. A memory context links no fonts: CJK
    // initials need a face that has them.
    bool cjk = false;
    // One character in these ranges switches the font for the whole text; surrogates and the
    // private use area do not count. Null initials skip the loop.
    for (const wchar_t* p = initials; p && *p; ++p) cjk = cjk || (*p >= 0x2E80 && *p < 0xD800) || *p >= 0xF900;
    scoped::Font font(CreateFontW(-height / 5, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                  cjk ? L"WenQuanYi Zen Hei" : L"Arial"));
    {
        scoped::Select withFont(dc.Get(), font.Get());
        SetBkMode(dc.Get(), TRANSPARENT);
        // Halves all channels in one shift; the mask drops the bit that falls in from the channel
        // above. 0x3A6EA5 becomes 0x1D3752.
        SetTextColor(dc.Get(), ToColorRef((colour >> 1) & 0x7F7F7F));  // the tile's colour, darker
        RECT text{0, height * 14 / 20, width, height};
        DrawTextW(dc.Get(), initials ? initials : L"", -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // GDI may still hold drawing calls in its batch; they must be finished before the bits are
    // read directly.
    GdiFlush();
    const int r = out.Allocate(width, height);
    if (r == kImgOk) {
        const uint32_t* src = static_cast<const uint32_t*>(bits);
        // GDI drawing does not set the fourth byte, so full opacity is put in here.
        for (size_t i = 0; i < out.m_pixels.size(); ++i) out.m_pixels[i] = src[i] | 0xFF000000u;
    }
    return r;
}

int WriteSamplePortraits(const wchar_t* folder, const std::vector<std::wstring>& initials,
                         std::vector<SamplePortrait>& out)
{
    out.clear();
    int all = 1;
    for (size_t i = 0; i < initials.size(); ++i) {
        SamplePortrait p;
        p.initials = initials[i];
        CImageBitmap tile;
        // A tile that cannot be drawn ends the run, with the earlier portraits left in the list; a
        // failed save further down is noted and the run goes on.
        if (DrawPortraitTile(initials[i].c_str(), kTileColours[i % 6], 120, 160, tile) != kImgOk) return 0;
        const bool png = i % 2 == 0;
        if (i == 2) {
            // Stored lying on its side inside a border; the item crops the
            // border and turns the picture upright: the border's left, top,
            // right and bottom become the stored bottom, left, top and right.
            const int32_t left = 12, top = 6, right = 4, bottom = 10;
            AddBorder(tile, left, top, right, bottom);
            TurnClockwise(tile, 3);
            // The bordered 136 by 176 tile is stored as 176 by 136 with crop 4, 12, 6, 10.
            // Cropping leaves 160 by 120, and the item's one turn completes the circle to 120 by
            // 160.
            p.crop[0] = right, p.crop[1] = left, p.crop[2] = top, p.crop[3] = bottom;
            p.turns = 1;
        }
        wchar_t name[32];
        swprintf(name, 32, L"portrait%02u.%ls", unsigned(i + 1), png ? L"png" : L"jpg");
        p.fileName = name;
        p.width = tile.m_width;
        p.height = tile.m_height;
        const std::wstring path = std::wstring(folder) + L"\\" + name;
        if (SaveImageFile(path.c_str(), tile, png ? kImgFormatPng : kImgFormatJpeg, 24) != kImgOk) all = 0;
        out.push_back(p);
    }
    return all;
}

CMediaItem* MakePortraitItem(const SamplePortrait& portrait, const wchar_t* path)
{
    CMediaItem* item = new CMediaItem;
    item->m_path = path;
    item->m_title = portrait.initials.c_str();
    item->m_cType = 'P';
    // The turns go into bits 5 and 6: one quarter turn gives 0x0027.
    item->m_nFlags = uint16_t(0x0007 | (portrait.turns & 3) << 5);  // primary, slide show, scrapbook
    item->m_nWidth = uint16_t(portrait.width);
    item->m_nHeight = uint16_t(portrait.height);
    std::copy_n(portrait.crop, 4, item->m_crop);
    return item;
}
