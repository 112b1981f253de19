// tests/app/DialogCaptionsTest.cpp
// Every dialog template of every language library beside the program,
// opened as the started program opens its dialogs (the dialog font its
// start-up chose, controls rescaled to it):
// each caption of the program's own (static texts, push buttons, check
// boxes, radio buttons, group boxes) fits its control, so none is cut.
// Texts filled at run time (empty in the template) are sized by their
// dialogs and tested there.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/StartedApp.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/KyvDialog.h"

namespace {

INT_PTR CALLBACK Plain(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

std::string Narrow(const std::wstring& s)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), (int)s.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), (int)s.size(), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND h)
{
    wchar_t text[512] = L"";
    GetWindowTextW(h, text, 512);
    return text;
}

int Dpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Room a control leaves for its caption, in pixels, besides the caption's
// own extent; 0 when the control shows no caption of the template's (owner
// drawn, pictures, ellipsised texts, frames).
struct Room {
    bool measured = false;
    UINT format = 0;     // DrawText flags of the caption
    int side = 0;        // pixels the control keeps beside the text
};

Room RoomOf(HWND h)
{
    wchar_t cls[32] = L"";
    GetClassNameW(h, cls, 32);
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    Room r;
    if (!(style & WS_VISIBLE)) return r;   // a hidden holder of a text shown elsewhere
    if (_wcsicmp(cls, L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if ((type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
             type != SS_SIMPLE) || (style & SS_ELLIPSISMASK))
            return r;
        r.measured = true;
        r.format = (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) ? DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX) r.format |= DT_NOPREFIX;
        return r;
    }
    if (_wcsicmp(cls, L"Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON))) return r;
        r.measured = true;
        r.format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        switch (type) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
            // The box (13 pixels at 96 dpi), the gap to the text and the
            // focus frame around it.
            r.side = (style & BS_PUSHLIKE) ? 8 : 13 * Dpi() / 96 + 6;
            break;
        case BS_GROUPBOX:
            r.side = 16;   // the frame's corner before the caption and after it
            r.format = DT_SINGLELINE;
            break;
        default:
            r.side = 8;    // the 3-D edges and the focus frame on both sides
        }
        return r;
    }
    return r;
}

// What is cut of the control's caption, or "" when it fits.
std::string Cut(HWND ctl)
{
    const std::wstring text = TextOf(ctl);
    const Room room = RoomOf(ctl);
    if (!room.measured || text.empty()) return std::string();
    RECT client;
    GetClientRect(ctl, &client);
    const int width = client.right - room.side, height = client.bottom;
    HDC dc = GetDC(ctl);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(ctl, WM_GETFONT, 0, 0));
    RECT need = {0, 0, width > 0 ? width : 1, 0};
    DrawTextW(dc, text.c_str(), -1, &need, room.format | DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(ctl, dc);
    std::ostringstream out;
    if (need.right > width)
        out << "needs " << need.right + room.side << " px wide, has " << client.right;
    else if ((room.format & DT_WORDBREAK) && need.bottom > height)
        out << "needs " << need.bottom << " px high (wrapped), has " << height;
    return out.str();
}

// The cuts of every dialog template of one library; `measured` counts the
// captions looked at.
std::vector<std::string> CutsOf(HMODULE lib, const std::string& code, int& measured)
{
    std::vector<std::string> cuts;
    std::vector<WORD> ids;
    for (WORD id = 1; id < 0x8000; ++id)
        if (FindResourceW(lib, MAKEINTRESOURCEW(id), RT_DIALOG)) ids.push_back(id);
    // Child templates (property pages, panels) are opened in a hidden host.
    HWND host = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (WORD id : ids) {
        HRSRC res = FindResourceW(lib, MAKEINTRESOURCEW(id), RT_DIALOG);
        const DLGTEMPLATE* tmpl = res ? (const DLGTEMPLATE*)LockResource(LoadResource(lib, res)) : nullptr;
        HWND dlg = tmpl ? CreateDialogIndirectParamW(lib, tmpl, host, Plain, 0) : nullptr;
        if (!dlg) {
            cuts.push_back(code + " dialog " + std::to_string(id) + " does not open");
            continue;
        }
        CFont font;
        if (CreateDialogFont(font, GetDialogCharset())) ScaleWindowToFont(dlg, font, 0);
        const std::string title = Narrow(TextOf(dlg));
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            measured += RoomOf(c).measured;
            const std::string cut = Cut(c);
            if (!cut.empty())
                cuts.push_back(code + " dialog " + std::to_string(id) + " \"" + title + "\", control " +
                               std::to_string(GetDlgCtrlID(c)) + " \"" + Narrow(TextOf(c)) + "\": " + cut);
        }
        DestroyWindow(dlg);
    }
    DestroyWindow(host);
    return cuts;
}

} // namespace

TEST(DialogCaptions, EveryCaptionOfEveryLibraryFitsItsControl)
{
    apptest::StartedApp s(L"");
    ASSERT_TRUE(s.started);
    std::wstring face;
    unsigned short points = 0;
    GetDialogFontSetting(face, points);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    LoadLibraryW(L"riched20.dll");
    // Every language library beside the program (Kyvolon<two letters>.dll).
    std::vector<std::string> cuts;
    std::vector<std::string> libraries;
    int measured = 0, english = 0;
    WIN32_FIND_DATAW found;
    const std::wstring bin = testpaths::BinDir() + L"\\";
    HANDLE find = FindFirstFileW((bin + L"Kyvolon??.dll").c_str(), &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &found)) {
        const std::wstring name = found.cFileName;
        if (name.size() != 13) continue;   // not Kyvolon_1251EN.dll and the like
        const std::string code = Narrow(name.substr(7, 2));
        HMODULE lib = LoadLibraryExW((bin + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!lib) continue;
        int n = 0;
        for (const std::string& c : CutsOf(lib, code, n)) cuts.push_back(c);
        if (code == "EN") english = n;
        measured += n;
        libraries.push_back(code);
        FreeLibrary(lib);
    }
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    ASSERT_GE(libraries.size(), 2u) << "the language libraries are found beside the program";
    EXPECT_GT(english, 300) << "the captions of the English library were measured";
    std::string all;
    for (const std::string& c : cuts) all += c + "\n";
    EXPECT_TRUE(cuts.empty()) << cuts.size() << " captions cut in " << Narrow(face) << " " << points << " pt:\n" << all;
}
