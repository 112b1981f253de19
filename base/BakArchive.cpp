// base/BakArchive.cpp
// Joins the volumes of a ".bak" set and expands its stream into the target
// (format and invariants in BakArchive.h).
#include "base/BakArchive.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <vector>

#include "afx/ByteOrder.h"
#include "base/BakBlock.h"
#include "base/ByteStreams.h"
#include "base/PercentProgress.h"
#include "base/SafeReplace.h"
#include "lang/ids/backup.h"

namespace {

// Restores a family file from a multi-volume set in two passes through a temporary work file. The
// first pass strips the volume headers and joins the stream, asking for further volumes as each
// runs out. The second reads the joined stream block by block, decodes each block and writes it to
// a replacement for the target. Joining first lets a block straddle two volumes without the
// decoder noticing. The work file has to be flushed and closed between the passes, and the target
// is committed only after the expanded total matches the header.
constexpr size_t kCopyPiece = 2048;


// Only ASCII counts. The character after "9" is ":", which fails here, and that is how the name
// after ".b99" is refused.
bool IsDigitOrLetter(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Copies the set's stream into the work file, asking for each later volume
// (keeps (1)). A code of BackupCodes.h.
int JoinVolumes(const std::wstring& archive, CFileSource& first, uint32_t identifier, uint64_t streamLength,
                CFileSink& work, IProgress* progress, const VolumeQuestion& askForVolume)
{
    std::vector<uint8_t> piece(kCopyPiece);
    CFileSource later;
    IByteSource* volume = &first;
    // Stream data starts after the 12-byte header in the first volume, but after the 4-byte
    // identifier in later ones.
    uint64_t offset = 12;
    uint64_t copied = 0;
    std::wstring name = archive;
    int number = 1;
    CPercentProgress percent(progress);
    while (copied < streamLength) {
        // A volume shorter than its offset gives 0 rather than wrapping round to a huge unsigned
        // number.
        uint64_t left = volume->Size() > offset ? volume->Size() - offset : 0;
        // With a stream of 5000 bytes and a first volume of 3012, the pieces are 2048 and 952,
        // then n is 0 and the remaining 2000 come from volume 2. Since copied is below
        // streamLength here, n can be 0 only when the volume is used up.
        size_t n = (size_t)std::min<uint64_t>({kCopyPiece, streamLength - copied, left});
        if (n == 0) {   // this volume is used up: ask for the next one
            ++number;
            if (!NextBackupVolumeName(name))
                return kBackupDamaged;   // a set cannot go on past ".b99"
            // A missing or foreign volume repeats the question with the same number and name; the
            // loop ends with a match or a refusal. A missing question function counts as a
            // refusal.
            for (;;) {
                if (!askForVolume || !askForVolume(number, name))
                    return kBackupCancelled;
                uint8_t head[4];
                if (later.Open(name) == 0 && later.ReadAt(0, head, 4) && le::GetU32LE(head) == identifier)
                    break;
                later.Close();
            }
            volume = &later;
            offset = 4;
            continue;
        }
        if (!volume->ReadAt(offset, piece.data(), n))
            return kBackupUnreadable;
        if (!work.Write(piece.data(), n))
            return kBackupWriteTempFailed;
        offset += n;
        copied += n;
        if (percent.Step(copied, streamLength))
            return kBackupCancelled;
    }
    return kBackupDone;
}

// Expands the joined stream into the target (keeps (2) and (4)).
int ExpandStream(IByteSource& stream, uint64_t streamLength, uint64_t size, CReplacementFile& target,
                 IProgress* progress)
{
    std::vector<uint8_t> codes, bytes;
    try {
        codes.resize(kBakBlockMaxInput);
        bytes.resize(kBakBlockMaxOutput);
    } catch (const std::bad_alloc&) {
        return kBackupNoMemory;
    }
    uint64_t pos = 0, total = 0;
    CPercentProgress percent(progress);
    // pos never passes streamLength, so the subtraction cannot wrap. A single leftover byte ends
    // the loop without being an error.
    while (streamLength - pos >= 2) {
        uint8_t head[2];
        if (!stream.ReadAt(pos, head, 2))
            return kBackupDamaged;
        size_t length = le::GetU16LE(head);
        pos += 2;
        // The limit is tested before the read, which keeps ReadAt within the codes buffer.
        if (length > kBakBlockMaxInput || length > streamLength - pos || !stream.ReadAt(pos, codes.data(), length))
            return kBackupDamaged;
        pos += length;
        long n = DecodeBackupBlock(codes.data(), length, bytes.data(), bytes.size());
        // The negative result must be caught before the cast. total never exceeds size, so the
        // difference is the room left: with size 10000 and total 8192, a block of more than 1808
        // bytes is damage.
        if (n < 0 || (uint64_t)n > size - total)
            return kBackupDamaged;
        if (n && !target.Sink().Write(bytes.data(), (size_t)n))
            return kBackupWriteTargetFailed;
        total += (uint64_t)n;
        if (percent.Step(total, size))
            return kBackupCancelled;
    }
    return total == size ? kBackupDone : kBackupDamaged;
}

} // namespace

bool NextBackupVolumeName(std::wstring& path)
{
    size_t n = path.size();
    if (n < 2)
        return false;
    // The work is done on a copy, so a refused name leaves the caller's path as it was.
    std::wstring name = path;
    wchar_t& last = name[n - 1];
    wchar_t& before = name[n - 2];
    // "b09" becomes "b10": the last digit wraps and carries into the one before it.
    if (last == L'9') {
        last = L'0';
        ++before;
    } else if (last == L'k' || last == L'K') {
        // Only the last two letters change, so "bak" becomes "b00" with its "b" kept.
        before = L'0';
        last = L'0';
    } else {
        ++last;
    }
    if (!IsDigitOrLetter(last) || !IsDigitOrLetter(before))
        return false;
    path = name;
    return true;
}

CBackupWorkFile::~CBackupWorkFile()
{
    if (!m_path.empty())
        DeleteFileW(m_path.c_str());
}

// A second call fails, since overwriting the path would leave the first file without an owner to
// delete it.
bool CBackupWorkFile::Make() { return m_path.empty() && MakeBackupTempFile(m_path); }

bool MakeBackupTempFile(std::wstring& path)
{
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH, folder);
    // GetTempPathW returns 0 on failure and the needed length when the buffer is too small.
    // GetTempFileNameW, given 0 as the number, creates the file as well as naming it.
    if (n == 0 || n > MAX_PATH || !GetTempFileNameW(folder, L"kyv", 0, name))
        return false;
    path = name;
    return true;
}

int RestoreBakArchive(const std::wstring& archive, const std::wstring& target, IProgress* progress,
                      const VolumeQuestion& askForVolume)
{
    // Declared first so that it is destroyed last, after the objects that hold the work file open.
    CBackupWorkFile work;
    if (!work.Make())
        return kBackupNoTempFile;
    CFileSink joined;
    if (joined.Create(work.Path()) != 0)
        return kBackupNoTempFile;   // never an empty family file instead
    CFileSource first;
    if (first.Open(archive) != 0)
        return kBackupCannotOpen;
    uint8_t header[12];
    if (!first.ReadAt(0, header, sizeof header))
        return kBackupUnreadable;
    uint32_t identifier = le::GetU32LE(header);
    uint64_t size = le::GetU32LE(header + 4);
    uint32_t third = le::GetU32LE(header + 8);
    // Guards the subtraction below, which would wrap for smaller values; a word of 1008 means 1000
    // bytes of stream.
    if (third < 8)
        return kBackupDamaged;
    uint64_t streamLength = third - 8;
    if (streamLength > FreeBytesInFolder(FolderOf(work.Path())))
        return kBackupWriteTempFailed;
    if (size > FreeBytesInFolder(FolderOf(target)))
        return kBackupWriteTargetFailed;

    if (progress) {
        progress->SetRange(0, 100);
        progress->SetStatusId(IDS_RESTORE_PROGRESS_STATUS);
    }
    int code = JoinVolumes(archive, first, identifier, streamLength, joined, progress, askForVolume);
    first.Close();
    // Flushing can reveal a write error that the single writes did not, and must succeed before
    // the file is read back.
    if (code == kBackupDone && !joined.Flush())
        code = kBackupWriteTempFailed;
    joined.Close();
    if (code != kBackupDone)
        return code;

    if (progress) {
        // Expanding counts from 0 to 100 again, measured against the restored size instead of the
        // stream length.
        progress->SetPosition(0);
        progress->SetStatusId(IDS_RESTORE_EXPANDING_STATUS);
    }
    CFileSource stream;
    if (stream.Open(work.Path()) != 0)
        return kBackupNoTempFile;
    CReplacementFile out;
    if (out.Create(target) != 0)
        return kBackupCannotCreate;
    code = ExpandStream(stream, streamLength, size, out, progress);
    if (code != kBackupDone)
        return code;   // out discards its temp file: the target is unchanged
    DWORD error = out.Commit();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return kBackupWriteTargetFailed;
    return error ? kBackupCannotCreate : kBackupDone;
}
