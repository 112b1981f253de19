// app/StartupDlg.h
// The start-up dialog (template 330), shown when the program starts without
// an open family file: open a family file (1475), make a new one (1476), or
// search the disks for one (1477; the dialog ends with IDOK and the path
// when the search chose a file, and stays open otherwise). Enter presses
// the button that has the focus. Escape ends it with IDCANCEL.
// Calls: the disk search (FindFilesDlg.h), the dialog base.
#ifndef KYV_APP_STARTUPDLG_H
#define KYV_APP_STARTUPDLG_H

#include <string>
#include <vector>

#include "app/InfoTexts.h"
#include "ui/KyvDialog.h"

class CStartupDlg : public CKyvDialog {
public:
    explicit CStartupDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    std::wstring m_strPath;                // the file the disk search chose
    std::vector<std::wstring> m_roots;     // where the disk search looks; empty: the fixed drives

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void EndWith(int result);

    CTitleFont m_title;
};

// Runs the dialog modally and returns its result; a test installs its own
// runner (null puts DoModal back) and gets the previous one.
using StartupDialogRunner = INT_PTR (*)(CStartupDlg& dlg);
StartupDialogRunner SetStartupDialogRunner(StartupDialogRunner runner);
INT_PTR RunStartupDialog(CStartupDlg& dlg);

#endif
