// tests/support/WindowShot.cpp
// Window pictures taken, checked and saved (see WindowShot.h).
#include "tests/support/WindowShot.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "tests/support/TestPaths.h"

namespace windowshot {

COLORREF Shot::At(int x, int y) const
{
    const unsigned char* p = (const unsigned char*)bits.data() + (size_t)y * Stride() + (size_t)x * 3;
    return RGB(p[2], p[1], p[0]);
}

namespace {

// Lets waiting messages through for about `ms` milliseconds, so that what
// a repaint posts (children's painting, delayed redraws) is done.
void Pump(int ms)
{
    const DWORD end = GetTickCount() + (DWORD)ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while ((int)(end - GetTickCount()) > 0);
}

// A 24-bit top-down memory bitmap of w x h selected into its own DC.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
    Canvas(int w, int h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bmp) old = SelectObject(dc, bmp);
    }
    ~Canvas()
    {
        if (old) SelectObject(dc, old);
        if (bmp) DeleteObject(bmp);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void Take(Shot& out, int w, int h) const
    {
        GdiFlush();
        out.width = w;
        out.height = h;
        out.bits.assign((const char*)bits, (size_t)out.Stride() * (size_t)h);
    }
};

// Repaints the window with its frame and children, and moves a window that
// reaches past the screen back onto it (what lies off the screen is never
// drawn) when it fits there.
void Prepare(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        const int w = r.right - r.left, h = r.bottom - r.top;
        int x = std::min<int>(std::max<int>((int)r.left, 0), sw - w), y = std::min<int>(std::max<int>((int)r.top, 0), sh - h);
        if (w <= sw && h <= sh && (x != r.left || y != r.top))
            SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// True when c lies within the box spanned by two colours (a gradient
// caption runs from one to the other), with some slack for smoothing.
bool Between(COLORREF c, COLORREF a, COLORREF b)
{
    const int slack = 24;
    for (int shift : {0, 8, 16}) {
        const int v = (c >> shift) & 0xFF, x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        if (v < std::min(x, y) - slack || v > std::max(x, y) + slack) return false;
    }
    return true;
}

} // namespace

bool Capture(HWND hwnd, Shot& out)
{
    out = Shot();
    if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
    Prepare(hwnd);
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    Canvas canvas(w, h);
    if (!canvas.bits) return false;
    // The window's own device context reads what the window drew into its
    // own surface, whatever lies over it on the display.
    HDC own = GetWindowDC(hwnd);
    BitBlt(canvas.dc, 0, 0, w, h, own, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, own);
    canvas.Take(out, w, h);
    return true;
}

// Keeps (1) and (2).
std::string Fault(const Shot& shot, HWND hwnd)
{
    if (shot.width <= 0 || shot.height <= 0) return "no picture (window gone, hidden or empty)";
    const COLORREF first = shot.At(0, 0);
    bool several = false;
    for (int y = 0; y < shot.height && !several; ++y)
        for (int x = 0; x < shot.width && !several; ++x) several = shot.At(x, y) != first;
    if (!several) return "one flat colour: the window did not paint";
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD)) {
        RECT wr, cr;
        GetWindowRect(hwnd, &wr);
        GetClientRect(hwnd, &cr);
        POINT origin = {0, 0};
        ClientToScreen(hwnd, &origin);
        // The caption bar lies between the top border and the client area
        // (or the menu bar); its middle row is read past the caption buttons'
        // and icon's ends.
        const int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME);
        const int captionH = (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                                                  : GetSystemMetrics(SM_CYCAPTION);
        const int y = frame + captionH / 2;
        if (y >= origin.y - wr.top) return "no caption bar above the client area";
        const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION), active2 = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
        const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTION),
                       inactive2 = GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
        int inCaption = 0, all = 0;
        for (int x = frame; x < shot.width - frame; ++x, ++all) {
            const COLORREF c = shot.At(x, y);
            inCaption += Between(c, active, active2) || Between(c, inactive, inactive2);
        }
        if (all == 0 || inCaption * 2 < all) return "the caption bar is not drawn";
    }
    return std::string();
}

bool SavePng(const Shot& shot, const std::wstring& path)
{
    // The imaging component's factory, PNG container and pixel format, named
    // here so that the test programs need no further import library.
    static const GUID kFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
    static const GUID kPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
    static const GUID kBgr24 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};
    bool ok = false;
    HRESULT init = CoInitialize(nullptr);
    IWICImagingFactory* factory = nullptr;
    IWICBitmap* bitmap = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    if (SUCCEEDED(CoCreateInstance(kFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory), (void**)&factory)) &&
        SUCCEEDED(factory->CreateBitmapFromMemory((UINT)shot.width, (UINT)shot.height, kBgr24,
                                                  shot.Stride(), (UINT)shot.bits.size(), (BYTE*)shot.bits.data(),
                                                  &bitmap)) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(kPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->WriteSource(bitmap, nullptr)) && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
        ok = true;
    for (IUnknown* u : std::initializer_list<IUnknown*>{frame, encoder, stream, bitmap, factory})
        if (u) u->Release();
    if (SUCCEEDED(init)) CoUninitialize();
    return ok;
}

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// Saves the picture and reports a fault of it or a failed save.
bool Keep(const Shot& shot, const std::string& fault, const std::wstring& name)
{
    const bool saved = shot.width > 0 && SavePng(shot, testpaths::ArtefactDir() + L"\\" + name);
    if (!fault.empty()) ADD_FAILURE() << "screenshot " << Narrow(name) << ": " << fault;
    else if (!saved) ADD_FAILURE() << "screenshot " << Narrow(name) << " not saved";
    return saved && fault.empty();
}

} // namespace

bool Screenshot(HWND hwnd, const std::wstring& name)
{
    Shot shot;
    Capture(hwnd, shot);
    return Keep(shot, Fault(shot, hwnd), name);
}

bool Screenshot(std::initializer_list<HWND> windows, const std::wstring& name)
{
    const int margin = 12;
    RECT area = {0, 0, 0, 0};
    std::vector<std::pair<RECT, Shot>> shots;
    std::string fault;
    for (HWND w : windows) {
        Shot s;
        Capture(w, s);
        const std::string f = Fault(s, w);
        if (!f.empty() && fault.empty()) fault = f;
        RECT r;
        GetWindowRect(w, &r);
        if (shots.empty()) area = r;
        else UnionRect(&area, &area, &r);
        shots.emplace_back(r, std::move(s));
    }
    InflateRect(&area, margin, margin);
    const int w = area.right - area.left, h = area.bottom - area.top;
    Shot out;
    if (!shots.empty() && w > 0 && h > 0) {
        Canvas canvas(w, h);
        if (canvas.bits) {
            RECT all = {0, 0, w, h};
            FillRect(canvas.dc, &all, GetSysColorBrush(COLOR_BACKGROUND));
            for (const auto& rs : shots) {
                const Shot& s = rs.second;
                if (s.width <= 0) continue;
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
                bi.bmiHeader.biWidth = s.width;
                bi.bmiHeader.biHeight = -s.height;
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 24;
                SetDIBitsToDevice(canvas.dc, rs.first.left - area.left, rs.first.top - area.top, (DWORD)s.width,
                                  (DWORD)s.height, 0, 0, 0, (UINT)s.height, s.bits.data(), &bi, DIB_RGB_COLORS);
            }
            canvas.Take(out, w, h);
        }
    }
    return Keep(out, shots.empty() ? "no window" : fault, name);
}

} // namespace windowshot
