// bench/BenchFamily.h
// The family file the benchmarks build through the K5_ functions: a number
// of individuals (each with two names, birth, christening, death and burial
// with places, baptism and endowment with temples, a note of two tagged
// sections and two citations) and of marriages with a marriage event, and
// 2.4 children a marriage from the 4,000th individual on; or, one by one,
// such individuals of a given sex and year and marriages between them
// (bench/relations.cpp builds generations with them).
#ifndef KYV_BENCH_BENCHFAMILY_H
#define KYV_BENCH_BENCHFAMILY_H

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dates/DateLibrary.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"

namespace benchfamily {

// Seconds since a time point of the steady clock.
inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of the calling thread (user and kernel), in seconds.
inline double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    auto s = [](const FILETIME& f) { return ((ULONGLONG)f.dwHighDateTime << 32 | f.dwLowDateTime) / 1e7; };
    return s(kernel) + s(user);
}

// The processor time of the whole process (every thread, user and kernel),
// in seconds.
inline double ProcessSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto s = [](const FILETIME& f) { return ((ULONGLONG)f.dwHighDateTime << 32 | f.dwLowDateTime) / 1e7; };
    return s(kernel) + s(user);
}

// Wall and processor seconds (of the process) since it was made or reset:
// on a loaded machine the processor time shows what the work itself costs.
struct WallCpu {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = ProcessSeconds();
    void Reset() { *this = WallCpu(); }
    double Wall() const { return Seconds(wall); }
    double Cpu() const { return ProcessSeconds() - cpu; }
};

// The peak memory of the process so far, in MB: its largest working set
// and its largest committed private memory (GetProcessMemoryInfo).
struct PeakMemory {
    double workingSet = 0, committed = 0;
    static PeakMemory Now()
    {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        PeakMemory m;
        if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) {
            m.workingSet = pmc.PeakWorkingSetSize / 1048576.0;
            m.committed = pmc.PeakPagefileUsage / 1048576.0;
        }
        return m;
    }
};

// The size of a file in bytes, 0 when it cannot be read.
inline ULONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
}

// When the environment variable KYV_BENCH_KEEP names a folder, copies an
// output file there under the run's name (blanks and commas as '_') and the
// extension, so that the outputs of two builds can be compared byte for byte.
inline void KeepOutput(const std::wstring& path, const std::string& run, const wchar_t* extension = L".ged")
{
    const char* folder = getenv("KYV_BENCH_KEEP");
    if (!folder || !*folder) return;
    std::wstring target(folder, folder + strlen(folder));
    target += L"\\";
    for (char c : run) target += (c == ' ' || c == ',') ? L'_' : (wchar_t)(unsigned char)c;
    target += extension;
    CopyFileW(path.c_str(), target.c_str(), FALSE);
}

// Starts the date library with the English strings of the build's bin
// folder (where the benchmark runs from), as the program does.
inline void StartDateLibrary()
{
    wchar_t exe[MAX_PATH];
    std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    HMODULE program = LoadLibraryExW((folder + L"Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE strings = LoadLibraryExW((folder + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InitDateLibrary(TRUE, 0x09, strings, program);
}

inline const wchar_t* const kSurnames[] = {L"Stone", L"Marsh", L"Hill", L"Wood", L"Brook", L"Field", L"Ford",
                                    L"Hale",  L"Lane",  L"Moor", L"Page", L"Reed",  L"Shaw",  L"West"};
inline const wchar_t* const kGiven[] = {L"Adam", L"Beth", L"Carl", L"Dora", L"Eli", L"Fay", L"Gus", L"Hope",
                                 L"Ivan", L"Jane", L"Kurt", L"Lena", L"Max", L"Nora", L"Otto", L"Pia"};
inline const wchar_t* const kPlaces[] = {L"Boston, Suffolk, Massachusetts", L"Salem, Essex, Massachusetts",
                                  L"York, Yorkshire, England",       L"Troy, Rensselaer, New York",
                                  L"Leeds, Yorkshire, England",      L"Concord, Middlesex, Massachusetts"};
inline const wchar_t* const kTemples[] = {L"SLAKE", L"LOGAN", L"MANTI", L"STGEO", L"LONDO"};

inline void SetEvent(CKyvEvent& e, int year, int month, int day, long i, int k)
{
    e.GetDate() = CDate(year, month, day);
    e.GetPlace().SetText(kPlaces[(i + k) % 6]);
}

// Adds the two sources the citations name; their record numbers in out.
inline void AddSources(LONG out[2])
{
    for (int k = 0; k < 2; ++k) {
        SourceRecord src;
        src.m_title = k ? L"Census of 1880" : L"Parish register of St Mary";
        out[k] = K5_AddRecord(kKindSource, 0, &src);
    }
}

// Adds individual number i with its note and two citations of the sources;
// its sex 'M' or 'F' (0: by i) and the year of its birth (0: by i). Its RIN.
inline LONG AddIndividual(long i, const LONG sources[2], char sex = 0, int year = 0)
{
    CIndividual ind;
    std::wstring name = std::wstring(kGiven[i % 16]) + L" " + kGiven[(i / 16) % 16] + L" /" +
                        kSurnames[(i / 7) % 14] + std::to_wstring(i % 1000) + L"/";
    ind.AddName(new CName(name.c_str(), kNamePrimary));
    ind.AddName(new CName(kGiven[(i / 3) % 16], kNameNickname));
    ind.GetIndividualSex().SetLetter(sex ? sex : i % 2 ? 'F' : 'M');
    if (!year) year = 1700 + (int)(i % 250);
    SetEvent(ind.GetBirth(), year, 1 + i % 12, 1 + i % 28, i, 0);
    SetEvent(ind.GetChristening(), year, 1 + i % 12, 1 + (i + 7) % 28, i, 1);
    SetEvent(ind.GetDeath(), year + 60, 1 + (i + 3) % 12, 1 + i % 28, i, 2);
    SetEvent(ind.GetBurial(), year + 60, 1 + (i + 3) % 12, 1 + (i + 3) % 28, i, 3);
    for (COrdinance* o : {(COrdinance*)&ind.GetBaptism(), (COrdinance*)&ind.GetEndowment()}) {
        o->GetDate() = CDate(1990 + (int)(i % 20), 1 + i % 12, 1 + i % 28);
        o->GetTempleRef().SetCode(kTemples[i % 5]);
        o->SetHasTemple(1);
    }
    LONG n = K5_AddRecord(kKindIndividual, 1, &ind);
    std::wstring note = L"!BIRTH: born in the parish of St " + std::to_wstring(i % 977) +
                        L"\r\n\r\n!DEATH: buried beside the church, plot " + std::to_wstring(i);
    K5_SetNoteText(n, note.c_str(), 0, 0, kKindIndividual);
    for (int k = 0; k < 2; ++k) {
        CitationRecord cit;
        cit.m_nSource = sources[k];
        cit.m_nOwner = n;
        cit.m_cOwner = k ? 'I' : 'B';
        cit.m_text = (L"page " + std::to_wstring(i % 400)).c_str();
        K5_AddRecord(kKindCitation, 0, &cit);
    }
    return n;
}

// A few possible problems planted in the open family file while the object
// lives: every `every`-th individual dies ten years before its birth. The
// deaths are put back when it goes, so the rows after it read the family
// as it was.
class PlantedProblems {
public:
    explicit PlantedProblems(LONG every = 500)
    {
        const LONG highest = K5_GetMaxRIN(kKindIndividual);
        for (LONG rin = every; rin <= highest; rin += every) {
            CIndividual ind;
            if (!K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact)) continue;
            const CDate& birth = ind.GetBirth().GetDate();
            if (birth.GetYear() <= 0) continue;
            const CDate death = ind.GetDeath().GetDate();
            ind.GetDeath().GetDate() = CDate(birth.GetYear() - 10, birth.GetMonth() ? birth.GetMonth() : 1, 1);
            if (K5_UpdateRecord(rin, kKindIndividual, &ind, 0) == 1) m_deaths.emplace_back(rin, death);
        }
    }
    ~PlantedProblems()
    {
        for (const auto& d : m_deaths) {
            CIndividual ind;
            if (!K5_GetRecord(d.first, kKindIndividual, &ind, 0, kNavExact)) continue;
            ind.GetDeath().GetDate() = d.second;
            K5_UpdateRecord(d.first, kKindIndividual, &ind, 0);
        }
    }
    PlantedProblems(const PlantedProblems&) = delete;
    PlantedProblems& operator=(const PlantedProblems&) = delete;
    size_t Count() const { return m_deaths.size(); }

private:
    std::vector<std::pair<LONG, CDate>> m_deaths;
};

// Adds the individuals (in one batch) to the open family file; their
// record numbers.
inline std::vector<LONG> AddIndividuals(long count)
{
    LONG sources[2];
    AddSources(sources);
    K5_BeginBatch();
    std::vector<LONG> people;
    people.reserve(count);
    for (long i = 0; i < count; ++i) people.push_back(AddIndividual(i, sources));
    K5_EndBatch();
    return people;
}

// Marries husband and wife with a marriage event in the year (its place
// and day by i); the MRIN.
inline LONG Marry(LONG husband, LONG wife, long i, int year)
{
    LONG m = K5_SetRelation(husband, wife, kRelHusband, 0);
    CMarriage mar;
    K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact);
    mar.GetMarriageEvent().GetDate() = CDate(year, 6, 1 + i % 28);
    mar.GetMarriageEvent().GetPlace().SetText(kPlaces[i % 6]);
    K5_UpdateRecord(m, kKindMarriage, &mar, 0);
    return m;
}

// The marriages a family of that many individuals takes: enough for every
// individual from the 4,000th on to be somebody's child (AddMarriages), at
// least 40% of the individuals, at most half.
inline long MarriagesFor(long individuals)
{
    return std::min(individuals / 2, std::max(individuals * 4 / 10, (individuals - 4000) * 10 / 24 + 1));
}

// Marries the individuals two by two (in one batch) and links the children;
// the number of children linked.
inline long AddMarriages(const std::vector<LONG>& people, long count)
{
    K5_BeginBatch();
    std::vector<LONG> families;
    families.reserve(count);
    for (long i = 0; i < count; ++i)
        families.push_back(Marry(people[(size_t)(2 * i)], people[(size_t)(2 * i + 1)], i, 1720 + (int)(i % 230)));
    // Every individual from the 4,000th on is the child of one couple of
    // the generation before: 2.4 children per marriage.
    long children = 0;
    for (long c = 4000; c < (long)people.size(); ++c, ++children)
        K5_SetRelation(people[(size_t)c], 0, kRelParents, families[(size_t)((c - 4000) * 10 / 24)]);
    K5_EndBatch();
    return children;
}

// A pedigree of `generations` generations above a new person (complete
// for 12 generations, then the parents of 64 persons of each generation);
// its RIN. added: the persons added.
inline LONG AddPedigree(int generations, long& added)
{
    LONG sources[2];
    AddSources(sources);
    long i = 0;
    std::vector<LONG> level{AddIndividual(i++, sources, 'M', 1990)};
    const LONG first = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        const size_t widen = g < 12 ? level.size() : std::min<size_t>(level.size(), 64);
        for (size_t k = 0; k < widen; ++k) {
            const int year = 1990 - 28 * g;
            const LONG f = AddIndividual(i++, sources, 'M', year);
            const LONG m = AddIndividual(i++, sources, 'F', year);
            K5_SetRelation(level[k], 0, kRelFather, Marry(f, m, i, year + 22));
            next.push_back(f);
            next.push_back(m);
        }
        level.swap(next);
    }
    added = i;
    return first;
}

// A root and its descendants, generation by generation, until about
// `wanted` descendants; the root's RIN.
inline LONG AddDescendants(int generations, long wanted, long& added)
{
    LONG sources[2];
    AddSources(sources);
    long i = 0;
    const LONG root = AddIndividual(i++, sources, 'M', 1700);
    std::vector<LONG> level{root};
    long descendants = 0;
    for (int g = 1; g < generations && descendants < wanted; ++g) {
        std::vector<LONG> next;
        const int year = 1700 + 28 * g;
        for (size_t k = 0; k < level.size() && descendants < wanted; ++k) {
            const bool male = (k + g) % 2 == 0;
            const LONG spouse = AddIndividual(i++, sources, male ? 'F' : 'M', year - 30);
            const LONG m = male ? Marry(level[k], spouse, i, year - 5)
                                : Marry(spouse, level[k], i, year - 5);
            const int children = 2 + (int)((k + g) % 2);
            for (int c = 0; c < children && descendants < wanted; ++c) {
                const LONG child = AddIndividual(i++, sources, c % 2 ? 'F' : 'M', year);
                K5_SetRelation(child, 0, kRelFather, m);
                next.push_back(child);
                ++descendants;
            }
        }
        level.swap(next);
    }
    added = i;
    return root;
}

} // namespace benchfamily

#endif
