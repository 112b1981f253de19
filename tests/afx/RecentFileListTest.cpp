// tests/afx/RecentFileListTest.cpp
// The recent-file list: its order as a table of operations, menu texts and
// abbreviations, the rebuilt menu, and the profile (removed entries leave
// the registry too; a damaged stored list is read back without gaps or
// repeats). Works under a scratch company key that is removed afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afxwin.h"

namespace {

// Copies out every slot the list reports, free ones included as empty strings. An expected vector
// therefore needs one string per slot, four in these tests, and a path left behind a gap would
// show up in the comparison.
std::vector<std::wstring> Names(const CRecentFileList& list)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back((LPCWSTR)list[i]);
    return names;
}

struct ScratchApp : CWinApp {
    ScratchApp() : CWinApp(L"Recent Test") { SetRegistryKey(L"Orvane\\Tessaly\\KyvolonRecentTest"); }
    ~ScratchApp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvane\\Tessaly\\KyvolonRecentTest"); }
};

} // namespace

TEST(RecentFileList, OrderOfAddAndRemove)
{
    // One row of the operation table. All rows act on the same list, so each expected order builds
    // on the rows before it, and a row moved or taken out changes what the later ones must expect.
    struct Step {
        const char* why;
        const wchar_t* add;      // path to add, or null
        int removeIndex;         // entry to remove, or -1
        const wchar_t* removePath;
        std::vector<std::wstring> expect;
    };
    const Step steps[] = {
        {"first path", L"C:\\Fam\\a.kyv", -1, nullptr, {L"C:\\Fam\\a.kyv", L"", L"", L""}},
        {"second goes on top", L"C:\\Fam\\b.kyv", -1, nullptr, {L"C:\\Fam\\b.kyv", L"C:\\Fam\\a.kyv", L"", L""}},
        {"third", L"C:\\Fam\\c.kyv", -1, nullptr, {L"C:\\Fam\\c.kyv", L"C:\\Fam\\b.kyv", L"C:\\Fam\\a.kyv", L""}},
        {"fourth fills the list", L"D:\\Ahnen\\Müller.kyv", -1, nullptr,
         {L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\c.kyv", L"C:\\Fam\\b.kyv", L"C:\\Fam\\a.kyv"}},
        {"entry 2 re-added in other case moves up", L"c:\\fam\\C.KYV", -1, nullptr,
         {L"c:\\fam\\C.KYV", L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\b.kyv", L"C:\\Fam\\a.kyv"}},
        {"a fifth path pushes the last out", L"E:\\Родословная.kyv", -1, nullptr,
         {L"E:\\Родословная.kyv", L"c:\\fam\\C.KYV", L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\b.kyv"}},
        {"the first entry re-added changes nothing", L"E:\\Родословная.kyv", -1, nullptr,
         {L"E:\\Родословная.kyv", L"c:\\fam\\C.KYV", L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\b.kyv"}},
        {"entry 2 of 4 removed, later ones move up", nullptr, 1, nullptr,
         {L"E:\\Родословная.kyv", L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\b.kyv", L""}},
        {"an empty path is ignored", L"", -1, nullptr,
         {L"E:\\Родословная.kyv", L"D:\\Ahnen\\Müller.kyv", L"C:\\Fam\\b.kyv", L""}},
        {"removal by path ignores case, also of non-Latin letters", nullptr, -1, L"d:\\AHNEN\\MÜLLER.kyv",
         {L"E:\\Родословная.kyv", L"C:\\Fam\\b.kyv", L"", L""}},
        {"an index out of range changes nothing", nullptr, 7, nullptr,
         {L"E:\\Родословная.kyv", L"C:\\Fam\\b.kyv", L"", L""}},
    };
    // Four slots, the same number as the strings in each expected vector. That is why the fifth
    // path, on E:, pushes out a.kyv.
    CRecentFileList list(100, L"Recent File List", L"File%d", 4);
    for (const Step& s : steps) {
        // Only null skips the call. The row with the empty path does reach Add, which has to leave
        // the list as it is.
        if (s.add)
            list.Add(s.add);
        // The index counts from zero, so 1 takes out the second entry. The 7 of the last row also
        // gets through this test and reaches Remove, which must change nothing although the list
        // has only four slots.
        if (s.removeIndex >= 0)
            list.Remove(s.removeIndex);
        // Removal by path reports whether an entry was found, unlike the use of the index form
        // above, so each row with a path also expects true.
        if (s.removePath) {
            EXPECT_TRUE(list.Remove(s.removePath)) << s.why;
        }
        EXPECT_EQ(Names(list), s.expect) << s.why;
    }
    // The last row leaves the E: path at index 0 and b.kyv at index 1, which are the numbers the
    // searches below expect.
    EXPECT_FALSE(list.Remove(L"C:\\not\\listed.kyv"));
    EXPECT_EQ(list.Find(L"c:\\FAM\\B.kyv"), 1);
    EXPECT_EQ(list.Find(L"e:\\РОДОСЛОВНАЯ.KYV"), 0);
    EXPECT_EQ(list.Find(L"C:\\Fam\\..\\Fam\\b.kyv"), 1);   // the same file by another road
    // Slots 2 and 3 are empty at this point, yet the search for an empty path gives -1 and not 2:
    // a free slot is no match.
    EXPECT_EQ(list.Find(L""), -1);
}

TEST(RecentFileList, MenuTextDoublesAmpersands)
{
    // A single ampersand in a menu text marks the access key, so those in the path are doubled to
    // be shown, while the one before the number stays single. The name made of two ampersands thus
    // comes out as four after "&3 ".
    struct Case { int n; const wchar_t* name; const wchar_t* expect; };
    const Case cases[] = {
        {1, L"C:\\Fam\\a.kyv", L"&1 C:\\Fam\\a.kyv"},
        {2, L"C:\\Smith & Jones\\R&D.kyv", L"&2 C:\\Smith && Jones\\R&&D.kyv"},
        {3, L"&&", L"&3 &&&&"},
        {4, L"", L"&4 "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AfxRecentFileMenuText(c.n, c.name), c.expect) << c.n;
}

TEST(RecentFileList, AbbreviatedNames)
{
    // The limit counts characters, and 0 turns it off. Müller.kyv with its Genealogy folder gives
    // 27 of 30, and Documents in front would make 37. For "Müller family.kyv" the same folder
    // would make 34, so it goes too, leaving 24. The share keeps server and share name and ends at
    // 29. A file name of 39 characters is returned whole although it is over the limit.
    struct Case { const wchar_t* path; int max; const wchar_t* expect; const char* why; };
    const Case cases[] = {
        {L"C:\\Fam\\a.kyv", 30, L"C:\\Fam\\a.kyv", "short enough"},
        {L"C:\\Users\\Anna\\Documents\\Genealogy\\Müller.kyv", 30, L"C:\\...\\Genealogy\\Müller.kyv",
         "last folder that fits kept"},
        {L"C:\\Users\\Anna\\Documents\\Genealogy\\Müller family.kyv", 30, L"C:\\...\\Müller family.kyv",
         "no folder fits"},
        {L"C:\\Users\\Anna\\A very long family file name indeed.kyv", 30,
         L"A very long family file name indeed.kyv", "at least the file name"},
        {L"\\\\server\\share\\deep\\folder\\tree\\x.kyv", 30, L"\\\\server\\share\\...\\tree\\x.kyv", "a share"},
        {L"C:\\Users\\Anna\\Documents\\x.kyv", 0, L"C:\\Users\\Anna\\Documents\\x.kyv", "no limit"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AfxAbbreviatePath(c.path, c.max), c.expect) << c.why;
}

TEST(RecentFileList, UpdateMenuRebuildsItems)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 10, L"&New");
    popup.AppendMenu(MF_STRING, 100, L"Recent File");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 11, L"E&xit");

    CRecentFileList list(100, L"Recent File List", L"File%d", 4, 0);
    // Filled by hand with what UpdateMenu works from: the menu, the command of the placeholder and
    // its position. The entries get their commands counted up from this 100.
    CCmdUI ui;
    ui.m_pMenu = &popup;
    ui.m_nID = 100;
    ui.m_nIndex = 1;
    list.UpdateMenu(&ui);
    // No entry: the placeholder stays, disabled.
    ASSERT_EQ(popup.GetMenuItemCount(), 4);
    EXPECT_EQ(popup.GetMenuItemID(1), 100u);
    EXPECT_TRUE(popup.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);

    list.Add(L"C:\\Fam\\a.kyv");
    list.Add(L"C:\\Smith & Jones\\b.kyv");
    // UpdateMenu moves the index on to the last entry it wrote, so it must be set back to the
    // placeholder's position before each further call.
    ui.m_nIndex = 1;
    list.UpdateMenu(&ui);
    // Two entries take the place of one placeholder, so four items become five.
    ASSERT_EQ(popup.GetMenuItemCount(), 5);
    CString text;
    popup.GetMenuString(1, text, MF_BYPOSITION);
    // The path added last comes first, and its ampersand is doubled as in the menu text test.
    EXPECT_STREQ(text, L"&1 C:\\Smith && Jones\\b.kyv");
    popup.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&2 C:\\Fam\\a.kyv");
    EXPECT_EQ(popup.GetMenuItemID(2), 101u);
    EXPECT_EQ(ui.m_nIndex, 2u);   // the walk goes on after the last entry
    EXPECT_FALSE(popup.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);

    // Emptied again: back to the one disabled placeholder.
    list.Remove(0);
    // Index 0 again: after the first removal the remaining entry has moved up to it.
    list.Remove(0);
    ui.m_nIndex = 1;
    list.UpdateMenu(&ui);
    ASSERT_EQ(popup.GetMenuItemCount(), 4);
    popup.GetMenuString(1, text, MF_BYPOSITION);
    // The paths had overwritten this text in the menu, and it was given nowhere else, so the list
    // must have kept it from an earlier update.
    EXPECT_STREQ(text, L"Recent File");
}

TEST(RecentFileList, ProfileKeepsRemovalsAndRepairsGaps)
{
    ScratchApp app;
    // Creates the list and fills it from the profile. The registry key has to be set before this,
    // which the constructor of ScratchApp does.
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_STREQ(list[0], L"");
    app.AddToRecentFileList(L"C:\\Fam\\a.kyv");
    app.AddToRecentFileList(L"C:\\Fam\\b.kyv");
    app.AddToRecentFileList(L"C:\\Fam\\Ελληνικά.kyv");
    app.SaveStdProfileSettings();
    // The value names count from 1 and the newest path is File1, so slot 2, the oldest of three,
    // is File3. The free fourth slot leaves no value at all, not an empty one, or the default
    // "none" would not come back.
    EXPECT_STREQ(app.GetProfileString(L"Recent File List", L"File1"), L"C:\\Fam\\Ελληνικά.kyv");
    EXPECT_STREQ(app.GetProfileString(L"Recent File List", L"File3"), L"C:\\Fam\\a.kyv");
    EXPECT_STREQ(app.GetProfileString(L"Recent File List", L"File4", L"none"), L"none");

    // A path removed during the run is gone from the stored list as well.
    EXPECT_TRUE(list.Remove(L"C:\\Fam\\b.kyv"));
    // The list has shrunk from three paths to two, so saving must also delete the File3 left by
    // the first save. Otherwise a.kyv would be stored twice.
    app.SaveStdProfileSettings();
    EXPECT_STREQ(app.GetProfileString(L"Recent File List", L"File2"), L"C:\\Fam\\a.kyv");
    EXPECT_STREQ(app.GetProfileString(L"Recent File List", L"File3", L"none"), L"none");

    // A stored list with a gap and a repeat reads back compact.
    app.WriteProfileString(L"Recent File List", L"File1", L"C:\\x.kyv");
    // A null text deletes the value, which makes the gap between File1 and File3.
    app.WriteProfileString(L"Recent File List", L"File2", nullptr);
    app.WriteProfileString(L"Recent File List", L"File3", L"C:\\y.kyv");
    app.WriteProfileString(L"Recent File List", L"File4", L"c:\\X.kyv");
    app.LoadStdProfileSettings(4);
    std::vector<std::wstring> expect = {L"C:\\x.kyv", L"C:\\y.kyv", L"", L""};
    // File1 is kept, the missing File2 is skipped, File3 moves up to slot 1, and File4 is dropped
    // because it differs from File1 only in case. The list is reached through the member again, so
    // the check does not rely on the second load keeping the same object.
    EXPECT_EQ(Names(*app.m_pRecentFileList), expect);
}
