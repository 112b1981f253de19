// base/TempFiles.cpp
// Temp folders and names, free space, drive roots, folder-tree deletion and
// file-error messages (see TempFiles.h for the invariants (1) to (5)).
#include "base/TempFiles.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "lang/KyvRes.h"
#include "base/CoreServices.h"
#include "base/FileChecks.h"
#include "base/Paths.h"
#include "winshim/DiskSpace.h"

// ---- Resource owners ----------------------------------------------------

void* CGlobalBuffer::Allocate(SIZE_T bytes, UINT flags)
{
    // Frees the earlier block first, so a second Allocate cannot leak it. If locking fails, m_hMem
    // stays set with a null m_pData, and Free copes with that state.
    Free();
    m_hMem = GlobalAlloc(flags, bytes);
    if (m_hMem)
        m_pData = GlobalLock(m_hMem);
    return m_pData;
}

void CGlobalBuffer::Free()
{
    if (m_hMem) {
        if (m_pData)
            GlobalUnlock(m_hMem);
        GlobalFree(m_hMem);
    }
    m_hMem = nullptr;
    m_pData = nullptr;
}

void* CHeapBuffer::Allocate(size_t n)
{
    // A size of 0 is requested as one byte, because realloc with 0 may free the block and return
    // null, which would read as failure; m_nSize still becomes 0.
    void* p = realloc(m_pData, n ? n : 1);
    // A failed realloc leaves the old block allocated, so it is released here and pointer and size
    // go back to empty together.
    if (!p) {
        Free();
        return nullptr;
    }
    m_pData = p;
    m_nSize = n;
    return p;
}

void CHeapBuffer::Free()
{
    free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
}

bool CFindFile::FindNext(const wchar_t* pattern)
{
    // The closed handle is the state "not started", so the pattern counts only on the first call.
    // Since the end of a search closes it, a further call after false starts over.
    bool found = m_hFind == INVALID_HANDLE_VALUE ? Start(pattern) != 0 : Next() != 0;
    if (!found)
        Close();
    return found;
}

int CFindFile::Start(const wchar_t* pattern)
{
    Close();
    m_hFind = FindFirstFileW(pattern, &m_data);
    return m_hFind != INVALID_HANDLE_VALUE;
}

int CFindFile::Next()
{
    if (m_hFind == INVALID_HANDLE_VALUE)
        return 0;
    return FindNextFileW(m_hFind, &m_data) ? 1 : 0;
}

void CFindFile::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
}

// Skips leading dots and checks that nothing follows: ".." is true, ".git" stops at the g and is
// false. An empty name is false.
bool CFindFile::IsDots() const
{
    const wchar_t* p = m_data.cFileName;
    if (!*p)
        return false;
    while (*p == L'.')
        ++p;
    return *p == 0;
}

int CFileHandle::Open(const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition,
                      DWORD flags, DWORD* error)
{
    Close();
    // An empty path reports error 0, so callers must judge success by the return value, not by the
    // error.
    if (!path || !*path) {
        if (error) *error = 0;
        return 0;
    }
    HANDLE h = CreateFileW(path, access, sharing, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return 0;
    }
    m_hFile = h;
    // Ownership is set again on each successful open. Handle, flag and path change only on
    // success, so after a failure m_path still names the file opened before.
    m_bOwns = TRUE;
    m_path = path;
    if (error) *error = 0;
    return 1;
}

void CFileHandle::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bOwns)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// ---- Temp names ---------------------------------------------------------

namespace tempfiles {

std::wstring Prefix(const wchar_t* prefix)
{
    // A colon or backslash would make the prefix part of a path, so the whole prefix is then
    // replaced. Otherwise "backup" gives "bac" and "ab" stays "ab".
    if (!prefix || !*prefix || wcschr(prefix, L':') || wcschr(prefix, L'\\'))
        return L"~JX";
    return std::wstring(prefix, wcsnlen(prefix, 3));
}

std::wstring NameFor(const std::wstring& base, uint32_t counter)
{
    wchar_t digits[16];
    // The mask keeps the number at five digits: 0x2A gives "0002A.TMP", and 0x10002A gives the
    // same name.
    swprintf(digits, 16, L"%05X.TMP", (unsigned)(counter & 0xFFFFF));
    return base + digits;
}

bool WalkCounters(uint32_t start, const std::function<bool(uint32_t)>& tryCounter)
{
    // Masking comes first so that the second loop ends just before the real start: 0xFFFFE gives
    // FFFFE, FFFFF, 0, 1 and so on up to FFFFD.
    start &= 0xFFFFF;
    for (uint32_t n = start; n <= 0xFFFFF; ++n)
        if (tryCounter(n))
            return true;
    for (uint32_t n = 0; n < start; ++n)
        if (tryCounter(n))
            return true;
    return false;
}

uint32_t StartCounter()
{
    // The value wraps after 1,048,576 seconds, about twelve days; calls within one second get the
    // same start.
    return (uint32_t)time(nullptr) & 0xFFFFF;
}

uint32_t ResumeCounter(uint32_t start, uint32_t lastStart, uint32_t lastFound)
{
    // Both distances are taken modulo 2^20, so the wrap needs no special case. With lastStart
    // 0xFFFFE and lastFound 1, known is 3: a start of 0 is 2 steps in and resumes at 2, while a
    // start of 5 is 7 steps in and stays 5.
    const uint32_t mask = 0xFFFFF;
    const uint32_t into = (start - lastStart) & mask;       // steps from lastStart to start
    const uint32_t known = (lastFound - lastStart) & mask;  // steps to the name handed out
    return into <= known ? (lastFound + 1) & mask : start & mask;
}

DWORD ChooseFolderFrom(const FolderSources& src, wchar_t* out, int capacity, DWORD required)
{
    if (!out || capacity <= 0)
        return 0;
    // The temp path is written before any comparison, so out holds a folder even when every source
    // reports 0 bytes.
    CopyTextN(out, src.tempPath.c_str(), (size_t)capacity - 1);
    DWORD best = src.freeSpace(src.tempPath);
    if (best > required)
        return best;

    DWORD space = src.freeSpace(src.familyOrCurrent);
    // Here best is not above required, so a folder with room enough also beats best and the inner
    // test misses none. With required 500, temp 100, family 300 and roots 400 and 900, the 900
    // root wins; without it, the 400 one. A tie keeps the earlier folder.
    if (space > best) {
        CopyTextN(out, src.familyOrCurrent.c_str(), (size_t)capacity - 1);
        AppendBackslashBuffer(out, (size_t)capacity);
        best = space;
        if (best > required)
            return best;
    }
    for (const std::wstring& root : src.roots) {
        space = src.freeSpace(root);
        if (space > best) {
            CopyTextN(out, root.c_str(), (size_t)capacity - 1);
            best = space;
            if (best > required)
                return best;
        }
    }
    return best;
}

} // namespace tempfiles

namespace {

// The folder of the open family file, or the current folder, with a
// trailing backslash.
std::wstring FamilyOrCurrentFolder()
{
    std::wstring family = GetFamilyFilePath();
    wchar_t folder[MAX_PATH + 2] = L"";
    if (!family.empty())
        SplitPath(family.c_str(), folder, nullptr);
    else
        GetCurrentDirectoryBuffer(MAX_PATH + 2, folder, TRUE);
    return folder;
}

tempfiles::FolderSources SystemFolderSources()
{
    tempfiles::FolderSources src;
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    src.tempPath = temp;
    src.familyOrCurrent = FamilyOrCurrentFolder();
    // Room for 26 roots of four characters each ("C:\" and its null), plus the empty entry that
    // ends the list.
    wchar_t roots[26 * 4 + 2] = L"";
    ListDriveRoots(26 * 4 + 2, roots, FALSE, TRUE);
    for (const wchar_t* p = roots; *p; p += wcslen(p) + 1)
        src.roots.push_back(p);
    // Called without the high part, so drives with 4 GB or more free all read as 0xFFFFFFFF and
    // tie; the first one looked at is then kept.
    src.freeSpace = [](const std::wstring& path) { return GetFreeDiskSpace(path.c_str()); };
    return src;
}

} // namespace

DWORD ChooseTempFolder(wchar_t* out, int capacity, DWORD required)
{
    // The temp folder with room enough is the choice whatever the other
    // folders hold: the drives (slow to list) are looked at only without it.
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    const DWORD space = GetFreeDiskSpace(temp);
    // The same strict test as in ChooseFolderFrom, so the short cut picks what the full search
    // would. A null out or a capacity of 0 falls through to that function, which returns 0.
    if (space > required && out && capacity > 0) {
        CopyTextN(out, temp, (size_t)capacity - 1);
        return space;
    }
    return tempfiles::ChooseFolderFrom(SystemFolderSources(), out, capacity, required);
}

CString MakeTempFileName(DWORD required, const wchar_t* prefix)
{
    wchar_t folder[MAX_PATH];
    ChooseTempFolder(folder, MAX_PATH, required);
    std::wstring base = std::wstring(folder) + tempfiles::Prefix(prefix);
    // The last walk of this process for the same folder and prefix: where
    // it started and the name it handed out (keeps (2)).
    static std::mutex lastLock;
    static std::wstring lastBase;
    static uint32_t lastStart = 0, lastFound = 0;
    const uint32_t start = tempfiles::StartCounter();
    uint32_t from = start;
    {
        std::lock_guard<std::mutex> hold(lastLock);
        // base holds at least the prefix, so the empty lastBase of the first call matches nothing.
        // Another folder or prefix starts at the clock, because the remembered stretch says
        // nothing about its names.
        if (base == lastBase)
            from = tempfiles::ResumeCounter(start, lastStart, lastFound);
    }
    std::wstring found;
    uint32_t foundCounter = 0;
    tempfiles::WalkCounters(from, [&](uint32_t n) {
        std::wstring name = tempfiles::NameFor(base, n);
        if (FileAccess(name.c_str(), 0) == 0)
            return false;
        found = name;
        foundCounter = n;
        return true;
    });
    if (!found.empty()) {
        std::lock_guard<std::mutex> hold(lastLock);
        lastBase = base;
        // Stores start, not from: the counters between them were covered by the earlier walk, so
        // the whole stretch from start to foundCounter is known.
        lastStart = start;
        lastFound = foundCounter;
    }
    return CString(found.c_str());
}

int CFileHandle::CreateTempFile(const wchar_t* prefix, DWORD required, DWORD* error,
                                const wchar_t* folder)
{
    // Stands in when the caller wants no error, since the walk below reads *error to decide
    // whether to go on.
    DWORD dummy;
    if (!error)
        error = &dummy;
    *error = 0;
    wchar_t chosen[MAX_PATH] = L"";
    if (folder && *folder) {
        if (GetFreeDiskSpace(folder) < required) {
            *error = ERROR_DISK_FULL;
            return 0;
        }
        CopyTextN(chosen, folder, MAX_PATH - 1);
    } else {
        // The return value is not compared with required: when no folder has enough room, the one
        // with the most is used.
        ChooseTempFolder(chosen, MAX_PATH, required);
    }
    std::wstring base = std::wstring(chosen) + tempfiles::Prefix(prefix);
    int result = 0;
    bool done = tempfiles::WalkCounters(tempfiles::StartCounter(), [&](uint32_t n) {
        std::wstring name = tempfiles::NameFor(base, n);
        if (FileAccess(name.c_str(), 0) == 0)
            return false;
        // CREATE_NEW checks and creates in one step, which covers a name taken after the
        // FileAccess test; that test only spares a failing open.
        if (Open(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, error)) {
            result = 1;
            return true;
        }
        // Another process took the name in between: try the next counter.
        return *error != ERROR_FILE_EXISTS;
    });
    // Reached only when every counter was taken. Any other open error, such as a denied folder,
    // ends the walk with true and result 0, keeping its own code, as further names would most
    // likely fail too.
    if (!done)
        *error = 4;
    return result;
}

// ---- Space and drives ---------------------------------------------------

DWORD GetFreeDiskSpace(const wchar_t* path, DWORD* high)
{
    wchar_t root[MAX_PATH];
    uint64_t free = 0;
    if (high)
        *high = 0;
    // A path without a root and a drive that cannot be queried both count as 0 bytes free, so the
    // folder choice treats them as full.
    if (!GetPathRoot(path, root, nullptr) || !GetDiskFreeSpaceExWrap(root, &free, nullptr, nullptr))
        return 0;
    // With 5 GB free (0x140000000) a caller passing high gets 1 there and 0x40000000 back; a
    // caller without it gets 0xFFFFFFFF rather than the misleading low part.
    if (high) {
        *high = (DWORD)(free >> 32);
        return (DWORD)free;
    }
    return (free >> 32) ? 0xFFFFFFFFu : (DWORD)free;
}

DWORD ListDriveRoots(int capacity, wchar_t* out, BOOL removable, BOOL network)
{
    // With both flags set the system's list is passed on unfiltered, so drive types the filter
    // below would drop are included too.
    if (removable && network)
        return GetLogicalDriveStringsW((DWORD)capacity, out);
    wchar_t all[26 * 4 + 2] = L"";
    DWORD total = GetLogicalDriveStringsW(26 * 4 + 1, all);
    if (total > 26 * 4 + 1)
        total = 0;   // more than 26 drives cannot be; read nothing
    int used = 0;
    for (const wchar_t* p = all; *p; p += wcslen(p) + 1) {
        UINT type = GetDriveTypeW(p);
        bool take = type == DRIVE_FIXED || (network && type == DRIVE_REMOTE) ||
                    (removable && (type == DRIVE_REMOVABLE || type == DRIVE_CDROM));
        size_t len = wcslen(p);
        // The 2 covers this root's null and the closing empty entry. With a capacity of 10, two
        // roots fit (0+3+2, then 4+3+2) and a third is left out.
        if (take && used + (int)len + 2 <= capacity) {
            wcscpy(out + used, p);
            used += (int)len + 1;
        }
    }
    if (capacity > used)
        out[used] = 0;
    return total;
}

int GetCurrentDirectoryBuffer(int capacity, wchar_t* buffer, BOOL backslash)
{
    if (!buffer || capacity < 3)
        return 0;
    // Two characters are held back for the backslash and its null. If the folder does not fit, the
    // system returns the size it needs, which the next test catches as failure.
    DWORD n = GetCurrentDirectoryW((DWORD)capacity - 2, buffer);
    if (n == 0 || n >= (DWORD)capacity - 2) {
        buffer[0] = 0;
        return 0;
    }
    if (backslash && buffer[n - 1] != L'\\') {
        buffer[n++] = L'\\';
        buffer[n] = 0;
    }
    return (int)n;
}

int GetCurrentDirectoryString(CString& text, BOOL backslash)
{
    // Asked with no buffer, the system returns the length including the null: 8 for "C:\Temp". The
    // capacity of 10 passed on leaves a limit of 8, and the 7 characters pass. A folder that grew
    // in between gives 0 and an empty text.
    DWORD need = GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(need + 2, L'\0');
    int n = GetCurrentDirectoryBuffer((int)need + 2, &buf[0], backslash);
    text = CString(buf.c_str(), n);
    return n;
}

// ---- File errors --------------------------------------------------------

namespace {

// The message of `formatId` with four text inserts, as the class library's
// message formatting puts them.
CString FormatFileErrorMessage(UINT formatId, const wchar_t* first, const wchar_t* second, int cause)
{
    // Target failures arrive negated from the copy functions; the cause strings are numbered
    // upwards from their base, so the sign must go before the lookup.
    if (cause < 0)
        cause = -cause;
    CString format, causeText, number, message;
    format.LoadString(formatId);
    causeText.LoadString(IDS_FILE_CAUSE_BASE + cause);
    number.Format(L"%d", cause);
    message.FormatMessage((const wchar_t*)format, first ? first : L"", second ? second : L"",
                          (const wchar_t*)number, (const wchar_t*)causeText);
    message.Replace(L"\r\n", L"\n");   // message formatting writes CR LF; the box splits at LF
    return message;
}

} // namespace

std::wstring FileErrorText(int cause, const wchar_t* operation, const wchar_t* role)
{
    if (cause == 0)
        return L"Some kind of unknown file error";
    return (const wchar_t*)FormatFileErrorMessage(IDS_FILE_ERROR, operation, role, cause);
}

void ShowFileError(int cause, const wchar_t* operation, const wchar_t* role)
{
    ShowMessage(FileErrorText(cause, operation, role).c_str(), MB_ICONERROR);
}

void ShowFileErrorWithId(int cause, UINT textId, const wchar_t* fileName)
{
    // 0 is the success value of the copy functions, so their result can be passed here unchecked.
    if (cause == 0)
        return;
    CString text;
    text.LoadString(textId);
    ShowMessage(FormatFileErrorMessage(IDS_FILE_ERROR_ID, text, fileName, cause), MB_ICONERROR);
}

const wchar_t* GetCrtErrorText(int error)
{
    // Static so that the pointer outlives the call. It is one buffer for all threads: copy the
    // text if it is needed past the next call.
    static wchar_t shared[200];
    if (_wcserror_s(shared, 200, error) != 0)
        shared[0] = 0;
    return shared;
}

// ---- Deleting -----------------------------------------------------------

// Keeps (4): a sub-folder is entered only when SetCurrentDirectory into it
// succeeds and it is no link (a junction would lead out of the tree); the
// walk then returns by the full path it started from, never by "..".
void DeleteFolderTree(const wchar_t* pattern, BOOL recurse)
{
    wchar_t here[MAX_PATH + 2];
    // Without the full starting path there would be no sure way back from a sub-folder, so nothing
    // is deleted at all.
    if (!GetCurrentDirectoryBuffer(MAX_PATH + 2, here, FALSE))
        return;
    CFindFile find;
    std::vector<std::wstring> folders;
    while (find.FindNext(pattern)) {
        if (find.IsDots())
            continue;
        if (!find.IsFolder()) {
            DeleteFileW(find.Name());
            continue;
        }
        // Sub-folders are only noted here and handled after the search has ended. FindNext has
        // then closed its handle, which could otherwise keep this folder from being removed by the
        // level above.
        if (recurse)
            folders.push_back(find.Name());
    }
    for (const std::wstring& name : folders) {
        DWORD attr = GetFileAttributesW(name.c_str());
        bool link = attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
        if (!link && SetCurrentDirectoryW(name.c_str())) {
            // The same pattern applies at each level: with "*.tmp" only folders whose names match
            // are entered, and other files inside them stay.
            DeleteFolderTree(pattern, recurse);
            if (!SetCurrentDirectoryW(here))
                return;   // cannot get back: stop rather than delete elsewhere
        }
        // Runs after the return to here, since a process's current folder cannot be removed. A
        // folder that still holds something stays; for a link only the link goes, not its target.
        RemoveDirectoryW(name.c_str());
    }
}

BOOL DeleteCompanionFiles(const wchar_t* path)
{
    size_t len = path ? wcslen(path) : 0;
    if (len == 0)
        return FALSE;
    std::wstring name(path);
    BOOL result = FALSE;
    // For "data.dbx" this tries data.dbr, data.dbs, data.dbm and data.dbl. Each round overwrites
    // result, so a failure before the last one goes unreported.
    for (wchar_t ch : {L'r', L's', L'm', L'l'}) {
        name[len - 1] = ch;
        result = DeleteFileW(name.c_str());
    }
    return result;
}

// ---- Copying ------------------------------------------------------------

namespace {

// The cause of a caught file exception, never 0 (0 reads as success).
int CauseOf(CFileException* e)
{
    // The cause is read before Delete, which ends the life of the exception object.
    int cause = e->m_cause ? e->m_cause : CFileException::genericException;
    e->Delete();
    return cause;
}

} // namespace

int CopyFileData(CFile& target, CFile& source, DWORD maxBytes, DWORD* copied)
{
    const UINT kPiece = 32768;
    if (copied)
        *copied = 0;
    CGlobalBuffer buffer;
    BYTE* data = (BYTE*)buffer.Allocate(kPiece, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!data)
        return CFileException::genericException;
    bool everything = maxBytes == 0xFFFFFFFF;
    DWORD remaining = maxBytes;
    for (;;) {
        // A limit of 40000 gives reads of 32768 and 7232, and the second, being short, ends the
        // loop. A limit of 65536 gives two full reads and then one of 0 bytes that ends it.
        UINT want = everything || remaining >= kPiece ? kPiece : (UINT)remaining;
        UINT got = 0;
        try {
            got = source.Read(data, want);
        } catch (CFileException* e) {
            return CauseOf(e);
        }
        try {
            if (got)
                target.Write(data, got);
        } catch (CFileException* e) {
            return -CauseOf(e);
        }
        // Counted after the write, so on a target failure *copied leaves out the piece that
        // failed.
        if (copied)
            *copied += got;
        if (!everything)
            remaining = remaining > kPiece ? remaining - kPiece : 0;
        if (got < kPiece)
            break;
    }
    return 0;
}

int CopyFileByCFile(const wchar_t* source, const wchar_t* target, BOOL append)
{
    CFile in, out;
    CFileException error;
    // The source is opened first: if it cannot be, the function returns before modeCreate could
    // empty an existing target.
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyWrite, &error))
        return error.m_cause ? error.m_cause : CFileException::genericException;
    UINT flags = CFile::modeWrite | CFile::shareExclusive | (append ? 0u : (UINT)CFile::modeCreate);
    if (!out.Open(target, flags, &error))
        return -(error.m_cause ? error.m_cause : CFileException::genericException);
    int result = 0;
    try {
        if (append)
            out.SeekToEnd();
        result = CopyFileData(out, in);
        // Closed inside the try so that an error raised while closing the target is reported;
        // relying on Abort below would lose it.
        if (result == 0)
            out.Close();
    } catch (CFileException* e) {
        // CopyFileData turns its own file exceptions into return values, so what lands here comes
        // from the target's SeekToEnd or Close and is negated.
        result = -CauseOf(e);
    }
    out.Abort();
    in.Abort();
    return result;
}

int CopyFileReportingErrors(const wchar_t* source, const wchar_t* target, BOOL append)
{
    int result = CopyFileByCFile(source, target, append);
    // The sign picks the file to name: positive is the source, negative the target. The message
    // itself drops the sign.
    if (result != 0)
        ShowFileErrorWithId(result, IDS_FILE_COPY, result > 0 ? source : target);
    return result;
}
