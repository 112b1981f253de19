// app/BackupRestore.h
// The Backup (32789) and Restore (32790) commands: names and folders, the
// questions, the progress window, the result messages and the change log.
// The packing and unpacking are base/BackupArchive's; what belongs to the
// application shell (its dialogs, views, info box, opening and closing of
// documents) is reached through IBackupHost, which the shell implements, so
// each command handler is one call: RunBackupCommand or RunRestoreCommand.
// Invariants:
//  (1) a backup logs "B" and resets the count of modified closes only when
//      it succeeded; the family file is reopened after every backup, and a
//      failed reopen is reported and the document closed;
//  (2) a restore that fails or is cancelled changes no file (base/) and
//      reopens the family file it closed; one that succeeds opens the
//      restored file, logs "X" and shows its first individual;
//  (3) every message goes through the program's message box, the volume
//      question (3841) and the questions for the disks of a backup over
//      removable disks included;
//  (4) a backup settles the family file's commit journal before it reads
//      the file (K5_SettleJournal): a hot journal is played back first, and
//      one that cannot be is a failure (5), never a packed half-commit;
//  (5) a restore settles the target's journal before it replaces the
//      target, and a successful restore leaves no journal beside it: an old
//      journal is never played over the restored file.
// Calls: base/BackupArchive, the K5_ functions, ui/ progress window and
// message box.
#ifndef KYV_APP_BACKUPRESTORE_H
#define KYV_APP_BACKUPRESTORE_H

#include <windows.h>

#include <string>

// What the open or save dialog of a command is given.
struct ArchiveDialogSetup {
    bool save;                 // the save dialog (backup), else the open dialog (restore)
    const wchar_t* defaultExtension;   // "zip"
    std::wstring fileName;     // proposed name ("Smith.zip", "*.zip")
    DWORD flags;               // OFN_ flags
    UINT filterId;             // filter string
    UINT titleId;
    UINT okTextId;             // text of the OK button
    std::wstring folder;       // initial folder, empty for the dialog's own
};

// The application shell's side of the two commands.
class IBackupHost {
public:
    virtual ~IBackupHost() = default;
    // Full path of the open family file, empty when none is open.
    virtual std::wstring OpenFamilyFilePath() = 0;
    // A key of the settings section `Folders` ("Backup", "Data").
    virtual std::wstring FolderSetting(const wchar_t* key) = 0;
    // Hides or shows the pedigree view's info box around the command.
    virtual void SetInfoBoxShown(bool shown) = 0;
    // The family view's file-open flag: cleared (after a repaint) while the
    // file is closed for the backup, set again (with an invalidate) after.
    virtual void SetViewFileOpen(bool open) = 0;
    // Shows the dialog; true with the chosen path on OK.
    virtual bool ChooseArchive(const ArchiveDialogSetup& setup, std::wstring& path) = 0;
    // Sets the suppress-backup-offer flag and sends Close (32806).
    virtual void CloseFamilyFileWithoutBackupOffer() = 0;
    // Probes the file's kind, converts an older file, opens it, puts it on
    // the recent-file list and opens its view; false when it did not open.
    virtual bool OpenFamilyFile(const std::wstring& path) = 0;
    // Closes the current document after its file could not be reopened.
    virtual void CloseDocument() = 0;
    // Deletes the document's selection and shows the individual in the
    // family or pedigree view.
    virtual void ShowIndividual(LONG rin) = 0;
    // Reloads the submitter and header values of the family file settings.
    virtual void ReloadFamilyFileSettings() = 0;
};

// ---- The two roads with their progress window and message ----------------

// Packs the family file into the archive inside a progress window (caption
// 3842) and shows the result (3860 + code, 3873 for others); the code.
int BackupFamilyFile(const std::wstring& familyFile, const std::wstring& archive);
// Restores the target from the archive inside a progress window (caption
// 3845), asking for further .bak volumes, and shows the result (3848 +
// code, 3872 for others) with the main window as owner; the code.
int RestoreFamilyFile(const std::wstring& archive, const std::wstring& target);

// ---- Names and folders ----------------------------------------------------

// The family file's name without folder and extension, then ".zip"; "*.zip"
// when no file is open.
std::wstring DefaultBackupName(const std::wstring& familyFile);
// The target of a restore: the first non-empty of the data folder, the open
// file's folder and the documents folder, a backslash, the archive's name
// between its last backslash and its last dot, and ".kyv".
std::wstring RestoreTargetPath(const std::wstring& archive, const std::wstring& dataFolder,
                               const std::wstring& openFileFolder, const std::wstring& documentsFolder);

// ---- The commands ---------------------------------------------------------

void RunBackupCommand(IBackupHost& host);
void RunRestoreCommand(IBackupHost& host);
// A family file that is not the open one (check and repair's Backup
// button): the backup's save dialog, then the archive packed; the code, -1
// for Cancel.
int BackUpOtherFamilyFile(IBackupHost& host, const std::wstring& familyFile);

#endif
