// bench/BenchSample.h
// The sample family files of the benchmarks, made once per build folder
// and reused: "<build>\bench-samples\<kind>-<persons>.kyv", written by
// KyvBenchSample.exe (beside the benchmark) in a process of its own, so
// that neither the time nor the memory of the making counts in the
// figures of the benchmark that asked for it. A marker file written after
// the sample is whole tells a finished sample from one a killed run left
// behind. Two kinds:
//  "app"     the program's sample family (SampleFamily.h) grown to that many
//            persons, opening on the youngest generation;
//  "engine"  the individuals and marriages of BenchFamily.h (two marriages
//            for every five individuals, more from about 1,000,000 on:
//            MarriagesFor).
// Delete the bench-samples folder after the sample's making changes.
//
// The figures a benchmark prints go through Row: the wall time, the
// processor time of the process and its peak memory so far (the largest
// resident set it has had: VmHWM).
#ifndef KYV_BENCH_BENCHSAMPLE_H
#define KYV_BENCH_BENCHSAMPLE_H

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/BenchFamily.h"

namespace benchsample {

// The folder of the running program, with its trailing backslash.
inline std::wstring ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The build folder's sample folder (the parent of the program's bin folder).
inline std::wstring SampleFolder()
{
    std::wstring bin = ProgramFolder();
    bin.pop_back();
    return bin.substr(0, bin.find_last_of(L"\\/") + 1) + L"bench-samples\\";
}

// The path of the finished sample of that kind and size, made first when
// the build folder has none; empty (the reason printed) when it cannot be
// made.
inline std::wstring SamplePath(const wchar_t* kind, long persons)
{
    const std::wstring folder = SampleFolder();
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + kind + L"-" + std::to_wstring(persons) + L".kyv";
    const std::wstring done = path + L".done";
    if (GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES)
        return path;
    printf("making the %ls sample of %ld persons once for this build folder (not counted)...\n", kind, persons);
    fflush(stdout);
    std::wstring command = L"\"" + ProgramFolder() + L"KyvBenchSample.exe\" " + kind + L" " +
                           std::to_wstring(persons) + L" \"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        printf("cannot start KyvBenchSample.exe (error %lu)\n", GetLastError());
        return std::wstring();
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (code != 0) {
        printf("the sample could not be made (exit code %lu)\n", code);
        return std::wstring();
    }
    HANDLE marker = CreateFileW(done.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
    return path;
}

// A working copy of the sample at `to` (the benchmark may change it); false
// when the sample cannot be made or copied.
inline bool CopySample(const wchar_t* kind, long persons, const std::wstring& to)
{
    const std::wstring from = SamplePath(kind, persons);
    if (from.empty())
        return false;
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
        printf("cannot copy the sample to %ls (error %lu)\n", to.c_str(), GetLastError());
        return false;
    }
    return true;
}

// Opens a working copy of the build folder's engine sample of that many
// persons at `path` (in the temp folder) through the K5_ functions; false
// (the reason printed) on failure. Its individuals have the record numbers
// 1 to persons in the order they were added.
inline bool OpenEngineSample(long persons, const std::wstring& path)
{
    if (!CopySample(L"engine", persons, path))
        return false;
    if (K5_OpenFileDefault(path.c_str()) != 1) {
        printf("cannot open %ls\n", path.c_str());
        return false;
    }
    printf("the engine sample: %ld individuals, %ld marriages\n", (long)K5_GetActiveRecordCount(kKindIndividual),
           (long)K5_GetActiveRecordCount(kKindMarriage));
    return true;
}

// The size a benchmark runs at: its first argument when that is a number,
// else the 100,000 persons the aims were first set for.
inline long Persons(int argc, char** argv, long otherwise = 100000)
{
    if (argc > 1 && argv[1][0] && std::strspn(argv[1], "0123456789") == std::strlen(argv[1]) && std::atol(argv[1]) > 0)
        return std::atol(argv[1]);
    return otherwise;
}

// The peak resident memory of this process so far in MB: the peak working
// set Windows reports, which under Wine is the kernel's VmHWM of the
// process (equal to the maximum resident set that `time -v` shows for it;
// /proc/self read through a Windows path names the wineserver instead).
inline double PeakMB()
{
    return benchfamily::PeakMemory::Now().workingSet;
}

// Prints one figure: what was measured at how many persons, its wall and
// processor time since `clock` was set, the aim when one is given, and the
// process's peak memory beside it.
// A figure measured elsewhere (a mean, a worst case) takes RowOf, in seconds.
inline void RowOf(const char* what, long persons, double wall, double cpu, const char* aim = nullptr)
{
    printf("ROW %-46s %8ld persons  wall %9.3f s  cpu %9.3f s  peak %6.0f MB%s%s%s\n", what, persons, wall, cpu,
           PeakMB(), aim ? "  (aim " : "", aim ? aim : "", aim ? ")" : "");
    fflush(stdout);
}

inline void Row(const char* what, long persons, const benchfamily::WallCpu& clock, const char* aim = nullptr)
{
    RowOf(what, persons, clock.Wall(), clock.Cpu(), aim);
}

} // namespace benchsample

#endif
