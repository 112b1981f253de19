// search/TextReportFile.cpp
// The plain-text report of a run (TextReportFile.h).
#include "search/TextReportFile.h"

#include "afx/afx.h"
#include "base/TempFiles.h"
#include "text/TextFileCodec.h"

#include <vector>

namespace {
// Collects a report in memory and saves it in one step. The constructor lays down the heading,
// WriteLine appends to the same string, and Close encodes it and returns the path, or an empty
// string on failure.
const int kReportColumns = 80;
}

CTextReportFile::CTextReportFile(UINT titleId, const wchar_t* subtitle)
{
    CString title;
    title.LoadString(titleId);
    // A title of 20 characters gets (80 - 20) / 2 = 30 blanks.
    const int pad = title.GetLength() < kReportColumns ? (kReportColumns - title.GetLength()) / 2 : 0;
    WriteLine((std::wstring((size_t)pad, L' ') + (const wchar_t*)title).c_str());
    WriteLine(subtitle ? subtitle : L"");
    WriteLine(std::wstring(kReportColumns, L'-').c_str());
}

void CTextReportFile::WriteLine(const wchar_t* text)
{
    m_text += text ? text : L"";
    m_text += L"\r\n";
}

std::wstring CTextReportFile::Close()
{
    // UTF-8 needs at most 3 bytes per UTF-16 unit; 1024 is added on top.
    const CString name = MakeTempFileName((DWORD)(m_text.size() * 3 + 1024), L"rpt");
    if (name.IsEmpty()) return std::wstring();
    size_t mark = 0;
    const std::vector<uint8_t> bytes = EncodeTextFile(m_text, kTextUtf8, &mark);
    BOOL ok = FALSE;
    {
        CFileHandle file;
        DWORD error = 0, written = 0;
        // CREATE_NEW fails on an existing file instead of overwriting it.
        if (!file.Open(name, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, &error)) return std::wstring();
        ok = WriteFile(file.Handle(), bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    }
    // A short write counts as failure, and the partial file is removed.
    if (!ok) {
        DeleteFileW(name);
        return std::wstring();
    }
    return std::wstring((const wchar_t*)name);
}
