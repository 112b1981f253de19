// base/DiskSort.cpp
// The disk sort (states, work file and invariants in DiskSort.h).
//
// Merging uses a heap of the runs ordered by their current record and, for
// equal records, by the order the runs were made, which delivers exactly
// the order of scanning every run for the strictly smallest record while
// costing a logarithm of the run count per record. File runs are read a
// chunk at a time rather than one record per delivered record.
#include "base/DiskSort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "base/FileIo.h"
#include "base/TempFiles.h"

namespace {

using fileio::ReadAt;
using fileio::WriteAt;

const DWORD kWorkFileSpace = 65535;               // free bytes asked of the folder
const wchar_t kWorkFileName[] = L"kyvwsort.tmp";
const int kBufferKB[] = {63, 48, 32, 24, 20};     // buffer sizes tried, largest first
const size_t kFileChunkBytes = 16384;             // read-ahead of one file run while merging
const size_t kLeastChunkBytes = 4096;             // ... when there are many file runs
const size_t kMergeReadBytes = (size_t)8 << 20;   // the file runs' read-ahead together, where the least allows
const size_t kFileSortChunkBytes = 65536;         // DiskSortFile reads and writes this much at once
// The runs kept in memory take at most this many bytes together; later runs
// go to the work file, so a sort of millions of records holds a bounded
// amount of memory (the merge reads a file run a chunk at a time).
const size_t kMemoryRunBytes = (size_t)16 << 20;

typedef std::vector<uint8_t> Bytes;

// Replaces b by n zero bytes; false when memory runs out (b is then empty).
bool Allocate(Bytes& b, size_t n)
{
    try {
        Bytes(n).swap(b);
        return true;
    } catch (const std::bad_alloc&) {
        Bytes().swap(b);
        return false;
    }
}

// One sorted run, in memory or in the work file.
struct Run {
    Bytes records;              // memory run: its records; file run: the chunk read ahead
    bool inMemory = true;
    uint64_t first = 0;         // file run: index of its first record in the work file
    uint32_t count = 0;         // records in the run
    uint32_t next = 0;          // index of the next record to deliver
    uint32_t chunkFirst = 0;    // file run: index of the first record held in `records`
    uint32_t chunkCount = 0;    // file run: records held in `records`
    const uint8_t* current = nullptr;   // the next record while merging
};

// The one sort of the program.
struct SortState {
    bool active = false;        // between DiskSortInit and DiskSortCleanup
    int recordSize = 0;
    int mode = kDiskSortPlain;
    DiskSortCompare compare = nullptr;
    DiskSortContextCompare compareWith = nullptr;   // in place of compare, with its context
    void* context = nullptr;
    int capacity = 0;           // records per buffer
    Bytes main;                 // capacity records
    Bytes half[2];              // slot-hinted mode: capacity / 2 records each
    Bytes taken;                // slot-hinted mode: one byte per slot of main
    int count = 0;              // records in the buffer, or in the current half
    bool firstHalfFull = false; // slot-hinted mode: half[0] holds a sorted half
    bool finished = false;      // the input has ended
    bool failed = false;        // a run could not be stored: further adds refused
    int pending = 0;            // sorted records left in main by that failure
    std::vector<Run> runs;      // in the order they were made, keeps (1)
    uint64_t filePos = 0;       // records written to the work file
    CFileHandle work;           // the work file, deleted when closed
    Bytes best;                 // the record DiskSortNext hands out
    Bytes scratch;              // one record for swaps
    std::vector<int> heap;      // indices of the runs still delivering
    size_t chunkBytes = kFileChunkBytes;   // read-ahead of one file run while merging
};

SortState g_sort;

// The caller's comparator, with its context when it takes one.
inline int CompareRecords(const void* a, const void* b)
{
    return g_sort.compareWith ? g_sort.compareWith(a, b, g_sort.context) : g_sort.compare(a, b);
}

int g_memoryRunLimit = -1;      // see disksort::SetMemoryRunLimit
int g_memoryRuns = 0;           // memory runs made by the running sort
size_t g_memoryRunBytes = 0;    // bytes those runs hold

uint8_t* Record(Bytes& b, int i)
{
    return b.data() + (size_t)i * g_sort.recordSize;
}

void SwapRecords(uint8_t* a, uint8_t* b)
{
    const size_t n = (size_t)g_sort.recordSize;
    uint8_t* t = g_sort.scratch.data();
    memcpy(t, a, n);
    memcpy(a, b, n);
    memcpy(b, t, n);
}

// Shell sort of the first n records of buf: gapped insertion passes whose
// next gap follows how much the last pass had to move.
void DiskSortShellSort(Bytes& buf, int n)
{
    if (n < 2)
        return;
    const auto cmp = CompareRecords;
    int gap = g_sort.mode == kDiskSortPlain ? n / 2 : std::min(n / 2, std::max(n / 130, 8));
    while (gap > 0) {
        long comparisons = 0, swaps = 0;
        for (int j = 0; j + gap < n; ++j) {
            ++comparisons;
            if (cmp(Record(buf, j), Record(buf, j + gap)) > 0) {
                SwapRecords(Record(buf, j), Record(buf, j + gap));
                ++swaps;
                for (int k = j; k >= gap; k -= gap) {
                    ++comparisons;
                    if (cmp(Record(buf, k - gap), Record(buf, k)) <= 0)
                        break;
                    SwapRecords(Record(buf, k - gap), Record(buf, k));
                    ++swaps;
                }
            }
        }
        if (gap < 6) {
            gap /= 2;
        } else if (swaps > 0) {
            long r = comparisons / swaps;
            int divisor = r <= 5 ? 2 : (int)std::min(r / 2, 8L);
            gap = gap / divisor < 2 ? 2 : gap / divisor;
        } else {
            gap = gap >= 16 ? gap / 8 : 2;
        }
    }
}

// Slot-hinted mode: the taken slots, in slot order, into dst; the slots
// become free. Returns the records copied.
int DiskSortCompact(Bytes& dst)
{
    int n = 0;
    for (int s = 0; s < g_sort.capacity; ++s) {
        if (g_sort.taken[(size_t)s]) {
            memcpy(Record(dst, n++), Record(g_sort.main, s), (size_t)g_sort.recordSize);
            g_sort.taken[(size_t)s] = 0;
        }
    }
    return n;
}

// Merges the sorted halves (n0 and n1 records) into main; on equal records
// the first half's comes first.
void DiskSortMergeHalves(int n0, int n1)
{
    const size_t size = (size_t)g_sort.recordSize;
    int i = 0, j = 0, out = 0;
    while (i < n0 || j < n1) {
        bool second = i >= n0 || (j < n1 && CompareRecords(Record(g_sort.half[1], j), Record(g_sort.half[0], i)) < 0);
        memcpy(Record(g_sort.main, out++), second ? Record(g_sort.half[1], j++) : Record(g_sort.half[0], i++), size);
    }
}

// Appends the first n records of buf as a memory run, taking the buffer.
void AddMemoryRun(Bytes& buf, int n)
{
    Run run;
    run.records.swap(buf);
    run.count = (uint32_t)n;
    g_sort.runs.push_back(std::move(run));
}

// The n sorted records in main become a run: in memory when a new buffer
// can take main's place, else appended to the work file. False when the
// write fails; main then keeps them for DiskSortFinish.
bool StoreMainAsRun(int n)
{
    Bytes fresh;
    try {
        g_sort.runs.reserve(g_sort.runs.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t bytes = g_sort.main.size();
    bool inMemory = g_memoryRunLimit < 0 ? g_memoryRunBytes + bytes <= kMemoryRunBytes : g_memoryRuns < g_memoryRunLimit;
    if (inMemory && Allocate(fresh, bytes)) {
        AddMemoryRun(g_sort.main, n);
        g_sort.main.swap(fresh);
        ++g_memoryRuns;
        g_memoryRunBytes += bytes;
        return true;
    }
    const size_t size = (size_t)g_sort.recordSize;
    if (!WriteAt(g_sort.work.Handle(), g_sort.filePos * size, g_sort.main.data(), (size_t)n * size))
        return false;
    Run run;
    run.inMemory = false;
    run.first = g_sort.filePos;
    run.count = (uint32_t)n;
    g_sort.runs.push_back(std::move(run));
    g_sort.filePos += (uint64_t)n;
    return true;
}

// A full buffer (plain mode) or half (slot-hinted mode) becomes a run, or
// the first sorted half. False when a run could not be stored.
bool DiskSortFlushRun()
{
    int n;
    if (g_sort.mode == kDiskSortPlain) {
        DiskSortShellSort(g_sort.main, g_sort.count);
        n = g_sort.count;
    } else if (!g_sort.firstHalfFull) {
        int got = DiskSortCompact(g_sort.half[0]);
        DiskSortShellSort(g_sort.half[0], got);
        g_sort.firstHalfFull = true;
        g_sort.count = 0;
        return true;
    } else {
        int got = DiskSortCompact(g_sort.half[1]);
        DiskSortShellSort(g_sort.half[1], got);
        DiskSortMergeHalves(g_sort.capacity / 2, got);
        g_sort.firstHalfFull = false;
        n = g_sort.capacity / 2 + got;
    }
    g_sort.count = 0;
    if (StoreMainAsRun(n))
        return true;
    g_sort.failed = true;
    g_sort.pending = n;
    return false;
}

// Points the run at its next record, reading a chunk for a file run; false
// when the work file cannot be read.
bool FetchCurrent(Run& run)
{
    const size_t size = (size_t)g_sort.recordSize;
    if (run.inMemory) {
        run.current = run.records.data() + (size_t)run.next * size;
        return true;
    }
    if (run.next >= run.chunkFirst + run.chunkCount) {
        uint32_t n = std::min<uint32_t>(run.count - run.next, (uint32_t)std::max<size_t>(1, g_sort.chunkBytes / size));
        if (run.records.size() < n * size && !Allocate(run.records, n * size))
            return false;
        if (!ReadAt(g_sort.work.Handle(), (run.first + run.next) * size, run.records.data(), n * size))
            return false;
        run.chunkFirst = run.next;
        run.chunkCount = n;
    }
    run.current = run.records.data() + (size_t)(run.next - run.chunkFirst) * size;
    return true;
}

// Merge order of two runs: by current record, then by the order made, keeps (2).
bool Before(int a, int b)
{
    int c = CompareRecords(g_sort.runs[(size_t)a].current, g_sort.runs[(size_t)b].current);
    return c < 0 || (c == 0 && a < b);
}

void SiftDown(size_t i)
{
    std::vector<int>& h = g_sort.heap;
    for (;;) {
        size_t l = 2 * i + 1, r = l + 1, m = i;
        if (l < h.size() && Before(h[l], h[m])) m = l;
        if (r < h.size() && Before(h[r], h[m])) m = r;
        if (m == i)
            return;
        std::swap(h[i], h[m]);
        i = m;
    }
}

int DigitBase(int alphabet)
{
    switch (alphabet) {
    case 0: return 28;
    case 1: return 39;
    case 2: return 12;
    case 4: return 55;
    case 5: return 66;
    default: return 0;
    }
}

// The digit of one key character in the alphabet's base.
int SlotDigit(int alphabet, wchar_t c)
{
    const bool digit = c >= L'0' && c <= L'9';
    const bool upper = c >= L'A' && c <= L'Z';
    const bool lower = c >= L'a' && c <= L'z';
    switch (alphabet) {
    case 0:
        return c <= 64 ? 0 : upper ? c - L'A' + 1 : 27;
    case 1:
        return c < L'0' ? 0 : digit ? c - L'0' + 1 : c <= 64 ? 11 : upper ? c - L'A' + 12 : 38;
    case 2:
        return c < L'0' ? 0 : digit ? c - L'0' + 1 : 11;
    case 4:
        return c <= 64 ? 0 : upper ? c - L'A' + 1 : c <= 96 ? 27 : lower ? c - L'a' + 28 : 54;
    default:   // 5
        return c < L'0' ? 0 : digit ? c - L'0' + 1 : c <= 64 ? 11 : upper ? c - L'A' + 12
               : c <= 96 ? 39 : lower ? c - L'a' + 40 : 65;
    }
}

// Creates the work file new; false after reporting the failure.
bool OpenWorkFile()
{
    wchar_t folder[MAX_PATH] = {};
    ChooseTempFolder(folder, MAX_PATH, kWorkFileSpace);
    std::wstring path = std::wstring(folder) + kWorkFileName;
    DWORD error = 0;
    if (g_sort.work.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, &error))
        return true;
    // The name is taken (another sort, another program): never reuse that
    // file, take a fresh temp-file name in the same folder instead.
    if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) &&
        g_sort.work.CreateTempFile(nullptr, 0, &error, folder))
        return true;
    ShowFileError(CFileException::OsErrorToException((LONG)error), L"Sort", L"Temp File");
    return false;
}

} // namespace

void DiskSortCleanup()
{
    g_sort.work.Close();
    g_sort.active = false;
    g_sort.recordSize = 0;
    g_sort.compare = nullptr;
    g_sort.compareWith = nullptr;
    g_sort.context = nullptr;
    g_sort.capacity = g_sort.count = g_sort.pending = 0;
    g_sort.firstHalfFull = g_sort.finished = g_sort.failed = false;
    g_sort.filePos = 0;
    g_sort.chunkBytes = kFileChunkBytes;
    g_memoryRuns = 0;
    g_memoryRunBytes = 0;
    Bytes().swap(g_sort.main);
    Bytes().swap(g_sort.half[0]);
    Bytes().swap(g_sort.half[1]);
    Bytes().swap(g_sort.taken);
    Bytes().swap(g_sort.best);
    Bytes().swap(g_sort.scratch);
    std::vector<Run>().swap(g_sort.runs);
    std::vector<int>().swap(g_sort.heap);
}

namespace {

// Starts a sort whose comparator is already set: the work file and the buffers.
int StartSort(int recordSize, int mode)
{
    g_sort.recordSize = recordSize;
    g_sort.mode = mode;
    if (!OpenWorkFile())
        return -1;
    for (int kb : kBufferKB) {
        int capacity = (kb * 1024 / recordSize) & ~1;
        if (capacity >= 2 && Allocate(g_sort.main, (size_t)capacity * recordSize)) {
            g_sort.capacity = capacity;
            break;
        }
    }
    bool ok = g_sort.capacity > 0 && Allocate(g_sort.scratch, (size_t)recordSize) &&
              Allocate(g_sort.best, (size_t)recordSize);
    if (ok && mode == kDiskSortSlotHinted) {
        size_t half = (size_t)(g_sort.capacity / 2) * recordSize;
        ok = Allocate(g_sort.half[0], half) && Allocate(g_sort.half[1], half) &&
             Allocate(g_sort.taken, (size_t)g_sort.capacity);
    }
    if (!ok) {
        DiskSortCleanup();
        return -1;
    }
    g_sort.active = true;
    return mode == kDiskSortPlain ? 0 : g_sort.capacity;
}

bool ValidSort(int recordSize, int mode)
{
    return recordSize > 0 && (mode == kDiskSortPlain || mode == kDiskSortSlotHinted);
}

} // namespace

int DiskSortInit(int recordSize, int mode, DiskSortCompare compare)
{
    DiskSortCleanup();
    if (!compare || !ValidSort(recordSize, mode))
        return -1;
    g_sort.compare = compare;
    return StartSort(recordSize, mode);
}

int DiskSortInit(int recordSize, int mode, DiskSortContextCompare compare, void* context)
{
    DiskSortCleanup();
    if (!compare || !ValidSort(recordSize, mode))
        return -1;
    g_sort.compareWith = compare;
    g_sort.context = context;
    return StartSort(recordSize, mode);
}

int DiskSortAdd(const void* record, int slotHint)
{
    if (!g_sort.active || g_sort.finished || g_sort.failed || !record)
        return 0;
    uint8_t* dst;
    if (g_sort.mode == kDiskSortPlain) {
        dst = Record(g_sort.main, g_sort.count);
    } else {
        // Keeps (3); at most half the slots are taken, so a free one exists.
        int s = std::min(std::max(slotHint, 0), g_sort.capacity - 1);
        int free = s;
        while (free < g_sort.capacity && g_sort.taken[(size_t)free]) ++free;
        if (free == g_sort.capacity) {
            free = s - 1;
            while (free > 0 && g_sort.taken[(size_t)free]) --free;
            free = std::max(free, 0);
        }
        g_sort.taken[(size_t)free] = 1;
        dst = Record(g_sort.main, free);
    }
    memcpy(dst, record, (size_t)g_sort.recordSize);
    ++g_sort.count;
    int limit = g_sort.mode == kDiskSortPlain ? g_sort.capacity : g_sort.capacity / 2;
    if (g_sort.count >= limit && !DiskSortFlushRun())
        return 0;
    return 1;
}

void DiskSortFinish()
{
    if (!g_sort.active || g_sort.finished)
        return;
    g_sort.finished = true;
    try {
        g_sort.runs.reserve(g_sort.runs.size() + 2);
        if (g_sort.pending > 0)   // what a failed run left in main
            AddMemoryRun(g_sort.main, g_sort.pending);
        if (g_sort.mode == kDiskSortPlain) {
            DiskSortShellSort(g_sort.main, g_sort.count);
            if (g_sort.count > 0)
                AddMemoryRun(g_sort.main, g_sort.count);
        } else {
            Bytes& cur = g_sort.half[g_sort.firstHalfFull ? 1 : 0];
            int n = DiskSortCompact(cur);
            DiskSortShellSort(cur, n);
            if (g_sort.firstHalfFull) {
                DiskSortMergeHalves(g_sort.capacity / 2, n);
                AddMemoryRun(g_sort.main, g_sort.capacity / 2 + n);
            } else if (n > 0) {
                AddMemoryRun(cur, n);
            }
        }
        g_sort.count = 0;
        size_t fileRuns = 0;
        for (const Run& run : g_sort.runs)
            fileRuns += run.inMemory ? 0 : 1;
        g_sort.chunkBytes = std::max(kLeastChunkBytes, std::min(kFileChunkBytes, kMergeReadBytes / std::max<size_t>(fileRuns, 1)));
        for (size_t i = 0; i < g_sort.runs.size(); ++i)
            if (g_sort.runs[i].count > 0 && FetchCurrent(g_sort.runs[i]))
                g_sort.heap.push_back((int)i);
    } catch (const std::bad_alloc&) {
        g_sort.heap.clear();   // nothing can be delivered
    }
    for (size_t i = g_sort.heap.size() / 2; i-- > 0;)
        SiftDown(i);
}

const void* DiskSortNext()
{
    if (!g_sort.active)
        return nullptr;
    if (!g_sort.finished)
        DiskSortFinish();
    if (g_sort.heap.empty())
        return nullptr;
    Run& run = g_sort.runs[(size_t)g_sort.heap[0]];
    memcpy(g_sort.best.data(), run.current, (size_t)g_sort.recordSize);
    if (++run.next >= run.count) {
        Bytes().swap(run.records);   // used up: freed
        g_sort.heap[0] = g_sort.heap.back();
        g_sort.heap.pop_back();
    } else if (!FetchCurrent(run)) {
        g_sort.heap.clear();         // the work file cannot be read: no more records
        return nullptr;
    }
    if (!g_sort.heap.empty())
        SiftDown(0);
    return g_sort.best.data();
}

int DiskSortEstimateSlot(int capacity, int alphabet, const wchar_t* key)
{
    const int64_t base = DigitBase(alphabet);
    if (base == 0 || capacity <= 0)
        return 0;
    int64_t value = 0;
    bool ended = key == nullptr;
    for (int i = 0; i < 3; ++i) {
        int digit = 0;
        if (!ended && key[i] == 0)
            ended = true;
        if (!ended) {
            wchar_t c = alphabet <= 1 ? UniCharUpper(key[i]) : key[i];
            digit = SlotDigit(alphabet, c);
        }
        value = value * base + digit;
    }
    return (int)((int64_t)capacity * value / (base * base * base));
}

int DiskSortFile(const DiskSortFileInfo& info)
{
    if (info.hFile == INVALID_HANDLE_VALUE || !info.hFile || info.recordSize <= 0 || !info.compare)
        return 0;
    if (info.progress)
        info.progress->SetStatusId(IDS_DISK_SORTING);
    int ok = DiskSortInit(info.recordSize, kDiskSortPlain, info.compare) >= 0;
    const size_t size = (size_t)info.recordSize;
    const uint32_t chunk = (uint32_t)std::max<size_t>(1, kFileSortChunkBytes / size);
    Bytes buf;
    ok = ok && Allocate(buf, chunk * size);
    // Read everything before writing anything, so a failure while reading
    // leaves the file as it was.
    for (uint32_t i = 0; ok && i < info.recordCount; i += chunk) {
        uint32_t n = std::min(chunk, info.recordCount - i);
        ok = ReadAt(info.hFile, (uint64_t)i * size, buf.data(), n * size);
        for (uint32_t j = 0; ok && j < n; ++j)
            ok = DiskSortAdd(buf.data() + j * size, 0);
    }
    if (ok)
        DiskSortFinish();
    for (uint32_t i = 0; ok && i < info.recordCount; i += chunk) {
        uint32_t n = std::min(chunk, info.recordCount - i);
        for (uint32_t j = 0; ok && j < n; ++j) {
            const void* p = DiskSortNext();
            ok = p != nullptr;
            if (ok)
                memcpy(buf.data() + j * size, p, size);
        }
        ok = ok && WriteAt(info.hFile, (uint64_t)i * size, buf.data(), n * size);
    }
    DiskSortCleanup();
    return ok;
}

void disksort::SetMemoryRunLimit(int n)
{
    g_memoryRunLimit = n;
}

std::wstring disksort::WorkFilePath()
{
    return g_sort.work.Handle() != INVALID_HANDLE_VALUE ? g_sort.work.Path() : std::wstring();
}
