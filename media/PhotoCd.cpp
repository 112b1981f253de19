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
#include "media/PhotoCd.h"

#include "base/ScopedHandles.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    if (code < kPhotoCdBase16 || code > kPhotoCdBase) return false;
    width = kBases[code].width;
    height = kBases[code].height;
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
    uint8_t attributes = 0;
    if (!GetFileSizeEx(f.Get(), &size) || !ReadAt(f.Get(), kInfoOffset, signature, 7) ||
        !ReadAt(f.Get(), kAttributeOffset, &attributes, 1))  // keeps (1)
        return kImgRead;
    if (memcmp(signature, kInfoSignature, 7) != 0) return kImgBadFormat;
    m_file = std::move(f);
    m_size = size.QuadPart;
    m_rotation = attributes & 3;
    m_resolution = kPhotoCdBase;
    return kImgOk;
}

void CPhotoCdImage::Close()
{
    m_file.Reset();
    m_size = 0;
}

uint32_t CPhotoCdImage::AvailableResolutions() const { return IsOpen() ? 0x7u : 0u; }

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
    const BaseLayout& b = kBases[m_resolution];
    if (b.offset + StoredBytes(b) > m_size) return kImgRead;  // keeps (1)
    std::vector<uint8_t> data(size_t(StoredBytes(b)));
    if (!ReadAt(m_file.Get(), b.offset, data.data(), DWORD(data.size()))) return kImgRead;
    CImageBitmap bmp;
    if (int r = bmp.Allocate(b.width, b.height); r != kImgOk) return r;
    static const YccTables t;
    const int32_t w = b.width, half = w / 2;
    for (int32_t pair = 0; pair < b.height / 2; ++pair) {
        const uint8_t* group = data.data() + size_t(pair) * size_t(w) * 3;
        const uint8_t* c1 = group + 2 * w;
        const uint8_t* c2 = c1 + half;
        for (int row = 0; row < 2; ++row) {
            const uint8_t* y = group + row * w;
            uint32_t* dst = bmp.Row(pair * 2 + row);
            for (int32_t x = 0; x < w; ++x) {
                const int32_t L = t.luma[y[x]];
                const uint8_t u = c1[x / 2], v = c2[x / 2];
                dst[x] = 0xFF000000u | Channel(L + t.redC2[v]) << 16 | Channel(L + t.greenC1[u] + t.greenC2[v]) << 8 |
                         Channel(L + t.blueC1[u]);
            }
        }
    }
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

// One base image in the stored form.
std::vector<uint8_t> EncodeBase(const CImageBitmap& bmp)
{
    const int32_t w = bmp.m_width, h = bmp.m_height, half = w / 2;
    std::vector<uint8_t> out(size_t(w) * h * 3 / 2);
    for (int32_t pair = 0; pair < h / 2; ++pair) {
        uint8_t* group = out.data() + size_t(pair) * w * 3;
        uint8_t* c1 = group + 2 * w;
        uint8_t* c2 = c1 + half;
        double s1[2048] = {}, s2[2048] = {};
        for (int row = 0; row < 2; ++row) {
            const uint32_t* src = bmp.Row(pair * 2 + row);
            for (int32_t x = 0; x < w; ++x) {
                const double R = (src[x] >> 16) & 0xFF, G = (src[x] >> 8) & 0xFF, B = src[x] & 0xFF;
                const double L = 0.299 * R + 0.587 * G + 0.114 * B;
                group[row * w + x] = Clamp8(L / 1.3584);
                s1[x / 2] += (B - L) / 2.2179;
                s2[x / 2] += (R - L) / 1.8215;
            }
        }
        for (int32_t x = 0; x < half; ++x) {
            c1[x] = Clamp8(s1[x] / 4 + 156);
            c2[x] = Clamp8(s2[x] / 4 + 137);
        }
    }
    return out;
}

} // namespace

int WritePhotoCdFile(const wchar_t* path, const CImageBitmap& picture, int rotation)
{
    if (!picture.IsAllocated()) return kImgNoBitmap;
    rotation &= 3;
    CImageBitmap stored = picture;
    // Stored turned back, so that turning it by the rotation shows the picture.
    if (int r = TurnClockwise(stored, rotation); r != kImgOk) return r;
    const BaseLayout& last = kBases[kPhotoCdBase];
    std::vector<uint8_t> file(size_t(last.offset + StoredBytes(last)), 0);
    std::fill(file.begin(), file.begin() + kSector, 0xFF);
    memcpy(file.data() + kInfoOffset, kInfoSignature, 7);
    file[kAttributeOffset] = uint8_t(rotation);  // only Base images: highest resolution 0
    for (const BaseLayout& b : kBases) {
        CImageBitmap scaled = stored;
        if (int r = ScaleAreaAverage(scaled, b.width, b.height); r != kImgOk) return r;
        const std::vector<uint8_t> data = EncodeBase(scaled);
        std::copy(data.begin(), data.end(), file.begin() + b.offset);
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
