// base/SpannedArchive.cpp
// Writing a zip backup disk by disk and gathering its disks for a restore
// (invariants in SpannedArchive.h).
#include "base/SpannedArchive.h"

#include <zlib.h>

#include <algorithm>

#include "afx/ByteOrder.h"
#include "base/BackupCodes.h"
#include "base/DiskMedium.h"
#include "base/ZipFormat.h"
#include "base/ZipReader.h"
#include "lang/ids/backup.h"
#include "lang/ids/backupdisks.h"

namespace {

// A disk with less room than this is taken as full, or as no disk: every
// header and end record of a backup fits in it.
constexpr uint64_t kLeastRoom = 1024;
constexpr size_t kCopyPiece = 64 * 1024;

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// What the file of the archive's name on the disk in the drive is.
enum class DiskKind {
    None,      // no file (or no disk)
    First,     // the first disk of a set: the split marker
    Between,   // neither marker nor end record: a disk between first and last
    Last,      // the end record of a disk after the first
    Whole,     // an archive on one disk
};

struct DiskProbe {
    DiskKind kind = DiskKind::None;
    uint32_t disk = 0;   // Last: the end record's disk number, 0 the first
};

DiskProbe ProbeDisk(const std::wstring& path)
{
    DiskProbe probe;
    CFileSource file;
    if (file.Open(path) != 0)
        return probe;
    uint8_t head[4];
    const bool marker = file.Size() >= 4 && file.ReadAt(0, head, 4) && le::GetU32LE(head) == zip::kSplitMarker;
    uint32_t disk = 0;
    if (zip::EndRecordDisk(file, &disk))
        probe.kind = disk > 0 ? DiskKind::Last : DiskKind::Whole;
    else
        probe.kind = marker ? DiskKind::First : DiskKind::Between;
    probe.disk = disk;
    return probe;
}

// The CRC-32 of a whole file; false when it cannot be read.
bool FileCrc(const std::wstring& path, uint64_t size, uint32_t* crc)
{
    CFileSource file;
    if (file.Open(path) != 0 || file.Size() != size)
        return false;
    std::vector<uint8_t> piece(kCopyPiece);
    uint32_t c = crc32(0, nullptr, 0);
    for (uint64_t at = 0; at < size;) {
        const size_t n = (size_t)std::min<uint64_t>(kCopyPiece, size - at);
        if (!file.ReadAt(at, piece.data(), n))
            return false;
        c = crc32(c, piece.data(), (uInt)n);
        at += n;
    }
    *crc = c;
    return true;
}

// Appends the whole file to out; a code.
int AppendFile(const std::wstring& path, CFileSink& out)
{
    CFileSource file;
    if (file.Open(path) != 0)
        return kBackupCannotOpen;
    std::vector<uint8_t> piece(kCopyPiece);
    for (uint64_t at = 0; at < file.Size();) {
        const size_t n = (size_t)std::min<uint64_t>(kCopyPiece, file.Size() - at);
        if (!file.ReadAt(at, piece.data(), n))
            return kBackupUnreadable;
        if (!out.Write(piece.data(), n))
            return kBackupWriteTempFailed;
        at += n;
    }
    return kBackupDone;
}

} // namespace

bool SpansRemovableDisks(const std::wstring& familyFile, const std::wstring& archive)
{
    IDiskMedium& medium = DiskMedium();
    if (medium.DriveType(archive) != DRIVE_REMOVABLE)
        return false;
    return medium.DriveType(familyFile) != DRIVE_REMOVABLE || !OnSameDrive(familyFile, archive);
}

// ---- Writing ------------------------------------------------------------------

CSpanningSink::CSpanningSink(const std::wstring& archive, DiskQuestion askForDisk)
    : m_archive(archive), m_ask(std::move(askForDisk))
{
}

CSpanningSink::~CSpanningSink() = default;   // a piece under way is dropped, keeps (1)

bool CSpanningSink::Fail(int code)
{
    if (!m_failure)
        m_failure = code;
    m_piece.reset();
    // A piece of this unfinished backup on the disk in the drive goes.
    if (!m_done.empty() && HoldsPieceOfThisBackup())
        DeleteFileW(m_archive.c_str());
    return false;
}

bool CSpanningSink::StartPiece()
{
    m_piece.reset(new CReplacementFile);
    if (m_piece->Create(m_archive) != 0)
        return Fail(kBackupCannotCreate);
    m_written = 0;
    m_crc = crc32(0, nullptr, 0);
    return true;
}

int CSpanningSink::Begin()
{
    m_room = DiskMedium().FreeBytes(m_archive);
    if (m_room < kLeastRoom)
        return kBackupWriteTempFailed;
    if (!StartPiece())
        return m_failure;
    uint8_t marker[4];
    le::PutU32LE(marker, zip::kSplitMarker);
    return Write(marker, 4) ? kBackupDone : m_failure;
}

bool CSpanningSink::HoldsPieceOfThisBackup()
{
    for (const Piece& piece : m_done) {
        uint32_t crc = 0;
        if (FileCrc(m_archive, piece.size, &crc) && crc == piece.crc)
            return true;
    }
    return false;
}

bool CSpanningSink::NextDisk()
{
    // Keeps (1): the full disk's piece is in place before the next is asked for.
    if (const DWORD error = m_piece->Commit())
        return Fail(IsDiskFull(error) ? kBackupWriteTempFailed : kBackupCannotCreate);
    m_done.push_back({m_written, m_crc});
    m_piece.reset();
    ++m_disk;
    for (;;) {
        if (!m_ask || !m_ask(IDS_BACKUP_NEXT_DISK, (int)m_disk + 1, 0))
            return Fail(kBackupCancelled);
        if (HoldsPieceOfThisBackup())   // keeps (2): a disk of this backup, put in again
            continue;
        DeleteFileW(m_archive.c_str());
        m_room = DiskMedium().FreeBytes(m_archive);
        if (m_room >= kLeastRoom)
            return StartPiece();
        // No disk in the drive, or a full one: asked for again.
    }
}

bool CSpanningSink::Write(const void* p, size_t n)
{
    if (m_failure || !m_piece)
        return false;
    const uint8_t* bytes = (const uint8_t*)p;
    while (n) {
        if (m_written >= m_room && !NextDisk())
            return false;
        const size_t part = (size_t)std::min<uint64_t>(n, m_room - m_written);
        if (!m_piece->Sink().Write(bytes, part))
            return Fail(kBackupWriteTempFailed);
        m_crc = crc32(m_crc, bytes, (uInt)part);
        m_written += part;
        bytes += part;
        n -= part;
    }
    return true;
}

bool CSpanningSink::KeepTogether(size_t n)
{
    if (m_failure || !m_piece)
        return false;
    if (n <= m_room - m_written)
        return true;
    if (!NextDisk())
        return false;
    return n <= m_room || Fail(kBackupWriteTempFailed);
}

int CSpanningSink::Finish()
{
    if (m_failure || !m_piece)
        return m_failure ? m_failure : kBackupWriteTempFailed;
    if (m_disk == 0) {
        // The set stayed on one disk: it reads as one archive.
        uint8_t marker[4];
        le::PutU32LE(marker, zip::kOneDiskMarker);
        if (!m_piece->Sink().WriteAt(0, marker, 4)) {
            Fail(kBackupWriteTempFailed);
            return m_failure;
        }
    }
    if (const DWORD error = m_piece->Commit()) {
        Fail(IsDiskFull(error) ? kBackupWriteTempFailed : kBackupCannotCreate);
        return m_failure;
    }
    m_piece.reset();
    return kBackupDone;
}

// ---- Gathering ----------------------------------------------------------------

bool CGatheredDisks::IsDiskOfSet(const std::wstring& archive)
{
    if (DiskMedium().DriveType(archive) != DRIVE_REMOVABLE)
        return false;
    const DiskKind kind = ProbeDisk(archive).kind;
    return kind == DiskKind::First || kind == DiskKind::Last;
}

int CGatheredDisks::Gather(const std::wstring& archive, const DiskQuestion& ask)
{
    DiskProbe disk = ProbeDisk(archive);
    while (disk.kind != DiskKind::Last) {
        if (!ask || !ask(IDS_RESTORE_LAST_DISK, 0, 0))
            return kBackupCancelled;
        disk = ProbeDisk(archive);
    }
    const uint32_t last = disk.disk;
    if (!m_last.Make() || !m_joined.Make())
        return kBackupNoTempFile;
    {
        CFileSink copy;
        if (copy.Create(m_last.Path()) != 0)
            return kBackupNoTempFile;
        if (const int code = AppendFile(archive, copy))
            return code;
    }
    CFileSink joined;
    if (joined.Create(m_joined.Path()) != 0)
        return kBackupNoTempFile;
    m_starts.clear();
    for (uint32_t k = 0; k < last; ++k) {
        const int wanted = (int)k + 1;   // as the user counts disks
        UINT id = IDS_RESTORE_INSERT_DISK;
        int shown = wanted;
        for (;;) {
            if (!ask(id, shown, wanted))
                return kBackupCancelled;
            disk = ProbeDisk(archive);
            if (disk.kind == (k == 0 ? DiskKind::First : DiskKind::Between))   // keeps (3)
                break;
            // The first or the last disk names itself; anything else is
            // asked for again.
            id = IDS_RESTORE_INSERT_DISK;
            shown = wanted;
            if (disk.kind == DiskKind::First || disk.kind == DiskKind::Last) {
                id = IDS_RESTORE_WRONG_DISK;
                shown = disk.kind == DiskKind::First ? 1 : (int)disk.disk + 1;
            }
        }
        m_starts.push_back(joined.Position());
        if (const int code = AppendFile(archive, joined))
            return code;
    }
    m_starts.push_back(joined.Position());
    if (const int code = AppendFile(m_last.Path(), joined))
        return code;
    if (!joined.Flush())
        return kBackupWriteTempFailed;
    joined.Close();
    return m_source.Open(m_joined.Path()) == 0 ? kBackupDone : kBackupWriteTempFailed;
}
