// app/ShellBackupHost.h
// The application shell's side of the Backup and Restore commands
// (app/BackupRestore.h): their file dialogs, closing and reopening the
// family file through the application, and the views' refresh.
// Calls: the application object, the save and open dialogs.
#ifndef KYV_APP_SHELLBACKUPHOST_H
#define KYV_APP_SHELLBACKUPHOST_H

#include "app/BackupRestore.h"

class CJXApp;

class CShellBackupHost : public IBackupHost {
public:
    explicit CShellBackupHost(CJXApp& app) : m_app(app) {}
    std::wstring OpenFamilyFilePath() override;
    std::wstring FolderSetting(const wchar_t* key) override;
    void SetInfoBoxShown(bool) override {}   // no pedigree view yet
    void SetViewFileOpen(bool open) override;
    bool ChooseArchive(const ArchiveDialogSetup& setup, std::wstring& path) override;
    void CloseFamilyFileWithoutBackupOffer() override;
    bool OpenFamilyFile(const std::wstring& path) override;
    void CloseDocument() override;
    void ShowIndividual(LONG rin) override;
    void ReloadFamilyFileSettings() override;

private:
    CJXApp& m_app;
};

#endif
