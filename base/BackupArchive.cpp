// base/BackupArchive.cpp
// Zip backup of a family file and restore from a zip archive or ".bak" set
// (invariants in BackupArchive.h).
#include "base/BackupArchive.h"

#include <windows.h>

#include <cwchar>

#include "base/ByteStreams.h"
#include "base/SafeReplace.h"
#include "base/ZipReader.h"
#include "base/ZipWriter.h"
#include "lang/ids/backup.h"

namespace {

// Turns a family file into a zip archive and back, reporting the outcome as one backup code. Each
// public function checks names first, opens its source, then picks one of two routes: an ordinary
// file or a set of removable disks. On the way out, both routes share the packing helper. On the
// way in, both feed the same zip reader through a source pointer. Output to an ordinary path goes
// into a replacement file that takes the real name at Commit, so an early return before that
// leaves the destination alone. Zip statuses are translated separately for backup and restore,
// because the same status means different codes.
bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// The high half is widened before the shift; shifting a 32-bit DWORD by 32 would be undefined.
uint64_t AsUint64(FILETIME ft) { return (uint64_t)ft.dwHighDateTime << 32 | ft.dwLowDateTime; }

// The code for what the archive writer came to.
int BackupCodeOf(zip::Status s)
{
    switch (s) {
    case zip::Status::Ok: return kBackupDone;
    case zip::Status::WriteFailed: return kBackupWriteTempFailed;
    case zip::Status::Cancelled: return kBackupCancelled;
    case zip::Status::ReadFailed: return kBackupDamaged;
    case zip::Status::NoMemory: return kBackupNoMemory;
    default: return kBackupCannotCreate;
    }
}

// The code for what the archive reader came to.
int RestoreCodeOf(zip::Status s)
{
    switch (s) {
    case zip::Status::Ok: return kBackupDone;
    case zip::Status::WriteFailed: return kBackupWriteTargetFailed;
    case zip::Status::Cancelled: return kBackupCancelled;
    case zip::Status::Damaged:
    // A failed read of the archive counts as damage here, while in a backup the same status
    // concerns the family file.
    case zip::Status::ReadFailed: return kBackupDamaged;
    case zip::Status::NoMemory: return kBackupNoMemory;
    default: return kBackupUnreadable;   // encrypted, another method, spanned
    }
}

} // namespace

bool HasExtension(const std::wstring& path, const wchar_t* extension)
{
    size_t n = wcslen(extension);
    // The length test comes first so that the pointer never lands before the start of a short
    // path. For "a.kyv" and ".kyv" the comparison starts at 5 - 4 = 1.
    return path.size() >= n && _wcsicmp(path.c_str() + path.size() - n, extension) == 0;
}

namespace {

// Packs the family file as the archive's one member into out.
zip::Status PackFamilyFile(const std::wstring& familyFile, CFileSource& source, IByteSink& out,
                           zip::IDiskPlacement* disks, IProgress* progress)
{
    if (progress) {
        progress->SetRange(0, 100);
        progress->SetStatusId(IDS_BACKUP_PROGRESS_STATUS);
    }
    zip::CZipWriter writer(out, disks);
    zip::AddOptions options;
    // With a data descriptor the CRC and sizes follow the member's data, so its local header need
    // not be rewritten on a disk that may already have been changed.
    options.dataDescriptor = disks != nullptr;
    zip::Status s = writer.Add(FileNameOf(familyFile), source, AsUint64(source.LastWriteTime()), options, progress);
    // Finish runs only after a successful Add, and its own status then decides the result.
    return s == zip::Status::Ok ? writer.Finish() : s;
}

} // namespace

int ZipFamilyFile(const std::wstring& familyFile, const std::wstring& archive, IProgress* progress,
                  const DiskQuestion& askForDisk)
{
    if (!HasExtension(familyFile, L".kyv"))
        return kBackupNotFamilyFile;
    if (!HasExtension(archive, L".zip"))
        return kBackupNotArchive;
    CFileSource source;
    if (source.Open(familyFile) != 0)
        return kBackupCannotOpen;
    if (SpansRemovableDisks(familyFile, archive)) {   // keeps (5)
        CSpanningSink disks(archive, askForDisk);
        // kBackupDone is 0, so any nonzero code from Begin ends the backup here.
        if (const int code = disks.Begin())
            return code;
        zip::Status s = PackFamilyFile(familyFile, source, disks, &disks, progress);
        // The sink's own code goes first: the zip writer's status cannot tell why a disk failed or
        // whether the question for one was declined.
        if (s != zip::Status::Ok)
            return disks.FailureCode() ? disks.FailureCode() : BackupCodeOf(s);
        return disks.Finish();
    }
    CReplacementFile out;   // keeps (1)
    if (out.Create(archive) != 0)
        return kBackupCannotCreate;
    zip::Status s = PackFamilyFile(familyFile, source, out.Sink(), nullptr, progress);
    if (s != zip::Status::Ok)
        return BackupCodeOf(s);
    DWORD error = out.Commit();
    // Disk full at Commit gets the same code as a failed write during packing; the restore uses
    // its target code instead.
    if (error)
        return IsDiskFull(error) ? kBackupWriteTempFailed : kBackupCannotCreate;
    return kBackupDone;
}

int RestoreZipArchive(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const DiskQuestion& askForDisk)
{
    CFileSource file;
    CGatheredDisks disks;
    // Both possible sources are declared out here because the reader goes on using the chosen one
    // until Extract is done.
    IByteSource* source = &file;
    const std::vector<uint64_t>* diskStarts = nullptr;
    // Without a question function the archive is opened as a single file, even when it is a disk
    // of a set.
    if (askForDisk && CGatheredDisks::IsDiskOfSet(archive)) {   // keeps (5)
        if (const int code = disks.Gather(archive, askForDisk))
            return code;
        source = &disks.Source();
        diskStarts = &disks.Starts();
    } else if (file.Open(archive) != 0) {
        return kBackupCannotOpen;
    }
    zip::CZipReader reader;
    zip::Status s = reader.Open(*source, diskStarts);
    // Apart from lack of memory, every failure to open the directory is reported as unreadable, so
    // RestoreCodeOf is not used at this point.
    if (s != zip::Status::Ok)
        return s == zip::Status::NoMemory ? kBackupNoMemory : kBackupUnreadable;
    const zip::Entry* member = nullptr;   // keeps (3)
    for (const zip::Entry& e : reader.Entries()) {
        if (!e.IsFolder() && HasExtension(e.name, L".kyv")) {
            // The pointer refers into the reader's entry list, so the reader must stay alive and
            // unchanged until Extract.
            member = &e;
            break;
        }
    }
    if (!member)
        return kBackupUnreadable;
    const zip::Member& m = member->member;
    if ((m.flags & (zip::kFlagEncrypted | zip::kFlagStrongEncryption)) ||
        (m.method != zip::kMethodStored && m.method != zip::kMethodDeflated))
        return kBackupUnreadable;   // refused before anything is written
    // The old target still takes up its space while the new one is written beside it, so the free
    // space has to hold the whole member in addition.
    if (m.size > FreeBytesInFolder(FolderOf(target)))   // keeps (4)
        return kBackupWriteTargetFailed;
    CReplacementFile out;   // keeps (2)
    if (out.Create(target) != 0)
        return kBackupCannotCreate;
    if (progress) {
        progress->SetRange(0, 100);
        progress->SetStatusId(IDS_RESTORE_PROGRESS_STATUS);
    }
    s = reader.Extract(*member, out.Sink(), progress);
    // Returning before Commit discards whatever Extract had written, including data whose check
    // failed at the very end.
    if (s != zip::Status::Ok)
        return RestoreCodeOf(s);
    DWORD error = out.Commit();
    if (error)
        return IsDiskFull(error) ? kBackupWriteTargetFailed : kBackupCannotCreate;
    return kBackupDone;
}

int RestoreBackupFile(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const VolumeQuestion& askForVolume, const DiskQuestion& askForDisk)
{
    bool isZip = HasExtension(archive, L".zip");
    if (!isZip && !HasExtension(archive, L".bak"))
        return kBackupNotArchive;
    if (!HasExtension(target, L".kyv"))
        return kBackupNotFamilyFile;
    if (isZip)
        return RestoreZipArchive(archive, target, progress, askForDisk);
    return RestoreBakArchive(archive, target, progress, askForVolume);
}
