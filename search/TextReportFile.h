// search/TextReportFile.h
// CTextReportFile: a plain-text report of a long run (search and replace):
// a title centred in 80 columns, a subtitle and a rule line, then the lines
// of the run. The text is kept as it grows and written as UTF-8 with its
// mark to a new temporary file when the report is closed; showing it is
// the caller's (the text viewer).
// Invariants:
//  (1) the file is written once, by Close; a report never closed leaves no
//      file behind;
//  (2) every line ends with CR LF.
// Calls: the temp-file names and the text-file encoder of the ui layer.
#ifndef KYV_SEARCH_TEXTREPORTFILE_H
#define KYV_SEARCH_TEXTREPORTFILE_H

#include <windows.h>

#include <string>

class CTextReportFile {
public:
    CTextReportFile(UINT titleId, const wchar_t* subtitle);
    CTextReportFile(const CTextReportFile&) = delete;
    CTextReportFile& operator=(const CTextReportFile&) = delete;

    void WriteLine(const wchar_t* text);
    void NewLine() { WriteLine(L""); }
    // Writes the file (keeps (1)); its path, empty when it cannot be written.
    std::wstring Close();
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
};

#endif
