// bench/backup.cpp
// Figures for backup and restore: a family file of 100,000 individuals and
// 40,000 marriages (bench/BenchFamily.h) is packed into a zip archive
// (ZipFamilyFile) and restored from it (RestoreBackupFile), each with a
// progress display that is polled as the commands poll theirs. Prints the
// seconds and MB/s of each, the sizes, and whether the restored file equals
// the original.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/BackupArchive.h"
#include "bench/BenchFamily.h"
#include "dates/DateLibrary.h"
#include "db/engine/K5.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Size in units of 1,048,576 bytes; a file whose attributes cannot be read counts as 0.
double FileMB(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a))
        return 0;
    // The high half counts blocks of 2^32 bytes, so high 1 and low 0 gives 4096.0. Converting to
    // double before the multiplication keeps sizes above 4 GB from overflowing 32 bits.
    return ((double)a.nFileSizeHigh * 4294967296.0 + a.nFileSizeLow) / 1048576.0;
}

// Reads both files in step, 1 MiB at a time. A file that cannot be opened or read makes the result
// false, as does a difference in length, which shows as unequal byte counts in some round.
bool SameBytes(const std::wstring& a, const std::wstring& b)
{
    HANDLE ha = CreateFileW(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE hb = CreateFileW(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    bool same = ha != INVALID_HANDLE_VALUE && hb != INVALID_HANDLE_VALUE;
    std::vector<char> x(1 << 20), y(1 << 20);
    while (same) {
        DWORD na = 0, nb = 0;
        // The counts must match before the contents are compared, since only the first na bytes of
        // each buffer belong to this round; the rest may be left from the round before.
        same = ReadFile(ha, x.data(), (DWORD)x.size(), &na, nullptr) &&
               ReadFile(hb, y.data(), (DWORD)y.size(), &nb, nullptr) && na == nb &&
               std::equal(x.begin(), x.begin() + na, y.begin());
        // ReadFile succeeds with zero bytes at the end of a file. Two equal files of 2.5 MiB take
        // rounds of 1, 1 and 0.5 MiB, then an empty one that leaves the loop with same still true.
        if (na == 0)
            break;
    }
    if (ha != INVALID_HANDLE_VALUE)
        CloseHandle(ha);
    if (hb != INVALID_HANDLE_VALUE)
        CloseHandle(hb);
    return same;
}

// Counts the polls, as a progress window would be serviced.
class CountingProgress : public IProgress {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override { ++positions; }
    void SetStatusId(UINT) override {}
    // The comma counts the poll and then yields 0, so the run is never cancelled.
    int IsCancelled() override { return ++polls, 0; }
    long positions = 0, polls = 0;
};

} // namespace

int main()
{
    benchfamily::StartDateLibrary();

    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring family = std::wstring(dir) + L"bench_backup.kyv";
    std::wstring archive = std::wstring(dir) + L"bench_backup.zip";
    std::wstring restored = std::wstring(dir) + L"bench_restored.kyv";
    if (K5_CreateFile(family.c_str()) != 1 || K5_OpenFileDefault(family.c_str()) != 1) {
        std::printf("cannot create %ls\n", family.c_str());
        return 1;
    }
    std::vector<LONG> people = benchfamily::AddIndividuals(100000);
    benchfamily::AddMarriages(people, 40000);
    // Closed before the size is taken and the file packed, so both work on the finished file.
    K5_CloseFile(nullptr);
    double mb = FileMB(family);
    std::printf("family file of 100,000 individuals: %.1f MB\n", mb);

    CountingProgress packing;
    auto t = std::chrono::steady_clock::now();
    int code = ZipFamilyFile(family, archive, &packing);
    double s = Seconds(t);
    // Both rates divide the size of the family file, not of the archive, by the time: 50 MB in 2 s
    // is 25 MB/s however small the archive gets.
    std::printf("backup  (code %d)  %6.2f s  %7.1f MB/s  archive %.1f MB (%.0f %%), %ld polls\n", code, s, mb / s,
                FileMB(archive), 100.0 * FileMB(archive) / mb, packing.polls);

    CountingProgress unpacking;
    t = std::chrono::steady_clock::now();
    code = RestoreBackupFile(archive, restored, &unpacking, nullptr);
    s = Seconds(t);
    // The comparison runs after s is taken, so its reading does not count as restore time.
    std::printf("restore (code %d)  %6.2f s  %7.1f MB/s  %s, %ld polls\n", code, s, mb / s,
                SameBytes(family, restored) ? "equal to the original" : "DIFFERS from the original",
                unpacking.polls);

    DeleteFileW(family.c_str());
    DeleteFileW(archive.c_str());
    DeleteFileW(restored.c_str());
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
