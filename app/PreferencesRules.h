// app/PreferencesRules.h
// The rules of the Preferences pages that need no window: folder texts, the
// info-box delay and the date picture's month and separator choices. The pages only move values between these and
// their controls.
// Invariants:
//  (1) a folder text is kept empty or ending with a backslash (base/Paths.h
//      AppendBackslash);
//  (2) the info-box delay is kept in 0..600 tenths of a second;
//  (3) a textual month ("Mmm/Mmm2", "MMM/MMM2") always goes with the blank
//      separator.
// Calls: the date library's picture editors.
#ifndef KYV_APP_PREFERENCESRULES_H
#define KYV_APP_PREFERENCESRULES_H

#include <windows.h>
#include <string>

#include "afx/afx.h"

// ---- Folders ----
// True for "X:\" naming a removable drive (accepted without a disk in it).
bool IsRemovableDriveRoot(const std::wstring& text);

// ---- Info box ----
const int kMaxInfoDelayTenths = 600;
// The delay field's value in milliseconds, kept in range (2).
int InfoDelayToMilliseconds(int tenths);

// ---- Date picture ----
// Month items of the month combo: 0 "m/m2", 1 "mm/mm2", 2 "Mmm/Mmm2",
// 3 "MMM/MMM2"; separators 0 blank, 1 "--", 2 "//", 3 "..".
struct DatePictureChoice {
    int order;       // 0 MDY, 1 DMY, 2 YMD
    int day;         // 0 "d/d2", 1 "dd/dd2"
    int month;       // 0..3 as above
    int separator;   // 0..3 as above
};
// The choices a picture shows; unknown parts count as MDY, "d/d2", item 2
// and the blank separator.
DatePictureChoice ReadDatePictureChoice(const CString& picture);
// The picture with one choice replaced; a textual month forces the blank
// separator (3), so the returned choice may differ from the one asked.
CString ApplyDatePictureChoice(const CString& picture, DatePictureChoice& choice);
// True when the month item is textual (3).
inline bool IsTextualMonth(int month) { return month == 2 || month == 3; }

#endif
