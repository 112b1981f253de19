// tests/afx/CmdUITest.cpp
// Command targets and CCmdUI without frames: update handlers, queries that
// call nothing, continued routing, menu updating (every item once, also
// while a handler rebuilds the menu) and the state of a plain control.
#include <gtest/gtest.h>

#include <map>

#include "afx/afxwin.h"

namespace {

// Ids of the table below.
enum : UINT {
    kEnabledChecked = 500,   // update handler: enabled and checked
    kDisabled,               // update handler: disabled
    kCommandOnly,            // command handler only
    kNothing,                // no handler at all
    kContinues,              // update handler that asks to go on
    kRebuilds,               // update handler that inserts two items after itself
    // The two inserted ids must stay adjacent, because the range entries of the message map cover
    // them as one span.
    kInserted1,
    kInserted2,
    kRenamed,                // update handler that sets a text
};

class Target : public CCmdTarget {
public:
    // Indexing an id that was never updated gives 0, so the tests can compare counts directly.
    std::map<UINT, int> updates;   // update handler calls by id
    int commands = 0;

protected:
    void OnEnabledChecked(CCmdUI* p) { ++updates[p->m_nID]; p->Enable(); p->SetCheck(1); }
    void OnDisabled(CCmdUI* p) { ++updates[p->m_nID]; p->Enable(FALSE); }
    void OnContinues(CCmdUI* p) { ++updates[p->m_nID]; p->ContinueRouting(); }
    // The handler sets the text but never calls Enable, so the enabled state is still decided by
    // whether a command handler exists.
    void OnRenamed(CCmdUI* p) { ++updates[p->m_nID]; p->SetText(L"R&enamed"); }
    void OnRebuilds(CCmdUI* p)
    {
        ++updates[p->m_nID];
        // Like the recent-file list: items inserted after this one.
        if (p->m_pMenu->FindMenuItem(kInserted1) < 0) {
            // Positions count from the item being updated, so both land directly behind it and
            // push later items down by two. The search above keeps a second update from inserting
            // them again.
            p->m_pMenu->InsertMenu(p->m_nIndex + 1, MF_BYPOSITION | MF_STRING, kInserted1, L"one");
            p->m_pMenu->InsertMenu(p->m_nIndex + 2, MF_BYPOSITION | MF_STRING, kInserted2, L"two");
        }
    }
    void OnInserted(CCmdUI* p) { ++updates[p->m_nID]; }
    void OnCommand() { ++commands; }
    void OnRangeCommand(UINT) { ++commands; }

    DECLARE_MESSAGE_MAP()
};

// kDisabled has both kinds of entry so that the two can disagree; kCommandOnly has no update
// entry, and kNothing is left out altogether.
BEGIN_MESSAGE_MAP(Target, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kEnabledChecked, OnEnabledChecked)
    ON_UPDATE_COMMAND_UI(kDisabled, OnDisabled)
    ON_UPDATE_COMMAND_UI(kContinues, OnContinues)
    ON_UPDATE_COMMAND_UI(kRebuilds, OnRebuilds)
    ON_UPDATE_COMMAND_UI(kRenamed, OnRenamed)
    ON_UPDATE_COMMAND_UI_RANGE(kInserted1, kInserted2, OnInserted)
    ON_COMMAND(kDisabled, OnCommand)
    ON_COMMAND(kCommandOnly, OnCommand)
    ON_COMMAND_RANGE(kInserted1, kInserted2, OnRangeCommand)
END_MESSAGE_MAP()

struct ItemState {
    bool enabled;
    bool checked;
};

ItemState StateOf(CMenu& menu, UINT id)
{
    // Either the grayed or the disabled bit counts as disabled. For an id not in the menu Windows
    // returns all bits set, which would read here as disabled and checked.
    UINT s = menu.GetMenuState(id, MF_BYCOMMAND);
    return {(s & (MF_GRAYED | MF_DISABLED)) == 0, (s & MF_CHECKED) != 0};
}

} // namespace

TEST(CmdUI, QueryFindsHandlersWithoutCallingThem)
{
    Target t;
    AFX_CMDHANDLERINFO info;
    // Passing an info structure turns the call into a query: it reports the target and the map
    // entry, and the command count stays 0. The same call without it, further down, runs the
    // handler.
    EXPECT_TRUE(t.OnCmdMsg(kCommandOnly, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &t);
    EXPECT_NE(info.pEntry, nullptr);
    EXPECT_EQ(t.commands, 0);
    EXPECT_FALSE(t.OnCmdMsg(kNothing, CN_COMMAND, nullptr, &info));
    // An update entry is not a command handler, and the reverse.
    EXPECT_FALSE(t.OnCmdMsg(kEnabledChecked, CN_COMMAND, nullptr, &info));
    CCmdUI ui;
    // The id has to be set by hand because the handlers count their calls by m_nID.
    ui.m_nID = kCommandOnly;
    EXPECT_FALSE(t.OnCmdMsg(kCommandOnly, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(kCommandOnly, CN_COMMAND));
    EXPECT_EQ(t.commands, 1);
    // A handler asking to continue reports the update as not taken.
    ui.m_nID = kContinues;
    // The handler does run, as the count below shows, but ContinueRouting makes the result FALSE.
    EXPECT_FALSE(t.OnCmdMsg(kContinues, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(t.updates[kContinues], 1);
}

TEST(CmdUI, MenuItemsFromTheirHandlers)
{
    struct Case { UINT id; ItemState autoEnable; ItemState noAutoEnable; const char* why; };
    // With auto-enable, an item whose handler never called Enable is enabled only if a command
    // handler exists. That is why kContinues and kRenamed end up disabled, and why kDisabled stays
    // disabled in spite of its command. The order matters too: kRenamed is sixth and is looked up
    // at position 5 below.
    const Case cases[] = {
        {kEnabledChecked, {true, true}, {true, true}, "update handler enables and checks"},
        {kDisabled, {false, false}, {false, false}, "update handler wins over the command handler"},
        {kCommandOnly, {true, false}, {true, false}, "a command handler enables"},
        {kNothing, {false, false}, {true, false}, "no handler: disabled only with auto-enable"},
        {kContinues, {false, false}, {true, false}, "continued routing finds nothing more"},
        {kRenamed, {false, false}, {true, false}, "setting a text keeps the item"},
    };
    for (BOOL autoEnable : {TRUE, FALSE}) {
        // Target and menu are made anew for each pass, since the states and the changed text
        // remain in the menu.
        Target t;
        CMenu popup;
        ASSERT_TRUE(popup.CreatePopupMenu());
        for (const Case& c : cases)
            popup.AppendMenu(MF_STRING, c.id, L"item");
        popup.AppendMenu(MF_SEPARATOR);
        // SC_CLOSE has no handler in the target, so auto-enable would gray it if system ids were
        // not skipped.
        popup.AppendMenu(MF_STRING, SC_CLOSE, L"system command");
        AfxUpdateMenuCmdUI(&t, popup, autoEnable);
        for (const Case& c : cases) {
            ItemState want = autoEnable ? c.autoEnable : c.noAutoEnable;
            ItemState got = StateOf(popup, c.id);
            EXPECT_EQ(got.enabled, want.enabled) << c.why << " auto=" << autoEnable;
            EXPECT_EQ(got.checked, want.checked) << c.why << " auto=" << autoEnable;
        }
        EXPECT_TRUE(StateOf(popup, SC_CLOSE).enabled) << "system ids are left alone";
        CString text;
        popup.GetMenuString(kRenamed, text, MF_BYCOMMAND);
        EXPECT_STREQ(text, L"R&enamed");
        // The new text must replace the item in place, with its id and position kept.
        EXPECT_EQ(popup.FindMenuItem(kRenamed), 5);
    }
}

TEST(CmdUI, EveryItemUpdatedOnceWhileTheMenuChanges)
{
    Target t;
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, kRebuilds, L"rebuilds");
    popup.AppendMenu(MF_STRING, kEnabledChecked, L"after");
    // The menu grows from two to four items during this call. The walk must therefore follow the
    // current menu: stopping at the old count would miss the tail, and going back would update an
    // item twice.
    AfxUpdateMenuCmdUI(&t, popup, TRUE);
    EXPECT_EQ(popup.GetMenuItemCount(), 4);
    EXPECT_EQ(t.updates[kRebuilds], 1);
    EXPECT_EQ(t.updates[kInserted1], 1);
    EXPECT_EQ(t.updates[kInserted2], 1);
    EXPECT_EQ(t.updates[kEnabledChecked], 1);
    // OnInserted never calls Enable; the item is enabled because the range command entry covers
    // its id.
    EXPECT_TRUE(StateOf(popup, kInserted2).enabled);
    EXPECT_TRUE(StateOf(popup, kEnabledChecked).checked);
}

TEST(CmdUI, PlainControlFollowsItsHandler)
{
    CWnd parent;
    // The host stays hidden, as it is created without WS_VISIBLE. It is there to be the parent the
    // child buttons need.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"CmdUI host", WS_POPUP, CRect(0, 0, 200, 80), nullptr, 0));
    CButton check;
    // The control id doubles as the command id, which is how the update below finds its handler.
    ASSERT_TRUE(check.Create(L"Check", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(5, 5, 150, 25), &parent, kEnabledChecked));
    CButton other;
    ASSERT_TRUE(other.Create(L"Other", BS_PUSHBUTTON | WS_VISIBLE, CRect(5, 30, 150, 50), &parent, kNothing));
    Target t;
    for (CWnd* w : {static_cast<CWnd*>(&check), static_cast<CWnd*>(&other)}) {
        CCmdUI ui;
        // Setting m_pOther directs Enable and SetCheck to the control's window, as no menu is
        // involved.
        ui.m_pOther = w;
        ui.m_nID = (UINT)w->GetDlgCtrlID();
        // TRUE asks for controls without a handler to be disabled, which is what happens to the
        // second button.
        ui.DoUpdate(&t, TRUE);
    }
    EXPECT_TRUE(check.IsWindowEnabled());
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_FALSE(other.IsWindowEnabled());
    // Destroying the parent window destroys both button windows with it.
    parent.DestroyWindow();
}
