// bench/engine.cpp
// Speed of the family-file storage engine: creates a family file of N
// individuals with names and places, reads every record back by number,
// walks the alphabetical index in order, deletes 10% and adds them again,
// then closes and opens the file again many times. Prints records per
// second for each phase, the time of one open and the file size.
// Usage: bench_engine [N] (default 100000).
#include "db/engine/FamilyFileStore.h"

#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPlaceWord = 64;  // a word of the individual used for the place here

const char* const kGiven[] = {"Anna", "Bo", "Carl", "Dagny", "Erik", "Frida", "Gustav", "Hanna", "Ingrid",
                              "Johan", "Karin", "Lars", "Maria", "Nils", "Olof", "Per", "Rut", "Sven",
                              "Tora", "Ulf", "Vera", "Jos\xc3\xa9", "Zo\xc3\xab", "\xc3\x85sa"};
const char* const kSurname[] = {"Andersson", "Berg", "Dahl", "Ek", "Forsberg", "Holm", "Lind", "Lund",
                                "Nord", "\xc3\x96" "berg", "Sandberg", "Str\xc3\xb6m", "Wall", "Muller",
                                "M\xc3\xbcller", "Garc\xc3\xad" "a", "Nakamura", "Kowalski"};

class CTimer {
public:
    CTimer() : m_start(std::chrono::steady_clock::now()) {}
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

void Report(const char* phase, long count, double seconds)
{
    printf("%-34s %9ld records %8.3f s %12.0f records/s\n", phase, count, seconds,
           seconds > 0 ? count / seconds : 0.0);
}

// A name of the generated population: given names, a surname with a
// number so that most names differ.
std::string MakeName(std::mt19937& rng)
{
    std::string s = kGiven[rng() % (sizeof kGiven / sizeof *kGiven)];
    s += " /";
    s += kSurname[rng() % (sizeof kSurname / sizeof *kSurname)];
    s += std::to_string(rng() % 5000);
    s += "/";
    return s;
}

std::wstring MakePlace(std::mt19937& rng)
{
    return L"Parish " + std::to_wstring(rng() % 2000) + L", County " + std::to_wstring(rng() % 40);
}

// Adds one individual with a name and a place; its number.
int32_t AddPerson(CFamilyFileStore& store, std::mt19937& rng, int reuse)
{
    uint8_t rec[221];
    const int32_t n = store.NewIndividualNumber(reuse, rec, nullptr);
    if (n == 0) return 0;
    uint8_t name[namerec::kBufferSize] = {};
    const std::string text = MakeName(rng);
    memcpy(name + namerec::kText, text.data(), text.size());
    const int32_t pos = store.AppendNameRecord(name, 1, n, 0, 0);
    const std::wstring place = MakePlace(rng);
    rec[0] = (uint8_t)pos, rec[1] = (uint8_t)(pos >> 8), rec[2] = (uint8_t)(pos >> 16), rec[3] = (uint8_t)(pos >> 24);
    const int32_t at = store.AddString(place.c_str(), 2);
    for (int i = 0; i < 4; ++i) rec[kPlaceWord + i] = (uint8_t)(at >> (8 * i));
    rec[202] = (rng() & 1) ? 'M' : 'F';
    store.WriteRecord(kTypeIndividual, n, rec);
    store.InsertIndexNode(n, pos);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? atol(argv[1]) : 100000;
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"kyv-bench-engine.kyv";
    std::mt19937 rng(12345);

    CFamilyFileStore store;
    if (!store.CreateNew(path) || store.OpenStore(path, 0) != 1) {
        printf("cannot create %ls\n", path.c_str());
        return 1;
    }
    printf("family file of %ld individuals\n", count);

    {
        CTimer t;
        store.BeginBatch();
        for (long i = 0; i < count; ++i) AddPerson(store, rng, 0);
        store.EndBatch();
        Report("create (name, place, index)", count, t.Seconds());
    }
    {
        CTimer t;
        long read = 0;
        uint8_t rec[221], name[namerec::kBufferSize];
        std::wstring place, text;
        for (int32_t n = 1; n <= store.HighestIndividual(); ++n) {
            if (store.GetRecordState(kTypeIndividual, n, rec) != 1) continue;
            const int32_t pos = rec[0] | rec[1] << 8 | rec[2] << 16 | rec[3] << 24;
            store.ReadNameRecord(pos, name);
            text = CFamilyFileStore::ReadNameRecordTextOnly(name);
            const int32_t at = rec[kPlaceWord] | rec[kPlaceWord + 1] << 8 | rec[kPlaceWord + 2] << 16 |
                               rec[kPlaceWord + 3] << 24;
            store.GetStringText(at, place);
            ++read;
        }
        Report("read by number (record, name, place)", read, t.Seconds());
    }
    {
        CTimer t;
        long walked = 0;
        int32_t n = store.HeaderWord(hdr::kIndexRoot);
        for (int32_t p = n; p > 0; p = store.IndexPrevious(p)) n = p;
        for (; n > 0; n = store.IndexNext(n)) ++walked;
        Report("alphabetical walk", walked, t.Seconds());
    }
    const long tenth = count / 10;
    {
        CTimer t;
        store.BeginBatch();
        std::vector<int32_t> victims;
        for (long i = 0; i < tenth; ++i) victims.push_back(1 + (int32_t)(rng() % count));
        long deleted = 0;
        for (int32_t n : victims)
            if (store.GetSex(n) != 'D') {
                store.DeleteRecord(n, kKindIndividual);
                ++deleted;
            }
        store.EndBatch();
        Report("delete 10%", deleted, t.Seconds());
    }
    {
        CTimer t;
        store.BeginBatch();
        long added = 0;
        while (store.GetFreeIndividualCount() > 0 && added < count) {
            AddPerson(store, rng, 1);
            ++added;
        }
        store.EndBatch();
        Report("re-add with reuse", added, t.Seconds());
    }
    printf("highest individual %d, live %d\n", store.HighestIndividual(), store.LiveIndividuals());
    store.CloseHandleAndSaveHeader();
    {
        // The fastest of many opens: the figure least disturbed by other
        // work on the machine.
        const int kOpens = 200;
        double best = 1e9, total = 0;
        for (int i = 0; i < kOpens; ++i) {
            CTimer t;
            const int r = store.OpenStore(path, 0);
            const double s = t.Seconds();
            store.CloseHandleAndSaveHeader();
            if (r != 1) {
                printf("open failed (%d)\n", r);
                break;
            }
            best = std::min(best, s);
            total += s;
        }
        printf("open of the file: fastest %.3f ms, mean %.3f ms of %d\n", best * 1000, total * 1000 / kOpens, kOpens);
    }
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa))
        printf("file size %.1f MB\n", ((double)fa.nFileSizeHigh * 4294967296.0 + fa.nFileSizeLow) / 1048576.0);
    DeleteFileW(path.c_str());
    return 0;
}
