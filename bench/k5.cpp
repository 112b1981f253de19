// bench/k5.cpp
// Figures for the K5_ level with realistic records: a family file of
// 100,000 individuals (each with two names, birth, christening, death and
// burial with places, baptism and endowment with temples, a note of two
// tagged sections and two citations) and 40,000 marriages with a marriage
// event and 2.4 children each, built through K5_AddRecord,
// K5_SetRelation and the note and citation calls; then every individual
// loaded in full (K5_GetRecord kind 100), the individuals walked in
// alphabetical order with a quick load each, walked by relation, and every
// marriage loaded; last the file closed and opened again many times. Prints
// seconds and records per second for each phase, the time of one open and
// the file size.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "dates/DateLibrary.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* phase, double s, long n)
{
    std::printf("%-40s %8.2f s  %10.0f per s\n", phase, s, s > 0 ? n / s : 0.0);
}

} // namespace

int main()
{
    const long kIndividuals = 100000;
    const long kMarriages = 40000;
    benchfamily::StartDateLibrary();

    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"bench_k5.kyv";
    if (K5_CreateFile(path.c_str()) != 1 || K5_OpenFileDefault(path.c_str()) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }

    auto t = std::chrono::steady_clock::now();
    std::vector<LONG> people = benchfamily::AddIndividuals(kIndividuals);
    const double create = Seconds(t);
    Report("create individuals (+note, citations)", create, kIndividuals);

    t = std::chrono::steady_clock::now();
    benchfamily::AddMarriages(people, kMarriages);
    const double family = Seconds(t);
    Report("marriages (+event) and children", family, kMarriages);
    Report("creation in all", create + family, kIndividuals + kMarriages);

    t = std::chrono::steady_clock::now();
    long loaded = 0, names = 0;
    {
        CIndividual ind;
        for (int32_t n : K5_GetRinOrder()) {
            loaded += K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact);
            names += ind.GetNameCount();
        }
    }
    Report("full load of every individual", Seconds(t), loaded);

    t = std::chrono::steady_clock::now();
    long walked = 0;
    {
        CIndividual ind;
        for (int32_t n : K5_GetAlphaOrder()) walked += K5_LoadIndividual(n, &ind, 11);
    }
    Report("alphabetical walk (order + quick load)", Seconds(t), walked);

    t = std::chrono::steady_clock::now();
    long related = 0;
    int32_t out[8];
    for (int32_t n : K5_GetRinOrder()) {
        K5_GetRelation(n, kRelMarriages, 4, out);
        if (out[0]) related += K5_GetRelation(out[0], kRelChildren, 8, out);
        K5_GetRelation(n, kRelParents, 0, out);
    }
    Report("walk by relation", Seconds(t), kIndividuals);

    t = std::chrono::steady_clock::now();
    long marriages = 0;
    {
        CMarriage mar;
        for (LONG m = K5_GetRIN(0L, kRinMarriage, kNavThisOrNext); m > 0; m = K5_GetRIN(m, kRinMarriage, kNavNext))
            marriages += K5_GetRecord(m, kKindMarriage, &mar, 1, kNavExact);
    }
    Report("load every marriage (children counted)", Seconds(t), marriages);

    K5_CloseFile(nullptr);
    {
        // The fastest of many opens: the figure least disturbed by other
        // work on the machine.
        const int kOpens = 200;
        double best = 1e9, total = 0;
        for (int i = 0; i < kOpens; ++i) {
            t = std::chrono::steady_clock::now();
            const int r = K5_OpenFileDefault(path.c_str());
            const double s = Seconds(t);
            K5_CloseFile(nullptr);
            if (r != 1) {
                std::printf("open failed (%d)\n", r);
                break;
            }
            best = std::min(best, s);
            total += s;
        }
        std::printf("open of the file: fastest %.3f ms, mean %.3f ms of %d\n", best * 1000, total * 1000 / kOpens,
                    kOpens);
    }
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a))
        std::printf("file size %.1f MB; %ld loaded with %ld names, %ld children linked\n",
                    ((double)a.nFileSizeHigh * 4294967296.0 + a.nFileSizeLow) / 1048576.0, loaded, names,
                    related);
    DeleteFileW(path.c_str());
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
