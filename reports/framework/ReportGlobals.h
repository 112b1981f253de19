// reports/framework/ReportGlobals.h
// The run parameters the Reports sheet hands to the report classes and
// their collectors, and the start selection that survives the sheet
// between two runs of the Reports dialog (a preview and the dialog that
// opens again after it).
// Invariants:
//  (1) each dispatch writes only the globals of its report (see
//      ReportDispatch.h); the others keep older values, and a report reads
//      only those its own dispatch writes;
//  (2) at most one start selection exists; it is made by the sheet and
//      deleted only by DiscardReportDialogState while the report state is
//      0, or replaced by a fresh one when a sheet opens without state 6.
// Calls: the report state of Report.h.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTGLOBALS_H
#define KYV_REPORTS_FRAMEWORK_REPORTGLOBALS_H

#include <cstdint>
#include <string>

// ---- Report globals ------------------------------------------------------------------
// One snapshot of every global, so that a dispatch can be planned and
// compared without touching the process-wide copy.
struct ReportGlobals {
    int32_t startRIN = 0;          // the start individual, or the first number of a range
    int32_t endRIN = 0;            // the last number of a range
    int32_t marriage = 0;          // MRIN: the start marriage
    std::wstring fromName;         // first name of a name range
    std::wstring toName;           // last name of a name range
    int32_t toNameIsPrefix = 0;    // 1: the range ends after the last name beginning with toName
    int32_t mode = 0;              // the report's type or mode, or the first year of a range
    int32_t limit = 0;             // generations, or the last year of a range
    int32_t flagA = 0;             // pedigree index choice; chart title choice
    int32_t flagB = 0;             // pedigree index choice
    int32_t pedChartNumber = 1;    // pedigree numbering: chart number,
    int32_t pedPrevChart = 1;      //   previous chart number,
    int32_t pedPrevPosition = 1;   //   person number on the previous chart,
    int32_t pedNextChart = 2;      //   first continuation chart number
    int32_t pedGensPerPage = 5;    // generations per pedigree chart (4-6)
    int32_t fgrStartValue = 0;     // family group: the as-child value
    int32_t fgrSourceNotes = 0;    // family group: sources 1 + notes 2
    int32_t fgrOtherMarr = 0;      // family group: other marriages
};
// The process-wide globals every report and collector reads, each also
// under its own name (the same storage).
extern ReportGlobals g_Report;
extern int32_t& g_ReportStartRIN;
extern int32_t& g_ReportEndRIN;
extern int32_t& g_ReportMRIN;
extern std::wstring& g_ReportFromName;
extern std::wstring& g_ReportToName;
extern int32_t& g_ReportToNameIsPrefix;
extern int32_t& g_ReportMode;
extern int32_t& g_ReportLimit;
extern int32_t& g_ReportFlagA;
extern int32_t& g_ReportFlagB;
extern int32_t& g_ReportPedChartNumber;
extern int32_t& g_ReportPedPrevChart;
extern int32_t& g_ReportPedPrevPosition;
extern int32_t& g_ReportPedNextChart;
extern int32_t& g_ReportPedGensPerPage;
extern int32_t& g_ReportFgrStartValue;
extern int32_t& g_ReportFgrSourceNotes;
extern int32_t& g_ReportFgrOtherMarr;

// The family list of the family group record's list option (typed record
// numbers), kept by the program between runs; parsed by the collection.
extern std::wstring g_ReportRecordList;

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
// Deletes the saved selection while the report state is 0, keeps (2).
void DiscardReportDialogState();

#endif
