// base/CoreServices.h
// The few application services that the layers below the user interface
// need, in one narrow header: the program's one message function, strings
// by id, the message pump and the open family file's path and read-only
// flag. The layers that own them install the real functions at start-up
// (ui/MessageBox installs the message box, the storage engine the family
// file hooks); tests install captures. Nothing here opens a window.
// Invariants:
//  (1) every function works before anything is installed: no message
//      function means the message goes to the debugger's output and the
//      answer is -1 (no box shown, nothing confirmed); no family file hooks
//      mean no family file is open;
//  (2) installing null puts the default back;
//  (3) every message of the program's own code below ui/ goes through
//      ShowAppMessage, so one capture sees them all.
// Calls: the class library (strings, application object, message pump).
#ifndef KYV_BASE_CORESERVICES_H
#define KYV_BASE_CORESERVICES_H

#include <windows.h>
#include <string>

// ---- The program's one message function ----------------------------------
// Shows a message and returns the button pressed (IDOK ... IDNO), -1 when no
// box could be shown. Type bits and results are the platform's MB_ and ID
// values.
using AppMessageFn = int (*)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Installs the message function and returns the previous one (null when none
// was installed); null puts the default back (keeps (2)).
AppMessageFn SetAppMessageFunction(AppMessageFn fn);
// 1 when a message function is installed.
int HasAppMessageFunction();
int ShowAppMessage(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Owner from GetMessageBoxOwner, the application's name as caption.
int ShowMessage(const wchar_t* text, UINT type);
// Text by string id; owner from GetMessageBoxOwner, caption string 0xE000
// (the application title).
int ShowMessageId(UINT textId, UINT type);
// The window a message belongs to: the last active popup of the main
// window's top-level window, or null.
HWND GetMessageBoxOwner();
// The application's name: the application object's, else the title string
// of the language library.
std::wstring GetAppName();

// ---- Strings by id --------------------------------------------------------
// The text of a string resource of the language library; empty when the
// string is missing.
std::wstring LoadStringText(UINT id);

// ---- Message pump ---------------------------------------------------------
// Lets waiting messages through (for one window, or all when null) and runs
// idle processing after them (with no message waiting, at most every
// 250 ms); 0 when the application is quitting (the quit message is posted
// again for the main loop), else 1.
int PumpMessages(HWND hwnd = nullptr);

// ---- Open family file -----------------------------------------------------
// Full path of the open family file, empty when none is open. The storage
// engine installs its getter; by default no family file is open.
using FamilyFilePathFn = std::wstring (*)();
void SetFamilyFilePathHook(FamilyFilePathFn fn);
std::wstring GetFamilyFilePath();
// The storage engine's read-only flag: odd while the family file is open for
// reading only. The storage engine installs its getter; default 0.
using ReadOnlyFlagFn = int (*)();
void SetFamilyFileReadOnlyHook(ReadOnlyFlagFn fn);
int GetFamilyFileReadOnlyFlag();

#endif
