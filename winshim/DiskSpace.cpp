// winshim/DiskSpace.cpp
// See DiskSpace.h. On the NT family the wide 64-bit query answers; on
// Windows 95/98/Me the 8-bit 64-bit query where the system has it (OSR2 and
// later), else the cluster counts of GetDiskFreeSpaceA.
#include "winshim/DiskSpace.h"

#include "winshim/AnsiText.h"
#include "winshim/Platform.h"

namespace winshim {

void DiskSpaceFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD freeClusters,
                           DWORD totalClusters, uint64_t* freeToCaller, uint64_t* totalBytes,
                           uint64_t* totalFree)
{
    // The cast widens the first factor, so this product and the two built on it are 64-bit. With
    // 64 sectors of 512 bytes a cluster is 32768 bytes, and 200000 free clusters give 6553600000
    // bytes, more than a DWORD holds.
    uint64_t cluster = (uint64_t)sectorsPerCluster * bytesPerSector;
    uint64_t free = (uint64_t)freeClusters * cluster;
    if (freeToCaller) *freeToCaller = free;
    if (totalFree) *totalFree = free;
    if (totalBytes) *totalBytes = (uint64_t)totalClusters * cluster;
}

} // namespace winshim

namespace {

// The three counts are taken by reference because callers run the query inside the argument list:
// the values are read here, after the query has filled them, whatever order the arguments are
// evaluated in.
BOOL Store(BOOL ok, const ULARGE_INTEGER& a, const ULARGE_INTEGER& t, const ULARGE_INTEGER& f, uint64_t* freeToCaller,
           uint64_t* totalBytes, uint64_t* totalFree)
{
    // A failed query leaves the caller's results untouched.
    if (!ok)
        return FALSE;
    if (freeToCaller) *freeToCaller = a.QuadPart;
    if (totalBytes) *totalBytes = t.QuadPart;
    if (totalFree) *totalFree = f.QuadPart;
    return TRUE;
}

} // namespace

BOOL GetDiskFreeSpaceExWrap(const wchar_t* root, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* totalFree)
{
    typedef BOOL(WINAPI * ExW)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    typedef BOOL(WINAPI * ExA)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    ULARGE_INTEGER a{}, t{}, f{};
    if (KyvOnNt()) {
        // Looked up at run time, since a static import would keep the program from loading where
        // kernel32 lacks the export. If the lookup fails, control falls through to the 8-bit path.
        if (ExW exW = kernel ? (ExW)(void*)GetProcAddress(kernel, "GetDiskFreeSpaceExW") : nullptr)
            return Store(exW(root, &a, &t, &f), a, t, f, freeToCaller, totalBytes, totalFree);
    }
    winshim::AnsiArg path(root, winshim::TextKind::Name);
    if (!winshim::AllExact(path))
        return FALSE;
    if (ExA exA = kernel ? (ExA)(void*)GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr)
        return Store(exA(path.get(), &a, &t, &f), a, t, f, freeToCaller, totalBytes, totalFree);
    DWORD spc = 0, bps = 0, freeC = 0, totalC = 0;
    // Reached only when neither lookup above gave a function to call; a query that was found but
    // failed has already returned FALSE.
    if (!GetDiskFreeSpaceA(path.get(), &spc, &bps, &freeC, &totalC))
        return FALSE;
    winshim::DiskSpaceFromClusters(spc, bps, freeC, totalC, freeToCaller, totalBytes, totalFree);
    return TRUE;
}
