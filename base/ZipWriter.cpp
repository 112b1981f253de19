// base/ZipWriter.cpp
// Writes zip members and the central directory (see ZipWriter.h).
#include "base/ZipWriter.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "base/PercentProgress.h"

namespace zip {
namespace {

// Streams members into a sink and ends the archive with a directory of them. Add writes a local
// header, has CopyData write the data and fill in the CRC and sizes, then records those figures
// after the data or in the header and keeps the Member. Finish builds the directory from the kept
// members, so it comes last; a member whose Add failed is not listed.
constexpr size_t kSourcePiece = 256 * 1024;   // bytes read from the source at a time

// zlib's deflate stream, ended when it goes.
struct Deflater {
    z_stream z{};
    // Set once deflateInit2 has succeeded, so the destructor ends just a stream that was set up.
    bool open = false;
    ~Deflater()
    {
        if (open)
            deflateEnd(&z);
    }
};

} // namespace

Status CZipWriter::CopyData(IByteSource& data, Member& m, bool deflate, int level, IProgress* progress)
{
    std::unique_ptr<uint8_t[]> in(new (std::nothrow) uint8_t[kSourcePiece]);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[kSourcePiece]);
    if (!in || !out)
        return Status::NoMemory;
    Deflater d;
    if (deflate) {
        if (deflateInit2(&d.z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return Status::NoMemory;
        d.open = true;
    }
    uint64_t total = data.Size();
    uint64_t done = 0;
    uint32_t crc = crc32(0, nullptr, 0);
    uint64_t written = 0;
    CPercentProgress percent(progress);
    // Runs at least once: for an empty source deflate must still be given Z_FINISH to write its
    // end, 2 bytes for size 0.
    for (;;) {
        size_t n = (size_t)(total - done < kSourcePiece ? total - done : kSourcePiece);
        if (n && !data.ReadAt(done, in.get(), n))
            return Status::ReadFailed;
        done += n;
        crc = crc32(crc, in.get(), (uInt)n);
        bool last = done == total;
        if (!deflate) {
            if (n && !m_out.Write(in.get(), n))
                return Status::WriteFailed;
            written += n;
        } else {
            d.z.next_in = in.get();
            d.z.avail_in = (uInt)n;
            int rc;
            // A full output buffer may mean more is waiting, so deflate is called again until it
            // leaves room; the last piece also needs Z_STREAM_END. A repeat call with nothing left
            // to give returns Z_BUF_ERROR, which is harmless.
            do {
                d.z.next_out = out.get();
                d.z.avail_out = (uInt)kSourcePiece;
                rc = ::deflate(&d.z, last ? Z_FINISH : Z_NO_FLUSH);
                if (rc == Z_STREAM_ERROR)
                    return Status::NoMemory;
                size_t have = kSourcePiece - d.z.avail_out;
                if (have && !m_out.Write(out.get(), have))
                    return Status::WriteFailed;
                written += have;
            } while (d.z.avail_out == 0 || (last && rc != Z_STREAM_END));
        }
        if (percent.Step(done, total))
            return Status::Cancelled;
        if (last)
            break;
    }
    m.crc = crc;
    m.size = total;
    m.compressedSize = written;
    return Status::Ok;
}

Status CZipWriter::Add(const std::wstring& name, IByteSource& data, uint64_t modified, const AddOptions& options,
                       IProgress* progress)
{
    Member m;
    m.name = EncodeName(name);
    if (m.name.empty() || m.name.size() > kMax16)
        return Status::Unsupported;
    m.flags = options.dataDescriptor ? kFlagDescriptor : 0;
    m.method = options.deflate ? kMethodDeflated : kMethodStored;
    ToDosTime(modified, &m.dosTime, &m.dosDate);
    // Decided before the compressed size is known, because it fixes the header's length. Below the
    // threshold there are over 16 million bytes of room for deflate's growth before 32 bits run
    // out.
    bool zip64 = options.forceZip64 || data.Size() >= kZip64Threshold;   // keeps (2)

    std::vector<uint8_t> header;
    PutLocalHeader(header, m, zip64);
    // May move on to the next disk, so Position and Disk are read after it.
    if (!KeepTogether(header.size()))   // keeps (4)
        return Status::WriteFailed;
    m.localOffset = m_out.Position();
    m.diskStart = Disk();
    if (!m_out.Write(header.data(), header.size()))
        return Status::WriteFailed;
    Status s = CopyData(data, m, options.deflate, options.level, progress);
    if (s != Status::Ok)
        return s;
    if (!zip64 && (m.compressedSize >= kMax32 || m.size >= kMax32))
        return Status::Unsupported;   // cannot happen below the threshold

    if (options.dataDescriptor) {   // keeps (1)
        std::vector<uint8_t> descriptor;
        PutDescriptor(descriptor, m, zip64);
        if (!KeepTogether(descriptor.size()) || !m_out.Write(descriptor.data(), descriptor.size()))
            return Status::WriteFailed;
    } else {
        // The same name and zip64 give a header of the first one's length, so the rewrite does not
        // touch the data after it.
        header.clear();
        PutLocalHeader(header, m, zip64);
        if (!m_out.WriteAt(m.localOffset, header.data(), header.size()))
            return Status::WriteFailed;
    }
    m_members.push_back(std::move(m));
    // Kept in step with m_members by index, for Finish.
    m_forceZip64.push_back(options.forceZip64);
    return Status::Ok;
}

Status CZipWriter::Finish(bool forceZip64)
{
    Directory d;
    d.entries = m_members.size();
    std::vector<uint8_t> out;
    for (size_t i = 0; i < m_members.size(); ++i)
        PutCentralHeader(out, m_members[i], m_forceZip64[i] || forceZip64);
    // Taken before PutEndRecords adds to the same buffer. A directory of 300 bytes at 5000 puts
    // the end records at 5300.
    d.size = out.size();
    // Keeps (4): the directory and the largest end records on one disk.
    if (!KeepTogether(out.size() + kEnd64Size + kLocator64Size + kEndSize))
        return Status::WriteFailed;
    d.offset = m_out.Position();
    d.thisDisk = d.directoryDisk = Disk();
    PutEndRecords(out, d, d.offset + d.size, forceZip64);
    return m_out.Write(out.data(), out.size()) ? Status::Ok : Status::WriteFailed;
}

} // namespace zip
