// base/TempFiles.h
// Scratch files for long operations: choosing a folder with enough free
// space, naming and creating temp files, free space of a drive, the drive
// roots, deleting a folder tree, one uniform message for a failed file
// operation, and copying a file. Also the small resource owners these use.
// Invariants:
//  (1) a temp file name is the folder (ending in a backslash), a prefix of
//      at most three characters ("~JX" by default), five upper-case hex
//      digits of a 20-bit counter and ".TMP";
//  (2) the counter starts at the clock's seconds masked with 0xFFFFF, runs
//      up to 0xFFFFF, then from 0 up to the start less one; every counter is
//      tried at most once; MakeTempFileName begins its walk past the
//      names it found taken and handed out since the counter's start, which
//      it need not try again (a process that makes thousands of temp files
//      a second would otherwise try every one of them for each new name);
//  (3) a temp file is always created new (CREATE_NEW): an existing file is
//      never opened, emptied or overwritten; it is deleted when its handle
//      closes;
//  (4) DeleteFolderTree never leaves the folder it was started in: it
//      descends only into folders it could enter, never through a link, and
//      climbs back by the remembered full path;
//  (5) nothing here throws; failures are return values.
// Calls: the file-system functions of the system, ShowMessage for errors.
#ifndef KYV_BASE_TEMPFILES_H
#define KYV_BASE_TEMPFILES_H

#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afx/afx.h"

class CFile;

// File error causes as the class library's file exception reports them.
// 0 = unknown; the copy functions return a target failure negated.

// ---- Resource owners ----------------------------------------------------

// A movable global-memory block held locked while the object has it.
class CGlobalBuffer {
public:
    CGlobalBuffer() = default;
    ~CGlobalBuffer() { Free(); }
    CGlobalBuffer(const CGlobalBuffer&) = delete;
    CGlobalBuffer& operator=(const CGlobalBuffer&) = delete;
    // Frees a block it holds, then allocates and locks; the pointer or null.
    void* Allocate(SIZE_T bytes, UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT);
    void Free();
    void* Data() const { return m_pData; }

    HGLOBAL m_hMem = nullptr;   // the block, null when none
    void* m_pData = nullptr;    // the locked pointer, null when none
};

// A byte buffer from the run-time heap.
class CHeapBuffer {
public:
    CHeapBuffer() = default;
    ~CHeapBuffer() { Free(); }
    CHeapBuffer(const CHeapBuffer&) = delete;
    CHeapBuffer& operator=(const CHeapBuffer&) = delete;
    // Reallocates to n bytes; the pointer, or null (old buffer freed) on failure.
    void* Allocate(size_t n);
    void Free();

    void* m_pData = nullptr;    // the buffer, null when none
    size_t m_nSize = 0;         // bytes, 0 when none
};

// A directory search; the handle is INVALID_HANDLE_VALUE while none is open.
class CFindFile {
public:
    CFindFile() = default;
    ~CFindFile() { Close(); }
    CFindFile(const CFindFile&) = delete;
    CFindFile& operator=(const CFindFile&) = delete;
    // Starts the search on its first call, continues it on later calls; the
    // search is closed when it ends. True when an entry was found.
    bool FindNext(const wchar_t* pattern);
    // Closes a search still open and starts a new one; 1 when an entry was found.
    int Start(const wchar_t* pattern);
    // Next entry of the open search; 0 when none is open or no entry is left.
    int Next();
    void Close();
    // True for a name made of dots only ("." and "..").
    bool IsDots() const;
    bool IsFolder() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    const wchar_t* Name() const { return m_data.cFileName; }

    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data{};
};

// An operating-system file handle.
class CFileHandle {
public:
    CFileHandle() = default;
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    // Closes a handle still held, then creates/opens the file. 1 with the
    // handle, or 0 with the system error in *error (an empty path: 0, error 0).
    int Open(const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition,
             DWORD flags, DWORD* error);
    // Creates a new temp file, open for reading and writing, not shared and
    // deleted when closed. With a folder (ending in a backslash) only there,
    // and only when it has at least `required` bytes free; otherwise in the
    // folder of ChooseTempFolder. 1 on success, else 0 and the error (4 when
    // every counter is taken).
    int CreateTempFile(const wchar_t* prefix, DWORD required, DWORD* error = nullptr,
                       const wchar_t* folder = nullptr);
    void Close();
    HANDLE Handle() const { return m_hFile; }
    const std::wstring& Path() const { return m_path; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;  // INVALID_HANDLE_VALUE = none
    BOOL m_bOwns = TRUE;                    // close the handle on destruction
    std::wstring m_path;                    // the path last opened
};

// ---- Temp folder and names ----------------------------------------------

// Writes the chosen folder (ending in a backslash) to out and returns its
// free bytes: the first of the system temp folder, the open family file's
// folder (or the current folder) and the fixed and network drive roots with
// strictly more than `required` bytes free, else the one with the most.
DWORD ChooseTempFolder(wchar_t* out, int capacity, DWORD required);
// Full path of an unused temp file name; empty when every counter is taken.
// The file is not created.
CString MakeTempFileName(DWORD required, const wchar_t* prefix = nullptr);

// ---- Space and drives ---------------------------------------------------

// Free bytes available to the caller on the path's drive: the low 32 bits,
// the high 32 bits into *high when given; without it 0xFFFFFFFF when the
// count does not fit. 0 for a path without a readable root.
DWORD GetFreeDiskSpace(const wchar_t* path, DWORD* high = nullptr);
// Drive roots ("C:\" each, ended by an empty entry) of fixed drives, plus
// removable and CD-ROM drives and network drives when asked. Returns the
// system's length of the full drive list.
DWORD ListDriveRoots(int capacity, wchar_t* out, BOOL removable, BOOL network);
// Current folder, with a backslash added when wanted and missing. The
// buffer form needs room for two characters beyond the folder; it returns
// the length written, 0 on failure.
int GetCurrentDirectoryBuffer(int capacity, wchar_t* buffer, BOOL backslash);
int GetCurrentDirectoryString(CString& text, BOOL backslash);

// ---- File errors --------------------------------------------------------

// Message 6232 with the operation, the file role and the cause (0: a fixed
// text for an unknown error). The sign of the cause is dropped.
void ShowFileError(int cause, const wchar_t* operation, const wchar_t* role);
// The text ShowFileError shows.
std::wstring FileErrorText(int cause, const wchar_t* operation, const wchar_t* role);
// Message 6233 with the text of string `textId`, the file name and the
// cause; a cause of 0 shows nothing.
void ShowFileErrorWithId(int cause, UINT textId, const wchar_t* fileName);
// The run-time library's text for an error number, in one shared buffer of
// 200 characters that the next call overwrites.
const wchar_t* GetCrtErrorText(int error);

// ---- Copying and deleting -----------------------------------------------

// Copies source to target (appending to an existing target with the flag).
// 0, or the cause of a source failure, or of a target failure negated.
int CopyFileByCFile(const wchar_t* source, const wchar_t* target, BOOL append);
// As CopyFileByCFile, showing message 6234 with the failing file on failure.
int CopyFileReportingErrors(const wchar_t* source, const wchar_t* target, BOOL append);
// Copies at most maxBytes (all bits set = everything) from the source's
// position to the target's in 32,768-byte pieces; 0 or the signed cause.
int CopyFileData(CFile& target, CFile& source, DWORD maxBytes = 0xFFFFFFFF,
                 DWORD* copied = nullptr);
// Deletes what the pattern finds in the current folder; with the recurse
// flag also sub-folders and their contents. Failures are ignored.
void DeleteFolderTree(const wchar_t* pattern, BOOL recurse);
// Deletes the four companion files of a path (last character replaced by
// r, s, m and l); returns the result of the last deletion.
BOOL DeleteCompanionFiles(const wchar_t* path);

// ---- Pieces exposed for tests -------------------------------------------
namespace tempfiles {

// The prefix as used in names: first three characters of the caller's,
// "~JX" when none, empty, or holding a colon or a backslash.
std::wstring Prefix(const wchar_t* prefix);
// base + "%05X.TMP" of the counter.
std::wstring NameFor(const std::wstring& base, uint32_t counter);
// Offers the counters in the order of (2) to tryCounter until it accepts
// one (returns true); false when none was accepted.
bool WalkCounters(uint32_t start, const std::function<bool(uint32_t)>& tryCounter);
// The counter start of the moment: clock seconds masked with 0xFFFFF.
uint32_t StartCounter();
// Where a walk from start may begin when an earlier walk from lastStart
// found every name before lastFound taken and handed out lastFound: the
// counter after lastFound when start lies in that stretch (walk order, so
// across the wrap), else start itself.
uint32_t ResumeCounter(uint32_t start, uint32_t lastStart, uint32_t lastFound);

// What ChooseTempFolder looks at, so the choice can be tested on made-up
// drives.
struct FolderSources {
    std::wstring tempPath;                  // system temp folder, with backslash
    std::wstring familyOrCurrent;           // family file folder or current folder
    std::vector<std::wstring> roots;        // fixed and network drive roots
    std::function<DWORD(const std::wstring&)> freeSpace;  // 32-bit free bytes
};
DWORD ChooseFolderFrom(const FolderSources& src, wchar_t* out, int capacity, DWORD required);

} // namespace tempfiles

#endif
