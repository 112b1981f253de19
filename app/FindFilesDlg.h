// app/FindFilesDlg.h
// The disk search for family files: the search dialog (template 327) that
// shows the folder being searched, the files examined and the family files
// found while the walk runs, and the list of the files found (template
// 328) from which the user picks one. Used by the start-up dialog and the
// family-file open dialog through FindFamilyFiles.
// Calls: the walk (FamilyFileSearch.h), the column list box, the program's
// message box.
#ifndef KYV_APP_FINDFILESDLG_H
#define KYV_APP_FINDFILESDLG_H

#include <string>
#include <vector>

#include "app/FamilyFileSearch.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "winshim/PrivateMessages.h"

class CFindFilesDlg : public CKyvDialog, private IFamilyFileSearchHost {
public:
    explicit CFindFilesDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    // Sets the cancel flag only; the walk stops at its next check.
    void OnCancel() override;
    void OnOK() override {}

    std::vector<std::wstring> m_roots;   // where to search; empty: the fixed drives
    CFamilyFileSearch m_search;          // owns the found-file records
    bool m_bCancel = false;

protected:
    LRESULT OnStartSearch(WPARAM, LPARAM);
    bool Cancelled() override;
    void EnteringFolder(const std::wstring& shown) override;
    void Tick(unsigned long examined) override;
    void Found(const FoundFamilyFile& file, unsigned long count) override;

    bool m_bRunning = false;

    DECLARE_MESSAGE_MAP()
};

class CFoundFilesDlg : public CKyvDialog {
public:
    CFoundFilesDlg(const std::vector<FoundFamilyFile>& files, std::wstring& chosen, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CColumnListBox m_list;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<FoundFamilyFile>& m_files;   // not owned
    std::wstring& m_chosen;
};

// Searches the roots (empty: every fixed drive) and lets the user choose a
// file found: true with its path in `path`. Nothing found (and not
// cancelled): message 3264 and false.
bool FindFamilyFiles(std::wstring& path, CWnd* parent, const std::vector<std::wstring>& roots = {});

#endif
