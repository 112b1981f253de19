// tests/winshim/ScreenshotTest.cpp
// A dialog of system controls filled through the run's own path with names
// of its code page, kept as build/artefacts/ansi-<code page>.png when the
// run takes the 8-bit path (the copies started as Windows 98).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"

using namespace winshimtest;

namespace {

// An in-memory dialog template: caption, font and items, all UTF-16.
class Template {
public:
    // The fields after the header have no names or offsets and are found by their order alone:
    // menu, class, caption, then point size and face, which are present because of DS_SETFONT. The
    // item count starts at zero and Item raises it.
    Template(const wchar_t* caption, const wchar_t* face, short cx, short cy)
    {
        DLGTEMPLATE t{};
        t.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE;
        t.cx = cx;
        t.cy = cy;
        Put(&t, sizeof t);
        Word(0);   // menu
        Word(0);   // class
        Text(caption);
        Word(9);
        Text(face);
    }
    // Appends one control and counts it in the header. The class is given as 0xFFFF and an ordinal
    // instead of a name, and the closing zero word says that no creation data follows.
    void Item(WORD cls, WORD id, DWORD style, short x, short y, short cx, short cy, const wchar_t* text)
    {
        Align();
        DLGITEMTEMPLATE it{};
        it.style = style | WS_CHILD | WS_VISIBLE;
        it.x = x;
        it.y = y;
        it.cx = cx;
        it.cy = cy;
        it.id = id;
        Put(&it, sizeof it);
        Word(0xFFFF);
        Word(cls);
        Text(text);
        Word(0);
        ((DLGTEMPLATE*)m_bytes.data())->cdit++;
    }
    // Points into the vector, which a further Item can move, so take it after the last item.
    LPCDLGTEMPLATEW Get() const { return (LPCDLGTEMPLATEW)m_bytes.data(); }

private:
    void Put(const void* p, size_t n) { m_bytes.insert(m_bytes.end(), (const BYTE*)p, (const BYTE*)p + n); }
    void Word(WORD w) { Put(&w, 2); }
    void Text(const wchar_t* s) { Put(s, (wcslen(s) + 1) * 2); }
    // Each item header must start on a 4-byte boundary from the start of the template, while the
    // texts before it can end on any even byte: 50 bytes are padded to 52.
    void Align()
    {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

// TRUE for WM_INITDIALOG lets the system set the first focus; zero for the rest leaves them to the
// default handling.
INT_PTR CALLBACK Plain(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

struct Names {
    const wchar_t* face;   // a face with the page's script
    const wchar_t* caption;
    const wchar_t* label;
    const wchar_t* ok;
    const wchar_t* edit;
    const wchar_t* items[4];
};

// Returns null when neither set fits, and the test then fails instead of keeping a picture of
// question marks. The Cyrillic set also asks for page 1251 by number, because Japanese page 932
// holds Cyrillic letters too and would otherwise be given the wrong names.
const Names* NamesForThisPage()
{
    static const Names cyrillic = {L"Tahoma", L"Картотека семьи", L"Имя:", L"OK", L"Ярослава Петровна Кузнецова",
                                   {L"Алексей Иванов", L"Мария Сергеевна", L"Фёдор Ёлкин", L"Щукина Ольга"}};
    static const Names japanese = {L"MS UI Gothic", L"家族ファイル", L"名前：", L"決定", L"山田 花子 (やまだ はなこ)",
                                   {L"佐藤 太郎", L"鈴木 一郎", L"高橋 美咲", L"ｶﾀｶﾅ ﾀﾛｳ"}};
    if (AcpHas(cyrillic.edit) && GetACP() == 1251)
        return &cyrillic;
    if (AcpHas(japanese.edit))
        return &japanese;
    return nullptr;
}

} // namespace

TEST(Screenshot, SystemControlsOnTheEightBitPath)
{
    if (KyvOnNt())
        GTEST_SKIP() << "kept from the 8-bit path only";
    const Names* n = NamesForThisPage();
    ASSERT_TRUE(n) << "a page with Cyrillic or Japanese names";
    Template t(n->caption, n->face, 230, 120);
    // The first argument is the ordinal of a system class; in order these are static, edit, list
    // box, combo box and button.
    t.Item(0x0082, 100, SS_LEFT, 8, 10, 40, 10, n->label);
    t.Item(0x0081, 101, WS_BORDER | ES_AUTOHSCROLL, 50, 8, 170, 13, L"");
    // Neither list has a sort style, so the names keep the order in which they are added and index
    // 2 below is still items[2].
    t.Item(0x0083, 102, WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 8, 28, 110, 70, L"");
    // For a drop-down the height of 80 includes the opened list.
    t.Item(0x0085, 103, CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL, 126, 28, 94, 80, L"");
    t.Item(0x0080, IDOK, BS_DEFPUSHBUTTON, 170, 100, 50, 14, n->ok);
    HWND dlg = KyvCreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, Plain, 0);
    ASSERT_TRUE(dlg);
    // The texts go in through the layer after creation, and the checks below read them back the
    // same way, so both directions of the conversion are covered.
    KyvSetDlgItemTextW(dlg, 101, n->edit);
    for (const wchar_t* item : n->items) {
        KyvSendDlgItemMessageW(dlg, 102, LB_ADDSTRING, 0, (LPARAM)item);
        KyvSendDlgItemMessageW(dlg, 103, CB_ADDSTRING, 0, (LPARAM)item);
    }
    KyvSendDlgItemMessageW(dlg, 102, LB_SETCURSEL, 1, 0);
    KyvSendDlgItemMessageW(dlg, 103, CB_SETCURSEL, 2, 0);
    SetWindowPos(dlg, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(300);
    wchar_t back[64];
    EXPECT_EQ(KyvGetDlgItemTextW(dlg, 101, back, 64), wcslen(n->edit));
    EXPECT_STREQ(back, n->edit);
    EXPECT_EQ(KyvGetWindowTextW(dlg, back, 64), (int)wcslen(n->caption));
    EXPECT_STREQ(back, n->caption);
    // CB_GETLBTEXT carries no buffer size, so the buffer must be large enough beforehand; the
    // longest item has 15 characters against room for 64.
    EXPECT_EQ(KyvSendDlgItemMessageW(dlg, 103, CB_GETLBTEXT, 2, (LPARAM)back), (LRESULT)wcslen(n->items[2]));
    EXPECT_STREQ(back, n->items[2]);
    const std::wstring name = L"ansi-" + std::to_wstring(GetACP()) + L".png";
    const std::wstring path = testpaths::ArtefactDir() + L"\\" + name;
    EXPECT_TRUE(windowshot::Screenshot(dlg, name));
    // A low bound that catches a missing or empty picture; what it shows is left to the eye.
    EXPECT_GT(testpaths::ReadFileBytes(path).size(), 1000u);
    DestroyWindow(dlg);
}
