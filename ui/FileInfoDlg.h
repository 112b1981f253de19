// ui/FileInfoDlg.h
// CFileInfoDlg: an open dialog with an extra area from the language
// library under the file list that tells about the file currently chosen:
// its information (state 0), a note that it cannot be read (state 1,
// control 1382) or that it is in use (state 2, control 1384). Subclasses
// say what a file's state is (CheckFile) and fill the information texts
// (ShowFileInfo). The family-file and picture open dialogs derive from it.
// Invariants:
//  (1) whenever the chosen name or the folder changes, exactly one of the
//      three states is shown;
//  (2) an empty path, a pattern ("*" or "?"), a missing path and a folder
//      are state 1 without asking the subclass.
// Calls: ui/FileDialogU, the common dialog's CDM_ and CDN_ messages.
#ifndef KYV_UI_FILEINFODLG_H
#define KYV_UI_FILEINFODLG_H

#include "ui/FileDialogU.h"

#include <string>

class CFileInfoDlg : public CFileDialogU {
    DECLARE_DYNAMIC(CFileInfoDlg)
public:
    // The template comes from the current resource module (the language
    // library). helpTable: control and help id pairs ending with 0, answered
    // on WM_HELP; null or empty leaves WM_HELP to the base handling.
    CFileInfoDlg(UINT templateId, const DWORD* helpTable, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                 LPCWSTR lpszFilter, CWnd* pParentWnd);

    const wchar_t* m_pszOkText = nullptr;   // replaces the OK button's text when set

    // State 0 shows the information controls 1369-1381, 1 the note 1382,
    // 2 the note 1384.
    virtual void ShowFileInfo(int state, const wchar_t* path);
    // The state of an existing file: the base says 1 (no information).
    virtual int CheckFile(const wchar_t* path);
    // Checks the dialog's current path and shows its state (1, 2).
    void UpdateFileInfo();
    // The path the dialog would open now (folder and typed or chosen name).
    std::wstring GetCurrentPath() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnHelpMessage(WPARAM wParam, LPARAM lParam);
    const DWORD* m_pHelpTable;
    DECLARE_MESSAGE_MAP()
};

#endif
