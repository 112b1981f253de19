// bench/lists.cpp
// The collections of the Lists tab, the custom report and the event
// calendar in the application (started in this process on a scratch
// profile) on the sample family file of 100,000 persons: every record list
// (duplicates, by record number, by name, marriages by husband's name, end
// of line, unlinked, incomplete ordinances and sealings), possible
// problems over every individual, the custom report of every individual
// with three sort keys, and one calendar month. The duplicates list comes
// last: the sample's runs of equal names are long.
// Aims: list by name 2 s, end of line and incomplete ordinances 5 s each,
// possible problems 30 s, custom report 10 s, calendar month 3 s,
// duplicates 30 s. Each figure with the processor time of the process
// beside it; KYV_PROFILE samples the slow ones (bench/BenchSampler.h).
#include <windows.h>

#include <cstdio>

#include "base/BitArray.h"
#include "bench/BenchApp.h"
#include "bench/BenchSampler.h"
#include "collect/CalendarCollect.h"
#include "collect/CustomReportCollect.h"
#include "collect/ListCollectors.h"
#include "collect/PossibleProblems.h"
#include "db/engine/K5.h"

namespace {

CustomReportColumn Column(int32_t id)
{
    CustomReportColumn c;
    c.fieldId = id;
    c.width = GetDefaultColumnWidth(id);
    c.caption = L"Column";
    return c;
}

CustomReportSortKey Key(int32_t id, int ascending)
{
    CustomReportSortKey k;
    k.fieldId = id;
    k.ascending = ascending;
    k.keyKind = GetFieldKeyKind(id);
    return k;
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-lists", persons);
    if (!session.Start())
        return 2;
    benchfamily::WallCpu t0;
    const int32_t L = 60;   // lines a page
    CCollection coll;
    auto report = [&](const char* what, int result, const char* unit, const char* aim) {
        const double wall = t0.Wall(), cpu = t0.Cpu();
        printf("%-48s %8d %s\n", what, result, unit);
        benchsample::RowOf(what, persons, wall, cpu, *aim ? aim : nullptr);
    };
    const int32_t highestRin = K5_GetMaxRIN(kKindIndividual), highestMrin = K5_GetMaxRIN(kKindMarriage);
    printf("%ld individuals, %ld marriages\n", (long)K5_GetActiveRecordCount(kKindIndividual),
           (long)K5_GetActiveRecordCount(kKindMarriage));
    fflush(stdout);

    t0.Reset();
    report("individuals by name", CollectAlphaList(coll, L"", L"", L), "records", "< 2 s");
    t0.Reset();
    report("individuals by record number", CollectSortedRinList(coll, 1, highestRin, L), "records", "");
    t0.Reset();
    report("marriages by husband's name", CollectMarriageList(coll, 1, 1, highestMrin, L"", L"", L), "records", "");
    {
        benchsampler::Profile profile("endofline");
        t0.Reset();
        report("end of line, every individual", CollectEndOfLineList(coll, 0, 0, L), "records", "< 5 s");
    }
    t0.Reset();
    report("end of line, ancestors of the last individual", CollectEndOfLineList(coll, 1, highestRin, L), "records", "");
    t0.Reset();
    report("unlinked individuals", CollectUnlinkedList(coll, L), "pages", "");
    OrdinanceFilter filter;
    {
        benchsampler::Profile profile("ordinances");
        t0.Reset();
        report("incomplete ordinances (deceased)", CollectIncompleteOrdinancesList(coll, L, filter, L"", L""), "pages",
               "< 5 s");
    }
    t0.Reset();
    report("incomplete sealings (deceased)", CollectIncompleteSealingsList(coll, L, filter, 1, 0), "pages", "");
    FreeListCollection(coll);

    {
        // The sample family has no problems of its own: a few planted ones
        // give the list pages to collect.
        benchfamily::PlantedProblems planted;
        printf("(%zu individuals die before their birth)\n", planted.Count());
        ProblemSettings problems;
        benchsampler::Profile profile("problems");
        t0.Reset();
        report("possible problems, every individual", CollectPossibleProblemsList(coll, 1, highestRin, problems, L), "pages",
               "< 30 s");
        FreeListCollection(coll);
    }

    CBitArray everybody;
    everybody.Init(highestRin + 1);
    for (int32_t r = K5_GetRIN(1, kRinIndividual, kNavThisOrNext); r > 0; r = K5_GetRIN(r, kRinIndividual, kNavNext))
        everybody.SetBit(r);
    CCustomReportLayout layout;
    layout.columns = {Column(6000), Column(6009), Column(6010), Column(6020)};
    layout.sortKeys = {Key(6010, 1), Key(6000, 1), Key(6009, 0)};
    {
        benchsampler::Profile profile("custom");
        t0.Reset();
        report("custom report, three sort keys", CollectCustomReport(coll, everybody, layout, L), "pages", "< 10 s");
    }
    // A digest of the sorted rows: a change of speed must leave it as it is.
    uint64_t digest = 1469598103934665603ull;
    uint8_t row[kCustomRowMax];
    for (int32_t r = 0; r < GetCustomReportRowCount(coll); ++r) {
        int64_t offset = (int64_t)r * GetCustomReportRowSize(coll);
        if (ReadCustomReportRecord(coll, 0, &offset, row) != 1)
            break;
        for (int i = 0; i < GetCustomReportRowSize(coll); ++i)
            digest = (digest ^ row[i]) * 1099511628211ull;
    }
    printf("  rows %d, digest of their order %016llx\n", (int)GetCustomReportRowCount(coll),
           (unsigned long long)digest);
    FreeCustomReportCollection(coll);

    CalendarSettings month;
    month.year = 2026;
    month.month = 3;
    month.living = 0;
    CalendarLines lines;
    lines.cellLines = 6;
    lines.firstPageColumns = 2;
    lines.firstPageColumnLines = 10;
    lines.columnsPerPage = 3;
    lines.linesPerColumn = 60;
    CCollection calendar;
    {
    benchsampler::Profile profile("calendar");
    t0.Reset();
    report("event calendar, one month", CollectEventCalendar(calendar, everybody, month, lines), "pages", "< 3 s");
    }
    FreeCalendarCollection(calendar);

    DuplicateMatchSettings dup;
    dup.matchType = 1;
    t0.Reset();
    {
        benchsampler::Profile profile("duplicates");
        report("duplicates by full names", CollectDuplicatesList(coll, dup, L), "pages", "< 30 s");
    }
    FreeListCollection(coll);
    session.End();
    return 0;
}
