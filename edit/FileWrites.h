// edit/FileWrites.h
// The one answer of the screens and commands to a family file that takes
// no writes: message 3411 ("read-only"), and nothing changed. Every dialog
// and command that writes records asks FamilyFileTakesWrites before its
// first write, and hands each write's result to WriteDone or RecordMade.
// Invariants:
//  (1) a refusal shows message 3411 once and writes nothing: the caller
//      returns at once, so what the views show stays as the file holds;
//  (2) no write result is dropped: a write the engine did not do (a file
//      that can only be read, a damaged file, a failed disk) is reported
//      with the same message as a read-only file.
// Calls: the K5_ interface (read-only state), the program's message box.
#ifndef KYV_EDIT_FILEWRITES_H
#define KYV_EDIT_FILEWRITES_H

#include <windows.h>

// True when the open family file can be written; false after message 3411
// when it can only be read (opened read-only, found unwritable, damaged).
bool FamilyFileTakesWrites();

// True when an engine write answered done (1); false after message 3411.
bool WriteDone(int result);

// True when an engine write that makes a record answered its number (> 0);
// false after message 3411.
bool RecordMade(LONG number);

#endif
