// tests/ui/UiTestSupport.cpp
// See UiTestSupport.h.
#include "tests/ui/UiTestSupport.h"

#include "winshim/Platform.h"

#include <htmlhelp.h>
#include <wincodec.h>

#include "afx/afxwin.h"
#include "tests/support/TestPaths.h"

namespace uitest {

void UseEnglishLibrary()
{
    static HMODULE lib = nullptr;
    if (!lib)
        lib = LoadLibraryExW((testpaths::BinDir() + L"\\KyvolonEN.dll").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    if (lib)
        AfxSetResourceHandle((HINSTANCE)lib);
}

namespace {

std::vector<CapturedHelp> g_help;

HWND CaptureHelp(HWND caller, LPCWSTR, UINT command, DWORD_PTR data)
{
    CapturedHelp h{caller, command, {}, data};
    if ((command == HH_TP_HELP_WM_HELP || command == HH_TP_HELP_CONTEXTMENU) && data) {
        const DWORD* p = (const DWORD*)data;
        for (;; p += 2) {
            h.table.push_back(p[0]);
            h.table.push_back(p[1]);
            if (!p[0] && !p[1])
                break;
        }
    }
    g_help.push_back(h);
    return nullptr;
}

UINT RunSoonMessage()
{
    static UINT m = RegisterWindowMessageW(L"KyvTestRunSoon");
    return m;
}

HHOOK g_runHook = nullptr;
std::vector<std::function<void()>> g_pending;

LRESULT CALLBACK RunHook(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = (MSG*)lParam;
    if (code >= 0 && wParam == PM_REMOVE && msg->message == RunSoonMessage() && msg->hwnd == nullptr) {
        msg->message = WM_NULL;
        auto pending = std::move(g_pending);
        g_pending.clear();
        for (auto& fn : pending)
            fn();
    }
    return CallNextHookEx(g_runHook, code, wParam, lParam);
}

} // namespace

HelpCapture::HelpCapture()
{
    g_help.clear();
    AfxSetHtmlHelpProc(CaptureHelp);
}

HelpCapture::~HelpCapture() { AfxSetHtmlHelpProc(nullptr); }

const std::vector<CapturedHelp>& HelpCapture::Calls() const { return g_help; }

void HelpCapture::Clear() { g_help.clear(); }

void RunSoon(std::function<void()> fn)
{
    if (!g_runHook)
        g_runHook = SetWindowsHookExW(WH_GETMESSAGE, RunHook, nullptr, GetCurrentThreadId());
    g_pending.push_back(std::move(fn));
    PostThreadMessageW(GetCurrentThreadId(), RunSoonMessage(), 0, 0);
}

void ClickButton(HWND dlg, int id)
{
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

void SelectListLine(HWND dlg, int id, int line)
{
    SendDlgItemMessageW(dlg, id, LB_SETCURSEL, (WPARAM)line, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(dlg, id));
}

void ClickUpDownArrow(HWND updown, bool up)
{
    RECT r;
    GetClientRect(updown, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageW(updown, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(updown, WM_LBUTTONUP, 0, at);
}

void RunWhenAttached(CWnd& wnd, std::function<void()> fn, int tries)
{
    RunSoon([&wnd, fn, tries] {
        if (!wnd.m_hWnd && tries > 0) {
            Sleep(20);
            RunWhenAttached(wnd, fn, tries - 1);
            return;
        }
        fn();
    });
}

std::wstring SystemControlText(const std::wstring& text)
{
    if (KyvOnNt() || text.empty())
        return text;
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    int u = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), n, nullptr, 0);
    std::wstring back((size_t)u, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), n, &back[0], u);
    return back;
}

std::vector<std::pair<UINT, bool>> ReadOpenMenu()
{
    std::vector<std::pair<UINT, bool>> items;
    HWND window = FindWindowW(L"#32768", nullptr);
    HMENU menu = window ? (HMENU)SendMessageW(window, MN_GETHMENU, 0, 0) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        items.emplace_back(GetMenuItemID(menu, i), (GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED) != 0);
    EndMenu();
    return items;
}

void Pump(int milliseconds)
{
    DWORD end = GetTickCount() + (DWORD)milliseconds;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

} // namespace uitest

namespace uitest {

std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        wchar_t cls[16] = L"";
        GetClassNameW(h, cls, 16);
        if (wcscmp(cls, L"#32770") == 0 && IsWindowVisible(h))
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    }, (LPARAM)&found);
    return found;
}

std::wstring ArtefactDir()
{
    std::wstring dir = testpaths::BinDir();
    dir = dir.substr(0, dir.find_last_of(L'\\')) + L"\\artefacts";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

std::vector<BYTE> CaptureWindowPixels(HWND hwnd, int bitsPerPixel, bool topDown, int* width, int* height)
{
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return {};
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return {};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = topDown ? -h : h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = (WORD)bitsPerPixel;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    DWORD stride = ((DWORD)w * (DWORD)bitsPerPixel / 8 + 3) & ~3u;
    std::vector<BYTE> pixels((const BYTE*)bits, (const BYTE*)bits + stride * (DWORD)h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    *width = w;
    *height = h;
    return pixels;
}

bool SaveWindowBitmap(HWND hwnd, const std::wstring& path)
{
    int w = 0, h = 0;
    // Bottom-up rows, as BMP files store them.
    std::vector<BYTE> pixels = CaptureWindowPixels(hwnd, 24, false, &w, &h);
    if (pixels.empty())
        return false;
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + (DWORD)pixels.size();
    std::string bytes((const char*)&fh, sizeof(fh));
    bytes.append((const char*)&ih, sizeof(ih));
    bytes.append((const char*)pixels.data(), pixels.size());
    return testpaths::WriteFileBytes(path, bytes);
}

namespace {

template <class T>
struct ComRelease {
    T* p = nullptr;
    ~ComRelease() { if (p) p->Release(); }
    T** operator&() { return &p; }
    T* operator->() { return p; }
};

} // namespace

bool SaveWindowPng(HWND hwnd, const std::wstring& path)
{
    // The imaging component's factory, PNG container and pixel format, named
    // here so that the test programs need no further import library.
    static const GUID kFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
    static const GUID kPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
    static const GUID kBgr32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};
    int w = 0, h = 0;
    std::vector<BYTE> pixels = CaptureWindowPixels(hwnd, 32, true, &w, &h);
    if (pixels.empty())
        return false;
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool ok = false;
    {
        ComRelease<IWICImagingFactory> factory;
        ComRelease<IWICStream> stream;
        ComRelease<IWICBitmapEncoder> encoder;
        ComRelease<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = kBgr32;
        ok = SUCCEEDED(CoCreateInstance(kFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                        (void**)&factory)) &&
             SUCCEEDED(factory->CreateStream(&stream)) &&
             SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
             SUCCEEDED(factory->CreateEncoder(kPng, nullptr, &encoder)) &&
             SUCCEEDED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
             SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
             SUCCEEDED(frame->SetSize((UINT)w, (UINT)h)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
             SUCCEEDED(frame->WritePixels((UINT)h, (UINT)w * 4, (UINT)pixels.size(), pixels.data())) &&
             SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return ok;
}

int CountInkPixels(HWND hwnd, COLORREF background)
{
    // Windows of other test programs on the same display clip what this one
    // paints: its top-level window is raised (not activated) and repainted
    // before the pixels are read.
    SetWindowPos(GetAncestor(hwnd, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (c != CLR_INVALID && c != background)
                ++ink;
        }
    ReleaseDC(hwnd, dc);
    return ink;
}

} // namespace uitest
