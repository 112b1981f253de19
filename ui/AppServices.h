// ui/AppServices.h
// The few application services the shared utilities and dialogs need from
// the layers above them, each behind a narrow hook with a least default.
// The application installs its own functions at start-up; tests install
// what they need. Nothing here includes a header from a higher layer.
// Invariants:
//  (1) every getter works before anything is installed (the defaults below);
//  (2) installing null puts the default back.
// Calls: the language library through the current resource module.
#ifndef KYV_UI_APPSERVICES_H
#define KYV_UI_APPSERVICES_H

#include <windows.h>
#include <string>

// ---- Dialog font setting (key `Dialogs` of section `Font`) -------------
// Face name and point size of the dialog font. Default: "MS Shell Dlg", 8.
using DialogFontSettingFn = void (*)(std::wstring& face, unsigned short& points);
void SetDialogFontSettingHook(DialogFontSettingFn fn);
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

// ---- Open family file ---------------------------------------------------
// Full path of the open family file, empty when none is open. The storage
// engine installs its getter; by default no family file is open.
using FamilyFilePathFn = std::wstring (*)();
void SetFamilyFilePathHook(FamilyFilePathFn fn);
std::wstring GetFamilyFilePath();

// ---- Strings by id ------------------------------------------------------
// The text of a string resource of the language library; empty when the
// string is missing.
std::wstring LoadStringText(UINT id);

#endif
