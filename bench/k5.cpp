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

#include "dates/DateLibrary.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* phase, double s, long n)
{
    std::printf("%-40s %8.2f s  %10.0f per s\n", phase, s, s > 0 ? n / s : 0.0);
}

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

const wchar_t* const kSurnames[] = {L"Stone", L"Marsh", L"Hill", L"Wood", L"Brook", L"Field", L"Ford",
                                    L"Hale",  L"Lane",  L"Moor", L"Page", L"Reed",  L"Shaw",  L"West"};
const wchar_t* const kGiven[] = {L"Adam", L"Beth", L"Carl", L"Dora", L"Eli", L"Fay", L"Gus", L"Hope",
                                 L"Ivan", L"Jane", L"Kurt", L"Lena", L"Max", L"Nora", L"Otto", L"Pia"};
const wchar_t* const kPlaces[] = {L"Boston, Suffolk, Massachusetts", L"Salem, Essex, Massachusetts",
                                  L"York, Yorkshire, England",       L"Troy, Rensselaer, New York",
                                  L"Leeds, Yorkshire, England",      L"Concord, Middlesex, Massachusetts"};
const wchar_t* const kTemples[] = {L"SLAKE", L"LOGAN", L"MANTI", L"STGEO", L"LONDO"};

void SetEvent(CKyvEvent& e, int year, int month, int day, long i, int k)
{
    e.GetDate() = CDate(year, month, day);
    e.GetPlace().SetText(kPlaces[(i + k) % 6]);
}

} // namespace

int main()
{
    const long kIndividuals = 100000;
    const long kMarriages = 40000;
    std::wstring folder = ModuleFolder();
    HMODULE program = LoadLibraryExW((folder + L"Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE strings = LoadLibraryExW((folder + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InitDateLibrary(TRUE, 0x09, strings, program);

    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"bench_k5.kyv";
    if (K5_CreateFile(path.c_str(), 0) != 1 || K5_OpenFileDefault(path.c_str(), 0) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }

    // Two sources the citations name.
    LONG sources[2];
    for (int k = 0; k < 2; ++k) {
        SourceRecord src;
        src.m_title = k ? L"Census of 1880" : L"Parish register of St Mary";
        sources[k] = K5_AddRecord(130, 0, &src);
    }

    auto t = std::chrono::steady_clock::now();
    K5_BeginBatch();
    std::vector<LONG> people;
    people.reserve(kIndividuals);
    for (long i = 0; i < kIndividuals; ++i) {
        CIndividual ind;
        std::wstring name = std::wstring(kGiven[i % 16]) + L" " + kGiven[(i / 16) % 16] + L" /" +
                            kSurnames[(i / 7) % 14] + std::to_wstring(i % 1000) + L"/";
        ind.AddName(new CName(name.c_str(), kNamePrimary));
        ind.AddName(new CName(kGiven[(i / 3) % 16], kNameNickname));
        ind.GetIndividualSex().SetLetter(i % 2 ? 'F' : 'M');
        const int year = 1700 + (int)(i % 250);
        SetEvent(ind.GetBirth(), year, 1 + i % 12, 1 + i % 28, i, 0);
        SetEvent(ind.GetChristening(), year, 1 + i % 12, 1 + (i + 7) % 28, i, 1);
        SetEvent(ind.GetDeath(), year + 60, 1 + (i + 3) % 12, 1 + i % 28, i, 2);
        SetEvent(ind.GetBurial(), year + 60, 1 + (i + 3) % 12, 1 + (i + 3) % 28, i, 3);
        for (COrdinance* o : {(COrdinance*)&ind.GetBaptism(), (COrdinance*)&ind.GetEndowment()}) {
            o->GetDate() = CDate(1990 + (int)(i % 20), 1 + i % 12, 1 + i % 28);
            o->GetTempleRef().SetCode(kTemples[i % 5]);
            o->SetHasTemple(1);
        }
        LONG n = K5_AddRecord(100, 1, &ind);
        people.push_back(n);
        std::wstring note = L"!BIRTH: born in the parish of St " + std::to_wstring(i % 977) +
                            L"\r\n\r\n!DEATH: buried beside the church, plot " + std::to_wstring(i);
        K5_SetNoteText(n, note.c_str(), 0, 0, 100);
        for (int k = 0; k < 2; ++k) {
            CitationRecord cit;
            cit.m_nSource = sources[k];
            cit.m_nOwner = n;
            cit.m_cOwner = k ? 'I' : 'B';
            cit.m_text = (L"page " + std::to_wstring(i % 400)).c_str();
            K5_AddRecord(132, 0, &cit);
        }
    }
    K5_EndBatch();
    const double create = Seconds(t);
    Report("create individuals (+note, citations)", create, kIndividuals);

    t = std::chrono::steady_clock::now();
    K5_BeginBatch();
    std::vector<LONG> families;
    families.reserve(kMarriages);
    for (long i = 0; i < kMarriages; ++i) {
        LONG h = people[(size_t)(2 * i)], w = people[(size_t)(2 * i + 1)];
        LONG m = K5_SetRelation(h, w, 106, 0);
        CMarriage mar;
        K5_GetRecord(m, 102, &mar, 0, 111, 0, 0);
        mar.GetMarriageEvent().GetDate() = CDate(1720 + (int)(i % 230), 6, 1 + i % 28);
        mar.GetMarriageEvent().GetPlace().SetText(kPlaces[i % 6]);
        K5_UpdateRecord(m, 102, &mar, 0);
        families.push_back(m);
    }
    // Every individual from the 4,000th on is the child of one couple of
    // the generation before: 2.4 children per marriage.
    long children = 0;
    for (long c = 4000; c < kIndividuals; ++c, ++children)
        K5_SetRelation(people[(size_t)c], 0, 103, families[(size_t)((c - 4000) * 10 / 24)]);
    K5_EndBatch();
    const double family = Seconds(t);
    Report("marriages (+event) and children", family, kMarriages);
    Report("creation in all", create + family, kIndividuals + kMarriages);

    t = std::chrono::steady_clock::now();
    long loaded = 0, names = 0;
    {
        CIndividual ind;
        for (int32_t n : K5_GetRinOrder()) {
            loaded += K5_GetRecord(n, 100, &ind, 0, 111, 0, 0);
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
        K5_GetRelation(n, 'f', 4, out);
        if (out[0]) related += K5_GetRelation(out[0], 'l', 8, out);
        K5_GetRelation(n, 'g', 0, out);
    }
    Report("walk by relation", Seconds(t), kIndividuals);

    t = std::chrono::steady_clock::now();
    long marriages = 0;
    {
        CMarriage mar;
        for (LONG m = K5_GetRIN(0L, 115, 109); m > 0; m = K5_GetRIN(m, 115, 112))
            marriages += K5_GetRecord(m, 102, &mar, 1, 111, 0, 0);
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
            const int r = K5_OpenFileDefault(path.c_str(), 0);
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
