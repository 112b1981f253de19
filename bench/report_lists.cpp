// bench/report_lists.cpp
// Two lists of the Lists tab written as RTF in the application (started
// in this process on a scratch profile) on the sample family file of
// 100,000 persons: the alphabetical list of everyone, the possible
// problems of everyone and the place list of everyone (one run: it is the
// longest); each collected against the default printer (the PDF printer
// here) and every page built as RTF, as the Reports sheet's RTF output
// runs them.
// Aims: collection under 5 s (alphabetical, places) and 10 s (possible
// problems), a page under 30 ms.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "bench/BenchApp.h"
#include "bench/BenchReport.h"
#include "bench/BenchSampler.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "render/ListReports.h"
#include "render/EntryListReports.h"

int main(int argc, char** argv)
{
    return benchapp::PrinterBenchMain(argc, argv, L"kyv-bench-report-lists", [] {
        printf("%ld persons\n", (long)K5_GetActiveRecordCount(kKindIndividual));
        // Everyone: the whole name range, then every record number.
        ReportRunParams everyone;
        {
        benchsampler::Profile alphabetical("alphabetical");
        benchapp::RunReport(
            "alphabetical list of everyone", [&] { return benchapp::MadeFor(everyone, std::make_unique<CSortedListReport>(103)); }, 5, 30,
            [](CReport& list) { printf("(%d lines a page)\n", static_cast<CSortedListReport&>(list).LinesPerPage()); });
        }
        everyone.startRIN = 1;
        everyone.endRIN = K5_GetMaxRIN(kKindIndividual);
        {
            // A few planted problems (the sample family has none), put back
            // before the place list.
            benchfamily::PlantedProblems planted;
            printf("(%zu individuals die before their birth)\n", planted.Count());
            benchapp::RunReport("possible problems of everyone",
                                [&] { return benchapp::MadeFor(everyone, std::make_unique<CPossibleProblemsListReport>()); },
                                10, 30);
        }
        benchsampler::Profile profile("places");
        benchapp::RunReport("place list of everyone", [] { return std::make_unique<CTabbedEntryListReport>(); }, 5,
                            30, nullptr, 1);
    });
}
