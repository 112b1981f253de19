// bench/merge.cpp
// Duplicates and merge on the benchmarks' engine sample (100,000 persons,
// or the size the argument gives) with 2% planted duplicates (copies of every 50th individual): the scan's
// build for match types 0 and 1; a walk of every proposal forwards pair by
// pair, as ComparePair walks them (type 1; for type 0 the first 2,000
// proposals, since this family's 224 Soundex keys make runs of about 450
// alike persons, each compared with every later one; argument "all" after
// the size: every proposal); every proposal as the dialog's Next takes them, each run
// judged once, with the slowest single proposal; and one merge with its
// commit. Beside the wall clock the processor seconds of the process: the
// steadier figure on a shared machine.
#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "maint/DuplicateScan.h"
#include "maint/MergePair.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using benchfamily::Seconds;

// Wall and processor seconds since it was made.
using Clock = benchfamily::WallCpu;

// Every proposal forwards, as the dialog's Next walks them; at most limit.
long WalkProposals(CDuplicateScan& scan, int type, long limit)
{
    IScanProgress quiet;
    MatchCriteria criteria;
    long proposals = 0;
    int32_t position = -1;
    MatchRecord rec;
    while (proposals < limit && scan.FindNextPair(position, type, rec, 'p', 0, 1 << 30, quiet) == 1) {
        position = rec.Position();
        CIndividual first;
        if (K5_LoadIndividual(rec.Rin(), &first, 9) != 1) continue;
        int32_t from = -1;
        while (proposals < limit) {
            MatchRecord cand = rec;
            if (scan.ComparePair(first, cand, 1, type, rec.Rin(), from, criteria) <= 0) break;
            ++proposals;
            from = cand.Position();
        }
    }
    return proposals;
}

// Every proposal forwards as the dialog's Next takes them (each run judged
// once); the slowest single proposal in seconds into slowest.
long NextProposals(CDuplicateScan& scan, int type, double& slowest)
{
    MatchCriteria criteria;
    long proposals = 0;
    Proposal p;
    slowest = 0;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        if (scan.NextProposal(type, criteria, p.leftPosition, p.rightPosition, p) != 1) break;
        slowest = std::max(slowest, Seconds(start));
        ++proposals;
    }
    return proposals;
}

// Notes the time from the merge's call to the start of each step.
struct StepClock : IMergeHooks {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double at[kStepCount] = {};
    bool FailStep(MergeStep step) override
    {
        at[step] = Seconds(start) * 1000;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bool walkAll = std::string(argv[argc - 1]) == "all";
    const long kIndividuals = benchsample::Persons(argc, argv), kPlanted = kIndividuals / 50;
    benchfamily::StartDateLibrary();
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_merge.kyv";
    if (!benchsample::OpenEngineSample(kIndividuals, path))
        return 1;
    LONG sources[2];
    benchfamily::AddSources(sources);
    K5_BeginBatch();
    std::vector<LONG> planted;
    for (long k = 0; k < kPlanted; ++k) planted.push_back(benchfamily::AddIndividual(k * 50, sources));
    K5_EndBatch();
    std::printf("family: %ld individuals, %ld of them planted duplicates\n", kIndividuals + kPlanted, kPlanted);

    CDuplicateScan scan;
    IScanProgress quiet;
    for (int type : {0, 1}) {
        Clock build;
        const bool built = scan.BuildIndex(quiet, type);
        benchsample::Row(type ? "duplicates scan build, match type 1" : "duplicates scan build, match type 0",
                         kIndividuals, build, "< 60 s");
        std::printf("scan build, match type %d: %8.2f s, cpu %6.2f s (%d records%s)\n", type, build.Wall(), build.Cpu(),
                    scan.RecordCount(), built ? "" : ", FAILED");
        Clock walk;
        const bool capped = type == 0 && !walkAll;
        const long proposals = WalkProposals(scan, type, capped ? 2000 : 1L << 30);
        benchsample::Row(type ? "duplicates pair by pair, match type 1" : "duplicates pair by pair, match type 0",
                         kIndividuals, walk);
        std::printf("pair by pair, match type %d: %8.2f s, cpu %6.2f s (%ld proposals%s)\n", type, walk.Wall(),
                    walk.Cpu(), proposals, capped ? ", the first 2,000" : "");
        Clock next;
        double slowest = 0;
        const long taken = NextProposals(scan, type, slowest);
        benchsample::Row(type ? "duplicates by Next, match type 1" : "duplicates by Next, match type 0", kIndividuals,
                         next);
        std::printf("Next, match type %d:         %8.2f s, cpu %6.2f s (%ld proposals, %.3f ms each, slowest %.1f ms)\n",
                    type, next.Wall(), next.Cpu(), taken, taken ? next.Wall() * 1000 / taken : 0.0, slowest * 1000);
    }

    // One merge of a planted pair, committed; the time to each step's start
    // shows where a slow merge spends it.
    const LONG kept = 51, removed = planted[1];  // individual 50 (record number 51) and its copy
    StepClock hooks;
    MergeSelection sel;
    const MergeResult r = MergePair(kept, removed, sel, MergeOptions(), hooks, &scan);
    const double total = Seconds(hooks.start) * 1000;
    std::printf("one merge with its commit: %8.1f ms (%s)\n", total, r == kMergeDone ? "done" : "FAILED");
    static const char* const names[kStepCount] = {"load", "kept in memory", "family links", "write kept", "notes",
                                                  "citations", "user events", "marriages", "media", "delete",
                                                  "commit"};
    std::printf("  %-15s %8.2f ms\n", "checks, begin", hooks.at[0]);
    for (int s = 0; s < kStepCount; ++s) {
        const double end = s + 1 < kStepCount ? hooks.at[s + 1] : total;
        std::printf("  %-15s %8.2f ms\n", names[s], end - hooks.at[s]);
    }
    scan.Close();
    K5_CloseFile(path.c_str());
    DeleteFileW(path.c_str());
    return r == kMergeDone ? 0 : 1;
}
