// ui/TextReportFile.h
// CTextReportFile: the plain-text report of a long job (search and replace,
// among others). The job writes it line by line into a new temporary file;
// closing the report shows the file in the program's text viewer, which
// reads it at once, and deletes it.
// File: UTF-16 little-endian, starting with the mark U+FEFF, lines ended by
// CR LF. It opens with a title block: the title centred in 80 columns with
// blanks, an empty line, the subtitle, a rule of 80 "-".
// Invariants:
//  (1) a report that cannot make its file, or whose write fails, tells the
//      user once (the file error message) and counts as failed: later writes
//      are dropped, the partial file is deleted and no viewer opens; the job
//      asks Failed() and tells its outcome another way;
//  (2) the temporary file never outlives the report: Close, the destructor
//      and every failure delete it;
//  (3) the text reaches the file in the order written; it is buffered, so a
//      write error may be found at a later write or at Close.
// Calls: the temp folder and file names of the system, the text codec, the
// file-error message, the text viewer.
#ifndef KYV_UI_TEXTREPORTFILE_H
#define KYV_UI_TEXTREPORTFILE_H

#include <windows.h>

#include "base/TempFiles.h"

#include <cstdint>
#include <string>
#include <vector>

class CTextReportFile {
public:
    // Opens the report (Open).
    CTextReportFile(UINT titleId, const wchar_t* subtitle);
    virtual ~CTextReportFile();   // Close
    CTextReportFile(const CTextReportFile&) = delete;
    CTextReportFile& operator=(const CTextReportFile&) = delete;

    // Makes the temporary file and writes the title block; on failure the
    // report is failed (1).
    void Open(UINT titleId, const wchar_t* subtitle);
    // The text's UTF-16 units, no terminator.
    void WriteRaw(const wchar_t* text);
    // The text, then CR LF.
    void WriteLine(const wchar_t* text);
    void NewLine() { WriteRaw(L"\r\n"); }
    // The text repeated count times (nothing for a count of 0 or less).
    void WriteCentred(const wchar_t* text, int count);
    // Ends the last line, closes the file, shows it in the text viewer and
    // deletes it (2). True when the viewer was given the report; false for a
    // failed report (1) or one already closed.
    bool Close();

    bool IsOpen() const { return m_file.Handle() != INVALID_HANDLE_VALUE; }
    bool Failed() const { return m_failed; }
    const std::wstring& Title() const { return m_title; }
    const std::wstring& Path() const { return m_path; }   // the open file; empty when none

    // Fault injection for the tests of the jobs that write reports: while
    // set, a report fails its writes as on a full disk once `bytes` bytes
    // went to its file; UINT64_MAX (the default) turns it off.
    static void SetWriteLimit(uint64_t bytes);

private:
    // Writes the buffer to the file; false (and the report failed) on error.
    bool Flush();
    // Shows the file error once, closes and deletes the file (1), (2).
    void Fail(DWORD error);
    void Discard();

    std::wstring m_title;
    std::wstring m_subtitle;
    std::wstring m_path;                       // the temporary file
    CFileHandle m_file;                        // none when not open
    std::vector<uint8_t> m_buffer;             // UTF-16LE bytes not yet written
    uint64_t m_written = 0;                    // bytes gone to the file
    int m_lineWidth = 80;                      // characters: centring and the rule
    bool m_failed = false;                     // (1)
};

#endif
