// bench/handheld.cpp
// Figures of the handheld database builder: 30,000 individuals in 10,000
// families (each person with a name, birth and death with places, a note;
// each family with a marriage and three children), handed to the builder
// as GEDCOM lines twice: once with the individuals in name order (the
// order a tree sorted on insertion suffers most from) and once in random
// order. Prints the seconds of each build, the file size and the records.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "exchange/HandheldDatabase.h"

namespace {

std::vector<std::string> Lines(bool sorted)
{
    const int people = 30000, families = 10000;
    std::vector<int> order(people);
    for (int i = 0; i < people; ++i) order[i] = i + 1;
    if (!sorted) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<std::string> lines{"0 HEAD", "1 CHAR ANSEL"};
    char name[96];
    for (int n : order) {
        // Names in the order of the record numbers: sorted input when sorted.
        snprintf(name, sizeof name, "1 NAME Given%05d /Surname%05d/", n % 977, n);
        lines.push_back("0 @I" + std::to_string(n) + "@ INDI");
        lines.push_back(name);
        lines.push_back(n % 2 ? "1 SEX M" : "1 SEX F");
        lines.push_back("1 BIRT");
        lines.push_back("2 DATE " + std::to_string(1 + n % 28) + " MAR " + std::to_string(1800 + n % 150));
        lines.push_back("2 PLAC Town " + std::to_string(n % 400) + ", County, State");
        lines.push_back("1 DEAT");
        lines.push_back("2 DATE ABT " + std::to_string(1860 + n % 150));
        lines.push_back("1 NOTE Note of person " + std::to_string(n));
        lines.push_back("2 CONT with a second line");
        const int family = (n - 1) / 3 + 1;
        if (family <= families) lines.push_back("1 FAMC @F" + std::to_string(family) + "@");
    }
    for (int f = 1; f <= families; ++f) {
        lines.push_back("0 @F" + std::to_string(f) + "@ FAM");
        lines.push_back("1 MARR");
        lines.push_back("2 DATE " + std::to_string(1820 + f % 150));
        for (int c = 0; c < 3; ++c) lines.push_back("1 CHIL @I" + std::to_string((f - 1) * 3 + c + 1) + "@");
    }
    lines.push_back("0 TRLR");
    return lines;
}

} // namespace

int main()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    for (bool sorted : {true, false}) {
        const std::vector<std::string> lines = Lines(sorted);
        const auto start = std::chrono::steady_clock::now();
        int result = PdbBegin(2, 1, 32766, 1, 1);
        for (const std::string& l : lines)
            if (!result) result = PdbAddLine(l);
        if (!result) result = PdbFinish("bench-handheld", folder, "Bench", 0);
        const double seconds = benchfamily::Seconds(start);
        const std::string path = std::string(folder) + "bench-handheld.pdb";
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
        printf("handheld build, 30000 individuals in %s order: %.3f s, result %d, %lu bytes\n",
               sorted ? "name" : "random", seconds, result, (unsigned long)data.nFileSizeLow);
        DeleteFileA(path.c_str());
    }
    return 0;
}
