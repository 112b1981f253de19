// tests/support/ScreenCapture.cpp
// Screen areas captured and saved (see ScreenCapture.h).
#include "tests/support/ScreenCapture.h"

#include <wincodec.h>

#include <initializer_list>

#include "tests/support/TestPaths.h"

namespace screencapture {

// Copies a rectangle of the display into memory and writes such a copy out as a BMP or PNG file.
// Capture fills a Shot, which SaveBmp and SavePng only read, so one capture can be saved in both
// formats. The pixels keep one layout throughout, top row first in 24-bit rows, so the PNG encoder
// takes them as they are while the BMP file needs its rows turned round.
bool Capture(const RECT& area, Shot& out)
{
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;   // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    // GDI may still have the copy queued, while the pixels are read straight from memory below, so
    // the queue is emptied first.
    GdiFlush();
    out.width = w;
    out.height = h;
    // A 24-bit DIB pads its rows just as Stride does (5 pixels take 15 bytes, padded to 16), so
    // the picture is copied as one block. This has to come before DeleteObject, which frees the
    // memory.
    out.bits.assign((const char*)bits, (size_t)out.Stride() * (size_t)h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return true;
}

bool SaveBmp(const Shot& shot, const std::wstring& path)
{
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof(ih);
    ih.biWidth = shot.width;
    ih.biHeight = shot.height;   // bottom-up, as BMP files store it
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // For 5 x 2 pixels, headers of 14 + 40 bytes put the pixels at 54, and two rows of 16 make a
    // file of 86 bytes.
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + (DWORD)shot.bits.size();
    std::string bytes((const char*)&fh, sizeof(fh));
    bytes.append((const char*)&ih, sizeof(ih));
    for (int row = shot.height; row-- > 0;)
        bytes.append(shot.bits, (size_t)row * shot.Stride(), shot.Stride());
    return testpaths::WriteFileBytes(path, bytes);
}

bool SavePng(const Shot& shot, const std::wstring& path)
{
    bool ok = false;
    HRESULT init = CoInitialize(nullptr);
    IWICImagingFactory* factory = nullptr;
    IWICBitmap* bitmap = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    // The chain stops at the first failing call; pointers not reached stay null, which the release
    // loop relies on.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateBitmapFromMemory((UINT)shot.width, (UINT)shot.height, GUID_WICPixelFormat24bppBGR,
                                                  shot.Stride(), (UINT)shot.bits.size(), (BYTE*)shot.bits.data(),
                                                  &bitmap)) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->WriteSource(bitmap, nullptr)) && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
        ok = true;
    for (IUnknown* u : std::initializer_list<IUnknown*>{frame, encoder, stream, bitmap, factory})
        if (u)
            u->Release();
    // Balances only a CoInitialize that succeeded, and after the releases, since the objects need
    // COM until then.
    if (SUCCEEDED(init))
        CoUninitialize();
    return ok;
}

} // namespace screencapture
