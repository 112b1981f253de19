// tests/ui/RichEditFieldTest.cpp
// The rich-edit text field on real windows: wide text through the private
// messages, the selected text, Tab handling, the context menu's states, and
// characters from the picker landing at the caret.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/ControlsHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CharPickerDlg.h"
#include "ui/RichEditField.h"
#include "ui/SelectionDialogs.h"
#include "winshim/TextMessages.h"

#include <string>

namespace {

// Drives CRichEditField controls on a host window through messages, key events and menu commands,
// and reads the outcome back as wide strings. The first test checks the U text functions
// themselves, and TextOf relies on them in the later ones. KeyDown skips the message queue and
// asks PreTranslateMessage directly, so its answer tells whether the field consumed the key. The
// picker test blocks in a modal call, so its button presses are queued beforehand and requeue
// themselves until the dialog is closed.
std::wstring TextOf(HWND h)
{
    int n = GetWindowTextLengthU(h);
    // The length leaves out the terminator, so one more unit is reserved and passed as the buffer
    // size. The string is then cut to what was really copied; an empty field gives a one-unit
    // buffer and an empty result.
    std::wstring s((size_t)n + 1, L'\0');
    int got = GetWindowTextU(h, &s[0], n + 1);
    s.resize((size_t)got);
    return s;
}

bool KeyDown(CRichEditField& f, WPARAM key)
{
    MSG msg = {f.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    return f.PreTranslateMessage(&msg) != FALSE;
}

} // namespace

TEST(RichEditField, KeepsWideTextThroughThePrivateMessages)
{
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 300, 34), &host, 100));
    const wchar_t* texts[] = {
        L"山田 太郎",                         // CJK
        L"Jose\u0301 Müller",                  // combining acute, precomposed umlaut
        L"Иван Петров",                        // Cyrillic, outside a Western code page
        L"김민준 ㄱ",                            // Hangul syllables and jamo
        L"",
    };
    // One field takes all the texts in turn, so each must fully replace the one before. The empty
    // text comes last and must clear the Hangul.
    for (const wchar_t* t : texts) {
        EXPECT_EQ(SetWindowTextU(field.m_hWnd, t), 1);
        // Lengths are UTF-16 units, not visible characters: the name with the combining acute
        // counts 5 + 1 + 6 = 12, so the field must not compose it.
        EXPECT_EQ(GetWindowTextLengthU(field.m_hWnd), (int)wcslen(t));
        EXPECT_EQ(TextOf(field.m_hWnd), t);
        CString s;
        field.GetText(s);
        EXPECT_EQ(std::wstring(s), t);
    }
    // A buffer too small gets a terminated prefix.
    SetWindowTextU(field.m_hWnd, L"山田太郎");
    // The marks make a missing terminator visible. A size of 3 includes the terminator, so two
    // characters are copied and buf[2] must turn from # to zero.
    wchar_t buf[4] = {L'#', L'#', L'#', L'#'};
    int got = GetWindowTextU(field.m_hWnd, buf, 3);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(std::wstring(buf, 3), std::wstring(L"山田") + L'\0');
}

TEST(RichEditField, SelectedText)
{
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE, CRect(10, 10, 300, 34), &host, 100));
    field.SetText(L"ab山田ef");
    struct Case { long start, end; const wchar_t* expected; };
    // An end of -1 means the end of the text, and equal ends select nothing. Positions count
    // characters: 1 to 3 in ab山田ef gives b山.
    const Case cases[] = {{2, -1, L"山田ef"}, {2, 2, L""}, {1, 3, L"b山"}, {0, -1, L"ab山田ef"}};
    for (const Case& c : cases) {
        field.SetSel(c.start, c.end);
        CString s;
        field.GetSelectedText(s);
        EXPECT_EQ(std::wstring(s), c.expected) << c.start << ".." << c.end;
    }
    // The find dialog starts with the selection; it is not built yet, so it
    // ends at once without a choice.
    field.SetSel(0, 2);
    // The selection is taken in the constructor, so m_strFind is already filled before DoModal
    // runs.
    CFindTextDlg find(&field, &host);
    EXPECT_EQ(std::wstring(find.m_strFind), L"ab");
    EXPECT_EQ(find.DoModal(), IDCANCEL);
}

TEST(RichEditField, TabInsertsOnlyWhenAcceptedAndUnmodified)
{
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 80), &host, 100));
    struct Case { bool accept, ctrl, shift, consumed; const wchar_t* text; };
    const Case cases[] = {
        {true, false, false, true, L"a\t"},
        {true, true, false, false, L"a"},    // Ctrl+Tab: for the windows above
        {true, false, true, false, L"a"},    // Shift+Tab: the dialog moves the focus
        {false, false, false, false, L"a"},
    };
    for (const Case& c : cases) {
        field.SetText(L"a");
        // The caret stands behind the a, so an accepted Tab gives a followed by a tab, while a
        // refused one leaves the text as it was.
        field.SetSel(1, 1);
        field.m_bAcceptTabs = c.accept;
        uitest::HeldKeys keys(c.ctrl, c.shift);
        EXPECT_EQ(KeyDown(field, VK_TAB), c.consumed) << c.accept << c.ctrl << c.shift;
        EXPECT_EQ(TextOf(field.m_hWnd), c.text) << c.accept << c.ctrl << c.shift;
    }
}

TEST(RichEditField, ContextMenuGreysWhatCannotBeDone)
{
    uitest::UseEnglishLibrary();
    // Paste follows the third state flag alone, and Select All is off only in the row where the
    // fourth is set. Delete goes with Cut and Copy.
    struct Case { EditMenuState state; bool undo, cut, copy, paste, del, all; };
    const Case cases[] = {
        {{false, false, false, true}, false, false, false, false, false, false},   // empty field
        {{true, true, true, false}, true, true, true, true, true, true},
        {{false, false, true, false}, false, false, false, true, false, true},     // text, no selection
    };
    for (const Case& c : cases) {
        HMENU menu = CreateEditContextMenu(c.state);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetMenuItemCount(menu), 8);
        // GetMenuState returns -1 for a missing command, which has the grey bit set too. A missing
        // item therefore reads as disabled and shows up in the second row, where everything must
        // be enabled.
        auto enabled = [menu](UINT cmd) { return !(GetMenuState(menu, cmd, MF_BYCOMMAND) & MF_GRAYED); };
        EXPECT_EQ(enabled(57643), c.undo);
        EXPECT_EQ(enabled(57635), c.cut);
        EXPECT_EQ(enabled(57634), c.copy);
        EXPECT_EQ(enabled(57637), c.paste);
        EXPECT_EQ(enabled(57632), c.del);
        EXPECT_EQ(enabled(57642), c.all);
        wchar_t text[32] = L"";
        GetMenuStringW(menu, 57635, text, 32, MF_BYCOMMAND);
        EXPECT_STREQ(text, L"Cu&t");
        // The menu was never attached to a window, so no window destroys it and the caller has to.
        DestroyMenu(menu);
    }

    // The menu's commands come back to the field.
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE, CRect(10, 10, 300, 34), &host, 100));
    field.SetText(L"Ålesund");
    // The three commands build on each other: Select All provides what Delete removes, and Undo
    // brings that back.
    field.SendMessage(WM_COMMAND, 57642);   // Select All
    CString selected;
    field.GetSelectedText(selected);
    EXPECT_EQ(std::wstring(selected), L"Ålesund");
    field.SendMessage(WM_COMMAND, 57632);   // Delete
    EXPECT_EQ(TextOf(field.m_hWnd), L"");
    field.SendMessage(WM_COMMAND, 57643);   // Undo
    EXPECT_EQ(TextOf(field.m_hWnd), L"Ålesund");
}

TEST(RichEditField, PickedCharactersLandAtTheCaret)
{
    uitest::UseEnglishLibrary();
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 80), &host, 100));
    field.SetText(L"abcd");
    field.SetSel(2, 2);
    // This static decides which character the picker starts with, so it is set before the dialog
    // opens.
    CCharPickerDlg::s_lastChar = L'\u00E9';
    int pressed = 0;
    // A named std::function lets the callback queue itself again. It captures locals by reference,
    // which works because ShowCharPicker does not return before the dialog is closed.
    std::function<void()> press = [&] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (dialogs.empty()) { uitest::RunSoon(press); return; }
        HWND dlg = dialogs.back();
        // The calls with pressed at 0, 1 and 2 press OK, which inserts and leaves the picker open.
        // The fourth presses Cancel, which ends the modal call.
        if (pressed++ < 3) {
            SendMessageW(dlg, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(dlg, IDOK));
            uitest::RunSoon(press);
        } else {
            SendMessageW(dlg, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(dlg, IDCANCEL));
        }
    };
    uitest::RunSoon(press);
    field.ShowCharPicker(&field, 0, 20);
    uitest::Pump(50);
    EXPECT_EQ(TextOf(field.m_hWnd), L"ab\u00E9\u00E9\u00E9cd");
    long start = -1, end = -1;
    field.GetSel(start, end);
    // The caret started at 2 and moves on by one for each of the three characters, 2 + 3 = 5, so
    // later picks follow earlier ones.
    EXPECT_EQ(start, 5) << "the caret stands after the third character";
    EXPECT_EQ(end, 5);
    EXPECT_EQ(CCharPickerDlg::s_lastChar, L'\u00E9') << "Close remembers the current character";
}
