// base/FileIo.h
// Positioned reads and writes on a Win32 file handle for the work files of
// the disk B+-tree and the disk sort, and the one safe whole-file overwrite. Each call seeks and then transfers: a
// read or write with an offset in an OVERLAPPED block costs a round trip to
// the Wine server, a seek does not.
// Calls: kernel32 only.
#ifndef KYV_BASE_FILEIO_H
#define KYV_BASE_FILEIO_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace fileio {

// Moves the file pointer to offset bytes from the start; false on failure.
bool SeekTo(HANDLE h, uint64_t offset);
// Reads exactly n bytes at offset; false on failure or a short read.
bool ReadAt(HANDLE h, uint64_t offset, void* p, size_t n);
// Writes exactly n bytes at offset; false on failure or a short write.
bool WriteAt(HANDLE h, uint64_t offset, const void* p, size_t n);

// Replaces the whole file at path with the n bytes at p, so that the file is
// either its old self or the new bytes, never a cut copy: the bytes go to a
// new temp file in the same folder, which is flushed and then moved over the
// target (replacing it); the temp file is removed on every failure. 0 on
// success, else the Win32 error code.
DWORD OverwriteFileSafely(const wchar_t* path, const void* p, size_t n);

} // namespace fileio

#endif
