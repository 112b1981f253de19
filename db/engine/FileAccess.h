// db/engine/FileAccess.h
// The one small interface through which the storage engine reaches the disk:
// open and remove (through an opener), read at, write at, flush, size, cut
// short. The family file, its commit journal and the change log all go
// through it, so tests can put a wrapper in between that simulates short
// reads, a full disk or failed writes.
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
    // Cuts the file to size bytes (a size beyond the end changes nothing);
    // false on failure.
    virtual bool Truncate(int64_t size) = 0;
};

// Opens files. Returns null when the file cannot be opened (the thread's last
// error then says why).
class IFileOpener {
public:
    virtual ~IFileOpener() = default;
    virtual std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) = 0;
    // Deletes the file; true when it is gone (or was never there).
    virtual bool Remove(const std::wstring& path) = 0;
    // Whether a file of that name exists (asked without opening it).
    virtual bool Exists(const std::wstring& path) = 0;
};

// A companion file of a family file: its path with the extension's last
// letter replaced by `letter` (".kyv" -> ".kyl" for 'l'); ".ky" and the
// letter appended when the name has no extension.
std::wstring CompanionPathFor(const std::wstring& familyFilePath, wchar_t letter);

// The opener over Win32 file handles; lives for the whole program.
IFileOpener& DefaultFileOpener();

#endif
