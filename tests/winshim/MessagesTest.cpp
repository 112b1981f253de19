// tests/winshim/MessagesTest.cpp
// Messages on the run's own path (the entry points): text messages to the
// system's controls answer in units with wide text, list items are texts
// only for lists that keep strings, the private text messages pass
// unchanged, and the program's own procedures always get wide messages.
#include <gtest/gtest.h>

#include <richedit.h>
#include <string>

#include "WinshimTestKit.h"
#include "winshim/PrivateMessages.h"

using namespace winshimtest;

namespace {

const wchar_t* Name5()
{
    return AcpHas(L"Борис") ? L"Борис" : AcpHas(L"山田太郎花") ? L"山田太郎花" : L"Boris";
}

HWND MakeControl(const wchar_t* cls, DWORD style, const wchar_t* title = L"")
{
    return KyvCreateWindowExW(0, cls, title, WS_POPUP | style, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(Messages, ListItemsWithStrings)
{
    HWND list = MakeControl(L"LISTBOX", LBS_HASSTRINGS);
    HWND combo = MakeControl(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    ASSERT_TRUE(list && combo);
    const wchar_t* name = Name5();
    struct Msgs {
        HWND h;
        UINT add, find, len, get;
    } kinds[] = {{list, LB_ADDSTRING, LB_FINDSTRINGEXACT, LB_GETTEXTLEN, LB_GETTEXT},
                 {combo, CB_ADDSTRING, CB_FINDSTRINGEXACT, CB_GETLBTEXTLEN, CB_GETLBTEXT}};
    for (const Msgs& k : kinds) {
        EXPECT_EQ(KyvSendMessageW(k.h, k.add, 0, (LPARAM)L"Anna"), 0);
        EXPECT_EQ(KyvSendMessageW(k.h, k.add, 0, (LPARAM)name), 1);
        EXPECT_EQ(KyvSendMessageW(k.h, k.find, (WPARAM)-1, (LPARAM)name), 1) << "find messages are texts too";
        EXPECT_EQ(KyvSendMessageW(k.h, k.len, 1, 0), 5) << "lengths in units";
        wchar_t buf[6];
        wmemset(buf, L'#', 6);
        EXPECT_EQ(KyvSendMessageW(k.h, k.get, 1, (LPARAM)buf), 5);
        EXPECT_STREQ(buf, name);
    }
    DestroyWindow(list);
    DestroyWindow(combo);
}

// A list without strings keeps the value as item data, whatever it points to.
TEST(Messages, ListItemsWithoutStringsAreData)
{
    HWND list = MakeControl(L"LISTBOX", LBS_OWNERDRAWFIXED);
    ASSERT_TRUE(list);
    static const wchar_t item[] = L"data, not text";
    EXPECT_EQ(KyvSendMessageW(list, LB_ADDSTRING, 0, (LPARAM)item), 0);
    EXPECT_EQ(KyvSendMessageW(list, LB_GETITEMDATA, 0, 0), (LRESULT)item);
    DestroyWindow(list);
}

TEST(Messages, WindowTextOfSystemControls)
{
    HWND edit = MakeControl(L"EDIT", 0);
    ASSERT_TRUE(edit);
    const wchar_t* name = Name5();
    EXPECT_TRUE(KyvSendMessageW(edit, WM_SETTEXT, 0, (LPARAM)name));
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 5);
    wchar_t buf[4];
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXT, 4, (LPARAM)buf), 3);
    EXPECT_EQ(std::wstring(buf), std::wstring(name, 3));
    EXPECT_TRUE(KyvSendMessageW(edit, WM_SETTEXT, 0, 0)) << "a null text is the empty text";
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    KyvSendMessageW(edit, EM_REPLACESEL, FALSE, (LPARAM)name);
    wchar_t line[8] = {7};
    EXPECT_EQ(KyvSendMessageW(edit, EM_GETLINE, 0, (LPARAM)line), 5);
    EXPECT_EQ(std::wstring(line, 5), name);
    DestroyWindow(edit);
}

// The program's procedures get wide text and wide characters whoever sends.
TEST(Messages, OwnProceduresGetWideMessages)
{
    RecordingWindow w;
    ASSERT_TRUE(w.Handle());
    const wchar_t* name = Name5();
    EXPECT_TRUE(KyvSetWindowTextW(w.Handle(), name));
    ASSERT_FALSE(w.got.empty());
    EXPECT_EQ(w.got.back().message, (UINT)WM_SETTEXT);
    EXPECT_EQ(w.got.back().text, name);
    // A character typed in the ANSI code page arrives as its wide form.
    char bytes[4] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, name, 1, bytes, sizeof bytes, nullptr, nullptr);
    w.got.clear();
    for (int i = 0; i < n; ++i)
        SendMessageA(w.Handle(), WM_CHAR, (BYTE)bytes[i], 0);
    ASSERT_EQ(w.got.size(), 1u);
    EXPECT_EQ(w.got[0].wParam, (WPARAM)name[0]);
    // An 8-bit reader of the window's text gets the wide answer converted.
    w.answer = name;
    char text[32] = "";
    int got = GetWindowTextA(w.Handle(), text, sizeof text);
    EXPECT_EQ(got, (int)strlen(text));
    wchar_t back[16];
    MultiByteToWideChar(CP_ACP, 0, text, -1, back, 16);
    EXPECT_STREQ(back, name);
    wchar_t wide[16];
    EXPECT_EQ(KyvGetWindowTextW(w.Handle(), wide, 16), 5);
    EXPECT_STREQ(wide, name);
}

// The private text messages reach the control with the sender's pointer.
TEST(Messages, PrivateTextMessagesPassUnchanged)
{
    RecordingWindow w;
    const wchar_t* text = L"Ÿ ж 山 \xD83D\xDE00";
    KyvSendMessageW(w.Handle(), WM_SETTEXTU, 0, (LPARAM)text);
    ASSERT_FALSE(w.got.empty());
    EXPECT_EQ(w.got.back().text, text);
    HWND edit = MakeControl(L"EDIT", 0);
    wchar_t buf[8] = L"keep";
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXTU, 8, (LPARAM)buf), 0) << "a system control does not answer";
    EXPECT_STREQ(buf, L"keep");
    DestroyWindow(edit);
}

// Subclassing a system control: the old procedure handed out is the
// system's, and calling it with wide messages still works.
TEST(Messages, SubclassedSystemControl)
{
    HWND edit = MakeControl(L"EDIT", 0);
    ASSERT_TRUE(edit);
    static WNDPROC s_old = nullptr;
    static std::wstring s_seen;
    struct Sub {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
        {
            if (m == WM_SETTEXT && l)
                s_seen = (const wchar_t*)l;
            return KyvCallWindowProcW(s_old, h, m, w, l);
        }
    };
    s_old = (WNDPROC)KyvSetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)Sub::Proc);
    ASSERT_TRUE(s_old);
    EXPECT_EQ((WNDPROC)KyvGetWindowLongPtrW(edit, GWLP_WNDPROC), Sub::Proc);
    const wchar_t* name = Name5();
    KyvSetWindowTextW(edit, name);
    EXPECT_EQ(s_seen, name);
    wchar_t buf[16];
    EXPECT_EQ(KyvGetWindowTextW(edit, buf, 16), 5);
    EXPECT_STREQ(buf, name);
    EXPECT_EQ((WNDPROC)KyvSetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)s_old), Sub::Proc);
    DestroyWindow(edit);
}

// The rich edit control, created without a name, takes a replaced
// selection once, subclassed or not.
TEST(Messages, RichEditReplaceSelection)
{
    LoadLibraryW(L"riched20.dll");
    HWND edit = MakeControl(L"RichEdit20W", ES_MULTILINE);
    ASSERT_TRUE(edit);
    static WNDPROC s_old = nullptr;
    struct Sub {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return KyvCallWindowProcW(s_old, h, m, w, l); }
    };
    KyvSendMessageW(edit, EM_REPLACESEL, TRUE, (LPARAM)L"ab");
    s_old = (WNDPROC)KyvSetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)Sub::Proc);
    KyvSendMessageW(edit, EM_REPLACESEL, TRUE, (LPARAM)L"!");
    wchar_t buf[16];
    wmemset(buf, 0x7F7F, 16);
    GETTEXTEX gt{sizeof buf, GT_DEFAULT, 1200, nullptr, nullptr};
    EXPECT_EQ(KyvSendMessageW(edit, EM_GETTEXTEX, (WPARAM)&gt, (LPARAM)buf), 3);
    EXPECT_STREQ(buf, L"ab!");
    DestroyWindow(edit);
}

// Text given at creation, set and read back on a wide rich edit control
// through the window text messages.
TEST(Messages, RichEditWindowText)
{
    LoadLibraryW(L"riched20.dll");
    const wchar_t* text = L"Ålesund Ёлка 中文";
    HWND edit = MakeControl(L"RichEdit20W", ES_MULTILINE, text);
    ASSERT_TRUE(edit);
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), (LRESULT)wcslen(text));
    wchar_t buf[32];
    wmemset(buf, 0x7F7F, 32);
    EXPECT_EQ(KyvSendMessageW(edit, WM_GETTEXT, 32, (LPARAM)buf), (LRESULT)wcslen(text));
    EXPECT_STREQ(buf, text);
    EXPECT_TRUE(KyvSendMessageW(edit, WM_SETTEXT, 0, (LPARAM)L"Ёж"));
    wmemset(buf, 0x7F7F, 32);
    EXPECT_EQ(KyvGetWindowTextW(edit, buf, 32), 2);
    EXPECT_STREQ(buf, L"Ёж");
    DestroyWindow(edit);
}
