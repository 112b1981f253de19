// base/FileChecks.h
// The two small file tests used with file dialogs and temp-file names.
#ifndef KYV_BASE_FILECHECKS_H
#define KYV_BASE_FILECHECKS_H

// True when a find-first search for the path finds an entry.
bool FileExistsFind(const wchar_t* path);
// 0 when the path exists and, when mode has the bit of value 2, is not
// read-only; else -1 with errno set (13 for a read-only file asked for
// writing, 2 for a missing path).
int FileAccess(const wchar_t* path, int mode);

#endif
