// bench/storutil.cpp
// Figures for the storage utilities: the disk B+-tree inserting and looking
// up 1,000,000 keys, and the disk sort of 1,000,000 records of 64 bytes
// against std::sort of the same records plus one write and read of a file.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/BTreeFile.h"
#include "base/DiskSort.h"
#include "afx/AfxBytes.h"

namespace {

// Times a disk sort and a disk B+-tree on a million entries each and checks their results as well
// as their speed. The sort is compared with an in-memory sort that also writes and reads a file
// once, and the two orders must agree. The tree is filled in one shuffled order and searched in
// another, counting the keys that return their own value. Fixed seeds make the data the same on
// every run, and the work files go to the temp folder.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW ends the folder with a backslash, so the name can be added directly.
    return std::wstring(dir) + name;
}

// Keys 0 .. n-1 in a fixed pseudo-random order.
std::vector<uint32_t> Shuffled(uint32_t n, uint32_t seed)
{
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = i;
    uint32_t x = seed;
    // Swaps each place, from the last down, with one at or below it, so every number stays in the
    // list exactly once. For i = 3 the partner is 0 to 3, possibly itself. n must be at least 1,
    // because n - 1 would wrap round for 0.
    for (uint32_t i = n - 1; i > 0; --i) {
        x = x * 1664525u + 1013904223u;
        std::swap(v[i], v[x % (i + 1)]);
    }
    return v;
}

void BenchBTree(int pageSize, int keySize, int valueSize, uint32_t n)
{
    std::wstring path = TempPath(L"kyvbench.btr");
    DeleteFileW(path.c_str());
    CBTreeFile tree;
    if (!tree.Create(path.c_str(), pageSize, keySize, valueSize)) {
        printf("btree: cannot create %ls\n", path.c_str());
        return;
    }
    // Both buffers start as zeros and need at least four bytes. With 8-byte keys only the first
    // four carry the number and the rest stay zero.
    std::vector<uint8_t> key(keySize), value(valueSize);
    std::vector<uint32_t> order = Shuffled(n, 12345);
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t k : order) {
        // Big-endian bytes compare in numeric order: 255 is 00 00 00 FF and comes before 256, 00
        // 00 01 00. Little-endian bytes would put 256 first.
        PutU32BE(key.data(), k);
        PutU32LE(value.data(), k);
        if (!tree.Insert(key.data(), value.data())) {
            printf("btree: insert of %u failed\n", k);
            return;
        }
    }
    double insert = Seconds(t0);
    // A different seed keeps the lookups from following the order of insertion.
    order = Shuffled(n, 777);
    uint32_t found = 0;
    for (int pass = 0; pass < 2; ++pass) {   // the first pass warms the caches
        // The count and the clock restart in each pass, so only the second pass is reported.
        found = 0;
        t0 = std::chrono::steady_clock::now();
        for (uint32_t k : order) {
            PutU32BE(key.data(), k);
            // The value is compared only after a hit; on a miss the buffer could still hold an
            // earlier key's value.
            found += tree.Lookup(key.data(), value.data()) && GetU32LE(value.data()) == k;
        }
    }
    double lookup = Seconds(t0);
    printf("btree %d/%d/%d: %u inserts %.2f s (%.2f us each), %u lookups %.2f s (%.2f us each), %u found\n",
           pageSize, keySize, valueSize, n, insert, insert * 1e6 / n, n, lookup, lookup * 1e6 / n, found);
}

struct Record {
    uint8_t b[64];
};

// Orders by the first 8 bytes only, as unsigned bytes. Both sorts use this function, so their
// results can be compared.
int CompareRecords(const void* a, const void* b)
{
    return memcmp(a, b, 8);
}

// Writes the records to a file and reads them back, as the in-memory
// baseline's share of disk work.
bool WriteAndRead(std::vector<Record>& recs)
{
    std::wstring path = TempPath(L"kyvbench.srt");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Transfers go in pieces of 1 MiB: 64,000,000 bytes make 61 full pieces and a last one of
    // 36,864.
    const DWORD chunk = 1 << 20;
    const uint8_t* p = (const uint8_t*)recs.data();
    size_t total = recs.size() * sizeof(Record);
    bool ok = true;
    for (size_t off = 0; ok && off < total; off += chunk) {
        DWORD n = (DWORD)std::min<size_t>(chunk, total - off), put = 0;
        ok = WriteFile(h, p + off, n, &put, nullptr) && put == n;
    }
    // Without going back to the start, the first read would begin at the end of the file and get
    // nothing.
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    // The bytes are read over the records they came from, so the sorted order is still there for
    // the later comparison.
    uint8_t* q = (uint8_t*)recs.data();
    for (size_t off = 0; ok && off < total; off += chunk) {
        DWORD n = (DWORD)std::min<size_t>(chunk, total - off), got = 0;
        ok = ReadFile(h, q + off, n, &got, nullptr) && got == n;
    }
    CloseHandle(h);
    return ok;
}

void BenchSort(uint32_t n)
{
    std::vector<Record> input(n);
    uint64_t x = 88172645463325252ull;
    for (uint32_t i = 0; i < n; ++i) {
        // The generator needs a start other than 0, since shifts and exclusive-ors of 0 give 0 for
        // ever.
        x ^= x << 13; x ^= x >> 7; x ^= x << 17;
        memcpy(input[i].b, &x, 8);
        memset(input[i].b + 8, (int)(i & 0xFF), 56);
    }

    // Sorting a copy leaves the input unsorted for the disk sort.
    std::vector<Record> base = input;
    auto t0 = std::chrono::steady_clock::now();
    std::sort(base.begin(), base.end(),
              [](const Record& a, const Record& b) { return CompareRecords(a.b, b.b) < 0; });
    bool ok = WriteAndRead(base);
    double baseline = Seconds(t0);

    std::vector<Record> out(n);
    t0 = std::chrono::steady_clock::now();
    if (DiskSortInit((int)sizeof(Record), kDiskSortPlain, CompareRecords) < 0) {
        printf("disk sort: cannot start\n");
        return;
    }
    // The calls have a fixed order: start, add all records, finish, fetch until null, clean up.
    // All of it is inside the timed stretch, copying the results out included.
    for (const Record& r : input)
        if (!DiskSortAdd(r.b, 0)) {
            printf("disk sort: add failed\n");
            return;
        }
    DiskSortFinish();
    uint32_t got = 0;
    while (const void* p = DiskSortNext())
        memcpy(out[got++].b, p, sizeof(Record));
    DiskSortCleanup();
    double disk = Seconds(t0);
    // The count is checked first, then the keys place by place. The 56 filler bytes are not
    // compared.
    bool same = got == n;
    for (uint32_t i = 0; same && i < n; ++i)
        same = CompareRecords(out[i].b, base[i].b) == 0;
    // A ratio above 1 means the disk sort was slower: 3 s against 2 s prints 1.50.
    printf("sort %u records of 64 bytes: disk sort %.2f s, std::sort + write + read %.2f s%s, ratio %.2f, %s\n",
           n, disk, baseline, ok ? "" : " (file failed)", disk / baseline, same ? "same order" : "ORDER DIFFERS");
}

} // namespace

int main()
{
    BenchSort(1000000);
    BenchBTree(2048, 4, 4, 1000000);
    BenchBTree(8192, 8, 8, 1000000);
    return 0;
}
