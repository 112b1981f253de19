// db/model/BufferedFlatFile.cpp
// See BufferedFlatFile.h.
#include "db/model/BufferedFlatFile.h"

#include <algorithm>
#include <cstring>

namespace {
const size_t kFlatBlock = 64 * 1024;   // bytes handed to or taken from the system at once
}

// Abort rather than Close, because it swallows a failing last write and a destructor must not let
// that exception out.
CBufferedFlatFile::~CBufferedFlatFile()
{
    Abort();
}

BOOL CBufferedFlatFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_write.clear();
    m_read.clear();
    m_readPos = 0;
    Invalidate();
    return CFlatFile::Open(lpszFileName, nOpenFlags, pError);
}

// Only one buffer holds unconsumed bytes at a time: Read flushes pending writes before it fills
// m_read, and Write drops the read-ahead before it adds to m_write.
void CBufferedFlatFile::FlushWrites()
{
    if (m_write.empty())
        return;
    // The buffer is emptied also when the write fails, and keeps its block
    // for the next bytes.
    struct Emptied {
        std::vector<char>& bytes;
        ~Emptied() { bytes.clear(); }
    } emptied{m_write};
    // Forgotten before the write, so that a write that throws halfway leaves no stale position or
    // length behind.
    Invalidate();
    CFile::Write(m_write.data(), (UINT)m_write.size());
}

void CBufferedFlatFile::ReleaseBuffers()
{
    std::vector<char>().swap(m_write);
    std::vector<char>().swap(m_read);
    m_readPos = 0;
}

void CBufferedFlatFile::DropReadAhead()
{
    const size_t unread = m_read.size() - m_readPos;
    m_read.clear();
    m_readPos = 0;
    if (unread)
    {
        Invalidate();
        // The system stands past what the caller has consumed. With 65536 bytes read ahead and 100
        // taken, this steps back 65436 bytes.
        CFile::Seek(-(LONGLONG)unread, CFile::current);
    }
}

UINT CBufferedFlatFile::Read(void* lpBuf, UINT nCount)
{
    FlushWrites();
    char* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        if (m_readPos == m_read.size()) {
            // m_read is used up here, so reading directly into the caller's memory keeps the bytes
            // in order. A short result ends the read.
            if (nCount - done >= m_readAhead) {   // a large read goes straight through
                Invalidate();
                done += CFile::Read(out + done, nCount - done);
                break;
            }
            m_read.resize(m_readAhead);
            Invalidate();
            m_read.resize(CFile::Read(m_read.data(), (UINT)m_readAhead));
            m_readPos = 0;
            if (m_read.empty())
                break;
        }
        const size_t n = std::min<size_t>(nCount - done, m_read.size() - m_readPos);
        memcpy(out + done, m_read.data() + m_readPos, n);
        m_readPos += n;
        done += (UINT)n;
    }
    return done;
}

void CBufferedFlatFile::SetReadAhead(size_t bytes)
{
    m_readAhead = std::min(std::max<size_t>(bytes, 4096), kFlatBlock);
}

void CBufferedFlatFile::Write(const void* lpBuf, UINT nCount)
{
    // Moves the system back to the caller's position first; otherwise the new bytes would land
    // after the read-ahead.
    DropReadAhead();
    if (m_write.capacity() < kFlatBlock)
        m_write.reserve(kFlatBlock);   // one block a file, not one per growth step
    const char* p = static_cast<const char*>(lpBuf);
    m_write.insert(m_write.end(), p, p + nCount);
    if (m_write.size() >= kFlatBlock)
        FlushWrites();
}

ULONGLONG CBufferedFlatFile::Seek(LONGLONG lOff, UINT nFrom)
{
    FlushWrites();
    // A relative offset counts from the caller's position, not the system's. After 100 of 65536
    // bytes, Seek(10, current) becomes -65426 and ends at 110.
    if (nFrom == CFile::current)
        lOff -= (LONGLONG)(m_read.size() - m_readPos);
    m_read.clear();
    m_readPos = 0;
    Invalidate();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CBufferedFlatFile::GetLength() const
{
    if (m_length == ~0ULL)
        m_length = CFile::GetLength();
    // Pending bytes may reach past the system's end: with length and position 1000 and 50 bytes
    // pending, the length is 1050.
    return std::max(m_length, GetPosition());
}

ULONGLONG CBufferedFlatFile::GetPosition() const
{
    if (m_osPos == ~0ULL)
        m_osPos = CFile::GetPosition();
    // Unsigned, but the unread bytes are part of m_osPos already, so the difference does not fall
    // below zero.
    return m_osPos + m_write.size() - (m_read.size() - m_readPos);
}

void CBufferedFlatFile::SetLength(ULONGLONG dwNewLen)
{
    FlushWrites();
    DropReadAhead();
    Invalidate();
    CFile::SetLength(dwNewLen);
}

void CBufferedFlatFile::Flush()
{
    FlushWrites();
    CFile::Flush();
}

void CBufferedFlatFile::Close()
{
    FlushWrites();
    ReleaseBuffers();
    Invalidate();
    CFlatFile::Close();
}

void CBufferedFlatFile::Abort()
{
    // Without an open handle there is nowhere to write, so pending bytes are simply released.
    if (m_hFile != hFileNull) {
        try {
            FlushWrites();
        } catch (CException* e) {
            e->Delete();   // the store finds the objects missing when it reads
        }
    }
    ReleaseBuffers();
    Invalidate();
    CFlatFile::Abort();
}
