// bench/dates.cpp
// Parses and formats 1,000,000 mixed date texts and prints dates per
// second for each; then makes 10,000,000 date objects each way a record
// does (empty, from year, month and day, as a copy) and prints the cost of
// one in nanoseconds of the thread's CPU time (best of five rounds). Run from the build's bin folder (it loads the program
// for its era table and the English language library beside it).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "dates/Date.h"
#include "dates/DateLibrary.h"
#include "dates/DateValue.h"

namespace {

const wchar_t* const kTexts[] = {
    L"5 JAN 1900", L"ABT 1750", L"1 JAN 1900 - 5 MAR 1910", L"1750/51", L"JAN 5, 1900", L"12/3/1888",
    L"FROM 1900 TO 1910", L"BEF 12 OCT 1642", L"44 BC", L"19000105", L"DEAD", L"5/6 JAN 1900", L"1900",
    L"\u5E73\u621014\u5E743\u67085\u65E5", L"2002\u5E743\u67085\u65E5", L"<1900>", L"XYZ", L"AFT 3 MAY 1795",
    L"EST 1820", L"31 FEB 1900",
};

// Nanoseconds of CPU time for one call of make (best of five rounds of
// `count` calls).
template <class Make>
double BestNanoseconds(int count, Make make)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const double t0 = benchfamily::ThreadSeconds();
        for (int i = 0; i < count; ++i)
            make(i);
        const double t = benchfamily::ThreadSeconds() - t0;
        best = t < best ? t : best;
    }
    return best * 1e9 / count;
}

} // namespace

int main()
{
    benchfamily::StartDateLibrary();

    const int kCount = 1000000;
    const int kKinds = int(sizeof(kTexts) / sizeof(kTexts[0]));
    std::vector<CDateValue> values(kKinds);
    long checksum = 0;

    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i) {
        CDateValue& v = values[i % kKinds];
        Parse(v, kTexts[i % kKinds]);
        checksum += v.First.DayNumber & 0xFF;
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCount; ++i) {
        CDateValue& v = values[i % kKinds];
        v.DisplayText[0] = 0;  // no cache: every call formats
        checksum += Format(v)[0];
    }
    auto t2 = std::chrono::steady_clock::now();

    double parse = std::chrono::duration<double>(t1 - t0).count();
    double format = std::chrono::duration<double>(t2 - t1).count();
    std::printf("dates: %d mixed texts (%d kinds)\n", kCount, kKinds);
    std::printf("  parse : %.3f s, %.0f dates/s\n", parse, kCount / parse);
    std::printf("  format: %.3f s, %.0f dates/s\n", format, kCount / format);

    const CDate model(1900, 1, 5);
    const int kObjects = 10 * kCount;
    const double empty = BestNanoseconds(kObjects, [&](int) {
        CDate d;
        checksum += d.Value().PatternLength;
    });
    const double parts = BestNanoseconds(kObjects, [&](int i) {
        CDate d(1700 + i % 250, 1 + i % 12, 1 + i % 28);
        checksum += d.Value().First.DayNumber & 1;
    });
    const double copy = BestNanoseconds(kObjects, [&](int) {
        CDate d(model);
        checksum += d.Value().First.DayNumber & 1;
    });
    std::printf("date objects (ns of CPU time each): empty %.1f, from parts %.1f, copy %.1f\n", empty, parts, copy);
    std::printf("  (checksum %ld)\n", checksum);
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
