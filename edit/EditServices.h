// edit/EditServices.h
// What the edit layer needs from the layers above it, each behind a hook
// with a safe default, and the process-wide settings the fields read: the
// citation dialog of a record part, the preferences sheet, context help,
// Enter-as-Tab, the template folder and the binary profile values.
// Invariants:
//  (1) every call works before anything is installed (the defaults below);
//  (2) installing a hook set with null members puts those defaults back.
// Calls: ui/AppServices (Enter-as-Tab setting, main frame), the class
// library's application profile.
#ifndef KYV_EDIT_EDITSERVICES_H
#define KYV_EDIT_EDITSERVICES_H

#include <windows.h>
#include <string>
#include <vector>

#include "afx/afx.h"

// One request for the citation dialog of a record part.
struct CitationRequest {
    LONG citationWord = 0;     // the citation to show first (0: none yet)
    LONG recordNumber = 0;     // the owner record of the cited part
    char partLetter = 0;       // I, B, C, D, R, A, E, p, M, G, S, U, V
    LONG secondNumber = 0;     // the person for a family link or custom event, else 0
    CString eventName;         // the cited event's name (empty for the person)
    CString personName;        // the person's primary name, or the husband's
    CString secondName;        // the wife's name for a marriage
};

struct EditHooks {
    // Runs the citation dialog modally (no parent: it is owned by the main
    // window's last active popup) and returns the part's first citation, 0
    // when none is left. Default: the edit layer's citation dialog.
    LONG (*editCitations)(const CitationRequest& request) = nullptr;
    // Runs the preferences at a page with a start option. Default: nothing.
    void (*runPreferences)(int page, int option) = nullptr;
    // Shows HTML help for a window (HH_ command and data). Default: nothing.
    void (*showHelp)(HWND window, UINT command, DWORD_PTR data) = nullptr;
    // The stored answer to "does Enter move on as Tab": 1 yes, 0 no, -1
    // not yet chosen. Default: the profile's ReturnAsTab.
    int (*returnAsTab)() = nullptr;
    // Asks that question (message 4027) while it is not yet chosen, and
    // keeps the answer: 1 yes, 0 no, -1 not answered. Default: 0, nothing
    // asked (no program around to keep the answer).
    int (*askReturnAsTab)() = nullptr;
    // The template folder with its trailing backslash. Default: the folder
    // of the program file.
    std::wstring (*templateFolder)() = nullptr;
    // Binary profile values. Default: the application object's profile
    // (nothing read or written without one).
    bool (*readProfileBinary)(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& out) = nullptr;
    bool (*writeProfileBinary)(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size) = nullptr;
};

// Installs the hooks (null members: the defaults, (2)).
void SetEditHooks(const EditHooks& hooks);

LONG RunCitationDialog(const CitationRequest& request);
void RunPreferencesPage(int page, int option);
void ShowEditHelp(HWND window, UINT command, DWORD_PTR data);
// 1 when Enter moves on as Tab (a choice not yet made counts as no).
int GetReturnAsTab();
// What Enter typed in an edit screen's field does: 1 moves on as Tab, 0
// acts as Enter; while the user has not chosen, the question is asked
// first, and -1 when it was not answered: the key then does nothing, so
// Enter never saves a screen before the user has chosen.
int ReturnAsTabForEnter();
std::wstring GetTemplateFolder();
// Binary profile values through the hooks (tests keep them in memory); named
// apart from the registry functions of ui/ProfileBinary.h, which the same
// program links.
bool ReadEditProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& out);
bool WriteEditProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size);

// The first character of string 5922: the language's surname delimiter
// ('/' when the string is missing or empty).
wchar_t GetSurnameDelimiter();

#endif
