// base/ZipWriter.h
// Writes a zip archive member by member through a byte sink: stored or
// deflated members (zlib), CRC-32, names in UTF-8, data descriptors on
// request and Zip64 records wherever a size, offset or count needs them.
// Invariants:
//  (1) each member's local header carries its final CRC and sizes: written
//      after the data by rewriting the header in place, or, in the
//      streaming form, in a data descriptor after the data;
//  (2) a member of at least kZip64Threshold bytes (or any member when
//      forced) gets Zip64 sizes in its local header, so its compressed size
//      can pass 4 GiB;
//  (3) the central directory and end records are written only by Finish,
//      after every member: an archive whose writing failed or was cancelled
//      has no end record and reads as damaged, never as complete;
//  (4) over removable disks (IDiskPlacement) no header, descriptor or end
//      record is split between disks, and every offset is recorded with
//      its disk; such an archive needs the streaming form (dataDescriptor),
//      since a full disk's bytes cannot be rewritten.
// Calls: ZipFormat for the records, zlib's deflate and crc32, IProgress.
#ifndef KYV_BASE_ZIPWRITER_H
#define KYV_BASE_ZIPWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteStreams.h"
#include "base/Progress.h"
#include "base/ZipFormat.h"

namespace zip {

// Members this large or larger get Zip64 sizes in their local header;
// deflate may add up to about 0.03 % to incompressible data.
constexpr uint64_t kZip64Threshold = 0xFF000000;

struct AddOptions {
    bool deflate = true;          // false: stored
    bool dataDescriptor = false;  // CRC and sizes after the data (flag bit 3)
    bool forceZip64 = false;      // Zip64 fields even for a small member
    int level = 6;                // deflate level 1..9
};

// Where the bytes of an archive over removable disks go: the sink's
// position counts from the start of the disk in the drive.
class IDiskPlacement {
public:
    virtual ~IDiskPlacement() = default;
    // The disk the next byte goes to, 0 the first.
    virtual uint32_t Disk() const = 0;
    // Makes sure the next n bytes lie on one disk (a record a reader must
    // find whole), moving on to the next disk first when they do not fit;
    // false when they cannot be placed.
    virtual bool KeepTogether(size_t n) = 0;
};

class CZipWriter {
public:
    // disks: the placement of an archive over removable disks, null for one file.
    explicit CZipWriter(IByteSink& out, IDiskPlacement* disks = nullptr) : m_out(out), m_disks(disks) {}

    // Appends one member read from `data`, named `name`, with the
    // modification time `modified` (a FILETIME as 64 bits). Progress is
    // the percent of `data` read, on a 0..100 range set by the caller;
    // Cancel is polled after every piece.
    Status Add(const std::wstring& name, IByteSource& data, uint64_t modified, const AddOptions& options,
               IProgress* progress = nullptr);
    // Writes the central directory and the end records (keeps (3)); with
    // forceZip64 the Zip64 end records and fields even when not needed.
    Status Finish(bool forceZip64 = false);

private:
    Status CopyData(IByteSource& data, Member& m, bool deflate, int level, IProgress* progress);

    // The next n bytes on one disk; always true for one file.
    bool KeepTogether(size_t n) { return !m_disks || m_disks->KeepTogether(n); }
    uint32_t Disk() const { return m_disks ? m_disks->Disk() : 0; }

    IByteSink& m_out;
    IDiskPlacement* m_disks;
    std::vector<Member> m_members;
    std::vector<bool> m_forceZip64;   // per member: Zip64 fields in its central header
};

} // namespace zip

#endif
