// tests/app/FileCommandsTest.cpp
// The family-file commands on the application started in the test process
// (real main frame and MDI children; the file dialogs answer with chosen
// paths): Open with its probe road and bad input, the one-file rule of MDI
// children (SyncViewDocument), Close with the backup offer, New, Save As,
// Delete of a file two children show, Save As and Delete of a file whose
// commit journal is hot, the recent-file list and its menu,
// and the read-only, old-version and version-2 answers of OpenFamilyFile.
#include <gtest/gtest.h>

#include <deque>

#include <windows.h>
#include <commctrl.h>

#include "afx/AfxFile.h"
#include "afx/MDIWnd.h"
#include "app/FamilyFileDialogs.h"
#include "app/JXApp.h"
#include "app/MainFrame.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/HotJournal.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MessageBox.h"
#include "views/JXDoc.h"

namespace {

const std::wstring kKey = testpaths::ScratchProfile::Key();

// ---- Scripted messages and dialogs ----------------------------------------------------

std::vector<std::wstring> g_texts;       // every message shown
std::deque<int> g_answers;               // answers in order; IDOK / IDNO when empty
std::deque<std::wstring> g_chosen;       // paths the file dialogs choose; empty: Cancel
std::vector<FamilyFileDialog> g_dialogs; // the dialogs that were shown

int ScriptedBox(HWND, const wchar_t* text, const wchar_t*, UINT type)
{
    g_texts.push_back(text ? text : L"");
    if (!g_answers.empty()) {
        int a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    return (type & 0xF) == MB_OK ? IDOK : IDNO;
}

bool ScriptedDialog(const FamilyFileDialogRequest& request, std::wstring& path)
{
    g_dialogs.push_back(request.kind);
    if (g_chosen.empty())
        return false;
    path = g_chosen.front();
    g_chosen.pop_front();
    return !path.empty();
}

// A message of that string was shown (with `arg` put in its place holder).
bool Shown(UINT id, const std::wstring& arg = L"")
{
    CString text;
    if (arg.empty())
        text.LoadString(id);
    else if (LoadStringText(id).find(L"%1") != std::wstring::npos)
        text.FormatMessage(id, arg.c_str());
    else
        text.Format(id, arg.c_str());
    for (const std::wstring& t : g_texts)
        if (t.find((const wchar_t*)text) != std::wstring::npos)
            return true;
    return false;
}

// Answers Yes in the shell's own question once it is up (the deletion to
// the recycle bin asks it).
void AnswerShellQuestionYes(int tries)
{
    uitest::RunSoon([tries] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (dialogs.empty()) {
            if (tries > 0) {
                Sleep(50);
                AnswerShellQuestionYes(tries - 1);
            }
            return;
        }
        SendMessageW(dialogs.front(), WM_COMMAND, IDYES, (LPARAM)GetDlgItem(dialogs.front(), IDYES));
    });
}

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// A family file with one person of that name, closed.
void MakeFamilyFile(const std::wstring& path, const wchar_t* name)
{
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
    K5_CloseFile(nullptr);
}

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::UseEnglishLibrary();
        m_a = m_dir.File(L"Lefèvre & Söhne.kyv");
        m_b = m_dir.File(L"Παπαδόπουλος.kyv");
        MakeFamilyFile(m_a, L"François /Lefèvre/");
        MakeFamilyFile(m_b, L"Γεώργιος /Παπαδόπουλος/");
        testpaths::ScratchProfile::SetText(kKey + L"\\Start Up", L"FamilyFile", m_a);
        testpaths::ScratchProfile::SetInt(kKey + L"\\Start Up", L"Maximized", 0);
        m_era = LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        app.m_start.languagePrefix = testpaths::BinDir() + L"\\Kyvolon";
        app.m_start.eraModule = m_era;
        app.m_start.instanceWaitMs = 0;
        app.m_start.registerFileTypes = false;
        app.m_lpCmdLine = m_cmd;
        g_texts.clear();
        g_answers.clear();
        g_chosen.clear();
        g_dialogs.clear();
        m_previousBox = SetMessageBoxHook(ScriptedBox);
        m_previousDialog = SetFamilyFileDialogHook(ScriptedDialog);
        ASSERT_TRUE(app.InitInstance());
        uitest::Pump(100);
        ASSERT_TRUE(app.m_bFileOpen);
        g_texts.clear();
    }
    void TearDown() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        uitest::Pump(50);
        app.ExitInstance();
        SetFamilyFileDialogHook(m_previousDialog);
        SetMessageBoxHook(m_previousBox);
        if (m_era)
            FreeLibrary(m_era);
    }

    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
    void Command(UINT id)
    {
        Frame()->SendMessage(WM_COMMAND, id);
        uitest::Pump(50);
        EXPECT_EQ(app.m_nViewSync, 1) << "the view-sync guard is back after command " << id;
    }
    // The open file is that path.
    bool IsOpen(const std::wstring& path) const
    {
        return app.m_bFileOpen && AfxComparePath(app.m_strFilePath.c_str(), path.c_str());
    }
    int ChildCount() { return (int)app.ShownFamilyFiles().size(); }
    CJXDoc* ActiveDoc()
    {
        CMDIChildWnd* child = Frame()->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        return view ? dynamic_cast<CJXDoc*>(view->GetDocument()) : nullptr;
    }
    void Open(const std::wstring& path)
    {
        g_chosen.push_back(path);
        Command(ID_FAMILY_FILE_OPEN);
    }
    void Activate(CJXDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        CView* view = doc->GetNextView(pos);
        Frame()->MDIActivate(view->GetParentFrame());
        uitest::Pump(50);
    }

    testpaths::ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    std::wstring m_a, m_b;
    CJXApp app;
    HMODULE m_era = nullptr;
    wchar_t m_cmd[4] = L"-s";
    MessageBoxHook m_previousBox = nullptr;
    FamilyFileDialogFn m_previousDialog = nullptr;
};

// Each child keeps its file; activating the other child closes the open
// file (its header settings stored) and opens the child's own file.
TEST_F(FileCommands, OpenAddsAChildAndActivationSwitchesTheFile)
{
    CJXDoc* docA = ActiveDoc();
    ASSERT_NE(docA, nullptr);
    Open(m_b);
    EXPECT_TRUE(IsOpen(m_b));
    EXPECT_EQ(ChildCount(), 2);
    CJXDoc* docB = ActiveDoc();
    ASSERT_NE(docB, docA);
    EXPECT_TRUE(AfxComparePath(docB->m_strFamilyFile.c_str(), m_b.c_str()));
    EXPECT_EQ(app.m_pCurrentDoc, docB);
    EXPECT_EQ(app.ReadRecentFile(0), m_b);

    docB->m_settings.m_nStartupPerson = 1;
    Activate(docA);
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_EQ(app.m_pCurrentDoc, docA);
    EXPECT_EQ(app.m_pFileSettings, &docA->m_settings);
    EXPECT_EQ(app.m_nViewSync, 1);

    // Opening a file a child shows activates that child; no child is added.
    Open(m_b);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_EQ(ActiveDoc(), docB);
    EXPECT_TRUE(IsOpen(m_b));
    EXPECT_EQ(K5_GetHeaderDword730(), 1) << "B's header holds what its document stored on close";
}

// A child whose file cannot be reopened closes after the message; the
// file that was open is open again.
TEST_F(FileCommands, ChildOfAVanishedFileClosesAndThePreviousFileStays)
{
    CJXDoc* docA = ActiveDoc();
    Open(m_b);
    Activate(docA);
    ASSERT_TRUE(IsOpen(m_a));
    ASSERT_TRUE(DeleteFileW(m_b.c_str()));
    CJXDoc* docB = app.FindDocumentOfPath(m_b);
    ASSERT_NE(docB, nullptr);
    Activate(docB);
    uitest::Pump(100);
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_EQ(app.FindDocumentOfPath(m_b), nullptr);
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_TRUE(Shown(IDS_CANNOT_OPEN_FILE, m_b));
    EXPECT_EQ(app.m_nViewSync, 1);
}

// Bad input on Open: a message (the engine's, naming a file it cannot
// open, or 3875 for a foreign file), the bad file unchanged, the previous
// file open.
TEST_F(FileCommands, BadFilesLeaveThePreviousFileOpen)
{
    const std::wstring truncated = m_dir.File(L"abgeschnitten.kyv");
    const std::wstring foreign = m_dir.File(L"Notizen.txt");
    const std::wstring locked = m_dir.File(L"gesperrt.kyv");
    ASSERT_TRUE(CopyFileW(m_b.c_str(), locked.c_str(), FALSE));
    std::string head = testpaths::ReadFileBytes(m_b).substr(0, 700);
    ASSERT_TRUE(testpaths::WriteFileBytes(truncated, head));
    ASSERT_TRUE(testpaths::WriteFileBytes(foreign, "not a family file\r\n"));
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    struct Case {
        std::wstring path;
        const char* why;
    } const cases[] = {{truncated, "a header cut short"}, {foreign, "not a family file"}, {locked, "locked"}};
    for (const Case& c : cases) {
        const std::string before = c.path == locked ? std::string() : testpaths::ReadFileBytes(c.path);
        g_texts.clear();
        Open(c.path);
        EXPECT_EQ(g_texts.size(), 1u) << c.why;
        EXPECT_TRUE(IsOpen(m_a)) << c.why;
        EXPECT_EQ(ChildCount(), 1) << c.why;
        if (c.path == foreign) {
            EXPECT_TRUE(Shown(IDS_NOT_A_FAMILY_FILE, foreign));
        }
        if (c.path == locked) {
            EXPECT_TRUE(Shown(IDS_FILE_CANNOT_OPEN_NAMED, locked)) << "the message names the file";
        }
        if (c.path != locked) {
            EXPECT_EQ(testpaths::ReadFileBytes(c.path), before) << c.why;
        }
    }
    CloseHandle(lock);
    EXPECT_EQ(testpaths::ReadFileBytes(locked), testpaths::ReadFileBytes(m_b)) << "never created over";
}

TEST_F(FileCommands, OpenFamilyFileAnswers)
{
    // Version 2.x.
    EXPECT_EQ(app.OpenFamilyFile(m_b, kFileVersion2), 0);
    EXPECT_TRUE(Shown(IDS_VERSION2_REFUSED));
    EXPECT_TRUE(IsOpen(m_a));
    // Not on disk: message, removed from the recent files.
    const std::wstring gone = m_dir.File(L"verschwunden.kyv");
    app.AddToRecentFiles(gone);
    g_texts.clear();
    EXPECT_EQ(app.OpenFamilyFile(gone, kFileCurrent), 0);
    EXPECT_TRUE(Shown(IDS_CANNOT_OPEN_FILE, gone));
    EXPECT_NE(app.ReadRecentFile(0), gone);
    EXPECT_FALSE(Exists(gone.c_str())) << "nothing is created for a path that was never opened";
    // Read-only: No keeps it closed, Yes opens it read-only.
    ASSERT_TRUE(SetFileAttributesW(m_b.c_str(), FILE_ATTRIBUTE_READONLY));
    g_texts.clear();
    g_answers = {IDNO};
    EXPECT_EQ(app.OpenFamilyFile(m_b, kFileCurrent), 0);
    EXPECT_TRUE(Shown(IDS_READ_ONLY_ASK));
    EXPECT_EQ(g_texts[0].rfind(m_b, 0), 0u) << "the path comes first";
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_EQ(K5_GetReadOnlyState() & 1, 0) << "asking about another file leaves the open one writable";
    g_answers = {IDYES};
    EXPECT_EQ(app.OpenFamilyFile(m_b, kFileCurrent), 1);
    EXPECT_TRUE(IsOpen(m_b));
    EXPECT_EQ(K5_GetReadOnlyState() & 1, 1);
    SetFileAttributesW(m_b.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A header version below "500" offers check and repair.
    app.CloseFamilyFile();
    std::string bytes = testpaths::ReadFileBytes(m_a);
    bytes.replace(0, 4, std::string("499\0", 4));
    ASSERT_TRUE(testpaths::WriteFileBytes(m_a, bytes));
    g_texts.clear();
    g_answers = {IDNO};
    EXPECT_EQ(app.OpenFamilyFile(m_a, kFileCurrent), 1);
    EXPECT_TRUE(Shown(IDS_CR_OFFER_OLD_VERSION));
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_EQ(K5_GetReadOnlyState() & 1, 0) << "the read-only file before it left no mark";
}

// With Backup = 3 the close after three modified closes asks once and
// resets the count even when the answer is No.
TEST_F(FileCommands, CloseOffersTheBackupWhenDue)
{
    testpaths::ScratchProfile::SetInt(kKey + L"\\Options", L"Backup", 3);
    K5_SetModificationCount(2);
    app.CloseFamilyFile(1);
    EXPECT_TRUE(g_texts.empty()) << "two closes are not enough";
    app.OpenFamilyFile(m_a, kFileCurrent);
    K5_SetModificationCount(3);
    g_answers = {IDNO};
    Command(ID_FAMILY_FILE_CLOSE);
    EXPECT_FALSE(app.m_bFileOpen);
    EXPECT_EQ(ChildCount(), 0);
    ASSERT_EQ(g_texts.size(), 1u);
    EXPECT_TRUE(Shown(IDS_BACKUP_OFFER, m_a));
    app.OpenFamilyFile(m_a, kFileCurrent);
    EXPECT_EQ(K5_GetModificationCount(), 0);
}

// New makes and opens an empty file with the submitter of the settings
// and opens the Preferences on its submitter page; Save As copies the open file and opens the copy; Delete closes every
// child of the file and removes it from the recent files.
TEST_F(FileCommands, NewSaveAsAndDelete)
{
    testpaths::ScratchProfile::SetText(kKey + L"\\Submitter", L"Name", L"Ingrid Ødegård");
    const std::wstring fresh = m_dir.File(L"Neu.kyv");
    g_chosen = {fresh};
    std::wstring shownName;
    int shownPage = -1;
    uitest::RunSoon([&] {
        for (HWND sheet : uitest::ThreadDialogs())
            if (HWND tabs = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)) {
                shownPage = (int)SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
                HWND page = (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                wchar_t name[64] = {};
                GetDlgItemTextW(page, IDC_PREF_SUB_NAME, name, 64);
                shownName = name;
                SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            }
    });
    Command(ID_FAMILY_FILE_NEW);
    EXPECT_EQ(shownPage, 3) << "the Preferences on the submitter page";
    EXPECT_EQ(shownName, L"Ingrid Ødegård");
    EXPECT_EQ(g_dialogs.back(), FamilyFileDialog::New);
    EXPECT_TRUE(IsOpen(fresh));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 0);
    ASSERT_NE(app.m_pFileSettings, nullptr);
    EXPECT_EQ(app.m_pFileSettings->m_submitter[0], L"Ingrid Ødegård");
    EXPECT_EQ(ChildCount(), 2);

    const std::wstring copy = m_dir.File(L"Kopie von Neu.kyv");
    g_chosen = {copy};
    Command(ID_FAMILY_FILE_SAVE_AS);
    EXPECT_TRUE(IsOpen(copy));
    EXPECT_TRUE(Exists(fresh.c_str()));
    EXPECT_EQ(app.FindDocumentOfPath(fresh), nullptr) << "the copied file's child went";
    EXPECT_EQ(app.ReadRecentFile(0), copy);

    // A second child of the copy, then Delete: both children go.
    app.OpenFamilyView(-1);
    uitest::Pump(50);
    EXPECT_EQ(ChildCount(), 3);
    g_chosen = {copy};
    AnswerShellQuestionYes(100);
    Command(ID_DELETE_FAMILY_FILE);
    EXPECT_FALSE(Exists(copy.c_str()));
    EXPECT_EQ(app.FindDocumentOfPath(copy), nullptr);
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_NE(app.ReadRecentFile(0), copy);
    EXPECT_FALSE(Shown(IDS_DELETE_FAILED));
}

// The open file's last commit stopped partway (its journal hot), and an
// older file of the copy's name left a whole journal of its own. Save As
// plays the open file's journal back before it copies, and the copy opens
// as the file was before that commit, with no journal beside either file:
// the older file's journal is not played over the copy. Delete then takes
// the copy's hot journal with it.
TEST_F(FileCommands, SaveAsAndDeleteTakeTheJournalAlong)
{
    const std::wstring copy = m_dir.File(L"Lefèvre (copie).kyv");
    MakeFamilyFile(copy, L"Ancien /Fichier/");
    {
        std::unique_ptr<IFileAccess> older = DefaultFileOpener().Open(copy, FileOpenMode::ReadOnly);
        ASSERT_TRUE(older);
        CCommitJournal journal;
        journal.Attach(&DefaultFileOpener(), copy);
        ASSERT_TRUE(journal.Write(*older, {0, 1}, older->Size()));
    }
    std::string before;
    hotjournal::Make(m_a, before);

    g_chosen = {copy};
    Command(ID_FAMILY_FILE_SAVE_AS);
    hotjournal::Restore();
    ASSERT_TRUE(IsOpen(copy));
    EXPECT_TRUE(g_texts.empty()) << "no failure was reported";
    EXPECT_FALSE(hotjournal::JournalBeside(m_a));
    EXPECT_FALSE(hotjournal::JournalBeside(copy));
    EXPECT_TRUE(testpaths::ReadFileBytes(m_a) == before) << "the journal was played back, not left behind";
    EXPECT_TRUE(testpaths::ReadFileBytes(copy) == before);
    EXPECT_EQ(K5_GetReadOnlyState() & 1, 0);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 1);
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(1, kKindIndividual, &ind, 0, kNavExact), 1);
    EXPECT_EQ(std::wstring((const wchar_t*)ind.GetFirstGivenName()), L"François");

    std::string copied;
    hotjournal::Make(copy, copied);
    g_chosen = {copy};
    AnswerShellQuestionYes(100);
    Command(ID_DELETE_FAMILY_FILE);
    hotjournal::Restore();
    EXPECT_FALSE(Exists(copy.c_str()));
    EXPECT_FALSE(hotjournal::JournalBeside(copy));
    EXPECT_FALSE(Shown(IDS_DELETE_FAILED));
}

// The recent files as a table, both lists kept together, and the File
// menu rebuilt with full paths ("&" doubled).
TEST_F(FileCommands, RecentFileListAndItsMenu)
{
    const std::wstring p[5] = {m_dir.File(L"1.kyv"), m_dir.File(L"2.kyv"), m_dir.File(L"3.kyv"), m_a,
                               m_dir.File(L"5.kyv")};
    auto table = [&] {
        std::vector<std::wstring> t;
        for (int i = 0; i < 4; ++i)
            t.push_back(app.ReadRecentFile(i));
        return t;
    };
    for (int i : {0, 1, 2, 3})
        app.AddToRecentFiles(p[i]);
    struct Step {
        bool add;
        std::wstring path;
        std::vector<std::wstring> after;
        const char* why;
    } const steps[] = {
        {true, p[2], {p[2], p[3], p[1], p[0]}, "entry 2 re-added becomes entry 1"},
        {true, p[4], {p[4], p[2], p[3], p[1]}, "a fifth path drops entry 4"},
        {false, p[2], {p[4], p[3], p[1], L""}, "entry 2 of four removed"},
        {false, p[0], {p[4], p[3], p[1], L""}, "a path not listed changes nothing"},
    };
    for (const Step& s : steps) {
        if (s.add)
            app.AddToRecentFiles(s.path);
        else
            app.RemoveFromRecentFiles(s.path);
        EXPECT_EQ(table(), s.after) << s.why;
        EXPECT_EQ(app.m_pRecentFileList->GetSize(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::wstring((const wchar_t*)(*app.m_pRecentFileList)[i]), s.after[i]) << s.why;
    }
    // The menu: the File popup opened rebuilds the items.
    HMENU bar = GetMenu(Frame()->m_hWnd);
    HMENU file = GetSubMenu(bar, 0);
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)file, 0);
    wchar_t text[MAX_PATH * 2] = {};
    GetMenuStringW(file, ID_RECENT_FILE1 + 1, text, MAX_PATH * 2, MF_BYCOMMAND);
    std::wstring doubled;
    for (wchar_t c : p[3]) {
        if (c == L'&')
            doubled += L'&';
        doubled += c;
    }
    EXPECT_EQ(std::wstring(text), L"&2 " + doubled);
    EXPECT_EQ(GetMenuState(file, ID_RECENT_FILE1 + 3, MF_BYCOMMAND), (UINT)-1) << "no fourth entry";
    // Choosing entry 2 (the open file A): its child is activated.
    Command(ID_RECENT_FILE1 + 1);
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_EQ(ChildCount(), 1);
    // Entry 1 does not exist: a message, the entry removed, A open again.
    Command(ID_RECENT_FILE1);
    EXPECT_TRUE(IsOpen(m_a));
    EXPECT_NE(app.ReadRecentFile(0), p[4]);
}

} // namespace
