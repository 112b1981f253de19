// app/WebLinks.h
// The Help menu's documents and addresses and the web search: which file
// or address each command opens, built without windows, and the one road by
// which they reach the shell.
// Invariants:
//  (1) a document or address goes to the shell only as the file to open,
//      never inside a command line, so nothing in it can start a program
//      of its own;
//  (2) every value a user typed (a person's names) is percent-encoded from
//      UTF-8 before it joins an address; only A-Z, a-z, 0-9 and "-._~" are
//      kept as they are;
//  (3) an address that came from outside the program (the version check's
//      download site) is opened only when IsSafeWebAddress accepts it;
//  (4) a language code joins a path only as two letters A-Z, else "EN".
// Calls: the shell (ShellExecuteW), the program's path.
#ifndef KYV_APP_WEBLINKS_H
#define KYV_APP_WEBLINKS_H

#include <windows.h>
#include <functional>
#include <string>

// Keeps (4): the code in upper case when it is two ASCII letters, else "EN".
std::wstring SafeLanguageCode(const std::wstring& code);

// The program's folder and name: "C:\\Kyvolon\\" and "Kyvolon".
struct ProgramPlace {
    std::wstring folder;   // with its trailing backslash
    std::wstring name;     // the program file's name without extension
};
ProgramPlace GetProgramPlace();

// Per-language file: the folder, the name (the program's when empty), the
// code unless it is "EN", the extension ("readme" ".rtf" "DE":
// "...\\readmeDE.rtf").
std::wstring LanguageFilePath(const ProgramPlace& program, const std::wstring& name, const std::wstring& extension,
                              const std::wstring& code);
// The lessons on disk: "<folder>lessons-<code>\\<name>.html".
std::wstring LessonsLocalPath(const ProgramPlace& program, const std::wstring& code);
// The lessons on the web: the base address, the language's path ("/eng",
// "/deu", "/jpn", "/kor", "/swe", "/zht"; none for other codes), then
// "/kyv/lessons/<name>.html".
std::wstring LessonsWebAddress(const std::wstring& base, const std::wstring& code, const std::wstring& name);

// Keeps (2).
std::wstring EncodeQueryValue(const std::wstring& text);

// The names a web search sends.
struct WebSearchNames {
    std::wstring given;    // all given names
    std::wstring surname;
    std::wstring first;    // first given name
    std::wstring second;   // second given name
};
// The address of search site 0..4 for the names; empty for another site.
std::wstring BuildWebSearchUrl(int site, const WebSearchNames& names);
// The site of a web-search command (32930..32934 search sites 0, 1, 3, 2, 4);
// -1 for another command.
int WebSearchSiteOfCommand(UINT id);

// Keeps (3): an absolute http or https address with a host, without blanks,
// control characters or quotes.
bool IsSafeWebAddress(const std::wstring& address);

// Keeps (1): the shell opens the document or address with its program (no
// verb, no parameters, shown normally). The shell's result: above 32 on
// success. Tests replace the opener to see what would be opened.
using ShellOpener = std::function<INT_PTR(const std::wstring& target)>;
ShellOpener SetShellOpener(ShellOpener opener);
INT_PTR OpenWithShell(const std::wstring& target);

#endif
