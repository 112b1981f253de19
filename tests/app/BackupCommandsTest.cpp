// tests/app/BackupCommandsTest.cpp
// The Backup and Restore commands on a real family file, with a recording
// stand-in for the application shell and the program's message box
// captured: names, folders and questions; the change log and the count of
// modified closes; a failed restore that leaves the open file as it was and
// reopens it; a commit journal left hot beside the file (settled before a
// backup reads the file; never played over a restored file); the .bak
// volume question; a backup over two simulated removable disks and its
// restore; and the screenshot of that
// question over the progress window (artefacts/restore-bak-volume.png).
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "afx/ByteOrder.h"
#include "app/BackupRestore.h"
#include "base/BackupArchive.h"
#include "base/DiskMedium.h"
#include "base/ZipFormat.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "tests/app/HotJournal.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/WindowShot.h"
#include "tests/support/TestPaths.h"
#include "ui/MessageBox.h"

namespace {

struct Box {
    std::wstring text;
    UINT type;
};
std::vector<Box> g_boxes;
std::deque<int> g_answers;                                   // IDOK when empty
std::function<int(const wchar_t*, UINT, HWND)> g_onBox;      // takes over when set

int CaptureBox(HWND owner, const wchar_t* text, const wchar_t*, UINT type)
{
    g_boxes.push_back({text ? text : L"", type});
    if (g_onBox)
        return g_onBox(text, type, owner);
    if (g_answers.empty())
        return IDOK;
    int a = g_answers.front();
    g_answers.pop_front();
    return a;
}

std::wstring Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return (LPCWSTR)s;
}

// The shell's side, recorded.
class FakeHost : public IBackupHost {
public:
    std::wstring open, backupFolder, dataFolder, chosen;
    bool choose = true;
    std::vector<std::string> calls;
    ArchiveDialogSetup setup{};
    LONG shown = -1;

    std::wstring OpenFamilyFilePath() override { return open; }
    std::wstring FolderSetting(const wchar_t* key) override
    {
        return wcscmp(key, L"Backup") == 0 ? backupFolder : wcscmp(key, L"Data") == 0 ? dataFolder : L"";
    }
    void SetInfoBoxShown(bool s) override { calls.push_back(s ? "info on" : "info off"); }
    void SetViewFileOpen(bool o) override { calls.push_back(o ? "view open" : "view closed"); }
    bool ChooseArchive(const ArchiveDialogSetup& s, std::wstring& path) override
    {
        setup = s;
        path = chosen;
        return choose;
    }
    void CloseFamilyFileWithoutBackupOffer() override
    {
        calls.push_back("close");
        K5_CloseFile(nullptr);
        open.clear();
    }
    bool OpenFamilyFile(const std::wstring& path) override
    {
        calls.push_back("open");
        bool ok = K5_OpenFileDefault(path.c_str()) > 0;
        if (ok)
            open = path;
        return ok;
    }
    void CloseDocument() override { calls.push_back("close document"); }
    void ShowIndividual(LONG rin) override { shown = rin; }
    void ReloadFamilyFileSettings() override { calls.push_back("settings"); }
};

class BackupCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousHook = SetMessageBoxHook(CaptureBox);
        g_boxes.clear();
        g_answers.clear();
        g_onBox = nullptr;
        AfxSetResourceHandle((HINSTANCE)m_dates.Strings());
    }
    void TearDown() override
    {
        K5_CloseFile(nullptr);
        SetMessageBoxHook(m_previousHook);
        g_onBox = nullptr;
    }
    // A family file of two individuals, open, its change log on.
    std::wstring MakeFamilyFile(const std::wstring& name)
    {
        std::wstring path = m_dir.File(name);
        EXPECT_EQ(K5_CreateFile(path.c_str()), 1);
        EXPECT_EQ(K5_OpenFileDefault(path.c_str()), 1);
        for (const wchar_t* n : {L"Taro /山田/", L"Ἀλέξανδρος /Σμίθ/"}) {
            CIndividual ind;
            ind.AddName(new CName(n, kNamePrimary));
            EXPECT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
        }
        K5_SetChangeLogEnabled(1);
        K5_GetChangeLogEnabled();
        K5_SetModificationCount(3);
        return path;
    }
    std::string ChangeLog(const std::wstring& family)
    {
        return testpaths::ReadFileBytes(family.substr(0, family.size() - 1) + L"l");
    }

    DateLibraryScope m_dates;
    testpaths::ScratchDir m_dir;
    MessageBoxHook m_previousHook = nullptr;
};

} // namespace

TEST_F(BackupCommands, BackupPacksTheOpenFileLogsAndReopensIt)
{
    FakeHost host;
    host.open = MakeFamilyFile(L"山田家.kyv");
    host.backupFolder = m_dir.Path();
    CreateDirectoryW(m_dir.File(L"Backup").c_str(), nullptr);
    host.chosen = m_dir.File(L"Backup\\山田家.zip");
    RunBackupCommand(host);

    EXPECT_TRUE(host.setup.save);
    EXPECT_EQ(host.setup.fileName, L"山田家.zip");
    EXPECT_EQ(host.setup.folder, m_dir.Path());
    EXPECT_EQ(host.setup.flags, 0x1004u);
    EXPECT_EQ(host.setup.titleId, 5302u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info off", "view closed", "view open", "info on"}));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, Text(3860));
    EXPECT_EQ(g_boxes[0].type, (UINT)MB_OK);
    // The file is open again, its count of modified closes reset, the backup logged.
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
    EXPECT_EQ(K5_GetModificationCount(), 0);
    EXPECT_NE(ChangeLog(host.open).find("Bak"), std::string::npos);
    // The archive restores to a family file holding both individuals.
    K5_CloseFile(nullptr);
    EXPECT_EQ(RestoreBackupFile(host.chosen, m_dir.File(L"Copy.kyv"), nullptr, nullptr), kBackupDone);
    ASSERT_EQ(K5_OpenFileDefault(m_dir.File(L"Copy.kyv").c_str()), 1);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
}

TEST_F(BackupCommands, FailedBackupNeitherLogsNorResetsTheCount)
{
    FakeHost host;
    host.open = MakeFamilyFile(L"Σμίθ.kyv");
    host.chosen = m_dir.File(L"No such folder\\Σμίθ.zip");
    RunBackupCommand(host);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, Text(3869));
    EXPECT_EQ(g_boxes[0].type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);   // reopened
    EXPECT_EQ(K5_GetModificationCount(), 4);       // the close before the backup counts; no reset
    EXPECT_EQ(ChangeLog(host.open).find("Bak"), std::string::npos);
}

TEST_F(BackupCommands, RestoreAsksBeforeReplacingAndOpensTheRestoredFile)
{
    FakeHost host;
    std::wstring family = MakeFamilyFile(L"Smith.kyv");
    K5_CloseFile(nullptr);
    ASSERT_EQ(ZipFamilyFile(family, m_dir.File(L"Smith.zip"), nullptr), kBackupDone);
    CreateDirectoryW(m_dir.File(L"Data").c_str(), nullptr);
    host.dataFolder = m_dir.File(L"Data");
    host.chosen = m_dir.File(L"Smith.zip");
    std::wstring target = m_dir.File(L"Data\\Smith.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(target, "an older Smith.kyv"));

    // No: nothing happens.
    g_answers = {IDNO};
    RunRestoreCommand(host);
    EXPECT_FALSE(host.setup.save);
    EXPECT_EQ(host.setup.flags, 0x801014u);
    ASSERT_EQ(g_boxes.size(), 1u);
    CString question;
    question.Format(5470, target.c_str());
    EXPECT_EQ(g_boxes[0].text, (LPCWSTR)question);
    EXPECT_EQ(testpaths::ReadFileBytes(target), "an older Smith.kyv");

    // Yes: restored, opened, logged, first individual shown.
    g_boxes.clear();
    host.calls.clear();
    g_answers = {IDYES};
    RunRestoreCommand(host);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[1].text, Text(3848));
    EXPECT_TRUE(testpaths::ReadFileBytes(target) == testpaths::ReadFileBytes(family));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info off", "open", "settings", "info on"}));
    EXPECT_EQ(host.open, target);
    EXPECT_EQ(host.shown, 1);
    EXPECT_NE(ChangeLog(target).find("Res"), std::string::npos);
}

TEST_F(BackupCommands, FailedRestoreOverTheOpenFileKeepsAndReopensIt)
{
    FakeHost host;
    host.open = MakeFamilyFile(L"Jones.kyv");
    std::string before;
    {
        K5_CloseFile(nullptr);
        before = testpaths::ReadFileBytes(host.open);
        K5_OpenFileDefault(host.open.c_str());
    }
    // A damaged archive of the same name: the target is the open file.
    ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File(L"Jones.zip"), "PK\x03\x04 not really an archive"));
    host.chosen = m_dir.File(L"Jones.zip");
    g_answers = {IDYES};
    RunRestoreCommand(host);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].text, Text(5363));
    EXPECT_EQ(g_boxes[1].text, Text(3854));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info off", "close", "open", "info on"}));
    EXPECT_EQ(host.open, m_dir.File(L"Jones.kyv"));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
    K5_CloseFile(nullptr);
    EXPECT_TRUE(testpaths::ReadFileBytes(host.open) == before);
}

// A commit stopped partway leaves its journal hot beside the open file.
// The backup plays it back before it packs the file, so the archive holds
// the file as it was before that commit; when it cannot be played back
// nothing is packed (3865) and the journal stays for the next open.
TEST_F(BackupCommands, BackupSettlesAHotJournalBeforeItReadsTheFile)
{
    struct Case {
        const char* disk;
        bool keepRefusing;
        UINT message;
    };
    for (const Case& c : {Case{"the disk works again", false, 3860}, Case{"the disk still refuses", true, 3865}}) {
        SCOPED_TRACE(c.disk);
        FakeHost host;
        host.open = MakeFamilyFile(c.keepRefusing ? L"Kowalski.kyv" : L"大野.kyv");
        host.chosen = m_dir.File(c.keepRefusing ? L"Kowalski.zip" : L"大野.zip");
        std::string before;
        hotjournal::Make(host.open, before, c.keepRefusing);
        g_boxes.clear();
        RunBackupCommand(host);
        ASSERT_FALSE(g_boxes.empty());
        EXPECT_EQ(g_boxes[0].text, Text(c.message));
        hotjournal::Restore();
        K5_CloseFile(nullptr);
        if (c.keepRefusing) {
            EXPECT_EQ(GetFileAttributesW(host.chosen.c_str()), INVALID_FILE_ATTRIBUTES) << "no archive";
            EXPECT_TRUE(hotjournal::JournalBeside(host.open));
            EXPECT_EQ(host.calls.back(), "close document") << "the file could not be reopened";
            ASSERT_EQ(K5_OpenFileDefault(host.open.c_str()), 1) << "the next open plays the journal back";
            K5_CloseFileSimple();
            EXPECT_TRUE(testpaths::ReadFileBytes(host.open) == before);
            continue;
        }
        EXPECT_FALSE(hotjournal::JournalBeside(host.open));
        const std::wstring copy = m_dir.File(L"大野 restored.kyv");
        ASSERT_EQ(RestoreBackupFile(host.chosen, copy, nullptr, nullptr), kBackupDone);
        EXPECT_TRUE(testpaths::ReadFileBytes(copy) == before) << "the archive holds the file before the commit";
        ASSERT_EQ(K5_OpenFileDefault(copy.c_str()), 1);
        EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
        K5_CloseFile(nullptr);
    }
}

// Restore over a family file whose journal is hot: the journal belongs to
// the old contents. It is settled into them first (a failed restore leaves
// the old file whole), and the restored file never has it played over it,
// even when it could not be settled.
TEST_F(BackupCommands, RestoreLeavesNoOldJournalBesideTheRestoredFile)
{
    std::wstring family = MakeFamilyFile(L"Smith.kyv");
    K5_CloseFile(nullptr);
    const std::string archived = testpaths::ReadFileBytes(family);
    ASSERT_EQ(ZipFamilyFile(family, m_dir.File(L"Smith.zip"), nullptr), kBackupDone);
    ASSERT_TRUE(testpaths::WriteFileBytes(m_dir.File(L"Damaged.zip"), "PK\x03\x04 not really an archive"));
    CreateDirectoryW(m_dir.File(L"Data").c_str(), nullptr);

    struct Case {
        const wchar_t* archive;
        bool keepRefusing;   // the journal cannot be played back
        UINT message;
        bool restored;       // the target then holds the archived file, else its old contents
    };
    const Case cases[] = {
        {L"Smith.zip", false, 3848, true},
        {L"Smith.zip", true, 3848, true},
        {L"Damaged.zip", false, 3854, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "archive " << (c.archive[0] == L'S' ? "whole" : "damaged")
                                        << (c.keepRefusing ? ", journal not playable" : ""));
        FakeHost host;
        host.dataFolder = m_dir.File(L"Data");
        host.chosen = m_dir.File(c.archive);
        const std::wstring target = m_dir.File(L"Data\\") + (c.archive[0] == L'S' ? L"Smith.kyv" : L"Damaged.kyv");
        // The target: another family of that name, open, its last commit stopped partway.
        ASSERT_EQ(K5_CreateFile(target.c_str()), 1);
        ASSERT_EQ(K5_OpenFileDefault(target.c_str()), 1);
        host.open = target;
        std::string before;
        hotjournal::Make(target, before, c.keepRefusing);
        g_boxes.clear();
        g_answers = {IDYES};
        RunRestoreCommand(host);
        hotjournal::Restore();
        ASSERT_EQ(g_boxes.size(), 2u);
        EXPECT_EQ(g_boxes[0].text, Text(5363));
        EXPECT_EQ(g_boxes[1].text, Text(c.message));
        // The target is open again: the restored file, or the old one.
        EXPECT_EQ(host.open, target);
        EXPECT_FALSE(hotjournal::JournalBeside(target));
        if (c.restored)
            EXPECT_TRUE(testpaths::ReadFileBytes(target) == archived);
        else
            EXPECT_TRUE(testpaths::ReadFileBytes(target) == before) << "the old file as before its stopped commit";
        EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), c.restored ? 2 : 0);
        EXPECT_EQ(K5_GetReadOnlyState() & 1, 0);
        K5_CloseFile(nullptr);
        DeleteFileW(target.c_str());
    }
}

namespace {

// A .bak set of two volumes holding "ABABABA": codes 66, 67, 257, 259.
void WriteTwoVolumeSet(const std::wstring& first)
{
    const uint8_t block[] = {0x21, 0x10, 0xE0, 0x30, 0x30};   // the codes, 9 bits each, padded
    std::string stream = std::string("\x05\x00", 2) + std::string((const char*)block, sizeof block);
    uint8_t head[12];
    le::PutU32LE(head, 0x4B594231);
    le::PutU32LE(head + 4, 7);
    le::PutU32LE(head + 8, 8 + (uint32_t)stream.size());
    testpaths::WriteFileBytes(first, std::string((const char*)head, 12) + stream.substr(0, 3));
    std::wstring second = first;
    second.back() = L'0';
    second[second.size() - 2] = L'0';
    testpaths::WriteFileBytes(second, std::string((const char*)head, 4) + stream.substr(3));
}

// True when the window has drawn the dialog colour just inside its lower
// right corner.
bool ShowsFace(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    HDC own = GetWindowDC(hwnd);
    COLORREF c = GetPixel(own, r.right - r.left - 6, r.bottom - r.top - 6);
    ReleaseDC(hwnd, own);
    return c == GetSysColor(COLOR_BTNFACE);
}

// The newest visible dialog window of this thread other than `except`.
HWND ThreadDialogOtherThan(HWND except)
{
    struct Find {
        HWND except, found;
    } f{except, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM p) {
        auto* f = (Find*)p;
        wchar_t cls[16];
        GetClassNameW(h, cls, 16);
        if (h != f->except && IsWindowVisible(h) && wcscmp(cls, L"#32770") == 0 && !f->found)
            f->found = h;
        return TRUE;
    }, (LPARAM)&f);
    return f.found;
}

std::wstring ArtefactDir()
{
    std::wstring bin = testpaths::BinDir();
    std::wstring dir = bin.substr(0, bin.find_last_of(L'\\')) + L"\\artefacts";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

} // namespace

TEST_F(BackupCommands, BakVolumeQuestionStandsOverTheProgressWindow)
{
    std::wstring set = m_dir.File(L"山田家.bak");
    WriteTwoVolumeSet(set);
    std::wstring target = m_dir.File(L"山田家.kyv");

    // First through the capture: the question names volume 2 and its file.
    ASSERT_EQ(RestoreFamilyFile(set, target), kBackupDone);
    ASSERT_EQ(g_boxes.size(), 2u);
    CString question;
    question.Format(3841, 2, L"山田家.b00");
    EXPECT_EQ(g_boxes[0].text, (LPCWSTR)question);
    EXPECT_EQ(g_boxes[0].type, (UINT)(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(testpaths::ReadFileBytes(target), "ABABABA");

    // Cancel at the question: nothing restored, message 3856.
    g_boxes.clear();
    DeleteFileW(target.c_str());
    g_answers = {IDCANCEL};
    EXPECT_EQ(RestoreFamilyFile(set, target), kBackupCancelled);
    EXPECT_EQ(g_boxes.back().text, Text(3856));
    EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);

    // Then the real question over the real progress window, photographed.
    std::wstring png = ArtefactDir() + L"\\restore-bak-volume.png";
    DeleteFileW(png.c_str());
    static HWND s_progress;
    g_onBox = [](const wchar_t* text, UINT type, HWND owner) {
        if (!(type & MB_OKCANCEL))
            return IDOK;
        s_progress = owner;
        MessageBoxHook mine = SetMessageBoxHook(nullptr);
        SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            HWND box = ThreadDialogOtherThan(s_progress);
            // The question a little below the progress window, both in sight.
            RECT pr;
            GetWindowRect(s_progress, &pr);
            SetWindowPos(box, nullptr, pr.left + 30, pr.top + 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            for (HWND w : {s_progress, box})
                RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            // The picture is taken once both windows' faces reach the screen.
            for (int i = 0; i < 60 && !(ShowsFace(s_progress) && ShowsFace(box)); ++i) {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
                Sleep(50);
            }
            windowshot::Screenshot({s_progress, box}, L"restore-bak-volume.png");
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        int answer = ShowMessageBox(owner, text, nullptr, type);
        SetMessageBoxHook(mine);
        return answer;
    };
    EXPECT_EQ(RestoreFamilyFile(set, target), kBackupDone);
    EXPECT_NE(GetFileAttributesW(png.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_GT(testpaths::ReadFileBytes(png).size(), 3000u);
}

namespace {

// A removable drive simulated by a folder: the disk in the drive is what
// the folder holds, and every disk holds `capacity` bytes. The test takes
// a disk out (Eject: the archive's bytes, the folder emptied) and puts one
// in when the program asks for it, as a user at the drive would.
class SimulatedDrive : public IDiskMedium {
public:
    SimulatedDrive(std::wstring folder, uint64_t capacity) : m_folder(std::move(folder)), m_capacity(capacity) {}
    UINT DriveType(const std::wstring& path) override
    {
        return OnDrive(path) ? DRIVE_REMOVABLE : IDiskMedium::DriveType(path);
    }
    uint64_t FreeBytes(const std::wstring& path) override
    {
        if (!OnDrive(path))
            return IDiskMedium::FreeBytes(path);
        uint64_t used = 0;
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((m_folder + L"*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    used += (uint64_t)found.nFileSizeHigh << 32 | found.nFileSizeLow;
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        return used >= m_capacity ? 0 : m_capacity - used;
    }
    std::string Eject(const std::wstring& archive)
    {
        std::string disk = testpaths::ReadFileBytes(archive);
        DeleteFileW(archive.c_str());
        return disk;
    }
    void Insert(const std::wstring& archive, const std::string& disk)
    {
        if (!disk.empty())
            testpaths::WriteFileBytes(archive, disk);
    }

private:
    bool OnDrive(const std::wstring& path) const { return _wcsnicmp(path.c_str(), m_folder.c_str(), m_folder.size()) == 0; }
    std::wstring m_folder;   // with its closing backslash
    uint64_t m_capacity;
};

std::wstring Formatted(UINT id, int number, int other = 0)
{
    CString text;
    text.Format(id, number, other);
    return (LPCWSTR)text;
}

} // namespace

// A backup to a removable drive goes over as many disks as it needs: the
// program asks for disk 2 when disk 1 is full (and again while disk 1 is
// still in the drive, never overwriting it). The restore from the set asks
// for its last disk, then for disk 1 (naming disk 2 when that is still in
// the drive), and writes the family file byte for byte.
TEST_F(BackupCommands, ABackupOverTwoRemovableDisksIsRestoredByteForByte)
{
    // A family file that packs into several kilobytes: people with made-up names.
    const std::wstring family = m_dir.File(L"Nowak.kyv");
    ASSERT_EQ(K5_CreateFile(family.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(family.c_str()), 1);
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        std::wstring name;
        for (int k = 0; k < 12; ++k) {
            seed = seed * 1103515245u + 12345u;
            name += (wchar_t)(L'a' + (seed >> 16) % 26);
        }
        CIndividual ind;
        ind.AddName(new CName((name.substr(0, 6) + L" /" + name.substr(6) + L"/").c_str(), kNamePrimary));
        ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
    }
    K5_CloseFile(nullptr);
    const std::string familyBytes = testpaths::ReadFileBytes(family);
    ASSERT_EQ(ZipFamilyFile(family, m_dir.File(L"one piece.zip"), nullptr), kBackupDone);
    const uint64_t packed = testpaths::ReadFileBytes(m_dir.File(L"one piece.zip")).size();
    ASSERT_GT(packed, 4000u);

    const std::wstring drive = m_dir.File(L"A") + L"\\";
    ASSERT_TRUE(CreateDirectoryW(drive.c_str(), nullptr));
    SimulatedDrive medium(drive, packed * 3 / 5);
    IDiskMedium* const previous = SetDiskMedium(&medium);
    const std::wstring archive = drive + L"Nowak.zip";
    std::string shelf[2];   // the disks out of the drive
    std::vector<std::wstring> asked;
    std::vector<std::function<void()>> atQuestion;   // what the user does before OK, question by question
    g_onBox = [&](const wchar_t* text, UINT type, HWND) {
        if ((type & 0xF) == MB_OKCANCEL) {
            if (asked.size() < atQuestion.size())
                atQuestion[asked.size()]();
            asked.push_back(text);
        }
        return IDOK;
    };

    // Disk 2 is asked for, first with disk 1 still in the drive.
    atQuestion = {[] {}, [&] { shelf[0] = medium.Eject(archive); }};
    EXPECT_EQ(BackupFamilyFile(family, archive), kBackupDone);
    EXPECT_EQ(g_boxes.back().text, Text(3860));
    EXPECT_EQ(asked, (std::vector<std::wstring>{Formatted(3844, 2), Formatted(3844, 2)}));
    shelf[1] = medium.Eject(archive);
    ASSERT_GE(shelf[0].size(), 4u);
    EXPECT_EQ(le::GetU32LE((const uint8_t*)shelf[0].data()), zip::kSplitMarker) << "disk 1 opens the set";
    for (const std::string& disk : shelf)
        EXPECT_LE(disk.size(), packed * 3 / 5);
    EXPECT_GT(shelf[1].size(), 0u);

    // The restore starts with disk 1 in the drive.
    medium.Insert(archive, shelf[0]);
    asked.clear();
    atQuestion = {[&] {
                      medium.Eject(archive);
                      medium.Insert(archive, shelf[1]);
                  }, [] {},
                  [&] {
                      medium.Eject(archive);
                      medium.Insert(archive, shelf[0]);
                  }};
    const std::wstring target = m_dir.File(L"Nowak restored.kyv");
    EXPECT_EQ(RestoreFamilyFile(archive, target), kBackupDone);
    EXPECT_EQ(g_boxes.back().text, Text(3848));
    EXPECT_EQ(asked, (std::vector<std::wstring>{Text(9117), Formatted(9119, 1), Formatted(9118, 2, 1)}));
    EXPECT_TRUE(testpaths::ReadFileBytes(target) == familyBytes);

    // Cancel at the question for disk 2: no piece of it stays on the disk in the drive.
    medium.Eject(archive);
    atQuestion.clear();
    asked.clear();
    g_onBox = [](const wchar_t*, UINT type, HWND) { return (type & 0xF) == MB_OKCANCEL ? IDCANCEL : IDOK; };
    EXPECT_EQ(BackupFamilyFile(family, archive), kBackupCancelled);
    EXPECT_EQ(g_boxes.back().text, Text(3868));
    EXPECT_EQ(GetFileAttributesW(archive.c_str()), INVALID_FILE_ATTRIBUTES);
    SetDiskMedium(previous);
}
