// winshim/DiskSpace.cpp
// See DiskSpace.h.
#include "winshim/DiskSpace.h"

BOOL GetDiskFreeSpaceExWrap(const wchar_t* root, uint64_t* freeToCaller,
                            uint64_t* totalBytes, uint64_t* totalFree)
{
    ULARGE_INTEGER a{}, t{}, f{};
    if (!GetDiskFreeSpaceExW(root, &a, &t, &f))
        return FALSE;
    if (freeToCaller) *freeToCaller = a.QuadPart;
    if (totalBytes) *totalBytes = t.QuadPart;
    if (totalFree) *totalFree = f.QuadPart;
    return TRUE;
}
