// afx/Except.cpp
// The exception family: deletion, the CATCH guard, error texts and the
// mapping of operating-system errors to file-exception causes.
#include "afx/AfxExcept.h"
#include <cwchar>

// Builds, throws, describes and disposes of exceptions that are raised as pointers to heap
// objects. The throw helpers allocate one; an operating-system code is first turned into a
// portable cause, which later picks the message text from a table. A CatchGuard made in a handler
// owns the caught pointer and deletes it on normal exit, but leaves it alive when the handler is
// left by another throw. Guards of one thread form a linked stack, so that an explicit Delete can
// tell them to let go of the pointer.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Innermost guard of this thread. It is per thread because handlers nest within one thread's
// stack, so the list needs no lock.
thread_local afx_detail::CatchGuard* t_pTopGuard = nullptr;

// Copies at most nMaxError - 1 characters and always terminates: with nMaxError 5, "Out of
// memory." becomes "Out ". A cut text still returns TRUE; only a null or zero-sized buffer gives
// FALSE.
BOOL CopyMessage(LPCWSTR text, LPWSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0)
        return FALSE;
    wcsncpy(lpszError, text, nMaxError - 1);
    lpszError[nMaxError - 1] = L'\0';
    return TRUE;
}

// Indexed directly by the cause value, so the order of the entries must match the numbering of the
// causes.
const wchar_t* const kFileCauseText[] = {
    L"No error occurred.",
    L"An unspecified error occurred.",
    L"The file could not be found.",
    L"All or part of the path is invalid.",
    L"Too many files are open.",
    L"Access to the file was denied.",
    L"An invalid file handle was used.",
    L"The current working folder cannot be removed.",
    L"There are no more directory entries.",
    L"An error occurred while setting the file position.",
    L"A hardware input/output error occurred.",
    L"A sharing violation occurred.",
    L"A locking violation occurred.",
    L"The disk is full.",
    L"The end of the file was reached.",
};

const wchar_t* const kArchiveCauseText[] = {
    L"No error occurred.",
    L"An unspecified error occurred.",
    L"Tried to write to an archive opened for loading.",
    L"The end of the archive was reached before the data was complete.",
    L"Tried to read from an archive opened for storing.",
    L"The archive holds an invalid object or class index.",
    L"The archive holds an unknown class or an object of the wrong class.",
    L"The archive holds a class with a schema this program cannot read.",
};

} // namespace

void CException::Delete()
{
    // Must come before the deletion: a guard still holding this pointer would otherwise delete it
    // a second time when its block ends.
    afx_detail::CatchGuard::Forget(this);
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text to offer: it empties the buffer, so a caller that ignores FALSE still
// finds a terminated string.
BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = L'\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage(L"Out of memory.", lpszError, nMaxError);
}

namespace {

// Describes a cause from its table ("file: text" when a file is known);
// causes outside the table read as the generic one (entry 1).
template <size_t N>
BOOL DescribeCause(const wchar_t* const (&texts)[N], int cause, const CString& file,
                   LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // With the 15 file texts, causes 0 to 14 select their own entry, while 15 or -1 falls back to
    // entry 1.
    CString text(texts[(cause >= 0 && (size_t)cause < N) ? cause : 1]);
    if (!file.IsEmpty())
        text = file + L": " + text;
    return CopyMessage(text, lpszError, nMaxError);
}

} // namespace

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return DescribeCause(kFileCauseText, m_cause, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

BOOL CArchiveException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return DescribeCause(kArchiveCauseText, m_cause, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

// Several system codes share one cause, so the mapping cannot be reversed; ThrowOsError therefore
// passes the original code along with the cause.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_NETWORK_ACCESS_DENIED:
        return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NO_MORE_FILES:
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
        return badSeek;
    case ERROR_NOT_READY:
    case ERROR_BAD_UNIT:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_DOS_DISK:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

// Returns normally when the code is 0, so a caller that must not continue needs a throw of its own
// after it, as CFile::ThrowLastError has.
void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName)
{
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowMemoryException() { throw new CMemoryException(); }

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

namespace afx_detail {

// Records how many exceptions are in flight on entry. The count need not be 0, since a handler may
// run inside a destructor called during another unwinding, so the destructor compares with this
// value and not with zero.
CatchGuard::CatchGuard(CException* e)
    : m_e(e), m_uncaught(std::uncaught_exceptions()), m_prev(t_pTopGuard)
{
    t_pTopGuard = this;
}

CatchGuard::~CatchGuard()
{
    // Unlinked first, so the Forget inside Delete walks only the guards that outlive this one.
    t_pTopGuard = m_prev;
    // Leaving the block by a throw (THROW_LAST or another exception) keeps
    // the exception alive for whoever catches next.
    if (m_e && std::uncaught_exceptions() == m_uncaught)
        m_e->Delete();
}

// Clears every match and not just the top one, because nested handlers may hold the same pointer
// after an inner block threw it again.
void CatchGuard::Forget(CException* e)
{
    for (CatchGuard* g = t_pTopGuard; g; g = g->m_prev)
        if (g->m_e == e)
            g->m_e = nullptr;
}

} // namespace afx_detail
