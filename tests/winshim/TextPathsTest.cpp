// tests/winshim/TextPathsTest.cpp
// The 8-bit paths of the text entries (run-time substitutes, text
// arguments, text results), called directly so that every run checks them,
// next to the entry points of the run's own path where both must agree.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"

using namespace winshimtest;

// Feeds fixed inputs to the ansi:: functions and checks the returned counts, the text written and
// the units that must stay untouched. Expected values are literals, or the system's wide function
// is asked where the answer depends on the machine. AcpHas picks texts the current code page can
// hold, and buffers are filled with # beforehand so that a stray write shows.
TEST(RunTime, CopiesComparesAndFormatsWithinBounds)
{
    wchar_t buf[8];
    wmemset(buf, L'#', 8);
    // Starting one unit into the buffer leaves buf[0] as a guard in front. The size of 4 counts
    // the terminator, so 012 and its null fill buf[1] to buf[4].
    EXPECT_EQ(ansi::lstrcpynW(buf + 1, L"0123456789", 4), buf + 1);
    EXPECT_STREQ(buf + 1, L"012") << "three units and a terminator";
    wmemset(buf, L'#', 8);
    ansi::lstrcpynW(buf + 1, L"0123", 0);
    EXPECT_EQ(buf[0], L'#') << "a size of 0 writes nothing, not before the buffer";
    EXPECT_EQ(buf[1], L'#');
    // Z is 0x5A and a is 0x61, so unit order puts Z first, where a linguistic order would put a
    // first.
    EXPECT_LT(ansi::lstrcmpW(L"Z", L"a"), 0) << "ordered by unit values";
    EXPECT_GT(ansi::lstrcmpW(L"\x0416", L"z"), 0);
    EXPECT_EQ(ansi::lstrcmpiW(L"ABC", L"abc"), 0);
    EXPECT_TRUE(ansi::IsCharAlphaW(L'\x0416'));
    EXPECT_FALSE(ansi::IsCharAlphaW(L'7'));
    EXPECT_TRUE(ansi::IsCharAlphaNumericW(L'7'));
    // The formatted print writes at most 1,024 units with the terminator.
    std::wstring big(3000, L'x');
    std::wstring out(3000, L'#');
    // The format below has no percent sign, so this empty argument list is never read from.
    va_list none{};
    std::wstring fmt = big;
    // 1023 units are counted and the terminator takes index 1023, which makes 1,024 in all; index
    // 1024 is the first unit that must still hold its #.
    EXPECT_EQ(ansi::wvsprintfW(&out[0], fmt.c_str(), none), 1023);
    EXPECT_EQ(out[1023], 0);
    EXPECT_EQ(out[1024], L'#');
    out.assign(3000, L'#');
    EXPECT_LE(KyvwsprintfW(&out[0], L"%s", big.c_str()), 1024) << "the run's own path";
    EXPECT_EQ(out[1024], L'#');
    EXPECT_EQ(KyvwsprintfW(&out[0], L"%d-%s", 42, L"Ёж"), 5);
    EXPECT_STREQ(out.c_str(), L"42-Ёж");
}

// Case mapping changes the letters the page holds and leaves the others.
TEST(TextArguments, CaseMappingKeepsWhatThePageLacks)
{
    const wchar_t* mixed = L"abc \x00e9t\x00e9 \x0436\x0443\x043a \x03b1\x03b2";   // Latin, Cyrillic, Greek
    std::wstring s = mixed;
    EXPECT_EQ(ansi::CharUpperW(&s[0]), &s[0]);
    std::wstring expect;
    for (const wchar_t* p = mixed; *p; ++p) {
        wchar_t one[2] = {*p, 0};
        // CharUpperW takes a pointer value with zero high bits as a single character and returns
        // the mapped character the same way, hence the casts through UINT_PTR.
        wchar_t upper = (wchar_t)(UINT_PTR)CharUpperW((LPWSTR)(UINT_PTR)*p);
        // On code page 1251, for example, the Cyrillic word is raised to capitals while the
        // accented Latin and the Greek letters stay as they are.
        expect += AcpHas(one) ? upper : *p;
    }
    EXPECT_EQ(s, expect);
    EXPECT_EQ((wchar_t)(UINT_PTR)ansi::CharUpperW((LPWSTR)(UINT_PTR)L'q'), L'Q') << "a single character";
    std::wstring t = L"ABC";
    EXPECT_EQ(ansi::CharLowerBuffW(&t[0], 2), 2u);
    EXPECT_EQ(t, L"abC");
}

TEST(TextArguments, CountedTexts)
{
    struct Case {
        const wchar_t* a;
        int na;
        const wchar_t* b;
        int nb;
        int expect;
    } cases[] = {
        {L"Müller", -1, L"Müller", -1, CSTR_EQUAL},
        {L"abcX", 3, L"abcY", 3, CSTR_EQUAL},   // only the first three units
        {L"abc", -1, L"abd", -1, CSTR_LESS_THAN},
        {L"b", -1, L"a", -1, CSTR_GREATER_THAN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::CompareStringW(LOCALE_USER_DEFAULT, 0, c.a, c.na, c.b, c.nb), c.expect) << c.a;
    HDC dc = GetDC(nullptr);
    RECT r1 = {0, 0, 200, 0}, r2 = r1;
    // DT_CALCRECT draws nothing and sets the right edge to the width of the text. Both rectangles
    // start equal and the text has 7 units, so the two counts must measure the same.
    int h1 = ansi::DrawTextW(dc, L"Draw me", -1, &r1, DT_CALCRECT | DT_SINGLELINE);
    int h2 = ansi::DrawTextW(dc, L"Draw me", 7, &r2, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(h1, 0) << "a count of -1 is a terminated text";
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(r1.right, r2.right);
    ReleaseDC(nullptr, dc);
}

// Only string items are texts: a bitmap item's handle and a popup's text.
TEST(TextArguments, MenuItems)
{
    HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
    const wchar_t* popupText = AcpHas(L"Файл") ? L"Файл" : L"File";
    // With MF_POPUP the id argument carries the submenu's handle. The menu owns sub from here on,
    // and DestroyMenu on the parent destroys it too.
    ASSERT_TRUE(ansi::AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)sub, popupText));
    ASSERT_TRUE(ansi::AppendMenuW(menu, MF_STRING, 7, L"&Open"));
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, nullptr);
    // With MF_BITMAP the last argument is a handle in a text pointer's type and must not be read
    // as text. Inserting at position 0 moves the popup to position 1, where it is looked up below.
    ASSERT_TRUE(ansi::InsertMenuW(menu, 0, MF_BYPOSITION | MF_BITMAP, 9, (LPCWSTR)bmp));
    ASSERT_TRUE(ansi::ModifyMenuW(menu, 7, MF_BYCOMMAND | MF_STRING, 7, L"&Close"));
    wchar_t text[32];
    EXPECT_EQ(ansi::GetMenuStringW(menu, 1, text, 32, MF_BYPOSITION), (int)wcslen(popupText));
    EXPECT_STREQ(text, popupText);
    EXPECT_EQ(ansi::GetMenuStringW(menu, 7, nullptr, 0, MF_BYCOMMAND), 6) << "a null buffer asks the length";
    // Four units hold three of the six in &Close and the terminator, which the result leaves out.
    EXPECT_EQ(ansi::GetMenuStringW(menu, 7, text, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(text, L"&Cl");
    MENUITEMINFOW mii{sizeof mii, MIIM_BITMAP};
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &mii));
    EXPECT_EQ(mii.hbmpItem, bmp) << "the bitmap handle passed as it was";
    DestroyMenu(menu);
    // A menu does not own its item bitmaps, so this one is deleted separately, once the menu is
    // gone.
    DeleteObject(bmp);
}

// Results: the wide answers for short buffers, lengths in units.
TEST(TextResults, AnswersOfTheWideFunctions)
{
    wchar_t cur[MAX_PATH];
    DWORD n = ansi::GetCurrentDirectoryW(MAX_PATH, cur);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, wcslen(cur));
    wchar_t tiny[2] = {L'#', L'#'};
    // A call that succeeds leaves the terminator out of its count and one that falls short
    // includes it, hence n + 1. Two units are too few for any directory: even a bare drive root
    // needs four.
    EXPECT_EQ(ansi::GetCurrentDirectoryW(2, tiny), n + 1) << "too small: the units needed";
    EXPECT_EQ(tiny[0], L'#') << "and nothing written";
    wchar_t full[MAX_PATH];
    LPWSTR part = nullptr;
    DWORD len = ansi::GetFullPathNameW(L"C:\\Kyvolon\\Data\\family.kyv", MAX_PATH, full, &part);
    EXPECT_EQ(len, wcslen(L"C:\\Kyvolon\\Data\\family.kyv"));
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, L"family.kyv") << "the file part points into the caller's buffer";
    EXPECT_EQ(ansi::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 2) << "units with terminator";
    wchar_t dec[4];
    EXPECT_EQ(ansi::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, dec, 4), 2);
    // An explicit format keeps the user's regional settings out of the result. Two decimals and
    // groups of three turn 1234.500000 into 1,234.50, which is 8 units and a terminator, so 9.
    NUMBERFMTW f{2, 1, 3, (LPWSTR)L".", (LPWSTR)L",", 1};
    wchar_t number[32];
    EXPECT_EQ(ansi::GetNumberFormatW(LOCALE_SYSTEM_DEFAULT, 0, L"1234.500000", &f, number, 32), 9);
    EXPECT_STREQ(number, L"1,234.50");
    EXPECT_EQ(ansi::GetNumberFormatW(LOCALE_SYSTEM_DEFAULT, 0, L"1234.500000", &f, number, 5), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    wchar_t mod[MAX_PATH], sys[MAX_PATH];
    DWORD m = ansi::GetModuleFileNameW(nullptr, mod, MAX_PATH);
    EXPECT_EQ(m, GetModuleFileNameW(nullptr, sys, MAX_PATH));
    EXPECT_STREQ(mod, sys);
    wchar_t cut[5] = L"####";
    // A path that does not fit returns the buffer size itself, here 4, with three units of path
    // and the terminator at cut[3].
    EXPECT_EQ(ansi::GetModuleFileNameW(nullptr, cut, 4), 4u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(cut[3], 0) << "cut and terminated inside the buffer";
    EXPECT_EQ(cut[4], 0);
}

// String tables are read from the module: no character is lost.
TEST(TextResults, StringsFromTheStringTable)
{
    HMODULE lib = LoadLibraryExW((testpaths::BinDir() + L"\\langtest.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(lib);
    // String tables are stored in blocks of 16 ids, so 15 and 16 fall on either side of a block
    // boundary, while 100 and 101 lie in a later block.
    for (UINT id : {1u, 15u, 16u, 100u, 101u, 2u}) {
        SCOPED_TRACE(id);
        wchar_t a[64], b[64];
        EXPECT_EQ(ansi::LoadStringW(lib, id, a, 64), LoadStringW(lib, id, b, 64));
        EXPECT_STREQ(a, b);
        const wchar_t* pa = nullptr;
        const wchar_t* pb = nullptr;
        // A size of 0 makes LoadStringW store a pointer to the resource in place of a copy. Such a
        // string need not be terminated, so address and length are compared, not contents.
        EXPECT_EQ(ansi::LoadStringW(lib, id, (LPWSTR)&pa, 0), LoadStringW(lib, id, (LPWSTR)&pb, 0));
        EXPECT_EQ(pa, pb) << "the read-only string itself";
    }
    wchar_t small[6];
    EXPECT_EQ(ansi::LoadStringW(lib, 101, small, 6), 5);
    EXPECT_STREQ(small, L"A str");
    FreeLibrary(lib);
}

// Window texts on a system edit: the caller's size in units.
TEST(TextResults, WindowTexts)
{
    HWND edit = KyvCreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    // Both choices are six units long, so the counts below hold on every code page.
    const wchar_t* text = AcpHas(L"Ольга") ? L"Ольга!" : L"Olga!!";
    EXPECT_TRUE(KyvSetWindowTextW(edit, text));
    wchar_t buf[16];
    EXPECT_EQ(KyvGetWindowTextW(edit, buf, 4), 3);
    std::wstring first3(text, 3);
    EXPECT_STREQ(buf, first3.c_str());
    EXPECT_EQ(KyvGetWindowTextW(edit, buf, 16), 6);
    EXPECT_STREQ(buf, text);
    // Windows may report more than the real length when 8-bit and wide texts mix, so only a lower
    // bound is asked.
    EXPECT_GE(KyvGetWindowTextLengthW(edit), 6);
    DestroyWindow(edit);
}
