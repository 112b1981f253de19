// db/engine/ChangeLog.h
// The change log beside the family file (same name, extension ".kyl"): one
// ANSI text line per change, appended, never read back by the program.
//
// Line formats (local time; month, day and year without leading zeros, hour
// and minute with two digits), each ending in CR LF:
//   kinds B, X (backup, restore)      "%d-%d-%d %02d:%02d %s %s"        kind text, text
//   kinds O, R (source, repository)   "%d-%d-%d %02d:%02d %s %s %s"     action, kind, text
//   all others                        "%d-%d-%d %02d:%02d %s %s %ld%s"  action, kind, first
//                                     number, then " %ld" second number when not 0
// Actions: A "Add", D "Del", M "Mod", L "Lnk", U "Unl"; kinds: I "Ind",
// M "Mar", O "Src", R "Rep", B "Bak", S "Sp ", C "Ch ", N "Nts", X "Res";
// unknown letters "xxx".
// A log that cannot be opened is skipped silently: nothing depends on it.
// Calls: FileAccess.h, EngineServices.h (clock).
#ifndef KYV_DB_ENGINE_CHANGELOG_H
#define KYV_DB_ENGINE_CHANGELOG_H

#include "db/engine/FileAccess.h"

#include <windows.h>
#include <cstdint>
#include <string>

// One log line for the given time, CR LF included; text may be null. The
// text is converted to the ANSI code page and cut to 255 bytes at a
// character boundary.
std::string FormatChangeLogLine(const SYSTEMTIME& time, char kind, char action, int32_t first,
                                int32_t second, const wchar_t* text);

// The change log's path for a family file: the extension's last letter
// replaced by 'l' (".kyv" -> ".kyl"); ".kyl" appended when there is none.
std::wstring ChangeLogPathFor(const std::wstring& familyFilePath);

class CChangeLog {
public:
    void SetPath(const std::wstring& path) { m_path = path; }
    const std::wstring& Path() const { return m_path; }
    void SetOpener(IFileOpener* opener) { m_opener = opener; }
    // Appends one line with the current local time; false when the log
    // cannot be opened or written (the caller goes on regardless).
    bool Write(char kind, char action, int32_t first, int32_t second, const wchar_t* text);

private:
    std::wstring m_path;
    IFileOpener* m_opener = nullptr;  // null: the Win32 opener
};

#endif
