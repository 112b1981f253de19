// tests/base/ArchiveTestKit.cpp
// Shared pieces of the archive tests (see ArchiveTestKit.h).
#include "tests/base/ArchiveTestKit.h"

#include "tests/support/TestPaths.h"

namespace archivetest {

// Finds the prepared archives, makes repeatable test data and converts between UTF-8 and UTF-16
// for the archive tests. The fixture folder is looked for beside the folder of the binaries and
// counts only when its manifest is there, so a folder without one gives the same empty result as
// no folder. Nothing is kept between calls.
std::wstring FixtureDir()
{
    std::wstring bin = testpaths::BinDir();
    std::wstring dir = bin.substr(0, bin.find_last_of(L'\\')) + L"\\archive-fixtures";
    return FileExists(dir + L"\\theirs\\manifest.tsv") ? dir : std::wstring();
}

std::string FamilyBytes(uint32_t seed, size_t size)
{
    static const char* const kWords[] = {"Yamada ", "\xCE\xA3\xCE\xBC\xCE\xAF\xCE\xB8 ", "1852 ", "ABT ",
                                         "Boston ", "BIRT ", "DEAT "};
    std::string out;
    // Adding 1 turns seed 0 into state 1; from state 0 the shifts and xors below would yield
    // nothing but zeros.
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    while (out.size() < size) {
        uint32_t r = next() % 10;
        if (r < 6) {
            out += kWords[next() % 7];
        } else if (r < 8) {
            out.append(next() % 64, '\0');
        } else {
            for (uint32_t n = next() % 200; n; --n)
                out.push_back((char)next());
        }
    }
    // The last piece can overshoot, so this cut gives exactly the size asked for.
    out.resize(size);
    return out;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring Widen(const std::string& utf8)
{
    // The explicit length carries embedded zeros across and keeps a terminator out of the count.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &w[0], n);
    return w;
}

std::string Narrow(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

} // namespace archivetest
