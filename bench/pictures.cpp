// bench/pictures.cpp
// Speed of the picture layer, printed as figures:
//  - a 12-megapixel JPEG loaded, cropped, turned and fitted into 200 x 150
//    (target under 0.3 s);
//  - five family-view pictures redrawn: painted from memory as the view
//    does, and drawn anew from their files (load, transform, fit, paint)
//    (target under 30 ms for the redraw);
//  - a Photo CD Base image read (target under 50 ms).
// The pictures are written by the program itself into a temp folder.
#include "bench/BenchFamily.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaImage.h"
#include "media/MediaItems.h"
#include "media/PhotoCd.h"
#include "media/SamplePortraits.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Seconds on the performance counter, whose starting point is arbitrary, so only the difference of
// two calls means anything. Dividing as doubles keeps the fraction of a second.
double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// A photograph-like 32-bit picture: smooth gradients with some detail.
CImageBitmap Scene(int32_t w, int32_t h)
{
    CImageBitmap b;
    b.Allocate(w, h);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = b.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            // Red grows to the right and green downwards, both ending at 254 because x and y stop
            // one short of the size: 3999 * 255 / 4000 = 254. The xor pattern changes every 8
            // pixels; for x = 100, y = 28 it gives 120 >> 3 = 15, stored below as blue 79. Blue
            // thus stays within 64 to 191.
            const uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h), bl = uint32_t(((x ^ y) >> 3) & 0x7F);
            row[x] = 0xFF000000u | r << 16 | g << 8 | (bl + 64);
        }
    }
    return b;
}

// GetTempPathW ends its result with a backslash, so the folder name is appended directly. If the
// folder is left from an earlier run, CreateDirectoryW fails and the existing folder is used.
std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = std::wstring(temp) + L"kyv_bench_pictures";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

} // namespace

int main()
{
    const std::wstring dir = TempFolder();
    std::printf("pictures benchmark (best of the runs, milliseconds)\n");

    // ---- 12-megapixel JPEG ----
    const std::wstring big = dir + L"\\big12mp.jpg";
    if (SaveImageFile(big.c_str(), Scene(4000, 3000), kImgFormatJpeg, 24) != kImgOk) {
        std::printf("could not write the 12-megapixel JPEG\n");
        return 1;
    }
    // The start values are larger than any real time, so the first run replaces them.
    double best = 1e9, bestLoad = 1e9, bestCpu = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double cpu0 = benchfamily::ProcessSeconds();
        const double t0 = Now();
        // A new object for each run, so that every run loads from the file.
        CMediaImage img;
        if (!img.Load(big.c_str(), nullptr, 0, nullptr, 0)) return 1;
        const double t1 = Now();
        img.m_crop = RECT{200, 150, 300, 250};
        img.m_nTurns = 1;
        RECT fit{0, 0, 200, 150};
        img.ApplyTransformsFitted(fit, 0);
        const double t2 = Now();
        // Each minimum is kept on its own, so the total, processor and load figures printed may
        // come from different runs.
        best = std::min(best, t2 - t0);
        bestCpu = std::min(bestCpu, benchfamily::ProcessSeconds() - cpu0);
        bestLoad = std::min(bestLoad, t1 - t0);
    }
    std::printf("12-MP JPEG load, crop, turn, fit into 200x150: %.1f ms, cpu %.1f ms (load alone %.1f ms; target 300)\n",
                best * 1000, bestCpu * 1000, bestLoad * 1000);

    // ---- five family-view pictures ----
    std::vector<SamplePortrait> portraits;
    WriteSamplePortraits(dir.c_str(), {L"AŁ", L"ΔΚ", L"ИП", L"金", L"ØS"}, portraits);
    // The view's pictures come from cameras: enlarge the tiles to 1600 x 1200 photographs.
    std::vector<std::wstring> files;
    // The later loops index files[0] to files[4], so this list needs five entries, one for each
    // name above.
    for (size_t i = 0; i < portraits.size(); ++i) {
        CImageBitmap b;
        LoadImageFile((dir + L"\\" + portraits[i].fileName).c_str(), b);
        ScaleAreaAverage(b, 1200, 1600);
        files.push_back(dir + L"\\family" + std::to_wstring(i) + L".jpg");
        SaveImageFile(files.back().c_str(), b, kImgFormatJpeg, 24);
    }
    BITMAPINFO bi{};
    // The negative height makes the rows run from the top down. The 1000 x 700 surface holds all
    // five boxes: the last ends at x = 10 + 4 * 190 + 60 = 830.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1000, -700, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    CMediaImage views[5];
    RECT boxes[5];
    for (int i = 0; i < 5; ++i) {
        boxes[i] = RECT{10 + i * 190, 20, 10 + i * 190 + 60, 20 + 80};
        // Loading, fitting and resizing happen before the clock starts, which leaves only PaintAt
        // in the redraw figure. The size for Resize is read from the box after the fit.
        views[i].Load(files[i].c_str(), nullptr, 0, nullptr, 0);
        views[i].FitRectToImage(boxes[i], 0);
        views[i].Resize(boxes[i].right - boxes[i].left, boxes[i].bottom - boxes[i].top);
    }
    double bestPaint = 1e9, bestDraw = 1e9;
    for (int run = 0; run < 10; ++run) {
        const double t0 = Now();
        for (int i = 0; i < 5; ++i) views[i].PaintAt(dc, boxes[i].left, boxes[i].top);
        // GDI may batch drawing calls; flushing before the clock is read counts their work in this
        // run.
        GdiFlush();
        bestPaint = std::min(bestPaint, Now() - t0);
    }
    CDC cdc;
    cdc.Attach(dc);
    for (int run = 0; run < 3; ++run) {
        const double t0 = Now();
        for (int i = 0; i < 5; ++i) {
            CMediaItem item;
            item.m_path = files[i].c_str();
            item.m_cType = 'P';
            item.m_nFlags = 1;
            // The full 60 x 80 box is built again, since boxes[i] has been through FitRectToImage.
            // For i = 2 it spans x 390 to 450.
            RECT r{10 + i * 190, 20, 10 + i * 190 + 60, 20 + 80};
            DrawPrimaryPicture(1, kKindIndividual, &cdc, r, 1, 0, &item);
        }
        GdiFlush();
        bestDraw = std::min(bestDraw, Now() - t0);
    }
    // The CDC must let go of the handle, or its destructor would delete the context that DeleteDC
    // frees below.
    cdc.Detach();
    // The bitmap has to be deselected before it can be deleted, hence the old object goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    std::printf("five family-view pictures redrawn from memory: %.2f ms (target 30)\n", bestPaint * 1000);
    std::printf("five family-view pictures drawn anew from 1200x1600 JPEG files: %.1f ms\n", bestDraw * 1000);

    // ---- Photo CD Base ----
    const std::wstring pcd = dir + L"\\IMG0001.PCD";
    WritePhotoCdFile(pcd.c_str(), Scene(768, 512), 0);
    double bestPcd = 1e9;
    for (int run = 0; run < 10; ++run) {
        const double t0 = Now();
        CImageBitmap b;
        if (LoadPhotoCdFile(pcd.c_str(), kPhotoCdBase, b) != kImgOk) return 1;
        bestPcd = std::min(bestPcd, Now() - t0);
    }
    std::printf("Photo CD Base (768x512) read: %.2f ms (target 50)\n", bestPcd * 1000);

    // ---- Photo CD 4Base and 16Base, decoded from their coded residuals ----
    const std::wstring pcd16 = dir + L"\\IMG0016.PCD";
    // One file written up to 16Base serves both resolutions read below.
    WritePhotoCdFile(pcd16.c_str(), Scene(3072, 2048), 0, kPhotoCd16Base);
    for (int code : {kPhotoCd4Base, kPhotoCd16Base}) {
        // Starts afresh for each resolution and hides the outer best.
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double t0 = Now();
            CImageBitmap b;
            if (LoadPhotoCdFile(pcd16.c_str(), code, b) != kImgOk) return 1;
            best = std::min(best, Now() - t0);
        }
        std::printf("Photo CD %s read: %.1f ms\n", code == kPhotoCd4Base ? "4Base (1536x1024)" : "16Base (3072x2048)",
                    best * 1000);
    }

    // RemoveDirectoryW removes only an empty folder, so the files go first.
    for (const std::wstring& f : files) DeleteFileW(f.c_str());
    for (const SamplePortrait& p : portraits) DeleteFileW((dir + L"\\" + p.fileName).c_str());
    DeleteFileW(big.c_str());
    DeleteFileW(pcd.c_str());
    DeleteFileW(pcd16.c_str());
    RemoveDirectoryW(dir.c_str());
    return 0;
}
