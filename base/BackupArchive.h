// base/BackupArchive.h
// Backing a family file up into a zip archive and restoring one from a zip
// archive or a ".bak" set, without windows: progress and Cancel go through
// the caller's IProgress, the question for a further volume through the
// caller's function. Results are the codes of BackupCodes.h; showing them
// is the caller's.
// Invariants:
//  (1) the archive is written to a temp file beside it and replaces an
//      existing archive only when complete (SafeReplace.h): a failed or
//      cancelled backup leaves no partial archive and the old one intact;
//  (2) a restore writes the target the same way, only after the member's
//      CRC-32 and size were checked: a failed or cancelled restore leaves
//      the target as it was;
//  (3) the zip member restored is the first whose name ends in ".kyv"; its
//      name is never used as a path: only `target` is written;
//  (4) the free space beside the target is checked against the member's
//      size before anything is written;
//  (5) a backup to a removable drive other than the family file's goes
//      over as many disks as it needs, and a restore from a disk of such a
//      set gathers its disks (SpannedArchive.h), asking through the
//      caller's DiskQuestion; (1) and (2) hold disk by disk.
// Calls: ZipWriter, ZipReader, BakArchive, SafeReplace, SpannedArchive.
#ifndef KYV_BASE_BACKUPARCHIVE_H
#define KYV_BASE_BACKUPARCHIVE_H

#include <string>

#include "base/BakArchive.h"
#include "base/BackupCodes.h"
#include "base/Progress.h"
#include "base/SpannedArchive.h"

// Packs the family file into the archive as one deflated member under the
// family file's own name (no folders). Progress in percent, status 3843.
// Over removable disks each next disk is asked for through askForDisk
// (keeps (5)); without one such a backup stops at the first full disk.
int ZipFamilyFile(const std::wstring& familyFile, const std::wstring& archive, IProgress* progress,
                  const DiskQuestion& askForDisk = nullptr);

// Restores `target` from a ".zip" archive (over removable disks: asking
// for them through askForDisk) or a ".bak" set.
int RestoreBackupFile(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const VolumeQuestion& askForVolume, const DiskQuestion& askForDisk = nullptr);

// The zip part of RestoreBackupFile. Progress in percent, status 3846.
int RestoreZipArchive(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const DiskQuestion& askForDisk = nullptr);

// True when the path ends in the extension (".kyv"), compared without
// regard to case.
bool HasExtension(const std::wstring& path, const wchar_t* extension);

#endif
