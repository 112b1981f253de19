// base/ZipReader.cpp
// Reads and checks a zip archive's directory and members (see ZipReader.h).
#include "base/ZipReader.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "base/PercentProgress.h"

namespace zip {
namespace {

// Loads a zip archive's directory into checked entries, then unpacks one entry at a time into a
// sink. Open finds the end record through ReadEndRecord, takes in a Zip64 record if there is one,
// and parses the central headers into m_entries. Extract works on the source and directory offset
// that Open stored, so Open must return Ok first and the source must outlive the extraction.
constexpr size_t kPiece = 256 * 1024;   // bytes read or inflated at a time

// zlib's inflate stream, ended when it goes.
struct Inflater {
    z_stream z{};
    bool open = false;
    ~Inflater()
    {
        if (open)
            inflateEnd(&z);
    }
};

} // namespace

// Saturates at UINT64_MAX instead of wrapping when the product would not fit. 0 compressed bytes
// give 1024 and 100 give 104224.
uint64_t MaxInflatedSize(uint64_t compressedSize)
{
    // 1032:1 is deflate's limit (258 bytes from one 2-bit code); the slack
    // covers tiny streams.
    if (compressedSize > (UINT64_MAX - 1024) / 1032)
        return UINT64_MAX;
    return compressedSize * 1032 + 1024;
}

namespace {

// Finds the end record in the archive's last bytes and reads it into d;
// end64Offset gets the Zip64 end record's offset as the locator gives it
// (on the end record's disk), UINT64_MAX without one.
Status ReadEndRecord(IByteSource& archive, Directory& d, uint64_t& end64Offset)
{
    uint64_t length = archive.Size();
    if (length < kEndSize)
        return Status::Damaged;
    // A comment of variable length follows the end record, so the record must be searched for;
    // this tail has room for the longest comment and a Zip64 locator. A shorter archive is read
    // whole, with tailOffset 0.
    size_t tailLength = (size_t)(length < kEndSize + kMaxCommentSize + kLocator64Size
                                     ? length
                                     : kEndSize + kMaxCommentSize + kLocator64Size);
    std::vector<uint8_t> tail(tailLength);
    uint64_t tailOffset = length - tailLength;
    if (!archive.ReadAt(tailOffset, tail.data(), tailLength))
        return Status::ReadFailed;
    long pos = FindEndRecord(tail.data(), tailLength, &end64Offset);
    if (pos < 0)
        return Status::Damaged;
    if (!GetEndRecord(tail.data() + pos, tailOffset + pos, d))
        return Status::Unsupported;   // a directory spread over several disks
    return Status::Ok;
}

} // namespace

bool EndRecordDisk(IByteSource& archive, uint32_t* disk)
{
    Directory d;
    uint64_t end64Offset;
    if (ReadEndRecord(archive, d, end64Offset) != Status::Ok)
        return false;
    *disk = d.thisDisk;
    return true;
}

// Entries are cleared first and added one by one, so after a failure the list may be empty or
// partial; go by the status.
Status CZipReader::Open(IByteSource& archive, const std::vector<uint64_t>* diskStarts)
{
    m_archive = &archive;
    m_entries.clear();
    const uint64_t length = archive.Size();
    uint64_t end64Offset;
    Status found = ReadEndRecord(archive, m_dir, end64Offset);
    if (found != Status::Ok)
        return found;
    // Saved before GetEnd64Record is given m_dir to fill in, since the locator is measured back
    // from this position.
    const uint64_t endAt = m_dir.end;
    // Keeps (5): an offset on disk k becomes one of the joined disks.
    const bool spanned = m_dir.thisDisk != 0;
    if (spanned && (!diskStarts || diskStarts->size() != (size_t)m_dir.thisDisk + 1 || diskStarts->front() != 0))
        return Status::Unsupported;
    // Rewrites the offset in place, so it must run once per offset. With starts {0, 1000, 1800},
    // offset 300 on disk 1 becomes 1300, while 900 is refused because that disk holds 800 bytes.
    // Testing next < start first keeps the subtraction from wrapping.
    auto joined = [&](uint32_t disk, uint64_t& offset) {
        if (!spanned)
            return true;   // one archive: its offsets are the file's, its disk fields not read
        if (disk > m_dir.thisDisk)
            return false;
        const uint64_t start = (*diskStarts)[disk];
        const uint64_t next = disk == m_dir.thisDisk ? length : (*diskStarts)[disk + 1];
        if (next < start || offset > next - start)
            return false;
        offset += start;
        return true;
    };
    if (end64Offset != UINT64_MAX && !joined(m_dir.thisDisk, end64Offset))
        return Status::Damaged;
    if (end64Offset != UINT64_MAX) {
        uint64_t locator = endAt - kLocator64Size;
        // The Zip64 record must end at or before the locator. With the format's 20-byte locator
        // and 56-byte record, an end record at 1000 allows a Zip64 offset of 924 at most.
        if (end64Offset > locator || locator - end64Offset < kEnd64Size)
            return Status::Damaged;
        uint8_t rec[kEnd64Size];
        if (!archive.ReadAt(end64Offset, rec, sizeof rec))
            return Status::ReadFailed;
        if (!GetEnd64Record(rec, end64Offset, m_dir))
            return Status::Damaged;
    }
    if (!joined(m_dir.directoryDisk, m_dir.offset))
        return Status::Damaged;
    // Keeps (1): the directory lies before the end records, and its count
    // of members fits its size.
    if (m_dir.offset > m_dir.end || m_dir.size > m_dir.end - m_dir.offset ||
        m_dir.entries > m_dir.size / kCentralHeaderSize)
        return Status::Damaged;

    std::vector<uint8_t> dir;
    try {
        dir.resize((size_t)m_dir.size);
        m_entries.reserve((size_t)m_dir.entries);
    } catch (const std::bad_alloc&) {
        return Status::NoMemory;
    }
    if (m_dir.size && !archive.ReadAt(m_dir.offset, dir.data(), dir.size()))
        return Status::ReadFailed;
    size_t at = 0;
    for (uint64_t i = 0; i < m_dir.entries; ++i) {
        Entry e;
        size_t used = 0;
        // Headers vary in length, so each one reports how far to advance; the count of bytes left
        // tells the parser where the directory stops.
        if (!GetCentralHeader(dir.data() + at, dir.size() - at, e.member, &used))
            return Status::Damaged;
        at += used;
        if (!joined(e.member.diskStart, e.member.localOffset))
            return Status::Damaged;
        const Member& m = e.member;
        // With the directory at 1000 and a 30-byte header at 900, at most 70 data bytes pass. The
        // local name and extra field are not counted yet; Extract tests again once it knows their
        // lengths.
        if (m.localOffset > m_dir.offset || m_dir.offset - m.localOffset < kLocalHeaderSize ||
            m.compressedSize > m_dir.offset - m.localOffset - kLocalHeaderSize)
            return Status::Damaged;
        e.name = DecodeName(m);
        m_entries.push_back(std::move(e));
    }
    return Status::Ok;
}

// The CRC is compared after the last piece, so out may already hold data when this fails and the
// caller must discard it. The entry must come from the latest Open.
Status CZipReader::Extract(const Entry& e, IByteSink& out, IProgress* progress)
{
    const Member& m = e.member;
    if (!m_archive)
        return Status::ReadFailed;
    if (m.flags & (kFlagEncrypted | kFlagStrongEncryption))   // keeps (3)
        return Status::Encrypted;
    if (m.method != kMethodStored && m.method != kMethodDeflated)
        return Status::Unsupported;

    uint8_t local[kLocalHeaderSize];
    uint16_t nameLength, extraLength;
    // The local extra field may differ in length from the central one, so the start of the data
    // has to come from the local header: 900 + 30 + 8 + 20 gives 958.
    if (!m_archive->ReadAt(m.localOffset, local, sizeof local))
        return Status::ReadFailed;
    if (!GetLocalHeaderLengths(local, &nameLength, &extraLength))
        return Status::Damaged;
    uint64_t data = m.localOffset + kLocalHeaderSize + nameLength + extraLength;
    if (data > m_dir.offset || m.compressedSize > m_dir.offset - data)
        return Status::Damaged;
    if (m.method == kMethodStored ? m.compressedSize != m.size : m.size > MaxInflatedSize(m.compressedSize))
        return Status::Damaged;

    std::unique_ptr<uint8_t[]> in(new (std::nothrow) uint8_t[kPiece]);
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[kPiece]);
    if (!in || !buf)
        return Status::NoMemory;
    Inflater inf;
    if (m.method == kMethodDeflated) {
        // Negative window bits select raw deflate, as zip stores it without zlib's header and
        // checksum; hence the separate crc32.
        if (inflateInit2(&inf.z, -MAX_WBITS) != Z_OK)
            return Status::NoMemory;
        inf.open = true;
    }
    uint64_t read = 0, written = 0;
    uint32_t crc = crc32(0, nullptr, 0);
    CPercentProgress percent(progress);
    bool ended = false;
    while (!ended) {
        if (m.method == kMethodStored || inf.z.avail_in == 0) {
            if (read == m.compressedSize) {
                // An empty stored member leaves here in the first round, with nothing written and
                // a CRC of 0.
                if (m.method == kMethodStored)
                    break;
                return Status::Damaged;   // the deflate stream stops short
            }
            size_t n = (size_t)(m.compressedSize - read < kPiece ? m.compressedSize - read : kPiece);
            if (!m_archive->ReadAt(data + read, in.get(), n))
                return Status::ReadFailed;
            read += n;
            inf.z.next_in = in.get();
            inf.z.avail_in = (uInt)n;
        }
        const uint8_t* produced = in.get();
        size_t have = inf.z.avail_in;
        if (m.method == kMethodDeflated) {
            inf.z.next_out = buf.get();
            inf.z.avail_out = (uInt)kPiece;
            int rc = inflate(&inf.z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                ended = true;
            else if (rc == Z_MEM_ERROR)
                return Status::NoMemory;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                return Status::Damaged;
            produced = buf.get();
            have = kPiece - inf.z.avail_out;
        } else {
            inf.z.avail_in = 0;
        }
        // written never exceeds m.size, so the subtraction cannot wrap. With 10 bytes declared and
        // 8 written, a piece of 3 is refused before it reaches the sink.
        if (have > m.size - written)   // keeps (2): never past the declared size
            return Status::Damaged;
        if (have && !out.Write(produced, have))
            return Status::WriteFailed;
        crc = crc32(crc, produced, (uInt)have);
        written += have;
        if (percent.Step(read, m.compressedSize))
            return Status::Cancelled;
    }
    if (written != m.size || crc != m.crc)
        return Status::Damaged;
    return Status::Ok;
}

} // namespace zip
