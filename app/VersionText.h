// app/VersionText.h
// Version texts of a module's version resource: "%d.%d.%d.%d" from the high
// and low words of the file (or product) version.
// Calls: the version API.
#ifndef KYV_APP_VERSIONTEXT_H
#define KYV_APP_VERSIONTEXT_H

#include <windows.h>

// The buffer is emptied first and written only when its capacity exceeds
// 15 characters; the result is the text's length (0 when the module has no
// version resource).
int GetFileVersionText(const wchar_t* path, wchar_t* buffer, int capacity);
int GetProductVersionText(const wchar_t* path, wchar_t* buffer, int capacity);
// The program's own file version.
int GetProgramVersionText(wchar_t* buffer, int capacity);
// The first two numbers of a version text ("5.80.0.0" gives 5 and 80);
// false when it does not start with a number.
bool ParseMajorMinor(const wchar_t* text, int& major, int& minor);

#endif
