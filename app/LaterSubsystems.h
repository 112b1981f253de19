// app/LaterSubsystems.h
// The services of subsystems that are not built yet, as the shell calls
// them. Each answers through its interface: a command a user chose shows a
// plain "not built yet" message; what runs by itself at start-up or exit
// (ditto lists, add-on entries, menu texts) quietly does nothing.
// Calls: the program's message box.
#ifndef KYV_APP_LATERSUBSYSTEMS_H
#define KYV_APP_LATERSUBSYSTEMS_H

#include <string>

// The message IDS_NOT_BUILT_YET with `what` inserted.
void ShowNotBuiltYet(const wchar_t* what);
// The name of a command for that message: the tip of its prompt string (the
// text after the line feed), else the prompt, else "This command".
std::wstring CommandName(unsigned id);

// GEDCOM import of a file named at start-up or opened by File Open: into
// the open family file, or into a new one made first.
void ImportGedcomFile(const std::wstring& path);
// The GEDCOM import command (32791), likewise; 1 when records were read.
int ImportGedcomCommand();
// The start-up dialog shown when no family file is open: says in the
// status bar that it is not built yet.
void ShowStartupDialogLeast();
// Ditto lists of the edit screens, loaded at start-up and saved at exit.
void LoadDittoLists();
void SaveDittoLists();
// Add-on tools.
void AddBuiltInAddOns();
void UpdateAddOnMenu();

#endif
