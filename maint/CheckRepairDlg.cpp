// maint/CheckRepairDlg.cpp
// The options dialog of check and repair and the application's pieces it
// calls (see CheckRepairDlg.h).
#include "maint/CheckRepairDlg.h"

#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/FileDialogU.h"
#include "ui/WindowPaths.h"

namespace {

// Returns an empty string when the user cancels. The second parameter is ignored here.
std::wstring SystemChooseFamilyFile(UINT titleId, UINT)
{
    const std::wstring filter = L"Family files (*.kyv)|*.kyv|All files (*.*)|*.*||";
    CFileDialogU dlg(TRUE, L"kyv", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), GetMainFrame());
    // The dialog structure only borrows the pointer, so the title must live in a local until
    // DoModal returns.
    const std::wstring title = LoadStringText(titleId);
    dlg.m_ofn.lpstrTitle = title.c_str();
    return dlg.DoModal() == IDOK ? std::wstring((const wchar_t*)dlg.GetPathName()) : std::wstring();
}

// Like the chooser above but for saving: it asks before replacing a file, and cancelling gives an
// empty string. The folder's text is borrowed until the dialog closes.
std::wstring SystemChooseReportPath(const std::wstring& folder, const std::wstring& name, UINT textId)
{
    const std::wstring filter = L"Reports (*.rpt)|*.rpt|All files (*.*)|*.*||";
    CFileDialogU dlg(FALSE, L"rpt", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                     GetMainFrame());
    const std::wstring title = LoadStringText(textId);
    dlg.m_ofn.lpstrTitle = title.c_str();
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    return dlg.DoModal() == IDOK ? std::wstring((const wchar_t*)dlg.GetPathName()) : std::wstring();
}

// The path goes in and comes back out whichever button closed the dialog, so a file chosen before
// Cancel still reaches the caller.
INT_PTR RealOptionsDialog(std::wstring& path)
{
    CCheckRepairDlg dlg(GetMainFrame());
    dlg.m_path = path;
    const INT_PTR result = dlg.DoModal();
    path = dlg.m_path;
    return result;
}

// The one shared set of functions, built on first use. There is no default for backing up, so that
// entry starts as null.
CheckRepairUi& Ui()
{
    static CheckRepairUi ui = {SystemChooseFamilyFile, SystemChooseReportPath, nullptr, RealOptionsDialog};
    return ui;
}

} // namespace

// Returns the previous set, which the caller can pass back later to restore it. A null entry
// brings back the system function, except for the backup, where null stays null and OnBackUp then
// does nothing.
CheckRepairUi SetCheckRepairUi(const CheckRepairUi& ui)
{
    const CheckRepairUi old = Ui();
    Ui().ChooseFamilyFile = ui.ChooseFamilyFile ? ui.ChooseFamilyFile : SystemChooseFamilyFile;
    Ui().ChooseReportPath = ui.ChooseReportPath ? ui.ChooseReportPath : SystemChooseReportPath;
    Ui().BackUpFamilyFile = ui.BackUpFamilyFile;
    Ui().RunOptionsDialog = ui.RunOptionsDialog ? ui.RunOptionsDialog : RealOptionsDialog;
    return old;
}

// Refers to the live set, so a later SetCheckRepairUi shows through a reference already held.
const CheckRepairUi& GetCheckRepairUi() { return Ui(); }

BEGIN_MESSAGE_MAP(CCheckRepairDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_CR_CHOOSE, OnChooseFile)
    ON_BN_CLICKED(IDC_CR_BACKUP, OnBackUp)
    ON_BN_CLICKED(IDC_CR_REPAIR, OnRepair)
END_MESSAGE_MAP()

CCheckRepairDlg::CCheckRepairDlg(CWnd* pParent) : CKyvDialog(IDD_CHECK_REPAIR, pParent) {}

// Shows m_path, which must therefore be set before DoModal.
BOOL CCheckRepairDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    SetDlgItemPathText(this, IDC_CR_PATH, m_path.c_str());
    return TRUE;
}

// Cancelling the chooser leaves the earlier path and its display as they were.
void CCheckRepairDlg::OnChooseFile()
{
    const std::wstring chosen = Ui().ChooseFamilyFile(IDS_CR_OFFER_CHOOSE, IDS_CR_CHOOSE_OTHER);
    if (chosen.empty()) return;
    m_path = chosen;
    SetDlgItemPathText(this, IDC_CR_PATH, m_path.c_str());
}

void CCheckRepairDlg::OnBackUp()
{
    // Keeps (1): the file shown, which may not be the open one.
    if (Ui().BackUpFamilyFile) Ui().BackUpFamilyFile(m_path);
}

// Does no repair itself: the button's id becomes the result of DoModal, which RealOptionsDialog
// hands on to its caller.
void CCheckRepairDlg::OnRepair() { EndDialog(IDC_CR_REPAIR); }
