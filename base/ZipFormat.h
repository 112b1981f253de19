// base/ZipFormat.h
// The zip archive's records, written and read field by field. Every
// multi-byte field is little-endian. The writer (ZipWriter.cpp) and the
// reader (ZipReader.cpp) use only these functions for the bytes.
//
// Local file header, before each member's data:
//   0  4  signature 0x04034B50
//   4  2  version needed to extract (20; 45 with Zip64 sizes)
//   6  2  flags: bit 0 encrypted, bit 3 sizes and CRC in a data descriptor
//         after the data, bit 11 name in UTF-8
//   8  2  method: 0 stored, 8 deflated
//  10  2  modification time (DOS: hour << 11 | minute << 5 | second / 2)
//  12  2  modification date (DOS: (year - 1980) << 9 | month << 5 | day)
//  14  4  CRC-32 of the uncompressed data
//  18  4  compressed size   (0xFFFFFFFF: in the Zip64 extra field)
//  22  4  uncompressed size (0xFFFFFFFF: in the Zip64 extra field)
//  26  2  name length n
//  28  2  extra field length e
//  30  n  name, then e bytes of extra fields (2 id, 2 size, data each)
//
// Zip64 extra field (id 0x0001): the 64-bit values of those fields whose
// 32-bit field holds 0xFFFFFFFF, in the order uncompressed size,
// compressed size, local header offset (central header only), each 8.
//
// Unicode path extra field (id 0x7075): 1 version (1), 4 CRC-32 of the
// header's name bytes, then the name in UTF-8.
//
// An archive over several removable disks keeps the same name on every
// disk. Its first disk begins with the 4-byte split marker 0x08074B50 (a
// set that ended on one disk has 0x30304B50 there instead, so that it reads
// as an ordinary archive with 4 bytes before its first member). Offsets
// count from the start of the disk named beside them (a member's "disk
// number start", the end records' disk fields); no header record and no
// end record is split between disks, and the central directory with the
// end records lies on the last disk.
//
// Data descriptor (after the data when flag bit 3 is set):
//   0  4  signature 0x08074B50
//   4  4  CRC-32
//   8  4  compressed size,   or 8 bytes when the member has Zip64 sizes
//  12  4  uncompressed size, or 8 bytes likewise
//
// Central directory header, one per member, after all members' data:
//   0  4  signature 0x02014B50
//   4  2  version made by (high byte: host system, 0 = MS-DOS, 3 = Unix)
//   6  2  version needed      8  2 flags       10  2 method
//  12  2  time               14  2 date       16  4 CRC-32
//  20  4  compressed size    24  4 uncompressed size
//  28  2  name length n      30  2 extra length e   32  2 comment length c
//  34  2  disk number start  36  2 internal attributes
//  38  4  external attributes
//  42  4  local header offset (0xFFFFFFFF: in the Zip64 extra field)
//  46     name, extra fields, comment
//
// Zip64 end of central directory record (when a count, size or offset
// does not fit the end record's fields):
//   0  4  signature 0x06064B50    4  8  size of the rest of the record (44)
//  12  2  version made by        14  2  version needed (45)
//  16  4  this disk number       20  4  disk of the central directory
//  24  8  entries on this disk   32  8  entries in total
//  40  8  central directory size 48  8  central directory offset
// Zip64 end locator, right after it:
//   0  4  signature 0x07064B50    4  4  disk of the Zip64 end record
//   8  8  offset of the Zip64 end record   16  4  number of disks
// End of central directory record, last in the archive:
//   0  4  signature 0x06054B50    4  2  this disk number
//   6  2  disk of the central directory    8  2  entries on this disk
//  10  2  entries in total       12  4  central directory size
//  16  4  central directory offset         20  2  comment length, comment
#ifndef KYV_BASE_ZIPFORMAT_H
#define KYV_BASE_ZIPFORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zip {

constexpr uint32_t kLocalSig = 0x04034B50;
constexpr uint32_t kCentralSig = 0x02014B50;
constexpr uint32_t kDescriptorSig = 0x08074B50;
constexpr uint32_t kEndSig = 0x06054B50;
constexpr uint32_t kEnd64Sig = 0x06064B50;
constexpr uint32_t kLocator64Sig = 0x07064B50;
constexpr uint32_t kSplitMarker = 0x08074B50;     // first disk of a set over several disks
constexpr uint32_t kOneDiskMarker = 0x30304B50;   // a set that ended on its first disk

constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kEnd64Size = 56;
constexpr size_t kLocator64Size = 20;
constexpr size_t kMaxCommentSize = 0xFFFF;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8 = 0x0800;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

constexpr uint16_t kExtraZip64 = 0x0001;
constexpr uint16_t kExtraUnicodePath = 0x7075;

constexpr uint32_t kMax32 = 0xFFFFFFFF;   // "see the Zip64 field"
constexpr uint16_t kMax16 = 0xFFFF;

// What an archive operation came to.
enum class Status {
    Ok,
    ReadFailed,      // a source could not be read
    WriteFailed,     // a sink refused bytes (a full disk among others)
    Cancelled,       // the progress display's Cancel
    Damaged,         // a record, length, size or CRC-32 does not hold
    Unsupported,     // a method other than stored or deflated, or spanned
    Encrypted,       // the member is encrypted
    NoMemory,
};

// One member as both header kinds describe it.
struct Member {
    std::string name;             // bytes as stored (UTF-8 when bit 11)
    uint16_t versionMadeBy = 0;   // host in the high byte
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;            // uncompressed
    uint64_t localOffset = 0;     // of the local header, on its disk
    uint32_t diskStart = 0;       // the disk of the local header, 0 the first
    std::vector<uint8_t> extra;   // central header's extra fields as stored
};

// The end records, merged: counts, size and offset from the Zip64 record
// when there is one.
struct Directory {
    uint64_t entries = 0;
    uint64_t size = 0;            // bytes of the central directory
    uint64_t offset = 0;          // where it starts, on its disk
    uint32_t thisDisk = 0;        // the disk of the end records (the last), 0 the first
    uint32_t directoryDisk = 0;   // the disk the central directory starts on
    uint64_t end = 0;             // where the end records start (the first
                                  // of Zip64 end or end): data ends here
};

// ---- Writing: each appends one record to out ----------------------------

// With zip64 the 32-bit size fields hold 0xFFFFFFFF and a Zip64 extra
// field with both sizes follows the name.
void PutLocalHeader(std::vector<uint8_t>& out, const Member& m, bool zip64);
// The descriptor with 8-byte sizes when zip64.
void PutDescriptor(std::vector<uint8_t>& out, const Member& m, bool zip64);
// Fields that do not fit 32 bits, or all three with forceZip64, go to a
// Zip64 extra field.
void PutCentralHeader(std::vector<uint8_t>& out, const Member& m, bool forceZip64);
// The Zip64 end record and locator (when needed or forced), then the end
// record. `at` is the offset at which these records start.
void PutEndRecords(std::vector<uint8_t>& out, const Directory& d, uint64_t at, bool forceZip64);

// ---- Reading: each checks every length against the bytes it has ---------

// Finds the end records in the archive's last bytes (`tail`, which start at
// archive offset tailOffset) and, when present, the Zip64 locator; returns
// the end record's offset in tail or -1. With a locator, *end64Offset gets
// the Zip64 end record's archive offset, else UINT64_MAX.
long FindEndRecord(const uint8_t* tail, size_t n, uint64_t* end64Offset);
// Reads the end record at tail + pos into d (entries, size, offset, disks;
// end = its offset). False when its directory lies on several disks or on
// a disk after the end record's own.
bool GetEndRecord(const uint8_t* rec, uint64_t recOffset, Directory& d);
// Reads a Zip64 end record (56 bytes at rec, found at recOffset) into d.
// False when the signature is wrong or the disks are as GetEndRecord refuses.
bool GetEnd64Record(const uint8_t* rec, uint64_t recOffset, Directory& d);
// Reads one central header from p (n bytes left); *used = its length.
// False when the record is cut off, its signature is wrong or its Zip64
// field is missing or short.
bool GetCentralHeader(const uint8_t* p, size_t n, Member& m, size_t* used);
// Name and extra lengths of a local header (30 bytes); false when the
// signature is wrong.
bool GetLocalHeaderLengths(const uint8_t* p, uint16_t* nameLength, uint16_t* extraLength);

// The member's name as UTF-16: UTF-8 with flag bit 11 or from a Unicode
// path field whose CRC matches; otherwise UTF-8 when the bytes are valid
// UTF-8 and the host is Unix or macOS, else code page 437.
std::wstring DecodeName(const Member& m);

// A name for the archive: UTF-8 (flag bit 11 is set by the header
// writers whenever it is not plain ASCII).
std::string EncodeName(const std::wstring& name);

// DOS time and date of a file time (local time); 1980-01-01 for earlier.
void ToDosTime(uint64_t fileTime, uint16_t* dosTime, uint16_t* dosDate);

} // namespace zip

#endif
