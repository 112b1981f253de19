// ui/ProgramFolder.h
// The folder of the program file: where the templates, the language
// libraries and the help files lie.
// Calls: kernel32.
#ifndef KYV_UI_PROGRAMFOLDER_H
#define KYV_UI_PROGRAMFOLDER_H

#include <string>

// Drive and folder of the program file, ending with a backslash; empty
// when the system cannot give the program's path.
std::wstring GetProgramFolder();

#endif
