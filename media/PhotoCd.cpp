// media/PhotoCd.cpp
// Photo CD image packs: reader, disc identifier and test writer; the layout
// is in PhotoCd.h.
//
// Colour: the pack's samples are 8-bit luma Y and chroma C1, C2 of the
// format's luma-chroma space. With L = 1.3584 Y, c1 = 2.2179 (C1 - 156) and
// c2 = 1.8215 (C2 - 137), the display colour is R = L + c2,
// G = L - 0.194 c1 - 0.509 c2, B = L + c1 (each limited to 0-255). The
// writer uses the inverse with L = 0.299 R + 0.587 G + 0.114 B, c1 = B - L,
// c2 = R - L, and stores the average chroma of each 2 x 2 block.
//
// Interpolation to twice the size (4Base from Base, 16Base from 4Base, each
// plane on its own): a sample at an even column and row is the lower
// sample; one between two lower samples in a row or a column is their
// rounded mean, (a + b + 1) / 2; one between four is (a + b + c + d + 2) / 4.
// Past the last lower row or column its samples stand in again.
#include "media/PhotoCd.h"

#include "base/ScopedHandles.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kSector = 2048;
constexpr int64_t kInfoOffset = 0x800;
constexpr int64_t kAttributeOffset = 0xE02;
const char kInfoSignature[] = "PCD_IPI";
const char kDiscSignature[] = "PHOTO_CD";

struct BaseLayout {
    int64_t offset;
    int32_t width, height;
};
const BaseLayout kBases[3] = {
    {4 * kSector, 192, 128},
    {23 * kSector, 384, 256},
    {96 * kSector, 768, 512},
};

int64_t StoredBytes(const BaseLayout& b) { return int64_t(b.width) * b.height * 3 / 2; }

// The residual components: first sector (4Base; 16Base's is in the
// information sector), the sectors of their tables and the table count.
constexpr int64_t k4BaseSector = 384;
struct ResidualLayout {
    int32_t width, height;   // luma size
    int64_t tableSector;     // from the component's first sector
    int64_t tableSectors;
    int tables;              // 1: one table for all planes, 3: luma, C1, C2
    int64_t dataSector;      // from the component's first sector
};
const ResidualLayout kResiduals[2] = {
    {1536, 1024, 4, 1, 1, 5},
    {3072, 2048, 12, 2, 3, 14},
};
constexpr uint32_t kSyncMark = 0xFFFFFE;   // 24 bits before every coded row
// The longest residual component the reader takes into memory.
constexpr int64_t kMaxResidualBytes = 64ll << 20;

bool ReadAt(HANDLE file, int64_t offset, void* out, DWORD n)
{
    LARGE_INTEGER pos;
    pos.QuadPart = offset;
    DWORD got = 0;
    return SetFilePointerEx(file, pos, nullptr, FILE_BEGIN) && ReadFile(file, out, n, &got, nullptr) && got == n;
}

uint8_t Clamp8(double v) { return uint8_t(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v)); }

// Tables of the colour conversion, made once.
struct YccTables {
    int32_t luma[256];          // 1.3584 Y in 1/1024
    int32_t blueC1[256];        // c1 in 1/1024
    int32_t redC2[256];         // c2 in 1/1024
    int32_t greenC1[256];       // -0.194 c1 in 1/1024
    int32_t greenC2[256];       // -0.509 c2 in 1/1024
    YccTables()
    {
        for (int i = 0; i < 256; ++i) {
            luma[i] = int32_t(std::lround(1.3584 * i * 1024));
            const double c1 = 2.2179 * (i - 156), c2 = 1.8215 * (i - 137);
            blueC1[i] = int32_t(std::lround(c1 * 1024));
            redC2[i] = int32_t(std::lround(c2 * 1024));
            greenC1[i] = int32_t(std::lround(-0.194 * c1 * 1024));
            greenC2[i] = int32_t(std::lround(-0.509 * c2 * 1024));
        }
    }
};

inline uint32_t Channel(int32_t v1024)
{
    const int32_t v = (v1024 + 512) >> 10;
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline uint8_t Limit8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One resolution in the pack's luma-chroma form: plane 0 luma at the full
// size, planes 1 and 2 (C1, C2) at half the width and height.
struct YccImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> plane[3];
    int32_t PlaneWidth(int p) const { return p == 0 ? width : width / 2; }
    int32_t PlaneHeight(int p) const { return p == 0 ? height : height / 2; }
    // kImgOk, or kImgNoMemory.
    int Allocate(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        try {
            for (int p = 0; p < 3; ++p) plane[p].assign(size_t(PlaneWidth(p)) * size_t(PlaneHeight(p)), 0);
        } catch (const std::bad_alloc&) {
            return kImgNoMemory;
        }
        return kImgOk;
    }
};

// A base image from its stored groups of rows (StoredBytes of its size).
int UnpackBase(const uint8_t* data, int32_t w, int32_t h, YccImage& out)
{
    if (int r = out.Allocate(w, h); r != kImgOk) return r;
    const int32_t half = w / 2;
    for (int32_t pair = 0; pair < h / 2; ++pair) {
        const uint8_t* group = data + size_t(pair) * size_t(w) * 3;
        std::copy_n(group, size_t(w) * 2, out.plane[0].begin() + size_t(pair) * 2 * w);
        std::copy_n(group + 2 * w, half, out.plane[1].begin() + size_t(pair) * half);
        std::copy_n(group + 2 * w + half, half, out.plane[2].begin() + size_t(pair) * half);
    }
    return kImgOk;
}

// The stored groups of rows of a base image.
std::vector<uint8_t> PackBase(const YccImage& img)
{
    const int32_t w = img.width, half = w / 2;
    std::vector<uint8_t> out(size_t(w) * img.height * 3 / 2);
    for (int32_t pair = 0; pair < img.height / 2; ++pair) {
        uint8_t* group = out.data() + size_t(pair) * size_t(w) * 3;
        std::copy_n(img.plane[0].begin() + size_t(pair) * 2 * w, size_t(w) * 2, group);
        std::copy_n(img.plane[1].begin() + size_t(pair) * half, half, group + 2 * w);
        std::copy_n(img.plane[2].begin() + size_t(pair) * half, half, group + 2 * w + half);
    }
    return out;
}

// The display colours of a resolution.
int YccToBitmap(const YccImage& img, CImageBitmap& out)
{
    if (int r = out.Allocate(img.width, img.height); r != kImgOk) return r;
    static const YccTables t;
    const int32_t w = img.width, half = w / 2;
    for (int32_t y = 0; y < img.height; ++y) {
        const uint8_t* luma = img.plane[0].data() + size_t(y) * w;
        const uint8_t* c1 = img.plane[1].data() + size_t(y / 2) * half;
        const uint8_t* c2 = img.plane[2].data() + size_t(y / 2) * half;
        uint32_t* dst = out.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            const int32_t L = t.luma[luma[x]];
            const uint8_t u = c1[x / 2], v = c2[x / 2];
            dst[x] = 0xFF000000u | Channel(L + t.redC2[v]) << 16 | Channel(L + t.greenC1[u] + t.greenC2[v]) << 8 |
                     Channel(L + t.blueC1[u]);
        }
    }
    return kImgOk;
}

// Twice the width and height of one plane, by the interpolation above.
void InterpolatePlane(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst)
{
    const int32_t w2 = w * 2;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* a = src + size_t(y) * w;
        const uint8_t* b = src + size_t(y + 1 < h ? y + 1 : y) * w;
        uint8_t* even = dst + size_t(2 * y) * w2;
        uint8_t* odd = even + w2;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t x1 = x + 1 < w ? x + 1 : x;
            even[2 * x] = a[x];
            even[2 * x + 1] = uint8_t((a[x] + a[x1] + 1) / 2);
            odd[2 * x] = uint8_t((a[x] + b[x] + 1) / 2);
            odd[2 * x + 1] = uint8_t((a[x] + a[x1] + b[x] + b[x1] + 2) / 4);
        }
    }
}

// The next resolution's prediction: every plane interpolated; keeps (3).
int Interpolate(const YccImage& low, YccImage& high)
{
    if (int r = high.Allocate(low.width * 2, low.height * 2); r != kImgOk) return r;
    for (int p = 0; p < 3; ++p)
        InterpolatePlane(low.plane[p].data(), low.PlaneWidth(p), low.PlaneHeight(p), high.plane[p].data());
    return kImgOk;
}

// A Huffman table as a lookup on the next 16 bits: the code's length
// (0 = no code starts so) and its value.
struct HuffmanTable {
    std::vector<uint8_t> length = std::vector<uint8_t>(65536, 0);
    std::vector<int8_t> value = std::vector<int8_t>(65536, 0);
};

// Reads one table from [p, end); the bytes it takes, 0 when it runs past
// the end, a length is out of range or two codes overlap.
size_t ReadHuffmanTable(const uint8_t* p, const uint8_t* end, HuffmanTable& t)
{
    if (p >= end) return 0;
    const size_t count = size_t(p[0]) + 1;
    if (size_t(end - p) < 1 + 4 * count) return 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = p + 1 + 4 * i;
        const int len = e[0] + 1;
        if (len > 16) return 0;
        const uint32_t code = uint32_t(e[1]) << 8 | e[2];
        const uint32_t span = 1u << (16 - len);
        const uint32_t first = code & ~(span - 1);
        for (uint32_t k = first; k < first + span; ++k) {
            if (t.length[k]) return 0;
            t.length[k] = uint8_t(len);
            t.value[k] = int8_t(e[3]);
        }
    }
    return 1 + 4 * count;
}

// Bits of a byte buffer, most significant first; reads past the end give
// zero bits.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_bits(size * 8) {}
    size_t Left() const { return m_pos < m_bits ? m_bits - m_pos : 0; }
    // The next n (1..24) bits.
    uint32_t Peek(int n) const
    {
        const size_t byte = m_pos >> 3;
        uint32_t window = 0;
        for (size_t i = 0; i < 4; ++i) window = window << 8 | (byte + i < m_size ? m_data[byte + i] : 0);
        return (window << (m_pos & 7)) >> (32 - n);
    }
    void Skip(size_t n) { m_pos += n; }
    // Moves past the next sync mark; false when none is left.
    bool FindSync()
    {
        while (Left() >= 24) {
            if (Peek(24) == kSyncMark) {
                m_pos += 24;
                return true;
            }
            ++m_pos;
        }
        return false;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_bits;
    size_t m_pos = 0;
};

// Adds the coded rows of a residual component to the interpolated planes.
// Every row of every plane must be found; keeps (1).
int ApplyResidual(const uint8_t* data, size_t size, const HuffmanTable* tables, int tableCount, YccImage& img)
{
    std::vector<uint8_t> done[3];
    size_t missing = 0;
    for (int p = 0; p < 3; ++p) {
        done[p].assign(size_t(img.PlaneHeight(p)), 0);
        missing += done[p].size();
    }
    BitReader bits(data, size);
    while (missing > 0 && bits.FindSync()) {
        if (bits.Left() < 16) break;
        const uint32_t head = bits.Peek(16);
        bits.Skip(16);
        const uint32_t planeCode = head >> 14, row = (head >> 1) & 0x1FFF;
        const int p = planeCode == 0 ? 0 : planeCode == 2 ? 1 : planeCode == 3 ? 2 : -1;
        // Rows of no plane, beyond the plane or seen before are passed over.
        if (p < 0 || row >= done[p].size() || done[p][row]) continue;
        const HuffmanTable& t = tables[p < tableCount ? p : tableCount - 1];
        const int32_t w = img.PlaneWidth(p);
        uint8_t* s = img.plane[p].data() + size_t(row) * w;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t window = bits.Peek(16);
            const size_t len = t.length[window];
            if (len == 0) return kImgBadFormat;
            if (len > bits.Left()) return kImgRead;
            s[x] = Limit8(s[x] + t.value[window]);
            bits.Skip(len);
        }
        done[p][row] = 1;
        --missing;
    }
    return missing == 0 ? kImgOk : kImgRead;
}

// Turns a resolution into the next one (4Base from Base, 16Base from
// 4Base): its component begins at sector first, its coded rows end at byte
// next; keeps (1).
int ReadResidual(HANDLE file, int64_t fileSize, int code, int64_t first, int64_t next, YccImage& img)
{
    const ResidualLayout& c = kResiduals[code - kPhotoCd4Base];
    const int64_t tables = (first + c.tableSector) * kSector, data = (first + c.dataSector) * kSector;
    if (data > fileSize || next > fileSize || next < data) return kImgRead;  // keeps (1)
    std::vector<uint8_t> tableBytes(size_t(c.tableSectors * kSector));
    if (!ReadAt(file, tables, tableBytes.data(), DWORD(tableBytes.size()))) return kImgRead;
    std::vector<HuffmanTable> t(size_t(c.tables));
    const uint8_t* p = tableBytes.data();
    for (HuffmanTable& one : t) {
        const size_t used = ReadHuffmanTable(p, tableBytes.data() + tableBytes.size(), one);
        if (used == 0) return kImgBadFormat;
        p += used;
    }
    const int64_t length = std::min(next - data, kMaxResidualBytes);
    std::vector<uint8_t> rows;
    try {
        rows.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return kImgNoMemory;
    }
    if (length > 0 && !ReadAt(file, data, rows.data(), DWORD(rows.size()))) return kImgRead;
    YccImage high;
    if (int r = Interpolate(img, high); r != kImgOk) return r;
    if (int r = ApplyResidual(rows.data(), rows.size(), t.data(), c.tables, high); r != kImgOk) return r;
    std::swap(img, high);
    return kImgOk;
}

int OpenError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return kImgNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return kImgBadName;
    default: return kImgOpen;
    }
}

} // namespace

bool CPhotoCdImage::ResolutionSize(int code, int32_t& width, int32_t& height)
{
    if (code < kPhotoCdBase16 || code > kPhotoCd16Base) return false;
    width = code <= kPhotoCdBase ? kBases[code].width : kResiduals[code - kPhotoCd4Base].width;
    height = code <= kPhotoCdBase ? kBases[code].height : kResiduals[code - kPhotoCd4Base].height;
    return true;
}

int CPhotoCdImage::Open(const wchar_t* path)
{
    Close();
    if (!path || !*path) return kImgBadName;
    scoped::File f(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.Valid()) return OpenError();
    LARGE_INTEGER size;
    char signature[7];
    uint8_t attributes[3] = {};
    if (!GetFileSizeEx(f.Get(), &size) || !ReadAt(f.Get(), kInfoOffset, signature, 7) ||
        !ReadAt(f.Get(), kAttributeOffset, attributes, 3))  // keeps (1)
        return kImgRead;
    if (memcmp(signature, kInfoSignature, 7) != 0) return kImgBadFormat;
    m_file = std::move(f);
    m_size = size.QuadPart;
    m_rotation = attributes[0] & 3;
    m_highest = (attributes[0] >> 2) & 3;
    m_sector16Base = int64_t(attributes[1]) << 8 | attributes[2];
    m_resolution = kPhotoCdBase;
    return kImgOk;
}

void CPhotoCdImage::Close()
{
    m_file.Reset();
    m_size = 0;
}

int CPhotoCdImage::HighestResolution() const
{
    // 16Base needs the sector its component starts at, after 4Base's.
    if (m_highest >= 2 && m_sector16Base > k4BaseSector) return kPhotoCd16Base;
    return m_highest >= 1 ? kPhotoCd4Base : kPhotoCdBase;
}

uint32_t CPhotoCdImage::AvailableResolutions() const
{
    return IsOpen() ? (2u << HighestResolution()) - 1 : 0u;
}

int CPhotoCdImage::SetResolution(int code)
{
    if (code < 0 || code > 31 || !(AvailableResolutions() & (1u << code))) return kImgBadParameter;
    m_resolution = code;
    return kImgOk;
}

int CPhotoCdImage::Read(CImageBitmap& out)
{
    out.Free();  // keeps (2)
    if (!IsOpen()) return kImgNoBitmap;
    const BaseLayout& b = kBases[m_resolution < kPhotoCdBase ? m_resolution : kPhotoCdBase];
    if (b.offset + StoredBytes(b) > m_size) return kImgRead;  // keeps (1)
    YccImage img;
    {
        std::vector<uint8_t> data(size_t(StoredBytes(b)));
        if (!ReadAt(m_file.Get(), b.offset, data.data(), DWORD(data.size()))) return kImgRead;
        if (int r = UnpackBase(data.data(), b.width, b.height, img); r != kImgOk) return r;
    }
    for (int code = kPhotoCd4Base; code <= m_resolution; ++code) {
        const int64_t first = code == kPhotoCd4Base ? k4BaseSector : m_sector16Base;
        // 4Base's coded rows end where 16Base begins, else at the file's end.
        const int64_t next =
            code == kPhotoCd4Base && HighestResolution() == kPhotoCd16Base ? m_sector16Base * kSector : m_size;
        if (int r = ReadResidual(m_file.Get(), m_size, code, first, next, img); r != kImgOk) return r;
    }
    CImageBitmap bmp;
    if (int r = YccToBitmap(img, bmp); r != kImgOk) return r;
    if (int r = TurnClockwise(bmp, -m_rotation); r != kImgOk) return r;
    out.Swap(bmp);
    return kImgOk;
}

int LoadPhotoCdFile(const wchar_t* path, int resolution, CImageBitmap& out)
{
    out.Free();
    CPhotoCdImage image;
    int r = image.Open(path);
    if (r == kImgOk) r = image.SetResolution(resolution);
    if (r == kImgOk) r = image.Read(out);
    return r;
}

int ReadPhotoCdFileInfo(const wchar_t* path, ImageFileInfo& info)
{
    info = ImageFileInfo();
    CPhotoCdImage image;
    const int r = image.Open(path);
    if (r != kImgOk) return r;
    const bool turned = image.Rotation() & 1;
    info.format = kImgFormatPhotoCd;
    info.width = turned ? kBases[kPhotoCdBase].height : kBases[kPhotoCdBase].width;
    info.height = turned ? kBases[kPhotoCdBase].width : kBases[kPhotoCdBase].height;
    info.bitsPerPixel = 24;
    return kImgOk;
}

bool IsPhotoCdPath(const wchar_t* path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    return dot && !wcschr(dot, L'\\') && _wcsicmp(dot, L".pcd") == 0;
}

std::string ReadPhotoCdDiscId(const wchar_t* drive)
{
    if (!drive || !drive[0]) return std::string();
    const wchar_t path[] = {drive[0], L':', L'\\', L'P', L'H', L'O', L'T', L'O', L'_', L'C', L'D', L'\\',
                            L'I', L'N', L'F', L'O', L'.', L'P', L'C', L'D', 0};
    // No "insert a disc" box from the system for an empty drive.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    scoped::File f(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    SetErrorMode(oldMode);
    char head[24];
    if (f.Get() == INVALID_HANDLE_VALUE || !ReadAt(f.Get(), 0, head, sizeof head) ||
        memcmp(head, kDiscSignature, 8) != 0)
        return std::string();
    std::string serial(head + 12, head + 24);
    serial.resize(strnlen(serial.c_str(), serial.size()));
    while (!serial.empty() && serial.back() == ' ') serial.pop_back();
    return serial;
}

// ---- Test writer ------------------------------------------------------------

namespace {

bool WriteAll(HANDLE f, const void* data, size_t n)
{
    DWORD put = 0;
    return WriteFile(f, data, DWORD(n), &put, nullptr) && put == n;
}

// A picture in the pack's luma-chroma form (its width and height even).
int BitmapToYcc(const CImageBitmap& bmp, YccImage& out)
{
    if (int r = out.Allocate(bmp.m_width, bmp.m_height); r != kImgOk) return r;
    const int32_t w = bmp.m_width, half = w / 2;
    std::vector<double> s1(static_cast<size_t>(half)), s2(static_cast<size_t>(half));
    for (int32_t pair = 0; pair < bmp.m_height / 2; ++pair) {
        std::fill(s1.begin(), s1.end(), 0.0);
        std::fill(s2.begin(), s2.end(), 0.0);
        for (int row = 0; row < 2; ++row) {
            const uint32_t* src = bmp.Row(pair * 2 + row);
            uint8_t* luma = out.plane[0].data() + size_t(pair * 2 + row) * w;
            for (int32_t x = 0; x < w; ++x) {
                const double R = (src[x] >> 16) & 0xFF, G = (src[x] >> 8) & 0xFF, B = src[x] & 0xFF;
                const double L = 0.299 * R + 0.587 * G + 0.114 * B;
                luma[x] = Clamp8(L / 1.3584);
                s1[x / 2] += (B - L) / 2.2179;
                s2[x / 2] += (R - L) / 1.8215;
            }
        }
        for (int32_t x = 0; x < half; ++x) {
            out.plane[1][size_t(pair) * half + x] = Clamp8(s1[x] / 4 + 156);
            out.plane[2][size_t(pair) * half + x] = Clamp8(s2[x] / 4 + 137);
        }
    }
    return kImgOk;
}

// The picture scaled to a size, in the luma-chroma form.
int ScaledYcc(const CImageBitmap& picture, int32_t w, int32_t h, YccImage& out)
{
    CImageBitmap scaled = picture;
    if (int r = ScaleAreaAverage(scaled, w, h); r != kImgOk) return r;
    return BitmapToYcc(scaled, out);
}

// Code lengths (1..16 bits; 0 = no code) of the 256 differences for their
// counts: Huffman's, with the counts flattened until no code is longer
// than 16 bits.
void HuffmanLengths(const uint64_t (&counts)[256], uint8_t (&lengths)[256])
{
    std::vector<uint64_t> c(counts, counts + 256);
    for (;;) {
        // Nodes: leaves 0..255, inner nodes after them; parent links.
        std::vector<std::pair<uint64_t, int>> queue;
        for (int v = 0; v < 256; ++v)
            if (c[v]) queue.push_back({c[v], v});
        std::fill(lengths, lengths + 256, 0);
        if (queue.empty()) return;
        if (queue.size() == 1) {
            lengths[queue[0].second] = 1;
            return;
        }
        std::vector<int> parent(512, -1);
        int next = 256;
        auto greater = [](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) { return a > b; };
        std::make_heap(queue.begin(), queue.end(), greater);
        while (queue.size() > 1) {
            std::pop_heap(queue.begin(), queue.end(), greater);
            const auto a = queue.back();
            queue.pop_back();
            std::pop_heap(queue.begin(), queue.end(), greater);
            const auto b = queue.back();
            queue.pop_back();
            parent[a.second] = parent[b.second] = next;
            queue.push_back({a.first + b.first, next++});
            std::push_heap(queue.begin(), queue.end(), greater);
        }
        bool fits = true;
        for (int v = 0; v < 256; ++v) {
            if (!c[v]) continue;
            int depth = 0;
            for (int n = v; parent[n] >= 0; n = parent[n]) ++depth;
            lengths[v] = uint8_t(std::min(depth, 255));
            fits = fits && depth <= 16;
        }
        if (fits) return;
        for (uint64_t& n : c)
            if (n) n = n / 2 + 1;
    }
}

// A Huffman table for the counts: its bytes in the pack's form and each
// difference's code (left in the low bits) and length.
struct CodeTable {
    std::vector<uint8_t> bytes;
    uint32_t code[256] = {};
    uint8_t length[256] = {};
};

CodeTable MakeCodeTable(const uint64_t (&counts)[256])
{
    CodeTable t;
    HuffmanLengths(counts, t.length);
    // Canonical codes: shorter first, then by value.
    std::vector<int> order;
    for (int v = 0; v < 256; ++v)
        if (t.length[v]) order.push_back(v);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return t.length[a] < t.length[b]; });
    uint32_t code = 0;
    int len = order.empty() ? 0 : t.length[order[0]];
    t.bytes.push_back(uint8_t(order.size() - 1));
    for (int v : order) {
        code <<= t.length[v] - len;
        len = t.length[v];
        t.code[v] = code;
        const uint32_t aligned = code << (16 - len);
        t.bytes.insert(t.bytes.end(), {uint8_t(len - 1), uint8_t(aligned >> 8), uint8_t(aligned), uint8_t(v)});
        ++code;
    }
    return t;
}

// Bits into a byte buffer, most significant first.
struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int count = 0;
    void Put(uint32_t bits, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            pending = pending << 1 | ((bits >> i) & 1);
            if (++count == 8) {
                bytes.push_back(uint8_t(pending));
                pending = 0;
                count = 0;
            }
        }
    }
    void Align()
    {
        if (count) Put(0, 8 - count);
    }
};

// A residual component of the next resolution (code 4Base or 16Base) of
// the target, coded against low as the reader decodes it; low becomes the
// resolution the reader will have decoded, keeps (3).
int EncodeResidual(int code, const YccImage& target, YccImage& low, std::vector<uint8_t>& out)
{
    const ResidualLayout& c = kResiduals[code - kPhotoCd4Base];
    YccImage high;
    if (int r = Interpolate(low, high); r != kImgOk) return r;
    // The differences, limited to a signed byte, and their counts by table.
    std::vector<int8_t> delta[3];
    uint64_t counts[3][256] = {};
    for (int p = 0; p < 3; ++p) {
        delta[p].resize(high.plane[p].size());
        for (size_t i = 0; i < high.plane[p].size(); ++i) {
            const int d = std::max(-128, std::min(127, int(target.plane[p][i]) - int(high.plane[p][i])));
            delta[p][i] = int8_t(d);
            high.plane[p][i] = Limit8(high.plane[p][i] + d);
            ++counts[p < c.tables ? p : c.tables - 1][uint8_t(d)];
        }
    }
    if (c.tables == 1)
        for (int p = 1; p < 3; ++p)
            for (int v = 0; v < 256; ++v) counts[0][v] += counts[p][v];
    std::vector<CodeTable> tables;
    for (int k = 0; k < c.tables; ++k) tables.push_back(MakeCodeTable(counts[k]));
    out.assign(size_t(c.dataSector * kSector), 0);
    size_t at = size_t(c.tableSector * kSector);
    for (const CodeTable& t : tables) {
        std::copy(t.bytes.begin(), t.bytes.end(), out.begin() + at);
        at += t.bytes.size();
    }
    BitWriter bits;
    static const uint32_t kPlaneCodes[3] = {0, 2, 3};
    for (int p = 0; p < 3; ++p) {
        const CodeTable& t = tables[p < c.tables ? p : c.tables - 1];
        const int32_t w = high.PlaneWidth(p);
        for (int32_t row = 0; row < high.PlaneHeight(p); ++row) {
            bits.Align();
            bits.Put(kSyncMark, 24);
            bits.Put(kPlaneCodes[p] << 14 | uint32_t(row) << 1, 16);
            const int8_t* d = delta[p].data() + size_t(row) * w;
            for (int32_t x = 0; x < w; ++x) bits.Put(t.code[uint8_t(d[x])], t.length[uint8_t(d[x])]);
        }
    }
    bits.Align();
    out.insert(out.end(), bits.bytes.begin(), bits.bytes.end());
    out.resize((out.size() + kSector - 1) / kSector * kSector, 0);
    std::swap(low, high);
    return kImgOk;
}

} // namespace

int WritePhotoCdFile(const wchar_t* path, const CImageBitmap& picture, int rotation, int highest)
{
    if (!picture.IsAllocated()) return kImgNoBitmap;
    if (highest < kPhotoCdBase || highest > kPhotoCd16Base) return kImgBadParameter;
    rotation &= 3;
    CImageBitmap stored = picture;
    // Stored turned back, so that turning it by the rotation shows the picture.
    if (int r = TurnClockwise(stored, rotation); r != kImgOk) return r;
    const BaseLayout& last = kBases[kPhotoCdBase];
    std::vector<uint8_t> file(size_t(last.offset + StoredBytes(last)), 0);
    std::fill(file.begin(), file.begin() + kSector, 0xFF);
    memcpy(file.data() + kInfoOffset, kInfoSignature, 7);
    file[kAttributeOffset] = uint8_t(rotation | (highest - kPhotoCdBase) << 2);
    YccImage img;
    for (const BaseLayout& b : kBases) {
        if (int r = ScaledYcc(stored, b.width, b.height, img); r != kImgOk) return r;
        const std::vector<uint8_t> data = PackBase(img);
        std::copy(data.begin(), data.end(), file.begin() + b.offset);
    }
    // img is now the Base as stored: each residual is coded against it.
    for (int code = kPhotoCd4Base; code <= highest; ++code) {
        if (code == kPhotoCd16Base) {
            const int64_t sector = int64_t(file.size()) / kSector;
            if (sector > 0xFFFF) return kImgWrite;  // beyond the 16-bit sector field
            file[kAttributeOffset + 1] = uint8_t(sector >> 8);
            file[kAttributeOffset + 2] = uint8_t(sector);
        }
        const ResidualLayout& c = kResiduals[code - kPhotoCd4Base];
        YccImage target;
        if (int r = ScaledYcc(stored, c.width, c.height, target); r != kImgOk) return r;
        std::vector<uint8_t> component;
        if (int r = EncodeResidual(code, target, img, component); r != kImgOk) return r;
        file.insert(file.end(), component.begin(), component.end());
    }
    scoped::File f(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.Get() == INVALID_HANDLE_VALUE) return kImgWrite;
    return WriteAll(f.Get(), file.data(), file.size()) ? kImgOk : kImgWrite;
}

int WritePhotoCdDiscInfo(const wchar_t* root, const char* serial)
{
    std::wstring folder = root ? root : L"";
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    folder += L"PHOTO_CD";
    CreateDirectoryW(folder.c_str(), nullptr);
    char head[24];
    memset(head, ' ', sizeof head);
    memcpy(head, kDiscSignature, 8);
    head[8] = 1, head[9] = 0, head[10] = 1, head[11] = 0;
    if (serial) memcpy(head + 12, serial, std::min<size_t>(12, strlen(serial)));
    scoped::File f(CreateFileW((folder + L"\\INFO.PCD").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.Get() == INVALID_HANDLE_VALUE) return kImgWrite;
    return WriteAll(f.Get(), head, sizeof head) ? kImgOk : kImgWrite;
}
