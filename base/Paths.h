// base/Paths.h
// Small path and window chores every subsystem shares: taking a path apart
// and putting it together, creating a chain of folders, the language
// library's path, the user's documents folder, "TEXTFILE" resources,
// shortening a path to fit a control, placing windows.
// Paths are UTF-16 texts of at most MAX_PATH characters.
// Invariants:
//  (1) a root always ends in a backslash; the rest keeps its leading one;
//  (2) buffer forms never write past the capacity they are given.
// Calls: the system's file, shell, resource and window functions.
#ifndef KYV_BASE_PATHS_H
#define KYV_BASE_PATHS_H

#include <windows.h>

#include "afx/AfxString.h"

// Copies at most n characters and terminates the copy (out needs n + 1);
// returns out.
wchar_t* CopyTextN(wchar_t* out, const wchar_t* text, size_t n);
// Root and rest of a path (buffers of MAX_PATH, either may be null). 0 when
// the path has no usable root; otherwise 1 for a root out plus 2 for a rest
// out (so a call with neither returns 0).
int GetPathRoot(const wchar_t* path, wchar_t* root, wchar_t* rest);
// Drive type of the path, or of its root (of the current drive when none).
UINT GetPathDriveType(const wchar_t* path);
// Length of folder as a prefix of path (see the rule in Paths.cpp), or 0.
int GetFolderPrefixLength(const wchar_t* folder, const wchar_t* path);
// Folder part (drive and directory, with its trailing backslash) and file
// part (name and extension); buffers of MAX_PATH, either may be null.
// Returns folder when given, else file.
wchar_t* SplitPath(const wchar_t* path, wchar_t* folder, wchar_t* file);
void SplitPathString(const wchar_t* path, CString* folder, CString* file);
// Creates every missing folder of the path; with makeCurrent the path then
// becomes the current folder (that call's result), else 1. 0 for an empty path.
int CreateDirectoryPath(const wchar_t* path, BOOL makeCurrent);
// Adds a backslash to a non-empty text that lacks one, when length + 2 is
// below the capacity.
wchar_t* AppendBackslashBuffer(wchar_t* buffer, size_t capacity);
const wchar_t* AppendBackslash(CString& text);
// Marks a name with a character in its extension (ged + r gives ger; a
// short extension gets the character appended; a name without extension
// gets "." and the character). The buffer form needs the capacity.
wchar_t* ReplaceExtensionLastChar(wchar_t* name, size_t capacity, wchar_t ch);
const wchar_t* ReplaceExtensionLastCharString(CString& name, wchar_t ch);
// Path of a shell folder (CSIDL); empty when the shell cannot give one.
CString GetSpecialFolderPath(int csidl);
// Program file's drive, folder and name without extension, then the
// suffix and ".dll".
CString GetLanguageDllPath(const wchar_t* suffix);
// Text of a "TEXTFILE" resource of the language library (UTF-16 after a
// byte-order mark, else ANSI); empty when missing.
CString LoadTextFileResource(UINT id);
// The path shortened to width pixels as measured in dc; out has MAX_PATH.
wchar_t* FitPathToWidth(const wchar_t* path, wchar_t* out, HDC dc, int width);

#endif
