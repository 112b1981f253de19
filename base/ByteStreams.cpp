// base/ByteStreams.cpp
// File and memory byte sources and sinks (see ByteStreams.h).
#include "base/ByteStreams.h"

#include <cstring>

namespace {

// The largest piece handed to one ReadFile or WriteFile call.
constexpr size_t kMaxPiece = 1u << 30;

bool SeekHandle(HANDLE h, uint64_t offset)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)offset;
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN) != 0;
}

} // namespace

// ---- CFileSource ----------------------------------------------------------

DWORD CFileSource::Open(const std::wstring& path)
{
    Close();
    // Sharing for reading only keeps others from opening the file for writing meanwhile, so the
    // size taken below stays valid.
    m_h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_h == INVALID_HANDLE_VALUE)
        return GetLastError() ? GetLastError() : ERROR_OPEN_FAILED;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_h, &size)) {
        // The error is fetched before Close, whose CloseHandle call could replace it.
        DWORD e = GetLastError();
        Close();
        return e ? e : ERROR_READ_FAULT;
    }
    m_size = (uint64_t)size.QuadPart;
    m_pos = 0;
    return 0;
}

void CFileSource::Close()
{
    if (m_h != INVALID_HANDLE_VALUE)
        CloseHandle(m_h);
    m_h = INVALID_HANDLE_VALUE;
    m_size = 0;
    // This value marks the file pointer as unknown; it differs from every offset ReadAt accepts,
    // so the next read seeks.
    m_pos = UINT64_MAX;
}

bool CFileSource::ReadAt(uint64_t offset, void* p, size_t n)
{
    // Subtracting instead of adding offset and n avoids overflow. With size 100 and offset 90, n =
    // 20 exceeds the 10 bytes left and is refused.
    if (m_h == INVALID_HANDLE_VALUE || offset > m_size || n > m_size - offset)
        return false;
    // Reads that follow one another skip the seek, since the pointer already stands at the offset.
    if (offset != m_pos && !SeekHandle(m_h, offset)) {
        m_pos = UINT64_MAX;
        return false;
    }
    m_pos = offset;
    auto* out = static_cast<uint8_t*>(p);
    while (n > 0) {
        DWORD piece = (DWORD)(n < kMaxPiece ? n : kMaxPiece);
        DWORD got = 0;
        // A successful read of 0 bytes means the end of the file; without this test the loop would
        // never finish.
        if (!ReadFile(m_h, out, piece, &got, nullptr) || got == 0) {
            m_pos = UINT64_MAX;
            return false;
        }
        out += got;
        n -= got;
        m_pos += got;
    }
    return true;
}

FILETIME CFileSource::LastWriteTime() const
{
    FILETIME ft{};
    if (m_h != INVALID_HANDLE_VALUE)
        GetFileTime(m_h, nullptr, nullptr, &ft);
    return ft;
}

// ---- CFileSink ------------------------------------------------------------

void CFileSink::Attach(HANDLE h)
{
    Close();
    // Position counting starts at 0, so the handle must stand at the start of its file. A limit
    // set earlier stays in force.
    m_h = h;
    m_pos = 0;
    m_error = 0;
}

DWORD CFileSink::Create(const std::wstring& path)
{
    // An earlier file stays attached if this fails, because only Attach closes it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() ? GetLastError() : ERROR_OPEN_FAILED;
    Attach(h);
    return 0;
}

bool CFileSink::Flush()
{
    if (m_h == INVALID_HANDLE_VALUE || m_error)
        return false;
    if (!FlushFileBuffers(m_h)) {
        m_error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        return false;
    }
    return true;
}

// Position and error are kept, so both can still be asked for after closing.
void CFileSink::Close()
{
    if (m_h != INVALID_HANDLE_VALUE)
        CloseHandle(m_h);
    m_h = INVALID_HANDLE_VALUE;
}

bool CFileSink::Write(const void* p, size_t n)
{
    if (m_h == INVALID_HANDLE_VALUE || m_error)
        return false;
    auto* in = static_cast<const uint8_t*>(p);
    while (n > 0) {
        DWORD piece = (DWORD)(n < kMaxPiece ? n : kMaxPiece);
        // With limit 100 and position 90, a 20-byte write puts 10 bytes, moves the position to 100
        // and fails with ERROR_DISK_FULL.
        if (m_limit - m_pos < piece) {
            // What fits is written, then the disk is full.
            piece = (DWORD)(m_limit - m_pos);
            DWORD put = 0;
            if (piece)
                WriteFile(m_h, in, piece, &put, nullptr);
            m_pos += put;
            m_error = ERROR_DISK_FULL;
            return false;
        }
        DWORD put = 0;
        // A short write may come without a system error; it is then reported as a full disk.
        if (!WriteFile(m_h, in, piece, &put, nullptr) || put != piece) {
            m_error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
            return false;
        }
        in += put;
        n -= put;
        m_pos += put;
    }
    return true;
}

bool CFileSink::WriteAt(uint64_t offset, const void* p, size_t n)
{
    if (m_h == INVALID_HANDLE_VALUE || m_error || offset > m_pos || n > m_pos - offset)
        return false;
    DWORD put = 0;
    // The pointer must return to the end, because Write appends wherever it stands. The position
    // stays the same, as nothing was added.
    bool ok = SeekHandle(m_h, offset) && WriteFile(m_h, p, (DWORD)n, &put, nullptr) && put == n &&
              SeekHandle(m_h, m_pos);
    if (!ok)
        m_error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return ok;
}

// ---- Memory ---------------------------------------------------------------

bool CMemorySource::ReadAt(uint64_t offset, void* p, size_t n)
{
    if (offset > m_bytes.size() || n > m_bytes.size() - offset)
        return false;
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (n)
        std::memcpy(p, m_bytes.data() + offset, n);
    return true;
}

bool CMemorySink::Write(const void* p, size_t n)
{
    // Unlike the file sink, this one stores nothing of a piece that does not fit: with limit 10
    // and 8 bytes held, writing 4 adds none, and later writes fail too. The size never passes the
    // limit, so the subtraction cannot wrap.
    if (m_failed || n > m_limit - m_bytes.size()) {
        m_failed = true;
        return false;
    }
    auto* in = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), in, in + n);
    return true;
}

bool CMemorySink::WriteAt(uint64_t offset, const void* p, size_t n)
{
    if (m_failed || offset > m_bytes.size() || n > m_bytes.size() - offset)
        return false;
    if (n)
        std::memcpy(m_bytes.data() + offset, p, n);
    return true;
}
