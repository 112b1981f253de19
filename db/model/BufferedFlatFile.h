// db/model/BufferedFlatFile.h
// CBufferedFlatFile: a flat object file (FlatFile.h) read and written in
// blocks, for temp stores of many small records.
// Invariants:
//  (1) position, length and seeks see the buffered bytes as written;
//  (2) reading, seeking, sizing, flushing, closing, aborting and destruction hand
//      the pending bytes to the system first (abort and destruction ignore
//      a failure: the reader then finds the records missing).
// Calls: the class library's file.
#ifndef KYV_DB_MODEL_BUFFEREDFLATFILE_H
#define KYV_DB_MODEL_BUFFEREDFLATFILE_H

#include "db/model/FlatFile.h"

#include <vector>

// Reads and writes go to the system in blocks of 64 KB, so a file of many
// small records is written and read without a system call per field.
class CBufferedFlatFile : public CFlatFile {
public:
    CBufferedFlatFile() = default;
    ~CBufferedFlatFile() override;

    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    // The bytes read ahead at once, 4 KB .. 64 KB (64 KB unless set): a
    // reader of one of many files open at once takes less.
    void SetReadAhead(size_t bytes);

private:
    void FlushWrites();     // raises CFileException as CFile::Write does
    void DropReadAhead();   // moves the system's position back to the caller's
    // Frees both buffers: a closed file holds no memory, however many
    // closed files a sorted list keeps.
    void ReleaseBuffers();
    // Forgets the system's position and length, asked again when needed.
    void Invalidate() { m_osPos = m_length = ~0ULL; }

    std::vector<char> m_write;   // bytes written, not yet handed over
    std::vector<char> m_read;    // bytes read ahead
    size_t m_readPos = 0;        // next byte of m_read for the caller
    size_t m_readAhead = 64 * 1024;   // bytes read ahead at once
    mutable ULONGLONG m_osPos = ~0ULL;    // the system's position, ~0 = ask
    mutable ULONGLONG m_length = ~0ULL;   // the system's length, ~0 = ask
};

#endif
