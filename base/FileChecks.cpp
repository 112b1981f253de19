// base/FileChecks.cpp
// See FileChecks.h.
#include "base/FileChecks.h"

#include <windows.h>
#include <cerrno>

// Asks the file system about a path by name and keeps no handle open afterwards. The find search
// also accepts wildcards, so a pattern counts as existing when any entry matches it.
bool FileExistsFind(const wchar_t* path)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(path, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

int FileAccess(const wchar_t* path, int mode)
{
    // A null or empty path takes the same route as a missing one and sets ENOENT.
    DWORD attr = path && *path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    if (attr == INVALID_FILE_ATTRIBUTES) {
        errno = ENOENT;
        return -1;
    }
    if ((mode & 2) && (attr & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}
