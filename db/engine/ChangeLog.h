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
    // While lines are held (a transaction runs) they are kept in memory
    // instead and count as written.
    bool Write(char kind, char action, int32_t first, int32_t second, const wchar_t* text);
    // Starts holding lines; ReleaseHeld appends the held lines (false when
    // that fails), DropHeld forgets them; both end the holding.
    void Hold() { m_holding = true; }
    bool ReleaseHeld();
    void DropHeld();
    bool IsHolding() const { return m_holding; }
    const std::string& HeldLines() const { return m_held; }

private:
    bool Append(const std::string& text);

    std::wstring m_path;
    bool m_holding = false;
    std::string m_held;  // lines waiting for the end of a transaction
    IFileOpener* m_opener = nullptr;  // null: the Win32 opener
};

#endif
