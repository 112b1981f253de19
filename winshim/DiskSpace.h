// winshim/DiskSpace.h
// Free space of a drive as 64-bit counts on every platform: the system's
// 64-bit query where it exists, otherwise the cluster counts of the old
// query multiplied out in 64-bit arithmetic.
#ifndef KYV_WINSHIM_DISKSPACE_H
#define KYV_WINSHIM_DISKSPACE_H

#include <windows.h>
#include <cstdint>

// Root path of a drive (or any folder on it); the three outs may be null.
// Non-zero on success.
BOOL GetDiskFreeSpaceExWrap(const wchar_t* root, uint64_t* freeToCaller,
                            uint64_t* totalBytes, uint64_t* totalFree);

namespace winshim {
// The cluster arithmetic of the old query: free bytes go to both free
// results. Used when no 64-bit query exists.
void DiskSpaceFromClusters(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD freeClusters,
                           DWORD totalClusters, uint64_t* freeToCaller, uint64_t* totalBytes,
                           uint64_t* totalFree);
}

#endif
