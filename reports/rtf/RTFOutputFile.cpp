// reports/rtf/RTFOutputFile.cpp
// See RTFOutputFile.h.
#include "reports/rtf/RTFOutputFile.h"

#include <cstring>

namespace {
// Collects RTF text and picture bytes in one buffer and passes it to the sink once it reaches 64
// KB, or earlier on Flush; after a failed sink write, and while no sink is attached, input is
// dropped uncounted.
const size_t kBlock = 64 * 1024;   // bytes handed to the sink at once
}

void CRTFOutputFile::WriteString(const wchar_t* text)
{
    if (!text || !m_pSink || m_bFailed)
        return;
    for (const wchar_t* p = text; *p; ++p)
        m_buffer.push_back((char)(*p & 0xFF));
    m_nWritten += wcslen(text);
    if (m_buffer.size() >= kBlock)
        Flush();
}

void CRTFOutputFile::WriteString(const std::wstring& text)
{
    WriteString(text.c_str());
}

void CRTFOutputFile::Write(const void* bytes, size_t length)
{
    if (!bytes || !m_pSink || m_bFailed)
        return;
    const char* p = static_cast<const char*>(bytes);
    m_buffer.insert(m_buffer.end(), p, p + length);
    m_nWritten += length;
    if (m_buffer.size() >= kBlock)
        Flush();
}

bool CRTFOutputFile::Flush()
{
    if (m_pSink && !m_bFailed && !m_buffer.empty() && !m_pSink->Write(m_buffer.data(), m_buffer.size()))
        m_bFailed = true;
    // Emptied after a failure as well, so bytes the sink refused are not offered again.
    m_buffer.clear();
    return !m_bFailed;
}

bool CMemoryByteSink::Write(const void* p, size_t n)
{
    m_bytes.append(static_cast<const char*>(p), n);
    return true;
}

bool CMemoryByteSink::WriteAt(uint64_t offset, const void* p, size_t n)
{
    // Only bytes already held can be overwritten: with 10 held, 4 at offset 6 fit and 4 at offset
    // 7 are refused.
    if (offset + n > m_bytes.size())
        return false;
    memcpy(&m_bytes[(size_t)offset], p, n);
    return true;
}
