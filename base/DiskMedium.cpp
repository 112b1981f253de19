// base/DiskMedium.cpp
// The drive medium in force (see DiskMedium.h).
#include "base/DiskMedium.h"

#include <cwchar>

#include "base/Paths.h"
#include "base/TempFiles.h"

namespace {

IDiskMedium g_system;
// Not owned: nothing here deletes it, so a test's medium must outlive its time in force.
IDiskMedium* g_medium = nullptr;

} // namespace

UINT IDiskMedium::DriveType(const std::wstring& path) { return GetPathDriveType(path.c_str()); }

uint64_t IDiskMedium::FreeBytes(const std::wstring& path)
{
    DWORD high = 0;
    const DWORD low = GetFreeDiskSpace(path.c_str(), &high);
    // The cast comes before the shift because a 32-bit DWORD cannot be shifted by 32; high 1 and
    // low 0 give 4294967296 bytes.
    return (uint64_t)high << 32 | low;
}

IDiskMedium& DiskMedium() { return g_medium ? *g_medium : g_system; }

IDiskMedium* SetDiskMedium(IDiskMedium* medium)
{
    IDiskMedium* old = g_medium;
    g_medium = medium;
    return old;
}

bool OnSameDrive(const std::wstring& a, const std::wstring& b)
{
    wchar_t rootA[MAX_PATH], rootB[MAX_PATH];
    // The buffers start uninitialised, so they are compared only after both calls succeed.
    if (!GetPathRoot(a.c_str(), rootA, nullptr) || !GetPathRoot(b.c_str(), rootB, nullptr))
        return false;
    return _wcsicmp(rootA, rootB) == 0;
}
