// app/FileRegistration.h
// Registration of the family-file type ".kyv" and, when the user wants it,
// the GEDCOM type ".ged" with the shell: extension -> program id -> open
// command and icon, written under the current user's classes key
// (Software\Classes), so no administrator rights are needed.
// Invariants:
//  (1) the open command quotes the program path: "<program>" "%1";
//  (2) an extension whose default value names another program (or is not
//      a text) stays untouched when an owner is given;
//  (3) the shell is told once after a registration changed something.
// Calls: the registry, the shell's change notification.
#ifndef KYV_APP_FILEREGISTRATION_H
#define KYV_APP_FILEREGISTRATION_H

#include <windows.h>
#include <string>

// The open command and the icon texts for a program path.
std::wstring MakeOpenCommand(const std::wstring& programPath);
std::wstring MakeIconText(const std::wstring& programPath, int index);

// Registers one extension under `classes` (the classes key or a test's
// stand-in). With an owner, an extension already pointing at something
// other than the owner (or empty) is left alone (2). 1 on success (also
// when left alone), 0 on the first failed write.
int RegisterFileType(HKEY classes, const wchar_t* extension, const wchar_t* progId, const wchar_t* description,
                     const wchar_t* command, const wchar_t* icon, const wchar_t* owner);

// ".kyv" always, ".ged" too when withGedcom (owner "Kyvolon", then
// "GEDCOM"); `classes` null means the current user's Software\Classes,
// and the shell is then notified (3). 1 on success.
int RegisterFileTypes(bool withGedcom, const std::wstring& programPath, HKEY classes = nullptr);

#endif
