// base/BackupCodes.h
// Result codes of backing a family file up and of restoring one. The
// application shows string 3860 + code after a backup and 3848 + code after
// a restore; the meanings below are the restore's, with the backup's where
// they differ.
#ifndef KYV_BASE_BACKUPCODES_H
#define KYV_BASE_BACKUPCODES_H

enum BackupCode : int {
    kBackupDone = 0,              // success
    kBackupNotFamilyFile = 1,     // the family file (restore: the target) does not end in ".kyv"
    kBackupNotArchive = 2,        // the archive ends neither in ".zip" nor (restore) ".bak"
    kBackupNoTempFile = 3,        // no temporary file could be made
    kBackupNoMemory = 4,          // no memory
    kBackupCannotOpen = 5,        // the archive's first volume (backup: the family file) cannot be opened
    kBackupUnreadable = 6,        // not an archive this program reads: header short, archive damaged
                                  // in its directory, encrypted, another method, no family file in it
    kBackupWriteTempFailed = 7,   // writing the work file (backup: the archive) failed, or no room for it
    kBackupCancelled = 8,         // the user pressed Cancel
    kBackupCannotCreate = 9,      // the target (backup: the archive) cannot be created or replaced
    kBackupDamaged = 10,          // the compressed data is damaged or cut short (backup: the family
                                  // file could not be read)
    kBackupWriteTargetFailed = 11,// writing the target failed or there is no room for it (backup: no
                                  // progress window)
};

#endif
