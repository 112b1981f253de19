// ui/SaveDlg.h
// CSaveDlg, the save dialog of every file the program writes. It completes
// the extension from the chosen filter, refuses the names of files the
// caller lists (for example the files open in the program) and asks itself
// before an existing file is overwritten.
// Invariants:
//  (1) each filter entry has one extension (".kyv") or none: a pattern
//      holding '*', ';' or '?' after its first dot has none;
//  (2) a refused name is compared by its full long path, without regard to
//      case, so a short (8.3) or relative spelling of an open file is
//      refused too;
//  (3) the dialog closes only with a completed path that is not refused and
//      either does not exist or was confirmed.
// Calls: the file dialog base, the program's message box, the language
// library's strings 5277, 5278, 5840.
#ifndef KYV_UI_SAVEDLG_H
#define KYV_UI_SAVEDLG_H

#include <string>
#include <vector>

#include "ui/FileDialogU.h"

// The extension of each entry of a filter "text|pattern|text|pattern||",
// "" where the entry has none (1).
std::vector<std::wstring> GetFilterExtensions(const wchar_t* filter);

// The chosen name completed for filter entry filterIndex (1-based): a name
// without extension gets the entry's; with `complete`, a default extension
// and a typed extension that differs from it and belongs to no entry, the
// entry's extension is appended too.
std::wstring CompleteSaveName(const std::wstring& chosen, const std::wstring& defaultExt,
                              const std::vector<std::wstring>& filterExts, int filterIndex, bool complete);

// The full long form of a path, for comparing (2); the path itself when it
// cannot be resolved.
std::wstring GetComparablePath(const std::wstring& path);
// True when the path names one of the refused files (2).
bool IsRefusedName(const std::wstring& path, const std::vector<std::wstring>& refused);

class CSaveDlg : public CFileDialogU {
    DECLARE_DYNAMIC(CSaveDlg)
public:
    CSaveDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd = nullptr);

    CString m_strPath;                  // the accepted path (3)
    CString m_strDefaultExt;            // "." + default extension, empty when none
    std::vector<std::wstring> m_filterExts;   // per filter entry (1)
    int m_bCompleteExt = 1;             // append the filter's extension to a foreign one
    int m_nReserved = 0;
    const wchar_t* m_pszOkText = nullptr;     // replaces the OK button's text when set
    const std::vector<std::wstring>* m_pRefused = nullptr;   // not owned

    BOOL OnInitDialog() override;
    // Completes and checks the chosen name; TRUE keeps the dialog open.
    virtual BOOL OnFileNameOK(const std::wstring& chosen, int filterIndex);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    std::wstring m_filterText;          // the filter as passed, for (1)
};

// Runs a save dialog of a report file that starts in the user's report
// folder; true with the chosen path, false when the user cancelled.
bool RunSaveDlgInReportFolder(CSaveDlg& dlg, CString& path);

#endif
