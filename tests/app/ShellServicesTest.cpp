// tests/app/ShellServicesTest.cpp
// The shell services of the views and menus as tables: the view menu's
// texts by view type, the outside web-search entries trimmed, the person
// status panes, and the return-as-tab question.
#include <gtest/gtest.h>

#include "app/JXApp.h"
#include "app/ShellTables.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"

namespace {

TEST(ShellServices, ViewMenuTextsByViewType)
{
    struct Case {
        int viewType;
        UINT family, pedigree, list;
    } const cases[] = {
        {0, 6415, 6418, 6419},
        {1, 6415, 6417, 6420},
        {2, 6416, 6417, 6419},
        {-1, 0, 0, 0},
        {3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UINT ids[3];
        EXPECT_EQ(ViewMenuTextIds(c.viewType, ids), c.family != 0) << c.viewType;
        EXPECT_EQ(ids[0], c.family) << c.viewType;
        EXPECT_EQ(ids[1], c.pedigree) << c.viewType;
        EXPECT_EQ(ids[2], c.list) << c.viewType;
    }
    // On a menu: the texts of the pedigree view, then the empty texts.
    uitest::UseEnglishLibrary();
    HMENU menu = CreatePopupMenu();
    for (UINT id : {ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST})
        AppendMenuW(menu, MF_STRING, id, L"x");
    wchar_t text[128];
    SetViewMenuTexts(menu, 1);
    GetMenuStringW(menu, ID_VIEW_INDIVIDUAL_LIST, text, 128, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), LoadStringText(IDS_MENU_LIST_AT_ROOT));
    SetViewMenuTexts(menu, -1);
    EXPECT_EQ(GetMenuStringW(menu, ID_VIEW_FAMILY, text, 128, MF_BYCOMMAND), 0);
    DestroyMenu(menu);
}

TEST(ShellServices, OutsideWebSearchEntriesGoWhenNotAllowed)
{
    for (int allow : {0, 1}) {
        HMENU menu = CreatePopupMenu();
        for (UINT id = ID_WEB_SEARCH_FIRST; id <= ID_WEB_SEARCH_SITE4; ++id)
            AppendMenuW(menu, MF_STRING, id, L"search");
        EXPECT_EQ(TrimWebSearchMenu(menu, allow), allow ? 0 : 4);
        EXPECT_EQ(GetMenuItemCount(menu), allow ? 5 : 1);
        EXPECT_EQ(GetMenuItemID(menu, 0), (UINT)ID_WEB_SEARCH_FIRST);
        DestroyMenu(menu);
    }
}

TEST(ShellServices, PersonStatusPanes)
{
    uitest::UseEnglishLibrary();
    const std::wstring idle = LoadStringText(AFX_IDS_IDLEMESSAGE);
    struct Case {
        bool person;
        const wchar_t* code;
        int marking;
        LONG marriage;
        bool relationWords;   // pane 0 holds relationship words (else the idle text or empty)
        std::wstring pane0;   // when not relationship words
        LONG pane1, pane2;
        const char* why;
    } const cases[] = {
        {true, L"1MN0", 1, 7, true, L"", 12, 7, "marking on: the relationship in words"},
        {true, L"", 1, 0, false, L"", 12, -1, "not related: nothing in pane 0"},
        {true, L"1MN0", 0, 7, false, idle, 12, 7, "marking off: the idle text"},
        {false, nullptr, 1, 3, false, idle, -1, 3, "no person"},
    };
    for (const Case& c : cases) {
        PersonStatusTexts t = ComputePersonStatus(c.person, 12, c.code, c.marking, c.marriage);
        if (c.relationWords)
            EXPECT_FALSE(t.relation.empty() || t.relation == idle) << c.why;
        else
            EXPECT_EQ(t.relation, c.pane0) << c.why;
        EXPECT_EQ(t.rin, c.pane1) << c.why;
        EXPECT_EQ(t.marriage, c.pane2) << c.why;
    }
}

// Cancel stores nothing and asks again next time; Yes is kept.
TEST(ShellServices, ReturnAsTabAsksUntilAnswered)
{
    uitest::UseEnglishLibrary();
    CJXApp app;
    app.m_nReturnAsTab = -1;
    {
        uitest::MessageBoxCapture cancel(IDCANCEL);
        EXPECT_FALSE(app.GetReturnAsTab());
        EXPECT_FALSE(app.GetReturnAsTab());
        EXPECT_EQ(cancel.Boxes().size(), 2u);
        EXPECT_EQ(app.m_nReturnAsTab, -1);
    }
    uitest::MessageBoxCapture yes(IDYES);
    EXPECT_TRUE(app.GetReturnAsTab());
    EXPECT_TRUE(app.GetReturnAsTab());
    EXPECT_EQ(yes.Boxes().size(), 1u);
    EXPECT_EQ(app.m_nReturnAsTab, 1);
}

} // namespace
