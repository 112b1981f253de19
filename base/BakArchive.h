// base/BakArchive.h
// Restores a family file from the older ".bak" backup: one compressed
// stream spread over one or more volumes. Little-endian throughout.
//   First volume (the file the user chose, name ending in ".bak"):
//     0  4  archive identifier
//     4  4  size in bytes of the restored family file
//     8  4  length of the compressed stream plus 8 (at least 8)
//    12     the stream begins
//   Every later volume:
//     0  4  the same archive identifier
//     4     the stream goes on
//   Volume names: name.bak, name.b00, name.b01, ... name.b99 (see
//   NextBackupVolumeName).
//   The stream: blocks of a 16-bit length L (at most 2048) and L bytes of
//   codes (BakBlock.h), each expanding to at most 8192 bytes; it ends where
//   no further 2-byte length fits in the stream's length.
// Invariants:
//  (1) the volumes are first joined into a work file in the temp folder;
//      copying stops at the stream's length; a volume is taken only when
//      its first four bytes equal the first volume's identifier;
//  (2) the target is written through a replacement file (SafeReplace.h):
//      it changes only when every block expanded and the total equals the
//      header's size; a failure or Cancel leaves it as it was;
//  (3) the work file is removed on every path;
//  (4) a length above 2048, a block cut short, a damaged block, a third
//      header word below 8 and a total other than the header's size are
//      damage (kBackupDamaged).
// Calls: BakBlock, ByteStreams, SafeReplace, IProgress; the caller's
// question for the next volume.
#ifndef KYV_BASE_BAKARCHIVE_H
#define KYV_BASE_BAKARCHIVE_H

#include <functional>
#include <string>

#include "base/BackupCodes.h"
#include "base/Progress.h"

// Asked for each later volume (number 2, 3, ...) with the path it is
// expected at; true to try that path (again), false for Cancel.
using VolumeQuestion = std::function<bool(int volume, const std::wstring& path)>;

// The name of the next volume, made in place: a last character "9" becomes
// "0" and the one before it is counted on; a last "k" or "K" is replaced,
// with the one before it, by "00"; any other last character is counted on.
// False, with the name unchanged, when the result would not be a digit or
// letter (the volume after ".b99").
bool NextBackupVolumeName(std::wstring& path);

// A new empty file with the prefix "kyv" in the temp folder; false when
// none could be made.
bool MakeBackupTempFile(std::wstring& path);

// A work file of a restore in the temp folder (MakeBackupTempFile),
// removed when the object goes.
class CBackupWorkFile {
public:
    CBackupWorkFile() = default;
    ~CBackupWorkFile();
    CBackupWorkFile(const CBackupWorkFile&) = delete;
    CBackupWorkFile& operator=(const CBackupWorkFile&) = delete;
    // Makes the file; false when none could be made.
    bool Make();
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;   // empty until made
};

// Restores `target` from the set whose first volume is `archive`; a code
// of BackupCodes.h. Progress in percent (copying, then expanding, with the
// status strings 3846 and 3847).
int RestoreBakArchive(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const VolumeQuestion& askForVolume);

#endif
