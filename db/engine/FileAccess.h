// db/engine/FileAccess.h
// The one small interface through which the storage engine reaches the disk:
// open (through an opener), read at, write at, flush, size. The family file
// and the change log both go through it, so tests can put a wrapper in
// between that simulates short reads, a full disk or failed writes.
// Calls: Win32 file functions (the default opener) and nothing else.
#ifndef KYV_DB_ENGINE_FILEACCESS_H
#define KYV_DB_ENGINE_FILEACCESS_H

#include <cstdint>
#include <memory>
#include <string>

// How a file is opened.
enum class FileOpenMode {
    CreateAlways,  // create anew, replacing any file; read and write; no sharing
    ReadOnly,      // existing file, reading only; others may read
    ReadWrite,     // existing file, reading and writing; others may read
    OpenAlways,    // create when absent, else open; read and write; others may read
    Probe,         // existing file, reading only; others may read and write it
};

// One open file. Positions are byte offsets from the start of the file.
class IFileAccess {
public:
    virtual ~IFileAccess() = default;
    // Reads up to len bytes at pos; returns how many were read (fewer at the
    // end of the file or on an error, 0 when nothing could be read).
    virtual uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) = 0;
    // Writes len bytes at pos; true only when all of them were written.
    virtual bool WriteAt(int64_t pos, const void* buf, uint32_t len) = 0;
    // Pushes the file's buffers to the disk; false on failure.
    virtual bool Flush() = 0;
    // Current length of the file in bytes, -1 when it cannot be had.
    virtual int64_t Size() = 0;
};

// Opens files. Returns null when the file cannot be opened (the thread's last
// error then says why).
class IFileOpener {
public:
    virtual ~IFileOpener() = default;
    virtual std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) = 0;
};

// The opener over Win32 file handles; lives for the whole program.
IFileOpener& DefaultFileOpener();

#endif
