// bench/report_summary.cpp
// The person and family reports run by the application (started in this
// process on a scratch profile) on the sample family file of 100,000
// persons with the report benches' trees added (bench/ReportTrees.h): the
// individual summaries of 1,000 individuals spread over the file, the
// event calendar of one month with everybody selected, and the family
// ordinance summary of ten generations of the added pedigree. Each report
// is collected as the print loop collects it, then every page is drawn on
// the default printer's context (the calendar and the ordinance summary
// into RTF pages, then written to a file).
// Aims: the summaries collected under 5 s, the calendar under 3 s, the
// ordinance summary under 2 s; a page under 100 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/BitArray.h"
#include "bench/BenchApp.h"
#include "bench/ReportTrees.h"
#include "render/CalendarReport.h"
#include "render/FamilyOrdinanceSummaryReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"

using benchapp::RunReport;

namespace {

// The summary of the bench's own selection.
class CSelectionSummary : public CIndividualSummaryReport {
public:
    explicit CSelectionSummary(const CBitArray* chosen) : m_chosen(chosen) {}
    const CBitArray* ChosenIndividuals() const override { return m_chosen; }

private:
    const CBitArray* m_chosen;
};

} // namespace

int main(int argc, char** argv)
{
    return reporttrees::TreesBenchMain(argc, argv, L"kyv-bench-report-summary", [](LONG, LONG, LONG young) {
        // 1,000 individuals spread over the file.
        const LONG highest = K5_GetHighestRecordNumber(kKindIndividual);
        CBitArray chosen;
        chosen.Init(highest + 1);
        const LONG step = std::max<LONG>(1, highest / 1000);
        int count = 0;
        for (LONG r = 1; r <= highest && count < 1000; r += step)
            if (K5_GetRIN(r, kRinIndividual, kNavExact) == r) {
                chosen.SetBit(r);
                ++count;
            }
        printf("summaries of %d of %ld individuals\n", count, (long)K5_GetActiveRecordCount(kKindIndividual));
        WriteReportInt(L"IndRpt", L"ListOpt", 1);
        RunReport("individual summaries of the selection",
                  [&] { return std::make_unique<CSelectionSummary>(&chosen); }, 5);
        WriteReportInt(L"IndRpt", L"ListOpt", 0);

        // Everybody selected, as the person list's "all" leaves it.
        auto everybody = std::make_unique<CSearchFilter>();
        everybody->CreateSet(CSearchFilter::kResultSet, K5_GetMaxRIN(kKindIndividual));
        int selected = 0;
        for (LONG r = K5_GetRIN(1, kRinIndividual, kNavThisOrNext); r > 0;
             r = K5_GetRIN(r, kRinIndividual, kNavNext)) {
            everybody->Select(CSearchFilter::kResultSet, r, 1);
            ++selected;
        }
        everybody->SetCount(CSearchFilter::kResultSet, selected);
        SetDocumentSelection(std::move(everybody));
        WriteReportInt(L"CalendarRpt", L"Year", 2026);
        WriteReportInt(L"CalendarRpt", L"Month", 2);
        WriteReportInt(L"CalendarRpt", L"Living", 0);
        RunReport("event calendar, one month, everybody selected", [] { return std::make_unique<CCalendarReport>(); });
        SetDocumentSelection(nullptr);

        WriteReportInt(L"FOSRpt", L"Generations", 10);
        RunReport("family ordinance summary, 10 generations",
                  [&] { return std::make_unique<CFamilyOrdinanceSummaryReport>((int32_t)young); }, 2);
    });
}
