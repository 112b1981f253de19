// winshim/WideShellEntries.h
// The entry points whose wide functions <shlobj.h> declares, in the form of
// WideEntries.h. They are kept apart because that header is slow to read:
// only the files that include winshim/WideShell.h (in place of <shlobj.h>)
// read it. Group 5 (text result) and group 6 (structure).
#ifndef KYV_WIDE
#error "define KYV_WIDE(result, name, parameters, arguments) before including WideShellEntries.h"
#endif

KYV_WIDE(WINBOOL, SHGetPathFromIDListW, (PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath), (pidl, pszPath))
KYV_WIDE(PIDLIST_ABSOLUTE, SHBrowseForFolderW, (LPBROWSEINFOW lpbi), (lpbi))
