// reports/framework/ReportGlobals.h
// What of the Reports sheet survives between two runs of the Reports
// dialog (a preview and the dialog that opens again after it): the start
// selection and the family group record's family list. A run's own
// parameters are in ReportRun.h.
// Invariant:
//  (1) at most one start selection exists; it is made by the sheet and
//      deleted only by DiscardReportDialogState while the report state is
//      Idle, or replaced by a fresh one when a sheet opens without ReopenSheet.
// Calls: the report state of Report.h.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTGLOBALS_H
#define KYV_REPORTS_FRAMEWORK_REPORTGLOBALS_H

#include <cstdint>
#include <string>

// The family list of the family group record's list option (typed record
// numbers), kept by the program between runs of the Reports dialog: the
// family group tab edits it and hands a copy to each run
// (ReportRunParams::familyGroup.recordList), which reads only its copy.
std::wstring& ReportFamilyList();

// ---- The saved start selection -----------------------------------------------------
struct CReportDialogState {
    int32_t startIndividual = 0;   // 0: the individual selected in the active view
    int32_t startMarriage = 0;     // 0: the marriage selected in the active view
    int32_t chartNumber = 1;       // pedigree field 635
    int32_t prevPosition = 1;      // pedigree field 637
    int32_t prevChart = 1;         // pedigree field 639
    int32_t nextChart = 2;         // pedigree field 641
    // Family group start: individual, family, chosen marriage, parents'
    // family, as-child flag, role 0-3 (-1 = not yet known).
    int32_t fgrStart[6] = {0, -1, -1, -1, 0, 0};
    std::wstring fgrNames[2];      // the two names the family group tab shows
    int32_t fgrSet = 0;            // the family group start was set
    int32_t listRanges[6] = {-1, -1, -1, -1, -1, -1};
    std::wstring listNames[6];     // empty, string 5253, ... (set by the Lists tab)
};

// The saved selection, null when there is none.
CReportDialogState* GetReportDialogState();
// Replaces the saved selection by a fresh one and returns it.
CReportDialogState* CreateReportDialogState();
// The saved selection, made when there is none.
CReportDialogState* KeepReportDialogState();
// Deletes the saved selection while the report state is Idle, keeps (1).
void DiscardReportDialogState();

#endif
