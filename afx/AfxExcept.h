// afx/AfxExcept.h
// The exception family of the class library and the TRY/CATCH macros.
// Exceptions are thrown as heap pointers (throw new CFileException(...)) and
// the catcher disposes of them with Delete(). The CATCH macros delete the
// caught exception when the block ends, unless it was rethrown with
// THROW_LAST() or the block already called Delete() on it.
#ifndef KYV_AFX_AFXEXCEPT_H
#define KYV_AFX_AFXEXCEPT_H

#include "afx/AfxObject.h"
#include "afx/AfxString.h"
#include <exception>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Frees a heap exception (one made with bAutoDelete); no-op otherwise.
    void Delete();
    // Copies a description of the error, null-terminated, into lpszError
    // (nMaxError characters); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,              // no error
        genericException = 1,  // unspecified error
        fileNotFound = 2,
        badPath = 3,           // all or part of the path is invalid
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,       // an invalid file handle was used
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,           // hardware error
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}
    // Cause code for an operating-system error (GetLastError value).
    static int OsErrorToException(LONG lOsError);
    // Throws a CFileException for a non-zero operating-system error.
    static void ThrowOsError(LONG lOsError, LPCWSTR lpszFileName = nullptr);
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;               // one of the causes above
    LONG m_lOsError;           // operating-system error, -1 when none
    CString m_strFileName;     // file concerned, may be empty
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,          // storing into a loading archive
        endOfFile = 3,         // reading past the end of the data
        writeOnly = 4,         // loading from a storing archive
        badIndex = 5,          // bad object or class index
        badClass = 6,          // unknown class or object of the wrong class
        badSchema = 7          // class stored with another schema
    };
    explicit CArchiveException(int cause = none, LPCWSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName) {}
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName = nullptr);

namespace afx_detail {
// Lives for one CATCH block: deletes the caught exception at the end of the
// block unless it is being rethrown or was deleted by the block itself.
class CatchGuard {
public:
    explicit CatchGuard(CException* e);
    ~CatchGuard();
    CatchGuard(const CatchGuard&) = delete;
    CatchGuard& operator=(const CatchGuard&) = delete;
    // Called by CException::Delete: forgets e when this guard holds it.
    static void Forget(CException* e);
private:
    CException* m_e;
    int m_uncaught;
    CatchGuard* m_prev;
};
} // namespace afx_detail

#define TRY try {
#define CATCH(class_name, e)                                                  \
    } catch (class_name* e) {                                                 \
        ::afx_detail::CatchGuard _afxCatchGuard(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST() throw

#endif
