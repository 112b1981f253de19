// app/BackupRestore.cpp
// The Backup and Restore commands (see BackupRestore.h).
#include "app/BackupRestore.h"

#include <shlobj.h>

#include <cwchar>

#include "base/BackupArchive.h"
#include "base/Progress.h"
#include "base/SafeReplace.h"
#include "db/engine/JournalSettle.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "ui/WindowPaths.h"
#include "ui/Progress.h"

namespace {


// The program's progress window as the archive code's progress display.
class CArchiveProgress : public IProgress {
public:
    explicit CArchiveProgress(UINT captionId) : m_window(captionId) {}
    // Creates the window, shown over its owner; false when it cannot be made.
    bool Create()
    {
        if (!m_window.Create(GetMainFrame()))
            return false;
        CenterWindowOnParent(m_window.m_hWnd);
        m_window.ShowWindow(SW_SHOW);
        m_window.UpdateWindow();
        return true;
    }
    HWND Window() const { return m_window.m_hWnd; }
    void SetRange(int low, int high) override { m_window.SetRange(low, high); }
    void SetPosition(int pos) override { m_window.SetPos(pos); }
    void SetStatusId(UINT id) override { m_window.SetStatusId(id); }
    int IsCancelled() override { return m_window.PollCancel() != 0; }

private:
    CProgressWindow m_window;
};

// Type bits of a result message: none for success, the exclamation icon
// for a failure.
UINT ResultType(int code) { return code == 0 ? MB_OK : MB_OK | MB_ICONEXCLAMATION; }

bool SamePath(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// The question for a disk of a backup over removable disks, standing over
// the progress window.
DiskQuestion AskForDiskOver(const CArchiveProgress& progress)
{
    return [&progress](UINT id, int number, int other) {
        CString text;
        text.Format(id, number, other);
        return ShowMessageBox(progress.Window(), text, nullptr, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
    };
}

} // namespace

// ---- The two roads ----------------------------------------------------------

int BackupFamilyFile(const std::wstring& familyFile, const std::wstring& archive)
{
    int code;
    {
        CArchiveProgress progress(IDS_BACKUP_PROGRESS_CAPTION);
        if (!progress.Create())
            code = kBackupWriteTargetFailed;
        else if (HasExtension(familyFile, L".kyv") && !K5_SettleJournal(familyFile.c_str()))
            code = kBackupCannotOpen;   // keeps (4): a commit that stopped partway is never packed
        else
            code = ZipFamilyFile(familyFile, archive, &progress, AskForDiskOver(progress));
    }
    PumpMessages();
    UINT id = code >= 0 && code <= 11 ? IDS_BACKUP_RESULT_FIRST + code : IDS_BACKUP_RESULT_OTHER;
    ShowMessageId(id, ResultType(code));
    return code;
}

int RestoreFamilyFile(const std::wstring& archive, const std::wstring& target)
{
    int code;
    {
        CArchiveProgress progress(IDS_RESTORE_PROGRESS_CAPTION);
        // The question for a further volume stands over the progress window.
        auto askForVolume = [&progress](int volume, const std::wstring& path) {
            CString text;
            text.Format(IDS_BACKUP_NEXT_VOLUME, volume, FileNameOf(path).c_str());
            return ShowMessageBox(progress.Window(), text, nullptr, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
        };
        // Keeps (5): the journal of the file the restore replaces is
        // settled into it first, so a failed restore leaves that file whole.
        if (HasExtension(target, L".kyv"))
            K5_SettleJournal(target.c_str());
        // Without a window nothing is restored: never a success without
        // extracting.
        code = progress.Create()
                   ? RestoreBackupFile(archive, target, &progress, askForVolume, AskForDiskOver(progress))
                   : kBackupNoMemory;
        // A journal that could not be settled belongs to the old contents,
        // never to the restored file.
        if (code == kBackupDone && !K5_RemoveJournal(target.c_str()))
            code = kBackupWriteTargetFailed;
    }
    UINT id = code >= 0 && code <= 11 ? IDS_RESTORE_RESULT_FIRST + code : IDS_RESTORE_RESULT_OTHER;
    ShowMessageBoxIds(GetMainWindowHandle(), id, 0, ResultType(code));
    return code;
}

// ---- Names and folders --------------------------------------------------------

std::wstring DefaultBackupName(const std::wstring& familyFile)
{
    if (familyFile.empty())
        return L"*.zip";
    std::wstring name = FileNameOf(familyFile);
    size_t dot = name.find_last_of(L'.');
    return (dot == std::wstring::npos ? name : name.substr(0, dot)) + L".zip";
}

std::wstring RestoreTargetPath(const std::wstring& archive, const std::wstring& dataFolder,
                               const std::wstring& openFileFolder, const std::wstring& documentsFolder)
{
    size_t slash = archive.find_last_of(L'\\');
    size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    size_t dot = archive.find_last_of(L'.');
    std::wstring base = archive.substr(start, dot == std::wstring::npos || dot < start ? std::wstring::npos : dot - start);
    std::wstring folder = !dataFolder.empty() ? dataFolder : !openFileFolder.empty() ? openFileFolder : documentsFolder;
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + base + L".kyv";
}

// ---- The commands -------------------------------------------------------------

namespace {

// The backup's save dialog for a family file.
ArchiveDialogSetup BackupDialogSetup(IBackupHost& host, const std::wstring& familyFile)
{
    return ArchiveDialogSetup{true, L"zip", DefaultBackupName(familyFile), 0x1004, IDS_BACKUP_FILTER,
                              IDS_BACKUP_TITLE, IDS_BACKUP_OK_TEXT, host.FolderSetting(L"Backup")};
}

} // namespace

int BackUpOtherFamilyFile(IBackupHost& host, const std::wstring& familyFile)
{
    std::wstring archive;
    if (!host.ChooseArchive(BackupDialogSetup(host, familyFile), archive))
        return -1;
    return BackupFamilyFile(familyFile, archive);
}

void RunBackupCommand(IBackupHost& host)
{
    if (!CheckEditPassword())
        return;
    std::wstring open = host.OpenFamilyFilePath();
    if (!open.empty())
        host.SetInfoBoxShown(false);
    const ArchiveDialogSetup setup = BackupDialogSetup(host, open);
    std::wstring archive;
    if (host.ChooseArchive(setup, archive)) {
        if (open.empty()) {
            BackupFamilyFile(open, archive);   // reports that there is nothing to back up
            return;
        }
        host.SetViewFileOpen(false);
        bool logOn = K5_GetChangeLogEnabled() != 0;
        K5_CloseFileSimple();
        int code = BackupFamilyFile(open, archive);
        if (code == kBackupDone && logOn)   // keeps (1)
            K5_LogChange('B', 'A', 0, 0, archive.c_str());
        if (K5_OpenFileDefault(open.c_str()) <= 0) {
            CString text;
            text.Format(IDS_FILE_CANNOT_OPEN_NAMED, open.c_str());
            ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
            host.CloseDocument();
            return;
        }
        host.SetViewFileOpen(true);
        if (code == kBackupDone)
            K5_SetModificationCount(0);
    }
    if (!open.empty())
        host.SetInfoBoxShown(true);
}

void RunRestoreCommand(IBackupHost& host)
{
    host.SetInfoBoxShown(false);
    std::wstring open = host.OpenFamilyFilePath();
    ArchiveDialogSetup setup{false, L"zip", L"*.zip", 0x801014, IDS_RESTORE_FILTER, IDS_RESTORE_TITLE,
                           IDS_RESTORE_OK_TEXT, host.FolderSetting(L"Backup")};
    std::wstring archive;
    if (!host.ChooseArchive(setup, archive)) {
        host.SetInfoBoxShown(true);
        return;
    }
    std::wstring target = RestoreTargetPath(archive, host.FolderSetting(L"Data"), FolderOf(open),
                                            (LPCWSTR)GetSpecialFolderPath(CSIDL_PERSONAL));
    bool replacesOpen = !open.empty() && SamePath(target, open);
    if (!replacesOpen) {
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            CString text;
            text.Format(IDS_RESTORE_OVERWRITE, target.c_str());
            if (ShowMessageBox(GetMessageBoxOwner(), text, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                host.SetInfoBoxShown(true);
                return;
            }
        }
    } else {
        if (ShowMessageId(IDS_RESTORE_OVER_OPEN_FILE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        host.CloseFamilyFileWithoutBackupOffer();
    }
    if (RestoreFamilyFile(archive, target) != kBackupDone) {
        if (replacesOpen)   // keeps (2): the old file is back as it was
            host.OpenFamilyFile(open);
        host.SetInfoBoxShown(true);
        return;
    }
    if (!host.OpenFamilyFile(target))
        return;
    if (K5_GetChangeLogEnabled())
        K5_LogChange('X', 'A', 0, 0, target.c_str());
    LONG first = K5_GetRIN(1, kRinIndividual, kNavThisOrNext);
    if (first <= 0)
        first = K5_GetRIN(1, kRinIndividual, kNavThisOrPrevious);
    host.ShowIndividual(first);
    host.ReloadFamilyFileSettings();
    host.SetInfoBoxShown(true);
}
