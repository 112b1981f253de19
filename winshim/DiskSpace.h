// winshim/DiskSpace.h
// Free space of a drive as 64-bit counts. The program runs on the NT family
// only, so this is the system's own GetDiskFreeSpaceExW.
#ifndef KYV_WINSHIM_DISKSPACE_H
#define KYV_WINSHIM_DISKSPACE_H

#include <windows.h>
#include <cstdint>

// Root path of a drive (or any folder on it); the three outs may be null.
// Non-zero on success.
BOOL GetDiskFreeSpaceExWrap(const wchar_t* root, uint64_t* freeToCaller,
                            uint64_t* totalBytes, uint64_t* totalFree);

#endif
