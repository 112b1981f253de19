// afx/File.cpp
// CFile over a Win32 file handle. Keeps (1) of AfxFile.h.
// Calls: the Win32 file functions.
#include "afx/AfxFile.h"
#include <cwchar>
#include <vector>

// Wraps a Win32 handle with opening, reading, positioning, locking and status queries, plus path
// helpers that need no open file. Open turns the flag bits into CreateFileW arguments and reports
// failure through its return value and an optional exception object, while reads, writes and seeks
// throw through ThrowLastError. The handle, the close-on-delete flag and the file name change
// together: Open sets them, Close and Abort reset them. Status queries by handle and by name meet
// in one routine that fills the result.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Falls back to the name as given when the system call fails or the result does not fit; in the
// latter case the call returns the size it needs, which is why n is also checked against the
// buffer.
CString FullPathOf(LPCWSTR name)
{
    wchar_t buf[MAX_PATH * 4];
    DWORD n = ::GetFullPathNameW(name, (DWORD)(sizeof buf / sizeof buf[0]), buf, nullptr);
    if (n == 0 || n >= sizeof buf / sizeof buf[0])
        return CString(name);
    return CString(buf, (int)n);
}

void FillStatusFromFindData(const WIN32_FILE_ATTRIBUTE_DATA& fd, CFileStatus& rStatus)
{
    // Keeps the low six attribute bits, which fit the BYTE; a file with only FILE_ATTRIBUTE_NORMAL
    // (0x80) thus reads as 0.
    rStatus.m_attribute = (BYTE)(fd.dwFileAttributes & 0x3F);
    // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. High 1
    // and low 5 give 4294967301.
    rStatus.m_size = ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
    rStatus.m_ctime = CTime::IsValidFILETIME(fd.ftCreationTime) ? CTime(fd.ftCreationTime) : CTime();
    rStatus.m_mtime = CTime::IsValidFILETIME(fd.ftLastWriteTime) ? CTime(fd.ftLastWriteTime) : CTime();
    rStatus.m_atime = CTime::IsValidFILETIME(fd.ftLastAccessTime) ? CTime(fd.ftLastAccessTime) : CTime();
    // A file system may not record creation or access times; the last write time then stands in
    // for them.
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
}

// A missing file yields INVALID_FILE_ATTRIBUTES and counts as writable, so Open can go on to
// create it. Directories are left out because the bit does not mean write protection for them.
bool IsReadOnlyFile(LPCWSTR path)
{
    DWORD a = ::GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// Attaches to a handle without taking over its lifetime: the destructor leaves it open, though an
// explicit Close or Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Open fills the local exception object and a new one is thrown from its fields, so the catcher
// gets a heap object that outlives this constructor.
CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Abort and not Close, because Close can throw and an exception leaving a destructor ends the
    // program.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_hFile == INVALID_HANDLE_VALUE);
    m_strFileName = (lpszFileName && *lpszFileName) ? FullPathOf(lpszFileName) : CString(lpszFileName);

    DWORD access = 0;
    // The low two bits hold the access mode as a number, not as separate flags, so they are
    // compared whole; the sharing mode in bits 0x70 is treated likewise.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;   // shareExclusive, shareCompat
    }
    // Without modeCreate the file must exist. modeCreate alone empties an existing file; with
    // modeNoTruncate its content is kept and a missing file is created.
    DWORD disposition = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attrs = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) attrs |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) attrs |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) attrs |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) attrs |= FILE_FLAG_SEQUENTIAL_SCAN;
    // The handle is inheritable by child processes unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa = { sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE };

    LONG err = ERROR_SUCCESS;
    HANDLE h = INVALID_HANDLE_VALUE;
    if (!lpszFileName || !*lpszFileName) {
        err = ERROR_INVALID_NAME;
    } else if ((access & GENERIC_WRITE) && IsReadOnlyFile(m_strFileName)) {
        // Windows refuses to write a read-only file; so do we, also where
        // the file system would let a privileged user through.
        err = ERROR_ACCESS_DENIED;
    } else {
        h = ::CreateFileW(m_strFileName, access, share, &sa, disposition, attrs, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            err = (LONG)::GetLastError();
    }
    if (h == INVALID_HANDLE_VALUE) {
        // The caller may pass no error object and rely on FALSE alone. The name reported is the
        // one the caller gave, not the expanded path.
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_lOsError = err;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Never returns, which its callers rely on. When the last error is 0, ThrowOsError comes back and
// the second throw reports a generic cause with -1 as the system code. Call it straight after the
// failed function, before another call can change the last error.
void CFile::ThrowLastError() const
{
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        ThrowLastError();
    // May be less than nCount; at the end of the file it is 0, which is a normal result and not an
    // exception.
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        ThrowLastError();
    // A write that succeeds but falls short is reported as a full disk; there is no system error
    // to pass on, hence -1.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    LARGE_INTEGER dist, pos;
    dist.QuadPart = lOff;
    // Any origin other than current or end counts as the beginning.
    DWORD method = nFrom == current ? FILE_CURRENT : (nFrom == end ? FILE_END : FILE_BEGIN);
    if (!::SetFilePointerEx(m_hFile, dist, &pos, method))
        ThrowLastError();
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    ULONGLONG pos = GetPosition();
    // SetEndOfFile cuts or extends at the current position, so the pointer has to move there
    // first.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError();
    // Restores the old position only where it still lies inside the file: from position 10, a new
    // length of 100 returns to 10, while a new length of 4 leaves the pointer at 4.
    if (pos < dwNewLen)
        Seek((LONGLONG)pos, begin);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    // Moving by zero from the current position changes nothing but reports where the pointer
    // stands.
    if (!::SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        ThrowLastError();
    return (ULONGLONG)pos.QuadPart;
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    BOOL ok = TRUE;
    if (m_hFile != INVALID_HANDLE_VALUE)
        ok = ::CloseHandle(m_hFile);
    // The members are reset before a failure is thrown, so the destructor will not close the same
    // handle value again. Closing a file that is not open does nothing.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (!ok)
        ThrowLastError();
}

// Same cleanup as Close, but a failure to close is ignored, so it suits the destructor and error
// paths.
void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // Each 64-bit value goes in as low and high halves: position 0x100000002 becomes low 2, high
    // 1.
    if (!::LockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        ThrowLastError();
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::UnlockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        ThrowLastError();
}

CString CFile::GetFileName() const
{
    CString path = GetFilePath();
    size_t i = path.Str().find_last_of(L"\\/:");
    // Without a separator the whole path is the name; otherwise "C:\a\b.txt" gives "b.txt".
    return i == std::wstring::npos ? path : path.Mid((int)i + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot comes first
    // gives an empty title.
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    // Cleared and named before the checks, so after FALSE the result holds the name and no
    // leftovers from an earlier query.
    rStatus = CFileStatus{};
    wcsncpy(rStatus.m_szFullName, m_strFileName, MAX_PATH - 1);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    // Repacked into the structure of the by-name query so both share one filler; the initialisers
    // follow the field order, with access time before write time.
    WIN32_FILE_ATTRIBUTE_DATA fd = { info.dwFileAttributes, info.ftCreationTime, info.ftLastAccessTime,
                                     info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow };
    FillStatusFromFindData(fd, rStatus);
    return TRUE;
}

// Queries by name without opening the file, so it also works on one that others hold exclusively.
// A failure returns FALSE and does not throw.
BOOL CFile::GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus{};
    CString full = FullPathOf(lpszFileName);
    wcsncpy(rStatus.m_szFullName, full, MAX_PATH - 1);
    WIN32_FILE_ATTRIBUTE_DATA fd;
    if (!::GetFileAttributesExW(full, GetFileExInfoStandard, &fd))
        return FALSE;
    FillStatusFromFindData(fd, rStatus);
    return TRUE;
}

void CFile::Remove(LPCWSTR lpszFileName)
{
    if (!::DeleteFileW(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
    // MoveFileW fails when the new name already exists; the exception names the old path in either
    // case.
    if (!::MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

// Makes a path absolute and then expands short 8.3 components, so that different spellings of one
// file become comparable. Null or empty input gives an empty string.
CString AfxFullLongPath(LPCWSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return CString();
    std::vector<wchar_t> full(MAX_PATH);
    DWORD n = ::GetFullPathNameW(lpszPath, (DWORD)full.size(), full.data(), nullptr);
    // On success the count excludes the terminating zero, but when the buffer is too small it is
    // the required size including it. One retry with a larger buffer follows; if that fails too,
    // the input is returned unchanged.
    if (n >= full.size()) {
        full.resize(n + 1);
        n = ::GetFullPathNameW(lpszPath, (DWORD)full.size(), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size())
        return CString(lpszPath);
    std::vector<wchar_t> longer(full.size() + MAX_PATH);
    DWORD m = ::GetLongPathNameW(full.data(), longer.data(), (DWORD)longer.size());
    if (m >= longer.size()) {
        longer.resize(m + 1);
        m = ::GetLongPathNameW(full.data(), longer.data(), (DWORD)longer.size());
    }
    if (m == 0 || m >= longer.size())
        return CString(full.data(), (int)n);   // the file does not exist (yet)
    return CString(longer.data(), (int)m);
}

// Compares the expanded forms without regard to case, by ordinal rules that do not depend on the
// user's locale. An empty or null path equals nothing, not even another empty one.
BOOL AfxComparePath(LPCWSTR lpszPath1, LPCWSTR lpszPath2)
{
    CString a = AfxFullLongPath(lpszPath1), b = AfxFullLongPath(lpszPath2);
    if (a.IsEmpty() || b.IsEmpty())
        return FALSE;
    return ::CompareStringOrdinal(a, a.GetLength(), b, b.GetLength(), TRUE) == CSTR_EQUAL;
}
