// reports/framework/ReportRun.h
// The parameters of one report run: what the Reports sheet's dispatch
// makes of the current tab, handed to the report's factory and kept by the
// report object it makes. Nothing here is process-wide: every run has its
// own copy, so two reports made one after the other never share or
// overwrite each other's choices.
// Invariants:
//  (1) a dispatch writes only the fields of its report's case; a report
//      reads only those its own case writes (ReportDispatch.h);
//  (2) options that mean something to one report only live in that
//      report's own block, under their own names, never in a field shared
//      with another report.
// Calls: nothing.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTRUN_H
#define KYV_REPORTS_FRAMEWORK_REPORTRUN_H

#include <cstdint>
#include <string>

// The pedigree chart's own choices.
struct PedigreeRunOptions {
    int32_t makeIndex = 0;         // 1: a name index follows the charts
    int32_t indexOnly = 0;         // 1: only the name index is printed
    int32_t chartNumber = 1;       // number of the first chart
    int32_t prevChart = 1;         // chart the first one continues
    int32_t prevPosition = 1;      // person number on that chart
    int32_t nextChart = 2;         // first continuation chart number
    int32_t gensPerPage = 5;       // generations per chart (4-6)
};

// The ancestry and descendancy charts' own choice.
struct ChartRunOptions {
    int32_t title = 0;             // title choice of the chart tabs
};

// The family group record's own choices.
struct FamilyGroupRunOptions {
    int32_t asChild = 0;           // the start individual is shown as a child
    int32_t sourceNotes = 0;       // sources 1 + notes 2
    int32_t otherMarriages = 0;    // rows for other marriages
    std::wstring recordList;       // typed record numbers of the list option
};

// What a report run is asked to do.
struct ReportRunParams {
    int32_t startRIN = 0;          // the start individual, or the first number of a range
    int32_t endRIN = 0;            // the last number of a range
    int32_t marriage = 0;          // MRIN: the start marriage
    std::wstring fromName;         // first name of a name range
    std::wstring toName;           // last name of a name range
    int32_t toNameIsPrefix = 0;    // 1: the range ends after the last name beginning with toName
    int32_t mode = 0;              // the report's type or mode, or the first year of a range
    int32_t limit = 0;             // generations, or the last year of a range
    PedigreeRunOptions pedigree;
    ChartRunOptions chart;
    FamilyGroupRunOptions familyGroup;
};

#endif
