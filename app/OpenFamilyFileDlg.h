// app/OpenFamilyFileDlg.h
// COpenFamilyFileDlg (template 386 of the language library): the family
// file open dialog. Under the file list it shows the selected family
// file's date and time and its highest individual and marriage numbers,
// or says that the file is no readable family file (1382) or is in use by
// another program (1384). Its disk-search button (1318) runs the disk
// search; a file chosen there ends the dialog as if it had been opened.
// Calls: the file-info dialog base, the storage engine's header probe.
#ifndef KYV_APP_OPENFAMILYFILEDLG_H
#define KYV_APP_OPENFAMILYFILEDLG_H

#include <string>
#include <vector>

#include "ui/FileInfoDlg.h"

const UINT kOpenFamilyFileTemplate = 386;

class COpenFamilyFileDlg : public CFileInfoDlg {
    DECLARE_DYNAMIC(COpenFamilyFileDlg)
public:
    COpenFamilyFileDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter,
                       CWnd* pParentWnd = nullptr);

    CString m_strFileDate;        // control 1371
    CString m_strHighestRin;      // control 1374
    CString m_strHighestMrin;     // control 1377
    int m_bFoundBySearch = 0;     // the disk search chose a file
    CString m_strFoundPath;       // the file it chose
    std::vector<std::wstring> m_searchRoots;   // where the disk search looks; empty: the fixed drives

    // IDOK when the dialog ended with OK or the search chose a file.
    INT_PTR DoModal() override;
    // The searched path when there is one, else the chosen one.
    CString GetChosenPath() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int CheckFile(const std::wstring& path) override;
    void ShowFileInfo(int state, const std::wstring& path) override;
};

// The information state of a family file: 0 with the three texts filled
// for a readable ".kyv" file, 2 for one locked by another program, else 1.
int ReadFamilyFileInfo(const std::wstring& path, CString& date, CString& highestRin, CString& highestMrin);

#endif
