// ui/ProfileSettings.h
// One getter (and where the program writes it, one setter) per settings
// key of the application's own sections, each with its default in code
// and every integer clamped to its range. Nothing is cached: each call
// reads the settings store (ui/Profile.h). The options record's keys are
// in ui/Options.h.
// Calls: the settings store; the date library's shared language text.
#ifndef KYV_UI_PROFILESETTINGS_H
#define KYV_UI_PROFILESETTINGS_H

#include <windows.h>
#include <string>

// ---- Section "Start Up" ----
std::wstring GetStartupFamilyFile();                 // "FamilyFile", empty
void SetStartupFamilyFile(const wchar_t* path);      // null removes the value
int GetTriedFamilyFile();                            // "Tried FamilyFile", 0/1
void SetTriedFamilyFile(int tried);
// "ViewType": 0 family view, 1 pedigree view, 2 individual list; a stored
// -1 (no view) or anything out of range reads as 0.
int GetStartupViewType();
void SetStartupViewType(int viewType);               // -1 is written unchanged

// Main window placement: "Maximized" (-1 default, -1 or 1 maximised),
// "Window x", "Window y", "Window cx", "Window cy" (defaults 0, 0 and the
// screen size).
struct WindowPlacementSetting {
    int maximized = -1;
    int x = 0, y = 0, cx = 0, cy = 0;
};
WindowPlacementSetting GetWindowPlacementSetting();
// Writes "Maximized" and, when not maximised, the rectangle.
void SetWindowPlacementSetting(const WindowPlacementSetting& p);
// The rectangle moved onto the monitor nearest to it when no monitor shows
// any of it; a size smaller than minW x minH grows to it, one larger than
// that monitor's work area shrinks to it.
RECT FitRectOnMonitor(const RECT& r, int minW, int minH);

// ---- Section "Folders" ----
std::wstring GetDataFolder();     // "Data": family files
std::wstring GetExportFolder();   // "Export": GEDCOM and ordinance-file imports
std::wstring GetBackupFolder();   // "Backup": backup and restore
std::wstring GetReportFolder();   // "Report": report files
std::wstring GetWebFolder();      // "Web": generated web pages

// ---- Section "Options" (beside the options record) ----
int GetBackupCount();             // "Backup": modified closes before a backup offer, 1; 0 never
int GetPageCacheMegabytes();      // "PageCacheMB": bound of the family file's page cache, 256; 16..4096
int GetRegFileTypes();            // "RegFileTypes": 1 registers the GEDCOM type too
int GetViewLinkHelpDlg();         // "ViewLinkHelpDlg": 0
void SetViewLinkHelpDlg();        // writes 1
std::wstring GetWebVersion();     // "WebVersion": read only
// Writes "LanguageUI" as given and makes it the shared language text.
// A change from another stored language carries the date picture with it:
// the picture in force ("DefaultPictureString") is kept for the language
// left ("DefaultPictureString<CODE>"), and the one kept for the new
// language, if any, takes its place; none (empty) gives the new library's
// own picture when the options are loaded.
void SetLanguageUISetting(const wchar_t* code);
// True when "LanguageUI" holds a code (a language was chosen once).
bool IsLanguageUISettingStored();

// ---- Section "Date" ----
int GetDateEntrySetting();        // "Entry": -1..2, default 0

// ---- Section "Submitter" ----
enum { kSubmitterFieldCount = 9 };
// Key of submitter field 0..8: Name, Address1..4, Country, Phone, CVN, Email.
const wchar_t* GetSubmitterKey(int field);
std::wstring GetSubmitterText(int field);

// ---- Other sections ----
std::wstring ReadNoteTag(int n);                     // "Note Tags" / "Tag%d"
void WriteNoteTag(int n, const wchar_t* text);
int GetHideShade();                                  // "Reports" / "Hide Shade", 0
int GetMultimediaPPrevPH();                          // "Multimedia" / "PPrevPH", 0
// "Multimedia" / "SlideColor" and "ScrapColor" as text "0X%lX".
void WriteSlideColor(COLORREF color);
void WriteScrapColor(COLORREF color);

#endif
