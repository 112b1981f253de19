// base/ZipFormat.cpp
// The zip archive's records, field by field (layouts in ZipFormat.h).
#include "base/ZipFormat.h"

#include <windows.h>
#include <zlib.h>

#include <cwchar>

#include "afx/ByteOrder.h"
#include "text/Utf8.h"

namespace zip {
namespace {

// Builds zip records by appending little-endian fields to a byte vector, and reads them back from
// raw bytes at fixed offsets. The functions share no state: a Member or Directory carries the
// values between caller and record. When writing, a local header comes first, then a descriptor if
// one is used, then the central headers and the end records. Reading runs the other way:
// FindEndRecord locates the end record, GetEndRecord and, with a locator, GetEnd64Record fill the
// Directory, and GetCentralHeader then takes one member at a time.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    uint8_t b[2];
    le::PutU16LE(b, v);
    out.insert(out.end(), b, b + 2);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    le::PutU32LE(b, v);
    out.insert(out.end(), b, b + 4);
}

void Put64(std::vector<uint8_t>& out, uint64_t v)
{
    uint8_t b[8];
    le::PutU64LE(b, v);
    out.insert(out.end(), b, b + 8);
}

// 0xFFFFFFFF itself is the marker for "see Zip64", so that value and everything above it come out
// as the marker.
uint32_t Clip32(uint64_t v) { return v >= kMax32 ? kMax32 : (uint32_t)v; }

bool IsAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// The data of the first extra field with that id, or null (*n = its size).
const uint8_t* FindExtra(const std::vector<uint8_t>& extra, uint16_t id, size_t* n)
{
    size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        uint16_t fid = le::GetU16LE(&extra[pos]);
        uint16_t len = le::GetU16LE(&extra[pos + 2]);
        // A field that claims more bytes than remain ends the search. The subtraction cannot wrap,
        // since the loop condition leaves at least 4 bytes after pos.
        if (len > extra.size() - pos - 4)
            return nullptr;
        if (fid == id) {
            *n = len;
            return &extra[pos + 4];
        }
        pos += 4 + len;
    }
    return nullptr;
}

// Strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const std::string& s)
{
    // The smallest code point that needs 1, 2, 3 or 4 bytes, indexed by the number of continuation
    // bytes. C0 80 decodes to 0, below 0x80, and is refused as overlong.
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its continuation bytes must all be present: with more = 2, at least 3
        // bytes have to remain.
        if (n - i <= (size_t)more)
            return false;
        for (int k = 1; k <= more; ++k) {
            unsigned char d = (unsigned char)s[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        if (cp < kMinimum[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += 1 + more;
    }
    return true;
}

// UTF-8 through the program's one converter; other code pages through the
// system.
std::wstring Decode(const char* p, int n, UINT codePage)
{
    if (n <= 0)
        return std::wstring();
    if (codePage == CP_UTF8) {
        std::string bytes(p, (size_t)n);
        // UTF-16 never needs more units than UTF-8 has bytes, so n units and a terminator are
        // enough. The resize below cuts at the first zero.
        std::wstring w((size_t)n + 1, L'\0');
        Utf8ToUtf16(&w[0], bytes.c_str(), n);
        w.resize(wcslen(w.c_str()));
        return w;
    }
    // The first call only measures; a result of 0 means failure and gives an empty string.
    int len = MultiByteToWideChar(codePage, 0, p, n, nullptr, 0);
    std::wstring w(len > 0 ? len : 0, L'\0');
    if (len > 0)
        MultiByteToWideChar(codePage, 0, p, n, &w[0], len);
    return w;
}

} // namespace

// ---- Writing ----------------------------------------------------------------

void PutLocalHeader(std::vector<uint8_t>& out, const Member& m, bool zip64)
{
    // The field order here is the file layout and must not change. Without zip64 the sizes are cut
    // to 32 bits, so the caller has to choose zip64 before a size outgrows them. m.extra is not
    // written.
    Put32(out, kLocalSig);
    Put16(out, zip64 ? 45 : 20);
    Put16(out, m.flags | (IsAscii(m.name) ? 0 : kFlagUtf8));
    Put16(out, m.method);
    Put16(out, m.dosTime);
    Put16(out, m.dosDate);
    Put32(out, m.crc);
    Put32(out, zip64 ? kMax32 : (uint32_t)m.compressedSize);
    Put32(out, zip64 ? kMax32 : (uint32_t)m.size);
    Put16(out, (uint16_t)m.name.size());
    // 20 is the whole extra field: 4 bytes of id and length, then two 8-byte sizes.
    Put16(out, zip64 ? 20 : 0);
    out.insert(out.end(), m.name.begin(), m.name.end());
    if (zip64) {
        Put16(out, kExtraZip64);
        Put16(out, 16);
        // The uncompressed size comes first here, the reverse of the header fields above.
        Put64(out, m.size);
        Put64(out, m.compressedSize);
    }
}

// zip64 must match the choice made for the member's local header, because a reader learns the
// width of these sizes from there. The compressed size comes first, unlike in the Zip64 extra
// field.
void PutDescriptor(std::vector<uint8_t>& out, const Member& m, bool zip64)
{
    Put32(out, kDescriptorSig);
    Put32(out, m.crc);
    if (zip64) {
        Put64(out, m.compressedSize);
        Put64(out, m.size);
    } else {
        Put32(out, (uint32_t)m.compressedSize);
        Put32(out, (uint32_t)m.size);
    }
}

void PutCentralHeader(std::vector<uint8_t>& out, const Member& m, bool forceZip64)
{
    // The comparison is >= because a true value of 0xFFFFFFFF would be taken for the marker.
    bool bigSize = forceZip64 || m.size >= kMax32;
    bool bigComp = forceZip64 || m.compressedSize >= kMax32;
    bool bigOffset = forceZip64 || m.localOffset >= kMax32;
    // Built before the header, which needs its length and, through it, the version. If only the
    // size is too big, the field holds 4 + 8 = 12 bytes; if all three are, 4 + 24 = 28.
    std::vector<uint8_t> extra;
    if (bigSize || bigComp || bigOffset) {
        Put16(extra, kExtraZip64);
        Put16(extra, (uint16_t)(8 * (bigSize + bigComp + bigOffset)));
        if (bigSize)
            Put64(extra, m.size);
        if (bigComp)
            Put64(extra, m.compressedSize);
        if (bigOffset)
            Put64(extra, m.localOffset);
    }
    uint16_t version = extra.empty() ? 20 : 45;
    Put32(out, kCentralSig);
    Put16(out, version);          // made by MS-DOS host
    Put16(out, version);
    Put16(out, m.flags | (IsAscii(m.name) ? 0 : kFlagUtf8));
    Put16(out, m.method);
    Put16(out, m.dosTime);
    Put16(out, m.dosDate);
    Put32(out, m.crc);
    Put32(out, bigComp ? kMax32 : (uint32_t)m.compressedSize);
    Put32(out, bigSize ? kMax32 : (uint32_t)m.size);
    Put16(out, (uint16_t)m.name.size());
    Put16(out, (uint16_t)extra.size());
    Put16(out, 0);                // comment
    Put16(out, (uint16_t)m.diskStart);
    Put16(out, 0);                // internal attributes
    Put32(out, 0x20);             // external: the archive attribute
    Put32(out, bigOffset ? kMax32 : (uint32_t)m.localOffset);
    out.insert(out.end(), m.name.begin(), m.name.end());
    out.insert(out.end(), extra.begin(), extra.end());
}

void PutEndRecords(std::vector<uint8_t>& out, const Directory& d, uint64_t at, bool forceZip64)
{
    bool zip64 = forceZip64 || d.entries >= kMax16 || d.size >= kMax32 || d.offset >= kMax32;
    if (zip64) {
        Put32(out, kEnd64Sig);
        // The size field leaves out the signature and itself, 12 bytes in all: 56 - 12 = 44.
        Put64(out, kEnd64Size - 12);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, d.thisDisk);
        Put32(out, d.directoryDisk);
        Put64(out, d.entries);
        Put64(out, d.entries);
        Put64(out, d.size);
        Put64(out, d.offset);
        Put32(out, kLocator64Sig);
        Put32(out, d.thisDisk);
        // The Zip64 end record is the first thing appended, so its offset is the one where all
        // these records start. A wrong value here would send readers to the wrong place.
        Put64(out, at);
        Put32(out, d.thisDisk + 1);
    }
    // With Zip64 the count, size and offset all become markers, even those that would fit, so a
    // reader takes them from the Zip64 record.
    uint16_t count = zip64 ? kMax16 : (uint16_t)d.entries;
    Put32(out, kEndSig);
    Put16(out, (uint16_t)d.thisDisk);
    Put16(out, (uint16_t)d.directoryDisk);
    Put16(out, count);
    Put16(out, count);
    Put32(out, zip64 ? kMax32 : Clip32(d.size));
    Put32(out, zip64 ? kMax32 : Clip32(d.offset));
    Put16(out, 0);
}

// ---- Reading ----------------------------------------------------------------

long FindEndRecord(const uint8_t* tail, size_t n, uint64_t* end64Offset)
{
    *end64Offset = UINT64_MAX;
    if (n < kEndSize)
        return -1;
    // Searches backwards, so the last fitting record wins. Starting one too high and testing pos--
    // keeps the unsigned index from wrapping; with n = 22 only position 0 is tried.
    for (size_t pos = n - kEndSize + 1; pos-- > 0;) {
        if (le::GetU32LE(tail + pos) != kEndSig)
            continue;
        uint16_t comment = le::GetU16LE(tail + pos + 20);
        // A signature whose comment would run past the end is a chance match, so the search goes
        // on. Bytes after the comment are tolerated.
        if (pos + kEndSize + comment > n)
            continue;
        // The locator can only stand directly before the end record, and is looked for only if
        // tail reaches back that far.
        if (pos >= kLocator64Size && le::GetU32LE(tail + pos - kLocator64Size) == kLocator64Sig)
            *end64Offset = le::GetU64LE(tail + pos - kLocator64Size + 8);
        return (long)pos;
    }
    return -1;
}

// Needs 22 readable bytes at rec and does not test the signature, which FindEndRecord has already
// matched.
bool GetEndRecord(const uint8_t* rec, uint64_t recOffset, Directory& d)
{
    d.thisDisk = le::GetU16LE(rec + 4);
    d.directoryDisk = le::GetU16LE(rec + 6);
    if (d.directoryDisk != d.thisDisk || le::GetU16LE(rec + 8) != le::GetU16LE(rec + 10))
        return false;
    d.entries = le::GetU16LE(rec + 10);
    d.size = le::GetU32LE(rec + 12);
    d.offset = le::GetU32LE(rec + 16);
    d.end = recOffset;
    return true;
}

bool GetEnd64Record(const uint8_t* rec, uint64_t recOffset, Directory& d)
{
    // Compares against the disk numbers in d, so GetEndRecord must have filled it first. The
    // values below then replace those of the end record, and d.end moves back to the start of this
    // one.
    if (le::GetU32LE(rec) != kEnd64Sig || le::GetU32LE(rec + 16) != d.thisDisk ||
        le::GetU32LE(rec + 20) != d.directoryDisk || le::GetU64LE(rec + 24) != le::GetU64LE(rec + 32))
        return false;
    d.entries = le::GetU64LE(rec + 32);
    d.size = le::GetU64LE(rec + 40);
    d.offset = le::GetU64LE(rec + 48);
    d.end = recOffset;
    return true;
}

bool GetCentralHeader(const uint8_t* p, size_t n, Member& m, size_t* used)
{
    // The fixed part must be there before the three lengths can be read; the second test then
    // covers the variable part.
    if (n < kCentralHeaderSize || le::GetU32LE(p) != kCentralSig)
        return false;
    size_t nameLen = le::GetU16LE(p + 28);
    size_t extraLen = le::GetU16LE(p + 30);
    size_t commentLen = le::GetU16LE(p + 32);
    size_t total = kCentralHeaderSize + nameLen + extraLen + commentLen;
    if (total > n)
        return false;
    m.versionMadeBy = le::GetU16LE(p + 4);
    m.flags = le::GetU16LE(p + 8);
    m.method = le::GetU16LE(p + 10);
    m.dosTime = le::GetU16LE(p + 12);
    m.dosDate = le::GetU16LE(p + 14);
    m.crc = le::GetU32LE(p + 16);
    m.compressedSize = le::GetU32LE(p + 20);
    m.size = le::GetU32LE(p + 24);
    m.diskStart = le::GetU16LE(p + 34);
    m.localOffset = le::GetU32LE(p + 42);
    m.name.assign((const char*)p + kCentralHeaderSize, nameLen);
    m.extra.assign(p + kCentralHeaderSize + nameLen, p + kCentralHeaderSize + nameLen + extraLen);
    if (m.size == kMax32 || m.compressedSize == kMax32 || m.localOffset == kMax32) {
        size_t len = 0;
        const uint8_t* z = FindExtra(m.extra, kExtraZip64, &len);
        if (!z)
            return false;
        size_t pos = 0;
        // The field holds values only for the markers, packed in this order. If just localOffset
        // is a marker, its value is the first 8 bytes, so pos moves only for fields that are read.
        for (uint64_t* field : {&m.size, &m.compressedSize, &m.localOffset}) {
            if (*field != kMax32)
                continue;
            if (pos + 8 > len)
                return false;
            *field = le::GetU64LE(z + pos);
            pos += 8;
        }
    }
    *used = total;
    return true;
}

// Needs 30 readable bytes at p. The member's data starts at 30 + both lengths from here; the
// central header's extra length can differ and must not be used for that.
bool GetLocalHeaderLengths(const uint8_t* p, uint16_t* nameLength, uint16_t* extraLength)
{
    if (le::GetU32LE(p) != kLocalSig)
        return false;
    *nameLength = le::GetU16LE(p + 26);
    *extraLength = le::GetU16LE(p + 28);
    return true;
}

std::wstring DecodeName(const Member& m)
{
    if (m.flags & kFlagUtf8)
        return Decode(m.name.data(), (int)m.name.size(), CP_UTF8);
    size_t len = 0;
    const uint8_t* u = FindExtra(m.extra, kExtraUnicodePath, &len);
    // The CRC ties the field to the stored name: if a tool renamed the member but left this field
    // alone, the CRC no longer matches and the old name is ignored. The first 5 bytes are version
    // and CRC.
    if (u && len >= 5 && u[0] == 1 &&
        le::GetU32LE(u + 1) == crc32(0, (const Bytef*)m.name.data(), (uInt)m.name.size()))
        return Decode((const char*)u + 5, (int)(len - 5), CP_UTF8);
    // Hosts 3 and 19 are Unix and macOS, where names are often UTF-8 without the flag. The strict
    // check lets other bytes fall through to code page 437.
    int host = m.versionMadeBy >> 8;
    if ((host == 3 || host == 19) && IsValidUtf8(m.name))
        return Decode(m.name.data(), (int)m.name.size(), CP_UTF8);
    return Decode(m.name.data(), (int)m.name.size(), 437);
}

std::string EncodeName(const std::wstring& name)
{
    // The count includes the terminating zero, so 1 means an empty name. The zero is written into
    // out and then cut off, since stored names have none.
    int n = Utf16ToUtf8(name.c_str(), nullptr, 0);
    if (n <= 1)
        return std::string();
    std::string out((size_t)n, '\0');
    Utf16ToUtf8(name.c_str(), &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

// The year has 7 bits, which gives 1980 to 2107; years outside that range and failed conversions
// get the fallback date. Seconds are halved to fit 5 bits, so odd ones round down: 13:45:31 is
// stored as 13, 45 and 15, which is 0x6DAF.
void ToDosTime(uint64_t fileTime, uint16_t* dosTime, uint16_t* dosDate)
{
    FILETIME ft, local;
    ft.dwLowDateTime = (DWORD)fileTime;
    ft.dwHighDateTime = (DWORD)(fileTime >> 32);
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st) || st.wYear < 1980 ||
        st.wYear > 2107) {
        *dosTime = 0;
        *dosDate = (1 << 5) | 1;
        return;
    }
    *dosTime = (uint16_t)(st.wHour << 11 | st.wMinute << 5 | st.wSecond / 2);
    *dosDate = (uint16_t)((st.wYear - 1980) << 9 | st.wMonth << 5 | st.wDay);
}

} // namespace zip
