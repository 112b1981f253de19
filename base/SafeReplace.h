// base/SafeReplace.h
// Writing a whole file without ever leaving a half-written one under its
// name: the new content goes to a temp file in the target's folder, and
// only a complete, flushed temp file replaces the target.
// Invariants:
//  (1) the target is untouched until Commit, and Commit replaces it in one
//      rename (MoveFileExW with replace and write-through);
//  (2) the temp file is removed on every path that does not commit,
//      including destruction;
//  (3) the temp file is created new, never over an existing file.
// Calls: kernel32 file functions.
#ifndef KYV_BASE_SAFEREPLACE_H
#define KYV_BASE_SAFEREPLACE_H

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/ByteStreams.h"

class CReplacementFile {
public:
    CReplacementFile() = default;
    ~CReplacementFile() { Discard(); }
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // Creates the temp file beside `target` (keeps (3)); 0, or the system
    // error.
    DWORD Create(const std::wstring& target);
    // Where the new content is written.
    CFileSink& Sink() { return m_sink; }
    const std::wstring& TempPath() const { return m_temp; }
    // Flushes and closes the temp file, then replaces the target with it
    // (keeps (1)); 0, or the system error (the temp file is then removed).
    DWORD Commit();
    // Closes and removes the temp file (keeps (2)).
    void Discard();

private:
    std::wstring m_target;
    std::wstring m_temp;      // empty when there is none
    CFileSink m_sink;
};

// Fault injection for the tests of the callers, who create their own
// replacement files: while set, every replacement file created fails its
// writes as on a full disk once `bytes` were written; UINT64_MAX (the
// default) turns it off.
void SetReplacementWriteLimit(uint64_t bytes);

// The folder part of a path, with its trailing backslash ("" for a bare name).
std::wstring FolderOf(const std::wstring& path);
// The file-name part of a path.
std::wstring FileNameOf(const std::wstring& path);
// Bytes free for the caller on the volume of the folder; UINT64_MAX when
// the system cannot tell.
uint64_t FreeBytesInFolder(const std::wstring& folder);

#endif
