// tests/tools/prefixfaces.cpp
// Prints what the Wine prefix gives the program's faces and printer before
// a test run: for each face the tests and reports ask for, the face the
// system actually chose and the width of a sample text at 20 pixels; then
// the default printer with its resolution and page. A run that fails on
// another machine then shows what it measured and printed with.
// Calls: gdi32, winspool only; no layer of the program.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    char out[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return out;
}

void Face(HDC dc, const wchar_t* asked)
{
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, asked);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    SIZE size{};
    const wchar_t sample[] = L"aaaa bbbb <I>";
    GetTextExtentPoint32W(dc, sample, (int)wcslen(sample), &size);
    std::printf("face %-18s -> %-26s width of \"aaaa bbbb <I>\" at 20 px: %ld\n", Utf8(asked).c_str(),
                Utf8(chosen).c_str(), size.cx);
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

int main()
{
    HDC screen = CreateCompatibleDC(nullptr);
    for (const wchar_t* face : {L"Arial", L"Times New Roman", L"Courier New", L"Tahoma", L"MS Sans Serif",
                                L"MS Shell Dlg", L"Microsoft Sans Serif", L"MS Gothic", L"SimSun", L"Gulim"})
        Face(screen, face);
    DeleteDC(screen);

    wchar_t printer[256] = L"";
    DWORD n = 256;
    if (!GetDefaultPrinterW(printer, &n)) {
        std::printf("printer: none\n");
        return 0;
    }
    HDC dc = CreateDCW(L"WINSPOOL", printer, nullptr, nullptr);
    if (!dc) {
        std::printf("printer: %s (no device context)\n", Utf8(printer).c_str());
        return 0;
    }
    std::printf("printer: %s, %d x %d dpi, page %d x %d dots\n", Utf8(printer).c_str(), GetDeviceCaps(dc, LOGPIXELSX),
                GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT));
    DeleteDC(dc);
    return 0;
}
