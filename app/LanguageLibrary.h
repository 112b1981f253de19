// app/LanguageLibrary.h
// Choice of the user-interface language library Kyvolon<CODE>.dll beside
// the program, with its fallbacks, and the language's help file path.
// Invariants:
//  (1) only a code of two ASCII letters is ever turned into a path, so a
//      stored or typed code cannot name a file outside the program folder;
//  (2) libraries are loaded as resource-only data files: no code of theirs
//      runs;
//  (3) when the requested library does not load, the first of "EN", "ES",
//      "DE", "FR", "PT", "JA", "KO", "SV", "ZH" that loads is taken; when
//      none loads the program's own module stays the resource module;
//  (4) a library that loads but lacks the windows' resources still gives
//      the dates and the language's own strings, while menus, dialogs and
//      texts come from the first complete library of the same list.
// Calls: the system loader, the path helpers of the ui layer.
#ifndef KYV_APP_LANGUAGELIBRARY_H
#define KYV_APP_LANGUAGELIBRARY_H

#include <windows.h>
#include <functional>
#include <string>

// Loads one library (2), or null for an invalid code (1) or a missing file.
// prefix: the path before the code ("...\\Kyvolon"); empty: the program's
// folder and name.
HMODULE LoadLanguageLibrary(const std::wstring& code, const std::wstring& prefix = std::wstring());

struct LanguageChoice {
    HMODULE module = nullptr;   // null when nothing loaded
    std::wstring code;          // the code of the library taken, else the requested one
    bool requested = false;     // the requested library itself was taken
};
// The library for `code` by (3), with a replaceable loader for tests.
LanguageChoice ChooseLanguageLibrary(const std::wstring& code,
                                     const std::function<HMODULE(const std::wstring&)>& loader);

// True when a library holds the windows' resources (the main frame's
// menu); a library with only the date words and a few strings does not.
bool HasInterfaceResources(HMODULE library);

// Program folder and name, the code (none for "EN") and the extension:
// the language's help file (".chm") and the like.
std::wstring GetLanguageFilePath(const std::wstring& code, const wchar_t* extension);
// The help file of a language: its own (GetLanguageFilePath with ".chm")
// where `exists` finds it, else the English one.
std::wstring ChooseHelpFilePath(const std::wstring& code,
                                const std::function<bool(const std::wstring&)>& exists);

// Primary language id of a code: EN 9, DE 7, JA 0x11, ZH 4, KO 0x12,
// SV 0x1D, ES 0x0A, FR 0x0C, PT 0x16, others 0.
WORD LanguageIdForCode(const std::wstring& code);
// The code of a system language (any of its regions: Brazilian and
// European Portuguese both give "PT"), empty for a language without a
// library of its own.
std::wstring LanguageCodeForId(LANGID language);

#endif
