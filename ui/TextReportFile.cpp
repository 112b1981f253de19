// ui/TextReportFile.cpp
// See TextReportFile.h. Keeps its invariants (1)-(3).
#include "ui/TextReportFile.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "text/TextFileCodec.h"
#include "ui/TextViewerDlg.h"

#include <algorithm>

namespace {

// Tested after each append, so the buffer can exceed this by the length of the last text.
const size_t kFlushBytes = 64 * 1024;    // buffered before a write
// Shared by all reports in the process, not set per report.
uint64_t g_writeLimit = UINT64_MAX;      // SetWriteLimit

} // namespace

void CTextReportFile::SetWriteLimit(uint64_t bytes) { g_writeLimit = bytes; }

CTextReportFile::CTextReportFile(UINT titleId, const wchar_t* subtitle)
{
    Open(titleId, subtitle);
}

CTextReportFile::~CTextReportFile()
{
    Close();
}

void CTextReportFile::Open(UINT titleId, const wchar_t* subtitle)
{
    // Reopening drops an unfinished report and its file without showing it.
    Discard();
    m_failed = false;
    m_written = 0;
    // The title is loaded before any step that can fail, because Fail shows it in the message.
    m_title = LoadStringText(titleId);
    m_subtitle = subtitle ? subtitle : L"";
    m_lineWidth = 80;

    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH, folder);
    if (n == 0 || n >= MAX_PATH || !::GetTempFileNameW(folder, L"kyv", 0, name)) {
        Fail(::GetLastError());
        return;
    }
    m_path = name;   // made by the system: deleted on every path from here (2)
    DWORD error = 0;
    // GetTempFileNameW has already created the file, hence TRUNCATE_EXISTING.
    if (!m_file.Open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     &error)) {
        Fail(error);
        return;
    }
    WriteRaw(L"\xFEFF");
    // A title of 20 characters gets (80 - 20) / 2 = 30 blanks; one wider than the line gets none.
    const int pad = (m_lineWidth - (int)m_title.size()) / 2;
    WriteCentred(L" ", pad);
    WriteLine(m_title.c_str());
    NewLine();
    WriteLine(m_subtitle.c_str());
    WriteCentred(L"-", m_lineWidth);
    NewLine();
}

void CTextReportFile::WriteRaw(const wchar_t* text)
{
    if (!IsOpen() || !text)
        return;   // (1)
    AppendUtf16Le(m_buffer, text, wcslen(text));
    if (m_buffer.size() >= kFlushBytes)
        Flush();
}

void CTextReportFile::WriteLine(const wchar_t* text)
{
    WriteRaw(text);
    NewLine();
}

void CTextReportFile::WriteCentred(const wchar_t* text, int count)
{
    std::wstring all;
    for (int i = 0; i < count && text; ++i)
        all += text;
    WriteRaw(all.c_str());
}

bool CTextReportFile::Flush()
{
    if (!IsOpen())
        return false;
    const uint8_t* p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        // The test limit fails the write as a full disk does.
        const uint64_t room = g_writeLimit > m_written ? g_writeLimit - m_written : 0;
        // Each write is capped at 1 MiB and at the room left: with a limit of 100 and 90 bytes
        // written, at most 10 are asked for. Zero therefore means the limit is reached.
        const DWORD ask = (DWORD)std::min<uint64_t>(std::min<uint64_t>(left, 1u << 20), room);
        DWORD done = 0;
        // A write that succeeds with no bytes counts as a failure, otherwise the loop would never
        // end.
        if (ask == 0 || !::WriteFile(m_file.Handle(), p, ask, &done, nullptr) || done == 0) {
            const DWORD error = ask == 0 ? ERROR_DISK_FULL : ::GetLastError();
            Fail(error ? error : ERROR_WRITE_FAULT);
            return false;
        }
        p += done;
        left -= done;
        m_written += done;
    }
    m_buffer.clear();
    return true;
}

bool CTextReportFile::Close()
{
    // Lets the destructor run after an explicit Close without showing the report twice.
    if (!IsOpen())
        return false;
    // This may itself trigger a flush that fails; the report is then no longer open, and the Flush
    // below returns false.
    NewLine();
    if (!Flush())
        return false;   // failed: told and deleted (1)
    m_file.Close();
    ShowTextFile(m_path.c_str());   // the viewer has read it when this returns
    Discard();                      // (2)
    return true;
}

void CTextReportFile::Fail(DWORD error)
{
    // Closing the file first makes IsOpen false, so further writes are dropped even while the
    // message is showing.
    Discard();
    if (m_failed)
        return;
    m_failed = true;
    ShowFileError(CFileException::OsErrorToException((LONG)error), m_title.c_str(), L"Temp File");
}

void CTextReportFile::Discard()
{
    // The handle does not share deletion, so it must be closed before DeleteFileW can succeed.
    m_file.Close();
    m_buffer.clear();
    if (!m_path.empty())
        ::DeleteFileW(m_path.c_str());
    // An empty path keeps a repeated call from deleting a name the system may have reused.
    m_path.clear();
}
