// reports/rtf/RTFOutputFile.h
// CRTFOutputFile: the byte stream an RTF document is written into. Every
// RTF text reaches it through WriteString, which keeps the low 8 bits of
// each UTF-16 unit (the elements turn wider characters into escapes first);
// picture data goes through Write unchanged. Bytes are buffered and handed
// to the sink in large blocks.
// Invariants:
//  (1) after the first failed write of the sink nothing more is written and
//      Failed() stays true;
//  (2) Flush hands every buffered byte to the sink.
// Calls: the byte sink of base/ByteStreams.h.
#ifndef KYV_REPORTS_RTF_RTFOUTPUTFILE_H
#define KYV_REPORTS_RTF_RTFOUTPUTFILE_H

#include "base/ByteStreams.h"

#include <string>
#include <vector>

class CRTFOutputFile {
public:
    CRTFOutputFile() = default;
    explicit CRTFOutputFile(IByteSink* sink) : m_pSink(sink) {}
    ~CRTFOutputFile() { Flush(); }
    CRTFOutputFile(const CRTFOutputFile&) = delete;
    CRTFOutputFile& operator=(const CRTFOutputFile&) = delete;

    void Attach(IByteSink* sink) { Flush(); m_pSink = sink; }
    bool IsOpen() const { return m_pSink != nullptr; }
    // One byte per UTF-16 unit: its low 8 bits.
    void WriteString(const wchar_t* text);
    void WriteString(const std::wstring& text);
    // The bytes unchanged.
    void Write(const void* bytes, size_t length);
    // (2); false when the sink failed, (1).
    bool Flush();
    bool Failed() const { return m_bFailed; }
    uint64_t BytesWritten() const { return m_nWritten; }

private:
    IByteSink* m_pSink = nullptr;   // not owned; null = not open
    std::vector<char> m_buffer;     // bytes not yet handed to the sink
    uint64_t m_nWritten = 0;        // bytes given to WriteString and Write
    bool m_bFailed = false;         // (1)
};

// Bytes kept in memory (tests and small documents).
class CMemoryByteSink : public IByteSink {
public:
    bool Write(const void* p, size_t n) override;
    bool WriteAt(uint64_t offset, const void* p, size_t n) override;
    uint64_t Position() const override { return m_bytes.size(); }
    std::string m_bytes;
};

#endif
