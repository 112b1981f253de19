// afx/StdioFile.cpp
// CStdioFile: text lines over CFile in the ANSI code page.
#include "afx/AfxFile.h"
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Text mode is the default. Both mode flags are removed before the call because line ends are
    // translated in this class, not in CFile.
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

void CStdioFile::WriteString(LPCWSTR lpsz)
{
    std::wstring text;
    for (const wchar_t* p = lpsz; p && *p; ++p) {
        if (*p == L'\n' && m_bText)
            text += L'\r';
        text += *p;
    }
    if (text.empty())
        return;
    // The first call only counts: in a multi-byte code page the text can need more bytes than it
    // has characters.
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    Write(bytes.data(), (UINT)bytes.size());
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    // Tells an empty line from the end of the file: "a\r\n\r\nb" gives "a", "" and "b", each with
    // TRUE, and then FALSE.
    bool any = false;
    char ch;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!any) {
        rString.Empty();
        return FALSE;
    }
    // One carriage return before the line end is dropped, in binary mode too.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.c_str());
    return TRUE;
}
