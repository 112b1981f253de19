// base/SpannedArchive.h
// A zip backup over several removable disks (layout in ZipFormat.h): the
// sink that writes it disk by disk under one name, asking for each next
// disk, and the gathering of its disks for a restore. What a drive is and
// how much its disk holds comes from the disk medium in force
// (DiskMedium.h); the questions go to the caller's DiskQuestion, which
// shows them through the program's message route.
// Invariants:
//  (1) each full disk's piece is put in place (SafeReplace.h) before the
//      next disk is asked for; the piece under way is dropped on failure or
//      Cancel, and a piece of the unfinished backup on the disk then in the
//      drive is deleted (pieces on disks taken out stay: an older archive
//      of that name on them is not kept);
//  (2) a disk is written only while it has room: its free bytes are
//      measured when it is put in, after an older file of the archive's
//      name on it (no part of this backup) was deleted; a disk that still
//      holds a piece of this backup is never overwritten: it is asked for
//      again;
//  (3) a restore takes a disk only when it can be the one asked for: the
//      first disk begins with the split marker, the last holds the end
//      record naming its own number, a disk between holds neither (two
//      disks between are told apart only by the member's CRC-32 at the
//      end);
//  (4) the gathered disks are copied into work files in the temp folder
//      (BakArchive.h), which are removed on every path.
// Calls: DiskMedium, SafeReplace, ByteStreams, ZipFormat, ZipReader, the
// caller's DiskQuestion.
#ifndef KYV_BASE_SPANNEDARCHIVE_H
#define KYV_BASE_SPANNEDARCHIVE_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/BakArchive.h"
#include "base/ByteStreams.h"
#include "base/SafeReplace.h"
#include "base/ZipWriter.h"

// A question for a disk: the string id and the numbers it is formatted
// with (`other` only where the text has a second number). True for OK,
// false for Cancel.
using DiskQuestion = std::function<bool(UINT textId, int number, int other)>;

// Whether a backup of familyFile to archive goes over removable disks:
// the archive's drive is removable and the family file does not lie on
// that drive.
bool SpansRemovableDisks(const std::wstring& familyFile, const std::wstring& archive);

// Writes an archive over removable disks under one name: bytes go to the
// disk in the drive until it is full, then its piece goes in place and
// the next disk is asked for (IDS_BACKUP_NEXT_DISK).
class CSpanningSink : public IByteSink, public zip::IDiskPlacement {
public:
    CSpanningSink(const std::wstring& archive, DiskQuestion askForDisk);
    ~CSpanningSink() override;
    CSpanningSink(const CSpanningSink&) = delete;
    CSpanningSink& operator=(const CSpanningSink&) = delete;

    // Starts the first disk with the split marker; 0 or a code of
    // BackupCodes.h.
    int Begin();
    bool Write(const void* p, size_t n) override;
    // Never: the bytes of a full disk have left the drive.
    bool WriteAt(uint64_t, const void*, size_t) override { return false; }
    uint64_t Position() const override { return m_written; }
    uint32_t Disk() const override { return m_disk; }
    bool KeepTogether(size_t n) override;
    // Puts the last disk's piece in place (a set that stayed on its first
    // disk gets the one-disk marker); 0 or a code.
    int Finish();
    // The code of the first failure: Cancel at a question, a piece that
    // could not be written, made or put in place.
    int FailureCode() const { return m_failure; }
    // Disks begun so far.
    int DiskCount() const { return (int)m_disk + 1; }

private:
    bool StartPiece();
    bool NextDisk();
    bool HoldsPieceOfThisBackup();
    bool Fail(int code);

    struct Piece {
        uint64_t size;
        uint32_t crc;   // CRC-32 of its bytes
    };
    std::wstring m_archive;
    DiskQuestion m_ask;
    std::unique_ptr<CReplacementFile> m_piece;
    std::vector<Piece> m_done;   // the pieces in place, in disk order
    uint64_t m_room = 0;         // bytes the disk in the drive takes
    uint64_t m_written = 0;      // on the disk in the drive
    uint32_t m_crc = 0;          // of the piece under way
    uint32_t m_disk = 0;         // the disk in the drive, 0 the first
    int m_failure = 0;
};

// The disks of a set gathered for a restore, joined in disk order in one
// work file.
class CGatheredDisks {
public:
    // True when the archive on a removable drive is a disk of a set over
    // several disks (its first or its last).
    static bool IsDiskOfSet(const std::wstring& archive);
    // Asks for the set's last disk until it is in the drive (its end record
    // tells how many there are: IDS_RESTORE_LAST_DISK), then for every
    // other disk in order (IDS_RESTORE_INSERT_DISK; IDS_RESTORE_WRONG_DISK
    // when the disk in the drive is another of the set), copying each (keeps
    // (3) and (4)). 0 or a code of BackupCodes.h.
    int Gather(const std::wstring& archive, const DiskQuestion& ask);
    // After Gather: the joined disks and where each begins in them.
    IByteSource& Source() { return m_source; }
    const std::vector<uint64_t>& Starts() const { return m_starts; }

private:
    CBackupWorkFile m_last, m_joined;
    CFileSource m_source;
    std::vector<uint64_t> m_starts;
};

#endif
