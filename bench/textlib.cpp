// bench/textlib.cpp
// Speed of the text layer: sorting 100,000 generated names (mixed scripts,
// accents and case) by the collation, and converting 10 MB of text
// UTF-16 -> UTF-8 -> UTF-16 and Unicode -> ANSEL -> Unicode (best of five
// runs each). Prints its figures; run by hand (scripts/bench.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "text/Ansel.h"
#include "text/Collate.h"
#include "text/Utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Name parts of several scripts; accents and case vary per name.
const wchar_t* const kLatin[] = {
    L"m\u00FCller", L"M\u00FCller", L"Mueller", L"o'brien", L"O'Brien", L"smith", L"Smith-Jones",
    L"Dvo\u0159\u00E1k", L"\u00C5ngstr\u00F6m", L"Nguy\u1EC5n", L"Garc\u00EDa", L"Stra\u00DFe",
    L"Ma\u0142gorzata", L"\u00C6lfric", L"Jos\u00E9", L"Jose", L"de la Cruz", L"van der Berg",
    L"\u00D8sterg\u00E5rd", L"Fran\u00E7ois", L"Zo\u00EB", L"Ana\u00EFs", L"\u0141ukasz",
};
const wchar_t* const kOther[] = {
    L"\u0391\u03BB\u03AD\u03BE\u03B1\u03BD\u03B4\u03C1\u03BF\u03C2", L"\u0418\u0432\u0430\u043D\u043E\u0432",
    L"\u0401\u043B\u043A\u0438\u043D", L"\u5C71\u7530", L"\u7530\u4E2D", L"\uAE40", L"\uBC15\uC9C0\uC131",
    L"\u3084\u307E\u3060", L"\u30E4\u30DE\u30C0", L"\u05DB\u05D4\u05DF", L"\u0645\u062D\u0645\u062F",
};

std::vector<std::wstring> MakeNames(size_t n)
{
    std::mt19937 rng(2024);
    std::vector<std::wstring> names;
    names.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        std::wstring s;
        int parts = 1 + (int)(rng() % 3);
        for (int p = 0; p < parts; ++p) {
            if (p) s += L' ';
            if (rng() % 5 == 0) s += kOther[rng() % std::size(kOther)];
            else s += kLatin[rng() % std::size(kLatin)];
        }
        s += L' ';
        s += (wchar_t)(L'A' + rng() % 26);
        s += std::to_wstring(rng() % 1000);
        names.push_back(s);
    }
    return names;
}

// About nBytes of UTF-16 text: accented Latin with some other scripts when
// wide, ANSEL-representable Latin only when not.
std::wstring MakeText(size_t nBytes, bool wide)
{
    std::mt19937 rng(7);
    std::wstring text;
    text.reserve(nBytes / 2 + 64);
    while (text.size() * 2 < nBytes) {
        if (wide && rng() % 4 == 0) text += kOther[rng() % std::size(kOther)];
        else text += kLatin[rng() % std::size(kLatin)];
        text += (rng() % 8 == 0) ? L"\r\n" : L" ";
    }
    return text;
}

double MegabytesPerSecond(size_t bytes, double seconds)
{
    return bytes / 1e6 / seconds;
}

// Best time of a few runs of fn, so a busy machine or the first touch of
// fresh memory does not decide the figure.
template <class Fn> double BestOf(Fn fn)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        Clock::time_point t = Clock::now();
        fn();
        best = std::min(best, Seconds(t));
    }
    return best;
}

} // namespace

int main()
{
    // Sorting by the collation.
    std::vector<std::wstring> names = MakeNames(100000);
    Clock::time_point t = Clock::now();
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareCollated(a.c_str(), b.c_str(), 0) < 0;
    });
    printf("collation sort of %zu names: %.3f s\n", names.size(), Seconds(t));
    t = Clock::now();
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareCollated(a.c_str(), b.c_str(), 1) < 0;
    });
    printf("collation sort of %zu names with case: %.3f s\n", names.size(), Seconds(t));

    // UTF-16 -> UTF-8 -> UTF-16.
    const size_t kTextBytes = 10 * 1000 * 1000;
    std::wstring text = MakeText(kTextBytes, true);
    size_t textBytes = text.size() * 2;
    int need = Utf16ToUtf8(text.c_str(), nullptr, 0);
    std::vector<char> utf8(need);
    double toUtf8 = BestOf([&] { Utf16ToUtf8(text.c_str(), utf8.data(), need); });
    std::vector<wchar_t> back(need + 1);
    double fromUtf8 = BestOf([&] { Utf8ToUtf16(back.data(), utf8.data(), need); });
    bool same = text == back.data();
    printf("UTF-16 -> UTF-8: %.1f MB/s (%.1f MB of UTF-16 in %.3f s)\n",
           MegabytesPerSecond(textBytes, toUtf8), textBytes / 1e6, toUtf8);
    printf("UTF-8 -> UTF-16: %.1f MB/s (%.1f MB of UTF-8 in %.3f s)%s\n",
           MegabytesPerSecond(need - 1, fromUtf8), (need - 1) / 1e6, fromUtf8, same ? "" : "  MISMATCH");

    // Unicode -> ANSEL -> Unicode.
    std::wstring latin = MakeText(kTextBytes, false);
    size_t latinBytes = latin.size() * 2;
    int count = 0;
    UnicodeToAnsel(L"", nullptr, &count, 0);            // builds the encoder's table
    UnicodeToAnsel(latin.c_str(), nullptr, &count, 0);
    std::vector<char> ansel(count);
    double toAnsel = BestOf([&] { UnicodeToAnsel(latin.c_str(), ansel.data(), &count, count); });
    std::wstring decoded;
    int consumed = 0;
    double fromAnsel = BestOf([&] { AnselToUnicode(decoded, ansel.data(), &consumed, count - 1); });
    if (decoded != latin) printf("ANSEL round trip MISMATCH\n");
    printf("Unicode -> ANSEL: %.1f MB/s (%.1f MB of UTF-16 in %.3f s)\n",
           MegabytesPerSecond(latinBytes, toAnsel), latinBytes / 1e6, toAnsel);
    printf("ANSEL -> Unicode: %.1f MB/s (%.1f MB of ANSEL in %.3f s)\n",
           MegabytesPerSecond(count - 1, fromAnsel), (count - 1) / 1e6, fromAnsel);
    return 0;
}
