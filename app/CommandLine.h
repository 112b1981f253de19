// app/CommandLine.h
// The program's command line, read left to right:
//   -l<xy>  user-interface language: exactly two ASCII letters, kept as
//           typed ("-lfr" gives "fr"); "-l xy" with blanks between takes
//           the next token when it is two letters and nothing more (else
//           that token is a path); anything else after -l is ignored;
//   -s      no splash;
//   -v      shows the one hidden report choice;
//   any other switch letter is ignored; the rest of a switch token is
//   skipped;
//   "path"  a quoted file path (as the shell's open command passes it); it
//           also switches the splash off;
//   path    an unquoted file path, up to the next blank.
// Blanks are the character library's white space. When several paths are
// given the last one counts.
// Invariants:
//  (1) a language code is never anything but two ASCII letters, so the
//      library path built from it cannot leave the program's folder.
// Calls: the character library's white-space test.
#ifndef KYV_APP_COMMANDLINE_H
#define KYV_APP_COMMANDLINE_H

#include <string>
#include <vector>

struct CommandLine {
    std::vector<std::wstring> languageCodes;  // every valid -l code, in order, as typed
    bool noSplash = false;                    // -s, or a quoted path
    bool showHiddenReport = false;            // -v
    std::wstring path;                        // the last file path, empty when none
    bool pathQuoted = false;                  // the last path was quoted
};

CommandLine ParseCommandLine(const wchar_t* text);

// True for exactly two ASCII letters (1).
bool IsLanguageCode(const std::wstring& code);

#endif
