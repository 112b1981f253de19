// tests/ui/ColumnListBoxTest.cpp
// The column list box on a real window: its store and the window's own
// list stay the same, sorted insertion, deleting, finding through the list
// box messages, typing to select and the tab-stop rules.
#include <gtest/gtest.h>

#include "tests/ui/ControlsHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColumnListBox.h"

#include <string>
#include <vector>

namespace {

// The items as the window's own list holds them, read past our handler.
std::vector<std::wstring> WindowItems(CColumnListBox& box)
{
    std::vector<std::wstring> items;
    // The message goes straight to the window's underlying procedure, so the answers come from the
    // list the window keeps and can be held against those of StoredItems.
    int n = (int)box.DefWindowProc(LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        int len = (int)box.DefWindowProc(LB_GETTEXTLEN, (WPARAM)i, 0);
        // LB_GETTEXT also writes a terminating null, hence one character more than the length; the
        // resize below drops it so that comparisons match.
        std::wstring s((size_t)len + 1, L'\0');
        box.DefWindowProc(LB_GETTEXT, (WPARAM)i, (LPARAM)&s[0]);
        s.resize((size_t)len);
        items.push_back(s);
    }
    return items;
}

std::vector<std::wstring> StoredItems(HWND h)
{
    std::vector<std::wstring> items;
    int n = (int)SendMessageW(h, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT is told no buffer size, so items read through this helper must fit in 64
        // characters with their null.
        wchar_t buf[64] = L"";
        SendMessageW(h, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        items.push_back(buf);
    }
    return items;
}

// The host is declared before the box, so it is constructed first and destroyed last, and the
// parent object outlives its child.
struct ListFixture {
    uitest::ControlsHost host;
    CColumnListBox box;
    // LBS_NOTIFY makes the box report selection changes to the host, which the typing test counts.
    // Passing 0 gives an unsorted box without tab stops.
    explicit ListFixture(DWORD style = LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS)
    {
        box.Create(WS_VISIBLE | WS_VSCROLL | WS_BORDER | style, CRect(10, 10, 300, 200), &host, 200);
        box.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT));
    }
};

} // namespace

TEST(ColumnListBox, SortedStoreAndWindowKeepTheSameItems)
{
    ListFixture f;
    HWND h = f.box.m_hWnd;
    for (const wchar_t* t : {L"beta", L"Alpha", L"alpha", L"\u5C71\u7530", L"\u00C9mile"})
        EXPECT_GE(SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)t), 0);
    // "alpha" was added after "Alpha" and goes before its equal. The other two follow "beta"
    // because their first characters have higher codes than the ASCII letters.
    std::vector<std::wstring> expected = {L"alpha", L"Alpha", L"beta", L"\u00C9mile", L"\u5C71\u7530"};
    EXPECT_EQ(StoredItems(h), expected);
    // The stored items are compared before this loop, since it overwrites the expected texts with
    // what the window can hold.
    for (std::wstring& e : expected)
        e = uitest::SystemControlText(e);   // the list window keeps what its code page holds
    EXPECT_EQ(WindowItems(f.box), expected);
    EXPECT_EQ(SendMessageW(h, LB_ADDSTRING, 0, 0), -1) << "no text";
    EXPECT_EQ(SendMessageW(h, LB_GETTEXTLEN, 9, 0), -1);
    // The buffer is a string literal that must not be written to, so index 9 in a list of five has
    // to be refused before any copying.
    EXPECT_EQ(SendMessageW(h, LB_GETTEXT, 9, (LPARAM)L""), -1);
    EXPECT_EQ(SendMessageW(h, LB_DIR, 0, (LPARAM)L"*.*"), -1);
    EXPECT_EQ(SendMessageW(h, LB_INITSTORAGE, 40, 0), 40);

    // Unsorted: LB_INSERTSTRING with an index outside the list appends.
    ListFixture plain(0);
    HWND p = plain.box.m_hWnd;
    SendMessageW(p, LB_ADDSTRING, 0, (LPARAM)L"b");
    SendMessageW(p, LB_ADDSTRING, 0, (LPARAM)L"a");
    EXPECT_EQ(SendMessageW(p, LB_INSERTSTRING, 7, (LPARAM)L"end"), 2);
    EXPECT_EQ(SendMessageW(p, LB_INSERTSTRING, 0, (LPARAM)L"first"), 0);
    expected = {L"first", L"b", L"a", L"end"};
    EXPECT_EQ(StoredItems(p), expected);
    EXPECT_EQ(WindowItems(plain.box), expected);
}

TEST(ColumnListBox, DeletingClearsTheSelectionAndTheLastItemResets)
{
    ListFixture f;
    HWND h = f.box.m_hWnd;
    for (const wchar_t* t : {L"a", L"b", L"c"}) SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)t);
    SendMessageW(h, LB_SETCURSEL, 0, 0);
    // A successful delete returns the number of items left, here 2.
    EXPECT_EQ(SendMessageW(h, LB_DELETESTRING, 1, 0), 2);
    // The selected item "a" is still in the list, yet deleting its neighbour clears the selection.
    EXPECT_EQ(SendMessageW(h, LB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageW(h, LB_DELETESTRING, 5, 0), -1);
    EXPECT_EQ(WindowItems(f.box), (std::vector<std::wstring>{L"a", L"c"}));
    SendMessageW(h, LB_DELETESTRING, 0, 0);
    // "a" and "c" were left, so this second delete at index 0 removes the last item and returns 0.
    EXPECT_EQ(SendMessageW(h, LB_DELETESTRING, 0, 0), 0);
    EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(WindowItems(f.box).empty());
    // An item added after the list ran empty gives LB_RESETCONTENT something to remove from both
    // lists.
    SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)L"x");
    EXPECT_EQ(SendMessageW(h, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_TRUE(WindowItems(f.box).empty());
}

TEST(ColumnListBox, FindsAndSelectsThroughTheListMessages)
{
    ListFixture f;
    HWND h = f.box.m_hWnd;
    for (const wchar_t* t : {L"Smith", L"Smythe", L"Jones", L"sm"}) SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)t);
    // Sorted: Jones, sm, Smith, Smythe.
    EXPECT_EQ(SendMessageW(h, LB_FINDSTRING, (WPARAM)-1, (LPARAM)L"SM"), 1);
    EXPECT_EQ(SendMessageW(h, LB_FINDSTRING, 3, (LPARAM)L"j"), 0) << "from the last index it wraps";
    EXPECT_EQ(SendMessageW(h, LB_FINDSTRINGEXACT, 1, (LPARAM)L"SMITH"), 2);
    // With four items the last valid start is 3; a start equal to the count is refused and does
    // not wrap.
    EXPECT_EQ(SendMessageW(h, LB_FINDSTRING, 4, (LPARAM)L"j"), -1) << "start out of range";
    // The search starts after index 1, passes Smith, which lacks the prefix, and selects Smythe at
    // 3.
    EXPECT_EQ(SendMessageW(h, LB_SELECTSTRING, 1, (LPARAM)L"smy"), 3);
    EXPECT_EQ(SendMessageW(h, LB_GETCURSEL, 0, 0), 3);
}

TEST(ColumnListBox, TypingSelectsByPrefixAndTellsTheOwner)
{
    ListFixture f;
    HWND h = f.box.m_hWnd;
    for (const wchar_t* t : {L"Adams", L"Smith", L"Smythe", L"Xavier", L"Mason"})
        SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)t);
    // Sorted: Adams, Mason, Smith, Smythe, Xavier.
    struct Step { wchar_t ch; int selected; };
    // "s" and "sm" both give Smith, "smy" gives Smythe. Nothing starts with "smyx", so the text
    // starts anew with "x" and finds Xavier; "xm" fails likewise and "m" alone finds Mason.
    const Step steps[] = {{L's', 2}, {L'm', 2}, {L'y', 3}, {L'x', 4}, {L'm', 1}};
    for (const Step& s : steps) {
        SendMessageW(h, WM_CHAR, s.ch, 0);
        EXPECT_EQ(SendMessageW(h, LB_GETCURSEL, 0, 0), s.selected) << (char)s.ch;
    }
    // Five keys give four notices, because the first "m" leaves Smith selected.
    EXPECT_EQ(f.host.Count(LBN_SELCHANGE), 4) << "one notice per changed selection";
}

TEST(ColumnListBox, TabStopsMustAscend)
{
    ListFixture f;
    int same[] = {40, 40};
    int up[] = {40, 80};
    // Three alignments for two stops: the column before the first stop has one too.
    int aligns[] = {0, 2, 6};
    EXPECT_FALSE(f.box.SetTabStopsEx(2, same, nullptr));
    EXPECT_TRUE(f.box.m_tabs.stops.empty());
    EXPECT_TRUE(f.box.SetTabStopsEx(2, up, aligns));
    EXPECT_EQ(f.box.m_tabs.stops, (std::vector<int>{40, 80}));
    EXPECT_EQ(f.box.m_tabs.aligns, (std::vector<int>{0, 2, 6}));
    // The valid stops set just before are still in place here, so this shows that a refusal
    // through the message also clears earlier columns.
    EXPECT_EQ(SendMessageW(f.box.m_hWnd, LB_SETTABSTOPS, 2, (LPARAM)same), FALSE);
    EXPECT_FALSE(f.box.m_tabs.HasColumns()) << "a refused set leaves no columns";

    ListFixture noBit(0);
    // The same stops were accepted by the first box, so the refusal comes from the missing style
    // alone.
    EXPECT_FALSE(noBit.box.SetTabStopsEx(2, up, nullptr)) << "columns need the tab-stop style";
    EXPECT_FALSE(noBit.box.m_tabs.HasColumns());
}
