// bench/sample/KyvBenchSample.cpp
// KyvBenchSample.exe <kind> <persons> <path>: writes a benchmark sample
// family file (see bench/BenchSample.h for the kinds) at <path>; run by the
// benchmarks in a process of its own so that its time and memory are not
// theirs. Exit code 0 when the file is whole.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "app/sample/SampleFamily.h"
#include "bench/BenchFamily.h"
#include "dates/DateLibrary.h"
#include "db/engine/K5.h"
#include "text/LangStrings.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fwprintf(stderr, L"usage: KyvBenchSample app|engine <persons> <family file>\n");
        return 2;
    }
    const std::wstring kind = argv[1], path = argv[3];
    const long persons = _wtol(argv[2]);
    InstallLanguageStringLoader();
    K5_InstallRecordCalls();
    benchfamily::StartDateLibrary();
    const benchfamily::WallCpu clock;
    bool ok = false;
    if (kind == L"app") {
        SampleFamilyInfo info;
        ok = BuildSampleFamilyFile(path, (int)persons, &info);
        printf("app sample: %d persons, %d marriages", info.persons, info.marriages);
    } else if (kind == L"engine") {
        DeleteFileW(path.c_str());
        ok = K5_CreateFile(path.c_str()) == 1 && K5_OpenFileDefault(path.c_str()) == 1;
        if (ok) {
            const std::vector<LONG> people = benchfamily::AddIndividuals(persons);
            benchfamily::AddMarriages(people, benchfamily::MarriagesFor(persons));
            K5_CloseFile(nullptr);
        }
        printf("engine sample: %ld persons, %ld marriages", persons, benchfamily::MarriagesFor(persons));
    }
    printf(" written in %.1f s, cpu %.1f s%s\n", clock.Wall(), clock.Cpu(), ok ? "" : " (FAILED)");
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return ok ? 0 : 1;
}
