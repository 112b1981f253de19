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

#include "ui/BTreeFile.h"
#include "afx/AfxBytes.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

// Keys 0 .. n-1 in a fixed pseudo-random order.
std::vector<uint32_t> Shuffled(uint32_t n, uint32_t seed)
{
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = i;
    uint32_t x = seed;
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
    std::vector<uint8_t> key(keySize), value(valueSize);
    std::vector<uint32_t> order = Shuffled(n, 12345);
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t k : order) {
        PutU32BE(key.data(), k);
        PutU32LE(value.data(), k);
        if (!tree.Insert(key.data(), value.data())) {
            printf("btree: insert of %u failed\n", k);
            return;
        }
    }
    double insert = Seconds(t0);
    order = Shuffled(n, 777);
    uint32_t found = 0;
    for (int pass = 0; pass < 2; ++pass) {   // the first pass warms the caches
        found = 0;
        t0 = std::chrono::steady_clock::now();
        for (uint32_t k : order) {
            PutU32BE(key.data(), k);
            found += tree.Lookup(key.data(), value.data()) && GetU32LE(value.data()) == k;
        }
    }
    double lookup = Seconds(t0);
    printf("btree %d/%d/%d: %u inserts %.2f s (%.2f us each), %u lookups %.2f s (%.2f us each), %u found\n",
           pageSize, keySize, valueSize, n, insert, insert * 1e6 / n, n, lookup, lookup * 1e6 / n, found);
}

} // namespace

int main()
{
    BenchBTree(2048, 4, 4, 1000000);
    BenchBTree(8192, 8, 8, 1000000);
    return 0;
}
