// afx/FileDialog.h
// CFileDialog: the system's Explorer-style open and save dialogs with a
// hook. The object is the hook's child dialog inside the system's frame
// (its parent window), so a derived class handles that child's messages
// in its map, starting with OnInitDialog and WM_DESTROY.
// Invariants:
//  (1) the object is attached to the child dialog from the hook's
//      WM_INITDIALOG until the child's WM_NCDESTROY;
//  (2) the filter is given as "text|pattern|text|pattern||" (bars, as the
//      language library keeps it) and handed to the system with zeros;
//  (3) the file-name buffer holds at least MAX_PATH characters, and
//      64 KB of characters for a multiple selection, so a chosen name is
//      never cut; after a multiple selection the names are read with
//      GetStartPosition / GetNextPathName.
// Calls: comdlg32, the afx window layer.
#ifndef KYV_AFX_FILEDIALOG_H
#define KYV_AFX_FILEDIALOG_H

#include "afx/Dialog.h"

#include <commdlg.h>
#include <vector>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    OPENFILENAMEW m_ofn;            // handed to the system; the caller may change it before DoModal
    BOOL m_bOpenFileDialog;         // TRUE open, FALSE save

    // IDOK when a file was chosen, IDCANCEL when not (also on an error of
    // the system dialog, whose code CommDlgExtendedError keeps).
    INT_PTR DoModal() override;

    // The chosen path: folder and name.
    CString GetPathName() const;
    // Name with extension, extension alone, name without extension.
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // Multiple selection (3): the first position, then each path in turn
    // (the position becomes null after the last).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // The system's frame around the child dialog (its parent).
    CWnd* GetFrame() const { return m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr; }

protected:
    std::vector<wchar_t> m_fileBuffer;   // (3)
    std::vector<wchar_t> m_filter;       // (2), zero-separated
    CString m_strDefExt;
    CString m_strTitle;                  // dialog title, empty = the system's
    friend UINT_PTR CALLBACK AfxFileDialogHook(HWND, UINT, WPARAM, LPARAM);
};

#endif
