// ui/FileIo.h
// Positioned reads and writes on a Win32 file handle for the work files of
// the disk B+-tree and the disk sort. Each call seeks and then transfers: a
// read or write with an offset in an OVERLAPPED block costs a round trip to
// the Wine server, a seek does not.
// Calls: kernel32 only.
#ifndef KYV_UI_FILEIO_H
#define KYV_UI_FILEIO_H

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

} // namespace fileio

#endif
