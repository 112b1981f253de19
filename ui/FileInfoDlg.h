// ui/FileInfoDlg.h
// CFileInfoDlg: an open dialog with an extra area from the language
// library under the file list that tells about the file currently
// selected (state 0: the information controls 1369-1381), or says that it
// cannot be read (state 1: control 1382) or is in use (state 2: control
// 1384). Derived dialogs say what a file is (CheckFile) and fill the
// information (ShowFileInfo).
// Also COkTextFileDlg, a plain open or save dialog whose OK button may
// carry another text.
// Invariants:
//  (1) the area is brought up to date whenever the selected name or the
//      folder changes; an empty path, a pattern ('*', '?'), a missing file
//      and a folder all give state 1 without CheckFile being asked.
// Calls: the file dialog base.
#ifndef KYV_UI_FILEINFODLG_H
#define KYV_UI_FILEINFODLG_H

#include <string>

#include "ui/FileDialogU.h"

enum FileInfoState { kFileInfoShown = 0, kFileInfoUnreadable = 1, kFileInfoInUse = 2 };

// The state of (1) for a path, asking `check` only for an existing file.
template <class Check>
int FileInfoStateFor(const std::wstring& path, Check check)
{
    if (path.empty() || path.find_first_of(L"*?") != std::wstring::npos)
        return kFileInfoUnreadable;
    DWORD attr = ::GetFileAttributesW(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY))
        return kFileInfoUnreadable;
    return check(path);
}

class CFileInfoDlg : public CFileDialogU {
    DECLARE_DYNAMIC(CFileInfoDlg)
public:
    // templateId: the extra area in the language library; helpTable: pairs
    // of control and help ids ending with 0 (may be null).
    CFileInfoDlg(UINT templateId, const DWORD* helpTable, BOOL bOpenFileDialog, LPCWSTR lpszDefExt,
                 LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd);

    const wchar_t* m_pszOkText = nullptr;   // replaces the OK button's text when set
    const DWORD* m_pHelpTable;
    int m_nState = -1;                      // the state shown last

    BOOL OnInitDialog() override;
    // Shows the area for a state: 0 the information, 1 control 1382, 2 1384.
    virtual void ShowFileInfo(int state, const std::wstring& path);
    // The state for an existing file; the base says it cannot be read.
    virtual int CheckFile(const std::wstring& path) { return kFileInfoUnreadable; }
    // The path the system dialog has selected now.
    std::wstring GetCurrentPath() const;
    // Re-checks the selected path and shows the area (1).
    void UpdateFileInfo();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class COkTextFileDlg : public CFileDialogU {
    DECLARE_DYNAMIC(COkTextFileDlg)
public:
    using CFileDialogU::CFileDialogU;
    const wchar_t* m_pszOkText = nullptr;   // replaces the OK button's text when set
    BOOL OnInitDialog() override;
};

#endif
