// base/SettingsFiles.h
// Named settings files: filter criteria (".fld"), list layouts (".lay") and
// saved selections kept beside the family file. Each starts with a common
// header that carries the name the user chose; the file's own name on disk
// is made up here. What follows the header belongs to the file's kind.
//
// Header (little-endian numbers, UTF-16LE texts):
//   offset     size  meaning
//   0          2     marker 0xFF32 (bytes 32 FF); its low byte is the kind read back
//   2          2     N: byte length of the display name, terminating zero included
//   4          N     display name, ended by U+0000
//   4 + N      2     M: byte length of the family file's name and extension,
//                    zero included; 0 for kinds kept in the program's folder
//   6 + N      M     that family file name, ended by U+0000
//   6 + N + M  ...   the content of the kind
// Older files have no marker: their first word (0xFF00 or below) is already
// N, the name follows at offset 2, then M and its bytes as above; they read
// as kind 29.
//
// Invariants:
//  (1) every name the save dialog accepts (up to kMaxSettingsName
//      characters) is written whole and listed again: the listing accepts N
//      up to kMaxSettingsNameBytes, and names longer than the field are cut
//      to it when written;
//  (2) a file name made up here never leaves its folder: characters that
//      are not allowed in file names become the digit 0 in the stem;
//  (3) bytes read from a settings file are untrusted: a file that ends
//      inside its header or states a length out of bounds is skipped.
// Calls: the class library's files; the open family file's path and
// read-only flag through ui/AppServices.h.
#ifndef KYV_BASE_SETTINGSFILES_H
#define KYV_BASE_SETTINGSFILES_H

#include "afx/afx.h"
#include <stdint.h>

const uint16_t kSettingsMarker = 0xFF32;
const int kSettingsKindMarked = 0x32;     // header with the marker
const int kSettingsKindOlder = 29;        // older header without it
const int kMaxSettingsName = 48;          // characters the save dialog accepts
const int kMaxSettingsNameBytes = 2 * kMaxSettingsName + 2;   // N bound of the listing
const int kMaxFamilyNameBytes = 2 * MAX_PATH + 2;             // M bound of the listing

// ---- The header -------------------------------------------------------------
// Reads the header from offset 0 and leaves file after it. name (optional)
// receives the display name. Returns the kind (0x32 or 29), or 0 when the
// file ends inside the header.
int ReadSettingsFileName(CFile& file, CString* name);

// Creates (or empties) path and writes the header with the display name and,
// unless programFolder, the open family file's name. Returns 0, or the class
// library's file-error cause of a failed open or write.
int WriteSettingsFileHeader(const wchar_t* path, const wchar_t* displayName, BOOL programFolder);

// ---- Files of one kind --------------------------------------------------------
// Where the files of one kind live and how they are named; the listing
// callback is its one overridable operation.
class CSettingsFileSpec {
public:
    // A kind kept in the program's folder, by its extension (".fld" or "fld").
    explicit CSettingsFileSpec(const wchar_t* extension);
    // A kind kept beside the open family file, by its letter ('t' gives the
    // extension kyt for a family file with extension kyv).
    explicit CSettingsFileSpec(wchar_t letter);
    virtual ~CSettingsFileSpec() = default;

    // Called for each file listed: negative stops the listing, 0 skips the
    // entry, positive counts it. The default counts every entry.
    virtual int OnListEntry(const CString& name, const CString& path);

    // Lists the files of the kind through OnListEntry; returns the number
    // counted.
    int ListFiles();

    // Creates a new, uniquely named file with the header for displayName
    // and keeps its path in m_strPath; 1 on success, 0 on failure.
    BOOL CreateFile(const wchar_t* displayName);

    // The stem of eight characters a new file of displayName starts from.
    CString MakeStem(const wchar_t* displayName) const;

    BOOL m_bProgramFolder;       // 1: program file's folder; 0: family file's folder
    CString m_strPattern;        // search pattern, e.g. "*.fld" or "Smi*.kyt"
    CString m_strPath;           // file last chosen or created
    CString m_strFolder;         // folder of the kind, no trailing backslash
    CString m_strFamilyName;     // family file name and extension (family kinds)
};

#endif
