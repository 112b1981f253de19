// maint/CheckRepairLaunch.cpp
// Starting check and repair (see CheckRepairLaunch.h).
#include "maint/CheckRepairLaunch.h"

#include "db/engine/CheckRepair.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "maint/CheckMessages.h"
#include "maint/CheckRepairDlg.h"
#include "maint/CheckReport.h"
#include "ui/AppServices.h"
#include "base/FileChecks.h"
#include "ui/MessageBox.h"

namespace {

// Cuts after the last separator of either kind and keeps it, so a file name can be appended
// directly: "D:\fam\a.dat" gives "D:\fam\". A bare file name gives an empty folder.
std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void ShowWithPath(unsigned id, const std::wstring& path)
{
    ShowMessage(FormatMessageText(LoadStringText(id), {CheckArg::Text(path)}).c_str(), MB_ICONEXCLAMATION);
}

} // namespace

void InstallCheckRepair() { K5_SetCheckRepairRun(&RunCheckRepair); }

int RunCheckRepair(const wchar_t* checkPath, const wchar_t* reportPath, CFamilyFile* engine, int repair)
{
    // Refused before the report and the window exist, so nothing has to be undone.
    if (!engine || !checkPath) return 0;
    CCheckReport report(repair);
    const bool wantReport = reportPath && reportPath[0];
    if (wantReport) report.Open(checkPath, reportPath);
    // HasFile is false both when no report path was given and when Open failed; in the second case
    // Open has already shown its own message. A plain check goes on without a file.
    if (repair && !report.HasFile()) {
        // Keeps (1).
        ShowMessageId(IDS_CR_NEEDS_REPORT, MB_ICONEXCLAMATION);
        return 0;
    }
    // On this early return the report's destructor closes the file and does not open the viewer.
    if (!report.ShowWindow(checkPath)) return 0;
    CCheckRepair run(*engine, checkPath, repair, report);
    const int result = run.Run();
    const int64_t findings = run.Findings();
    // The viewer opens only when there are findings; with none, the message below takes its place,
    // provided a report was asked for.
    report.Close(findings > 0);
    if (report.HasFile() || wantReport) {
        if (findings == 0) ShowMessageId(IDS_CR_NO_FINDINGS, MB_ICONINFORMATION);
    }
    return result;
}

int CheckRepairCommand()
{
    const CheckRepairUi& ui = GetCheckRepairUi();
    // Kept apart from path, which the dialog may change: K5_CheckAndRepair needs both the file
    // that is open now and the one to check.
    const std::wstring open = GetFamilyFilePath();
    std::wstring path = open;
    if (path.empty()) {
        path = ui.ChooseFamilyFile(IDS_CR_OFFER_CHOOSE, IDS_CR_CHOOSE_FIRST);
        if (path.empty()) return 0;
    }
    const INT_PTR choice = ui.RunOptionsDialog(path);
    if (choice != IDOK && choice != IDC_CR_REPAIR) return 0;
    const int repair = choice == IDC_CR_REPAIR ? 1 : 0;
    // A check only reads the file; a repair changes it and needs the edit
    // password.
    if (repair && !CheckEditPassword()) return 0;
    // Asked before the report's path, so a file refused here leaves no report file behind.
    if (repair && FileAccess(path.c_str(), 2) != 0) {
        ShowWithPath(IDS_CR_READ_ONLY, path);
        return 0;
    }
    const std::wstring report = ui.ChooseReportPath(FolderOf(path), L"checkfix.rpt", IDS_CR_REPORT_SAVE);
    // Cancel in the save dialog ends a plain check too, not just a repair.
    if (report.empty()) return 0;
    return K5_CheckAndRepair(open.c_str(), path.c_str(), report.c_str(), repair);
}

int OfferCheckAfterOpen(const wchar_t* path)
{
    if (!path || !path[0] || K5_IsCurrentFormat(path)) return 0;
    if (ShowMessageId(IDS_CR_OFFER_OLD_VERSION, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    CheckRepairCommand();
    // Yes counts as handled even if the user then cancels the command, whose own result is dropped
    // here.
    return 1;
}
