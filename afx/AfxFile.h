// afx/AfxFile.h
// Files of the class library: CFile over a Win32 file handle, CMemFile over
// a growable memory block, CStdioFile adding text lines. Failures throw
// CFileException (cause and operating-system error); Open reports them in
// an optional exception object instead and returns FALSE. Sizes and
// positions are 64-bit.
// Invariants:
//  (1) a CFile owns its handle when it opened it (or was told so) and
//      closes it in the destructor, errors ignored there;
//  (2) CMemFile's position may lie past its size; writing there grows the
//      block and fills the gap with zeros.
#ifndef KYV_AFX_AFXFILE_H
#define KYV_AFX_AFXFILE_H

#include "afx/AfxExcept.h"
#include "afx/AfxTime.h"

struct CFileStatus {
    CTime m_ctime;             // creation time
    CTime m_mtime;             // last write time
    CTime m_atime;             // last access time
    ULONGLONG m_size;          // bytes
    BYTE m_attribute;          // CFile::Attribute bits
    WCHAR m_szFullName[MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,      // treated as shareExclusive
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,       // create, emptying an existing file...
        modeNoTruncate = 0x2000,   // ...unless this is given too
        typeText = 0x4000,         // CStdioFile only
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04,
                     volume = 0x08, directory = 0x10, archive = 0x20 };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);              // attached, not closed by us
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);  // throws CFileException
    ~CFile() override;

    // Opens the file; on failure returns FALSE and fills *pError when given.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read, fewer at the end of the file (0 there).
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all bytes or throws (diskFull when the disk takes fewer).
    virtual void Write(const void* lpBuf, UINT nCount);
    // New position from the start.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Closes the file; throws when closing fails.
    virtual void Close();
    // Closes the file, ignoring any error.
    virtual void Abort();
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCWSTR lpszNewName) { m_strFileName = lpszNewName; }
    CString GetFileName() const;               // name with extension
    CString GetFileTitle() const;              // name without extension
    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus);
    static void Remove(LPCWSTR lpszFileName);  // throws CFileException
    static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);  // throws

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;
protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
private:
    [[noreturn]] void ThrowLastError() const;
};

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty memory file growing in steps of nGrowBytes.
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A memory file over the caller's buffer; it grows only when
    // nGrowBytes is non-zero (and the buffer then came from malloc).
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the block to the caller (to free with free()) and empties the file.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    void LockRange(ULONGLONG, ULONGLONG) override {}
    void UnlockRange(ULONGLONG, ULONGLONG) override {}

private:
    void GrowFile(SIZE_T dwNewLen);
    void FreeBlock();
    UINT m_nGrowBytes;
    SIZE_T m_nPosition = 0;
    SIZE_T m_nBufferSize = 0;
    SIZE_T m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;     // the block is ours to free
};

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);   // throws CFileException
    // Text mode (the default; typeBinary turns it off) writes "\n" as "\r\n".
    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Writes the text in the ANSI code page.
    virtual void WriteString(LPCWSTR lpsz);
    // Reads one line (ANSI code page) without its end ("\n" or "\r\n");
    // FALSE at the end of the file with nothing read.
    virtual BOOL ReadString(CString& rString);
private:
    BOOL m_bText = TRUE;
};

// ---- Paths ----
// The full long form of a path: made absolute, and short (8.3) names
// expanded while the file or its folders exist; the absolute path itself
// when that cannot be done.
CString AfxFullLongPath(LPCWSTR lpszPath);
// TRUE when both paths name the same file: their full long forms are equal
// with case ignored (Unicode case, as the file system compares names).
BOOL AfxComparePath(LPCWSTR lpszPath1, LPCWSTR lpszPath2);

#endif
