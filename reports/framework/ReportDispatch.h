// reports/framework/ReportDispatch.h
// Which report a print or preview of the Reports sheet makes: the tab's
// values become the run's parameters and a report class key (a pure
// function), and the key becomes a report object through a factory table
// that the report classes fill at start-up; the factory hands the run's
// parameters to the object it makes. A key whose class is not in
// the table is not built yet, and the user is told so.
// Invariants:
//  (1) PlanReportDispatch writes only the parameters of the chosen case
//      (ReportRun.h (1)) and touches nothing else: no window, no
//      family file except through the name lookup handed in;
//  (2) a name range never ends at "name + z": the last name is handed on
//      with the prefix flag, so that every name that begins with it is in
//      the range, whatever its letters;
//  (3) list kind 7 is known by the Lists tab's kind, never by a caption;
//  (4) the factory table holds at most one factory per key; registering
//      again replaces it (tests put fakes in and take them out).
// Calls: nothing but the lookup it is given.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTDISPATCH_H
#define KYV_REPORTS_FRAMEWORK_REPORTDISPATCH_H

#include <windows.h>

#include <cstdint>
#include <string>

#include "reports/framework/ReportRun.h"

class CPrintObject;
class ICollectHost;

// The report classes the dispatcher creates.
enum ReportClassKey : int {
    kReportNone = 0,
    kReportPedigreeChart,         // tab 1
    kReportFamilyGroup,           // tab 2
    kReportAncestryChart,         // tab 3
    kReportDescendancyChart,      // tab 4
    kReportAhnentafelBook,        // tab 5, books type 0
    kReportModifiedRegisterBook,  // tab 5, books type nonzero
    kReportIndividualSummary,     // tab 6
    kReportScrapbook,             // tab 7
    kReportCustom,                // tab 8
    kReportCalendar,              // tab 10
    kReportUnlinkedList,          // tab 9, kind 0
    kReportDuplicatesList,        // kind 1
    kReportSortedList,            // kinds 2, 3, 6 (mode 102, 103, 106)
    kReportMarriageList,          // kind 4
    kReportPossibleProblems,      // kind 5
    kReportTabbedEntryList,       // kind 8
    kReportIndivNotes,            // kind 9
    kReportSourceList,            // kind 10
    kReportCitationList,          // kind 11, after the source is chosen
    kReportIncompleteOrdinances,  // kind 12
    kReportIncompleteSealings,    // kind 13
    kReportFamilyOrdinanceSummary,// kind 14
    kReportClassCount
};

// The report's name as the "not built yet" message gives it.
const wchar_t* ReportClassName(ReportClassKey key);

// What the current tab hands to the dispatcher (only the fields of its
// tab are read).
struct ReportTabValues {
    int tab = 1;                  // 1-10
    int listKind = 0;             // tab 9: 0-14
    int32_t startRIN = 1;         // the sheet's start record number
    // Tab 1: chart type 0-3, index type 0-2, generations in all, the four
    // numbering values and the start marriage already chosen (0 none).
    int pedChartType = 0, pedIndexType = 0, pedTotalGens = 999;
    int32_t pedGensPerPage = 5;             // generations per chart (4-6)
    int32_t pedNumbers[4] = {1, 1, 1, 2};   // chart, previous chart, position on it, first continuation
    int32_t pedMarriage = 0;
    // Tab 2.
    int fgrType = 0, fgrTotalGens = 999, fgrListOpt = 0;
    int32_t fgrStartIndividual = 0, fgrFamily = 0;
    int fgrAsChild = 0, fgrSourceNotes = 0, fgrOtherMarr = 0;
    std::wstring fgrRecordList;   // the family list of the list option
    // Tabs 3 and 4: title choice and generations.
    int chartTitle = 0, chartGens = 999;
    // Tab 5: books type (nonzero: modified register).
    int booksType = 0;
    // Tab 9: the range the chosen kind uses.
    int32_t rangeFirst = -1, rangeLast = -1;   // record numbers
    std::wstring nameFirst, nameLast;          // names
    int byName = 0;                            // kind 5: 1 by name
    int marriageSort = 1;                      // kind 4: `Sort` of `MarLst`
    int endOfLineType = 0;                     // kind 6: `Type` of `EOLRpt`
    int yearFirst = 0, yearLast = 0;           // kinds 12, 13
};

// What the dispatch does besides the parameters.
struct DispatchPlan {
    ReportClassKey key = kReportNone;   // the class to create; none: no object
    int objectMode = 0;                 // the sorted list's mode (102, 103, 106), else 0
    bool goAhead = true;                // post the print or preview command
    UINT messageId = 0;                 // a message to show first (0 none)
    bool chooseSource = false;          // kind 11: the source is chosen first
};

// Finds the record number of a name in the alphabetical index: the first
// name at or after `name`, or (last) the last name that begins with it.
// 0 when there is none.
using ReportNameLookup = int32_t (*)(const wchar_t* name, bool last);
// The index lookup of the family file (K5_GetRIN of kind 118).
int32_t LookupReportName(const wchar_t* name, bool last);

// Sets the parameters of the tab's case and names the report, keeps (1)-(3).
DispatchPlan PlanReportDispatch(const ReportTabValues& values, ReportRunParams& run,
                                ReportNameLookup lookup = LookupReportName);

// True when the tab's choice is exported as text by the OK button (the
// family contact list, list kind 7) instead of being printed, keeps (3).
bool IsTextExportChoice(int tab, int listKind);

// ---- The factory table -------------------------------------------------------------
// A report class's factory: a new object made for the run (the dispatcher
// owns it until it hands it to the view); mode is the plan's object mode.
using ReportFactory = CPrintObject* (*)(const ReportRunParams& run, int mode);
// Puts a factory into the table (null takes it out); the previous one, keeps (4).
ReportFactory RegisterReportFactory(ReportClassKey key, ReportFactory factory);
bool HasReportFactory(ReportClassKey key);
// A new object of the plan's class for the run, null when none is
// registered. A report made is given the run's host, through which it
// collects and tells the user (the sheet's runs pass the progress dialog's).
CPrintObject* CreateReportObject(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost& host);

#endif
