// app/ShellBackupHost.cpp
// See ShellBackupHost.h.
#include "app/ShellBackupHost.h"

#include "afx/View.h"
#include "app/JXApp.h"
#include "views/JXDoc.h"
#include "db/engine/K5.h"
#include "ui/FileInfoDlg.h"
#include "ui/Profile.h"
#include "ui/SaveDlg.h"

namespace {

// Repaints every view of the open family file.
void RedrawViews(CJXApp& app)
{
    // Null entries and views without a window are passed over. Invalidate only marks the area; the
    // painting follows when the window handles its paint message.
    for (CView* v : app.m_pViews)
        if (v && v->m_hWnd)
            v->Invalidate();
}

} // namespace

std::wstring CShellBackupHost::OpenFamilyFilePath()
{
    // The open flag decides, not the path text; an empty result tells the caller that no family
    // file is open.
    return m_app.m_bFileOpen ? m_app.m_strFilePath : std::wstring();
}

std::wstring CShellBackupHost::FolderSetting(const wchar_t* key)
{
    return Profile().GetString(L"Folders", key, L"");
}

// The flag is ignored: opening and closing both just repaint the views.
void CShellBackupHost::SetViewFileOpen(bool)
{
    RedrawViews(m_app);
}

bool CShellBackupHost::ChooseArchive(const ArchiveDialogSetup& setup, std::wstring& path)
{
    // These strings must outlive DoModal, because the dialog structure receives pointers into them
    // and not copies.
    CString filter, title, okText;
    filter.LoadString(setup.filterId);
    // An id of 0 means no text was asked for; the string stays empty and run then leaves the
    // dialog's own title or OK text in place.
    if (setup.titleId)
        title.LoadString(setup.titleId);
    if (setup.okTextId)
        okText.LoadString(setup.okTextId);
    const wchar_t* name = setup.fileName.empty() ? nullptr : setup.fileName.c_str();
    // Either dialog gets the same title, folder and OK text.
    auto run = [&](auto& dlg) {
        if (!title.IsEmpty())
            dlg.m_ofn.lpstrTitle = title;
        if (!setup.folder.empty())
            dlg.m_ofn.lpstrInitialDir = setup.folder.c_str();
        dlg.m_pszOkText = okText.IsEmpty() ? nullptr : (const wchar_t*)okText;
        return dlg.DoModal() == IDOK;
    };
    // The two dialogs report the chosen file differently, through m_strPath here and GetPathName
    // below. In both cases path is written only after OK, so a cancelled dialog leaves the
    // caller's value as it was.
    if (setup.save) {
        CSaveDlg dlg(setup.defaultExtension, name, setup.flags, filter, m_app.m_pMainWnd);
        if (!run(dlg))
            return false;
        path = (const wchar_t*)dlg.m_strPath;
        return true;
    }
    COkTextFileDlg dlg(TRUE, setup.defaultExtension, name, setup.flags, filter, m_app.m_pMainWnd);
    if (!run(dlg))
        return false;
    path = (const wchar_t*)dlg.GetPathName();
    return true;
}

void CShellBackupHost::CloseFamilyFileWithoutBackupOffer()
{
    // Both flags must be set before the first close call and put back after the last, since they
    // are meant to cover the whole closing. The documents go before the family file they show.
    m_app.m_bSuppressBackupOffer = 1;
    m_app.m_nViewSync = 0;
    m_app.CloseAllDocuments(FALSE);
    m_app.CloseFamilyFile();
    m_app.m_nViewSync = 1;
    m_app.m_bSuppressBackupOffer = 0;
}

bool CShellBackupHost::OpenFamilyFile(const std::wstring& path)
{
    // A backup closes the engine's file under the open views and reopens it;
    // a restore has closed everything and opens the restored file anew.
    if (m_app.m_bFileOpen && path == m_app.m_strFilePath) {
        // Only the engine's file is reopened here; the documents and views stay and need just a
        // repaint. A result of 0 or less counts as failure.
        if (K5_OpenFileDefault(path.c_str()) > 0) {
            RedrawViews(m_app);
            return true;
        }
        return false;
    }
    return m_app.SwitchToFamilyFile(path) != 0;
}

void CShellBackupHost::CloseDocument()
{
    // Unlike the closing above, this does not call CloseFamilyFile but resets the file state
    // itself. Afterwards OpenFamilyFilePath answers empty, and OpenFamilyFile goes through
    // SwitchToFamilyFile.
    m_app.m_nViewSync = 0;
    m_app.CloseAllDocuments(FALSE);
    m_app.m_bFileOpen = 0;
    m_app.m_strFilePath.clear();
    m_app.m_strFileFolder.clear();
    m_app.m_nViewSync = 1;
}

void CShellBackupHost::ShowIndividual(LONG)
{
    RedrawViews(m_app);
}

void CShellBackupHost::ReloadFamilyFileSettings()
{
    // Without a settings object there is nothing to reload, and the call does nothing.
    if (m_app.m_pFileSettings) {
        m_app.m_pFileSettings->LoadHeaderValues(1);
        m_app.m_pFileSettings->LoadSubmitter();
    }
}
