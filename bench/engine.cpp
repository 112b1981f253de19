// bench/engine.cpp
// Speed of the family-file storage engine at several sizes. The block store
// alone: a family file of N individuals with names and places, every record
// read back by number, the alphabetical index walked in order, 10% deleted
// and added again on their free numbers, the file opened again. Then the
// K5_ functions: N individuals with note and citations, marriages with
// children. Prints each phase as it ends, then a table of the cost per
// record (and the file sizes) with one column a size.
// Usage: bench_engine [N ...] [--million] [--store | --k5] [--cache MB]
// (default 10000 and 100000; --million adds 1,000,000; --store or --k5 runs
// that part alone, for a profile of it; --cache sets the bound of the page
// cache, 256 MB unless given). Beside the figures of each size it prints
// the peak memory of that size's run (the process's working set, sampled). Built with KYV_BENCH_CALLGRIND defined (and
// valgrind's headers on the include path), each phase is one dump of a run
// under callgrind: instruction counts that other work on the machine does
// not change. With KYV_PROFILE set, the re-add phase is sampled
// (bench/BenchSampler.h).
#include "bench/BenchFamily.h"
#include "bench/BenchSampler.h"
#include "db/engine/FamilyFileStore.h"
#include "db/engine/K5.h"

#include <windows.h>
#ifdef KYV_BENCH_CALLGRIND
#include <valgrind/callgrind.h>
#define KYV_PHASE_START() CALLGRIND_ZERO_STATS
#define KYV_PHASE_END(name) CALLGRIND_DUMP_STATS
#else
#define KYV_PHASE_START()
#define KYV_PHASE_END(name)
#endif
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

size_t g_cacheBytes = CFamilyFileStore::kDefaultPageCacheBytes;  // --cache

constexpr int kPlaceWord = 64;  // a word of the individual used for the place here

const char* const kGiven[] = {"Anna", "Bo", "Carl", "Dagny", "Erik", "Frida", "Gustav", "Hanna", "Ingrid",
                              "Johan", "Karin", "Lars", "Maria", "Nils", "Olof", "Per", "Rut", "Sven",
                              "Tora", "Ulf", "Vera", "Jos\xc3\xa9", "Zo\xc3\xab", "\xc3\x85sa"};
const char* const kSurname[] = {"Andersson", "Berg", "Dahl", "Ek", "Forsberg", "Holm", "Lind", "Lund",
                                "Nord", "\xc3\x96" "berg", "Sandberg", "Str\xc3\xb6m", "Wall", "Muller",
                                "M\xc3\xbcller", "Garc\xc3\xad" "a", "Nakamura", "Kowalski"};

using benchfamily::ThreadSeconds;

// Wall-clock and processor time since its start. On a machine shared with
// other work the processor time is the steadier figure; the two differ
// also by the time spent waiting for the disk.
class CTimer {
public:
    CTimer() : m_start(std::chrono::steady_clock::now()), m_cpu(ThreadSeconds()) { KYV_PHASE_START(); }
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    double CpuSeconds() const { return ThreadSeconds() - m_cpu; }

private:
    std::chrono::steady_clock::time_point m_start;
    double m_cpu;
};

// The most memory the process held (its working set) since the last
// Reset, sampled every few milliseconds by a thread of its own: the peak
// of one part of one size, which the process's own peak (it only grows)
// cannot give.
class CPeakMemory {
public:
    CPeakMemory() : m_thread([this] { Run(); }) {}
    ~CPeakMemory()
    {
        m_stop = true;
        m_thread.join();
    }
    void Reset() { m_peak = Now(); }
    double Megabytes()
    {
        Note();
        return m_peak / 1048576.0;
    }

private:
    static size_t Now()
    {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        return GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc) ? pmc.WorkingSetSize : 0;
    }
    void Note()
    {
        const size_t now = Now();
        size_t peak = m_peak;
        while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {}
    }
    void Run()
    {
        while (!m_stop) {
            Note();
            Sleep(5);
        }
    }
    std::atomic<size_t> m_peak{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

CPeakMemory& PeakMemory()
{
    static CPeakMemory peak;
    return peak;
}

void Report(const char* phase, long count, double seconds, double cpu)
{
    printf("%-42s %9ld records %8.3f s (processor %8.3f s) %10.0f records/s\n", phase, count, seconds, cpu,
           seconds > 0 ? count / seconds : 0.0);
}

// A name of the generated population into out (64 bytes, UTF-8): given
// names, a surname with a number so that most names differ. Written into
// buffers, so that the figures hold the engine's allocations only.
void MakeName(std::mt19937& rng, char* out)
{
    const char* given = kGiven[rng() % (sizeof kGiven / sizeof *kGiven)];
    const char* surname = kSurname[rng() % (sizeof kSurname / sizeof *kSurname)];
    snprintf(out, 64, "%s /%s%u/", given, surname, (unsigned)(rng() % 5000));
}

void MakePlace(std::mt19937& rng, wchar_t* out)
{
    const unsigned parish = rng() % 2000;
    swprintf(out, 64, L"Parish %u, County %u", parish, (unsigned)(rng() % 40));
}

// Adds one individual with a name and a place; its number.
int32_t AddPerson(CFamilyFileStore& store, std::mt19937& rng, int reuse)
{
    uint8_t rec[221];
    const int32_t n = store.NewIndividualNumber(reuse, rec, nullptr);
    if (n == 0) return 0;
    uint8_t name[namerec::kBufferSize] = {};
    MakeName(rng, (char*)name + namerec::kText);
    const int32_t pos = store.AppendNameRecord(name, 1, n, 0, 0);
    wchar_t place[64];
    MakePlace(rng, place);
    rec[0] = (uint8_t)pos, rec[1] = (uint8_t)(pos >> 8), rec[2] = (uint8_t)(pos >> 16), rec[3] = (uint8_t)(pos >> 24);
    const int32_t at = store.AddString(place, 2);
    for (int i = 0; i < 4; ++i) rec[kPlaceWord + i] = (uint8_t)(at >> (8 * i));
    rec[202] = (rng() & 1) ? 'M' : 'F';
    store.WriteRecord(kTypeIndividual, n, rec);
    store.InsertIndexNode(n, pos);
    return n;
}

// One row of the closing table: a phase and its cost per record at each size.
struct Row {
    const char* phase;
    const char* unit;  // "us" per record, "MB", "ms"
    std::vector<double> values;
};

// A phase name that lives as long as the program (rows keep pointers).
const char* InternedName(const std::string& name)
{
    static std::vector<std::unique_ptr<std::string>> names;
    for (const auto& n : names)
        if (*n == name) return n->c_str();
    names.emplace_back(new std::string(name));
    return names.back()->c_str();
}

Row& RowOf(std::vector<Row>& rows, const char* phase, const char* unit)
{
    for (Row& r : rows)
        if (!strcmp(r.phase, phase)) return r;
    rows.push_back({phase, unit, {}});
    return rows.back();
}

// Reports a phase and keeps its wall-clock and processor time per record.
void Note(std::vector<Row>& rows, const char* phase, long count, const CTimer& t)
{
    const double wall = t.Seconds(), cpu = t.CpuSeconds();
    KYV_PHASE_END(phase);
    Report(phase, count, wall, cpu);
    RowOf(rows, phase, "us").values.push_back(count > 0 ? wall * 1e6 / count : 0.0);
    const std::string cpuPhase = std::string("  processor: ") + phase;
    RowOf(rows, InternedName(cpuPhase), "us").values.push_back(count > 0 ? cpu * 1e6 / count : 0.0);
}

double FileMegabytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa)) return 0;
    return ((double)fa.nFileSizeHigh * 4294967296.0 + fa.nFileSizeLow) / 1048576.0;
}

// The block store alone: individuals with a name, a place and an index
// node; read back, walked in alphabetical order, 10% deleted and added
// again on their free numbers; the file opened again.
bool RunStore(long count, std::vector<Row>& rows)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"kyv-bench-engine.kyv";
    std::mt19937 rng(12345);

    PeakMemory().Reset();
    CFamilyFileStore store;
    store.SetPageCacheBytes(g_cacheBytes);
    if (!store.CreateNew(path) || store.OpenStore(path, 0) != 1) {
        printf("cannot create %ls\n", path.c_str());
        return false;
    }
    printf("block store, %ld individuals\n", count);
    {
        CTimer t;
        store.BeginBatch();
        for (long i = 0; i < count; ++i) AddPerson(store, rng, 0);
        store.EndBatch();
        Note(rows, "store create (name, place, index)", count, t);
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
        Note(rows, "store read by number", read, t);
    }
    {
        CTimer t;
        long walked = 0;
        int32_t n = store.HeaderWord(hdr::kIndexRoot);
        for (int32_t p = n; p > 0; p = store.IndexPrevious(p)) n = p;
        for (; n > 0; n = store.IndexNext(n)) ++walked;
        Note(rows, "store alphabetical walk", walked, t);
    }
    {
        // The depth of the alphabetical tree: an insertion compares its name
        // with every node on the path down, a lookup likewise.
        double total = 0;
        int deepest = 0;
        long nodes = 0;
        uint8_t node[16];
        int32_t n = store.HeaderWord(hdr::kIndexRoot);
        for (int32_t p = n; p > 0; p = store.IndexPrevious(p)) n = p;
        for (; n > 0; n = store.IndexNext(n)) {
            int depth = 1;
            for (int32_t up = n; store.ReadRecord(kTypeIndexNode, up, node) && depth < 1 << 20; ++depth) {
                up = node[8] | node[9] << 8 | node[10] << 16 | node[11] << 24;
                if (up <= 0) break;
            }
            total += depth;
            deepest = std::max(deepest, depth);
            ++nodes;
        }
        printf("alphabetical tree: mean depth %.1f, deepest %d\n", nodes ? total / nodes : 0.0, deepest);
        RowOf(rows, "store alphabetical tree: mean depth", "").values.push_back(nodes ? total / nodes : 0.0);
        RowOf(rows, "store alphabetical tree: deepest", "").values.push_back(deepest);
    }
    // The fastest of several opens of the file as it is now (the figure
    // least disturbed by other work on the machine); the store is open
    // again afterwards.
    auto fastestOpen = [&](const char* row) {
        store.CloseHandleAndSaveHeader();
        const int kOpens = 20;
        double best = 1e9;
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
        }
        printf("%s: fastest %.3f ms of %d\n", row, best * 1000, kOpens);
        RowOf(rows, row, "ms").values.push_back(best * 1000);
        store.OpenStore(path, 0);
    };
    const long tenth = count / 10;
    {
        CTimer t;
        store.BeginBatch();
        std::vector<int32_t> victims;
        for (long i = 0; i < tenth; ++i) victims.push_back(1 + (int32_t)(rng() % count));
        long deleted = 0;
        for (int32_t n : victims)
            if (store.GetSex(n) != 'D') {
                store.DeleteRecord(n, CodeOf(kKindIndividual));
                ++deleted;
            }
        store.EndBatch();
        Note(rows, "store delete 10%", deleted, t);
    }
    // The open walks every free list: here that of a tenth of the people.
    fastestOpen("store open, 10% deleted (fastest)");
    {
        CTimer t;
        benchsampler::Profile profile(("readd-" + std::to_string(count)).c_str());
        store.BeginBatch();
        long added = 0;
        while (store.GetFreeIndividualCount() > 0 && added < count) {
            AddPerson(store, rng, 1);
            ++added;
        }
        store.EndBatch();
        Note(rows, "store re-add with free-slot reuse", added, t);
    }
    printf("highest individual %d, live %d\n", store.HighestIndividual(), store.LiveIndividuals());
    fastestOpen("store open (fastest)");
    store.CloseHandleAndSaveHeader();
    const double mb = FileMegabytes(path);
    printf("store file size %.1f MB\n", mb);
    RowOf(rows, "store file size", "MB").values.push_back(mb);
    const double peak = PeakMemory().Megabytes();
    printf("store peak memory %.0f MB\n", peak);
    RowOf(rows, "store peak memory", "MB").values.push_back(peak);
    DeleteFileW(path.c_str());
    return true;
}

// Where the bytes of a family file go: the blocks of each record type (the
// fixed-size types also with the bytes their records fill, the rest being
// block ends and free records), read from the file's own block table.
void FileBytes(const std::wstring& path, const char* prefix, std::vector<Row>& rows)
{
    struct Kind {
        int type;
        const char* name;
    };
    static const Kind kKinds[] = {{kTypeIndividual, "individuals"}, {kTypeIndexNode, "index nodes"},
                                  {kTypeName, "name records"},     {kTypeNote, "note records"},
                                  {kTypeCitation, "citations"},    {kTypeEvent, "events"},
                                  {kTypeMarriage, "marriages"},    {kTypeFamilyLink, "family links"},
                                  {kTypePoolA, "pool A (places, dates)"}, {kTypePoolB, "pool B (other texts)"},
                                  {kTypeSource, "sources"},        {kTypeEventType, "event types"},
                                  {kTypeMap, "segment maps"}};
    CFamilyFileStore store;
    if (store.OpenStore(path, 1) != 1) return;
    const double mb = 1048576.0;
    double counted = 0;
    printf("%s bytes by record type (MB in blocks; fixed-size types: filled by records, free records)\n", prefix);
    for (const Kind& k : kKinds) {
        const int64_t blocks = store.BlocksOfType(k.type);
        if (blocks == 0) continue;
        const double inBlocks = blocks * (double)geo::kBlockSize;
        counted += inBlocks;
        const RecordTypeInfo* t = FindRecordType(k.type);
        char label[96];
        snprintf(label, sizeof label, "%s bytes: %s", prefix, k.name);
        RowOf(rows, InternedName(label), "MB").values.push_back(inBlocks / mb);
        if (t) {
            const int32_t highest = store.HeaderWord(t->slot + hdr::kSlotHighest);
            const double filled = (double)highest * t->size;
            const double free = (double)store.HeaderWord(t->slot + hdr::kSlotFreeCount) * t->size;
            // Zero bytes inside the records: fields the records have room
            // for but this population leaves empty.
            double zeros = 0;
            uint8_t rec[kMaxRecordSize];
            for (int32_t n = 1; n <= highest; ++n)
                if (store.ReadRecord(k.type, n, rec))
                    zeros += (double)std::count(rec, rec + t->size, (uint8_t)0);
            printf("  %-26s %9.2f MB in %7lld blocks; %9.2f MB filled (%d-byte records, %.0f%% zero bytes), "
                   "%7.2f MB free\n",
                   k.name, inBlocks / mb, (long long)blocks, filled / mb, t->size,
                   filled > 0 ? 100.0 * zeros / filled : 0.0, free / mb);
            snprintf(label, sizeof label, "%s bytes: %s, zero bytes", prefix, k.name);
            RowOf(rows, InternedName(label), "MB").values.push_back(zeros / mb);
        } else {
            printf("  %-26s %9.2f MB in %7lld blocks\n", k.name, inBlocks / mb, (long long)blocks);
        }
    }
    store.CloseHandleAndSaveHeader();
    const double total = FileMegabytes(path) * mb;
    printf("  %-26s %9.2f MB\n", "header, table, unused", (total - counted) / mb);
}

// The K5_ level with realistic records (bench/BenchFamily.h): individuals
// with names, events, ordinances, a note and two citations; marriages with
// a marriage event and 2.4 children each.
bool RunK5(long count, std::vector<Row>& rows)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"kyv-bench-engine-k5.kyv";
    PeakMemory().Reset();
    if (K5_CreateFile(path.c_str()) != 1 || K5_OpenFileDefault(path.c_str()) != 1) {
        printf("cannot create %ls\n", path.c_str());
        return false;
    }
    printf("K5_ functions, %ld individuals\n", count);
    CTimer t;
    const std::vector<LONG> people = benchfamily::AddIndividuals(count);
    Note(rows, "K5_ create individual (+note, citations)", count, t);
    const long marriages = benchfamily::MarriagesFor(count);
    CTimer tm;
    benchfamily::AddMarriages(people, marriages);
    Note(rows, "K5_ marriages with children", marriages, tm);
    K5_CloseFile(nullptr);
    const double peak = PeakMemory().Megabytes();
    printf("K5_ peak memory %.0f MB\n", peak);
    RowOf(rows, "K5_ peak memory", "MB").values.push_back(peak);
    const double mb = FileMegabytes(path);
    printf("K5_ file size %.1f MB\n", mb);
    RowOf(rows, "K5_ file size", "MB").values.push_back(mb);
    FileBytes(path, "K5_", rows);
    DeleteFileW(path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    bool million = false, store = true, k5 = true;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--million")) million = true;
        else if (!strcmp(argv[i], "--store")) k5 = false;
        else if (!strcmp(argv[i], "--k5")) store = false;
        else if (!strcmp(argv[i], "--cache") && i + 1 < argc) g_cacheBytes = (size_t)atol(argv[++i]) << 20;
        else if (atol(argv[i]) > 0) sizes.push_back(atol(argv[i]));
    }
    if (sizes.empty()) sizes = {10000, 100000};
    if (million) sizes.push_back(1000000);
    benchfamily::StartDateLibrary();
    K5_SetPageCacheLimit((int)(g_cacheBytes >> 20));
    printf("page cache bound %u MB\n", (unsigned)(g_cacheBytes >> 20));

    std::vector<Row> rows;
    for (long n : sizes)
        if ((store && !RunStore(n, rows)) || (k5 && !RunK5(n, rows))) return 1;

    printf("\n%-47s", "per record (us), or as marked");
    for (long n : sizes) printf(" %11ld", n);
    printf("\n");
    for (const Row& r : rows) {
        printf("%-44s %4s", r.phase, r.unit);
        for (double v : r.values) printf(" %11.2f", v);
        printf("\n");
    }
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
