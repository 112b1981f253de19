// bench/k5.cpp
// Figures for the K5_ level: a family file of 100,000 individuals and
// 40,000 marriages with two children each, built through the K5_ functions
// (each individual with a note of two tagged sections and a relation-code
// text), then walked in record-number order with a record read per
// individual, by relation (marriages, parents, children) and read back
// note by note. Prints seconds and records per second for each phase and
// the file size.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "db/engine/K5.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* phase, double s, long n)
{
    std::printf("%-34s %8.2f s  %10.0f per s\n", phase, s, s > 0 ? n / s : 0.0);
}

} // namespace

int main()
{
    const long kIndividuals = 100000;
    const long kMarriages = 40000;
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"bench_k5.kyv";
    if (K5_CreateFile(path.c_str(), 0) != 1 || K5_OpenFileDefault(path.c_str(), 0) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }

    auto t = std::chrono::steady_clock::now();
    K5_BeginBatch();
    std::vector<LONG> people;
    people.reserve(kIndividuals);
    for (long i = 0; i < kIndividuals; ++i) {
        LONG n = K5_AddRecord(100, 1, nullptr);
        people.push_back(n);
        std::wstring note = L"!BIRTH: born in the parish of St " + std::to_wstring(i % 977) +
                            L"\r\n\r\n!DEATH: buried beside the church, plot " + std::to_wstring(i);
        K5_SetNoteText(n, note.c_str(), 0, 0, 100);
        K5_UpdateIndividualString(n, (L"R" + std::to_wstring(i % 50)).c_str());
    }
    K5_EndBatch();
    Report("create individuals + notes", Seconds(t), kIndividuals);

    t = std::chrono::steady_clock::now();
    K5_BeginBatch();
    for (long i = 0; i < kMarriages; ++i) {
        LONG h = people[(size_t)(2 * i)], w = people[(size_t)(2 * i + 1)];
        LONG m = K5_SetRelation(h, w, 106, 0);
        K5_SetRelation(people[(size_t)(80000 + (i % 10000) * 2)], 0, 104, m);
        K5_SetRelation(people[(size_t)(80001 + (i % 10000) * 2)], 0, 104, m);
    }
    K5_EndBatch();
    Report("marriages + 2 children each", Seconds(t), kMarriages);

    t = std::chrono::steady_clock::now();
    long seen = 0;
    for (int32_t n : K5_GetRinOrder()) seen += K5_GetSex(n) != 0;
    Report("record-number walk, read each", Seconds(t), seen);

    t = std::chrono::steady_clock::now();
    long related = 0;
    int32_t out[8];
    for (int32_t n : K5_GetRinOrder()) {
        K5_GetRelation(n, 'f', 4, out);
        if (out[0]) related += K5_GetRelation(out[0], 'l', 8, out);
        K5_GetRelation(n, 'g', 0, out);
    }
    Report("walk by relation", Seconds(t), kIndividuals);

    t = std::chrono::steady_clock::now();
    long chars = 0;
    for (int32_t n : K5_GetRinOrder()) {
        wchar_t* text = K5_GetNoteText(n, 0, 100, 1, 0, 1);
        if (text) chars += (long)wcslen(text);
        K5_FreeText(text);
    }
    Report("read every note, filtered", Seconds(t), kIndividuals);

    K5_CloseFile(nullptr);
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a))
        std::printf("file size %.1f MB; %ld children linked, %ld note characters\n",
                    ((double)a.nFileSizeHigh * 4294967296.0 + a.nFileSizeLow) / 1048576.0, related, chars);
    DeleteFileW(path.c_str());
    return 0;
}
