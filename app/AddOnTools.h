// app/AddOnTools.h
// The add-on tools of the Tools menu: the list kept in the registry (one
// subkey per tool under "AddOn" of the program's key), the sibling
// programs found through their own keys, the menu commands 32900-32919,
// and the start of a program or the call of a library on the family file.
// Invariants:
//  (1) a program starts through the shell with the program and its
//      parameters apart; the family file's path is one quoted parameter (a
//      path cannot hold a double quote), so nothing in it becomes another
//      argument or command;
//  (2) an unquoted target that names an existing file is taken whole, so a
//      program under a folder with blanks starts that program;
//  (3) a library is loaded only by a full path, and freed after its one call;
//  (4) the record a library gets holds its own size in its first field
//      (24 bytes with 64-bit pointers; the field order is fixed).
// Calls: the registry, the shell, the loader, the file-version API.
#ifndef KYV_APP_ADDONTOOLS_H
#define KYV_APP_ADDONTOOLS_H

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxAddOnCommands = 20;   // commands 32900..32919

struct CAddOnEntry {
    std::wstring menu;      // menu text
    std::wstring target;    // a program with optional arguments, or a library (".dll")
    std::wstring startIn;   // working folder of a program
    int passFileName = 0;   // 0 nothing, 1 the full path in double quotes, 2 the short path
};

class CAddOnList {
public:
    // Builds the list from programKey\AddOn: subkeys from the last to the
    // first, each with all four values within their limits, else skipped.
    void Load(HKEY programKey);
    // Writes one tool's subkey and updates the list (same menu text: new
    // target, folder and mode; else appended). 1 on success, 0 when the key
    // or a value cannot be written (the list is then unchanged).
    int Save(HKEY programKey, const std::wstring& subkey, const std::wstring& menu, const std::wstring& target,
             const std::wstring& startIn, int passFileName);
    // Looks for the four sibling programs under machineRoot (the local
    // machine's keys; tests give a scratch key) and saves each one found.
    void AddBuiltIns(HKEY programKey, HKEY machineRoot);

    std::vector<CAddOnEntry> m_entries;
};

// Gives command 32900 + i the menu text of entry i; the commands without an
// entry leave the menu.
void UpdateAddOnMenuItems(HMENU menu, const CAddOnList& list);

// The record handed to a library's KYV5AddOn, keeps (4).
struct AddOnRecord {
    uint32_t size;          // sizeof(AddOnRecord)
    const wchar_t* file;    // family file text by the file-name mode ("" for none)
    int32_t individual;     // record number of the selected individual, 0 = none
    int32_t marriage;       // record number of the selected marriage, 0 = none
};
using AddOnEntryPoint = void(__cdecl*)(AddOnRecord* record);

// The family file text of a mode: "" for 0, the path for 1, the short path
// for 2 ("" when none can be made).
std::wstring AddOnFileText(int passFileName, const std::wstring& familyPath);
// The command line of a program tool: the target (quoted by (2) when it
// names an existing file), the temple-submission program's language
// argument, then the family file by the mode.
std::wstring AddOnCommandLine(const CAddOnEntry& entry, const std::wstring& familyPath, const std::wstring& language);
// The library of a library tool: the target without its quotes when it
// ends in ".dll"; empty for a program tool.
std::wstring AddOnLibraryPath(const CAddOnEntry& entry);
// True when the target is the temple-submission program, whose window the
// wait dialog watches.
bool IsTempleProgram(const std::wstring& target);

// A command line split into program and parameters: a quoted program up to
// its closing quote, else up to the first blank or tab; false when empty.
bool SplitCommandLine(const std::wstring& line, std::wstring& program, std::wstring& parameters);
// Starts the command line through the shell in the folder: 0 on success,
// -1 for an empty line, the shell's error code (32 or below), -2 when the
// shell returned 0. With process, the started process's handle (null when
// none) for the caller to close.
int LaunchProgram(const std::wstring& commandLine, const std::wstring& startIn, HANDLE* process = nullptr);
// Loads the library by its full path (3), calls KYV5AddOn once with the
// record and frees it: true when it was called.
bool CallAddOnLibrary(const std::wstring& path, AddOnRecord& record);

#endif
