// base/ByteStreams.h
// The byte sources and sinks the archive code reads and writes through: a
// file opened by its wide path, or memory. Tests hand the archive code
// memory they have damaged, cut short or limited like a full disk.
// Invariants:
//  (1) a source never reads past its size: ReadAt of a range beyond it fails;
//  (2) a sink only appends (Write) or rewrites bytes it already holds
//      (WriteAt); a failed call leaves the sink failed for good;
//  (3) the file classes own their handle and close it when they go.
// Calls: kernel32 file functions.
#ifndef KYV_BASE_BYTESTREAMS_H
#define KYV_BASE_BYTESTREAMS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly n bytes at offset; false on failure or when the range
    // passes the end (keeps (1)).
    virtual bool ReadAt(uint64_t offset, void* p, size_t n) = 0;
};

class IByteSink {
public:
    virtual ~IByteSink() = default;
    // Appends n bytes; false on failure (a full disk among others).
    virtual bool Write(const void* p, size_t n) = 0;
    // Rewrites n bytes already written at offset; false on failure.
    virtual bool WriteAt(uint64_t offset, const void* p, size_t n) = 0;
    // Bytes appended so far.
    virtual uint64_t Position() const = 0;
};

// A file read by wide path, shared for reading only.
class CFileSource : public IByteSource {
public:
    CFileSource() = default;
    ~CFileSource() override { Close(); }
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;
    // 0, or the system error.
    DWORD Open(const std::wstring& path);
    void Close();
    uint64_t Size() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* p, size_t n) override;
    // The file's last-write time (zero when none is open).
    FILETIME LastWriteTime() const;

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
    uint64_t m_size = 0;
    uint64_t m_pos = UINT64_MAX;   // the handle's file pointer, when known
};

// Appends to a file handle it owns (opened by someone else, at position 0).
class CFileSink : public IByteSink {
public:
    CFileSink() = default;
    ~CFileSink() override { Close(); }
    CFileSink(const CFileSink&) = delete;
    CFileSink& operator=(const CFileSink&) = delete;
    // Takes the handle over.
    void Attach(HANDLE h);
    // Creates or empties the file; 0, or the system error.
    DWORD Create(const std::wstring& path);
    // Writes the system's buffers to disk; false on failure.
    bool Flush();
    void Close();
    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Write(const void* p, size_t n) override;
    bool WriteAt(uint64_t offset, const void* p, size_t n) override;
    uint64_t Position() const override { return m_pos; }
    // The system error of the first failed call, 0 when none failed.
    DWORD LastError() const { return m_error; }
    // Appending past `bytes` fails as on a full disk (the bytes before the
    // limit are written); UINT64_MAX: no limit, the default.
    void SetLimit(uint64_t bytes) { m_limit = bytes; }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
    uint64_t m_pos = 0;
    uint64_t m_limit = UINT64_MAX;
    DWORD m_error = 0;
};

// Bytes in memory, read as a file would be.
class CMemorySource : public IByteSource {
public:
    explicit CMemorySource(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, void* p, size_t n) override;
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Collects what is written; with a limit it fails like a full disk once the
// bytes would pass it.
class CMemorySink : public IByteSink {
public:
    explicit CMemorySink(uint64_t limit = UINT64_MAX) : m_limit(limit) {}
    bool Write(const void* p, size_t n) override;
    bool WriteAt(uint64_t offset, const void* p, size_t n) override;
    uint64_t Position() const override { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_limit;
    bool m_failed = false;
};

#endif
