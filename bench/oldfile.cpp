// bench/oldfile.cpp
// Speed of the conversion of an older family file: writes 4.x files of N
// individuals (default 100,000) in families of a couple and three
// children, once numbered in name order and once in random order, and
// converts each into a new family file. The older files are made by the
// tests' own builder; the figures are the conversion's alone.
// Usage: bench_oldfile [N] [folder]
#include "exchange/OldFileConverter.h"

#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "db/engine/K5.h"
#include "tests/support/OldFamilyFileBuilder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::OldFamilyFileBuilder;

// Answers every question with go on; no windows.
class SilentHost : public IOldFileConversionHost {
public:
    std::wstring path;
    bool Ask(const std::wstring&, bool, int32_t) override { return true; }
    bool ChooseNewPath(std::wstring& p) override
    {
        p = path;
        return true;
    }
    IProgress* BeginProgress(const std::wstring&, const std::wstring&, bool, int32_t, int32_t) override
    {
        return nullptr;
    }
    bool ConfirmStop() override { return false; }
    void Finish() override {}
    void Tell(const std::wstring& text) override { std::printf("  message: %ls\n", text.c_str()); }
    bool Recycle(const std::wstring&) override { return false; }
};

// Individual n is named by rank[n - 1]: rank i gives the i-th name in order.
bool WriteFamily(const std::wstring& path, int people, const std::vector<int>& rank)
{
    OldFamilyFileBuilder b("410");
    char text[32];
    const int families = people / 5;
    for (int n = 1; n <= people; ++n) {
        auto& r = b.Record(testsupport::kOldIndividual, n);
        r[0] = (uint8_t)(n % 2 ? 'M' : 'F');
        const int k = rank[(size_t)n - 1];
        std::snprintf(text, sizeof text, "Name%06d", k);
        OldFamilyFileBuilder::Put32(r, 5, b.AddString(text));
        std::snprintf(text, sizeof text, "Given%d", k % 977);
        OldFamilyFileBuilder::Put32(r, 9, b.AddString(text));
        const auto date = testsupport::OldDateParts(1700 + k % 300, 1 + k % 12, 1 + k % 28);
        std::copy(date.begin(), date.end(), r.begin() + 22);
    }
    // Family f: husband 5f+1, wife 5f+2, children 5f+3..5f+5 (links 3f+1..3f+3).
    for (int f = 0; f < families; ++f) {
        const int32_t m = f + 1, h = 5 * f + 1, w = 5 * f + 2;
        auto& mar = b.Record(testsupport::kOldMarriage, m);
        mar[0] = 'M';
        OldFamilyFileBuilder::Put32(mar, 5, h);
        OldFamilyFileBuilder::Put32(mar, 9, w);
        OldFamilyFileBuilder::Put32(mar, 13, 3 * f + 1);
        OldFamilyFileBuilder::Put32(b.Record(testsupport::kOldIndividual, h), 218, m);
        OldFamilyFileBuilder::Put32(b.Record(testsupport::kOldIndividual, w), 218, m);
        for (int c = 0; c < 3; ++c) {
            const int32_t l = 3 * f + 1 + c, child = 5 * f + 3 + c;
            auto& link = b.Record(testsupport::kOldFamilyLink, l);
            link[0] = 'V';
            OldFamilyFileBuilder::Put32(link, 1, m);
            OldFamilyFileBuilder::Put32(link, 5, c < 2 ? l + 1 : 0);
            OldFamilyFileBuilder::Put32(link, 13, child);
            OldFamilyFileBuilder::Put32(b.Record(testsupport::kOldIndividual, child), 222, l);
        }
    }
    b.SetHeadDword(14, people);
    b.SetHeadDword(30, families);
    b.SetHeadDword(130, 3 * families);
    return b.Write(path);
}

double Convert(const std::wstring& oldPath, const std::wstring& newPath, int* losses)
{
    SilentHost host;
    host.path = newPath;
    DeleteFileW(newPath.c_str());
    COldFileConverter converter(host);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = converter.Convert(oldPath);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *losses = ok ? converter.Losses().Total() : -1;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int people = argc > 1 ? std::max(5, std::atoi(argv[1])) : 100000;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = temp;
    if (argc > 2) {
        const std::string a = argv[2];
        folder = std::wstring(a.begin(), a.end()) + L"\\";
    }
    K5_InstallRecordCalls();
    // The date library in English, from the language library beside the program.
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring bin = exe;
    bin = bin.substr(0, bin.find_last_of(L"\\/") + 1);
    HMODULE strings = LoadLibraryExW((bin + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    SetLanguageUI(L"EN");
    g_nDateOrder = 1;
    InitDateLibrary(TRUE, 0x09, strings, nullptr);
    std::vector<int> inOrder((size_t)people);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    std::vector<int> shuffled = inOrder;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20261214));
    struct {
        const char* what;
        const std::vector<int>* rank;
    } const runs[] = {{"numbered in name order", &inOrder}, {"numbered in random order", &shuffled}};
    std::printf("Conversion of a 4.x family file of %d individuals, %d marriages, %d family links\n", people,
                people / 5, 3 * (people / 5));
    for (const auto& run : runs) {
        const std::wstring oldPath = folder + L"bench-old.kyv", newPath = folder + L"bench-new.kyv";
        if (!WriteFamily(oldPath, people, *run.rank)) {
            std::printf("  cannot write the older file\n");
            return 1;
        }
        int losses = 0;
        const double seconds = Convert(oldPath, newPath, &losses);
        std::printf("  %-26s %8.2f s  (%.0f individuals/s, losses %d)\n", run.what, seconds, people / seconds,
                    losses);
        DeleteFileW(oldPath.c_str());
        DeleteFileW(newPath.c_str());
    }
    return 0;
}
