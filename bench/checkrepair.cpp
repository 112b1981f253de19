// bench/checkrepair.cpp
// Figures of check and repair on the benchmarks' engine sample (100,000
// individuals and 40,000 marriages, or the size the argument gives): a check only, a repair, a repair whose
// index rebuild is forced in memory and one forced on disk, and the
// capitalisation of the same file after every name and place was written
// in capitals. Each run reports to a sink that counts findings (the report
// file and window are left out: this measures the run itself).
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "db/engine/CheckRepair.h"
#include "dates/DateLibrary.h"
#include "maint/Capitalise.h"
#include "text/Unicode.h"

namespace {

class CountingSink : public ICheckRepairSink {
public:
    int Progress(unsigned, int64_t, int64_t, int) override { return 1; }
    int WriteLine(const CheckMessage&, int64_t f) override
    {
        findings = f;
        return 1;
    }
    void ShowMessage(const CheckMessage&) override {}
    int64_t findings = 0;
};

// One run on a fresh engine; its seconds.
double TimedRun(const std::wstring& path, int repair, int forceIndex, int64_t* findings, int* result,
                double* cpu = nullptr)
{
    CFamilyFile engine;
    engine.OpenForCheck(path, repair ? 0 : 1);
    CountingSink sink;
    const benchfamily::WallCpu clock;
    CCheckRepair run(engine, path, repair, sink);
    run.ForceIndexRebuild(forceIndex);
    *result = run.Run();
    const double s = clock.Wall();
    if (cpu)
        *cpu = clock.Cpu();
    *findings = run.Findings();
    engine.Close();
    return s;
}

// Writes every name and place in capitals (the texts the benchmark's family
// holds keep their length when upper-cased).
class UpperCaser : public IStringRecaser {
public:
    bool RecaseName(std::wstring& text, int) override { return Upper(text); }
    bool RecasePoolText(std::wstring& text, int kind) override { return kind == 2 && Upper(text); }
    bool Step(int64_t, int64_t) override { return true; }

private:
    static bool Upper(std::wstring& text)
    {
        std::wstring now(text);
        for (wchar_t& c : now) c = UniCharUpper(c);
        if (now == text) return false;
        text = now;
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchfamily::StartDateLibrary();
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_checkrepair.kyv";
    if (!benchsample::OpenEngineSample(persons, path))
        return 1;
    K5_CloseFile(nullptr);

    const struct {
        const char* name;
        int repair, force;
    } runs[] = {
        {"check only", 0, 0},
        {"repair", 1, 0},
        {"repair, index rebuilt in memory", 1, 1},
        {"repair, index rebuilt on disk", 1, 2},
    };
    double repairSeconds = 0;
    for (const auto& r : runs) {
        int64_t findings = 0;
        int result = 0;
        double cpu = 0;
        const double s = TimedRun(path, r.repair, r.force, &findings, &result, &cpu);
        benchsample::RowOf(r.name, persons, s, cpu, r.force ? nullptr : "< 60 s");
        if (r.force == 0 && r.repair) repairSeconds = s;
        std::printf("%-40s %8.2f s  result %d, %lld findings", r.name, s, result, (long long)findings);
        if (r.force) std::printf(" (the rebuild about %.2f s)", s - repairSeconds);
        std::printf("\n");
    }

    // Capitalisation of the file written in capitals.
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    K5_OpenFile(path.c_str(), kFileCurrent);
    CountingSink sink;
    UpperCaser upper;
    const RecaseResult caps = RecaseStringAreas(engine, upper, sink);
    WordSet names, places;
    FillWordSet(names, L"van\nde\nof");
    FillWordSet(places, L"of\nthe\nusa");
    CCapitaliser capitaliser(names, places);
    const benchfamily::WallCpu clock;
    const RecaseResult result = RecaseStringAreas(engine, capitaliser, sink);
    benchsample::Row("capitalisation of an all-capitals file", persons, clock);
    std::printf("%-40s %8.2f s  %lld strings, %lld changed (%lld written in capitals before)\n",
                "capitalisation of an all-capitals file", clock.Wall(), (long long)result.strings,
                (long long)result.changed, (long long)caps.changed);
    K5_CloseFile(nullptr);
    K5_SetEngine(previous);

    int64_t findings = 0;
    int ok = 0;
    TimedRun(path, 0, 0, &findings, &ok);
    std::printf("check after it all: result %d, %lld findings\n", ok, (long long)findings);
    DeleteFileW(path.c_str());
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
