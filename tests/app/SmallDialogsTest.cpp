// tests/app/SmallDialogsTest.cpp
// The shell's small dialogs on real windows: the About box (title font,
// version line, height, picture fitted, the text dialog, no help on F1),
// the family-file information of the sample family file, the start-up
// dialog's buttons and Enter in it, and the disk search over a folder tree whose links loop
// back up (made by find_files_fixture.py), with their screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/AboutDlg.h"
#include "app/FamilyFileDialogs.h"
#include "app/FamilyFileInfoDlg.h"
#include "app/FindFilesDlg.h"
#include "app/InfoTexts.h"
#include "app/MainFrame.h"
#include "app/OpenFamilyFileDlg.h"
#include "app/StartupDlg.h"
#include "app/VersionText.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

namespace {

std::wstring ItemText(HWND dlg, int id)
{
    wchar_t text[512] = {};
    GetDlgItemTextW(dlg, id, text, 512);
    return text;
}

RECT ClientRectOf(HWND dlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    return r;
}

LOGFONTW FontOf(HWND control)
{
    LOGFONTW lf{};
    GetObjectW((HFONT)SendMessageW(control, WM_GETFONT, 0, 0), sizeof lf, &lf);
    return lf;
}

// The folder tree of find_files_fixture.py, or empty when CTest did not make it.
std::wstring FixtureFolder()
{
    wchar_t build[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KYV_BUILD", build, MAX_PATH))
        return std::wstring();
    std::wstring folder = std::wstring(build) + L"\\find-files-fixture";
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return GetFileAttributesW((folder + L"\\tree").c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : folder;
}

} // namespace

TEST(AboutBox, PictureFitsLeftOfTheTitle)
{
    struct Case {
        int bw, bh, titleLeft, pictureLeft, titleTop, okBottom;
        RECT expected;
        const char* why;
    } const cases[] = {
        // Area 200 - 10 - 14 = 176 wide, 150 - 10 + 7 = 147 high.
        {100, 147, 200, 10, 10, 150, {45, 7, 145, 154}, "a tall picture is centred at full height"},
        {400, 100, 200, 10, 10, 150, {7, 20, 176, 62}, "a wide picture spans the width from y 20"},
        {0, 100, 200, 10, 10, 150, {0, 0, 0, 0}, "no picture"},
        {100, 100, 20, 10, 10, 150, {0, 0, 0, 0}, "no room left of the title"},
    };
    for (const Case& c : cases) {
        const RECT r = FitAboutPicture(c.bw, c.bh, c.titleLeft, c.pictureLeft, c.titleTop, c.okBottom);
        EXPECT_EQ(r.left, c.expected.left) << c.why;
        EXPECT_EQ(r.top, c.expected.top) << c.why;
        EXPECT_EQ(r.right, c.expected.right) << c.why;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.why;
    }
}

TEST(FileInformation, FreeSpaceInKilobytesUpTo10240)
{
    uitest::UseEnglishLibrary();
    const std::wstring sep = LocaleCount(1000).substr(1, LocaleCount(1000).size() - 4);   // "," in English
    struct Case {
        uint64_t bytes;
        std::wstring expected;
        const char* why;
    } const cases[] = {
        {10240ull * 1024, L"10" + sep + L"240 KB", "10,240 KB in kilobytes"},
        {10241ull * 1024, L"10 MB", "10,241 KB in megabytes"},
        {10241ull * 1024 - 1, L"10" + sep + L"240 KB", "a byte short stays in kilobytes"},
        {0, L"1 KB", "a full disk shows 1 KB"},
        {512, L"1 KB", "less than a kilobyte"},
        {5ull << 40, L"5" + sep + L"242" + sep + L"880 MB", "5 TB: kilobytes beyond 32 bits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeSpaceText(c.bytes), c.expected) << c.why;
}

TEST(AboutBox, TitleVersionHeightPictureAndText)
{
    uitest::UseEnglishLibrary();
    uitest::HelpCapture help;
    // The program's own version (the test program has none).
    wchar_t version[61] = {};
    GetFileVersionText((testpaths::BinDir() + L"\\Kyvolon.exe").c_str(), version, 61);
    CAboutDlg dlg;
    dlg.m_strVersion = version;
    EXPECT_STREQ(version, L"5.0.0.0");
    std::wstring textShown;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        const LOGFONTW title = FontOf(GetDlgItem(h, IDC_ABOUT_TITLE));
        const LOGFONTW plain = FontOf(GetDlgItem(h, IDC_ABOUT_VERSION));
        EXPECT_EQ(title.lfWeight, FW_BOLD);
        EXPECT_EQ(std::abs(title.lfHeight), std::abs(plain.lfHeight) + 3);
        EXPECT_EQ(ItemText(h, IDC_ABOUT_VERSION), std::wstring(L"Version ") + version);
        // The box ends 12 pixels below OK; the picture lies left of the title
        // and keeps the splash picture's ratio (448 x 272).
        RECT window, ok;
        GetWindowRect(h, &window);
        GetWindowRect(GetDlgItem(h, IDOK), &ok);
        EXPECT_EQ(window.bottom, ok.bottom + 12);
        const RECT pic = ClientRectOf(h, IDC_ABOUT_PICTURE);
        const RECT titleRect = ClientRectOf(h, IDC_ABOUT_TITLE);
        EXPECT_GT(pic.right - pic.left, 20);
        EXPECT_LE(pic.right, titleRect.left);
        EXPECT_NEAR((double)(pic.right - pic.left) / (pic.bottom - pic.top), 448.0 / 272.0, 0.05);
        // F1 opens no help.
        SendMessageW(h, WM_COMMANDHELP, 0, 0);
        HELPINFO hi{sizeof hi, HELPINFO_WINDOW, IDC_ABOUT_TITLE, GetDlgItem(h, IDC_ABOUT_TITLE), 0, {}};
        SendMessageW(h, WM_HELP, 0, (LPARAM)&hi);
        uitest::Pump(100);
        windowshot::Screenshot(h, L"about.png");
        uitest::RunSoon([&] {
            std::vector<HWND> dialogs = uitest::ThreadDialogs();
            ASSERT_FALSE(dialogs.empty());
            textShown = ItemText(dialogs.front(), IDC_ABOUT_TEXT);
            PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
        });
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_MORE, BN_CLICKED), (LPARAM)GetDlgItem(h, IDC_ABOUT_MORE));
        PostMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(textShown.find(L"family file"), std::wstring::npos) << "the language library's text 230";
    EXPECT_TRUE(help.Calls().empty());
}

TEST(FileInformation, ShowsTheSampleFamilyFile)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"Lefèvre family — Ωμέγα.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), path.c_str(), FALSE));
    ASSERT_GT(K5_OpenFile(path.c_str(), kFileCurrent), 0);
    const FamilyFileFacts facts = ReadFamilyFileFacts(path);
    EXPECT_TRUE(facts.found);
    EXPECT_EQ(facts.size, (uint64_t)testpaths::ReadFileBytes(path).size());
    EXPECT_EQ(facts.individuals, (long)K5_GetHighestRecordNumber(kKindIndividual));
    EXPECT_GT(facts.individuals, 5);
    EXPECT_EQ(facts.deletedIndividuals, facts.individuals - K5_GetActiveRecordCount(kKindIndividual));
    EXPECT_FALSE(facts.saved.empty());
    EXPECT_FALSE(facts.freeSpace.empty());

    CFamilyFileInfoDlg dlg;
    dlg.m_facts = facts;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ(ItemText(h, IDC_FILEINFO_INDIVIDUALS), LocaleCount(facts.individuals));
        EXPECT_EQ(ItemText(h, IDC_FILEINFO_SIZE), LocaleCount(facts.size));
        EXPECT_EQ(ItemText(h, IDC_FILEINFO_DATE), facts.saved);
        EXPECT_NE(ItemText(h, IDC_FILEINFO_PATH).find(L".kyv"), std::wstring::npos);
        uitest::Pump(100);
        windowshot::Screenshot(h, L"file-information.png");
        PostMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    K5_CloseFile(nullptr);
}

TEST(StartupDialog, ButtonsEndWithTheirIdsAndEscapeCancels)
{
    uitest::UseEnglishLibrary();
    for (int button : {IDC_STARTUP_OPEN, IDC_STARTUP_NEW, IDCANCEL}) {
        CStartupDlg dlg;
        bool bold = false;
        uitest::RunSoon([&] {
            HWND h = dlg.m_hWnd;
            bold = FontOf(GetDlgItem(h, IDC_STARTUP_TITLE)).lfWeight == FW_BOLD;
            if (button == IDC_STARTUP_OPEN) {
                uitest::Pump(100);
                windowshot::Screenshot(h, L"startup.png");
            }
            PostMessageW(h, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(h, button));
        });
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_TRUE(bold);
    }
}

// The Welcome dialog of a start without a family file, as the user meets
// it: the toolbar behind it offers only what works without a file, and
// Enter pressed on "Open an existing family file..." brings the open
// dialog.
TEST(StartupDialog, EnterOnOpenBringsTheOpenDialogOverAGreyToolbar)
{
    testpaths::ScratchProfile profile;
    static std::vector<FamilyFileDialog> s_asked;
    s_asked.clear();
    const FamilyFileDialogFn previousFiles = SetFamilyFileDialogHook([](const FamilyFileDialogRequest& r, std::wstring&) {
        s_asked.push_back(r.kind);
        return false;
    });
    static std::map<UINT, bool> s_enabled;   // toolbar command -> enabled while the dialog was up
    static bool s_sawDialog;
    static int s_paleImages;   // images of disabled buttons (grey pictures, not flat shadows)
    s_enabled.clear();
    s_sawDialog = false;
    s_paleImages = 0;
    const StartupDialogRunner previous = SetStartupDialogRunner([](CStartupDlg& dlg) -> INT_PTR {
        uitest::RunWhenAttached(dlg, [&dlg] {
            s_sawDialog = true;
            HWND h = dlg.m_hWnd;
            CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
            if (frame) {
                HWND bar = frame->m_wndToolBar.m_hWnd;
                if (HIMAGELIST pale = (HIMAGELIST)SendMessageW(bar, TB_GETDISABLEDIMAGELIST, 0, 0))
                    s_paleImages = ImageList_GetImageCount(pale);
                const int n = (int)SendMessageW(bar, TB_BUTTONCOUNT, 0, 0);
                for (int i = 0; i < n; ++i) {
                    TBBUTTON b{};
                    SendMessageW(bar, TB_GETBUTTON, i, (LPARAM)&b);
                    if (!(b.fsStyle & TBSTYLE_SEP))
                        s_enabled[(UINT)b.idCommand] = SendMessageW(bar, TB_ISBUTTONENABLED, b.idCommand, 0) != 0;
                }
                windowshot::Screenshot({frame->m_hWnd, h}, L"startup-over-frame.png");
            }
            // The user presses Enter on the focused first button. The key
            // goes to the button through the dialog's own loop rather than
            // through the display, where another program's window that
            // took the focus meanwhile would receive it.
            SetForegroundWindow(h);
            HWND open = GetDlgItem(h, IDC_STARTUP_OPEN);
            ::SetFocus(open);
            PostMessageW(open, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            PostMessageW(open, WM_KEYUP, VK_RETURN, 0xC01C0001);
            // A dialog that stays open fails the test instead of waiting.
            SetTimer(h, 1, 5000, [](HWND w, UINT, UINT_PTR, DWORD) { PostMessageW(w, WM_COMMAND, IDCANCEL, 0); });
        });
        return dlg.DoModal();
    });
    {
        apptest::StartedApp s(L"");
        ASSERT_TRUE(s.started);
        EXPECT_FALSE(s.app.m_bFileOpen);
    }
    SetStartupDialogRunner(previous);
    SetFamilyFileDialogHook(previousFiles);
    ASSERT_TRUE(s_sawDialog);
    ASSERT_EQ(s_asked.size(), 1u) << "Enter on the first button asks for a family file";
    EXPECT_EQ(s_asked[0], FamilyFileDialog::Open);
    for (UINT id : {ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST, ID_EDIT_INDIVIDUAL, ID_NOTES,
                    ID_GEDCOM_EXPORT, ID_REPORTS}) {
        ASSERT_TRUE(s_enabled.count(id)) << id;
        EXPECT_FALSE(s_enabled[id]) << "toolbar button " << id << " is grey without a family file";
    }
    for (UINT id : {ID_FAMILY_FILE_NEW, ID_FAMILY_FILE_OPEN})
        EXPECT_TRUE(s_enabled[id]) << "toolbar button " << id;
    EXPECT_GE(s_paleImages, (int)s_enabled.size()) << "every button has a pale picture for its disabled look";
}

// The walk over the fixture's tree: links that lead back up end, the
// system folder is left out, the text file named .kyv is examined but not
// listed, and the current folder stays where it was.
class DiskSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::UseEnglishLibrary();
        m_root = FixtureFolder();
        if (m_root.empty())
            GTEST_SKIP() << "build/find-files-fixture is missing: find_files_fixture.py make runs first under CTest";
        m_tree = m_root + L"\\tree";
        m_real = m_tree + L"\\a\\deeper\\Σπύρος Παπαδόπουλος 山田.kyv";
        ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), m_real.c_str(), FALSE));
        const std::wstring sys = m_tree + L"\\sys";
        ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), (sys + L"\\hidden.kyv").c_str(), FALSE));
        SetFileAttributesW(sys.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
        m_systemKept = (GetFileAttributesW(sys.c_str()) & FILE_ATTRIBUTE_SYSTEM) != 0;
    }
    std::wstring m_root, m_tree, m_real;
    bool m_systemKept = false;
};

struct CountingHost : IFamilyFileSearchHost {
    int folders = 0, ticks = 0;
    bool cancelAfterFirstFolder = false;
    bool Cancelled() override { return cancelAfterFirstFolder && folders > 0; }
    void EnteringFolder(const std::wstring&) override { ++folders; }
    void Tick(unsigned long) override { ++ticks; }
    void Found(const FoundFamilyFile&, unsigned long) override {}
};

TEST_F(DiskSearch, LoopsEndAndOnlyTheFamilyFileIsFound)
{
    // The date library, as the program's start-up starts it: a found file's
    // time is its date and time of day.
    DateLibraryScope dates;
    wchar_t before[MAX_PATH] = {}, after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    CFamilyFileSearch search;
    CountingHost host;
    EXPECT_TRUE(search.Run({m_tree}, host));
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);
    ASSERT_TRUE(m_systemKept) << "the file system keeps the system attribute";
    ASSERT_EQ(search.m_found.size(), 1u) << "nothing from the system folder";
    const FoundFamilyFile& f = search.m_found[0];
    EXPECT_EQ(f.path, m_real);
    EXPECT_EQ(f.kind, 104);
    EXPECT_GT(f.individuals, 5);
    EXPECT_NE(f.time[0], L' ') << "the date before the time of day";
    EXPECT_NE(f.time.find(L' '), std::wstring::npos) << "the date before the time of day";
    EXPECT_GE(search.m_examined, 3u) << "the family file, the text file named .kyv, notes.txt";
    EXPECT_LT(host.folders, 20) << "every folder entered once";
    // Cancelled after the first folder: stops at once.
    CFamilyFileSearch cancelled;
    CountingHost stopper;
    stopper.cancelAfterFirstFolder = true;
    EXPECT_FALSE(cancelled.Run({m_tree}, stopper));
    EXPECT_EQ(stopper.folders, 1);
}

TEST_F(DiskSearch, DialogsListTheFileFoundAndSayWhenThereIsNone)
{
    // The date library, as the program's start-up starts it: a found file's
    // time is its date and time of day.
    DateLibraryScope dates;
    // The search dialog ends by itself; the list shows the file and OK
    // hands its path back.
    std::wstring chosen;
    std::wstring line;
    // The search window alone, kept as a screenshot once it has found the file.
    struct ShotFindFilesDlg : CFindFilesDlg {
        bool shot = false;
        void Found(const FoundFamilyFile& file, unsigned long count) override
        {
            CFindFilesDlg::Found(file, count);
            if (shot)
                return;
            shot = true;
            uitest::Pump(150);
            windowshot::Screenshot(m_hWnd, L"find-files.png");
        }
    } search;
    search.m_roots = {m_tree};
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_TRUE(search.shot);
    ASSERT_EQ(search.m_search.m_found.size(), 1u);
    dialogwait::WhenUpAfterWork(IDC_FOUND_LIST, [&](HWND found) {
        ASSERT_NE(found, nullptr);
        wchar_t text[1024] = {};
        SendDlgItemMessageW(found, IDC_FOUND_LIST, LB_GETTEXT, 0, (LPARAM)text);
        line = text;
        uitest::Pump(100);
        windowshot::Screenshot(found, L"found-files.png");
        PostMessageW(found, WM_COMMAND, IDOK, 0);
    });
    {
        uitest::MessageBoxCapture boxes(IDOK);
        EXPECT_TRUE(FindFamilyFiles(chosen, nullptr, {m_tree + L"\\a"}));
        for (const auto& box : boxes.Boxes())
            EXPECT_NE(box.text, LoadStringText(IDS_NO_FAMILY_FILE_FOUND));
    }
    EXPECT_EQ(chosen, m_real);
    EXPECT_NE(line.find(L".kyv\t"), std::wstring::npos) << line.c_str();

    // Nothing there: message 3264, no list.
    uitest::MessageBoxCapture boxes(IDOK);
    EXPECT_FALSE(FindFamilyFiles(chosen, nullptr, {m_root + L"\\nothing"}));
    EXPECT_TRUE(chosen.empty());
    // (Other messages, such as the dialog font's, are not this test's.)
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, LoadStringText(IDS_NO_FAMILY_FILE_FOUND));
}

// The open dialog's search button: the file chosen from the list ends the
// open dialog as if it had been opened.
TEST_F(DiskSearch, OpenDialogSearchButtonChoosesTheFile)
{
    COpenFamilyFileDlg dlg(L"kyv", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"Family Files (*.kyv)|*.kyv||");
    dlg.m_searchRoots = {m_tree};
    uitest::RunWhenAttached(dlg, [&] {
        dialogwait::WhenUpAfterWork(IDC_FOUND_LIST, [](HWND found) {
            ASSERT_NE(found, nullptr);
            PostMessageW(found, WM_COMMAND, IDOK, 0);
        });
        HWND search = GetDlgItem(dlg.m_hWnd, 1318);
        SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1318, BN_CLICKED), (LPARAM)search);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::wstring((const wchar_t*)dlg.GetChosenPath()), m_real);
}

// The start-up dialog's search choice opens the file in the application.
TEST_F(DiskSearch, StartupSearchChoiceOpensTheFile)
{
    static std::wstring s_path;
    s_path = m_real;
    testpaths::ScratchProfile profile;
    uitest::MessageBoxCapture boxes(IDOK);
    const StartupDialogRunner previous = SetStartupDialogRunner([](CStartupDlg& dlg) -> INT_PTR {
        dlg.m_strPath = s_path;
        return IDOK;
    });
    {
        apptest::StartedApp s(L"");
        ASSERT_TRUE(s.started);
        EXPECT_TRUE(s.app.m_bFileOpen);
        EXPECT_EQ(s.app.m_strFilePath, m_real);
    }
    SetStartupDialogRunner(previous);
}
