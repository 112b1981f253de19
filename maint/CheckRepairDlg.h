// maint/CheckRepairDlg.h
// CCheckRepairDlg (template 322): the options of a check-and-repair run.
// It shows the family file to check (control 1019), lets the user choose
// another one (1017), back up the chosen file first (1479; the dialog
// stays open), and ends with IDOK (check only), 1480 (check and repair) or
// IDCANCEL (nothing runs).
// Invariants:
//  (1) the backup always concerns the file the dialog shows, never merely
//      the one that is open;
//  (2) the dialog changes nothing itself; its caller runs the check.
// Calls: ui/ dialog base, the family-file chooser and backup hooks below.
#ifndef KYV_MAINT_CHECKREPAIRDLG_H
#define KYV_MAINT_CHECKREPAIRDLG_H

#include "ui/KyvDialog.h"

#include <string>

// What the dialog and the command need of the application: choosing a
// family file (an open dialog with the given texts), choosing the report's
// path (a save dialog in a folder), and backing up a family file. The
// application installs them; tests script them. A chooser answers an empty
// path for Cancel.
struct CheckRepairUi {
    std::wstring (*ChooseFamilyFile)(UINT titleId, UINT textId) = nullptr;
    std::wstring (*ChooseReportPath)(const std::wstring& folder, const std::wstring& name, UINT textId) = nullptr;
    int (*BackUpFamilyFile)(const std::wstring& path) = nullptr;
    // Runs dialog 322 modally (null: the real dialog); its result and path.
    INT_PTR (*RunOptionsDialog)(std::wstring& path) = nullptr;
};
// Installs the application's pieces (null members: the defaults: the
// system's open and save dialogs, no backup); the previous ones.
CheckRepairUi SetCheckRepairUi(const CheckRepairUi& ui);
const CheckRepairUi& GetCheckRepairUi();

class CCheckRepairDlg : public CKyvDialog {
public:
    explicit CCheckRepairDlg(CWnd* pParent = nullptr);

    std::wstring m_path;   // in: the file proposed; out: the file chosen

    BOOL OnInitDialog() override;

protected:
    void OnChooseFile();
    void OnBackUp();
    void OnRepair();

    DECLARE_MESSAGE_MAP()
};

#endif
