// ui/AppServices.h
// The few application services the shared utilities and dialogs need:
// settings read from the options record in force (ui/Options.h), and the
// edit-password state of the application object behind two hooks with a
// least default, which start-up installs (app/AppServicesInstall.cpp; the
// start-up test checks both). Nothing here includes a header from a higher
// layer.
// Invariants:
//  (1) every getter works before anything is installed (the defaults below);
//  (2) installing null puts the default back; a setter returns the previous
//      function.
// Calls: the options record, the language library through the current
// resource module.
#ifndef KYV_UI_APPSERVICES_H
#define KYV_UI_APPSERVICES_H

#include <windows.h>
#include <string>

#include "base/CoreServices.h"

// ---- Dialog font setting (key `Dialogs` of section `Font`) -------------
// Face name and point size of the options record's dialog font (8 points
// when the description gives none); "MS Shell Dlg", 8 while the record
// holds no description.
void GetDialogFontSetting(std::wstring& face, unsigned short& points);

// ---- Dialog character set ----------------------------------------------
// The GDI character set every dialog font is created with; the application
// sets it from GetCharsetForCodePage before the first dialog is shown.
// DEFAULT_CHARSET until then.
BYTE GetDialogCharset();
void SetDialogCharset(BYTE charset);

// ---- User-interface language -------------------------------------------
// Code of the user-interface language in capitals ("EN", "FR", ...): kept
// by the date library, the lowest layer that needs it (GetLanguageUI and
// SetLanguageUI of dates/DateServices.h).

// ---- Open family file, strings by id ----------------------------------
// The family file path and read-only hooks and LoadStringText are the lower
// layers' own: base/CoreServices.h.

// ---- Family file state and editing -------------------------------------
// The application's edit-password check: 1 when the family file may be
// changed, 0 when the user was refused (the check shows its own messages).
// Default: 1 (no password set).
using EditPasswordCheckFn = int (*)();
EditPasswordCheckFn SetEditPasswordCheckHook(EditPasswordCheckFn fn);
int CheckEditPassword();
// 1 once the edit-password check has locked editing until the program
// ends (three failed answers). Default: 0.
using EditingLockedFn = int (*)();
EditingLockedFn SetEditingLockedHook(EditingLockedFn fn);
int IsEditingLocked();

// ---- Settings -----------------------------------------------------------
// Profile integer `ReturnAsTab` of section `Start Up` through the
// application object's profile; -1 when absent or without an application
// (non-zero: Enter moves to the next field).
int GetReturnAsTabSetting();
// Font description of the notes editor (key `NotesEdit` of section `Font`)
// of the options record, used by the text viewer's display font;
// "Courier New;Normal;10pt" while the record holds none.
std::wstring GetNotesEditFontSetting();

// A text kept with a default beside it.
struct TextWithDefault {
    std::wstring text;          // the user's text; may be empty
    std::wstring defaultText;   // stands in for an empty text
};
// A copy of the text, or of the default when the text is empty.
std::wstring GetTextOrDefault(const TextWithDefault& value);
// Face name of the text viewer's 10-point print font: the application sets
// the text and its default; until then the default is "Courier New".
void SetPrintFontFace(const TextWithDefault& face);
std::wstring GetPrintFontFace();

// ---- Current folder -----------------------------------------------------
// Remembers a folder; when destroyed with a non-empty folder text, that
// folder becomes the current folder again. The default constructor
// remembers the current folder of the moment.
class RestoreCurrentDirectory {
public:
    RestoreCurrentDirectory();
    explicit RestoreCurrentDirectory(const wchar_t* folder) : m_folder(folder ? folder : L"") {}
    ~RestoreCurrentDirectory();
    RestoreCurrentDirectory(const RestoreCurrentDirectory&) = delete;
    RestoreCurrentDirectory& operator=(const RestoreCurrentDirectory&) = delete;
    std::wstring m_folder;   // empty: nothing is restored
};

// ---- Main window --------------------------------------------------------
// The application's main frame: the window registered by whoever creates
// it (the application shell), else the application thread's main window;
// null when there is none. GetMainWindowHandle gives its handle or null.
class CWnd;
void SetMainFrame(CWnd* pFrame);
CWnd* GetMainFrame();
HWND GetMainWindowHandle();

#endif
