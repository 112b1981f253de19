// tests/winshim/DialogsTest.cpp
// The common dialogs end to end through the run's own path: a helper thread
// answers each dialog as a user would, and the results come back in the
// caller's wide records: file names with offsets in units, every name of a
// multiple selection, the chosen font and style, the colour; the caller's
// hook gets its own wide record and no field is used as scratch memory.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"

using namespace winshimtest;

namespace {

// Runs `answer` on a helper thread once a dialog of this thread shows, and
// closes whatever is left after a while so that no test can hang.
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(HWND)> answer) : m_thread(GetCurrentThreadId())
    {
        m_worker = std::thread([this, answer] {
            HWND dlg = nullptr;
            for (int i = 0; i < 400 && !dlg && !m_stop; ++i) {
                Sleep(25);
                dlg = Find();
            }
            if (dlg) {
                Sleep(150);
                answer(dlg);
            }
            // Whatever is still open after a while (a message box of a
            // failed answer, or the dialog itself) is cancelled until the
            // call returns.
            for (int i = 0; !m_stop; ++i) {
                Sleep(25);
                if (i % 200 == 199)
                    if (HWND left = Find())
                        PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
            }
        });
    }
    ~DialogAnswer()
    {
        m_stop = true;
        m_worker.join();
    }

private:
    HWND Find()
    {
        HWND found = nullptr;
        EnumThreadWindows(m_thread, [](HWND h, LPARAM l) -> BOOL {
            char cls[16] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (strcmp(cls, "#32770") == 0 && IsWindowVisible(h)) {
                *(HWND*)l = h;
                return FALSE;
            }
            return TRUE;
        }, (LPARAM)&found);
        return found;
    }
    DWORD m_thread;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

const int kFileNameEdit = 0x480;   // edt1
const int kFileNameCombo = 0x47C;  // cmb13

void TypeFileName(HWND dlg, const wchar_t* text)
{
    HWND edit = GetDlgItem(dlg, kFileNameEdit);
    if (!edit)
        edit = GetDlgItem(dlg, kFileNameCombo);
    SetWindowTextW(edit, text);
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
}

const wchar_t* Stem() { return AcpHas(L"Ёлка") ? L"Ёлка" : AcpHas(L"Élan") ? L"Élan" : L"Elka"; }

struct HookSeen {
    const OPENFILENAMEW* init = nullptr;
};
HookSeen g_hook;

UINT_PTR CALLBACK FileHook(HWND, UINT m, WPARAM, LPARAM l)
{
    if (m == WM_INITDIALOG)
        g_hook.init = (const OPENFILENAMEW*)l;
    return 0;
}

} // namespace

TEST(FileDialogs, OpenBringsBackTheNameWithUnitOffsets)
{
    testpaths::ScratchDir dir;
    std::wstring name = std::wstring(Stem()) + L".kyv";
    CloseHandle(CreateFileW(dir.File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = L"Семейные файлы (*.kyv)\0*.kyv\0Все\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = dir.Path().c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
    ofn.lpfnHook = FileHook;
    ofn.lCustData = 0x5150;
    g_hook = {};
    DialogAnswer answer([&](HWND dlg) { TypeFileName(dlg, name.c_str()); });
    ASSERT_TRUE(KyvGetOpenFileNameW(&ofn));
    EXPECT_EQ(std::wstring(file), dir.File(name));
    EXPECT_STREQ(file + ofn.nFileOffset, name.c_str()) << "offsets count units";
    EXPECT_STREQ(file + ofn.nFileExtension, L"kyv");
    EXPECT_EQ(g_hook.init, &ofn) << "the hook gets the caller's own record";
}

TEST(FileDialogs, MultipleSelectionKeepsEveryName)
{
    testpaths::ScratchDir dir;
    std::wstring a = std::wstring(Stem()) + L"1.kyv", b = std::wstring(Stem()) + L"2.kyv";
    for (const std::wstring& n : {a, b})
        CloseHandle(CreateFileW(dir.File(n).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    std::wstring buf(2048, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = &buf[0];
    ofn.nMaxFile = (DWORD)buf.size();
    ofn.lpstrInitialDir = dir.Path().c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    std::wstring typed = L"\"" + a + L"\" \"" + b + L"\"";
    DialogAnswer answer([&](HWND dlg) { TypeFileName(dlg, typed.c_str()); });
    ASSERT_TRUE(KyvGetOpenFileNameW(&ofn));
    const wchar_t* p = buf.c_str();
    EXPECT_EQ(std::wstring(p), dir.Path());
    p += wcslen(p) + 1;
    EXPECT_EQ(std::wstring(p), a);
    p += wcslen(p) + 1;
    EXPECT_EQ(std::wstring(p), b);
    p += wcslen(p) + 1;
    EXPECT_EQ(*p, 0);
    EXPECT_EQ(ofn.nFileOffset, dir.Path().size() + 1);
}

// The caller's custom data is the caller's: the layer builds nothing there.
TEST(FileDialogs, SaveLeavesTheCustomDataAlone)
{
    testpaths::ScratchDir dir;
    BYTE area[76];
    memset(area, 0xCC, sizeof area);
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = dir.Path().c_str();
    ofn.lCustData = (LPARAM)area;
    ofn.Flags = OFN_EXPLORER;
    std::wstring name = std::wstring(Stem()) + L" копия.kyv";
    if (!AcpHas(name.c_str()))
        name = L"copy.kyv";
    DialogAnswer answer([&](HWND dlg) { TypeFileName(dlg, name.c_str()); });
    ASSERT_TRUE(KyvGetSaveFileNameW(&ofn));
    EXPECT_EQ(std::wstring(file), dir.File(name));
    for (BYTE b : area)
        ASSERT_EQ(b, 0xCC);
}

// The face the system has for a name (fonts are substituted under Wine).
std::wstring RealFace(const wchar_t* name)
{
    LOGFONTW lf{};
    wcscpy(lf.lfFaceName, name);
    HFONT f = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f);
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(f);
    return face;
}

TEST(FontDialog, FontAndStyleComeBackWide)
{
    std::wstring face = RealFace(L"Tahoma");
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, face.c_str());
    wchar_t style[LF_FACESIZE + 1];
    wmemset(style, L'#', LF_FACESIZE + 1);
    wcscpy(style, L"Bold");
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.lpszStyle = style;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_USESTYLE;
    DialogAnswer answer([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); });
    ASSERT_TRUE(KyvChooseFontW(&cf));
    EXPECT_EQ(lf.lfFaceName, face);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_LT(wcsnlen(style, LF_FACESIZE), (size_t)LF_FACESIZE) << "a terminated style";
    EXPECT_EQ(style[LF_FACESIZE], L'#') << "nothing past the style buffer";
    EXPECT_GT(cf.iPointSize, 0);
}

TEST(ColourDialog, ColourComesBack)
{
    COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(10, 120, 230);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    DialogAnswer answer([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); });
    ASSERT_TRUE(KyvChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 120, 230));
}
