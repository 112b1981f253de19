// app/SettingsMigration.h
// One-time take-over of settings from the previous version's profile
// (Software\Orvane\Tessaly\Kyvolon) into this version's profile
// (Software\Orvane\Tessaly\Kyvolon 5): the last family file and five
// folders.
// Invariants:
//  (1) it runs once per user: afterwards the marker value "Migrated" of the
//      subkey "Settings" of this version's profile exists, and while it
//      exists nothing is copied;
//  (2) the previous version's key is only read, never created or changed;
//  (3) a value this version already holds is never overwritten.
// Calls: the registry.
#ifndef KYV_APP_SETTINGSMIGRATION_H
#define KYV_APP_SETTINGSMIGRATION_H

#include <windows.h>

// `software` is the current user's Software key (or a test's stand-in);
// null means HKEY_CURRENT_USER\Software. Returns the number of values
// copied (0 when the marker was found).
// `company` is the key of the maker under Software (tests use their own).
int MigratePreviousSettings(HKEY software = nullptr, const wchar_t* company = L"Orvane\\Tessaly");

#endif
