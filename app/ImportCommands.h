// app/ImportCommands.h
// The application's roads into the GEDCOM reader: the import command
// (32791) and the import of a GEDCOM file named on the command line or
// chosen by File > Open. Around the reader's own dialogs they make a family
// file first when none is open, hide the pedigree view's info box while
// the dialogs run, and reload the views afterwards: from scratch when the
// family file was empty before.
// Calls: the GEDCOM import's dialogs (exchange/), the views' messages, the
// New command.
#ifndef KYV_APP_IMPORTCOMMANDS_H
#define KYV_APP_IMPORTCOMMANDS_H

#include <string>

// A named GEDCOM file into the open family file, or into a new one made
// first after string 3998 says why.
void ImportGedcomFile(const std::wstring& path);
// The import command: a new family file first when none is open (message
// 3270); 1 when records were read.
int ImportGedcomCommand();

#endif
