// tests/ui/ProfileSettingsTest.cpp
// The per-key settings getters: defaults, clamping, the placement kept on
// a monitor, and the texts of the sections other parts write.
#include <gtest/gtest.h>

#include "tests/ui/ProfileTestSupport.h"
#include "ui/ProfileSettings.h"

// Checks free functions that read and write single settings through the installed store. A
// MemoryProfile therefore has to exist before they are called; tests seed its maps to drive the
// getters and look into them to see what the setters wrote. The placement test needs no store and
// works from the size of the screen.
TEST(ProfileSettings, DefaultsAndClamping)
{
    MemoryProfile profile;
    EXPECT_EQ(GetStartupViewType(), 0);
    EXPECT_EQ(GetBackupCount(), 1);
    EXPECT_EQ(GetRegFileTypes(), 1);
    EXPECT_EQ(GetViewLinkHelpDlg(), 0);
    EXPECT_EQ(GetDateEntrySetting(), 0);
    EXPECT_EQ(GetDataFolder(), L"");
    WindowPlacementSetting p = GetWindowPlacementSetting();
    // -1 marks that nothing was stored, apart from 0 and 1; the size then is the whole primary
    // screen.
    EXPECT_EQ(p.maximized, -1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.cx, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(p.cy, GetSystemMetrics(SM_CYSCREEN));

    // Out-of-range values are not treated alike: ViewType 7 goes back to 0, while Date/Entry 9 is
    // lowered to 2 and Backup -5 raised to 0.
    const struct { const wchar_t* key; int stored; int (*get)(); int read; } cases[] = {
        {L"Start Up/ViewType", -1, GetStartupViewType, 0},
        {L"Start Up/ViewType", 2, GetStartupViewType, 2},
        {L"Start Up/ViewType", 7, GetStartupViewType, 0},
        {L"Options/Backup", -5, GetBackupCount, 0},
        {L"Options/RegFileTypes", 0, GetRegFileTypes, 0},
        {L"Options/RegFileTypes", 5, GetRegFileTypes, 1},
        {L"Date/Entry", 9, GetDateEntrySetting, 2},
        {L"Start Up/Tried FamilyFile", 3, GetTriedFamilyFile, 1},
    };
    for (const auto& c : cases) {
        profile.ints[c.key] = c.stored;
        EXPECT_EQ(c.get(), c.read) << c.stored;
    }
    SetViewLinkHelpDlg();
    EXPECT_EQ(profile.ints[L"Options/ViewLinkHelpDlg"], 1);
    // The range is enforced on reading, not on writing: the store keeps -1, which the getter turns
    // into 0.
    SetStartupViewType(-1);
    EXPECT_EQ(profile.ints[L"Start Up/ViewType"], -1) << "written unchanged";
}

TEST(ProfileSettings, TextsOfOtherSections)
{
    MemoryProfile profile;
    profile.texts[L"Submitter/Email"] = L"zoë@example.org";
    EXPECT_EQ(GetSubmitterText(8), L"zoë@example.org");
    EXPECT_EQ(GetSubmitterText(9), L"");
    WriteNoteTag(3, L"BIRTH:");
    EXPECT_EQ(ReadNoteTag(3), L"BIRTH:");
    EXPECT_EQ(profile.texts[L"Note Tags/Tag3"], L"BIRTH:");
    // A COLORREF holds red in its lowest byte, so red 12, green 34 and blue AB are written as
    // AB3412.
    WriteSlideColor(RGB(0x12, 0x34, 0xAB));
    EXPECT_EQ(profile.texts[L"Multimedia/SlideColor"], L"0XAB3412");
    SetStartupFamilyFile(L"C:\\f.kyv");
    EXPECT_EQ(GetStartupFamilyFile(), L"C:\\f.kyv");
    // A null path removes the entry instead of storing an empty one.
    SetStartupFamilyFile(nullptr);
    EXPECT_EQ(profile.texts.count(L"Start Up/FamilyFile"), 0u);
}

TEST(ProfileSettings, PlacementOffEveryMonitorIsMovedOntoOne)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Already on the screen and larger than the 400 by 350 minimum, so it must come back
    // unchanged.
    const RECT inside = {100, 100, 700, 500};
    RECT r = FitRectOnMonitor(inside, 400, 350);
    EXPECT_TRUE(EqualRect(&r, &inside));
    // Lies past the right and bottom edges; its size of 600 by 400 is kept and only its position
    // changes.
    const RECT away = {w + 5000, h + 5000, w + 5600, h + 5400};
    r = FitRectOnMonitor(away, 400, 350);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 400);
    EXPECT_LE(r.right, w);
    EXPECT_LE(r.bottom, h);
    EXPECT_GE(r.left, 0);
    // Only 10 by 10 and off the screen, so it has to grow to the minimum as well as move.
    const RECT tiny = {-9000, -9000, -8990, -8990};
    r = FitRectOnMonitor(tiny, 400, 350);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 350);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
}
