// bench/gedcom_export.cpp
// Figures of the GEDCOM export on the benchmarks' engine sample of 100,000
// individuals, or the size the argument gives (each with two names, four events with places, two
// ordinances with temples, a note of two tagged sections and two
// citations) and 40,000 marriages with 2.4 children each, built as
// bench/k5.cpp builds it: one whole-file export in GEDCOM 5.5 per character
// set and one in 4.0 UTF-8, with every option on. Prints seconds, MB/s and
// individuals per second for each. With the environment variable
// KYV_BENCH_KEEP naming a folder, each exported file is kept there (for a
// byte comparison of two builds).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "bench/BenchSampler.h"
#include "db/engine/K5.h"
#include "exchange/GedcomExporter.h"
#include "search/SearchServices.h"
#include "ui/Options.h"

namespace {

using benchfamily::FileSize;
using benchfamily::Seconds;

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchfamily::StartDateLibrary();
    GetOptions().m_nShowORV = 1;

    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_gedcom.kyv";
    if (!benchsample::OpenEngineSample(persons, path))
        return 1;

    struct Run { int charset, version; const char* name; };
    const Run runs[] = {{0, 1, "UTF-8 5.5"}, {1, 1, "UNICODE 5.5"}, {2, 1, "ANSEL 5.5"}, {3, 1, "ANSI 5.5"},
                        {0, 0, "UTF-8 4.0"}};
    for (const Run& r : runs) {
        const std::wstring out = std::wstring(dir) + L"bench_export.ged";
        CGedcomExporter exporter;
        GedcomOptions& o = exporter.m_options;
        o.charset = r.charset;
        o.version = r.version;
        o.notes = o.sources = o.multimedia = o.address = o.ordinances = o.living = 1;
        benchfamily::WallCpu clock;
        int ok = 0;
        {
            benchsampler::Profile profile(r.name);
            ok = exporter.OpenOutput(out, path);
            if (ok) ok = exporter.Run(nullptr, nullptr);
        }
        const double s = clock.Wall(), cpu = clock.Cpu();
        const double mb = FileSize(out) / 1048576.0;
        std::printf("%-12s %s %7.2f s, cpu %6.2f s (aim < 5 s)  %7.1f MB  %6.2f MB/s  %8.0f individuals/s  %ld families\n",
                    r.name, ok ? "ok    " : "FAILED", s, cpu, mb, s > 0 ? mb / s : 0.0, s > 0 ? exporter.m_nIndividualsWritten / s : 0.0,
                    exporter.m_nFamiliesWritten);
        benchsample::RowOf((std::string("GEDCOM export, ") + r.name).c_str(), persons, s, cpu, "< 10 s");
        benchfamily::KeepOutput(out, std::string("export ") + r.name);
        DeleteFileW(out.c_str());
    }
    K5_CloseFile(path.c_str());
    DeleteFileW(path.c_str());
    return 0;
}
