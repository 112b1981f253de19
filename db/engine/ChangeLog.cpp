// db/engine/ChangeLog.cpp
// Formatting and appending change-log lines (see ChangeLog.h).
#include "db/engine/ChangeLog.h"

#include "db/engine/EngineServices.h"

#include <cstdio>
#include <vector>

namespace {

const char* ActionText(char action)
{
    switch (action) {
    case 'A': return "Add";
    case 'D': return "Del";
    case 'M': return "Mod";
    case 'L': return "Lnk";
    case 'U': return "Unl";
    default: return "xxx";
    }
}

const char* KindText(char kind)
{
    switch (kind) {
    case 'I': return "Ind";
    case 'M': return "Mar";
    case 'O': return "Src";
    case 'R': return "Rep";
    case 'B': return "Bak";
    // The space pads the text to three characters like the others, so what follows the kind starts
    // at the same offset whatever the kind.
    case 'S': return "Sp ";
    case 'C': return "Ch ";
    case 'N': return "Nts";
    case 'X': return "Res";
    default: return "xxx";
    }
}

// The text in the ANSI code page, at most 255 bytes, never ending inside a
// double-byte character.
std::string ToAnsi(const wchar_t* text)
{
    if (!text || !*text) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The length counts the terminating zero, so 1 means no text at all, and 0 means the
    // conversion failed; both give an empty text.
    if (n <= 1) return std::string();
    std::vector<char> buf((size_t)n);
    WideCharToMultiByte(CP_ACP, 0, text, -1, buf.data(), n, nullptr, nullptr);
    size_t end = 0;
    while (buf[end]) {
        // A lead byte and its trail byte count as one step, unless the terminator follows the lead
        // byte, so the loop cannot jump over the end. With 254 single bytes before a double-byte
        // character, 254 + 2 exceeds 255 and the cut falls at 254.
        const size_t step = IsDBCSLeadByte((BYTE)buf[end]) && buf[end + 1] ? 2 : 1;
        if (end + step > 255) break;
        end += step;
    }
    return std::string(buf.data(), end);
}

} // namespace

std::string FormatChangeLogLine(const SYSTEMTIME& t, char kind, char action, int32_t first,
                                int32_t second, const wchar_t* text)
{
    const std::string ansi = ToAnsi(text);
    // Leaves room for the 255 bytes of text plus date, time and codes; a longer line would be
    // truncated by snprintf and lose its CR LF.
    char line[400];
    if (kind == 'B' || kind == 'X') {
        snprintf(line, sizeof line, "%d-%d-%d %02d:%02d %s %s\r\n", t.wMonth, t.wDay, t.wYear,
                 t.wHour, t.wMinute, KindText(kind), ansi.c_str());
    } else if (kind == 'O' || kind == 'R') {
        snprintf(line, sizeof line, "%d-%d-%d %02d:%02d %s %s %s\r\n", t.wMonth, t.wDay, t.wYear,
                 t.wHour, t.wMinute, ActionText(action), KindText(kind), ansi.c_str());
    } else {
        // Stays empty when there is no second number; the longest value, " -2147483648", takes 12
        // characters and the zero.
        char tail[16] = "";
        if (second != 0) snprintf(tail, sizeof tail, " %ld", (long)second);
        snprintf(line, sizeof line, "%d-%d-%d %02d:%02d %s %s %ld%s\r\n", t.wMonth, t.wDay, t.wYear,
                 t.wHour, t.wMinute, ActionText(action), KindText(kind), (long)first, tail);
    }
    return line;
}

std::wstring ChangeLogPathFor(const std::wstring& path) { return CompanionPathFor(path, L'l'); }

bool CChangeLog::Write(char kind, char action, int32_t first, int32_t second, const wchar_t* text)
{
    if (m_path.empty()) return false;
    SYSTEMTIME now;
    EngineLocalTime(&now);
    // Formatted before the holding test, so a held line carries the time of its change and not
    // that of its release.
    const std::string line = FormatChangeLogLine(now, kind, action, first, second, text);
    if (m_holding) {
        m_held += line;
        return true;
    }
    return Append(line);
}

// Appends text at the end of the log, creating it when absent.
bool CChangeLog::Append(const std::string& text)
{
    IFileOpener& opener = m_opener ? *m_opener : DefaultFileOpener();
    std::unique_ptr<IFileAccess> file = opener.Open(m_path, FileOpenMode::OpenAlways);
    if (!file) return false;
    // The current size is the write offset, so existing lines stay untouched.
    const int64_t end = file->Size();
    if (end < 0) return false;
    return file->WriteAt(end, text.data(), (uint32_t)text.size());
}

bool CChangeLog::ReleaseHeld()
{
    m_holding = false;
    std::string lines;
    // Empties the held text before the append, so lines whose append fails are gone and a second
    // call does not write them again.
    lines.swap(m_held);
    return lines.empty() || m_path.empty() || Append(lines);
}

void CChangeLog::DropHeld()
{
    m_holding = false;
    m_held.clear();
}
