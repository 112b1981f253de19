// base/FileIo.cpp
// Positioned reads and writes (see FileIo.h).
#include "base/FileIo.h"

#include "base/SafeReplace.h"

namespace fileio {

// Moves the handle's own file pointer and then transfers from there, so calls on one handle must
// not overlap. Whole-file replacement writes to a separate file and commits it last.
bool SeekTo(HANDLE h, uint64_t offset)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)offset;
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN) != 0;
}

bool ReadAt(HANDLE h, uint64_t offset, void* p, size_t n)
{
    DWORD got = 0;
    // The size test comes first because the cast would cut a larger n. A read across the end of
    // the file succeeds with fewer bytes, hence the count comparison.
    return n <= MAXDWORD && SeekTo(h, offset) && ReadFile(h, p, (DWORD)n, &got, nullptr) && got == n;
}

bool WriteAt(HANDLE h, uint64_t offset, const void* p, size_t n)
{
    DWORD put = 0;
    return n <= MAXDWORD && SeekTo(h, offset) && WriteFile(h, p, (DWORD)n, &put, nullptr) && put == n;
}

DWORD OverwriteFileSafely(const wchar_t* path, const void* p, size_t n)
{
    if (!path || !*path)
        return ERROR_INVALID_NAME;
    CReplacementFile file;
    if (DWORD error = file.Create(path))
        return error;
    // With n of 0 nothing is written and the commit installs an empty file.
    if (n && !file.Sink().Write(p, n)) {
        DWORD error = file.Sink().LastError();
        return error ? error : ERROR_WRITE_FAULT;   // the temp file goes with `file`
    }
    return file.Commit();
}

} // namespace fileio
