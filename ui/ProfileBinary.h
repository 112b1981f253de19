// ui/ProfileBinary.h
// The application's binary profile values (REG_BINARY) under
// HKEY_CURRENT_USER\software\<registry key>\<profile name>\<section>: the
// column and edit-screen templates and the settings migration keep
// archives there. Also the one change the program makes to a setting of
// Word 97 before it opens an RTF report there.
// Invariants:
//  (1) reading opens the keys along the path with create rights, so a
//      read of a missing value leaves the empty section key behind (as the
//      class library's profile does); the Word 97 change opens without
//      create rights and creates nothing;
//  (2) without a registry key name every call fails and nothing is
//      touched; registry failures are never reported to the user.
// Calls: advapi32; the class library's application for its key names.
#ifndef KYV_UI_PROFILEBINARY_H
#define KYV_UI_PROFILEBINARY_H

#include <windows.h>

#include <vector>

// The value's bytes; false (data empty) when it does not exist or the
// registry key name is not set.
bool GetProfileBinaryOf(const wchar_t* profile, const wchar_t* section, const wchar_t* entry,
                        std::vector<BYTE>& data);
// With data: writes the value. With data null: deletes the value. With
// entry null: deletes the whole section. False when the registry key name
// is not set or a registry call fails.
bool WriteProfileBinaryOf(const wchar_t* profile, const wchar_t* section, const wchar_t* entry, const BYTE* data,
                          UINT size);
// The same under the application's own profile name.
bool GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data);
bool WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size);

// Byte 436 of Word 97's binary value "Settings" (under HKCU: key
// software\Microsoft\Office\8.0\Word\Data) set to 2, when the value exists
// and holds more than 436 bytes; nothing is created. True when the value
// was written.
bool AdjustWord97Settings();

#endif
