// reports/framework/ReportTabRules.h
// The rules of the Reports sheet's tabs and checks that need no window:
// pedigree chart numbering and generation caps, which pedigree controls
// are on, the minimum report size per tab, the page-fit comparison, the
// page-setup unit conversions, the chart indent's range, the title sample
// and the estimate of a wall chart's narrowest box.
// Invariants:
//  (1) pedigree numbers are computed in 64 bits and never leave 1..INT32_MAX:
//      a chart number is brought into 1..MaxPedigreeChartNumber, so its
//      continuation charts fit in 32 bits too;
//  (2) lengths are in 0.001 inch unless a name says otherwise.
// Calls: nothing.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTTABRULES_H
#define KYV_REPORTS_FRAMEWORK_REPORTTABRULES_H

#include <cstdint>
#include <string>

// ---- Pedigree numbering ---------------------------------------------------------------
struct PedigreeNumbers {
    int32_t chart = 1;            // chart number
    int32_t prevPosition = 1;     // person number on the previous chart
    int32_t prevChart = 1;        // previous chart number
    int32_t nextChart = 2;        // first continuation chart number
};
// The largest chart number whose first continuation chart still fits in
// 32 bits, for 4-6 generations per chart.
int32_t MaxPedigreeChartNumber(int gensPerChart);
// The numbers derived from a chart number (brought into its range first),
// keeps (1): chart 1 gives 1, 1, 2; otherwise with b = 2^(g-1) and
// c = n + b - 2: position c mod b + b, previous chart c div b, first
// continuation b (n - 1) + 2.
PedigreeNumbers DerivePedigreeNumbers(int64_t chartNumber, int gensPerChart);
// A typed previous or continuation chart number brought into 1..INT32_MAX,
// keeps (1).
int32_t ClampPedigreeNumber(int64_t value);

// The upper bound of "generations in all": 34, 37 or 36 for 4, 5 or 6
// generations per chart while the chart type is 1 and the numbering is
// derived, else 999. gensText is the combo's text.
int PedigreeGenerationCap(int chartType, int numbering, const wchar_t* gensText);
// The cap that loading and switching to derived numbering apply: 34 for
// "4", 36 for "6", 37 for any other text.
int PedigreeLoadCap(const wchar_t* gensText);

// Which control groups of the pedigree tab are on for a chart type:
// A 622-639, 644-650 and 1900; B 640-643; C 629-631.
struct PedigreeSwitches {
    bool a, b, c;
};
PedigreeSwitches GetPedigreeSwitches(int chartType);

// ---- Page size ------------------------------------------------------------------------
struct ReportSize {
    int width, height;
};
// The least printable size of a tab's report (wallChart: tabs 3 and 4).
ReportSize GetMinimumReportSizeOf(int tab, bool wallChart);
// Whether the printable area holds the minimum size; a large area (given
// in hundredths of an inch) is compared with a tenth of it.
bool ReportFitsArea(int areaWidth, int areaHeight, ReportSize minimum, bool large);

// ---- Page-setup units -----------------------------------------------------------------
// A margin as the page-setup dialog shows it: hundredths of a millimetre
// rounded to tenths of a millimetre (metric), else hundredths of an inch.
int MarginToPageSetup(int thousandths, bool metric);
// The page-setup value back in 0.001 inch.
int MarginFromPageSetup(int value, bool metric);

// ---- Chart indent ---------------------------------------------------------------------
// The indent of a typed length in inches: thousandths, truncated, when in
// 98..1000 (so that 0.1 inch survives a conversion to 0.0999), else -1.
int AcceptChartIndent(double inches);

// ---- Titles ---------------------------------------------------------------------------
// The prefix, a blank, the name, a blank, the suffix, with no blank doubled
// after a part that ends in one and none around an empty part.
std::wstring ComposeTitle(const std::wstring& prefix, const std::wstring& name, const std::wstring& suffix);

// ---- Wall-chart box width ----------------------------------------------------------------
// What the estimate of the narrowest wall-chart box reads of a chart section.
struct WallChartBoxInputs {
    int descendancy = 0;          // 0 ancestry, 1 descendancy
    int text1Width = 0;           // the sample name line in the primary font
    int text2Width = 0;           // the sample fact line in the other font (0 when none)
    int photoOpt = 0, photoPlace = 3, photoX = 1000;
    int box = 0, boxCorner = 0, boxLine = 0, boxShadow = 0;
};
int EstimateWallChartBoxWidth(const WallChartBoxInputs& in);
// The sample name line measured for it: "  sp: " (descendancy), the sample
// name, the identifier ("-520" or "-AE512I" by appendVal, when shown) and
// "(b.1999 m.1999 d.1999)" for the name-line flags set.
std::wstring WallChartNameSample(int descendancy, const std::wstring& sampleName, int appendVal, int suppressRIN,
                                 int nameB, int nameM, int nameD);
// Whether the fact line is measured: an event flag and a place flag set.
bool WallChartHasFactLine(const int eventFlags[7], int place, int dateAndPlace);

#endif
