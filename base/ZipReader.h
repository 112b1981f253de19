// base/ZipReader.h
// Reads a zip archive through a byte source: the central directory, then
// one member at a time into a byte sink, checked as it goes. Archive bytes
// are never trusted.
// Invariants:
//  (1) every offset, count and size of the end records and the central
//      directory is checked against the archive's length before it is used:
//      the directory lies inside the archive before its end records, each
//      member's header and data lie before the directory, and the count of
//      members fits the directory's size;
//  (2) extraction writes at most the member's declared size: output past it
//      is damage, and so are a short output, a CRC-32 that differs and a
//      deflate stream that ends early or runs on;
//  (3) a member that is encrypted or packed by a method other than stored
//      or deflated is refused before a byte is written;
//  (4) member names are only ever text: nothing here turns one into a path;
//  (5) an archive over several disks is read as its disks joined in order
//      in one source; every disk-relative offset is checked against its
//      disk's length before it is turned into an offset of the whole.
// Calls: ZipFormat for the records, zlib's inflate and crc32, IProgress.
#ifndef KYV_BASE_ZIPREADER_H
#define KYV_BASE_ZIPREADER_H

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteStreams.h"
#include "base/Progress.h"
#include "base/ZipFormat.h"

namespace zip {

// One member as the central directory gives it.
struct Entry {
    std::wstring name;            // decoded (see DecodeName)
    Member member;                // the fields as stored
    bool IsFolder() const { return !member.name.empty() && (member.name.back() == '/' || member.name.back() == '\\'); }
};

class CZipReader {
public:
    // Reads and checks the end records and the central directory (keeps
    // (1)); Damaged when anything does not hold, Unsupported for an
    // archive spanning several disks unless `diskStarts` gives where each
    // of its disks begins in `archive` (the disks joined in order, keeps
    // (5)).
    Status Open(IByteSource& archive, const std::vector<uint64_t>* diskStarts = nullptr);
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Writes the member's data to `out`, checked (keeps (2) and (3)).
    // Progress is the percent of the member's data read, on a 0..100 range
    // set by the caller; Cancel is polled after every piece.
    Status Extract(const Entry& e, IByteSink& out, IProgress* progress = nullptr);

private:
    IByteSource* m_archive = nullptr;
    Directory m_dir;
    std::vector<Entry> m_entries;
};

// The disk (0 the first) of the archive's end record; false when no end
// record is found (a disk of a set before its last, or damage).
bool EndRecordDisk(IByteSource& archive, uint32_t* disk);

// Deflate cannot expand data more than about 1032 times: a declared size
// beyond this bound for the compressed size is damage (a "bomb").
uint64_t MaxInflatedSize(uint64_t compressedSize);

} // namespace zip

#endif
