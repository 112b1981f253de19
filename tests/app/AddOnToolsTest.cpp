// tests/app/AddOnToolsTest.cpp
// The add-on tools: the list read from the registry (reverse order, limits,
// at most 20 menu commands), the sibling programs found through their keys
// (the temple-submission program only from version 1.0.92), the command
// lines built and split, and real runs on the started application: a
// program tool given the family file (waited for on its process), the
// temple-submission program waited for until its window closes, a library
// tool called with its record while the file is closed, and a file that
// cannot be reopened.
#include <gtest/gtest.h>

#include <chrono>

#include "afx/MDIWnd.h"
#include "app/AddOnTools.h"
#include "app/RegKey.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ShellRecorder.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"

using apptest::ScratchKey;

namespace {

// Writes one tool under AddOn. A null menu or a negative mode leaves that value out altogether,
// which is how the tests make incomplete entries. The ASSERT inside leaves only this helper: the
// calling test goes on.
void SetTool(const ScratchKey& key, const wchar_t* sub, const wchar_t* menu, const wchar_t* target, int mode)
{
    const std::wstring path = std::wstring(L"AddOn\\") + sub;
    if (menu)
        key.SetText(path.c_str(), L"Menu", menu);
    key.SetText(path.c_str(), L"Target", target);
    key.SetText(path.c_str(), L"StartIn", L"C:\\");
    if (mode >= 0) {
        CRegKeyOwner k;
        ASSERT_TRUE(k.Create(key.Get(), path.c_str()));
        // Stored as a number, while the other values of a tool are text.
        const DWORD m = (DWORD)mode;
        RegSetValueExW(k.Get(), L"PassFileName", 0, REG_DWORD, (const BYTE*)&m, sizeof m);
    }
}

std::wstring MenuText(HMENU menu, UINT id)
{
    wchar_t text[128] = {};
    // GetMenuStringW returns 0 when the menu has no such command, so a missing item reads as an
    // empty text.
    return GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND) ? text : L"";
}

} // namespace

TEST(AddOnTools, ListFromTheRegistryInReverseOrder)
{
    ScratchKey key;
    SetTool(key, L"a", L"Alpha", L"C:\\alpha.exe", 0);
    SetTool(key, L"b", L"Beta", L"C:\\beta.dll", 1);
    SetTool(key, L"c", L"Gamma", L"C:\\gamma.exe", -1);                       // no PassFileName
    SetTool(key, L"d", std::wstring(120, L'M').c_str(), L"C:\\delta.exe", 2);   // menu text beyond 200 bytes
    SetTool(key, L"e", nullptr, L"C:\\epsilon.exe", 0);                       // no menu text
    CAddOnList list;
    list.Load(key.Get());
    // Only a and b remain, with b first because the order is reversed. Tool c lacks PassFileName,
    // e lacks the menu text, and the 120 letters of d take 240 bytes, over the 200 allowed.
    ASSERT_EQ(list.m_entries.size(), 2u);
    EXPECT_EQ(list.m_entries[0].menu, L"Beta");
    EXPECT_EQ(list.m_entries[0].passFileName, 1);
    EXPECT_EQ(list.m_entries[1].menu, L"Alpha");

    // Saving the same menu text replaces its entry; a new one is appended.
    EXPECT_EQ(list.Save(key.Get(), L"a2", L"Alpha", L"C:\\new.exe", L"C:\\", 2), 1);
    EXPECT_EQ(list.Save(key.Get(), L"z", L"Zeta", L"C:\\zeta.exe", L"", 0), 1);
    // Saving Alpha under another key changed entry 1 in place, since the menu text decides and not
    // the key name. Only Zeta was added, so two became three.
    ASSERT_EQ(list.m_entries.size(), 3u);
    EXPECT_EQ(list.m_entries[1].target, L"C:\\new.exe");
    EXPECT_EQ(list.m_entries[2].menu, L"Zeta");
    EXPECT_EQ(key.Text(L"AddOn\\z", L"Target"), L"C:\\zeta.exe");
    // Without a key nothing is saved: the result is 0 and the list in memory stays as it was.
    EXPECT_EQ(list.Save(nullptr, L"x", L"X", L"x", L"", 0), 0);
    EXPECT_EQ(list.m_entries.size(), 3u);
}

TEST(AddOnTools, AtMostTwentyMenuCommands)
{
    CAddOnList list;
    for (int i = 0; i < 22; ++i)
        list.m_entries.push_back({L"Tool " + std::to_wstring(i), L"C:\\t.exe", L"", 0});
    HMENU menu = CreatePopupMenu();
    // The update works on a menu that already has an item for each command of the range, so one
    // placeholder is added per id.
    for (UINT id = ID_ADDON_FIRST; id <= ID_ADDON_LAST; ++id)
        AppendMenuW(menu, MF_STRING, id, L"placeholder");
    UpdateAddOnMenuItems(menu, list);
    EXPECT_EQ(GetMenuItemCount(menu), 20);
    // The last command shows index 19. Entries 20 and 21 get no item.
    EXPECT_EQ(MenuText(menu, ID_ADDON_LAST), L"Tool 19");
    list.m_entries.resize(2);
    // The same menu again with a shorter list: the 18 items left over from the first update have
    // to go.
    UpdateAddOnMenuItems(menu, list);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(MenuText(menu, ID_ADDON_FIRST + 1), L"Tool 1");
    // No window owns this menu, so nothing else would free it.
    DestroyMenu(menu);
}

TEST(AddOnTools, SiblingProgramsFoundThroughTheirKeys)
{
    // Two scratch keys take the place of the real ones: the installed programs are looked up under
    // machine, and the tools found are written under program.
    ScratchKey program, machine;
    testpaths::ScratchDir dir;
    const std::wstring vswin = dir.File(L"VSWin.exe");
    ASSERT_TRUE(CopyFileW(apptest::RecorderPath().c_str(), vswin.c_str(), FALSE));   // version 1.0.92
    // The null name writes the default value of the key, where Windows keeps the full path of a
    // program under App Paths.
    machine.SetText(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VSWin.exe", nullptr, vswin.c_str());
    // This folder has no backslash at the end and the next one has, yet both targets below come
    // out with exactly one before the program name.
    machine.SetText(L"SOFTWARE\\Elmcroft\\Quillory", L"InstallDir", L"C:\\Program Files\\Quillory");
    machine.SetText(L"SOFTWARE\\Harrowgate\\Brindlex", L"TARGETDIR", L"D:\\brx\\");
    CAddOnList list;
    list.AddBuiltIns(program.Get(), machine.Get());
    ASSERT_EQ(list.m_entries.size(), 3u);
    EXPECT_EQ(list.m_entries[0].menu, L"Vessary");
    // Targets are stored in quotes, so that a folder with blanks, such as Program Files, stays
    // part of the program's path.
    EXPECT_EQ(list.m_entries[0].target, L"\"" + vswin + L"\"");
    EXPECT_EQ(list.m_entries[0].startIn, dir.Path() + L"\\");
    EXPECT_EQ(list.m_entries[0].passFileName, 1);
    EXPECT_EQ(list.m_entries[1].target, L"\"C:\\Program Files\\Quillory\\Quillory.exe\"");
    EXPECT_EQ(list.m_entries[1].passFileName, 0);
    EXPECT_EQ(list.m_entries[2].target, L"\"D:\\brx\\brx.exe\"");
    // A program found is also saved as an ordinary tool, not just put in the list.
    EXPECT_EQ(program.Text(L"AddOn\\Brindlex", L"Menu"), L"Brindlex");

    // A temple-submission program without the version is not offered.
    ScratchKey program2, machine2;
    // The file exists, so it can be turned down only for its version. Fresh keys keep the programs
    // of the first half out of the result.
    const std::wstring unversioned = testpaths::BinDir() + L"\\KyvolonEN.dll";
    machine2.SetText(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VSWin.exe", nullptr,
                     unversioned.c_str());
    CAddOnList none;
    none.AddBuiltIns(program2.Get(), machine2.Get());
    EXPECT_TRUE(none.m_entries.empty());
}

TEST(AddOnTools, CommandLinesBuiltAndSplit)
{
    testpaths::ScratchDir dir;
    CreateDirectoryW(dir.File(L"My Tools").c_str(), nullptr);
    // The blank in the folder name is the point: left unquoted, the finished line would be split
    // after "My" and name the wrong program.
    const std::wstring tool = dir.File(L"My Tools\\tool.exe");
    ASSERT_TRUE(testpaths::WriteFileBytes(tool, "MZ"));
    const std::wstring family = L"C:\\My Families\\Lefèvre family.kyv";
    // The last number of an entry decides whether the family file is passed, 1 for yes and 0 for
    // no. The language is added for VSWin.exe alone: the other rows have one as well, but it does
    // not appear in their lines.
    struct Case {
        CAddOnEntry entry;
        const wchar_t* language;
        std::wstring expected;
        const char* why;
    } const cases[] = {
        {{L"t", L"C:\\t.exe", L"", 1}, L"EN", L"C:\\t.exe \"" + family + L"\"", "the whole path quoted"},
        {{L"t", L"C:\\t.exe /x", L"", 0}, L"EN", L"C:\\t.exe /x", "nothing passed"},
        {{L"v", L"\"C:\\VS\\VSWin.exe\"", L"", 1}, L"DE", L"\"C:\\VS\\VSWin.exe\" \"/lang=DE\" \"" + family + L"\"",
         "the language before the file"},
        {{L"t", tool, L"", 1}, L"EN", L"\"" + tool + L"\" \"" + family + L"\"", "an unquoted program with blanks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddOnCommandLine(c.entry, family, c.language), c.expected) << c.why;

    // Blanks and tabs before the program and between it and the parameters are dropped. Quotes are
    // taken off the program but kept in the parameters, which are passed on as they stand. A line
    // of blanks fails and leaves both parts empty.
    struct Split {
        const wchar_t* line;
        bool ok;
        const wchar_t* program;
        const wchar_t* parameters;
    } const splits[] = {
        {L"\"C:\\Program Files\\T\\t.exe\" -o \"a b\"", true, L"C:\\Program Files\\T\\t.exe", L"-o \"a b\""},
        {L"  \tC:\\t.exe  x y", true, L"C:\\t.exe", L"x y"},
        {L"C:\\t.exe", true, L"C:\\t.exe", L""},
        {L"   ", false, L"", L""},
    };
    for (const Split& c : splits) {
        std::wstring program, parameters;
        EXPECT_EQ(SplitCommandLine(c.line, program, parameters), c.ok) << c.line;
        EXPECT_EQ(program, c.program) << c.line;
        EXPECT_EQ(parameters, c.parameters) << c.line;
    }
    EXPECT_EQ(LaunchProgram(L"", L""), -1);
    // The ending decides between library and program, in either case of letters. The path comes
    // back without quotes, and an empty one means that the tool is a program to start.
    EXPECT_EQ(AddOnLibraryPath({L"l", L"\"C:\\My Tools\\x.DLL\"", L"", 0}), L"C:\\My Tools\\x.DLL");
    EXPECT_EQ(AddOnLibraryPath({L"p", L"C:\\t.exe", L"", 0}), L"");
    AddOnRecord record{};
    EXPECT_FALSE(CallAddOnLibrary(L"KyvAddOnRecorder.dll", record)) << "a library only by its full path";
    // The record is handed to separately built libraries, so its size is part of the interface
    // with them. It depends on the pointer size alone: 24 bytes with 8-byte pointers, 16 with
    // 4-byte ones.
    EXPECT_EQ(sizeof(AddOnRecord), sizeof(void*) == 8 ? 24u : 16u);
}

// The real runs on the started application with the sample family file in
// a folder whose name has blanks.
class AddOnRuns : public ::testing::Test {
protected:
    // The family file must be in its folder before the application starts, because the application
    // is given its path and has to have it open for the tests.
    void SetUp() override
    {
        m_folder = m_dir.File(L"Family Files");
        CreateDirectoryW(m_folder.c_str(), nullptr);
        m_family = m_folder + L"\\Lefèvre family.kyv";
        ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), m_family.c_str(), FALSE));
        m_app = std::make_unique<apptest::StartedApp>(m_family);
        ASSERT_TRUE(m_app->started);
        ASSERT_TRUE(m_app->app.m_bFileOpen);
    }
    // The application ends first, while the scratch profile, the folder and the message box
    // capture are still there.
    void TearDown() override { m_app.reset(); }
    // Runs the entry as the first tool.
    void Run(const CAddOnEntry& entry)
    {
        // The list is replaced by this one entry, so the first add-on command is sure to be the
        // one under test.
        m_app->app.m_addOns.m_entries = {entry};
        // SendMessage returns only when the command has been handled, including any wait for the
        // tool. The tests can therefore check the outcome straight after Run.
        m_app->Frame()->SendMessage(WM_COMMAND, ID_ADDON_FIRST);
    }
    testpaths::ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    uitest::MessageBoxCapture m_boxes{IDOK};
    std::wstring m_folder, m_family;
    std::unique_ptr<apptest::StartedApp> m_app;
};

TEST_F(AddOnRuns, AProgramGivenTheFileIsWaitedFor)
{
    apptest::RecorderLog log(m_dir.File(L"recorder.log"));
    const std::wstring toolFolder = m_dir.File(L"Tool Folder");
    CreateDirectoryW(toolFolder.c_str(), nullptr);
    const std::wstring tool = toolFolder + L"\\Recorder Tool.exe";
    ASSERT_TRUE(CopyFileW(apptest::RecorderPath().c_str(), tool.c_str(), FALSE));
    // The started tool inherits this variable and stays for 1.5 s. It is removed after the run so
    // that programs started later are not held up.
    SetEnvironmentVariableW(L"KYV_RECORDER_HOLD_MS", L"1500");
    const auto start = std::chrono::steady_clock::now();
    Run({L"Recorder", tool, toolFolder, 1});   // unquoted, with blanks
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SetEnvironmentVariableW(L"KYV_RECORDER_HOLD_MS", nullptr);
    const auto starts = log.Starts(1, 0);
    ASSERT_EQ(starts.size(), 1u) << "recorded before the command returned";
    // The file and the working folder. A family path passed without quotes would be split at its
    // blanks and give more entries.
    ASSERT_EQ(starts[0].size(), 2u);
    EXPECT_EQ(starts[0][0], m_family) << "the path with blanks as one argument";
    EXPECT_EQ(starts[0][1], L"cwd=" + toolFolder);
    // A little under the 1.5 s hold, which leaves room for timer inaccuracy. Without the wait the
    // command would be back long before that.
    EXPECT_GE(seconds, 1.4) << "the file was reopened only after the tool ended";
    EXPECT_TRUE(m_app->app.m_bFileOpen);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // A program that cannot start is said so; the file is open again.
    Run({L"Missing", m_dir.File(L"missing.exe"), L"", 1});
    // The first run left no box, so this one belongs to the missing program.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find(L"missing.exe"), std::wstring::npos);
    EXPECT_TRUE(m_app->app.m_bFileOpen);
}

TEST_F(AddOnRuns, TheTempleProgramIsWaitedForUntilItsWindowCloses)
{
    apptest::RecorderLog log(m_dir.File(L"recorder.log"));
    // The copy needs this very name: it is what brings in the language parameter checked below.
    const std::wstring vswin = m_dir.File(L"VSWin.exe");
    ASSERT_TRUE(CopyFileW(apptest::RecorderPath().c_str(), vswin.c_str(), FALSE));
    // Closes the program's window 6 s after the start, from the wait
    // dialog's own loop.
    static std::chrono::steady_clock::time_point s_closed;
    // A timer without a window is served by this thread's message loop. Run blocks the test, so
    // the callback can come only from a loop inside the wait. A timer procedure cannot capture
    // anything, which is why the closing time is a static.
    const UINT_PTR timer = SetTimer(nullptr, 0, 6000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (HWND w = FindWindowW(L"ORVVSWin", nullptr)) {
            PostMessageW(w, WM_CLOSE, 0, 0);
            s_closed = std::chrono::steady_clock::now();
        }
    });
    // A static keeps its value if the test is repeated in one process, so it is cleared before the
    // run. The callback cannot have come yet, as no messages have been handled since the timer was
    // set.
    s_closed = {};
    Run({L"Vessary", L"\"" + vswin + L"\"", m_dir.Path(), 1});
    // Needed if the command came back before the 6 s were over: the timer would otherwise fire in
    // a later test.
    KillTimer(nullptr, timer);
    ASSERT_NE(s_closed.time_since_epoch().count(), 0) << "the window was there to close";
    // The wait ended because the window closed: the timer could close it
    // only while the wait was still polling. How soon after the close the
    // poll sees it is a matter of the machine's load; a wait that never
    // noticed would run on, so a generous limit says it did.
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - s_closed).count();
    EXPECT_LT(after, 60.0) << "the wait ends once the window has closed";
    const auto starts = log.Starts(1, 0);
    ASSERT_EQ(starts.size(), 1u);
    // One entry more than for an ordinary tool, because the language comes before the file.
    ASSERT_EQ(starts[0].size(), 3u);
    EXPECT_EQ(starts[0][0], L"/lang=EN");
    EXPECT_EQ(starts[0][1], m_family);
    EXPECT_TRUE(m_app->app.m_bFileOpen);
}

TEST_F(AddOnRuns, ALibraryIsCalledWhileTheFileIsClosed)
{
    testpaths::ScratchDir logs;
    const std::wstring logPath = logs.File(L"addon.log");
    // Set in the test's own process, since a library is loaded into it and not started as a
    // program.
    SetEnvironmentVariableW(L"KYV_ADDON_LOG", logPath.c_str());
    CView* view = m_app->Frame()->MDIGetActive()->GetActiveView();
    // The selection is read before the run, while the view is there with the file open. The record
    // handed to the library must carry the same two numbers.
    const LONG individual = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
    const LONG marriage = (LONG)view->SendMessage(kMsgSelectedMarriage, 0, 0);
    const std::wstring library = testpaths::BinDir() + L"\\KyvAddOnRecorder.dll";
    Run({L"Library", L"\"" + library + L"\"", L"", 1});
    const std::string got = testpaths::ReadFileBytes(logPath);
    // The line end is part of the text searched for, so that a number such as 2 is not found at
    // the start of 24.
    EXPECT_NE(got.find("size=" + std::to_string(sizeof(AddOnRecord)) + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("individual=" + std::to_string(individual) + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("marriage=" + std::to_string(marriage) + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("closed=1\n"), std::string::npos) << "the family file is closed during the call";
    // The library writes the path in UTF-8, where è takes the two bytes C3 A8.
    EXPECT_NE(got.find("Lef\xC3\xA8vre family.kyv"), std::string::npos) << got;
    EXPECT_TRUE(m_app->app.m_bFileOpen);
    EXPECT_EQ(GetModuleHandleW(library.c_str()), nullptr) << "unloaded after the call";

    // A tool that takes the file away: said so, the windows close.
    SetEnvironmentVariableW(L"KYV_ADDON_DELETE", L"1");
    // This time the library path has no quotes, and the variable makes the library delete the
    // family file during the call. Reopening then fails, and the checks below expect no open file,
    // no child window and a message that names the file.
    Run({L"Library", library, L"", 1});
    SetEnvironmentVariableW(L"KYV_ADDON_DELETE", nullptr);
    SetEnvironmentVariableW(L"KYV_ADDON_LOG", nullptr);
    EXPECT_FALSE(m_app->app.m_bFileOpen);
    EXPECT_EQ(m_app->Frame()->MDIGetActive(), nullptr);
    // The last box is the one looked at, so earlier ones would not disturb the check. The list
    // must not be empty before back() is called.
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_NE(m_boxes.Boxes().back().text.find(L"Lefèvre family.kyv"), std::wstring::npos);
}
